#pragma once
// The column records of the shared desktop table and the painted row built from them.
//
// Usage: a page describes its table by one list of CommonListItem per row, with the same columns in
// the same order for the heading (built from a blank record) and for every row (built from that
// row's record). The heading list goes to CommonListView / CommonListTitleView /
// CommonListBottomView; the row builder turns an index into an HDCommonListCell. Rows are painted
// by the list's delegate (only the rows on screen), so a cell is a text or a CellPainter, never a
// widget; an input cell names a cellEditor, which the list opens over the edited row only, or a
// cellWidget, which stands in every row on screen.
#include "ui/base/list_sort_type.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <any>
#include <functional>
#include <optional>

class QFont;
class QPainter;
class QWidget;

// Paints one cell's content into its rect.
using CellPainter = std::function<void(QPainter &p, const QRect &rect)>;

struct CommonListItem {
    QString title;
    // Built into the heading in place of title; the heading owns it.
    std::function<QWidget *(QWidget *parent)> titleView;
    Qt::Alignment titleAlignment = Qt::AlignCenter;
    QString text;
    CellPainter cellView; // drawn in place of text
    std::optional<Qt::Alignment> alignment;
    QString bottomText;
    Qt::Alignment bottomAlignment = Qt::AlignCenter;
    int flex = 1;
    std::optional<double> width; // wins over flex
    std::optional<ListSortType> sort;
    // An input cell: the editor the list opens over this cell of the edited row (owned by the list).
    std::function<QWidget *(QWidget *parent)> cellEditor;
    // Where that editor (or the cell's control) goes inside the cell's content (none: all of it).
    std::function<QRect(const QRect &content)> editorRect;
    // A control standing in this cell of every row on screen: built as the row comes into view and
    // taken down as it leaves (owned by the list), so a long list makes only what it shows. It is
    // built again when cellWidgetKey changes (another line came to the row).
    std::function<QWidget *(QWidget *parent)> cellWidget;
    QString cellWidgetKey;
    // A control painted in the cell (a stepper's buttons): pos and content in row coordinates;
    // true takes the tap from the row and its editors.
    std::function<bool(const QPoint &pos, const QRect &content)> cellTap;

    Qt::Alignment cellAlignment() const { return alignment.value_or(titleAlignment); }
};

// A table's columns from their titles, shares of the width and title alignments (which the cells
// follow unless they name their own).
struct ListColumn {
    QString title;
    int flex = 1;
    Qt::Alignment alignment = Qt::AlignCenter;
};
QList<CommonListItem> listColumns(const QList<ListColumn> &columns);

// One cell of a row or heading: where its content goes inside the row.
class HDCommonListItemCell {
public:
    static constexpr int kRightGap = 5;

    // The cells of a row laid into inner (the row without its margins): fixed widths first, the
    // rest shared by flex. Each rect is the whole cell; contentRect takes the right gap off.
    static QList<QRect> layout(const QList<CommonListItem> &columns, const QRect &inner);
    static QRect contentRect(const QRect &cell, bool isLast);
    // Draws text into rect with the cell alignment (left, right or centred; vertically centred).
    static void paintText(QPainter &p, const QRect &rect, const QString &text, Qt::Alignment cellAlignment);
    // A row cell's text: on as many lines as it needs in rect (the list makes the row that high).
    static void paintWrapped(QPainter &p, const QRect &rect, const QString &text, Qt::Alignment cellAlignment);
    // The height a row cell's text needs in a content rect this wide.
    static int wrappedHeight(const QString &text, int width);
    // A cell's text area: the content rect less 2 on the left and the right.
    static QRect textRect(const QRect &cell);
    // Text on as many lines as it needs in r, each line placed by alignment; textHeight is the
    // height those lines take in font at that width (0 for an empty text).
    static void drawWrapped(QPainter &p, const QRect &r, const QString &text, Qt::Alignment alignment);
    static int textHeight(const QFont &font, const QString &text, int width);
};

using CommonListTap = std::function<void(const std::any &data, int index)>;

// One row of the table, painted from its columns.
class HDCommonListCell {
public:
    static constexpr int kDefaultPadding = 12;

    int index = 0;
    CommonListTap onTap; // none: the row does not react to taps
    QList<CommonListItem> items;
    std::any data;
    std::optional<QMargins> padding;
    bool isDebounce = false;
    std::optional<QColor> background; // none: white
    // A row that draws nothing: no height, no line under it, no taps.
    bool drawsNothing = false;
    // A control inside a cell (a button of an actions column): true takes the tap from the row.
    std::function<bool(int column, const QPoint &posInCell, const QPoint &globalPos)> onCellTap;

    QMargins margins() const;
    QList<QRect> cellRects(const QRect &row) const;
    // The column under pos (row coordinates), -1 for none.
    int columnAt(const QRect &row, const QPoint &pos) const;
    void paint(QPainter &p, const QRect &row) const;
    // The row's height at width with its texts wrapped: least, or more when a text needs more lines.
    int heightFor(int width, int least) const;
    // A tap on the row: hides the keyboard and calls onTap (debounced by the index when asked).
    // False when the row takes no taps.
    bool tap() const;
};

// Builds the row at an index.
using CommonRowBuilder = std::function<HDCommonListCell(int index)>;
