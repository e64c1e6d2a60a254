#pragma once
// Builds one ESC/POS byte stream: printer commands and rows laid out in columns of dots, filled
// with blanks (the stream carries plain text only). Texts go out in GBK.
#include "storage/print_storage.h"
#include "ui/pages/func_module/print/common/pre_view_data.h"

#include <QByteArray>
#include <optional>

enum class TxtAlignment { left, center, right };
ORVANE_ENUM_NAMES(TxtAlignment, "left", "center", "right");
enum class TxtFontSize { fontSizeOf00, fontSizeOf01 };
ORVANE_ENUM_NAMES(TxtFontSize, "fontSizeOf00", "fontSizeOf01");

class PrinterManager {
public:
    // Writes the header: initialise, line spacing for the printer, font A.
    PrinterManager(PaperSize paper, const std::optional<PrinterDevice> &printer);

    void install_between(const PreViewData &row);
    void install_sum_auto(const PreViewData &row);
    void install_auto_product(const PreViewData &row);
    void installSingle(const PreViewData &row);
    void installNewline(int lineQty = 1);
    // The dashed row.
    void _installSpaceLine();
    void _setCutParper();
    QByteArray fetchFinalData() const;
    const QByteArray &bytes() const { return _data; }

    static bool isQTXPT80W(const std::optional<PrinterDevice> &p);
    static bool isSelfPrinter(const std::optional<PrinterDevice> &p);
    static bool isPrinter(const std::optional<PrinterDevice> &p);
    static bool isXPP441B(const std::optional<PrinterDevice> &p);
    static int _totalPointsWithText(const QString &text);

private:
    void _resetAllSettingsOrInitialize();
    void _setLineSpace(int n);
    void _setStanderFontSize();
    void _setFontSystemBold();
    void _setFontCancelBold();
    void _setAlignment(TxtAlignment a);
    void _setFontSize(TxtFontSize s);
    void _appendText(const QString &text, bool keepLineFeeds = false);
    void _appendNewLine();
    void _appendBlanks(int dots);
    static TxtFontSize _transFontSize(IFontSize size);
    static TxtAlignment _transAlignment(Qt::Alignment a);

    PaperSize _paper;
    int _rowLen;
    bool _clothing;
    QByteArray _data;
};
