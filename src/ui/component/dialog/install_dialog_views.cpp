// The widget side of every dialog facade, in one place above the alert views it installs.
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"

// Connects the widget-free facades to the views that draw them. It has to run before the first
// alert: until then ITextFieldAlert::show answers nullptr. The lambdas capture nothing and only
// pass their arguments on, so a second call puts the same functions in place again and does no
// harm.
void installDialogViews()
{
    DialogHooks &hooks = DialogHooks::instance();
    hooks.showCommonAlert = [](QWidget *content, CommonAlertArgs args) { return showCommonAlertLayer(content, std::move(args)); };
    hooks.showCommonSheet = [](QWidget *content, CommonSheetArgs args) { return showCommonSheetLayer(content, std::move(args)); };
    hooks.showHalfScreenCommonAlert = [](const SendArguments &arguments, HalfScreenAlertArgs args) {
        return showHalfScreenCommonAlertLayer(arguments, std::move(args));
    };
    ICommonAlert::setOpener([](const ICommonAlertViewArgs &args) { return ICommonAlertView::show(args); });
    ITextFieldAlert::setOpener([](const QString &hintText, ITextFieldAlert::OnConfirm onConfirm, const QString &title,
                                  ITextFieldAlertArgs args) {
        return ITextFieldAlertView::show(hintText, std::move(onConfirm), title, std::move(args));
    });
}
