#pragma once
// The one controller behind the sale orders: the list query built from the "saleFilter" state,
// paging and sums, the detail of one bill, and the actions on a bill (void, reprint, collecting
// the rest of a credit sale, starting a return). The desktop and phone pages all drive the one
// untagged instance; a detail opened by itself uses its own instance in detail mode.
#include "api_center/api/api_call.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/bill/sale.h"
#include "api_center/model/bill/sale_trans.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/bill/common/bill_list_search.h"
#include "ui/pages/shared/preferential_helper.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class CollectMoneyLogic;
class CommonFilterLogic;
class SaleReturnLogic;

class SaleListDetailLogic : public BillListDetailController<SaleTransItem> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit SaleListDetailLogic(SaleBillPorts ports, int64_t id = 0, bool isDetailMode = false, QObject *parent = nullptr);
    ~SaleListDetailLogic() override;

    SaleTrans saleTrans;
    Rx<Sale> currentSale;
    Rx<bool> isReturn{false};
    Rx<double> sumTotalAmt{0.0};
    Rx<double> totalQty{0.0};
    double retailPriceTotal = 0.0;
    QList<Preferential> preferentials;
    Rx<QList<FilterChecker>> operatorCheckers;
    CollectMoneyLogic *collectMoneyLogic = nullptr;
    SaleReturnLogic *saleReturnLogic = nullptr;
    // The "saleFilter" state, set by initConstant; it outlives every sale controller.
    CommonFilterLogic *saleFilter = nullptr;

    void initConstant() override;
    void viewWillAppear() override;
    void viewDidAppear() override;

    CommonTransRequest requestBody() const;
    void loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket) override;
    void loadDetailApi(int64_t id, std::function<void()> done) override;

    // Another date range from a time bar: stored in the filter state, then a refresh.
    void changeTime(const TimeItem &item);

    void showFilter();
    // "return" or "invalid" from a row's menu.
    void onHandleItem(const SaleTransItem &item, const QString &action);
    void invalidBill(int64_t billId);
    void printBill(const SaleTransItem &item);
    void gotoPrint();
    void gotoCollectMoney();
    void gotoReturnBill(int64_t billId, int64_t settlementStatus);
    void createSuc(int64_t billId);
    // The export of the list as it is filtered now.
    void exportList();

    void openCashDrawer();
    // The text spoken after a collection (empty with the receipt voice off).
    QString speechText(bool success) const;

    void _showCollectView();
    void _handleCollectMoneyResult();
    void _speak(bool success);

    // The filter's operator options again from the cached staff list (after the loader refreshed it).
    void _fillOperators();

    // The ports it was made with: its detail opens the origin bill's with them.
    const SaleBillPorts &ports() const { return _ports; }

protected:
    QString _typedText(const QString &text) const override { return text.trimmed(); }

private:
    SaleBillPorts _ports;
};
