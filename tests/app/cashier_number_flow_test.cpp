// The cashier in the real window when the cloud's goods carry prices that are no numbers
// ("NaN", 1e400, 1e308) or its answer is no JSON (a bare 1e400): nothing reaches the cart and
// nothing is posted; a 0 price is a price.
#include "frame_flow_fixture.h"

#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"

#include <algorithm>

namespace {

using namespace frametest;

const std::string kNumberFlowCreate = "/v1/bill/sale/create";
const std::string kNumberFlowByCode = "/v1/baseinfo/product/query/by/code";
const QString kNumberFlowWater = QStringLiteral("6952601815900"); // 矿泉水

class CashierNumberFlow : public CashierFrameFlow {
protected:
    // The demo shop's answer for the water's code, every price of it written as `price` stands
    // (raw, so that a number no JSON value holds, 1e400, goes out as it is).
    void serveWaterPricedAs(const std::string &price)
    {
        sandbox::Json env = demo.answer(kNumberFlowByCode, sandbox::Json{{"code", kNumberFlowWater.toStdString()}, {"need_activity", true}});
        ASSERT_TRUE(env["data"]["prc_list"].is_array() && !env["data"]["prc_list"].empty()) << env.dump();
        for (sandbox::Json &row : env["data"]["prc_list"])
            for (auto it = row.begin(); it != row.end(); ++it)
                if (it.key().ends_with("prc") || it.key().starts_with("custom_prc"))
                    it.value() = "@price@";
        std::string body = env.dump();
        for (size_t at; (at = body.find("\"@price@\"")) != std::string::npos;)
            body.replace(at, 9, price);
        sandbox::Behaviour b;
        b.rawBody = body;
        cloud.setBehaviour(kNumberFlowByCode, b);
    }
};

} // namespace

TEST_F(CashierNumberFlow, GoodsOfAnAnswerThatIsNoJsonNeverReachTheCart)
{
    openCashier();
    // A bare 1e400 is beyond any double, so the answer itself is no JSON the reader takes. The
    // clerk reads the client's own words; the reader's stay in the log.
    const QString answerUnreadable = QStringLiteral("数据解析错误 服务器的应答无法读取，请稍后再试");
    const struct {
        const char *form;
        std::string price;
        QString toast;
    } forms[] = {
        {"number 1e400", "1e400", answerUnreadable},
    };
    size_t scans = 0;
    for (const auto &f : forms) {
        SCOPED_TRACE(f.form);
        serveWaterPricedAs(f.price);
        const qsizetype seen = toasts.size();
        scan(kNumberFlowWater);
        ASSERT_TRUE(waitCount(kNumberFlowByCode, ++scans));
        ASSERT_TRUE(testkit::waitUntil([&] {
            const QStringList shown = toasts.mid(seen);
            return std::any_of(shown.begin(), shown.end(),
                               [&](const QString &t) { return t == f.toast; });
        }))
            << toasts.mid(seen).join(QStringLiteral(" | ")).toStdString();
        if (scans == 1)
            savePicture(QStringLiteral("cashier_goods_price_no_number.png"));
        EXPECT_TRUE(logic->sale().items.isEmpty());
        tapCollect();
        testkit::spin(200);
        EXPECT_EQ(shown<HDCollectMoneyView>(), nullptr);
        LoadingManager::dismiss();
    }
    EXPECT_EQ(count(kNumberFlowCreate), 0u);
}

TEST_F(CashierNumberFlow, APriceOfZeroTheCloudSentIsAPrice)
{
    openCashier();
    serveWaterPricedAs("0");
    scan(kNumberFlowWater);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; }));
    EXPECT_EQ(logic->sale().items.at(0).prc, 0.0);
    EXPECT_EQ(logic->sale().base.total_amt, 0.0);
}

// Goods whose price is no number ("NaN", the infinities, 1e400 as text) or beyond a bill never
// reach the cart: taken as 0 they would be sold for nothing. The clerk is told, nothing is posted.
TEST_F(CashierNumberFlow, GoodsPricedWithNoNumberNeverReachTheCart)
{
    openCashier();
    const struct {
        const char *form;
        std::string price;
    } forms[] = {
        {"text NaN", "\"NaN\""},
        {"text Infinity", "\"Infinity\""},
        {"text -Infinity", "\"-Infinity\""},
        {"text 1e400", "\"1e400\""},
        {"number 1e308", "1e308"},
        {"beyond a bill", "1000000000000.5"},
    };
    size_t scans = 0;
    for (const auto &f : forms) {
        SCOPED_TRACE(f.form);
        serveWaterPricedAs(f.price);
        const qsizetype seen = toasts.size();
        scan(kNumberFlowWater);
        ASSERT_TRUE(waitCount(kNumberFlowByCode, ++scans));
        ASSERT_TRUE(testkit::waitUntil([&] { return toasts.mid(seen).contains(IToast::emptyToastText()); }))
            << "the clerk is told nothing: " << toasts.mid(seen).join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(logic->sale().items.isEmpty());
        tapCollect();
        testkit::spin(200);
        EXPECT_EQ(shown<HDCollectMoneyView>(), nullptr);
        LoadingManager::dismiss();
    }
    EXPECT_EQ(count(kNumberFlowCreate), 0u);
}
