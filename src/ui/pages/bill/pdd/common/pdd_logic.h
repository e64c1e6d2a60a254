#pragma once
// The controller of the stocktake bills: the list query from the "pddFilter" state, paging and
// the difference sum, the detail of one bill, voiding it and the way into the editor. The pages
// share the untagged instance; the reports' pop-up has its own under "report_pdd".
#include "api_center/model/bill/bill_list_request.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "api_center/model/bill/pdd.h"
#include "ui/pages/bill/common/bill_list_search.h"
#include "ui/base/rx.h"

#include <QString>
#include <functional>
#include <optional>

class CommonFilterLogic;

class PddLogic : public BillListDetailController<PddTransItem> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit PddLogic(StockBillPorts ports, int64_t id = 0, bool isDetailMode = false, QObject *parent = nullptr);

    PddTrans pddTrans;
    const Pdd emptyPdd{};
    Rx<Pdd> pddDetail;
    CommonFilterLogic *filter = nullptr;

    void initConstant() override;
    void viewDidAppear() override;

    PddTransRequest requestBody();
    void loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket) override;
    void loadDetailApi(int64_t id, std::function<void()> done) override;

    void goToAddPdd();
    void showFilter();
    void toInvalidThisBill();
    void createSuc(int64_t billId);
    // The phone layout's detail page, pushed by the base's goToDetail.
    void openPhoneDetail() override;
    bool isInvalid() const { return !pddDetail().base.invalid_at.isEmpty(); }
    void changeTime(const TimeItem &item);
    void changeHideInvalid(bool value);
    StockBillPorts _ports;
};
