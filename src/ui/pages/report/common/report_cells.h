#pragma once
// Painted cells of the report tables (rows are painted, only the ones on screen).
#include "ui/pages/shared/common_list_item.h"

class CommonListView;

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

// A text in the table's text style (in color when given) and, when mark is not empty (or
// keepSecondLine is set), a second line in grey at size 14.
CellPainter reportTwoLineCell(const QString &text, const QString &mark, Qt::Alignment alignment = Qt::AlignCenter,
                              const QColor &color = QColor(), bool keepSecondLine = false);
// A goods block: the 48-unit picture of pics (the photo cell, painted) and beside it the name
// (one line), the attribute values (at most two lines) and the code (one line), each cut with
// "…" and the empty ones left out.
CellPainter reportGoodsCell(const QStringList &pics, const QString &name, const QString &spec, const QString &code);
// Where the block's parts stand in a cell of that rect.
struct ReportGoodsLayout {
    QRect picture;
    QRect name;
    QStringList specLines; // as drawn, the second cut with "…"
    QList<QRect> spec;
    QRect code; // empty without a code
};
ReportGoodsLayout reportGoodsLayout(const QRect &cell, const QString &name, const QString &spec, const QString &code);
// The rows of a table with goods blocks: 72 high, 4 above and below, so all four lines fit.
inline constexpr int kReportGoodsRowHeight = 72;
QMargins reportGoodsRowPadding();
QRect reportGoodsPictureRect(const QRect &cell);
bool reportGoodsPictureTap(const QStringList &pics, const QRect &cell, const QPoint &pos);
// A tap in a goods block (pos in the cell's rect, globalPos on the screen): the picture opens the
// photo browser, the name and the code show their whole text in a bubble. False elsewhere.
bool reportGoodsTap(QWidget *host, const QStringList &pics, const QString &name, const QString &spec, const QString &code,
                    const QRect &cell, const QPoint &pos, const QPoint &globalPos);
// The cell rect of a column of a table's row (its own coordinates, the right gap taken off).
QRect reportCellRect(CommonListView *table, const HDCommonListCell &row, int column, int rowHeight);
// A bubble under globalRect with the whole text, in host's navigator.
void reportShowBubble(QWidget *host, const QRect &globalRect, const QString &text);
// A text in a colour.
CellPainter reportColouredCell(const QString &text, const QColor &color, Qt::Alignment alignment = Qt::AlignCenter);
// Buttons drawn side by side in a cell, centred; buttonAt tells which one a point hits.
CellPainter reportButtonsCell(const QStringList &titles);
int reportButtonAt(const QStringList &titles, const QRect &cell, const QPoint &pos);
