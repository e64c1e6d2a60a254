/*
 * Turns Chinese text into Latin letters, as comma-separated syllables, an index letter or a string
 * of initials. Whole texts are looked up in the areaPinyin table first and go to ICU if it has no
 * entry; initials works character by character and skips that table. Without a transliterator,
 * ICU's part falls away and the characters are passed through unchanged.
 */
#include "common/utils/i_pinyin.h"

#include "common/utils/area_pinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

icu::Transliterator *pinyinTransliterator()
{
    // Created once, and a failure is kept too: later calls get null without another attempt.
    static std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return t.get();
}

bool isHan(QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }

} // namespace

QString IPinyin::getPinyin(const QString &text)
{
    if (const char *known = areaPinyin(text))
        return QString::fromLatin1(known);
    icu::Transliterator *t = pinyinTransliterator();
    if (!t || text.isEmpty())
        return text;
    icu::UnicodeString u(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    t->transliterate(u);
    const QString latin = QString::fromUtf16(reinterpret_cast<const char16_t *>(u.getBuffer()), u.length());
    // 中国 comes back as "zhong guo" and leaves as "zhong,guo"; simplified() merges runs of spaces,
    // so no empty syllables arise.
    return latin.simplified().replace(QLatin1Char(' '), QLatin1Char(','));
}

QString IPinyin::indexLetter(const QString &text)
{
    const QString first = getPinyin(text).section(QLatin1Char(','), 0, 0);
    const QChar c = first.isEmpty() ? QChar() : first.at(0).toUpper();
    // Digits, symbols and the null character of an empty text fall outside A to Z and share "#".
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QString(c) : QStringLiteral("#");
}

QString IPinyin::initials(const QString &text)
{
    QString out;
    out.reserve(text.size());
    icu::Transliterator *t = pinyinTransliterator();
    for (const QChar c : text) {
        // Other characters are kept as they are, so "A中国" gives "Azg".
        if (!isHan(c) || !t) {
            out += c;
            continue;
        }
        icu::UnicodeString u(static_cast<UChar>(c.unicode()));
        t->transliterate(u);
        const QString latin = QString::fromUtf16(reinterpret_cast<const char16_t *>(u.getBuffer()), u.length()).trimmed();
        out += latin.isEmpty() ? QString(c) : latin.left(1).toLower();
    }
    return out;
}
