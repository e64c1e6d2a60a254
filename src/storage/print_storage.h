#pragma once
// What printing remembers on this machine, per merchant and user: bound printers, paper sizes,
// content switches, bottom text, copies and automatic printing. Every read goes to the store.
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"
#include "storage/storage.h"

#include <QObject>
#include <QSizeF>
#include <QString>

enum class PrintType { smallTicket, label, none };
ORVANE_ENUM_NAMES(PrintType, "smallTicket", "label", "none");
// 0 receipts, 1 labels, 99 none.
int printTypeNumber(PrintType type);

enum class PaperSize { size58mm, size80mm, size110mm };
ORVANE_ENUM_NAMES(PaperSize, "size58mm", "size80mm", "size110mm");

enum class LabelPaperSize { size4030, size3020, size5030, size6040 };
ORVANE_ENUM_NAMES(LabelPaperSize, "size4030", "size3020", "size5030", "size6040");

enum class PrintContentKey {
    unit, hy, czye, syjf, dpdz, dpdh, yj,
    labelGoodsName, labelLsj, labelHyj, labelCode, labelColor, labelSize
};
ORVANE_ENUM_NAMES(PrintContentKey, "unit", "hy", "czye", "syjf", "dpdz", "dpdh", "yj", "labelGoodsName", "labelLsj",
                  "labelHyj", "labelCode", "labelColor", "labelSize");

enum class PrintCfgKey {
    printBluetoothList, lastConnectedBluetooth, printAuto, paperSize, labelPaperSize, printContentSet,
    settingPrinter, printCount
};
ORVANE_ENUM_NAMES(PrintCfgKey, "printBluetoothList", "lastConnectedBluetooth", "printAuto", "paperSize",
                  "labelPaperSize", "printContentSet", "settingPrinter", "printCount");
// The text the key is stored under (before the merchant and user binding).
QString printCfgKeyText(PrintCfgKey key);

// "58mm", "80mm", "110mm": what is stored and shown.
QString paperSizeText(PaperSize size);
// "40*30mm", "30*20mm", "50*30mm", "60*40mm".
QString labelPaperSizeText(LabelPaperSize size);
// Width × height in millimetres; the 30*20 paper is really 30 × 22.
QSizeF getSize(LabelPaperSize size);

// A printer as the system knows it; an empty name means no printer. For a system printer the
// address is "".
struct PrinterDevice {
    QString name;
    QString address;

    static PrinterDevice fromJson(const Json &map);
    Json toJson() const;
    bool isEmpty() const { return name.isEmpty(); }
    bool operator==(const PrinterDevice &) const = default;
};

// The receipt contents shared with the merchant's other devices.
struct SmallTicketSetContent {
    bool unit = false;
    bool hy = false;
    bool czye = false;
    bool syjf = false;
    bool dpdz = false;
    bool dpdh = false;
    QString yj; // "" when the record has none: stored, it replaces the default bottom text

    static SmallTicketSetContent fromJson(const Json &map);
    Json toJson() const;
    // Replaces the stored switches and the bottom text, then tells receiptContentStored.
    void savePrintStorage() const;
};

// The label contents shared with the merchant's other devices.
struct LabelSetContent {
    bool labelGoodsName = false;
    bool labelLsj = false;
    bool labelHyj = false;
    bool labelCode = false;
    bool labelColor = false;
    bool labelSize = false;

    static LabelSetContent fromJson(const Json &map);
    Json toJson() const;
    // Replaces the stored switches, then tells labelContentStored.
    void savePrintStorage() const;
};

// Says when the merchant's receipt or label contents replaced the stored switches, so that a
// settings page made before they came shows them and a tap there does not save the switches it
// showed before.
class PrintContentNotifier : public QObject {
    Q_OBJECT
public:
    static PrintContentNotifier &instance();
signals:
    void receiptContentStored();
    void labelContentStored();
};

// One row of a content setting page; enabled is read from the store when the row is made.
struct PrintContentItem {
    PrintContentItem(PrintContentKey key, const QString &title);
    QString title;
    bool enabled = false;
    PrintContentKey key;
};

class PrintStorage {
public:
    static PrinterDevice getSettingPrinter(PrintType type);
    static StoreWrite saveSettingPrinter(const Json &device, PrintType type);
    static void saveLastConnectedBluetooth(const Json &device);
    // The stored device list without entries whose name or address is empty.
    static Json getAllBoundedBlueDeviceList();
    static void saveSingleBoundedBluetoothDevice(const PrinterDevice &device);

    static PaperSize getPaperSize();
    static StoreWrite savePaperSize(PaperSize size);
    static LabelPaperSize getLabelPaperSize();
    static StoreWrite saveLabelPaperSize(LabelPaperSize size);

    // yj always reads false here; its text comes from getPrintSettingValue.
    static bool getPrintSetting(PrintContentKey key);
    static StoreWrite savePrintSetting(PrintContentKey key, bool value);
    static StoreWrite savePrintSetting(PrintContentKey key, const QString &value);
    static QString getPrintSettingValue();

    static bool getAutoPrint();
    static StoreWrite saveAutoPrint(bool on);
    static int getPrintCount();
    static StoreWrite savePrintCount(int count);

    static inline const QString kDefaultBottomText = QStringLiteral("谢谢惠顾, 欢迎下次光临!");

private:
    static StoreWrite _saveContentEntry(PrintContentKey key, const Json &value);
};
