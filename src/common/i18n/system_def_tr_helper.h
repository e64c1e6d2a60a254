#pragma once
#include <QString>

// Built-in names of categories and roles that the cloud returns as data.
class SystemDefTrHelper {
public:
    static QString iTrCategoryName(const QString &name);
    static QString iTrRoleName(const QString &name);
};
