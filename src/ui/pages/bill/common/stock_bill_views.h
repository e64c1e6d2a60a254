#pragma once
// Small pieces the purchase and stocktake pages share: labels, buttons, the voided tag, the
// painted search highlight and the cells of list rows.
#include "ui/component/text/text_stack.h"
#include "ui/pages/shared/common_list_item.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class BaseController;
class IAddSubTextField;
struct IAddSubTextFieldArgs;
class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace stockviews {

// A line's open count stepper, centred on a white holder that hands the focus to its field; named
// stem + "Editor" (the holder), stem + "Stepper" (the cell) and stem + "Field" (the typed field). After
// every rebuild of controller the field shows shownText's answer again (none: it is left as it is).
QWidget *openLineStepper(const IAddSubTextFieldArgs &field, const QString &stem, BaseController *controller,
                         std::function<std::optional<QString>(const IAddSubTextField *)> shownText, QWidget *parent);

QLabel *label(const QString &text, const QString &objectName, QWidget *parent, int pixelSize = 14, bool bold = false,
              const QColor &color = QColor(0, 0, 0));
// A bordered (white) or filled (main colour) button; taps are debounced by the button.
QWidget *button(const QString &text, const QString &objectName, QWidget *parent, std::function<void()> onTap, bool filled,
                const QString &icon = QString());
QWidget *iconButton(const QString &icon, const QString &objectName, QWidget *parent, std::function<void()> onTap);
// A detail's action bar: its buttons at the right end, or sharing the bar's width (spanWidth).
struct Action {
    QString text;
    QString objectName;
    bool filled = false;
    std::function<void()> onTap;
};
QWidget *actionBar(const QString &objectName, QWidget *parent, bool spanWidth, const QList<Action> &actions);
// Text with every occurrence of match in the main colour, elided to the rect's width.
void paintHighlight(QPainter &p, const QRect &rect, const QString &text, const QString &match, const QColor &color,
                    int flags = 0);
// The grey "已作废" box at (x, y); gives its width.
int paintVoidedTag(QPainter &p, int x, int y);
// The voided stamp over a detail body's top right corner (inside its margins), shown; it stays
// there as the body is resized and scrolls with it.
QWidget *voidedStamp(QWidget *body);
// "+" for 0 and above, the quantity with at most digits decimals (no trailing zeros).
QString signedQty(double qty, int digits);
QString plainQty(double qty, int digits);
// The font of painted row cells, as the table's text cells have it.
void rowFont(QPainter &p, int pixelSize = 14);
// The goods cell of an editor's line: the picture (the rounded photo cell, its web picture once
// loaded) at the top left, beside it the line's texts one under the other (TextStack), kept per
// row for the list's width so that measuring and painting a row lay nothing out again.
constexpr int kGoodsPicture = 48;
constexpr int kEditorRowLeast = 80; // the picture and two name lines
struct GoodsCell {
    QString picture;
    QStringList texts; // what the parts are made from
    std::function<QList<TextStackPart>()> parts;
};
// The kept texts of a table's rows. A row whose new texts are of another height (a line marked
// short of stock, a unit with a longer code) calls heightChanged: the table lays its rows out again.
struct GoodsTextRows {
    TextStackRows texts;
    std::function<void()> heightChanged;
};
using GoodsRows = std::shared_ptr<GoodsTextRows>;
// The name on up to two lines; a text in grey; a text in a bordered tag on up to two lines.
TextStackPart goodsName(const QString &name);
TextStackPart goodsGrey(const QString &text);
TextStackPart goodsTag(const QString &text);
QRect goodsPictureRect(const QRect &content);
// The width of the texts beside the picture in a row of rowWidth with these columns (goods first).
int goodsTextsWidth(const QList<CommonListItem> &columns, int rowWidth);
// Row index's texts from the kept ones (laid out for this width when they changed; heightChanged
// is called when that changed their height).
const TextStack &goodsTexts(GoodsTextRows &kept, int row, int width, const GoodsCell &goods);
// An editor row's height with these texts: the least, or the texts and the row's margins.
int goodsRowHeight(const TextStack &texts);
// Paints the cell into the goods column from the kept texts of row.
void goodsColumn(CommonListItem &column, GoodsCell goods, GoodsRows kept, int row);
// A tap at pos (cell coordinates) on the picture opens the photo browser; false elsewhere.
bool tapGoodsPicture(const QPoint &pos, const QString &picture);
// A line's quantity stepper button, drawn in its cell: the minus or plus icon in the main colour.
void paintStepButton(QPainter &p, const QRect &cell, bool plus);
// A line's quantity stepper, painted in its column: a box with minus and plus at its ends and the
// quantity between them, where the field opens. Goods counted through the multi-unit input show
// the quantity with the edit mark instead of the buttons, and a tap anywhere on it edits.
enum class StepperPart { none, minus, field, plus };
struct Stepper {
    QString text;
    bool editMore = false;
    std::function<void()> onMinus;
    std::function<void()> onPlus;
    std::function<void()> onEdit;
};
QRect stepperRect(const QRect &content);
// Where the open add-subtract row of the edited line stands.
QRect stepperEditorRect(const QRect &content);
QRect stepperFieldRect(const QRect &content);
StepperPart stepperPartAt(const QRect &content, const QPoint &pos, bool editMore);
// Paints the stepper into the column, takes its taps and places the column's field in its box.
void stepperColumn(CommonListItem &column, Stepper stepper);
// A choice painted in its column: a bordered box with the chosen text and the drop-down mark;
// the column's tap opens the options.
QRect choiceRect(const QRect &content);
void choiceColumn(CommonListItem &column, const QString &text);
// "暂无数据" with the empty-bill picture, for a list without rows or a detail without a bill.
QWidget *emptyView(const QString &objectName);
// Full-list cells: the bill date with the voided tag after it; a centred text with the match.
CellPainter dateCell(const QString &date, bool voided);
CellPainter matchCell(const QString &text, const QString &match);
// The compact row's background: the chosen bill's tint or white.
QColor compactBackground(bool isSelected);

// A list row: the full-list columns, or the one compact cell on the selected or white background;
// the bill is the row's data and goes back to onTap. A row without a bill (id 0) stays blank.
template <typename Item>
HDCommonListCell listRow(int index, const Item &item, bool isFull, bool isSelected, const std::function<QList<CommonListItem>()> &cells,
                         std::function<void(const Item &, int)> onTap)
{
    HDCommonListCell row;
    row.index = index;
    if (item.id == 0)
        return row;
    row.items = cells();
    if (!isFull)
        row.background = compactBackground(isSelected);
    row.data = item;
    if (onTap)
        row.onTap = [onTap](const std::any &d, int i) { onTap(std::any_cast<Item>(d), i); };
    return row;
}

} // namespace stockviews
