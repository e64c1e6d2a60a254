#pragma once
// One goods label on screen as the label printer will print it: name, colour and size, prices and
// the barcode, each only while its content switch is on. The name wraps like the printed label.
#include "storage/print_storage.h"
#include "ui/pages/func_module/print/common/barcode_info_values.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

enum class LabelBarcodeKind { none, ean13, code128 };

// What a card shows, worked out from the values and the switches at that moment.
struct BarcodeInfoLayout {
    QString name;      // "" when the name is off; lines joined by "\n"
    QString colorSize; // "" when neither colour nor size is on
    QString retail;    // "零售价：…", "" when off
    QString member;    // "会员价：…", "" when off
    QString code;      // the code under the bars, "" when none is drawn
    LabelBarcodeKind barcode = LabelBarcodeKind::none;
    int barcodeHeight = 0;
    QSize card;
    // Small enough for each wrapped line to stand whole inside the card's margins.
    QFont nameFont;
    QFont colorSizeFont;
};

class BarcodeInfoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarcodeWidth = 150;
    static constexpr int kRadius = 8;

    explicit BarcodeInfoView(BarcodeInfoValues values, QWidget *parent = nullptr);
    void setValues(BarcodeInfoValues values);
    const BarcodeInfoValues &values() const { return _values; }

    static QSize cardSize(LabelPaperSize paper);
    static BarcodeInfoLayout layoutFor(const BarcodeInfoValues &values);
    BarcodeInfoLayout currentLayout() const { return layoutFor(_values); }
    // The bars of a code, black on white, with its text under them; a null image when the code
    // cannot be drawn in that symbology.
    static QImage barcodeImage(const QString &code, LabelBarcodeKind kind, QSize size);

    QSize sizeHint() const override { return cardSize(_values.paperSize); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    BarcodeInfoValues _values;
};
