/*
 * Draws chooser tables and highlighted search text. Header and rows both take their column
 * positions from columnRects, so headings stay aligned with cells as long as both get the same
 * columns and width. The two fonts are shared with ChooserText for callers that paint their own
 * rows.
 */
#include "ui/pages/choose/chooser_table.h"

#include "common/style/i_colors.h"
#include "ui/component/text/text_set.h"

#include <QPainter>

namespace {

// Built on the first call and then shared by reference; paintRow copies it before changing the
// weight.
const QFont &chooserCellFont()
{
    static const QFont f = TextSet::toTextStyleFromTextSet(TextSet::normal(QStringLiteral("名称"))).font();
    return f;
}

const QFont &chooserHeadFont()
{
    static const QFont f = TextSet::toTextStyleFromTextSet(TextSet::normalSecondary(QStringLiteral("名称"))).font();
    return f;
}

} // namespace

// Splits the width inside the padding by flex, counting a flex below 1 as 1. Keeping x as a double
// stops rounding errors from adding up: an inner width of 100 with three equal columns gives
// offsets 0, 33 and 66, each 33 wide.
QList<QRect> ChooserTable::columnRects(const QRect &row, const QList<ChooserColumn> &columns)
{
    int sum = 0;
    for (const ChooserColumn &c : columns)
        sum += std::max(1, c.flex);
    QList<QRect> rects;
    const int inner = row.width() - 2 * kPaddingH;
    double x = row.left() + kPaddingH;
    for (const ChooserColumn &c : columns) {
        const double w = sum > 0 ? inner * double(std::max(1, c.flex)) / sum : 0;
        rects << QRect(int(x), row.top(), int(w), row.height());
        x += w;
    }
    return rects;
}

void ChooserTable::paintRow(QPainter &p, const QRect &row, const QList<ChooserColumn> &columns,
                            const QList<ChooserCell> &cells, bool highlighted)
{
    p.fillRect(row, highlighted ? IColors::c_row_selected() : QColor(Qt::white));
    const QList<QRect> rects = columnRects(row, columns);
    QFont f = chooserCellFont();
    // Stops at the shorter list: columns without a cell stay blank and surplus cells are not
    // drawn.
    for (int i = 0; i < rects.size() && i < cells.size(); ++i) {
        const ChooserCell &cell = cells[i];
        // Set for every cell, since the same font object carries over from the one before.
        f.setBold(cell.bold);
        p.setFont(f);
        p.setPen(cell.color.isValid() ? cell.color : IColors::c_text_title());
        const QRect r = rects[i].adjusted(4, 0, -4, 0);
        p.drawText(r, int(columns[i].cellAlign | Qt::AlignVCenter), p.fontMetrics().elidedText(cell.text, Qt::ElideRight, r.width()));
    }
    // QRect::bottom() is the last pixel row inside the rectangle, so the divider isn't covered by
    // the next row's fill.
    p.fillRect(QRect(row.left() + kPaddingH, row.bottom(), row.width() - 2 * kPaddingH, 1), IColors::c_line());
}

ChooserTableHeader::ChooserTableHeader(QList<ChooserColumn> columns, QWidget *parent)
    : QWidget(parent), _columns(std::move(columns))
{
    setObjectName(QStringLiteral("chooserTableHeader"));
    setFixedHeight(ChooserTable::kHeaderHeight);
}

QStringList ChooserTableHeader::headings() const
{
    QStringList out;
    for (const ChooserColumn &c : _columns)
        out << c.heading;
    return out;
}

void ChooserTableHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_sub_background());
    p.setFont(chooserHeadFont());
    p.setPen(IColors::c_text_black(Opa::p60));
    const QList<QRect> rects = ChooserTable::columnRects(rect(), _columns);
    for (int i = 0; i < rects.size(); ++i)
        p.drawText(rects[i].adjusted(4, 0, -4, 0), int(_columns[i].headingAlign | Qt::AlignVCenter), _columns[i].heading);
}

QFont ChooserText::titleFont() { return chooserCellFont(); }

QFont ChooserText::secondaryFont() { return chooserHeadFont(); }

// Colours only the first match, ignoring case. For the text "Anna Hall" and the match "ha", at is
// 5 and the parts are "Anna ", "Ha" and "ll", drawn one after another.
void ChooserText::drawHighlighted(QPainter &p, const QRect &rect, const QString &text, const QString &match,
                                  const QFont &font, const QColor &color)
{
    p.setFont(font);
    const QFontMetrics fm(font);
    const QString shown = fm.elidedText(text, Qt::ElideRight, rect.width());
    // The search runs on the elided text, so a match that was cut off gets no colour. An empty
    // match would be found at 0, hence the explicit -1.
    const int at = match.isEmpty() ? -1 : shown.indexOf(match, 0, Qt::CaseInsensitive);
    if (at < 0) {
        p.setPen(color);
        p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
        return;
    }
    int x = rect.left();
    const QString parts[3] = {shown.left(at), shown.mid(at, match.size()), shown.mid(at + match.size())};
    for (int i = 0; i < 3; ++i) {
        p.setPen(i == 1 ? IColors::c_main_default() : color);
        const int w = fm.horizontalAdvance(parts[i]);
        // The extra pixel gives the glyphs room in their box; x advances by w alone, so no gap
        // opens between parts.
        p.drawText(QRect(x, rect.top(), w + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
        x += w;
    }
}
