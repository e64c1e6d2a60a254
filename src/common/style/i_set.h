#pragma once
#include "common/utils/json_types.h"

#include <QString>
#include <functional>

class ILanguage {
public:
    QString language_code;
    QString language_name;

    static ILanguage fromJson(const Json &json);
    Json toJson() const;
};

// The language of the user interface.
class ISet {
public:
    static ILanguage language();
    static QString languageCode();
    static QString reverseLanguageCode();
    static QString formatLangCode(const QString &text);
    static QString reverseFormatLangCode(const QString &text);
    static bool isChineseFamily();
    static bool isLayoutUserUi2nd();

    // The stored international-edition flag; the program's start-up plugs the store's reader in
    // here (default false).
    static void setInternationalFlagReader(std::function<bool()> reader);
};
