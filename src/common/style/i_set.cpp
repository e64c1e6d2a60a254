/*
 * Derives the interface language from one flag, read through a function that start-up code plugs
 * in. The flag is asked again on every call, so the language, its codes and the layout checks
 * follow a change at once. Codes are compared in their underscore form, which formatLangCode
 * produces; the reverse form is for callers that need hyphens.
 */
#include "common/style/i_set.h"

#include "common/helper_center/process_state.h"
#include "common/utils/check.h"

namespace {
std::function<bool()> &internationalReader()
{
    static std::function<bool()> reader;
    static const bool registered = (ProcessState::addReset("ISet international reader", [] { reader = {}; }), true);
    Q_UNUSED(registered)
    return reader;
}
} // namespace

ILanguage ILanguage::fromJson(const Json &json)
{
    // The argument is const, so this refers either to it or to a shared empty object, and the
    // reference stays valid through the function.
    const Json &m = Check::checkMapValue(json);
    ILanguage l;
    l.language_code = Check::checkStringValue(m.contains("language_code") ? m["language_code"] : Json());
    l.language_name = Check::checkStringValue(m.contains("language_name") ? m["language_name"] : Json());
    return l;
}

Json ILanguage::toJson() const
{
    return Json{{"language_code", language_code.toStdString()}, {"language_name", language_name.toStdString()}};
}

void ISet::setInternationalFlagReader(std::function<bool()> reader) { internationalReader() = std::move(reader); }

ILanguage ISet::language()
{
    const auto &reader = internationalReader();
    // The reader is tested first because calling an empty std::function throws; without one the
    // language is Chinese.
    const bool intl = reader && reader();
    ILanguage l;
    l.language_code = formatLangCode(intl ? QStringLiteral("en_US") : QStringLiteral("zh_CN"));
    l.language_name = intl ? QStringLiteral("English") : QStringLiteral("简体中文");
    return l;
}

QString ISet::languageCode() { return formatLangCode(language().language_code); }
QString ISet::reverseLanguageCode() { return reverseFormatLangCode(language().language_code); }

QString ISet::formatLangCode(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString ISet::reverseFormatLangCode(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char('_'), QLatin1Char('-'));
}

bool ISet::isChineseFamily()
{
    const QString c = languageCode();
    // The prefix also admits other regions, such as zh_HK.
    return c == QLatin1String("zh_CN") || c == QLatin1String("zh_TW") || c.startsWith(QLatin1String("zh_"));
}

bool ISet::isLayoutUserUi2nd()
{
    // Since language() yields en_US or zh_CN, the answer here follows the international flag.
    const QString c = languageCode();
    return c == QLatin1String("en_US") || c == QLatin1String("es_ES") || c == QLatin1String("pt_BR");
}
