/*
 * Loads one member's balance changes and points records and turns their types, origins and amounts
 * into display text. A binding puts the route arguments into the controller before handing it out;
 * initConstant then reads the member id from them and ties a tagged filter to the controller's
 * date range. loadData asks for one page of that range, and a reply counts only while its ticket
 * is current. The setters and the filter's callback all end in onRefresh.
 */
#include "ui/pages/member/common/store_record_detail_logic.h"

#include "api_center/api/prestore_api.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/member/common/member_ports.h"
#include "ui/pages/member/common/member_send.h"

#include <QLocale>
#include <cmath>

namespace {

// Gives a null Json when map is no object or lacks the key, so callers need no check of their own.
// The result is a reference: the fallback is static to outlive the call, and a found value lives
// only as long as map.
const Json &recordDetailAt(const Json &map, const char *key)
{
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

// Gives 0 when the page was opened without arguments or with arguments of another class.
int64_t recordDetailMember(const std::optional<SendArguments> &arguments)
{
    if (arguments)
        if (const auto *send = arguments->paramsAs<CompanyPreStoreDetailSend>())
            return send->id;
    return 0;
}

// A filter of this list's own, under its tag; its range is the controller's range.
CommonFilterLogic *recordDetailFilter(QObject *owner, const QString &tag, FilterLogicTagType tagType, Rx<TimeItem> &controllerRange)
{
    // The type is set before registration, so the filter already has it when others can find it.
    // If put hands back another instance, the tag was taken: the new filter is dropped and the
    // registered one is used.
    auto *f = new CommonFilterLogic();
    f->tagType = tagType;
    if (DI::put<CommonFilterLogic>(f, tag) != f) {
        delete f;
        f = DI::find<CommonFilterLogic>(tag);
    }
    // The controller's range wins at the start. It is copied before the connections below exist,
    // so this first assignment is not sent back to this owner.
    f->timeRange = controllerRange();
    // The two ranges follow each other from here on. The receiving side is the context object of
    // each connection, so Qt drops the connection when that side is destroyed and no lambda writes
    // into a dead object.
    QObject::connect(&f->timeRange, &RxBase::changed, owner, [f, &controllerRange] { controllerRange = f->timeRange(); });
    QObject::connect(&controllerRange, &RxBase::changed, f, [f, &controllerRange] { f->timeRange = controllerRange(); });
    return f;
}

} // namespace

// Infinity and NaN are returned as Qt writes them, without ".0". For the rest, 120 becomes "120"
// and then "120.0", while 1234.5 already has its point and stays as it is.
QString memberRealText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Fixed notation: the shortest 'g' form writes 100000 as "1e+05".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// ---- balance changes ----

StoreRecordDetailLogic::StoreRecordDetailLogic(MemberPorts ports) : _ports(std::move(ports)) {}

// The filter is taken out of DI only while the tag still leads to this controller's own pointer; a
// different filter registered there by now stays.
StoreRecordDetailLogic::~StoreRecordDetailLogic()
{
    if (filter && DI::find<CommonFilterLogic>(filterTag()) == filter)
        DI::remove<CommonFilterLogic>(filterTag(), true);
}

// The numbers are the request's type values and follow no order, so a new code needs its own pair
// here and a matching case in typeText.
std::optional<int64_t> StoreRecordDetailLogic::getType(const QString &code)
{
    static const QList<QPair<QString, int64_t>> codes = {{QStringLiteral("recharge"), 1}, {QStringLiteral("saleDeduction"), 3},
                                                         {QStringLiteral("refund"), 7},   {QStringLiteral("saleRefund"), 9},
                                                         {QStringLiteral("initAmt"), 8}};
    for (const auto &c : codes)
        if (c.first == code)
            return c.second;
    return std::nullopt;
}

QString StoreRecordDetailLogic::typeText(int64_t type)
{
    switch (type) {
    case 1: return QStringLiteral("储值充值");
    case 3: return QStringLiteral("销售抵扣");
    case 7: return QStringLiteral("储值退款");
    case 8: return QStringLiteral("初始余额");
    case 9: return QStringLiteral("销售退款");
    default: return QStringLiteral("全部");
    }
}

// The total comes first, then its two parts if there is a gift share. A recharge of 100 with a
// gift of 20 shows 120 as currency and "(充100.0送20.0)". A type 7 refund holds negative amounts:
// -100 and -20 show -120 as currency and "(本金100.0赠金20.0)", the parts with their sign turned. A
// gift within the tolerance of zero counts as none, and the principal stands alone.
QString StoreRecordDetailLogic::amountText(const PrepaidRecord &record)
{
    const double r = record.recharge_amt, g = record.gift_amt;
    if (g > INumber::kTolerance)
        return INumber::formatCurrency(r + g) + QStringLiteral("(充") + memberRealText(r) + QStringLiteral("送") + memberRealText(g) +
               QStringLiteral(")");
    if (record.type == 7 && std::abs(g) > INumber::kTolerance)
        return INumber::formatCurrency(r + g) + QStringLiteral("(本金") + memberRealText(-r) + QStringLiteral("赠金") +
               memberRealText(-g) + QStringLiteral(")");
    return INumber::formatCurrency(r);
}

// routeArguments must be set by now, since the member id is read here once. No load starts here;
// viewWillAppear does that.
void StoreRecordDetailLogic::initConstant()
{
    memberId = recordDetailMember(routeArguments);
    filter = recordDetailFilter(this, filterTag(), FilterLogicTagType::storeRecordFilter, timeItem);
    filterLogic = filter;
}

// Reloads each time the page comes up, but only for a logged-in user.
void StoreRecordDetailLogic::viewWillAppear()
{
    if (FrameworkHooks::callIsLogin())
        onRefresh();
}

// The type comes from the filter's chosen option at the time of the call. A code outside the
// table, or a missing filter, sends no type and so does not narrow the list.
void StoreRecordDetailLogic::loadData(const ListTicket &ticket)
{
    const std::optional<int64_t> type = filter ? getType(filter->recordType().tag) : std::nullopt;
    PrestoreApi::getPrestoreRecord(
        this, memberId, pageNum, getStartDate(), getEndDate(), type, [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            // A reply to an outdated request is dropped before dismiss, so it cannot close the
            // loading display of the newer request or mix its rows in.
            if (!isCurrent(ticket))
                return;
            LoadingManager::dismiss();
            QList<PrepaidRecord> rows;
            // Entries that are no objects are skipped, so rows can be shorter than the list
            // received; the total is still the one reported.
            for (const Json &row : Check::checkListValue(recordDetailAt(result, "list")))
                if (row.is_object())
                    rows << PrepaidRecord::fromJson(row);
            loadSuc(ticket, rows, int(Check::checkIntValue(recordDetailAt(result, "total"))));
        });
}

// Setting timeItem also carries the range to the filter through the connection made in
// recordDetailFilter.
void StoreRecordDetailLogic::onSelectTime(const TimeItem &item)
{
    timeItem = item;
    onRefresh();
}

// The choice is kept in the filter, not in the controller, and must be stored before the refresh
// because loadData reads it there.
void StoreRecordDetailLogic::chooseRecordType(const FilterChecker &type)
{
    if (filter)
        filter->recordType = type;
    onRefresh();
}

void StoreRecordDetailLogic::showFilter()
{
    const MemberPorts &hooks = _ports;
    if (!hooks.showFilter || !filter)
        return;
    // The callback can run after the page has gone. The QPointer covers a deleted controller,
    // isClosed one that is closed but not yet deleted.
    QPointer<StoreRecordDetailLogic> self(this);
    hooks.showFilter(filter, {FilterType::time, FilterType::recordType}, [self] {
        if (self && !self->isClosed())
            self->onRefresh();
    });
}

// ---- points records ----

PointsDetailLogic::PointsDetailLogic(MemberPorts ports) : _ports(std::move(ports)) {}

PointsDetailLogic::~PointsDetailLogic()
{
    if (filter && DI::find<CommonFilterLogic>(filterTag()) == filter)
        DI::remove<CommonFilterLogic>(filterTag(), true);
}

// An origin outside 1 to 5 gives an empty text.
QString PointsDetailLogic::originText(int64_t origin)
{
    switch (origin) {
    case 1: return QStringLiteral("初始");
    case 2: return QStringLiteral("手动调整");
    case 3: return QStringLiteral("销售单");
    case 4: return QStringLiteral("退款单");
    case 5: return QStringLiteral("收款单");
    default: return QString();
    }
}

// Unlike the balance list, this one starts its first load here and has no viewWillAppear of its
// own.
void PointsDetailLogic::initConstant()
{
    memberId = recordDetailMember(routeArguments);
    filter = recordDetailFilter(this, filterTag(), FilterLogicTagType::pointsFilter, timeItem);
    filterLogic = filter;
    onRefresh();
}

// Works like the balance list's loadData, but the request takes no record type: points are
// narrowed by date alone.
void PointsDetailLogic::loadData(const ListTicket &ticket)
{
    PrestoreApi::getBonusRecord(
        this, memberId, pageNum, getStartDate(), getEndDate(), [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            if (!isCurrent(ticket))
                return;
            LoadingManager::dismiss();
            QList<BonusRecord> rows;
            for (const Json &row : Check::checkListValue(recordDetailAt(result, "list")))
                if (row.is_object())
                    rows << BonusRecord::fromJson(row);
            loadSuc(ticket, rows, int(Check::checkIntValue(recordDetailAt(result, "total"))));
        });
}

void PointsDetailLogic::onSelectTime(const TimeItem &item)
{
    timeItem = item;
    onRefresh();
}

// Offers only the time filter, matching what loadData can send.
void PointsDetailLogic::showFilter()
{
    const MemberPorts &hooks = _ports;
    if (!hooks.showFilter || !filter)
        return;
    QPointer<PointsDetailLogic> self(this);
    hooks.showFilter(filter, {FilterType::time}, [self] {
        if (self && !self->isClosed())
            self->onRefresh();
    });
}

// The factory may run after this call has returned, so it holds copies of both parameters. It sets
// routeArguments before returning the controller, which initConstant relies on for the member id.
void StoreRecordDetailBinding::dependencies(const MemberPorts &ports, const SendArguments &arguments)
{
    DI::lazyPut<StoreRecordDetailLogic>([ports, arguments] {
        auto *logic = new StoreRecordDetailLogic(ports);
        logic->routeArguments = arguments;
        return logic;
    });
}

void PointsDetailBinding::dependencies(const MemberPorts &ports, const SendArguments &arguments)
{
    DI::lazyPut<PointsDetailLogic>([ports, arguments] {
        auto *logic = new PointsDetailLogic(ports);
        logic->routeArguments = arguments;
        return logic;
    });
}
