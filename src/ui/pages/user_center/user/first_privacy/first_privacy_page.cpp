/*
 * Shows a blank white page that asks for consent before the login. Its first showing opens the
 * consent dialog; refusing exits the program, while agreeing records the consent and replaces the
 * page with the login. isAccepted reads the same stored key that agreeing writes.
 */
#include "ui/pages/user_center/user/first_privacy/first_privacy_page.h"

#include "common/helper_center/helper.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "storage/other_storage.h"
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QPointer>
#include <QTimer>

FirstPrivacyPage::FirstPrivacyPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FirstPrivacyPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
}

void FirstPrivacyPage::registerPage()
{
    IBuildPage::registerPage(QStringLiteral("/first_privacy"), [](const SendArguments &) { return new FirstPrivacyPage(); });
}

bool FirstPrivacyPage::isAccepted() { return OtherStorage::getFirstWork(OtherCfgKey::firstAlertPrivacy) > 0; }

void FirstPrivacyPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A widget can be shown again after being hidden; the flag keeps a second dialog from opening.
    if (_shown)
        return;
    _shown = true;
    // No back key or gesture leaves this page.
    if (Route *route = Route::of(this))
        route->onPopRequest = [] { return false; };
    QPointer<FirstPrivacyPage> self(this);
    // Waits for the event loop, so the dialog opens after this show event is finished.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        MineLogUtil::log("弹出用户隐私协议与用户协议");
        AgreePrivacyAlertView::show([] { FirstPrivacyPage::_onDisagree(); },
                                    [self] {
                                        if (self)
                                            self->_onAgree();
                                    });
    });
}

void FirstPrivacyPage::_onDisagree() { Helper::manualExit(); }

void FirstPrivacyPage::_onAgree()
{
    OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy);
    LoginCenter::instance().setAgreePrivacyPolicyAfterInit();
    // The dialog has been popped by now, so the route replaced is this page's own and there is no
    // way back to it.
    IRouter::pushReplacementNamed(SendArguments(QStringLiteral("/login_register"), ITransition::push));
}
