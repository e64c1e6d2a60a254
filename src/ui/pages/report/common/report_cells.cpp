#include "ui/pages/report/common/report_cells.h"

#include "common/style/i_colors.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/text_set.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>
#include <QWidget>

namespace {

QFont reportCellFont(int px, bool medium = false)
{
    QFont f;
    f.setPixelSize(px);
    f.setWeight(medium ? QFont::Medium : QFont::Normal);
    return f;
}

void reportElided(QPainter &p, const QRect &r, const QString &text, Qt::Alignment a)
{
    const QString shown = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, r.width());
    p.drawText(r, int(a | Qt::AlignVCenter), shown);
}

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

CellPainter reportTwoLineCell(const QString &text, const QString &mark, Qt::Alignment alignment, const QColor &color)
{
    return [text, mark, alignment, color](QPainter &p, const QRect &rect) {
        p.save();
        // The amount in the table's own text style, as the plain cells beside it.
        const TextStyle normal = TextSet::toTextStyleFromTextSet(TextSet::normal(text));
        p.setFont(normal.font());
        p.setPen(color.isValid() ? color : IColors::c_text_title());
        if (mark.isEmpty()) {
            reportElided(p, rect, text, alignment);
        } else {
            const int amountH = p.fontMetrics().height();
            const QFont markFont = reportCellFont(14);
            const int markH = QFontMetrics(markFont).height();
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

bool reportGoodsPictureTap(const QStringList &pics, const QRect &cell, const QPoint &pos)
{
    return reportGoodsPictureRect(cell).contains(pos) && IBrowserPhotosCell::open(pics);
}

CellPainter reportGoodsCell(const QStringList &pics, const QString &name, const QString &spec, const QString &code)
{
    return [pics, name, spec, code](QPainter &p, const QRect &rect) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRect pic = reportGoodsPictureRect(rect);
        // Rows paint into the list's viewport, which a landing picture repaints.
        QWidget *target = p.device() && p.device()->devType() == QInternal::Widget ? static_cast<QWidget *>(p.device()) : nullptr;
        IBrowserPhotosCell::paint(p, pic, pics, target);
        QStringList lines{name};
        if (!spec.isEmpty())
            lines << spec;
        if (!code.isEmpty())
            lines << code;
        const int lineH = 18;
        int y = rect.center().y() - int(lines.size()) * lineH / 2;
        const QRect textBox(pic.right() + 8, y, rect.right() - pic.right() - 8, lineH);
        for (int i = 0; i < lines.size(); ++i) {
            p.setFont(reportCellFont(i == 0 ? 15 : 13, i == 0));
            p.setPen(i == 0 ? IColors::c_text_title() : IColors::c_text_gray());
            reportElided(p, textBox.translated(0, i * lineH), lines[i], Qt::AlignLeft);
        }
        p.restore();
    };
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

int reportButtonAt(const QStringList &titles, const QRect &cell, const QPoint &pos)
{
    const QList<QRect> rects = reportButtonRects(titles, cell);
    for (int i = 0; i < rects.size(); ++i)
        if (pos.x() >= rects[i].left() && pos.x() <= rects[i].right())
            return i;
    return -1;
}
