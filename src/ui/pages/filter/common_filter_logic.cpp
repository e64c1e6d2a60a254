/*
 * Holds the filter conditions of a list and turns them into the values its requests need.
 * Instances live in the DI container under a tag: obtain and obtainUnkept find or create them, and
 * obtain also ties their life to the owners that asked. The change methods write one condition and
 * then run the callback, reset returns to defaults that depend on tagType, and deepCopy carries
 * the conditions between two instances. The option lists are built in the constructor, and the
 * tags in them are what storeRecordTypeCode looks up later.
 */
#include "ui/pages/filter/common_filter_logic.h"

#include "common/helper_center/global.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/base/filter_date_dispatcher.h"

#include <QPointer>

namespace {

FilterChecker filterOption(const char *text, const char *tag, int64_t id)
{
    FilterChecker c;
    c.text = QString::fromUtf8(text);
    c.tag = QString::fromUtf8(tag);
    c.id = id;
    c.cellStatus = CellStatus::enable;
    return c;
}

QList<PurStatus> bothPurStatuses() { return {PurStatus::onlyPur, PurStatus::onlyPurReturn}; }

} // namespace

Json FilterProductSendPop::toJson() const
{
    Json select = Json::array();
    for (const Json &j : selectAttributes)
        select.push_back(j);
    Json input = Json::array();
    for (const Json &j : inputAttributes)
        input.push_back(j);
    return Json{{"companyId", companyId},
                {"companyName", toStd(companyName)},
                {"inputAttributes", input},
                {"selectAttributes", select},
                {"isShowZero", isShowZero},
                {"isNeedHighlightFilter", isNeedHighlightFilter},
                {"upDownState", toStd(enumName(upDownState))}};
}

// The member types needs this-> in the loop because the local JSON array has the same name.
// Without a filter, tagType is written as empty text.
Json CommonFilterSendPop::toJson() const
{
    Json types = Json::array();
    for (FilterType t : this->types)
        types.push_back(toStd(enumName(t)));
    return Json{{"types", types}, {"tagType", toStd(filterLogic ? enumText(filterLogic->tagType) : QString())}};
}

Company CommonFilterLogic::allCompany()
{
    Company c;
    c.id = 0;
    c.type = 1;
    c.name = QStringLiteral("全部");
    c.disc = 1.0;
    c.prc_field = 1;
    return c;
}

// Id 0 stands for everyone, matching the first entry of getOperatorCheckers.
Operator CommonFilterLogic::allOperator()
{
    Operator o;
    o.operator_id = 0;
    o.operator_name = QStringLiteral("全部");
    o.user_status = 1;
    o.type = 1;
    return o;
}

// Starts with no restriction on company, operator or purchase kind and with this month as period;
// obtainUnkept adjusts some of this by tagType. The option lists must be filled before the
// selections, which take their first entry, the "all" choice.
CommonFilterLogic::CommonFilterLogic(QObject *parent)
    : QObject(parent),
      selectedCompany(allCompany()),
      timeRange(FilterDateDispatcher().installThisMonthItem()),
      purStatuses(bothPurStatuses()),
      selectedOperator(allOperator())
{
    saleTypeOptions = {filterOption("全部", "ALL", 0), filterOption("销售单", "SALE", 1), filterOption("退款单", "RETURN", 2)};
    salePayStatusOptions = {filterOption("全部", "ALL", 0), filterOption("已结清", "PAID", 1), filterOption("未结清", "UNPAID", 2)};
    // The tags must stay in step with the table in storeRecordTypeCode. The ids only number the
    // options and are not the codes that function returns.
    recordTypeOptions = {filterOption("全部", "all", 0),         filterOption("储值充值", "recharge", 1),
                         filterOption("销售抵扣", "saleDeduction", 2), filterOption("储值退款", "refund", 3),
                         filterOption("销售退款", "saleRefund", 4),  filterOption("初始余额", "initAmt", 5)};
    saleType = saleTypeOptions.first();
    salePayStatus = salePayStatusOptions.first();
    recordType = recordTypeOptions.first();
}

// An instance already kept under the tag is returned as it is, and tagType is then ignored. A new
// one gets its type and starting values before it is registered, so a lookup by tag finds it
// complete.
CommonFilterLogic *CommonFilterLogic::obtainUnkept(const QString &tag, FilterLogicTagType tagType)
{
    CommonFilterLogic *got = DI::find<CommonFilterLogic>(tag);
    if (!got) {
        auto *made = new CommonFilterLogic;
        made->tagType = tagType;
        if (tagType == FilterLogicTagType::saleFilter)
            made->timeRange = FilterDateDispatcher().installTodayItem();
        else if (tagType == FilterLogicTagType::stockAnalysisFilter)
            made->hideStopProduct = false;
        // Kept apart from the routes; obtain ties it to the controllers that keep it.
        got = DI::put<CommonFilterLogic>(made, tag, true);
        // put may hand back another instance than the one offered; the new one then has no holder
        // and is deleted here.
        if (got != made)
            delete made;
    }
    return got;
}

// The filter is removed when the last of its owners is destroyed. With owners A and B, losing A
// changes nothing and losing B removes it. This also applies to an instance first made by
// obtainUnkept once an owner has obtained it here.
CommonFilterLogic *CommonFilterLogic::obtain(const QString &tag, FilterLogicTagType tagType, QObject *owner)
{
    if (!owner)
        ProcessState::fault(QStringLiteral("CommonFilterLogic::obtain without the list controller that keeps it"));
    CommonFilterLogic *got = obtainUnkept(tag, tagType);
    // Asking twice with the same owner adds neither a second entry nor a second connection.
    if (owner && !got->_keepers.contains(owner)) {
        got->_keepers.append(owner);
        QPointer<CommonFilterLogic> kept(got);
        QObject::connect(owner, &QObject::destroyed, got, [kept, owner, tag] {
            if (!kept)
                return;
            // When destroyed is emitted the owner is already being torn down, so its pointer
            // serves only as a key for the list and must not be dereferenced.
            kept->_keepers.removeAll(owner);
            // The tag may by now belong to a newer instance, so the container is asked whether it
            // still holds this one before removing it.
            if (kept->_keepers.isEmpty() && DI::find<CommonFilterLogic>(tag) == kept)
                DI::remove<CommonFilterLogic>(tag, true);
        });
    }
    return got;
}

// The value is stored before the callback runs, so a reload started there already sees the new
// condition. The same order holds in the other change methods that take a callback.
void CommonFilterLogic::changeCompany(const Company &company, Callback callback)
{
    selectedCompany = company;
    if (callback)
        callback();
}

void CommonFilterLogic::changeTime(const TimeItem &item, Callback callback)
{
    timeRange = item;
    if (callback)
        callback();
}

void CommonFilterLogic::changeHideInvalid(bool value, Callback callback)
{
    hideInvalid = value;
    if (callback)
        callback();
}

// Toggles one kind. Both can be switched off, leaving an empty set, and a kind switched on again
// goes to the end: toggling onlyPur twice from the default leaves onlyPurReturn first.
// purItemCodes follows that order.
void CommonFilterLogic::changePurStatus(PurStatus status, Callback callback)
{
    purStatuses.update([status](QList<PurStatus> &l) {
        if (l.contains(status))
            l.removeAll(status);
        else
            l.append(status);
    });
    if (callback)
        callback();
}

void CommonFilterLogic::changeHideStopProduct(bool value) { hideStopProduct = value; }

void CommonFilterLogic::changeHideNoStockProduct(bool value) { hideNoStockProduct = value; }

// Keeps tagType, which selects the defaults, and runs no callback, so a caller that wants a reload
// must start it.
void CommonFilterLogic::reset()
{
    MineLogUtil::log(QStringLiteral("重置   ") + enumText(tagType));
    Company cleared = allCompany();
    cleared.name.clear(); // a cleared filter shows no name; id 0 still means all
    cleared.disc = 0;
    selectedCompany = cleared;
    // These lists go back to today, the others to this month.
    const bool dayList = tagType == FilterLogicTagType::saleFilter || tagType == FilterLogicTagType::storeRecordFilter ||
                         tagType == FilterLogicTagType::pointsFilter;
    timeRange = dayList ? FilterDateDispatcher().installTodayItem() : FilterDateDispatcher().installThisMonthItem();
    hideInvalid = true;
    selectedOperator = allOperator();
    purStatuses = bothPurStatuses();
    saleType = saleTypeOptions.first();
    recordType = recordTypeOptions.first();
    salePayStatus = salePayStatusOptions.first();
    // For other list types both switches stay as the user left them.
    if (tagType == FilterLogicTagType::productFilter || tagType == FilterLogicTagType::stockAnalysisFilter) {
        hideStopProduct = false;
        hideNoStockProduct = false;
    }
}

// A newly made target has no parent and is not registered, so the caller owns it. _keepers is not
// copied, which leaves the target's own lifetime ties alone, and the option lists are skipped
// because the constructor fills them alike in each instance.
CommonFilterLogic *CommonFilterLogic::deepCopy(CommonFilterLogic *targetLogic) const
{
    CommonFilterLogic *t = targetLogic ? targetLogic : new CommonFilterLogic;
    t->selectedCompany = selectedCompany();
    t->timeRange = timeRange();
    t->hideInvalid = hideInvalid();
    t->saleType = saleType();
    t->salePayStatus = salePayStatus();
    t->selectedOperator = selectedOperator();
    t->tagType = tagType;
    t->recordType = recordType();
    t->hideStopProduct = hideStopProduct();
    t->hideNoStockProduct = hideNoStockProduct();
    t->purStatuses = QList<PurStatus>(purStatuses()); // a set of its own, in the source's order
    return t;
}

// Built from the cached operators on each call. If the cache holds no array, the list is just the
// "all" entry, so it is never empty; rows that are not objects are skipped.
QList<FilterChecker> CommonFilterLogic::getOperatorCheckers() const
{
    QList<FilterChecker> out{filterOption("全部", "0", 0)};
    const Json cached = Global::instance().getBasicJson(WhatJson::operator_);
    if (!cached.is_array())
        return out;
    for (const Json &row : cached) {
        if (!row.is_object())
            continue;
        const Operator op = Operator::fromJson(row);
        if (op.user_status != 1 && op.user_status != 2)
            continue; // not activated yet
        FilterChecker c;
        c.text = op.operator_name;
        c.id = op.operator_id;
        c.tag = QString::number(op.operator_id);
        out << c;
    }
    return out;
}

std::pair<QString, QString> CommonFilterLogic::rangeDates() const
{
    const TimeItem range = timeRange();
    return {range.begin.isEmpty() ? QString() : listbase::requestDate(range.begin),
            range.end.isEmpty() ? QString() : listbase::requestDate(range.end)};
}

// The two ends are replaced together: a begin with an empty end gives the default window, not a
// half-open range.
std::pair<QString, QString> CommonFilterLogic::billListDates() const
{
    const auto [start, end] = rangeDates();
    if (start.isEmpty() || end.isEmpty())
        return {IDateTime::beforeDaysStrDate(QString(), 30), IDateTime::afterDaysStrDate(7)};
    return {start, end};
}

// Looks up by tag, not by option id, since the two numberings differ: "refund" has option id 3 but
// gives 7. "all" is absent from the table and so falls through to nullopt.
std::optional<int> CommonFilterLogic::storeRecordTypeCode() const
{
    const QString tag = recordType().tag;
    static const QList<QPair<QString, int>> codes = {{QStringLiteral("recharge"), 1},   {QStringLiteral("saleDeduction"), 3},
                                                     {QStringLiteral("refund"), 7},     {QStringLiteral("initAmt"), 8},
                                                     {QStringLiteral("saleRefund"), 9}};
    for (const auto &c : codes)
        if (c.first == tag)
            return c.second;
    return std::nullopt;
}
