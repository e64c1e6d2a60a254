#pragma once
// One member's balance changes and points records: pages of 10 in a date range (the balance list
// also by record type), for the member of the route's CompanyPreStoreDetailSend.
#include "api_center/model/company/prepaid_bonus.h"
#include "ui/pages/member/common/member_ports.h"
#include "router/router_arguments.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/base/base_list_controller.h"

#include <optional>

class CommonFilterLogic;

class StoreRecordDetailLogic : public BaseListController<PrepaidRecord> {
    Q_OBJECT
public:
    static QString filterTag() { return QStringLiteral("storeRecordFilter"); }

    explicit StoreRecordDetailLogic(MemberPorts ports);
    ~StoreRecordDetailLogic() override;

    int64_t memberId = 0;
    CommonFilterLogic *filter = nullptr;
    std::optional<SendArguments> routeArguments;

    // The type a record-type code sends: none for "全部" and any unknown code.
    static std::optional<int64_t> getType(const QString &code);
    static QString typeText(int64_t type);
    // The "余额变动" text of a row.
    static QString amountText(const PrepaidRecord &record);

    void initConstant() override;
    void viewWillAppear() override;
    void loadData(const ListTicket &ticket) override;
    void onSelectTime(const TimeItem &timeItem);
    void chooseRecordType(const FilterChecker &type);
    void showFilter();
    MemberPorts _ports;
};

class PointsDetailLogic : public BaseListController<BonusRecord> {
    Q_OBJECT
public:
    static QString filterTag() { return QStringLiteral("pointsFilter"); }

    explicit PointsDetailLogic(MemberPorts ports);
    ~PointsDetailLogic() override;

    int64_t memberId = 0;
    CommonFilterLogic *filter = nullptr;
    std::optional<SendArguments> routeArguments;

    static QString originText(int64_t origin);

    void initConstant() override;
    void loadData(const ListTicket &ticket) override;
    void onSelectTime(const TimeItem &timeItem);
    void showFilter();
    MemberPorts _ports;
};

class StoreRecordDetailBinding {
public:
    static void dependencies(const MemberPorts &ports, const SendArguments &arguments);
};

class PointsDetailBinding {
public:
    static void dependencies(const MemberPorts &ports, const SendArguments &arguments);
};

// Shortest text of a real number, a whole number keeping ".0" (120 -> "120.0", 1234.5 -> "1234.5").
QString memberRealText(double value);
