#include "ui/component/dialog/i_show_alert_sheet.h"

#include "common/helper_center/process_state.h"

DialogHooks &DialogHooks::instance()
{
    static DialogHooks hooks;
    static const bool registered = (ProcessState::addReset("DialogHooks", [] { hooks = DialogHooks(); }), true);
    Q_UNUSED(registered)
    return hooks;
}

QColor defaultBarrierColor() { return QColor(0, 0, 0, 102); }

QColor sheetBarrierColor() { return QColor(0, 0, 0, 138); } // black at 54 %

namespace {

// A dialog asked for before the start-up installed the dialogs' widget side is a wiring fault,
// said at once rather than a quiet null route to a caller that trusts it.
Route *notInstalled(const char *what)
{
    ProcessState::fault(QString::fromLatin1(what) + QStringLiteral(": the dialog views are not installed (installDialogViews)"));
    return nullptr;
}

} // namespace

Route *iShowCommonAlert(QWidget *content, CommonAlertArgs args)
{
    const auto &open = DialogHooks::instance().showCommonAlert;
    return open ? open(content, std::move(args)) : notInstalled("iShowCommonAlert");
}

Route *iShowCommonSheet(QWidget *content, CommonSheetArgs args)
{
    const auto &open = DialogHooks::instance().showCommonSheet;
    return open ? open(content, std::move(args)) : notInstalled("iShowCommonSheet");
}

Route *iShowHalfScreenCommonAlert(const SendArguments &arguments, HalfScreenAlertArgs args)
{
    const auto &open = DialogHooks::instance().showHalfScreenCommonAlert;
    return open ? open(arguments, std::move(args)) : notInstalled("iShowHalfScreenCommonAlert");
}
