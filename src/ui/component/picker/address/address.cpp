/*
 * Holds the region tables for the whole process, builds pick lists from them and fills in the
 * missing half of a province/city/district triple. Both tables are read one level at a time: the
 * code found on one level is the key of the entry holding the next. initArea and initOverseasArea
 * store a table together with the names under its root, while getCodeList turns names or city maps
 * into sorted, sectioned rows. The dispatcher fetches a table, looks the province up in it and
 * moves on to overseasArea if the root does not hold it.
 */
#include "ui/component/picker/address/address.h"

#include "api_center/api/area_api.h"
#include "common/utils/check.h"
#include "common/utils/i_pinyin.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"

#include <QFile>
#include <algorithm>

Json Address::area = Json::object();
Json Address::overseasArea = Json::object();
QStringList Address::provinces;
QStringList Address::overseasProvinces;

namespace {

// The pointer leads into table itself, so it lasts only while that table is neither changed nor
// destroyed. A table that is no object, a missing key and an entry that is no object all come back
// as null.
const Json *entryOf(const Json &table, const QString &key)
{
    if (!table.is_object())
        return nullptr;
    const auto it = table.find(toStd(key));
    return (it == table.end() || !it->is_object()) ? nullptr : &*it;
}

QStringList namesUnder(const Json &table, const QString &key)
{
    QStringList out;
    if (const Json *e = entryOf(table, key))
        for (auto it = e->begin(); it != e->end(); ++it)
            out << Check::checkStringValue(it.value());
    return out;
}

// Works in two passes, name to code under the root, then the children of that code. With {"86":
// {"11": "A"}, "11": {"1101": "B"}} the name "A" gives code "11" and the result [{"name": "B",
// "cityCode": "1101"}]. An unknown name leaves code empty.
Json citiesOf(const Json &table, const QString &root, const QString &name)
{
    QString code;
    if (const Json *e = entryOf(table, root))
        for (auto it = e->begin(); it != e->end(); ++it)
            if (Check::checkStringValue(it.value()) == name)
                code = toQString(it.key());
    Json out = Json::array();
    if (const Json *e = entryOf(table, code))
        for (auto it = e->begin(); it != e->end(); ++it)
            out.push_back(Json{{"name", toStd(Check::checkStringValue(it.value()))}, {"cityCode", it.key()}});
    return out;
}

// One level of the walk: fills the item's other side from the entries under key; the matched
// code (the last match) goes to matchedKey.
bool walk(const Json *entries, AreaTransferWay way, AddressInfoItem &item, QString &matchedKey)
{
    // Null counts as no match, so callers can hand over the result of entryOf unchecked.
    if (!entries)
        return false;
    bool matched = false;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const QString code = toQString(it.key());
        const QString name = Check::checkStringValue(it.value());
        // Codes are object keys and match at most once, but a name may occur twice. The loop runs
        // on after a match, and item.code and matchedKey are overwritten together, so both name
        // the same entry.
        if (way == AreaTransferWay::codeToName && code == item.code) {
            item.name = name;
        } else if (way == AreaTransferWay::nameToCode && name == item.name) {
            item.code = code;
        } else {
            continue;
        }
        matchedKey = code;
        matched = true;
    }
    return matched;
}

} // namespace

// Parsed on the first call and kept for the life of the process. A failure is kept as well: an
// unreadable or unparsable resource leaves an empty object, and later calls do not try again.
const Json &Address::builtInArea()
{
    static const Json table = [] {
        QFile f(QStringLiteral(":/assets/data/china_area.json"));
        if (!f.open(QIODevice::ReadOnly)) {
            MineLogUtil::log(QStringLiteral("内置地区表无法读取"));
            return Json(Json::object());
        }
        const std::optional<Json> j = parseJson(f.readAll());
        return j ? Json(Check::checkMapValue(*j)) : Json(Json::object());
    }();
    return table;
}

// provinces is derived from area here, so a new table has to come in through this method;
// assigning area directly would leave the old names standing.
void Address::initArea(const Json &map)
{
    area = PicketUtil::mapEmpty(&map) ? builtInArea() : map;
    provinces = namesUnder(area, QStringLiteral("86"));
}

void Address::initOverseasArea(const Json &map)
{
    // Unlike initArea there is no built-in table to fall back on, so an empty map leaves the
    // earlier overseas table and its names in place.
    if (PicketUtil::mapEmpty(&map))
        return;
    overseasArea = map;
    overseasProvinces = namesUnder(overseasArea, QStringLiteral("0"));
}

Json Address::getCities(const QString &provinceName)
{
    return citiesOf(area, QStringLiteral("86"), provinceName);
}

// Having no towns is reported as a list with one empty text, not as an empty list. getCodeList
// drops that text again, so it ends up as zero rows.
QStringList Address::getTowns(const QString &cityCode)
{
    if (PicketUtil::strEmpty(cityCode))
        return {QString()};
    const QStringList names = namesUnder(area, cityCode);
    return names.isEmpty() ? QStringList{QString()} : names;
}

Json Address::getOverseasCities(const QString &countryName)
{
    return citiesOf(overseasArea, QStringLiteral("0"), countryName);
}

QStringList Address::getOverseasTowns(const QString &code)
{
    if (PicketUtil::strEmpty(code))
        return {QString()};
    return namesUnder(overseasArea, code);
}

QList<CCode> Address::getCodeList(const Json &items)
{
    QList<CCode> rows;
    if (!items.is_array())
        return rows;
    for (const Json &item : items) {
        CCode row;
        if (item.is_object()) {
            row.name = Check::checkStringValue(item.value("name", Json()));
            // "cityCode" wins over "code" when a map carries both; plain texts get no code at all.
            row.code = Check::checkStringValue(item.contains("cityCode") ? item["cityCode"] : item.value("code", Json()));
        } else {
            row.name = Check::checkStringValue(item);
        }
        if (row.name.isEmpty())
            continue;
        row.tag = IPinyin::indexLetter(row.name);
        rows.append(row);
    }
    // "#" has to be handled apart because it sorts before the letters as a character. The sort is
    // stable, so rows with the same tag keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const CCode &a, const CCode &b) {
        const bool ah = a.tag == QLatin1String("#"), bh = b.tag == QLatin1String("#");
        if (ah != bh)
            return bh;
        return a.tag < b.tag;
    });
    // Compares neighbours and therefore needs the sorted order: tags A, A, B, # give true, false,
    // true, true.
    for (int i = 0; i < rows.size(); ++i)
        rows[i].opensSection = i == 0 || rows[i].tag != rows[i - 1].tag;
    return rows;
}

void Address::connectAreaApi()
{
    // Sets the hook only if it is empty, so repeated calls change nothing and a handler put there
    // earlier stays.
    if (!AreaApi::initOverseasArea)
        AreaApi::initOverseasArea = [](const Json &t) { Address::initOverseasArea(t); };
}

void Address::resetForTest()
{
    area = Json::object();
    overseasArea = Json::object();
    provinces.clear();
    overseasProvinces.clear();
}

void AddressPickerDispatcher::findProvinceCityRegionCode(const ApiContext &context, const QString &city, const QString &province,
                                                         const QString &district, AreaTransferWay way,
                                                         std::function<void(const AddressInfo &)> onDone)
{
    Address::connectAreaApi();
    // The names are captured by value because the answer may arrive after the caller's strings are
    // gone.
    AreaApi::getWorldAreaInfo(context, [way, city, province, district, onDone](BackCode code, const QString &msg,
                                                                      const Json &result) {
        if (code != BackCode::success) {
            IToast::showToast(msg);
            return;
        }
        // An empty answer is replaced by the built-in table for this conversion only;
        // Address::area is not touched.
        Json table = Check::checkMapValue(result);
        if (table.empty())
            table = Address::builtInArea();
        AddressInfo info;
        const bool byCode = way == AreaTransferWay::codeToName;
        // The item's members are name, then code. The given text goes to the side that way
        // converts from, and the other side starts empty for walk to fill.
        info.province = byCode ? AddressInfoItem{QString(), province} : AddressInfoItem{province, QString()};
        info.city = byCode ? AddressInfoItem{QString(), city} : AddressInfoItem{city, QString()};
        info.region = byCode ? AddressInfoItem{QString(), district} : AddressInfoItem{district, QString()};
        AddressPickerDispatcher().decodeCityCode(way, table, info);
        if (onDone)
            onDone(info);
    });
}

// Overseas places are tried only if the table has an "86" entry and the province is not in it.
// Without that entry the triple comes back as it was passed in. The returned reference is the
// result argument itself.
AddressInfo &AddressPickerDispatcher::decodeCityCode(AreaTransferWay way, const Json &table, AddressInfo &result)
{
    QString provinceKey, cityKey, ignored;
    if (const Json *root = entryOf(table, QStringLiteral("86"))) {
        if (!walk(root, way, result.province, provinceKey))
            return decodeOverseasCode(way, result);
    }
    // Each level needs the key matched above it: province "11" opens entry "11", city "1101" found
    // there opens entry "1101" for the region. An unmatched city leaves the region's other side
    // unfilled.
    if (!provinceKey.isEmpty())
        walk(entryOf(table, provinceKey), way, result.city, cityKey);
    if (!cityKey.isEmpty())
        walk(entryOf(table, cityKey), way, result.region, ignored);
    return result;
}

// Reads the shared overseasArea rather than a table argument, so it finds something only after
// initOverseasArea has stored one. With no match the result keeps what it had.
AddressInfo &AddressPickerDispatcher::decodeOverseasCode(AreaTransferWay way, AddressInfo &result)
{
    QString provinceKey, cityKey, ignored;
    walk(entryOf(Address::overseasArea, QStringLiteral("0")), way, result.province, provinceKey);
    if (!provinceKey.isEmpty())
        walk(entryOf(Address::overseasArea, provinceKey), way, result.city, cityKey);
    if (!cityKey.isEmpty())
        walk(entryOf(Address::overseasArea, cityKey), way, result.region, ignored);
    return result;
}
