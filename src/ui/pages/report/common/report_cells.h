#pragma once
// Painted cells of the report tables (rows are painted, only the ones on screen).
#include "ui/pages/shared/common_list_item.h"

#include <QColor>
#include <QString>
#include <QStringList>

// A text in the table's text style (in color when given) and, when mark is not empty, a second
// line in grey at size 14.
CellPainter reportTwoLineCell(const QString &text, const QString &mark, Qt::Alignment alignment = Qt::AlignCenter,
                              const QColor &color = QColor());
// A goods block: the 48-unit picture of pics (the photo cell, painted) and up to three lines
// (name; attribute values; code), the empty ones left out.
CellPainter reportGoodsCell(const QStringList &pics, const QString &name, const QString &spec, const QString &code);
// Where the block's picture stands in a cell of that rect; a tap there opens the photo browser.
QRect reportGoodsPictureRect(const QRect &cell);
bool reportGoodsPictureTap(const QStringList &pics, const QRect &cell, const QPoint &pos);
// A text in a colour.
CellPainter reportColouredCell(const QString &text, const QColor &color, Qt::Alignment alignment = Qt::AlignCenter);
// Buttons drawn side by side in a cell, centred; buttonAt tells which one a point hits.
CellPainter reportButtonsCell(const QStringList &titles);
int reportButtonAt(const QStringList &titles, const QRect &cell, const QPoint &pos);
