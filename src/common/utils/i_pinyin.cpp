#include "common/utils/i_pinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

icu::Transliterator *hanToLatin()
{
    static std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return t.get();
}

bool isHan(QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }

} // namespace

QString IPinyin::initials(const QString &text)
{
    QString out;
    out.reserve(text.size());
    icu::Transliterator *t = hanToLatin();
    for (const QChar c : text) {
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
