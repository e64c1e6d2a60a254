#pragma once
// One tile of the desktop goods grid, painted into its cell by the grid's delegate (no widget per
// tile): picture, name with the search text marked, stock, price and, for the AI scale, the amount.
// A tile is a value built from its row for each paint or tap; it keeps nothing.
#include "api_center/model/product/product_trans.h"
#include "common/enum/shared_enums.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <optional>

class ChooseProductLogic;
class QPainter;
class QPainterPath;
class QRectF;
class QStyleOptionViewItem;
class QWidget;

class HDChooseProductCell {
public:
    enum class Face { normal, chosen, covered };

    HDChooseProductCell(double tileHeight, BillType billType, bool chosen, bool aiAmountMode, const ProductTransItem &row);

    Face face() const;
    bool showsStockLine() const;
    // "已售罄", or "库存：" and the stock in units.
    QString stockText() const;
    // "" on stocktake tiles.
    QString priceText() const;
    // "" outside AI-amount mode; else the price times the AI scale's weight in the row's unit.
    QString amountText() const;
    int nameMaxLines() const { return showsStockLine() ? 1 : 2; }
    // What the bubble of a covered tile says: label, activity name, state.
    QStringList activityBubble() const;

    // The least width of the text column beside the picture: an ordinary name, its stock line and
    // its price read whole in it.
    static constexpr int kTextRoom = 120;
    // The picture: a square of the tile height at the left, narrower where the tile is too narrow
    // to leave the text column its room (centred on the tile's height then).
    static QRectF pictureRect(const QRect &tile);
    // What a tile of that size shows, as painted: the text column and its lines after cutting.
    struct Shown {
        QRectF text;
        QString name, stock, price;
    };
    Shown shown(const QRect &rect) const;

    // repaintTarget: repainted when the tile's web picture arrives.
    void paint(QPainter &p, const QRect &rect, QWidget *repaintTarget = nullptr) const;
    // Where "详情" is painted on a covered tile, relative to the tile.
    QRect detailRect(const QSize &tile) const;
    // A tap: false when the tile refused it (sold out, covered, chosen).
    bool tap() const;

private:
    ChooseProductLogic *logic() const;

    double _height;
    BillType _billType;
    bool _chosen;
    bool _ai;
    const ProductTransItem &_row;
};

struct MarkedRun {
    QString text;
    bool marked = false;
};
// The lines of text at that width, at most maxLines, the last one cut with an ellipsis, each as
// runs: the shown parts of the exact matches of mark (letter case and spaces count) marked, the
// ellipsis never.
QList<QList<MarkedRun>> markedTextRuns(const QString &text, const QString &mark, const QFont &font, double width,
                                       int maxLines);
// Paints text in at most maxLines lines of rect, the last one cut with an ellipsis, with every
// shown exact match of mark in markColor.
void paintMarkedText(QPainter &p, const QRectF &rect, const QString &text, const QString &mark, const QFont &font,
                     const QColor &color, const QColor &markColor, int maxLines);
// The lines paintMarkedText lays text out in at that width, at least 1 and at most maxLines: a
// box sized by it fits what is drawn, also a text that just fits by whole-pixel metrics.
int markedTextLines(const QString &text, const QFont &font, double width, int maxLines);

// Paints the web picture at url, cut to cover pic inside clip; false (nothing painted) until it
// has loaded, when target is repainted.
bool paintNetworkPicture(QPainter &p, const QRectF &pic, const QPainterPath &clip, const QString &url, QWidget *target);
// The viewport of the list a delegate paints into (null outside a list).
QWidget *paintTargetOf(const QStyleOptionViewItem &option);
