#include "ui/component/text/shaped_texts.h"

#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <memory>

namespace {

// What a kept answer depends on: the text, its font on a screen density, the width and the question.
struct Key {
    char what;
    int dpi;
    double width;
    int mode;
    QFont font;
    QString text;
    bool operator==(const Key &o) const
    {
        return what == o.what && dpi == o.dpi && width == o.width && mode == o.mode && text == o.text && font == o.font;
    }
};

size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.what, k.dpi, k.width, k.mode, k.text, k.font);
}

// One drawn text on one line, as QPainter lays it out to draw it.
struct LaidText {
    QTextLayout layout;
    double width = 0;   // the line's natural width
    double advance = 0; // where the next text would begin
    double height = 0;  // ascent and descent

    LaidText(const QString &text, const QFont &font) : layout(text, font) {}
};

struct Store {
    // Rows on a screen times their texts, a few screens deep.
    QCache<Key, QString> texts{8192};
    QCache<Key, double> numbers{8192};
    QCache<Key, QSize> sizes{1024};
    // A laid-out text holds its glyphs (about a kilobyte): fewer are kept.
    QCache<Key, LaidText> laid{2048};
    int shapings = 0;
    int layouts = 0;
    bool dropsAtExit = false;
};

Store &store()
{
    static Store s;
    return s;
}

// Laid-out texts hold font engines, which must go before the application's fonts do.
void dropLaidTexts()
{
    store().laid.clear();
    store().dropsAtExit = false;
}

Key keyOf(char what, const QFont &font, int dpi, double width, int mode, const QString &text)
{
    return Key{what, dpi, width, mode, font, text};
}

template <typename Compute>
QString keptText(const Key &key, Compute compute)
{
    Store &s = store();
    if (const QString *t = s.texts.object(key))
        return *t;
    ++s.shapings;
    QString out = compute();
    s.texts.insert(key, new QString(out));
    return out;
}

template <typename Compute>
double keptNumber(const Key &key, Compute compute)
{
    Store &s = store();
    if (const double *n = s.numbers.object(key))
        return *n;
    ++s.shapings;
    const double out = compute();
    s.numbers.insert(key, new double(out));
    return out;
}

} // namespace

namespace ShapedTexts {

QString elided(const QPainter &p, const QString &text, int width, Qt::TextElideMode mode)
{
    if (text.isEmpty())
        return text;
    const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
    return keptText(keyOf('e', p.font(), dpi, width, int(mode), text),
                    [&] { return p.fontMetrics().elidedText(text, mode, width); });
}

QString elided(const QFont &font, const QString &text, int width, Qt::TextElideMode mode)
{
    if (text.isEmpty())
        return text;
    return keptText(keyOf('f', font, -1, width, int(mode), text),
                    [&] { return QFontMetrics(font).elidedText(text, mode, width); });
}

QString elidedF(const QFont &font, const QString &text, double width, Qt::TextElideMode mode)
{
    if (text.isEmpty())
        return text;
    return keptText(keyOf('g', font, -1, width, int(mode), text),
                    [&] { return QFontMetricsF(font).elidedText(text, mode, width); });
}

double advance(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return 0;
    return keptNumber(keyOf('a', font, -1, 0, 0, text), [&] { return QFontMetricsF(font).horizontalAdvance(text); });
}

int headThatFits(const QFont &font, const QString &text, int width)
{
    return int(keptNumber(keyOf('h', font, -1, width, 0, text), [&] {
        const QFontMetrics fm(font);
        int cut = int(text.size());
        if (fm.horizontalAdvance(text) > width) {
            // A head's width grows with its length: found by halves, not a character at a time.
            int fits = 0, over = cut; // head(fits) fits, head(over) does not
            while (over - fits > 1) {
                const int mid = (fits + over) / 2;
                (fm.horizontalAdvance(text.left(mid)) > width ? over : fits) = mid;
            }
            cut = fits;
        }
        return double(cut);
    }));
}

int width(const QPainter &p, const QString &text)
{
    if (text.isEmpty())
        return 0;
    const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
    return int(keptNumber(keyOf('w', p.font(), dpi, 0, 0, text), [&] { return double(p.fontMetrics().horizontalAdvance(text)); }));
}

int width(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return 0;
    return int(keptNumber(keyOf('i', font, -1, 0, 0, text), [&] { return double(QFontMetrics(font).horizontalAdvance(text)); }));
}

QSize size(const QFont &font, const QString &text)
{
    Store &s = store();
    const Key key = keyOf('s', font, -1, 0, 0, text);
    if (const QSize *kept = s.sizes.object(key))
        return *kept;
    ++s.shapings;
    const QSize out = QFontMetrics(font).size(Qt::TextSingleLine, text);
    s.sizes.insert(key, new QSize(out));
    return out;
}

namespace {

// What QPainter's own text drawing treats apart (line breaks, tabs, length variants, objects) and
// text that may run right to left: such texts are drawn by it.
bool needsThePainter(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\r' || u == '\t' || u == 0x9c || u == QChar::LineSeparator ||
            u == QChar::ParagraphSeparator || u == QChar::ObjectReplacementCharacter)
            return true;
        switch (c.direction()) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirAN: case QChar::DirRLE: case QChar::DirRLO:
        case QChar::DirRLI: case QChar::DirLRE: case QChar::DirLRO: case QChar::DirLRI: case QChar::DirFSI:
        case QChar::DirPDF: case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool drawnAsQtDoes(const QPainter &p, const QString &text)
{
    const QPaintEngine *engine = p.paintEngine();
    if (!p.isActive() || !engine || engine->type() != QPaintEngine::Raster || !p.device())
        return false;
    // A painter's direction is "from the text" unless set; text without right-to-left letters then
    // runs left to right as well.
    if (p.layoutDirection() == Qt::RightToLeft)
        return false;
    const QFont &f = p.font();
    if (f.underline() || f.overline() || f.strikeOut())
        return false;
    return !needsThePainter(text);
}

// The text laid out on one line as QPainter lays it out for drawText: left to right, no width.
const LaidText &laidText(const QPainter &p, const QString &text)
{
    Store &s = store();
    const Key key = keyOf('l', p.font(), p.device()->logicalDpiY(), 0, 0, text);
    if (const LaidText *l = s.laid.object(key))
        return *l;
    ++s.layouts;
    auto *l = new LaidText(text, p.font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    l->layout.setTextOption(option);
    l->layout.setCacheEnabled(true);
    l->layout.beginLayout();
    QTextLine line = l->layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    l->layout.endLayout();
    l->width = line.naturalTextWidth();
    l->advance = line.horizontalAdvance();
    l->height = line.ascent() + line.descent();
    if (!s.dropsAtExit && QCoreApplication::instance()) {
        qAddPostRoutine(dropLaidTexts);
        s.dropsAtExit = true;
    }
    s.laid.insert(key, l);
    return *l;
}

} // namespace

void draw(QPainter &p, const QRectF &rect, int flags, const QString &text)
{
    constexpr int kept = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignAbsolute | Qt::AlignTop |
                         Qt::AlignBottom | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if ((flags & ~kept) || !drawnAsQtDoes(p, text)) {
        p.drawText(rect, flags, text);
        return;
    }
    if (text.isEmpty() || p.pen().style() == Qt::NoPen)
        return;
    const LaidText &l = laidText(p, text);
    // Placed, and clipped when it overflows, as QPainter places a line of text in a rect.
    const QRectF r(rect);
    double yoff = 0, xoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - l.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - l.height) / 2;
    if (flags & Qt::AlignRight)
        xoff = r.width() - l.width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - l.width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, l.width, l.height);
    const bool clip = !(flags & Qt::TextDontClip) && !r.contains(bounds);
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - l.advance;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - l.advance) / 2;
    l.layout.lineAt(0).draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip)
        p.restore();
}

void draw(QPainter &p, const QPointF &baseline, const QString &text)
{
    if (!drawnAsQtDoes(p, text)) {
        p.drawText(baseline, text);
        return;
    }
    if (text.isEmpty() || p.pen().style() == Qt::NoPen)
        return;
    const LaidText &l = laidText(p, text);
    QTextLine line = l.layout.lineAt(0);
    line.draw(&p, QPointF(baseline.x(), baseline.y() - line.ascent()));
}

int shapings() { return store().shapings; }

int layouts() { return store().layouts; }

QStringList brokenLines(const QFont &font, const QString &text, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (maxLines > 0 && lines.size() == maxLines - 1) {
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace ShapedTexts
