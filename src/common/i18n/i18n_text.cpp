/*
 * Translates displayed texts through tables kept in one function-local state, which the setters
 * change and both translators read at call time, so a new table or locale takes effect from the
 * next lookup. Text that is already translated is not updated. The dynamic form translates its
 * template first and fills the placeholders afterwards, so tables must hold the template with its
 * "%s" still in it.
 */
#include "common/i18n/i18n_text.h"

#include "common/helper_center/process_state.h"

#include <QMap>

namespace {

struct Tables {
    QMap<QString, I18nText::Table> byLocale; // ordered, so the fallback country is always the same
    QString language = QStringLiteral("zh");
    QString country = QStringLiteral("CN");
};

Tables &tables()
{
    static Tables t;
    // The static makes the registration happen once, at the first use; when run, the reset drops
    // the tables and brings back zh and CN.
    static const bool registered = (ProcessState::addReset("I18nText", [] { t = Tables(); }), true);
    Q_UNUSED(registered)
    return t;
}

} // namespace

void I18nText::registerTable(const QString &localeKey, const Table &table) { tables().byLocale.insert(localeKey, table); }

void I18nText::clearTables() { tables().byLocale.clear(); }

void I18nText::setLocale(const QString &language, const QString &country)
{
    tables().language = language;
    tables().country = country;
}

QString I18nText::language() { return tables().language; }

QString I18nText::country() { return tables().country; }

QString iTr(const QString &text)
{
    if (text.isEmpty())
        return text;
    const Tables &t = tables();
    const QString own = t.language + QLatin1Char('_') + t.country;
    if (auto table = t.byLocale.constFind(own); table != t.byLocale.cend())
        if (auto hit = table->constFind(text); hit != table->cend())
            return *hit;
    const QString sameLanguage = t.language + QLatin1Char('_');
    for (auto table = t.byLocale.cbegin(); table != t.byLocale.cend(); ++table) {
        // The own table has already missed. The underscore in the prefix keeps a longer language
        // code from matching.
        if (table.key() == own || !table.key().startsWith(sameLanguage))
            continue;
        if (auto hit = table->constFind(text); hit != table->cend())
            return *hit;
    }
    return text;
}

QString iTrDynamic(const QString &text, const QStringList &items)
{
    QString out = iTr(text);
    qsizetype from = 0;
    for (const QString &item : items) {
        const qsizetype at = out.indexOf(QLatin1String("%s"), from);
        // Surplus items are dropped and surplus placeholders stay: "%s/%s" with the single item
        // "a" gives "a/%s".
        if (at < 0)
            break;
        out.replace(at, 2, item);
        // Carry on after the item, so a "%s" inside an item is never filled.
        from = at + item.size();
    }
    return out;
}
