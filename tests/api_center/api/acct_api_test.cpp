// Texts of the cloud arrive as they were sent, a leading U+FEFF included (a decoder that takes it
// for a byte-order mark would drop it), against the sandbox.
#include "api_center/api/acct_api.h"
#include "api_center/model/acct/acct.h"
#include "api_fixture.h"

using namespace apitest;

namespace {

class CloudTextsKept : public ApiFixture {};

// The mark alone, before text, doubled and at the end, then a plain text as control. The doubled
// one also catches a decoder that drops just the first mark.
const QString kTexts[] = {
    QString(QChar(0xFEFF)),
    QString(QChar(0xFEFF)) + QStringLiteral("备注"),
    QString(QChar(0xFEFF)) + QString(QChar(0xFEFF)),
    QStringLiteral("收款") + QString(QChar(0xFEFF)),
    QStringLiteral("现金"),
};

TEST_F(CloudTextsKept, NamesAndRemarksKeepALeadingByteOrderMark)
{
    Json accts = Json::array();
    // Remarks run through the texts backwards, so each text is tried in both fields: the first row
    // pairs kTexts[0] with kTexts[4], the middle one has the doubled mark twice.
    for (size_t i = 0; i < std::size(kTexts); ++i)
        accts.push_back(Json{{"id", i + 1}, {"account_name", toStd(kTexts[i])}, {"remark", toStd(kTexts[std::size(kTexts) - 1 - i])}});
    cloud.setData("/v1/baseinfo/accountshop/payee/list", Json{{"list", accts}});
    Outcome o;
    AcctApi::queryPayeeAccts(ApiContext::none(), 1, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    const Json rows = o.successes[0]["list"];
    // Must stop the test on a mismatch, since the loop below indexes rows by the size of kTexts.
    ASSERT_EQ(rows.size(), std::size(kTexts));
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        const Acct a = Acct::fromJson(rows[i]);
        EXPECT_EQ(a.account_name, kTexts[i]) << i;
        EXPECT_EQ(a.remark, kTexts[std::size(kTexts) - 1 - i]) << i;
    }
}

TEST_F(CloudTextsKept, TheCloudsMessageKeepsALeadingByteOrderMark)
{
    const QString msg = QString(QChar(0xFEFF)) + QStringLiteral("账户已停用");
    // This envelope ends in the error callback, whose second value is compared whole, mark
    // included.
    cloud.setEnvelope("/v1/baseinfo/accountshop/payee/list", Json{{"code", "a0100"}, {"msg", toStd(msg)}, {"data", nullptr}});
    Outcome o;
    AcctApi::queryPayeeAccts(ApiContext::none(), 1, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0].second, msg);
}

} // namespace
