#include "app/stale_controllers.h"

#include "app/startup_ports.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/store_record_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/report/financial_analysis/financial_analysis_logic.h"
#include "ui/pages/report/product_analysis/product_analysis_logic.h"
#include "ui/pages/report/sale_analysis/sale_analysis_logic.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_analysis_logic.h"

namespace {

template <typename T>
QString classOf()
{
    return QString::fromLatin1(T::staticMetaObject.className());
}

// Marks the registered (untagged) controllers of these classes, in this order.
template <typename... T>
void markStale()
{
    (BaseHelper::setNeedRefreshMark<T>(), ...);
}

// The made controllers of class T, under every tag.
template <typename T>
QList<T *> madeOf()
{
    QList<T *> found;
    for (QObject *o : DI::instancesOfClass(classOf<T>()))
        found.append(static_cast<T *>(o));
    return found;
}

} // namespace

void markStaleControllers(CloudChange change)
{
    switch (change) {
    case CloudChange::sales:
        markStale<SaleAnalysisLogic, ProductAnalysisLogic, StockAnalysisLogic, FinancialAnalysisLogic, StoreRecordLogic,
                  MemberHomeLogic>();
        return;
    case CloudChange::purchases:
        markStale<StockAnalysisLogic, FinancialAnalysisLogic>();
        return;
    case CloudChange::stocktakes:
    case CloudChange::newGoods:
        markStale<StockAnalysisLogic>();
        return;
    case CloudChange::goods:
        markStale<StockAnalysisLogic, SaleListDetailLogic>();
        return;
    case CloudChange::storedValueRecharge:
        markStale<FinancialAnalysisLogic, StoreRecordLogic, MemberHomeLogic>();
        return;
    case CloudChange::storedValueRefund:
        markStale<FinancialAnalysisLogic>();
        return;
    }
}

void addChangeNotices(StartupPorts &ports)
{
    // A saved purchase or stocktake: the goods lists show the new stock now.
    ports.stockBills.goodsChanged = [] {
        for (ProductListLogic *list : madeOf<ProductListLogic>())
            list->onRefresh();
    };
    // A saved sale return: the member pages.
    ports.saleBills.membersChanged = [] { markStale<MemberHomeLogic>(); };
    // A sale the cashier saved: the sale bill lists.
    ports.cashier.salesChanged = [] { markStale<SaleListDetailLogic>(); };
    // The settings hub's online accounts opened: the collection reads its accounts again now.
    ports.onlineAcctsOpened = [] {
        for (CollectMoneyLogic *collect : madeOf<CollectMoneyLogic>())
            collect->refreshAccts();
    };
    // Goods saved from the editor: the goods report.
    ports.productEditor.goodsSaved = [] { markStale<ProductAnalysisLogic>(); };
}
