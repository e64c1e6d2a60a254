/*
 * Keeps the one replaceable function that opens a text-asking alert, so that code without widgets
 * can ask for a value.
 */
#include "ui/component/dialog/i_text_field_alert.h"

#include "common/helper_center/process_state.h"

namespace {

ITextFieldAlert::Opener &textFieldOpener()
{
    static ITextFieldAlert::Opener opener;
    // Registered once, on first use: a state reset empties the opener, after which show() answers
    // nullptr.
    static const bool registered = (ProcessState::addReset("ITextFieldAlert opener", [] { opener = {}; }), true);
    Q_UNUSED(registered)
    return opener;
}

} // namespace

void ITextFieldAlert::setOpener(Opener opener) { textFieldOpener() = std::move(opener); }

Route *ITextFieldAlert::show(const QString &hintText, OnConfirm onConfirm, const QString &title, ITextFieldAlertArgs args)
{
    const Opener &open = textFieldOpener();
    return open ? open(hintText, std::move(onConfirm), title, std::move(args)) : nullptr;
}
