#include "ui/component/text/shaped_texts.h"

#include <QCache>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>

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

struct Store {
    // Rows on a screen times their texts, a few screens deep.
    QCache<Key, QString> texts{8192};
    QCache<Key, double> numbers{8192};
    int shapings = 0;
};

Store &store()
{
    static Store s;
    return s;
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

int shapings() { return store().shapings; }

} // namespace ShapedTexts
