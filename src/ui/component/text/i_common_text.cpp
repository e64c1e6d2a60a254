/*
 * Joins styled spans into one string with their start offsets, then measures, paints and hit-tests
 * it for a given width. A lone span that fits one line goes straight through ShapedTexts; other
 * texts go through a QTextLayout that is kept for the last width asked. Painting, hit tests and
 * the places of embedded controls share that layout and the same top, so a caller must pass them
 * the same rect and centring. The measured values are filled in on first use by const methods and
 * rely on the spans staying as constructed.
 */
#include "ui/component/text/i_common_text.h"
#include "ui/component/text/shaped_texts.h"

#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace {
QTextCharFormat formatOf(const TextStyle &st)
{
    QTextCharFormat f;
    f.setFont(st.font());
    f.setForeground(st.color);
    if (st.decorationColor && st.decoration != TextDecoration::none)
        f.setUnderlineColor(*st.decorationColor);
    return f;
}
// How far a line's larger run reaches below the strut's glyphs: the box grows by that much under
// its last line, so a larger amount at the end of a label ("待付金额：\n\n￥  1,234.50") is not cut.
// A line of the strut's own font gives 0.
double lastLineOverhang(const QTextLine &line, const QFontMetricsF &strut)
{
    // A strut descent of 4 and a line descent of 7 give 3; a smaller run would come out negative
    // and counts as 0.
    return line.isValid() ? std::max(0.0, line.descent() - strut.descent()) : 0.0;
}
} // namespace

TextBlock::TextBlock(QList<TextSpan> spans, const TextStyle &strut, Qt::Alignment align, TextOverflow overflow,
                     std::optional<int> maxLines, TextBreakStyle breakStyle)
    : _spans(std::move(spans)), _align(align), _overflow(overflow), _maxLines(maxLines), _breakStyle(breakStyle)
{
    _font = strut.font();
    _lineHeight = strut.lineHeight();
    for (const TextSpan &s : _spans) {
        // Taken before the span's own text is added: "ab", an embed and "c" start at 0, 2 and 3.
        // Formats, hits and embeds find their span by these offsets.
        _starts.append(int(_text.size()));
        if (s.embed) {
            // One no-break space stretched to the box's width holds the control's place.
            _text += QChar(QChar::Nbsp);
            _hasEmbeds = true;
            continue;
        }
        QString t = s.text;
        // The layout breaks lines at the separator, not at '\n'. One character replaces one, so
        // offsets within the span stay the same.
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        _text += t;
    }
    // One style and one paragraph: the only kind of text that may skip the layout.
    _simple = _spans.size() == 1 && !_hasEmbeds && !_text.contains(QChar::LineSeparator);
}

void TextBlock::ensureFormats() const
{
    if (!_formats.isEmpty() || _spans.isEmpty())
        return;
    for (int i = 0; i < _spans.size(); ++i) {
        QTextLayout::FormatRange r;
        r.start = _starts[i];
        // The last span runs to the end of the text; the others are cut below to where the next
        // one starts.
        r.length = int(_text.size()) - _starts[i];
        if (i + 1 < _spans.size())
            r.length = _starts[i + 1] - _starts[i];
        r.format = formatOf(_spans[i].style);
        if (_spans[i].embed) {
            const double space = QFontMetricsF(_spans[i].style.font()).horizontalAdvance(QChar(QChar::Nbsp));
            r.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // The spacing is added to the space's own advance: a space 4 wide and a box 20 wide
            // need 16.
            r.format.setFontLetterSpacing(_spans[i].embedSize.width() - space);
        }
        _formats.append(r);
    }
}

double TextBlock::simpleAdvance() const
{
    // Negative means not measured yet. Callers check _simple first, as this reads the first span's
    // font for the whole text.
    if (_advance < 0)
        _advance = ShapedTexts::advance(_spans.first().style.font(), _text);
    return _advance;
}

bool TextBlock::fitsOneLine(double width) const
{
    if (!_simple)
        return false;
    // A text limited to one line may not wrap, so it counts as fitting even when too wide; paint
    // then handles the excess by the overflow mode.
    if (_maxLines && *_maxLines == 1)
        return true;
    // A width of 0 or less sets no limit. The 0.01 absorbs rounding, so a box exactly as wide as
    // its text does not wrap it.
    return width <= 0 || simpleAdvance() <= width + 0.01;
}

// Takes the width as drawn, after any eliding. With left 10, width 100 and a text 40 wide, x is 40
// centred and 70 at the right.
double TextBlock::simpleX(const QRectF &rect, double textWidth) const
{
    if (_align & Qt::AlignHCenter)
        return rect.left() + (rect.width() - textWidth) / 2.0;
    if (_align & Qt::AlignRight)
        return rect.right() - textWidth;
    return rect.left();
}

const TextBlock::Laid &TextBlock::laidOut(double width) const
{
    // Only one layout is kept: a width less than half a pixel away reuses it, another one replaces
    // it. The returned reference's contents therefore hold only until a call with a different
    // width.
    if (_laid.layout && std::abs(_laid.width - width) < 0.5)
        return _laid;
    _laid.width = width;
    _laid.layout = std::make_unique<QTextLayout>(_text, _font);
    QTextOption opt;
    const bool oneLine = _maxLines && *_maxLines == 1;
    // Breaks at the line-break opportunities; a word longer than the whole line (a bar code)
    // still breaks where the line ends rather than running out of the box.
    opt.setWrapMode(oneLine || width <= 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setAlignment(_align);
    _laid.layout->setTextOption(opt);
    // Kept with its glyphs: drawing it again shapes nothing.
    _laid.layout->setCacheEnabled(true);
    ensureFormats();
    _laid.layout->setFormats(_formats);
    const QFontMetricsF strut(_font);
    // Half of the spare height goes above the glyphs: a line height of 24 with ascent 12 and
    // descent 4 puts the baseline at 4 + 12 = 16.
    const double strutBaseline = (_lineHeight - (strut.ascent() + strut.descent())) / 2.0 + strut.ascent();
    _laid.layout->beginLayout();
    int n = 0;
    _laid.truncated = false;
    for (QTextLine line = _laid.layout->createLine(); line.isValid(); line = _laid.layout->createLine()) {
        // The line past the limit is created only to learn that text is left over; it is not
        // counted in n.
        if (_maxLines && n >= *_maxLines) {
            _laid.truncated = true;
            line.setNumColumns(0);
            break;
        }
        if (width > 0 && !oneLine)
            line.setLineWidth(width);
        else
            line.setNumColumns(int(_text.size()));
        // The strut: every line is one line height high, on the baseline of the strut's glyphs
        // centred in it. A larger run of the line rises above that baseline, into the line
        // before (a label's blank line), instead of hanging out of the box at the bottom.
        line.setPosition(QPointF(0, n * _lineHeight + strutBaseline - line.ascent()));
        // A line that may not wrap can be too wide without any line following it; that counts as
        // cut too, so paint can end it with dots.
        if (width > 0 && line.naturalTextWidth() > width + 0.5)
            _laid.truncated = true;
        ++n;
    }
    _laid.layout->endLayout();
    _laid.lines = n;
    // After a cut the layout may hold the extra line as well, so the last one is found by the
    // count.
    _laid.overhang = n > 0 ? lastLineOverhang(_laid.layout->lineAt(n - 1), strut) : 0.0;
    return _laid;
}

QSizeF TextBlock::naturalSize() const
{
    // Worked out in a layout of its own, so asking for it leaves the one kept for painting in
    // place.
    if (_natural)
        return *_natural;
    if (_simple) {
        _natural = QSizeF(std::ceil(simpleAdvance()), std::ceil(_lineHeight));
        return *_natural;
    }
    ensureFormats();
    QTextLayout l(_text, _font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    l.setTextOption(opt);
    l.setFormats(_formats);
    l.beginLayout();
    double w = 0;
    int n = 0;
    double overhang = 0;
    const QFontMetricsF strut(_font);
    for (QTextLine line = l.createLine(); line.isValid(); line = l.createLine()) {
        if (_maxLines && n >= *_maxLines)
            break;
        // Wide enough that the alignment room plays no part; the width wanted is each line's
        // natural one.
        line.setLineWidth(1e6);
        w = std::max(w, line.naturalTextWidth());
        // Each line overwrites it, so the last line's value remains.
        overhang = lastLineOverhang(line, strut);
        ++n;
    }
    l.endLayout();
    _natural = QSizeF(std::ceil(w), std::ceil(std::max(1, n) * _lineHeight + overhang));
    return *_natural;
}

double TextBlock::heightForWidth(double width) const
{
    if (fitsOneLine(width))
        return std::ceil(_lineHeight);
    const Laid &l = laidOut(width);
    // The same sum as in naturalSize: 2 lines of 20 with an overhang of 3 give 43. No counted line
    // still takes one line's height.
    return std::ceil(std::max(1, l.lines) * _lineHeight + l.overhang);
}

double TextBlock::topOf(const QRectF &rect, bool verticalCenter, int lines, double overhang) const
{
    if (!verticalCenter)
        return rect.top();
    // A rect 50 high with 2 lines of 20 and an overhang of 4 starts them 3 below its top. A text
    // higher than the rect starts above it, so the excess is shared by both ends.
    return rect.top() + (rect.height() - lines * _lineHeight - overhang) / 2.0;
}

void TextBlock::paint(QPainter &p, const QRectF &rect, bool verticalCenter) const
{
    if (_text.isEmpty())
        return;
    if (fitsOneLine(rect.width())) {
        const TextStyle &st = _spans.first().style;
        const QFont f = st.font();
        const QFontMetricsF fm(f);
        QString text = _text;
        double w = simpleAdvance();
        if (w > rect.width() + 0.01 && _overflow == TextOverflow::ellipsis) {
            text = ShapedTexts::elidedF(f, _text, rect.width());
            // Measured again because the alignment and the clip below go by the text with its
            // dots.
            w = ShapedTexts::advance(f, text);
        }
        const double top = topOf(rect, verticalCenter, 1);
        const double baseline = top + (_lineHeight - (fm.ascent() + fm.descent())) / 2.0 + fm.ascent();
        p.save();
        if (_overflow != TextOverflow::visible && w > rect.width() + 0.01)
            p.setClipRect(rect);
        p.setFont(f);
        p.setPen(st.color);
        ShapedTexts::draw(p, QPointF(simpleX(rect, w), baseline), text);
        p.restore();
        return;
    }
    const Laid &l = laidOut(rect.width());
    const double top = topOf(rect, verticalCenter, l.lines, l.overhang);
    p.save();
    if (_overflow != TextOverflow::visible)
        p.setClipRect(rect);
    const bool ellipsis = l.truncated && _overflow == TextOverflow::ellipsis && l.lines > 0;
    // With dots the last line is held back from the loop and drawn cut below.
    const int full = ellipsis ? l.lines - 1 : l.lines;
    for (int i = 0; i < full; ++i) {
        QTextLine line = l.layout->lineAt(i);
        line.draw(&p, QPointF(rect.left(), top));
    }
    if (ellipsis) {
        QTextLine line = l.layout->lineAt(l.lines - 1);
        const QString dots = QStringLiteral("…");
        const double dotsW = ShapedTexts::advance(_font, dots);
        const double room = std::max(0.0, rect.width() - dotsW);
        // The last line is cut where the dots begin; the dots take the colour of the text there.
        const int cut = line.xToCursor(room, QTextLine::CursorOnCharacter);
        // The dots start at a character's edge, not at room itself: in a left-aligned line of
        // characters 10 wide, a room of 88 gives cut 8 and cutX 80.
        const double cutX = line.cursorToX(cut);
        p.save();
        p.setClipRect(QRectF(rect.left(), rect.top(), cutX, rect.height()), Qt::IntersectClip);
        line.draw(&p, QPointF(rect.left(), top));
        p.restore();
        QColor c = _spans.isEmpty() ? QColor(Qt::black) : _spans.last().style.color;
        // Backwards, the first start at or before the cut is the span there: starts 0, 5, 9 and
        // cut 7 pick the one at 5.
        for (int s = int(_starts.size()) - 1; s >= 0; --s)
            if (_starts[s] <= cut) {
                c = _spans[s].style.color;
                break;
            }
        p.setPen(c);
        p.setFont(_font);
        // laidOut set y to the strut's baseline less the line's ascent, so adding the ascent back
        // puts the dots on the text's baseline.
        const double baseline = top + line.y() + line.ascent();
        ShapedTexts::draw(p, QPointF(rect.left() + cutX, baseline), dots);
    }
    p.restore();
}

int TextBlock::spanAt(const QPointF &pos, const QRectF &rect, bool verticalCenter) const
{
    if (fitsOneLine(rect.width())) {
        const double top = topOf(rect, verticalCenter, 1);
        // A text wider than the rect counts as filling it, which makes x0 the left edge for each
        // alignment.
        const double w = std::min(simpleAdvance(), rect.width());
        const double x0 = simpleX(rect, w);
        return (pos.y() >= top && pos.y() < top + _lineHeight && pos.x() >= x0 && pos.x() <= x0 + w) ? 0 : -1;
    }
    const Laid &l = laidOut(rect.width());
    const double top = topOf(rect, verticalCenter, l.lines, l.overhang);
    const int lineNo = int(std::floor((pos.y() - top) / _lineHeight));
    if (lineNo < 0 || lineNo >= l.lines)
        return -1;
    QTextLine line = l.layout->lineAt(lineNo);
    const double x = pos.x() - rect.left();
    // The blank beside a short or aligned line belongs to no span.
    if (x < line.x() || x > line.x() + line.naturalTextWidth())
        return -1;
    const int cursor = line.xToCursor(x, QTextLine::CursorOnCharacter);
    // A span without text cannot be hit; the search goes on to the one before it.
    for (int s = int(_starts.size()) - 1; s >= 0; --s)
        if (_starts[s] <= cursor && !_spans[s].text.isEmpty())
            return s;
    return -1;
}

QList<QPair<int, QRectF>> TextBlock::embedRects(const QRectF &rect, bool verticalCenter) const
{
    QList<QPair<int, QRectF>> out;
    if (!_hasEmbeds)
        return out;
    const Laid &l = laidOut(rect.width());
    const double top = topOf(rect, verticalCenter, l.lines, l.overhang);
    for (int i = 0; i < _spans.size(); ++i) {
        if (!_spans[i].embed)
            continue;
        const int pos = _starts[i];
        // Only counted lines are searched, so an embed past the line limit gets no rect. One
        // character stands for it, so one line at most holds it.
        for (int n = 0; n < l.lines; ++n) {
            QTextLine line = l.layout->lineAt(n);
            if (pos < line.textStart() || pos >= line.textStart() + line.textLength())
                continue;
            const QSizeF size = _spans[i].embedSize;
            const double x = rect.left() + line.cursorToX(pos);
            if (_overflow != TextOverflow::visible && x + size.width() > rect.right() + 0.5)
                break; // cut off with the rest of the line
            out.append({i, QRectF(QPointF(x, top + n * _lineHeight + (_lineHeight - size.height()) / 2.0), size)});
            break;
        }
    }
    return out;
}

TextBlock TextBlock::rowText(const TextSet &base, const QString &match, std::optional<int> maxLines, Qt::Alignment align,
                             TextBreakStyle breakStyle)
{
    QList<TextSpan> spans;
    // Without a match one span is enough, and it can take the short path that a split text cannot.
    if (match.isEmpty() || !base.text.contains(match)) {
        spans.append(TextSpan{base.text, TextSet::toTextStyleFromTextSet(base), false, std::nullopt});
    } else {
        TextSet kept = base;
        if (!kept.color)
            kept.color = TextSet::textColor(WhatSet::normal); // the rest of the text keeps its colour
        spans = ITextSpan::highLightSpans({HighLightSet::highLight(match, IColors::c_main_default())}, {}, kept);
    }
    // The strut comes from base whether or not there is a match, so highlighting leaves the line
    // height alone.
    return TextBlock(std::move(spans), TextSet::toStrutStyleFromTextSet(base), align, TextOverflow::ellipsis, maxLines,
                     breakStyle);
}
