#include "ui/pages/user_center/user/login_register/common/safe_auth_plain_view.h"

#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"

#include <QLabel>
#include <QVBoxLayout>

void installSafeAuthPlainView()
{
    SafeAuthHelper::setPlainViewFactory([](SafeAuthHelper *helper) -> QWidget * {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("SafeAuthView"));
        // From here the box owns the helper, so deleting the box deletes both.
        helper->setParent(box);
        auto *col = new QVBoxLayout(box);
        col->addWidget(new QLabel(QStringLiteral("滑动验证不可用")), 0, Qt::AlignCenter);
        return box;
    });
}
