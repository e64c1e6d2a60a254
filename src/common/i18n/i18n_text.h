#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The one translation hook of every displayed text. Tables map a locale key (language + "_" +
// country) to source text -> translated text. The program registers none and the locale is
// "zh"/"CN", so the interface shows its Chinese source texts.
class I18nText {
public:
    using Table = QHash<QString, QString>;
    static void registerTable(const QString &localeKey, const Table &table);
    static void clearTables();
    static void setLocale(const QString &language, const QString &country);
    static QString language();
    static QString country();
};

// The translation of the text: the current locale's table, then a table of the same language
// and another country, else the text itself. An empty text is returned as it is.
QString iTr(const QString &text);
// The translation with each "%s" filled, in order, by the items (after translating).
QString iTrDynamic(const QString &text, const QStringList &items);
