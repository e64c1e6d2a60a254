#pragma once
#include "common/utils/mine_log_util.h"
#include "ui/base/base_controller.h"
#include "ui/base/di.h"

#include <type_traits>

class BaseHelper {
public:
    // Marks a registered controller so that its list reloads the next time its page is shown.
    template <typename T = BaseController>
        requires std::is_base_of_v<BaseController, T>
    static void setNeedRefreshMark(const QString &tag = QString())
    {
        const QString name = QString::fromLatin1(T::staticMetaObject.className());
        if (DI::isRegistered<T>(tag)) {
            DI::find<T>(tag)->isNeedRefresh = true;
            MineLogUtil::log(name + QStringLiteral(" 已经注册，标记需要刷新"));
        } else {
            MineLogUtil::log(name + QStringLiteral(" 还没注册"));
        }
    }

    // The same by class name, for callers below this layer (the endpoint classes) and for
    // controllers that later parts of the program define.
    static void setNeedRefreshMarkOf(const QString &className)
    {
        const QList<QObject *> found = DI::instancesOfClass(className);
        for (QObject *o : found)
            if (auto *c = qobject_cast<BaseController *>(o))
                c->isNeedRefresh = true;
        MineLogUtil::log(className + (found.isEmpty() ? QStringLiteral(" 还没注册") : QStringLiteral(" 已经注册，标记需要刷新")));
    }
};
