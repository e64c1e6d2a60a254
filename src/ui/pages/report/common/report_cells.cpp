/*
 * Builds painters for report table cells and answers taps on them, both from the same geometry
 * helpers, so a tap lands on what was drawn. No layout is stored: a painter works out its parts
 * each time it runs, and the tap functions work them out again. Callers must therefore pass the
 * same texts and an equal-sized rect to both sides. Painters save and restore the QPainter, so
 * fonts and pens don't carry over to the next cell.
 */
#include "ui/pages/report/common/report_cells.h"

#include "common/style/i_colors.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/shared/common_list_view.h"

#include <QFontMetrics>
#include <algorithm>
#include <QListView>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

namespace {

QFont reportCellFont(int px, bool medium = false)
{
    QFont f;
    f.setPixelSize(px);
    f.setWeight(medium ? QFont::Medium : QFont::Normal);
    return f;
}

// Measures with the painter's current font, so the caller must set the font first. The alignment
// passed in is for the horizontal side; vertical centring is added here.
void reportElided(QPainter &p, const QRect &r, const QString &text, Qt::Alignment a)
{
    const QString shown = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, r.width());
    p.drawText(r, int(a | Qt::AlignVCenter), shown);
}

// Each button is its text plus 16 wide, with 8 between. Two 28-wide titles give 44 + 8 + 44 = 96,
// so in a cell centred at x 100 they start at 52 and 104. The font must match the one
// reportButtonsCell draws with, or the frames won't fit their texts.
QList<QRect> reportButtonRects(const QStringList &titles, const QRect &cell)
{
    const QFontMetrics fm(reportCellFont(14));
    QList<QRect> out;
    int total = 0;
    for (const QString &t : titles)
        total += fm.horizontalAdvance(t) + 16;
    total += 8 * std::max(0, int(titles.size()) - 1);
    int x = cell.center().x() - total / 2;
    for (const QString &t : titles) {
        const int w = fm.horizontalAdvance(t) + 16;
        out.append(QRect(x, cell.center().y() - 14, w, 28));
        x += w + 8;
    }
    return out;
}

} // namespace

CellPainter reportTwoLineCell(const QString &text, const QString &mark, Qt::Alignment alignment, const QColor &color, bool keepSecondLine)
{
    return [text, mark, alignment, color, keepSecondLine](QPainter &p, const QRect &rect) {
        p.save();
        // The amount in the table's own text style, as the plain cells beside it.
        const TextStyle normal = TextSet::toTextStyleFromTextSet(TextSet::normal(text));
        p.setFont(normal.font());
        p.setPen(color.isValid() ? color : IColors::c_text_title());
        if (mark.isEmpty() && !keepSecondLine) {
            reportElided(p, rect, text, alignment);
        } else {
            const int amountH = p.fontMetrics().height();
            const QFont markFont = reportCellFont(14);
            const int markH = QFontMetrics(markFont).height();
            // Centres both lines as one block: in a 48-high rect, heights of 20 and 18 leave top 5
            // below the edge. With keepSecondLine an empty mark still takes its height, so the
            // amount stays level with neighbours that have a mark.
            const int top = rect.y() + (rect.height() - amountH - markH) / 2;
            reportElided(p, QRect(rect.x(), top, rect.width(), amountH), text, alignment);
            p.setFont(markFont);
            p.setPen(IColors::c_text_gray());
            reportElided(p, QRect(rect.x(), top + amountH, rect.width(), markH), mark, alignment);
        }
        p.restore();
    };
}

CellPainter reportColouredCell(const QString &text, const QColor &color, Qt::Alignment alignment)
{
    return reportTwoLineCell(text, QString(), alignment, color);
}

QRect reportGoodsPictureRect(const QRect &cell) { return QRect(cell.x(), cell.center().y() - 24, 48, 48); }

QMargins reportGoodsRowPadding() { return QMargins(HDCommonListCell::kDefaultPadding, 4, HDCommonListCell::kDefaultPadding, 4); }

bool reportGoodsPictureTap(const QStringList &pics, const QRect &cell, const QPoint &pos)
{
    return reportGoodsPictureRect(cell).contains(pos) && IBrowserPhotosCell::open(pics);
}

namespace {

constexpr int kGoodsNameLine = 18;
constexpr int kGoodsSubLine = 15;

// The text on at most two lines of width, the second cut with "…".
QStringList reportTwoLines(const QString &text, const QFont &font, int width)
{
    if (width <= 0)
        return {text};
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList out;
    int used = 0;
    while (out.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The second line takes all the remaining text, not just the part the layout would fit, so
        // elidedText sees the overflow and cuts it. The layout line created above only shows that
        // text is left.
        if (out.size() == 1) {
            out << QFontMetrics(font).elidedText(text.mid(used), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength());
        used = line.textStart() + line.textLength();
        if (used >= text.size())
            break;
    }
    layout.endLayout();
    return out.isEmpty() ? QStringList{text} : out;
}

} // namespace

ReportGoodsLayout reportGoodsLayout(const QRect &cell, const QString &name, const QString &spec, const QString &code)
{
    ReportGoodsLayout out;
    out.picture = reportGoodsPictureRect(cell);
    // right() is the last pixel inside the picture, x + 47, so adding 9 leaves a gap of 8. Text
    // starts at x + 56, and a 200-wide cell keeps 144 for it.
    const int left = out.picture.right() + 9;
    const int width = std::max(0, cell.right() - left + 1);
    if (!spec.isEmpty())
        out.specLines = reportTwoLines(spec, reportCellFont(13), width);
    const int lines = int(out.specLines.size()) + (code.isEmpty() ? 0 : 1);
    // Centres only the lines present. Two attribute lines and a code make 18 + 3 * 15 = 63; a
    // 64-high cell at y 0 has its centre at 31, so the block starts at 31 - 31 = 0 and just fits.
    // A lone name starts at 31 - 9 = 22.
    int y = cell.center().y() - (kGoodsNameLine + lines * kGoodsSubLine) / 2;
    out.name = QRect(left, y, width, kGoodsNameLine);
    y += kGoodsNameLine;
    for (qsizetype i = 0; i < out.specLines.size(); ++i, y += kGoodsSubLine)
        out.spec << QRect(left, y, width, kGoodsSubLine);
    if (!code.isEmpty())
        out.code = QRect(left, y, width, kGoodsSubLine);
    return out;
}

CellPainter reportGoodsCell(const QStringList &pics, const QString &name, const QString &spec, const QString &code)
{
    return [pics, name, spec, code](QPainter &p, const QRect &rect) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const ReportGoodsLayout lay = reportGoodsLayout(rect, name, spec, code);
        // Rows paint into the list's viewport, which a landing picture repaints.
        QWidget *target = p.device() && p.device()->devType() == QInternal::Widget ? static_cast<QWidget *>(p.device()) : nullptr;
        IBrowserPhotosCell::paint(p, lay.picture, pics, target);
        p.setFont(reportCellFont(15, true));
        p.setPen(IColors::c_text_title());
        reportElided(p, lay.name, name, Qt::AlignLeft);
        p.setFont(reportCellFont(13));
        p.setPen(IColors::c_text_gray());
        // The layout has already cut these lines in the same size 13 font, so they are drawn as
        // they stand. Changing one font without the other would let them overrun.
        for (qsizetype i = 0; i < lay.spec.size(); ++i)
            p.drawText(lay.spec[i], int(Qt::AlignLeft | Qt::AlignVCenter), lay.specLines[i]);
        if (!code.isEmpty())
            reportElided(p, lay.code, code, Qt::AlignLeft);
        p.restore();
    };
}

bool reportGoodsTap(QWidget *host, const QStringList &pics, const QString &name, const QString &spec, const QString &code,
                    const QRect &cell, const QPoint &pos, const QPoint &globalPos)
{
    const ReportGoodsLayout lay = reportGoodsLayout(cell, name, spec, code);
    if (lay.picture.contains(pos))
        return IBrowserPhotosCell::open(pics);
    // The step from cell to screen coordinates: pos (60, 10) at global (460, 310) gives (400,
    // 300), which moves a line's rect to its place on the screen.
    const QPoint toGlobal = globalPos - pos;
    if (lay.name.contains(pos) && !name.isEmpty()) {
        reportShowBubble(host, lay.name.translated(toGlobal), name);
        return true;
    }
    if (!code.isEmpty() && lay.code.contains(pos)) {
        reportShowBubble(host, lay.code.translated(toGlobal), code);
        return true;
    }
    return false;
}

QRect reportCellRect(CommonListView *table, const HDCommonListCell &row, int column, int rowHeight)
{
    QListView *lv = table && table->refresher() ? table->refresher()->listView() : nullptr;
    if (!lv)
        return QRect();
    // rowHeight has to be the height the row is painted at, or taps are tested against a different
    // layout. A column out of range yields an empty cell.
    const QRect rowRect(0, 0, lv->viewport()->width(), rowHeight);
    const QRect cell = row.cellRects(rowRect).value(column);
    const QRect content = HDCommonListItemCell::contentRect(cell, column == row.items.size() - 1);
    return QRect(QPoint(0, 0), content.size());
}

void reportShowBubble(QWidget *host, const QRect &globalRect, const QString &text)
{
    if (!host || text.isEmpty())
        return;
    // An invisible anchor over the painted line carries the bubble and goes with it.
    auto *anchor = new IPopUpFollowerView(nullptr, {.followerText = text}, host);
    anchor->setObjectName(QStringLiteral("ReportBubbleAnchor"));
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->setGeometry(QRect(host->mapFromGlobal(globalRect.topLeft()), globalRect.size()));
    anchor->show();
    anchor->showBubble();
    QWidget *bubble = anchor->bubble();
    // Without a bubble there is no destroyed signal to remove the anchor, so it is dropped here.
    if (!bubble) {
        anchor->deleteLater();
        return;
    }
    QObject::connect(bubble, &QObject::destroyed, anchor, &QObject::deleteLater);
}

CellPainter reportButtonsCell(const QStringList &titles)
{
    return [titles](QPainter &p, const QRect &rect) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(reportCellFont(14));
        const QList<QRect> rects = reportButtonRects(titles, rect);
        for (int i = 0; i < titles.size(); ++i) {
            p.setPen(IColors::c_main_default());
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rects[i]).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p.drawText(rects[i], Qt::AlignCenter, titles[i]);
        }
        p.restore();
    };
}

// Tests x alone, so a tap above or below a 28-high button still counts. With buttons at 52 to 95
// and 104 to 147, x 100 falls in the gap and gives -1.
int reportButtonAt(const QStringList &titles, const QRect &cell, const QPoint &pos)
{
    const QList<QRect> rects = reportButtonRects(titles, cell);
    for (int i = 0; i < rects.size(); ++i)
        if (pos.x() >= rects[i].left() && pos.x() <= rects[i].right())
            return i;
    return -1;
}
