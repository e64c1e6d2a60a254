/*
 * Rebuilds receipt rows, their product cells and the bill summary from JSON maps, and writes
 * product cells back to JSON. The fromJson methods look up fields through pvAt, which answers a
 * missing key with a null value, and the Check converters then turn what was found into the
 * member's type. Larger types call the fromJson of the types they contain. Amounts are taken over
 * as they are stored; no total is worked out or compared here.
 */
#include "ui/pages/func_module/print/common/pre_view_data.h"

#include "common/utils/check.h"

namespace {

// Gives a reference into the map, or to one shared null when the key is absent or the map is no
// object. It is valid only as long as the map lives, so don't pass a temporary and keep the
// result.
const Json &pvAt(const Json &map, const char *key)
{
    static const Json null;
    if (!map.is_object())
        return null;
    const auto it = map.find(key);
    return it == map.end() ? null : *it;
}

QString pvText(const Json &map, const char *key) { return Check::checkStringValue(pvAt(map, key)); }
double pvNumber(const Json &map, const char *key) { return Check::checkDoubleValue(pvAt(map, key)); }

// An enumeration value of the map; a missing or unknown one gives the default.
template <typename E>
E pvEnum(const Json &map, const char *key, E def, E last)
{
    const Json &v = pvAt(map, key);
    if (v.is_null())
        return def;
    // The range test relies on enumerators that run from 0 to last without gaps. It is done on the
    // 64-bit number, before the cast, so -1 or a huge value gives the default. An enumerator added
    // after last is refused until the callers pass the new one.
    const int64_t n = Check::checkIntValue(v);
    return n >= 0 && n <= int64_t(last) ? E(n) : def;
}

} // namespace

PreviewProductData PreviewProductData::fromJson(const Json &map)
{
    PreviewProductData d;
    d.value = pvText(map, "value");
    d.type = pvText(map, "type");
    // Anything but an array leaves rowValues empty instead of failing the whole cell.
    const Json &rows = pvAt(map, "rowValues");
    if (rows.is_array())
        for (const Json &r : rows)
            d.rowValues << Check::checkStringValue(r);
    return d;
}

// Writes the same three keys that fromJson reads, so a key renamed in one has to change in the
// other. Starting from Json::array() makes an empty list come out as [] and not as null.
Json PreviewProductData::toJson() const
{
    Json rows = Json::array();
    for (const QString &r : rowValues)
        rows.push_back(r.toStdString());
    return Json{{"value", value.toStdString()}, {"type", type.toStdString()}, {"rowValues", rows}};
}

PreViewData PreViewData::fromJson(const Json &map)
{
    PreViewData row;
    row.cellValue0 = pvText(map, "cellValue0");
    row.cellValue1 = pvText(map, "cellValue1");
    row.cellValue2 = pvText(map, "cellValue2");
    row.cellValue3 = pvText(map, "cellValue3");
    row.cellValue4 = pvText(map, "cellValue4");
    row.cellStyle = pvEnum(map, "cellStyle", PrintCellStyle::none, PrintCellStyle::none);
    // Alignment is a set of flags that can be combined, so it is taken as a number without the
    // range check of pvEnum. Only a missing or null value becomes left.
    const Json &alignment = pvAt(map, "cellAlignment");
    row.cellAlignment = alignment.is_null() ? Qt::AlignLeft : Qt::Alignment::fromInt(int(Check::checkIntValue(alignment)));
    row.cellFontSize = pvEnum(map, "cellFontSize", IFontSize::mainSubSmall, IFontSize::s05);
    row.cellRemark = pvText(map, "cellRemark");
    row.cellBold = Check::checkBoolValue(pvAt(map, "cellBold"));
    const Json &cells = pvAt(map, "previewProductData");
    if (cells.is_array())
        for (const Json &c : cells)
            row.previewProductData << PreviewProductData::fromJson(c);
    return row;
}

PrintBillInfoSum PrintBillInfoSum::fromJson(const Json &map)
{
    PrintBillInfoSum s;
    s.sumQty = pvText(map, "sumQty");
    s.sumAmt = pvNumber(map, "sumAmt");
    s.sumListAmt = pvNumber(map, "sumListAmt");
    s.sumSaving = pvNumber(map, "sumSaving");
    return s;
}

PrintBillInfo PrintBillInfo::fromJson(const Json &map)
{
    PrintBillInfo info;
    info.code = pvText(map, "code");
    info.date = pvText(map, "date");
    info.small_change_amt = pvNumber(map, "small_change_amt");
    info.acct_name = pvText(map, "acct_name");
    info.activity_amt = pvNumber(map, "activity_amt");
    info.preferential_amt = pvNumber(map, "preferential_amt");
    info.other_amt = pvNumber(map, "other_amt");
    info.company_name = pvText(map, "company_name");
    info.company_phone = pvText(map, "company_phone");
    info.company_is_sys = Check::checkIntValue(pvAt(map, "company_is_sys"));
    // The sums sit in a map of their own under "sum", and their keys are looked up there, not in
    // the outer map.
    info.sum = PrintBillInfoSum::fromJson(Check::checkMapValue(pvAt(map, "sum")));
    info.total_pay_amt = pvNumber(map, "total_pay_amt");
    info.total_amt = pvNumber(map, "total_amt");
    info.pay_amt = pvNumber(map, "pay_amt");
    info.disc = pvNumber(map, "disc");
    info.disc_amt = pvNumber(map, "disc_amt");
    info.total_disc_amt = pvNumber(map, "total_disc_amt");
    return info;
}
