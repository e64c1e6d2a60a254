#include "common/style/i_font_family.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

QString IFontFamily::installed(const QString &family)
{
    static QHash<QString, QString> cache;
    if (const auto it = cache.constFind(family); it != cache.constEnd())
        return *it;
    // The real families only: hasFamily() also says yes to a fontconfig alias, which QFont's
    // matching does not follow when a later family of the list is installed.
    static QStringList real = QFontDatabase::families();
    const auto has = [](const QString &name) { return real.contains(name, Qt::CaseInsensitive); };
    // A face the program added after the first look (the scale's LED digits) is real too.
    if (!has(family))
        real = QFontDatabase::families();
    QString chosen = lastResort();
    if (has(family)) {
        chosen = family;
    } else {
        for (const QString &candidate : substitutes())
            if (has(candidate)) {
                chosen = candidate;
                break;
            }
    }
    cache.insert(family, chosen);
    return chosen;
}

QStringList IFontFamily::families(const QString &family)
{
    const QString first = installed(family);
    if (first == lastResort())
        return {first};
    return {first, lastResort()};
}

int IFontFamily::addShippedFonts(const QString &folder)
{
    int added = 0;
    const QDir dir(folder);
    for (const QString &file : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")}, QDir::Files))
        added += QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0;
    return added;
}
