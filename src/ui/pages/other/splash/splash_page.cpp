/*
 * Starts a short delay in its constructor and then replaces the navigator's stack with the tab
 * frame, so there is no way back to this page.
 */
#include "ui/pages/other/splash/splash_page.h"

#include "common/helper_center/helper.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"

#include <QPointer>

SplashPage::SplashPage(QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("SplashPage"));
    // A QWidget subclass needs this attribute for a style sheet background to be painted. The
    // class selector keeps the white from spreading to child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SplashPage { background: white; }"));
    MineLogUtil::log("22校验最后一次登录时间");
    MineLogUtil::log("init SplashPage");
    QPointer<SplashPage> self(this);
    Helper::delayed(
        this,
        [self] {
            if (!self || self->isDisposed)
                return; // the page is already gone: nothing to move on from
            IRouter::pushNamedAndRemoveUntil(SendArguments(QStringLiteral("/common_tab")));
        },
        0.1);
}
