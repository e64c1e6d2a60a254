#pragma once
// The row both bulk pages paint: pick box, first picture, the name with the search text
// highlighted, a chip per attribute value (colour, size), and the unit, code number and barcode
// lines; and the two pages' rows on top of it.
#include "api_center/model/product/skus.h"
#include "common/enum/shared_enums.h"
#include "ui/pages/product/bulk_operation/print_product_item.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

struct BulkProductCellData {
    bool picked = false;
    QString picture;
    QString name;
    QString match;
    QList<QString> specNames;
    QString unitName; // "" leaves the unit line out
    QString skuNumber;
    QString barCode;
    QWidget *repaintTarget = nullptr; // repainted when the web picture arrives
};

// Where the parts of a row stand, in row coordinates, for one width.
struct BulkProductCellLayout {
    QRect nameRect;          // the name's lines, each kNameLine high
    QStringList nameLines;   // at most two, the last cut with an ellipsis when the name is longer
    struct Chip {
        QRect rect;
        QStringList lines;   // at most two
    };
    QList<Chip> chips;       // wrapping onto further lines
    int infoTop = 0;         // the first line under the chips
    int height = 0;          // the row's height
};

class BulkProductCell {
public:
    static constexpr int kNameLine = 22;
    static constexpr int kChipLine = 16;
    // The layout of a row of that width (the list is as wide as the screen).
    static BulkProductCellLayout layoutFor(const BulkProductCellData &d, int width);
    static constexpr int kBoxSize = 20;
    static constexpr int kPictureSize = 56;

    // The height the row needs for its data at that width.
    static int heightFor(const BulkProductCellData &d, int width);
    // The name's and the chips' and info lines' fonts (the normal and the secondary text).
    static QFont titleFont();
    static QFont secondaryFont();
    static void paint(QPainter &p, const QRect &rect, const BulkProductCellData &d);
    // Where the picture sits in a row (row coordinates): a tap there opens the photo browser.
    static QRect pictureRect() { return QRect(16 + kBoxSize + 12, 12, kPictureSize, kPictureSize); }
    // A tap at pos in a row: the picture opens the photo browser (true); elsewhere nothing (false).
    static bool tapPicture(QPoint pos, const QString &picture);
    // The lines under the name, as shown ("单位：箱", "编号/货号：SP0001", "条形码：...").
    static QStringList infoLines(const BulkProductCellData &d);
};

// One row of bulk start and stop: a goods SKU row, whether its key is picked and the search text.
// A tap on the picture opens the photo browser; anywhere else it reports the other pick.
class MobileBulkEditProductCell {
public:
    using Changed = std::function<void(bool picked)>;
    MobileBulkEditProductCell(const ProductBatchItem &row, bool picked, QString match, Changed onChanged);

    BulkProductCellData data() const;
    int heightFor(int width) const { return BulkProductCell::heightFor(data(), width); }
    void paint(QPainter &p, const QRect &rect, QWidget *repaintTarget) const;
    // A tap at pos in the row (row coordinates).
    void tap(QPoint pos) const;

private:
    ProductBatchItem _row;
    bool _picked;
    QString _match;
    Changed _onChanged;
};

// One row of bulk label printing: a SKU in one unit with its label count. The picture is
// read-only: a tap anywhere flips the cell's own pick and reports it with the count.
class MobileBulkPrintProductCell {
public:
    using Changed = std::function<void(bool picked, int64_t count)>;
    MobileBulkPrintProductCell(const PrintProductItem &row, PrintModuleType moduleType, int64_t printCount, bool picked,
                               QString match, Changed onChanged);

    bool picked() const { return _picked; }
    PrintModuleType moduleType() const { return _moduleType; }
    BulkProductCellData data() const;
    int heightFor(int width) const { return BulkProductCell::heightFor(data(), width); }
    void paint(QPainter &p, const QRect &rect, QWidget *repaintTarget) const;
    void tap(QPoint pos);

private:
    PrintProductItem _row;
    PrintModuleType _moduleType;
    int64_t _printCount;
    bool _picked;
    QString _match;
    Changed _onChanged;
};
