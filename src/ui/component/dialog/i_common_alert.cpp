/*
 * Keeps one process-wide opener and forwards alert requests to it.
 */
#include "ui/component/dialog/i_common_alert.h"

#include "common/helper_center/process_state.h"
#include "common/i18n/i18n_text.h"

namespace {

ICommonAlert::Opener &alertOpener()
{
    static ICommonAlert::Opener opener;
    // The static initialiser runs once, on first use, so the reset that empties opener is
    // registered a single time.
    static const bool registered = (ProcessState::addReset("ICommonAlert opener", [] { opener = {}; }), true);
    Q_UNUSED(registered)
    return opener;
}

} // namespace

void ICommonAlert::setOpener(Opener opener) { alertOpener() = std::move(opener); }

Route *ICommonAlert::show(const ICommonAlertViewArgs &args)
{
    const Opener &open = alertOpener();
    return open ? open(args) : nullptr;
}

Route *ICommonAlert::showNotice(const QString &message)
{
    ICommonAlertViewArgs a;
    a.title = iTr(QStringLiteral("温馨提示"));
    a.message = iTr(message);
    // rightOnTap stays empty and rightTapAutoDismiss keeps its default true, so the button does
    // nothing but close.
    a.alertStyle = AlertStyle::onlyRightButton;
    a.rightButtonText = iTr(QStringLiteral("知道了"));
    return show(a);
}
