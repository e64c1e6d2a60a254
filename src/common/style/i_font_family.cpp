#include "common/style/i_font_family.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

QString IFontFamily::installed(const QString &family)
{
    static QHash<QString, QString> cache;
    if (const auto it = cache.constFind(family); it != cache.constEnd())
        return *it;
    QString chosen = lastResort();
    if (QFontDatabase::hasFamily(family)) {
        chosen = family;
    } else {
        for (const QString &candidate : substitutes())
            if (QFontDatabase::hasFamily(candidate)) {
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

void IFontFamily::applyToApplication()
{
    QFont f = QApplication::font();
    f.setFamilies(families(presetFamily()));
    QApplication::setFont(f);
}
