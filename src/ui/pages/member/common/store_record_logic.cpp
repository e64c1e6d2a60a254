/*
 * Lists stored-value records across members, with the sums of recharges and gifts. The search
 * text, date range and record type are kept here, and loadData reads them afresh for each page.
 * Their setters store the value first and refresh afterwards, typing after a delay. Replies with
 * an outdated ticket are ignored.
 */
#include "ui/pages/member/common/store_record_logic.h"

#include "api_center/api/prestore_api.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QPointer>

namespace {

// The fallback is static because a reference is returned; a found value stays valid only while map
// lives.
const Json &storeRecordAt(const Json &map, const char *key)
{
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

FilterChecker storeRecordOption(const char *text, const char *code, int64_t id)
{
    FilterChecker c;
    c.text = QString::fromUtf8(text);
    c.tag = QString::fromUtf8(code);
    c.id = id;
    c.cellStatus = CellStatus::enable;
    return c;
}

} // namespace

// Starts with today's records of all types. An option's id is only its place in the list, not the
// type requested: "refund" has id 2, but typeOf sends 7 for its tag.
StoreRecordLogic::StoreRecordLogic() : dateRange(FilterDateDispatcher().installTodayItem())
{
    typeOptions = {storeRecordOption("全部", "all", 0), storeRecordOption("充值", "recharge", 1), storeRecordOption("退款", "refund", 2)};
    selectedType = typeOptions.first();
}

std::optional<int64_t> StoreRecordLogic::typeOf(const QString &code)
{
    if (code == QLatin1String("recharge"))
        return 1;
    if (code == QLatin1String("refund"))
        return 7;
    return std::nullopt;
}

// Covers more types than the filter offers, since an unfiltered list can hold sales rows too. An
// unknown type gives an empty text.
QString StoreRecordLogic::typeText(int64_t type)
{
    switch (type) {
    case 1: return QStringLiteral("储值充值");
    case 3: return QStringLiteral("销售抵扣");
    case 7: return QStringLiteral("储值退款");
    case 9: return QStringLiteral("销售退款");
    default: return QString();
    }
}

void StoreRecordLogic::loadData(const ListTicket &ticket)
{
    // Noted before the request, because pageNum may have moved on by the time the reply arrives.
    const bool firstPage = pageNum == 1;
    PrestoreApi::getPrestoreStoredRecord(
        this, searchText(), pageNum, listbase::requestDate(dateRange().begin), listbase::requestDate(dateRange().end),
        typeOf(selectedType().tag), [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket, firstPage](BackCode, const QString &, const Json &result) {
            // An outdated reply must change neither the loading display nor the sums, so this
            // check comes first.
            if (!isCurrent(ticket))
                return;
            LoadingManager::dismiss();
            const int totalCount = int(Check::checkIntValue(storeRecordAt(result, "total")));
            // Page 1 sets both sums even to 0, which clears those of the previous filter. If page
            // 1 gives 500 and page 2 reports 0, 500 stays.
            const double recharge = Check::checkDoubleValue(storeRecordAt(result, "sum_recharge_without_gift_amt"));
            const double gift = Check::checkDoubleValue(storeRecordAt(result, "sum_gift_amt"));
            // A later page that reports 0 keeps the sums shown.
            if (firstPage || recharge != 0)
                sumRecharge = recharge;
            if (firstPage || gift != 0)
                sumGift = gift;
            QList<PrepaidRecord> rows;
            for (const Json &row : Check::checkListValue(storeRecordAt(result, "list")))
                if (row.is_object())
                    rows << PrepaidRecord::fromJson(row);
            loadSuc(ticket, rows, totalCount);
        });
}

void StoreRecordLogic::viewWillAppear()
{
    if (FrameworkHooks::callIsLogin() && !isWillResetAndRefresh)
        onRefresh();
}

void StoreRecordLogic::viewDidAppear()
{
    if (isNeedRefresh)
        onRefresh();
}

// The text is stored at once, so a load started during the delay already uses it. Each change
// takes a new serial: after two quick changes the callback holding 1 finds 2 and does nothing, and
// only the one holding 2 refreshes.
void StoreRecordLogic::searchChanged(const QString &text)
{
    searchText = text;
    const quint64 serial = ++_searchSerial;
    QPointer<StoreRecordLogic> self(this);
    IDebounce::debounceValueChange([self, serial] {
        if (self && serial == self->_searchSerial && !self->isClosed())
            self->onRefresh();
    });
}

void StoreRecordLogic::searchSubmitted(const QString &text)
{
    searchText = text;
    onRefresh();
}

void StoreRecordLogic::chooseType(const FilterChecker &type)
{
    selectedType = type;
    onRefresh();
}

void StoreRecordLogic::chooseRange(const TimeItem &range)
{
    dateRange = range;
    onRefresh();
}

// The member tab may already have registered this controller through tabMemberController; that
// instance is kept.
void StoreRecordBinding::dependencies()
{
    if (!DI::isRegistered<StoreRecordLogic>())
        DI::lazyPut<StoreRecordLogic>();
}
