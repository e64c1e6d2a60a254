#pragma once
// The one controller behind the purchase bills: the list query built from the "purFilter" state,
// paging and sums, the detail of one bill, voiding it and handing it to the purchase editor. The
// desktop and phone pages drive the one untagged instance; the reports' pop-up uses its own
// instance in detail mode under "report_pur".
#include "api_center/model/bill/bill_list_request.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "api_center/model/bill/pur.h"
#include "ui/pages/bill/common/bill_list_search.h"
#include "ui/base/rx.h"

#include <QString>
#include <functional>
#include <optional>

class CommonFilterLogic;

class PurLogic : public BillListDetailController<PurTransItem> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kModifyDays = 365;

    explicit PurLogic(StockBillPorts ports, int64_t id = 0, bool isDetailMode = false, QObject *parent = nullptr);

    PurTrans purTrans;
    const Pur emptyPur{};
    Rx<Pur> purDetail;
    Rx<SortType> sortType{SortType::normal};
    // False in the reports' pop-up: no void, no modify.
    bool showActions = true;
    CommonFilterLogic *filter = nullptr;

    void initConstant() override;
    void viewDidAppear() override;

    CommonTransRequest requestBody() const;
    void loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket) override;
    void loadDetailApi(int64_t id, std::function<void()> done) override;

    void showFilter();
    // normal -> asc -> desc -> normal, then a refresh with the loading overlay.
    void nextSort();

    void goToAddPur();
    bool isNormal() const { return purDetail().base.status == QLatin1String("NORMAL"); }
    bool isInvalid() const { return purDetail().base.status == QLatin1String("INVALID"); }
    void toModifyThisBill();
    bool checkInfoIsRightful(FromWhere where) const;
    void toInvalidThisBill();
    void createSuc(int64_t billId);
    // A tapped row: the split view on the desktop, the phone detail page with the phone layout.
    void openRow(const PurTransItem &item, int index, bool scrollTo);
    // The bill the editor receives: header discount as a percentage, lines in the current decimals.
    Pur _installSendPur() const;

protected:
    QString _typedText(const QString &text) const override { return text.trimmed(); }
    StockBillPorts _ports;
};
