/*
 * Paints one elided line in pieces: the start x comes from the width of the whole shown text, then
 * plain and matching pieces alternate, each moving x on by its own measured width.
 */
#include "ui/component/text/highlight_text.h"

#include "common/style/i_colors.h"
#include "ui/component/text/shaped_texts.h"

#include <QFontMetrics>
#include <QPainter>

void paintHighlightedText(QPainter &p, const QRect &rect, const QString &text, const QString &match, const QColor &color,
                          Qt::Alignment align)
{
    const QFontMetrics fm = p.fontMetrics();
    const QString shown = ShapedTexts::elided(p, text, rect.width());
    int x = rect.left();
    if (align & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - ShapedTexts::width(p, shown)) / 2;
    else if (align & Qt::AlignRight)
        x = rect.right() - ShapedTexts::width(p, shown);
    const int y = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
    int i = 0;
    while (i < shown.size()) {
        // An empty match would be found at i without moving on, so it counts as not found and ends
        // the loop. "banana" with "an" gives b, an, an empty piece, an, a.
        const int at = match.isEmpty() ? -1 : int(shown.indexOf(match, i));
        const QString plain = shown.mid(i, at < 0 ? -1 : at - i);
        p.setPen(color);
        ShapedTexts::draw(p, QPointF(x, y), plain);
        if (at < 0)
            break; // the last piece: nothing is placed after it
        x += ShapedTexts::width(p, plain);
        const QString hit = shown.mid(at, match.size());
        p.setPen(IColors::c_main_default());
        ShapedTexts::draw(p, QPointF(x, y), hit);
        x += ShapedTexts::width(p, hit);
        i = at + int(match.size());
    }
}
