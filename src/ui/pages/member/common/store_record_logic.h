#pragma once
// The stored-value records of all members: recharges and refunds of the period, filtered by a
// member name or phone and the record type, with the sums of the filtered records.
#include "api_center/model/company/prepaid_bonus.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"

#include <optional>

class StoreRecordLogic : public BaseListController<PrepaidRecord> {
    Q_OBJECT
public:
    StoreRecordLogic();

    Rx<QString> searchText{};
    Rx<TimeItem> dateRange;
    QList<FilterChecker> typeOptions;
    Rx<FilterChecker> selectedType;
    Rx<double> sumRecharge{0.0};
    Rx<double> sumGift{0.0};

    // "all" gives no type (sent as null), "recharge" 1, "refund" 7.
    static std::optional<int64_t> typeOf(const QString &code);
    // The type text of a row of this table.
    static QString typeText(int64_t type);

    void loadData(const ListTicket &ticket) override;
    void viewWillAppear() override;
    void viewDidAppear() override;

    // Page input: typing refreshes 300 ms after the last change, submitting at once.
    void searchChanged(const QString &text);
    void searchSubmitted(const QString &text);
    void chooseType(const FilterChecker &type);
    void chooseRange(const TimeItem &range);

private:
    quint64 _searchSerial = 0; // only the latest change refreshes
};

class StoreRecordBinding {
public:
    static void dependencies();
};
