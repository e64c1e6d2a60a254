/*
 * Tests three groups of calls that share one fixture: customers and suppliers, stored value and
 * bonus records, and payment accounts. Each group has a table of rows that compares path and exact
 * body, so key order and number format count as well. Further tests cover the side effects: usage
 * events and change marks must go out on success, even if the asking page has gone, and stay away
 * on failure. The remaining ones read the sandbox answers through the record types and check calls
 * that must stay silent.
 */
#include "api_center/api/acct_api.h"
#include "api_center/api/company_api.h"
#include "api_center/api/prestore_api.h"
#include "api_center/model/acct/acct.h"
#include "endpoint_rows.h"

using namespace apitest;

namespace {

// Sets a price level although only customers have one in the list body; the supplier row shows
// that it is left out there.
CompanyListRequest listRequest()
{
    CompanyListRequest r;
    r.page_num = 1;
    r.page_size = 5;
    // A null string is still sent, as an empty keyword.
    r.keyword = QString();
    r.hide_stopped = 1;
    r.price_level_id = 2;
    return r;
}

CompanyEditRequest newMember()
{
    // Fields not set here keep their defaults; the expected body shows which of those are sent
    // anyway, such as init_bonus 0 and tel as an empty string.
    CompanyEditRequest r;
    r.name = QStringLiteral("王小明");
    r.type_id = 801;
    r.price_level_id = 2;
    r.disc = 0.95;
    r.phone = QStringLiteral("13800001234");
    return r;
}

} // namespace

class CompanyApiTest : public EndpointTest {};

TEST_F(CompanyApiTest, PathsAndBodies)
{
    const CompanyListRequest list = listRequest();
    const CompanyEditRequest member = newMember();
    // Shared by the customer and supplier rows, which differ only in path.
    const std::string memberBody =
        R"({"name":"王小明","type_id":801,"price_level_id":2,"disc":0.95,"init_bonus":0,"cur_bonus":0,"belong_uid":0,)"
        R"("tel":"","mail":"","fax":"","bank_name":"","bank_card_code":"","wechat_account":"","qq_account":"",)"
        R"("remark":"","phone":"13800001234","currency":"","init_prepaid_amt":0.0})";
    CompanyEditRequest edited = member;
    edited.id = 70001;
    // substr(1) drops the opening brace, so the id goes in front of the same fields:
    // {"id":70001,"name":... and so on.
    const std::string editedBody = R"({"id":70001,)" + memberBody.substr(1);
    // The company type chooses the path, customer or supplier. Two details are added by the calls
    // themselves: need_rec_info false in the detail request, and hide_sys 0 in both lists.
    // disableCompany takes no type and uses the customer path.
    expectRows({
        {"getCompanyList customer",
         [&](Outcome &o) { CompanyApi::getCompanyList(ApiContext::none(), CompanyType::customer, list, o.onSuccess(), o.onError()); },
         "/v1/baseinfo/customer/query/list",
         R"({"page_num":1,"page_size":5,"keyword":"","hide_stopped":1,"price_level_id":2,"hide_sys":0})"},
        {"getCompanyList supplier",
         [&](Outcome &o) { CompanyApi::getCompanyList(ApiContext::none(), CompanyType::supplier, list, o.onSuccess()); },
         "/v1/baseinfo/supplier/query/list", R"({"page_num":1,"page_size":5,"keyword":"","hide_stopped":1,"hide_sys":0})"},
        {"getCompanyTypeList customer",
         [](Outcome &o) { CompanyApi::getCompanyTypeList(ApiContext::none(), CompanyType::customer, o.onSuccess()); },
         "/v1/baseinfo/customertype/query/list", "{}"},
        {"getCompanyTypeList supplier",
         [](Outcome &o) { CompanyApi::getCompanyTypeList(ApiContext::none(), CompanyType::supplier, o.onSuccess(), o.onError()); },
         "/v1/baseinfo/suppliertype/query/list", "{}"},
        {"getPriceLevelList", [](Outcome &o) { CompanyApi::getPriceLevelList(ApiContext::none(), o.onSuccess()); },
         "/v1/baseinfo/pricelevel/list", "{}"},
        {"getCompanyDetail", [](Outcome &o) { CompanyApi::getCompanyDetail(ApiContext::none(), 70001, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/customer/query/detail", R"({"id":70001,"need_rec_info":false})"},
        {"addCompany customer",
         [&](Outcome &o) { CompanyApi::addCompany(ApiContext::none(), CompanyType::customer, member, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/customer/insert", memberBody},
        {"addCompany supplier",
         [&](Outcome &o) { CompanyApi::addCompany(ApiContext::none(), CompanyType::supplier, member, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/supplier/insert", memberBody},
        {"updateCompany customer",
         [&](Outcome &o) { CompanyApi::updateCompany(ApiContext::none(), CompanyType::customer, edited, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/customer/update", editedBody},
        {"updateCompany supplier",
         [&](Outcome &o) { CompanyApi::updateCompany(ApiContext::none(), CompanyType::supplier, edited, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/supplier/update", editedBody},
        {"deleteCompany customer",
         [](Outcome &o) { CompanyApi::deleteCompany(ApiContext::none(), 70001, CompanyType::customer, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/customer/delete", R"({"id":70001})"},
        {"deleteCompany supplier",
         [](Outcome &o) { CompanyApi::deleteCompany(ApiContext::none(), 60001, CompanyType::supplier, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/supplier/delete", R"({"id":60001})"},
        {"disableCompany",
         [](Outcome &o) { CompanyApi::disableCompany(ApiContext::none(), {70001, 70002}, 2, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/customer/batch/update/status/selected", R"({"ids":[70001,70002],"status":2})"},
    });
}

TEST_F(CompanyApiTest, AddCompanyBodyHasNoNulls)
{
    CompanyEditRequest r; // nothing optional set: no birthday, no amt_change, no id
    r.bonus_change = BonusChange{};
    // One field of the nested record is set and the others stay empty, to show that empty fields
    // are dropped inside it too.
    r.bonus_change->real_value = 10.0;
    Outcome o;
    CompanyApi::addCompany(ApiContext::none(), CompanyType::customer, r, o.onError(), o.onSuccess());
    wait(o);
    const Json body = lastBody("/v1/baseinfo/customer/insert");
    ASSERT_TRUE(body.is_object());
    // Looks at the top level only; the nested bonus_change is compared as text further down.
    for (auto it = body.begin(); it != body.end(); ++it)
        EXPECT_FALSE(it.value().is_null()) << it.key();
    EXPECT_FALSE(body.contains("birthday"));
    EXPECT_FALSE(body.contains("amt_change"));
    EXPECT_FALSE(body.contains("id"));
    // The value keeps its decimal form, 10.0 and not 10.
    EXPECT_EQ(body["bonus_change"].dump(), R"({"real_value":10.0})");
}

TEST_F(CompanyApiTest, AddCompanyReportsTheUsageEventBeforeTheCallback)
{
    for (CompanyType kind : {CompanyType::customer, CompanyType::supplier}) {
        buryPoints.clear();
        // A start value that no real count here gives, so the check below also fails if the
        // callback never ran.
        size_t eventsAtCallback = 99;
        Outcome o;
        CompanyApi::addCompany(ApiContext::none(), kind, newMember(), o.onError(), [&](BackCode c, const QString &m, const Json &r) {
            // Taken inside the callback, because a count made after the wait could not tell an
            // event sent before it from one sent after.
            eventsAtCallback = buryPoints.size();
            o.onSuccess()(c, m, r);
        });
        wait(o);
        ASSERT_EQ(o.successes.size(), 1u);
        EXPECT_EQ(eventsAtCallback, 1u);
        ASSERT_EQ(buryPoints.size(), 1u);
        // Suppliers report the same event name as customers.
        EXPECT_EQ(buryPoints[0].first, "addMemberSuccess");
    }

    failPath("/v1/baseinfo/customer/insert", "A0451", "会员已存在");
    buryPoints.clear();
    Outcome bad;
    CompanyApi::addCompany(ApiContext::none(), CompanyType::customer, newMember(), bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    // A0451 has a code of its own, so the page can tell an existing member from a general failure.
    EXPECT_EQ(bad.errors[0], std::make_pair(BackCode::a0451, QStringLiteral("会员已存在")));
    EXPECT_TRUE(bad.successes.empty());
    EXPECT_TRUE(buryPoints.empty());
}

// The member exists once the cloud answers, whether the asking page is still there or not.
TEST_F(CompanyApiTest, AddCompanyReportsTheUsageEventAfterItsPageHasGone)
{
    // The delay keeps the answer open while the page is destroyed.
    cloud.setDelay("/v1/baseinfo/customer/insert", 200);
    buryPoints.clear();
    auto page = std::make_unique<QObject>();
    Outcome o;
    CompanyApi::addCompany(ApiContext(page.get()), CompanyType::customer, newMember(), o.onError(), o.onSuccess());
    // The request must have reached the server before the page goes, since the test is about a
    // member that the cloud does create.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/baseinfo/customer/insert") == 1u; }));
    page.reset();
    // The page's callbacks stay silent, so the event itself is waited for; the pause after it
    // would reveal a late callback or a second event.
    ASSERT_TRUE(testkit::waitUntil([&] { return !buryPoints.empty(); }));
    testkit::spin(50);
    EXPECT_EQ(o.calls(), 0);
    ASSERT_EQ(buryPoints.size(), 1u);
    EXPECT_EQ(buryPoints[0].first, "addMemberSuccess");
}

TEST_F(CompanyApiTest, DetailWithCancelledTokenCallsNothing)
{
    cloud.setDelay("/v1/baseinfo/customer/query/detail", 300);
    // A token can stand in for the context, which lets the caller cancel without destroying an
    // object.
    auto token = std::make_shared<CancelToken>();
    Outcome o;
    CompanyApi::getCompanyDetail(token, 70001, o.onError(), o.onSuccess());
    // Cancelling only after the request has arrived tests a call under way, not one that was never
    // sent.
    testkit::waitUntil([&] { return cloud.requestCount("/v1/baseinfo/customer/query/detail") > 0; });
    token->cancel();
    // Longer than the 300 ms delay, so the answer has had time to arrive and be ignored.
    testkit::spin(500);
    EXPECT_EQ(o.calls(), 0);
}

TEST_F(CompanyApiTest, FixtureAnswersReadAsTheirRecords)
{
    Outcome detail, list;
    CompanyApi::getCompanyDetail(ApiContext::none(), 70001, detail.onError(), detail.onSuccess());
    CompanyApi::getCompanyList(ApiContext::none(), CompanyType::customer, listRequest(), list.onSuccess());
    // Both calls are open at once and may answer in either order, so each is waited for
    // separately.
    wait(detail);
    wait(list);
    ASSERT_EQ(detail.successes.size(), 1u);
    const CompanyDetail d = CompanyDetail::fromJson(detail.successes[0]);
    EXPECT_EQ(d.name, QStringLiteral("王小明"));
    EXPECT_EQ(d.type.id, 801);
    ASSERT_EQ(list.successes.size(), 1u);
    const Json rows = list.successes[0]["list"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Company::fromJson(rows[0]).sys_name, QStringLiteral("零售客户"));
}

class PrestoreApiTest : public EndpointTest {};

TEST_F(PrestoreApiTest, PathsAndBodies)
{
    // online_pay is not set, and the recharge row expects it in the body as 0.
    PrestoreRechargeRequest recharge;
    recharge.company_id = 70001;
    recharge.acct_id = 11;
    recharge.remark = QStringLiteral("店内充值");
    recharge.recharge_amt = 200.0;
    recharge.gift_amt = 20.0;
    recharge.shop_id = 1;
    PrestoreRefundRequest refund;
    refund.company_id = 70001;
    refund.acct_id = 11;
    refund.remark = QStringLiteral("退卡");
    refund.refund_amt = 240.0;
    refund.shop_id = 1;
    // The record queries take a page number but no size and send page_size 10. Empty dates and
    // type 0 are sent as given, so they are not treated as missing.
    expectRows({
        {"getBonusRecord",
         [](Outcome &o) {
             PrestoreApi::getBonusRecord(ApiContext::none(), 70001, 2, "2026-12-01", "2026-12-15", o.onError(), o.onSuccess());
         },
         "/v1/bill/bonus/record/query",
         R"({"company_id":70001,"page_num":2,"page_size":10,"start_time":"2026-12-01","end_time":"2026-12-15"})"},
        {"getPrestoreRecord",
         [](Outcome &o) {
             PrestoreApi::getPrestoreRecord(ApiContext::none(), 70001, 1, "2026-12-01", "2026-12-15", 3, o.onError(), o.onSuccess());
         },
         "/v1/bill/prepaid/record",
         R"({"company_id":70001,"page_num":1,"page_size":10,"start_time":"2026-12-01","end_time":"2026-12-15","type":3})"},
        {"getPrestoreStoredRecord",
         [](Outcome &o) {
             PrestoreApi::getPrestoreStoredRecord(ApiContext::none(), "王", 1, "", "", 0, o.onError(), o.onSuccess());
         },
         "/v1/bill/prepaid/stored/record",
         R"({"company_strcmp":"王","page_num":1,"page_size":10,"start_time":"","end_time":"","type":0})"},
        {"addPreStore", [&](Outcome &o) { PrestoreApi::addPreStore(ApiContext::none(), o.onError(), recharge, o.onSuccess()); },
         "/v1/bill/prepaid/recharge",
         R"({"company_id":70001,"acct_id":11,"online_pay":0,"recharge_amt":200.0,"remark":"","shop_id":1,"gift_amt":20.0})"},
        {"prepaidRefund", [&](Outcome &o) { PrestoreApi::prepaidRefund(ApiContext::none(), o.onError(), refund, o.onSuccess()); },
         "/v1/bill/prepaid/refund",
         R"({"company_id":70001,"acct_id":11,"remark":"退卡","refund_amt":240.0,"shop_id":1})"},
    });
}

// Fixes the order around a successful recharge: usage event, page callback, change mark. The
// callback therefore sees one event and no mark yet.
TEST_F(PrestoreApiTest, RechargeEventBeforeCallbackMarksAfter)
{
    PrestoreRechargeRequest r;
    r.company_id = 70001;
    r.online_pay = 1;
    r.recharge_amt = 50.0;
    QStringList seen;
    Outcome o;
    PrestoreApi::addPreStore(ApiContext::none(), o.onError(), r, [&](BackCode c, const QString &m, const Json &res) {
        // Written down at the moment of the callback, giving "events=1 marks=0".
        seen << QStringLiteral("events=%1 marks=%2").arg(buryPoints.size()).arg(marks.size());
        o.onSuccess()(c, m, res);
    });
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(seen, QStringList{"events=1 marks=0"});
    ASSERT_EQ(buryPoints.size(), 1u);
    EXPECT_EQ(buryPoints[0].first, "memberTopUp");
    // The mark is set after the callback, and the short spin at the end of wait lets it happen
    // before this check.
    EXPECT_EQ(marks, QStringList{"storedValueRecharge"});

    // The member page has gone before the answer: the cloud took the money, so the event and the
    // marks still go out; the page's callback is not called.
    buryPoints.clear();
    marks.clear();
    cloud.setDelay("/v1/bill/prepaid/recharge", 200);
    auto page = std::make_unique<QObject>();
    Outcome gone;
    PrestoreApi::addPreStore(ApiContext(page.get()), gone.onError(), r, gone.onSuccess());
    // The count is 2 because the recharge above already used this path.
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount("/v1/bill/prepaid/recharge") == 2u; }));
    page.reset();
    // The mark comes last, so once it is there the event must be there too, and a callback would
    // have run before it.
    ASSERT_TRUE(testkit::waitUntil([this] { return !marks.isEmpty(); }));
    EXPECT_TRUE(gone.errors.empty() && gone.successes.empty());
    ASSERT_EQ(buryPoints.size(), 1u);
    EXPECT_EQ(buryPoints[0].first, "memberTopUp");
    EXPECT_EQ(marks, QStringList{"storedValueRecharge"});
    // Removes the delay so that the failing call below is answered at once.
    cloud.setDelay("/v1/bill/prepaid/recharge", 0);

    // A failed recharge reports nothing and marks nothing.
    buryPoints.clear();
    marks.clear();
    failPath("/v1/bill/prepaid/recharge", "A0625", "等待用户付款");
    Outcome bad;
    PrestoreApi::addPreStore(ApiContext::none(), bad.onError(), r, bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    // A0625 keeps its own code, so a page can tell a payment still waiting for the customer from a
    // plain failure.
    EXPECT_EQ(bad.errors[0].first, BackCode::a0625);
    EXPECT_TRUE(bad.successes.empty());
    EXPECT_TRUE(buryPoints.empty());
    EXPECT_TRUE(marks.isEmpty());
}

TEST_F(PrestoreApiTest, RefundMarksTheFundFlowOnlyOnSuccess)
{
    Outcome ok;
    // An empty request is enough, since the sandbox's answer alone decides whether the mark is
    // set.
    PrestoreApi::prepaidRefund(ApiContext::none(), ok.onError(), {}, ok.onSuccess());
    wait(ok);
    EXPECT_EQ(marks, QStringList{"storedValueRefund"});
    marks.clear();
    failPath("/v1/bill/prepaid/refund");
    Outcome bad;
    PrestoreApi::prepaidRefund(ApiContext::none(), bad.onError(), {}, bad.onSuccess());
    wait(bad);
    EXPECT_EQ(bad.errors.size(), 1u);
    // The list was emptied after the good refund, so a mark here could only come from the refused
    // one.
    EXPECT_TRUE(marks.isEmpty());
}

class AcctApiTest : public EndpointTest {};

TEST_F(AcctApiTest, PathsAndBodies)
{
    // queryPayeeAccts sends shop id 0 as it is and adds need_online itself. The detail call passes
    // its id after the error callback, unlike getCompanyDetail, which takes it first.
    expectRows({
        {"queryPayeeAccts", [](Outcome &o) { AcctApi::queryPayeeAccts(ApiContext::none(), 0, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/accountshop/payee/list", R"({"shop_id":0,"need_online":true})"},
        {"queryOnlineAccts", [](Outcome &o) { AcctApi::queryOnlineAccts(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/baseinfo/accountonline/list", "{}"},
        {"queryApplyPayMerchantUrl", [](Outcome &o) { AcctApi::queryApplyPayMerchantUrl(ApiContext::none(), o.onSuccess()); },
         "/v1/pay/merchant/apply", "{}"},
        {"queryOnlineAcctDetailInfo",
         [](Outcome &o) { AcctApi::queryOnlineAcctDetailInfo(ApiContext::none(), o.onError(), 3101, o.onSuccess()); },
         "/v1/baseinfo/accountonline/detail", R"({"id":3101})"},
    });
}

TEST_F(AcctApiTest, DetailOfAccountZeroOnlyToasts)
{
    // The translation differs from its key, so the toast check proves that the message went
    // through the text table.
    I18nText::registerTable(QStringLiteral("zh_CN"), {{QStringLiteral("账户id不正确"), QStringLiteral("译:账户id不正确")}});
    Outcome o;
    AcctApi::queryOnlineAcctDetailInfo(ApiContext::none(), o.onError(), 0, o.onSuccess());
    EXPECT_EQ(toasts, QStringList{"译:账户id不正确"});
    // An id of 0 ends in a toast alone: neither callback runs, so a page must not wait for one.
    EXPECT_EQ(o.calls(), 0);
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(), 0u);
}

TEST_F(AcctApiTest, FixtureAnswersReadAsTheirRecords)
{
    Outcome payees, url;
    AcctApi::queryPayeeAccts(ApiContext::none(), 0, payees.onError(), payees.onSuccess());
    AcctApi::queryApplyPayMerchantUrl(ApiContext::none(), url.onSuccess());
    wait(payees);
    wait(url);
    ASSERT_EQ(payees.successes.size(), 1u);
    const Json rows = payees.successes[0]["list"];
    ASSERT_EQ(rows.size(), 5u);
    // The last of the five fixture rows is the one with account type 2.
    EXPECT_EQ(Acct::fromJson(rows[4]).account_type, 2);
    ASSERT_EQ(url.successes.size(), 1u);
    // Only presence is checked, so the address in the fixture can change without touching this
    // test.
    EXPECT_FALSE(Check::checkStringValue(url.successes[0]["mer_entry_url"]).isEmpty());
}
