/*
 * Decodes UTF-8 by its length, so a NUL inside the text does not cut it off. Text opening with EF
 * BB BF takes its own decoder.
 */
#include "common/utils/utf8_text.h"

#include <QStringDecoder>

QString utf8Text(const std::string &s)
{
    if (s.size() < 3 || s.compare(0, 3, "\xEF\xBB\xBF") != 0)
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(s.data(), qsizetype(s.size())));
}
