#pragma once
#include <QFont>
// The row both bulk pages paint: pick box, first picture, the name with the search text
// highlighted, a chip per attribute value (colour, size), and the unit, code number and barcode lines.
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>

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
