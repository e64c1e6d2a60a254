/*
 * Translates the customer window's message between JSON and SecondScreenData, and keeps the main
 * window's single record of it. Reading can take over the lines already shown and parse only those
 * that changed; changedLines works out which these are by comparing two messages. Both writers
 * share one builder for the envelope, one of them taking lines that are already JSON.
 * SendDataController's update methods each fill their part of the shared record, and
 * installSendData completes it with type and pictures before it is sent.
 */
#include "ui/pages/func_module/second_screen/second_screen_data.h"

#include "api_center/model/record_fields.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The result refers into `map`, or to one shared null value when the key is absent, so it may be
// kept only as long as `map` lives.
const Json &secondScreenField(const Json &map, const char *key)
{
    static const Json missing;
    const auto it = map.find(key);
    return it == map.end() ? missing : *it;
}

// An amount the page can show: anything not finite reads as 0.
double secondScreenFinite(const Json &value)
{
    const double x = Check::checkDoubleValue(value);
    return std::isfinite(x) ? x : 0.0;
}

} // namespace

namespace {

// The sale without its lines (a few keys), read as a sale reads it.
Sale secondScreenHead(const Json &sale)
{
    // Copied key by key so that the list of lines, the bulk of a large cart, is not copied along.
    // An empty array takes its place, so the sale is still read with an items list.
    Json head = Json::object();
    for (auto it = sale.begin(); it != sale.end(); ++it)
        if (it.key() != "items")
            head[it.key()] = it.value();
    head["items"] = Json::array();
    return Sale::fromJson(head);
}

SaleItem secondScreenLine(const Json &line)
{
    if (!line.is_object())
        record_detail::typeError("items", "list element is not a JSON object");
    return SaleItem::fromJson(line);
}

// The sale of a message whose lines differ from `shown`'s only at `changed`; nullopt when the
// message's lines cannot be told that way (then it is read whole).
std::optional<Sale> secondScreenChangedSale(const Json &sale, const QList<int> &changed, Sale &shown)
{
    const Json &items = secondScreenField(sale, "items");
    if (!items.is_array())
        return std::nullopt;
    const qsizetype n = qsizetype(items.size());
    const qsizetype had = shown.items.size();
    // Every line past the shown ones must be among the changed.
    const auto firstNew = std::lower_bound(changed.cbegin(), changed.cend(), int(had));
    if (n > had && changed.cend() - firstNew < n - had)
        return std::nullopt;
    // Read before the lines are moved, so a throw here leaves `shown` with its lines.
    Sale out = secondScreenHead(sale);
    out.items = std::move(shown.items);
    // A shorter cart loses its tail here; a longer one gets default lines, which the loop then
    // overwrites because each of their places is in `changed`.
    out.items.resize(n);
    for (int i : changed)
        if (i >= 0 && i < n)
            out.items[i] = secondScreenLine(items[size_t(i)]);
    return out;
}

// `changed` with `moved`: only those lines are read, the others moved from `moved`.
SecondScreenData secondScreenRead(const Json &map, const QList<int> *changed, SecondScreenData *moved, bool *linesRead)
{
    if (linesRead)
        *linesRead = true;
    const Json &m = Check::checkMapValue(map);
    SecondScreenData d;
    d.secondScreenType = Check::checkStringValue(secondScreenField(m, "secondScreenType"));
    // Only the sale is inside the try: if it fails, the amounts, tips and pictures below are still
    // read.
    try {
        const Json &sale = Check::checkMapValue(secondScreenField(m, "sale"));
        std::optional<Sale> changedSale;
        if (changed && moved)
            changedSale = secondScreenChangedSale(sale, *changed, moved->sale);
        // Without a usable set of changes the whole sale is parsed, which gives the same result at
        // a higher cost.
        d.sale = changedSale ? std::move(*changedSale) : Sale::fromJson(sale);
    } catch (const std::exception &e) {
        MineLogUtil::log(QStringLiteral("副屏数据 sale 解析失败: ") + QString::fromUtf8(e.what()));
        // If a changed line threw, the lines had already been moved out of `shown`, so that record
        // cannot serve as the base for another partial read. linesRead false tells the caller so.
        d.sale = Sale();
        if (linesRead)
            *linesRead = false;
    }
    d.payAmt = secondScreenFinite(secondScreenField(m, "payAmt"));
    d.diffAmt = secondScreenFinite(secondScreenField(m, "diffAmt"));
    d.freeAmt = secondScreenFinite(secondScreenField(m, "freeAmt"));
    for (const Json &tip : Check::checkListValue(secondScreenField(m, "activityTip")))
        d.activityTip << Check::checkStringValue(tip);
    d.imageSet = ViceImageSet::fromJson(secondScreenField(m, "imageSet"));
    return d;
}

} // namespace

SecondScreenData SecondScreenData::fromJson(const Json &map, bool *linesRead)
{
    return secondScreenRead(map, nullptr, nullptr, linesRead);
}

SecondScreenData SecondScreenData::fromJson(const Json &map, const QList<int> &changedLines, SecondScreenData &&shown,
                                            bool *linesRead)
{
    return secondScreenRead(map, &changedLines, &shown, linesRead);
}

// Lines are compared by place, not by identity: [A, B, C] against [A, X, C, D] gives {1, 3}, while
// removing A from [A, B, C] gives {0, 1} since both remaining lines shifted. Lines dropped from
// the end do not appear in the result; the reader sees them from the shorter list.
std::optional<QList<int>> SecondScreenData::changedLines(const Json &before, const Json &now)
{
    // Gives a pointer into the message, or null as soon as one level is not of the expected kind.
    const auto linesOf = [](const Json &message) -> const Json * {
        if (!message.is_object())
            return nullptr;
        const Json &sale = secondScreenField(message, "sale");
        if (!sale.is_object())
            return nullptr;
        const Json &items = secondScreenField(sale, "items");
        return items.is_array() ? &items : nullptr;
    };
    const Json *was = linesOf(before);
    const Json *lines = linesOf(now);
    if (!was || !lines)
        return std::nullopt;
    // Filled in rising order, which the partial fromJson needs for its search. An empty list means
    // that no line of `now` differs, unlike nullopt, which means that nothing could be compared.
    QList<int> out;
    for (size_t i = 0; i < lines->size(); ++i)
        // Compared as written: json's own == takes -0.0 for 0.0, which the page shows apart.
        if (i >= was->size() || !record_detail::sameJson((*lines)[i], (*was)[i]))
            out << int(i);
    return out;
}

namespace {

// Takes the sale already written, so both toJson forms give the same keys and differ only in where
// the lines come from.
Json secondScreenMessage(const SecondScreenData &d, Json sale)
{
    Json tips = Json::array();
    for (const QString &t : d.activityTip)
        tips.push_back(toStd(t));
    return Json{{"secondScreenType", toStd(d.secondScreenType)},
                {"sale", std::move(sale)},
                {"payAmt", d.payAmt},
                {"diffAmt", d.diffAmt},
                {"freeAmt", d.freeAmt},
                {"activityTip", std::move(tips)},
                {"imageSet", d.imageSet.toJson()}};
}

} // namespace

Json SecondScreenData::toJson() const { return secondScreenMessage(*this, sale.toJson()); }

Json SecondScreenData::toJson(Json lines) const
{
    // The sale written without its lines (they are shared, not copied), the lines put in their place.
    Sale head = sale;
    // Clears the copy's list only; the record's own lines stay. An empty array passed as `lines`
    // gives the bare envelope, which the message writer uses.
    head.items.clear();
    Json written = head.toJson();
    written["items"] = std::move(lines);
    return secondScreenMessage(*this, std::move(written));
}

SecondScreenData &SendDataController::sendData()
{
    static SecondScreenData data = SecondScreenData::fromJson(Json::object());
    // A static initialiser runs once, so the reset is registered on the first call alone; the
    // comma expression only supplies a value to store.
    static const bool registered = (ProcessState::addReset("SendDataController", [] { SendDataController::reset(); }), true);
    Q_UNUSED(registered)
    return data;
}

// Leaves payAmt and diffAmt as they were, so amounts from the collect view stay in the record
// until they are set again or the record is emptied.
void SendDataController::updateCashierHomeData(const Sale &sale, const QStringList &activityTip, double freeAmt)
{
    SecondScreenData &d = sendData();
    d.sale = sale;
    d.activityTip = activityTip;
    d.freeAmt = freeAmt;
}

void SendDataController::updateCashierCollectViewData(double payAmt, double diffAmt)
{
    SecondScreenData &d = sendData();
    d.payAmt = payAmt;
    d.diffAmt = diffAmt;
}

const SecondScreenData &SendDataController::installSendData(SecondScreenType type)
{
    // Must come before the fields below: emptying the record afterwards would wipe the pictures
    // and the type. Other types keep the sale and amounts collected so far.
    if (type == SecondScreenType::welcome)
        sendData() = SecondScreenData::fromJson(Json::object());
    SecondScreenData &d = sendData();
    d.imageSet = SettingStorage::getViceImageSet<ViceImageSet>();
    d.secondScreenType = enumName(type);
    // Refers to the shared record itself, so a later update shows through it.
    return d;
}

void SendDataController::reset() { sendData() = SecondScreenData::fromJson(Json::object()); }
