/*
 * Turns text into GBK bytes for a printer and tames outside text beforehand. append() does the
 * encoding: pure ASCII is copied straight through, the rest goes through an ICU converter whose
 * callback writes a placeholder for what GBK cannot hold. Each thread opens its own converter at
 * first need and keeps it. printable() and bounded() work on the text itself, so they have to run
 * before encode() or append().
 */
#include "common/utils/gbk_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <memory>

namespace {

// Writes the placeholder for every code point the converter cannot map.
void gbkPlaceholderCallback(const void *, UConverterFromUnicodeArgs *args, const UChar *, int32_t, UChar32,
                            UConverterCallbackReason reason, UErrorCode *err)
{
    // ICU also calls this on reset and close, when there is no character to mark.
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    *err = U_ZERO_ERROR;
    // ICU enters with err set for the unmappable character; without the reset above, the
    // conversion would stop here.
    ucnv_cbFromUWriteBytes(args, GbkText::kPlaceholder, 2, 0, err);
}

struct GbkConverterClose {
    void operator()(UConverter *c) const { ucnv_close(c); }
};

// ICU converters are not thread-safe: one per thread (receipts may be built off the UI thread).
UConverter *gbkConverter()
{
    // Runs once per thread; a failed open leaves a null that stays, and append() then takes its
    // fallback.
    thread_local std::unique_ptr<UConverter, GbkConverterClose> conv = [] {
        UErrorCode err = U_ZERO_ERROR;
        UConverter *c = ucnv_open("GBK", &err);
        if (U_FAILURE(err))
            return std::unique_ptr<UConverter, GbkConverterClose>();
        ucnv_setFromUCallBack(c, gbkPlaceholderCallback, nullptr, nullptr, nullptr, &err);
        return std::unique_ptr<UConverter, GbkConverterClose>(c);
    }();
    return conv.get();
}

} // namespace

QString GbkText::printable(const QString &text, bool keepLineFeeds)
{
    const auto isControl = [keepLineFeeds](QChar c) {
        const char16_t u = c.unicode();
        if (keepLineFeeds && u == u'\n')
            return false;
        return u < 0x20 || (u >= 0x7F && u <= 0x9F);
    };
    if (std::none_of(text.begin(), text.end(), isControl))
        return text;
    QString out = text;
    for (QChar &c : out)
        if (isControl(c))
            c = QLatin1Char(' ');
    return out;
}

QString GbkText::bounded(const QString &text)
{
    qsizetype end = 0;
    int lines = 1;
    // Stops at the 16th line feed, so 16 rows stay and that feed is cut.
    for (; end < text.size() && end < kBoundUnits; ++end)
        if (text.at(end) == QLatin1Char('\n') && ++lines > kBoundLines)
            break;
    if (end == text.size())
        return text;
    // Cut by length: room for the mark, and never between the halves of a surrogate pair.
    if (end == kBoundUnits) {
        // 255 units plus the mark make 256; a high surrogate left last goes too, giving 254 plus
        // the mark.
        --end;
        if (end > 0 && text.at(end - 1).isHighSurrogate())
            --end;
    }
    return text.left(end) + QChar(0x2026);
}

QByteArray GbkText::encode(const QString &text)
{
    QByteArray out;
    append(out, text);
    return out;
}

void GbkText::append(QByteArray &out, const QString &text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        out.append(text.toLatin1());
        return;
    }
    QString src = text;
    src.replace(QChar(0x00A5), QChar(0xFFE5));
    UConverter *conv = gbkConverter();
    if (!conv) {
        // No converter: keep the ASCII and mark the rest rather than print garbage.
        for (QChar c : src) {
            if (c.unicode() < 0x80)
                out.append(char(c.unicode()));
            else if (!c.isLowSurrogate())
                out.append(kPlaceholder, 2);
        }
        return;
    }
    ucnv_resetFromUnicode(conv);
    const qsizetype start = out.size();
    // GBK takes at most two bytes a character, so one pass normally does.
    out.resize(start + src.size() * 2 + 8);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(conv, out.data() + start, int32_t(out.size() - start),
                                      reinterpret_cast<const UChar *>(src.utf16()), int32_t(src.size()), &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        // n is the full length needed here, so the second pass gets exactly that room.
        out.resize(start + n);
        err = U_ZERO_ERROR;
        ucnv_resetFromUnicode(conv);
        ucnv_fromUChars(conv, out.data() + start, n, reinterpret_cast<const UChar *>(src.utf16()), int32_t(src.size()), &err);
    }
    // A failed conversion drops only its own part; what out held before start stays.
    out.resize(start + (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING ? 0 : n));
}
