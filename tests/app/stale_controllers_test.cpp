// What each notice makes stale, through the program's start-up: the endpoints' notices and the
// features' notices (as the start-up hands them in their ports) mark the controllers that show
// the changed data, every instance whatever its tag, and nothing else; the goods list and the
// collection's accounts are read again at once.
#include "frame_flow_fixture.h"

#include "ui/pages/cashier/common/model/cashier_registrar.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/store_record_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/report/tab/tab_report_logic.h"

using namespace frametest;

namespace {

const std::string kGoodsList = "/v1/baseinfo/product/query/list";
const std::string kPayees = "/v1/baseinfo/accountshop/payee/list";

class StaleControllers : public FrameFlowFixture {
protected:
    // The ports as the start-up filled them, before the features took their copies.
    StartupPorts handed;

    void adjustPorts(StartupPorts &ports) override
    {
        FrameFlowFixture::adjustPorts(ports);
        handed = ports;
    }

    // Every controller a notice may mark, named "class" or "class#tag".
    QList<std::pair<QString, BaseController *>> watched;

    void watch(BaseController *c, const QString &tag = QString())
    {
        ASSERT_NE(c, nullptr);
        const QString name = QString::fromLatin1(c->metaObject()->className());
        watched.append({tag.isEmpty() ? name : name + QLatin1Char('#') + tag, c});
    }

    QStringList marked() const
    {
        QStringList out;
        for (const auto &[name, c] : watched)
            if (c->isNeedRefresh)
                out << name;
        return out;
    }
};

TEST_F(StaleControllers, EachNoticeMarksTheControllersThatShowItsData)
{
    // The reports as the frame's report tab makes them, with the ports the sale bills lend it.
    auto *reports = qobject_cast<TabReportLogic *>(TabControllers::controller(MenuMark::report));
    ASSERT_NE(reports, nullptr);
    for (MenuMark mark : {MenuMark::rptSale, MenuMark::rptProduct, MenuMark::rptInv, MenuMark::rptAcct})
        watch(reports->reportController(mark));
    watch(DI::put(new StoreRecordLogic()));
    watch(MemberHomeLogic::obtain(handed.members));
    watch(DI::put(new MemberHomeLogic(handed.members), QStringLiteral("chooser")), QStringLiteral("chooser"));
    // The sales tab's controller as the frame asks for it, with the cashier's collection.
    watch(saleTabLogic());
    // The goods list and the collection, whose lists a notice has read again.
    watch(ProductListLogic::obtain());
    ASSERT_NE(CashierControllers::collectMoney(handed.cashier), nullptr);
    ASSERT_TRUE(testkit::waitAnswered());

    // Marks go to each controller kind's untagged instance: the chooser's tagged one is left as it is.
    const QStringList sale{"SaleAnalysisLogic", "ProductAnalysisLogic", "StockAnalysisLogic", "FinancialAnalysisLogic",
                           "StoreRecordLogic", "MemberHomeLogic"};
    const QStringList stock{"StockAnalysisLogic"};
    const QStringList members{"MemberHomeLogic"};
    const auto cloudChange = [](CloudChange c) { return [c] { ApiHooks::mark(c); }; };
    const struct {
        const char *notice;
        std::function<void()> tell;
        QStringList marks;
        std::string reread; // a list read again at once
    } rows[] = {
        {"sales", cloudChange(CloudChange::sales), sale, {}},
        {"purchases", cloudChange(CloudChange::purchases), {"StockAnalysisLogic", "FinancialAnalysisLogic"}, {}},
        {"stocktakes", cloudChange(CloudChange::stocktakes), stock, {}},
        {"new goods", cloudChange(CloudChange::newGoods), stock, {}},
        {"goods", cloudChange(CloudChange::goods), {"StockAnalysisLogic", "SaleListDetailLogic"}, {}},
        {"stored value recharge", cloudChange(CloudChange::storedValueRecharge),
         {"FinancialAnalysisLogic", "StoreRecordLogic", "MemberHomeLogic"}, {}},
        {"stored value refund", cloudChange(CloudChange::storedValueRefund), {"FinancialAnalysisLogic"}, {}},
        {"the stock bills' goods changed", handed.stockBills.goodsChanged, {}, kGoodsList},
        {"the sale return's members changed", handed.saleBills.membersChanged, members, {}},
        {"the cashier's sales changed", handed.cashier.salesChanged, {"SaleListDetailLogic"}, {}},
        {"the settings hub's online accounts opened", handed.onlineAcctsOpened, {}, kPayees},
        {"the goods editor's goods saved", handed.productEditor.goodsSaved, {"ProductAnalysisLogic"}, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.notice);
        ASSERT_TRUE(r.tell);
        for (const auto &[name, c] : watched)
            c->isNeedRefresh = false;
        cloud.clearRequests();
        r.tell();
        EXPECT_EQ(marked(), r.marks);
        for (const std::string &path : {kGoodsList, kPayees}) {
            if (path == r.reread)
                EXPECT_TRUE(waitCount(path, 1)) << path;
            else
                EXPECT_EQ(count(path), 0u) << path;
        }
        ASSERT_TRUE(testkit::waitAnswered());
    }
}

} // namespace
