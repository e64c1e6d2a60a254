#pragma once
// The filter conditions of one list (supplier or member, period, purchase kinds, switches, sale
// type, payment status, operator, stored-value record type). Each filtered list keeps one instance
// in the container under its own tag, so its conditions outlive the page; the filter sheet edits a
// copy and copies it back on confirm.
#include "api_center/model/company/company.h"
#include "api_center/model/user/user.h"
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/rx.h"
#include "ui/base/time_item.h"
#include "ui/component/bar/model/filter_model.h"

#include <QList>
#include <QObject>
#include <functional>

// The sections the filter sheet can show, in their natural order.
enum class FilterType { supplier, member, time, purStatus, hideInvalid, operator_, saleType, salePayStatus, product, recordType };
ORVANE_ENUM_NAMES(FilterType, "supplier", "member", "time", "purStatus", "hideInvalid", "operator", "saleType",
                  "salePayStatus", "product", "recordType");

// Which list a filter serves; decides the reset rules.
enum class FilterLogicTagType { purFilter, saleFilter, storeRecordFilter, pointsFilter, productFilter, stockAnalysisFilter };
ORVANE_ENUM_NAMES(FilterLogicTagType, "purFilter", "saleFilter", "storeRecordFilter", "pointsFilter", "productFilter",
                  "stockAnalysisFilter");

// The filter condition of a goods list.
class FilterProductSendPop : public IParams {
public:
    int64_t companyId = 0;
    QString companyName;
    QList<Json> selectAttributes;
    QList<Json> inputAttributes;
    bool isShowZero = true;
    bool isNeedHighlightFilter = false;
    UpDownStatus upDownState = UpDownStatus::all;

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("FilterProductSendPop"); }
};

class CommonFilterLogic;

// The argument of the phone filter page: the list's filter and the sections to show.
class CommonFilterSendPop : public IParams {
public:
    CommonFilterLogic *filterLogic = nullptr;
    QList<FilterType> types;
    std::function<void()> onSure;

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("CommonFilterSendPop"); }
};

class CommonFilterLogic : public QObject, public IListFilter {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    explicit CommonFilterLogic(QObject *parent = nullptr);

    // The filter kept under tag, registered now when there is none. It stays registered while a list
    // controller that obtained it (owner) lives, whatever routes come and go. A new instance takes
    // tagType; a new sale filter starts with today.
    static CommonFilterLogic *obtain(const QString &tag, FilterLogicTagType tagType, QObject *owner);
    // The filter kept under tag, registered now when there is none, that stays registered when the
    // caller goes (the sale filter, which outlives every sale controller; a list that only uses
    // another list's filter). A new instance takes tagType; a new sale filter starts with today.
    static CommonFilterLogic *obtainUnkept(const QString &tag, FilterLogicTagType tagType);

    FilterLogicTagType tagType = FilterLogicTagType::purFilter;
    Rx<Company> selectedCompany;
    Rx<TimeItem> timeRange;
    Rx<QList<PurStatus>> purStatuses;
    Rx<bool> hideInvalid{true};
    Rx<bool> hideStopProduct{true};
    Rx<bool> hideNoStockProduct{false};
    QList<FilterChecker> saleTypeOptions;
    Rx<FilterChecker> saleType;
    QList<FilterChecker> salePayStatusOptions;
    Rx<FilterChecker> salePayStatus;
    Rx<Operator> selectedOperator;
    QList<FilterChecker> recordTypeOptions;
    Rx<FilterChecker> recordType;

    void changeCompany(const Company &company, Callback callback = {});
    void changeTime(const TimeItem &item, Callback callback = {});
    void changeHideInvalid(bool value, Callback callback = {});
    void changePurStatus(PurStatus status, Callback callback = {});
    void changeHideStopProduct(bool value);
    void changeHideNoStockProduct(bool value);
    void reset();
    // Copies the conditions into targetLogic (a new instance when null) and gives the target.
    CommonFilterLogic *deepCopy(CommonFilterLogic *targetLogic = nullptr) const;
    QList<FilterChecker> getOperatorCheckers() const;

    // What the lists send.
    QString statusCode() const { return hideInvalid() ? QStringLiteral("NORMAL") : QStringLiteral("ALL"); }
    QString purItemType() const { return purStatusRequestCode(purStatuses()); }
    // The selected kinds' codes joined with "|" in the set's order (what the purchase list logs).
    QString purItemCodes() const { return purStatusJoinedCodes(purStatuses()); }
    // The begin and end of timeRange as "yyyy-MM-dd" (an empty end stays empty).
    std::pair<QString, QString> rangeDates() const;
    // The stocktake list's dates: rangeDates, or 30 days before today to 7 days after when
    // either end is empty.
    std::pair<QString, QString> billListDates() const;
    // The stored-value list's record type number, none for "all" (and an unknown tag).
    std::optional<int> storeRecordTypeCode() const;

    TimeItem selectedTimeItem() const override { return timeRange(); }

    static Company allCompany();
    static Operator allOperator();
    static QString tagTypeText(FilterLogicTagType type) { return enumText(type); }

private:
    QList<QObject *> _keepers; // the list controllers that obtained this filter
};
