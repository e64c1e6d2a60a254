/*
 * Translates a category or role name only when it equals one of the fixed built-in names; other
 * names come back unchanged, even if a table holds them.
 */
#include "common/i18n/system_def_tr_helper.h"

#include "common/i18n/i18n_text.h"

QString SystemDefTrHelper::iTrCategoryName(const QString &name)
{
    if (name == QStringLiteral("未分类") || name == QStringLiteral("全部类别"))
        return iTr(name);
    return name;
}

QString SystemDefTrHelper::iTrRoleName(const QString &name)
{
    if (name == QStringLiteral("管理员") || name == QStringLiteral("店长") || name == QStringLiteral("老板")
        || name == QStringLiteral("销售"))
        return iTr(name);
    return name;
}
