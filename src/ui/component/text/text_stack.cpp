/*
 * Lays texts out one under the other for a fixed width and paints them from the kept result. The
 * constructor gives each part a block and a rectangle, which lines() and paint() then only read.
 * TextStackRows keeps one such stack per list row and builds it again when the row's width or
 * texts differ.
 */
#include "ui/component/text/text_stack.h"

#include "common/style/i_colors.h"

#include <QPainter>
#include <cmath>

TextStack::TextStack(const QList<TextStackPart> &parts, int width) : _width(std::max(1, width))
{
    _parts.reserve(parts.size());
    int y = 0;
    for (const TextStackPart &part : parts) {
        Laid laid;
        laid.tag = part.tag;
        laid.block = TextBlock::rowText(part.style, QString(), part.maxLines, Qt::AlignLeft, part.breakStyle);
        // An empty text keeps its place in _parts with an empty rect, so indexes still match the
        // caller's list, and adds neither height nor gap.
        if (!part.style.text.isEmpty()) {
            if (y > 0)
                y += kGap;
            if (part.tag) {
                // At width 100 the text gets 92. A natural width of 30.4 gives a tag 31 + 8 = 39
                // wide; a longer text is capped at 92 and wraps or is cut.
                const int inner = std::max(1, _width - 2 * kTagPadH);
                const int h = int(std::ceil(laid.block.heightForWidth(inner))) + 2 * kTagPadV;
                const int w = std::min(inner, int(std::ceil(laid.block.naturalSize().width()))) + 2 * kTagPadH;
                laid.rect = QRect(0, y, w, h);
            } else {
                laid.rect = QRect(0, y, _width, int(std::ceil(laid.block.heightForWidth(_width))));
            }
            y += laid.rect.height();
        }
        _parts.push_back(std::move(laid));
    }
    _height = y;
}

int TextStack::lines(int i) const
{
    const Laid &l = _parts[i];
    if (l.rect.isEmpty())
        return 0;
    const int h = l.rect.height() - (l.tag ? 2 * kTagPadV : 0);
    // Heights were rounded up to whole pixels, so the quotient is rounded: 39 / 19.2 is 2.03,
    // giving 2.
    return int(std::lround(h / std::max(1.0, l.block.lineHeight())));
}

void TextStack::paint(QPainter &p, const QPoint &topLeft) const
{
    for (const Laid &l : _parts) {
        if (l.rect.isEmpty())
            continue;
        const QRect r = l.rect.translated(topLeft);
        if (!l.tag) {
            l.block.paint(p, QRectF(r));
            continue;
        }
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(IColors::c_border_color());
        p.setBrush(Qt::NoBrush);
        // Inside its rect: a tag as wide as the cell keeps its right border.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p.restore();
        // The width it was measured at, so the kept layout is the one drawn.
        l.block.paint(p, QRectF(r.left() + kTagPadH, r.top() + kTagPadV, std::max(1, _width - 2 * kTagPadH),
                                r.height() - 2 * kTagPadV));
    }
}

// The reference holds until this row is laid out again or the rows are cleared; growing the list
// moves only the pointers. Whatever parts() depends on must show in texts, or a change to it goes
// unnoticed.
const TextStack &TextStackRows::at(int index, int width, const QStringList &texts, const Parts &parts, bool *resized)
{
    if (index >= int(_rows.size()))
        _rows.resize(index + 1);
    std::unique_ptr<Kept> &kept = _rows[index];
    if (resized)
        *resized = false;
    if (!kept || kept->width != width || kept->texts != texts) {
        // Read before the old stack is replaced. Without an earlier stack of this width it is -1,
        // so a first layout or a new width never reports a resize.
        const int before = kept && kept->width == width ? kept->stack.height() : -1;
        kept = std::make_unique<Kept>();
        // The width as asked for, not the stack's own, which is at least 1; otherwise a width of 0
        // would be laid out on every call.
        kept->width = width;
        kept->texts = texts;
        kept->stack = TextStack(parts(), width);
        if (resized)
            *resized = before >= 0 && before != kept->stack.height();
    }
    return kept->stack;
}
