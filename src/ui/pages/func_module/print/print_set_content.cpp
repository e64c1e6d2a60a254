/*
 * Moves the receipt and label contents between JSON and local storage. The receipt record keeps
 * its map whole, while the label record is reduced to six flags; saving and loading share one key
 * function per record, so both use the same entry.
 */
#include "ui/pages/func_module/print/print_set_content.h"

#include "common/utils/check.h"
#include "storage/storage.h"

namespace {
QString receiptKey() { return Storage::storeKeyBind(QStringLiteral("smallTicketSetContent"), true, false); }
QString labelKey() { return Storage::storeKeyBind(QStringLiteral("labelSetContent"), true, false); }
// A missing key counts as false, so an empty map gives a label with every flag off.
bool printFlag(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it != map.end() && Check::checkBoolValue(*it);
}
} // namespace

SmallTicketSetContent SmallTicketSetContent::fromJson(const Json &map) { return {Check::checkMapValue(map)}; }
void SmallTicketSetContent::savePrintStorage() const { Storage::setMap(receiptKey(), map); }
SmallTicketSetContent SmallTicketSetContent::stored() { return fromJson(Storage::getMap(receiptKey())); }

LabelSetContent LabelSetContent::fromJson(const Json &value)
{
    const Json &m = Check::checkMapValue(value);
    // Filled by position: the order must follow the field declarations, or flags would swap
    // without a compile error.
    return {printFlag(m, "labelGoodsName"), printFlag(m, "labelLsj"), printFlag(m, "labelHyj"),
            printFlag(m, "labelCode"),      printFlag(m, "labelSize"), printFlag(m, "labelColor")};
}

// The keys must match those read in fromJson().
Json LabelSetContent::toJson() const
{
    return Json{{"labelGoodsName", labelGoodsName}, {"labelLsj", labelLsj}, {"labelHyj", labelHyj},
                {"labelCode", labelCode},           {"labelSize", labelSize}, {"labelColor", labelColor}};
}

void LabelSetContent::savePrintStorage() const { Storage::setMap(labelKey(), toJson()); }
LabelSetContent LabelSetContent::stored() { return fromJson(Storage::getMap(labelKey())); }
