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
};
