/*
 * Stores the printing set-up: the chosen printers, known Bluetooth devices, paper sizes, copies,
 * and what a receipt or label shows. Every key is bound with the same two flags. The switches for
 * receipts and labels share one map with the receipt's bottom text, so each save reads that map,
 * changes one entry and writes it all back. The content records convert to and from JSON on their
 * own; only savePrintStorage puts them in that map, entry by entry, and then signals the matching
 * change through PrintContentNotifier. Sizes are stored as text, and an unknown text reads as the
 * default size.
 */
#include "storage/print_storage.h"

#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/storage.h"

#include <array>

namespace {

QString printKey(PrintCfgKey key) { return Storage::storeKeyBind(printCfgKeyText(key), true, true); }

// The type's name is joined to the key text before binding, which keeps the receipt printer and
// the label printer in separate entries.
QString printerKey(PrintType type)
{
    return Storage::storeKeyBind(printCfgKeyText(PrintCfgKey::settingPrinter) + enumName(type), true, true);
}

Json printContentMap() { return Storage::getMap(printKey(PrintCfgKey::printContentSet)); }

// Absent or null is off, a boolean keeps its value, anything else is on.
bool printSwitchOf(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    // A number 0 or the text "false" therefore reads as on.
    return true;
}

QString printTextOf(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return QString();
    return Check::checkStringValue(*it);
}

std::string printKeyName(PrintContentKey key) { return enumName(key).toStdString(); }

} // namespace

int printTypeNumber(PrintType type)
{
    switch (type) {
    case PrintType::smallTicket: return 0;
    case PrintType::label: return 1;
    case PrintType::none: break;
    }
    // Shared by none and by any value without an enumerator.
    return 99;
}

QString printCfgKeyText(PrintCfgKey key)
{
    // Indexed by the enum's number, so the texts must stand in the order of PrintCfgKey, and a new
    // key needs its text at the matching place: operator[] does not check the range. These are
    // also the names settings are stored under; changing one, even its letter case, leaves earlier
    // values unfound.
    static const std::array<const char *, 8> texts = {"bluetooths",      "lastConnectedBluetooth", "printAuto",
                                                      "paperSize",       "labelpaperSize",         "printContentSet",
                                                      "settingLabelPrinter", "printCount"};
    return QString::fromLatin1(texts[size_t(key)]);
}

// The same texts are stored by savePaperSize and compared in getPaperSize, which spells them out
// itself: change both together. The 58mm case leaves the switch so that an unknown value gets that
// text too.
QString paperSizeText(PaperSize size)
{
    switch (size) {
    case PaperSize::size80mm: return QStringLiteral("80mm");
    case PaperSize::size110mm: return QStringLiteral("110mm");
    case PaperSize::size58mm: break;
    }
    return QStringLiteral("58mm");
}

// Both the stored form and the one getLabelPaperSize compares with, so changing a text makes sizes
// saved before read as 40*30mm.
QString labelPaperSizeText(LabelPaperSize size)
{
    switch (size) {
    case LabelPaperSize::size3020: return QStringLiteral("30*20mm");
    case LabelPaperSize::size5030: return QStringLiteral("50*30mm");
    case LabelPaperSize::size6040: return QStringLiteral("60*40mm");
    case LabelPaperSize::size4030: break;
    }
    return QStringLiteral("40*30mm");
}

QSizeF getSize(LabelPaperSize size)
{
    switch (size) {
    case LabelPaperSize::size3020: return {30, 22};
    case LabelPaperSize::size5030: return {50, 30};
    case LabelPaperSize::size6040: return {60, 40};
    case LabelPaperSize::size4030: break;
    }
    return {40, 30};
}

PrinterDevice PrinterDevice::fromJson(const Json &map)
{
    const Json &m = Check::checkMapValue(map);
    // Only a JSON string is taken; an absent entry, a null or a number gives an empty text instead
    // of the exception get would throw.
    const auto field = [&m](const char *key) {
        const auto it = m.find(key);
        return it != m.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    return {field("name"), field("address")};
}

Json PrinterDevice::toJson() const { return Json{{"name", name.toStdString()}, {"address", address.toStdString()}}; }

SmallTicketSetContent SmallTicketSetContent::fromJson(const Json &value)
{
    const Json &m = Check::checkMapValue(value);
    SmallTicketSetContent c;
    c.unit = printSwitchOf(m, "unit");
    c.hy = printSwitchOf(m, "hy");
    c.czye = printSwitchOf(m, "czye");
    c.syjf = printSwitchOf(m, "syjf");
    c.dpdz = printSwitchOf(m, "dpdz");
    c.dpdh = printSwitchOf(m, "dpdh");
    c.yj = printTextOf(m, "yj");
    return c;
}

Json SmallTicketSetContent::toJson() const
{
    return Json{{"unit", unit}, {"hy", hy},     {"czye", czye},          {"syjf", syjf},
                {"dpdz", dpdz}, {"dpdh", dpdh}, {"yj", yj.toStdString()}};
}

// Writes the record as seven separate saves, each rereading and rewriting the shared map, so the
// label entries in it are kept. The results of the writes are not looked at.
void SmallTicketSetContent::savePrintStorage() const
{
    PrintStorage::savePrintSetting(PrintContentKey::unit, unit);
    PrintStorage::savePrintSetting(PrintContentKey::czye, czye);
    PrintStorage::savePrintSetting(PrintContentKey::hy, hy);
    PrintStorage::savePrintSetting(PrintContentKey::syjf, syjf);
    PrintStorage::savePrintSetting(PrintContentKey::dpdz, dpdz);
    PrintStorage::savePrintSetting(PrintContentKey::dpdh, dpdh);
    PrintStorage::savePrintSetting(PrintContentKey::yj, yj);
    // Sent after the last save, so that a receiver reading the store in its slot finds the whole
    // new set and not a half-written one.
    emit PrintContentNotifier::instance().receiptContentStored();
}

LabelSetContent LabelSetContent::fromJson(const Json &value)
{
    const Json &m = Check::checkMapValue(value);
    LabelSetContent c;
    c.labelGoodsName = printSwitchOf(m, "labelGoodsName");
    c.labelLsj = printSwitchOf(m, "labelLsj");
    c.labelHyj = printSwitchOf(m, "labelHyj");
    c.labelCode = printSwitchOf(m, "labelCode");
    c.labelColor = printSwitchOf(m, "labelColor");
    c.labelSize = printSwitchOf(m, "labelSize");
    return c;
}

Json LabelSetContent::toJson() const
{
    return Json{{"labelGoodsName", labelGoodsName}, {"labelLsj", labelLsj},     {"labelHyj", labelHyj},
                {"labelCode", labelCode},           {"labelColor", labelColor}, {"labelSize", labelSize}};
}

// Works as the receipt's savePrintStorage does, for the six label entries, and sends its own
// signal last so that receipt listeners are not woken.
void LabelSetContent::savePrintStorage() const
{
    PrintStorage::savePrintSetting(PrintContentKey::labelGoodsName, labelGoodsName);
    PrintStorage::savePrintSetting(PrintContentKey::labelLsj, labelLsj);
    PrintStorage::savePrintSetting(PrintContentKey::labelHyj, labelHyj);
    PrintStorage::savePrintSetting(PrintContentKey::labelCode, labelCode);
    PrintStorage::savePrintSetting(PrintContentKey::labelSize, labelSize);
    PrintStorage::savePrintSetting(PrintContentKey::labelColor, labelColor);
    emit PrintContentNotifier::instance().labelContentStored();
}

PrintContentNotifier &PrintContentNotifier::instance()
{
    static PrintContentNotifier notifier;
    return notifier;
}

// Takes the stored switch once, as the item is made. The parameter k is used for the lookup, not
// the member key, because members are initialised in the order of their declaration and key might
// not be set yet.
PrintContentItem::PrintContentItem(PrintContentKey k, const QString &t)
    : title(t), enabled(PrintStorage::getPrintSetting(k)), key(k)
{
}

PrinterDevice PrintStorage::getSettingPrinter(PrintType type) { return PrinterDevice::fromJson(Storage::getMap(printerKey(type))); }

// Stores the device as given. An entry without a text name or address is not refused here; it
// comes back from getSettingPrinter with that field empty.
StoreWrite PrintStorage::saveSettingPrinter(const Json &device, PrintType type)
{
    MineLogUtil::log(QStringLiteral("存储已连接的蓝牙：") + QString::fromStdString(device.dump()));
    return Storage::setMap(printerKey(type), device);
}

void PrintStorage::saveLastConnectedBluetooth(const Json &device)
{
    MineLogUtil::log(QStringLiteral("存储已连接的蓝牙：") + QString::fromStdString(device.dump()));
    Storage::setMap(printKey(PrintCfgKey::lastConnectedBluetooth), device);
}

// Leaves out entries without a name or an address, but only from the answer: nothing is written
// back, so they stay in the store. Of two devices where the second has an empty name, just the
// first is returned, under its original key.
Json PrintStorage::getAllBoundedBlueDeviceList()
{
    Json all = Storage::getMap(printKey(PrintCfgKey::printBluetoothList));
    Json kept = Json::object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const PrinterDevice d = PrinterDevice::fromJson(it.value());
        if (!d.name.isEmpty() && !d.address.isEmpty())
            kept[it.key()] = it.value();
    }
    return kept;
}

void PrintStorage::saveSingleBoundedBluetoothDevice(const PrinterDevice &device)
{
    // The address is the device's key in the map, so without one there is nothing to store it
    // under.
    if (device.address.isEmpty())
        return;
    const QString key = printKey(PrintCfgKey::printBluetoothList);
    Json all = Storage::getMap(key);
    // Saving a known address again replaces its entry, so a renamed device does not appear twice.
    // A device with an empty name is stored too, but getAllBoundedBlueDeviceList leaves it out.
    all[device.address.toStdString()] = device.toJson();
    Storage::setMap(key, all);
}

PaperSize PrintStorage::getPaperSize()
{
    const QString text = Storage::getString(printKey(PrintCfgKey::paperSize)).value_or(QString());
    if (text == QLatin1String("80mm"))
        return PaperSize::size80mm;
    if (text == QLatin1String("110mm"))
        return PaperSize::size110mm;
    // Covers "58mm" itself, nothing stored yet, and any text not known here.
    return PaperSize::size58mm;
}

StoreWrite PrintStorage::savePaperSize(PaperSize size) { return Storage::setString(printKey(PrintCfgKey::paperSize), paperSizeText(size)); }

LabelPaperSize PrintStorage::getLabelPaperSize()
{
    const QString text = Storage::getString(printKey(PrintCfgKey::labelPaperSize)).value_or(QString());
    // Compares with the texts the saver writes, so they are spelled in one place only. A new size
    // must be added to this list as well, or it would be saved and then read back as 40*30mm.
    for (LabelPaperSize s : {LabelPaperSize::size3020, LabelPaperSize::size4030, LabelPaperSize::size5030, LabelPaperSize::size6040})
        if (text == labelPaperSizeText(s))
            return s;
    return LabelPaperSize::size4030;
}

StoreWrite PrintStorage::saveLabelPaperSize(LabelPaperSize size)
{
    return Storage::setString(printKey(PrintCfgKey::labelPaperSize), labelPaperSizeText(size));
}

bool PrintStorage::getPrintSetting(PrintContentKey key)
{
    // This entry holds the receipt's bottom text, not a switch; getPrintSettingValue reads it.
    if (key == PrintContentKey::yj)
        return false;
    const Json map = printContentMap();
    const auto it = map.find(printKeyName(key));
    if (it == map.end()) {
        // Defaults while the switch has never been saved: these five label fields are on, while
        // labelHyj and the receipt switches are off. A stored value wins from then on, so labelLsj
        // saved as false stays off.
        switch (key) {
        case PrintContentKey::labelCode:
        case PrintContentKey::labelGoodsName:
        case PrintContentKey::labelLsj:
        case PrintContentKey::labelColor:
        case PrintContentKey::labelSize: return true;
        default: return false;
        }
    }
    return Check::checkBoolValue(*it);
}

// Changes one entry and keeps the rest: {"unit": true} with hy saved as false becomes {"unit":
// true, "hy": false}. The map is read afresh on each call, since writing back an older copy would
// undo saves made in between.
StoreWrite PrintStorage::_saveContentEntry(PrintContentKey key, const Json &value)
{
    const QString storeKey = printKey(PrintCfgKey::printContentSet);
    Json map = Storage::getMap(storeKey);
    map[printKeyName(key)] = value;
    return Storage::setMap(storeKey, map);
}

StoreWrite PrintStorage::savePrintSetting(PrintContentKey key, bool value) { return _saveContentEntry(key, value); }

// Pass a real QString: between this overload and the bool one, a plain string literal would pick
// bool and be stored as true.
StoreWrite PrintStorage::savePrintSetting(PrintContentKey key, const QString &value) { return _saveContentEntry(key, value.toStdString()); }

QString PrintStorage::getPrintSettingValue()
{
    const Json map = printContentMap();
    // Must equal the name of PrintContentKey::yj, under which savePrintSetting stores the text.
    const auto it = map.find("yj");
    // The default stands in only while no entry exists; a saved text, even a blank one, is used
    // instead.
    const QString text = it == map.end() ? kDefaultBottomText : Check::checkStringValue(*it);
    MineLogUtil::log(QStringLiteral("获取打印设置值：") + text);
    return text;
}

bool PrintStorage::getAutoPrint() { return Storage::getBool(printKey(PrintCfgKey::printAuto)).value_or(false); }

StoreWrite PrintStorage::saveAutoPrint(bool on) { return Storage::setBool(printKey(PrintCfgKey::printAuto), on); }

// One copy until a count is saved; a saved 0 comes back as 0, not as 1.
int PrintStorage::getPrintCount() { return int(Storage::getInt(printKey(PrintCfgKey::printCount)).value_or(1)); }

StoreWrite PrintStorage::savePrintCount(int count) { return Storage::setInt(printKey(PrintCfgKey::printCount), count); }
