#pragma once
// The alert that asks for one value, as plain data, for code that holds no widget: the alert itself
// (ITextFieldAlertView) is built on the widget side, which installDialogViews() plugs in here.
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/text/text_set.h"

#include <QMargins>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class InputNumberFormatter;

struct ITextFieldAlertArgs {
    QString text;
    QString subtitle;
    std::optional<TextSet> subtitleSet; // wins over subtitle
    QString textFieldType = QStringLiteral("normalTextField"); // "numberTextField": the number field
    std::shared_ptr<const InputNumberFormatter> inputFormatter; // number field only
    Qt::InputMethodHints keyboardType = Qt::ImhNone;            // plain field only
    int maxLength = 20;                                          // plain field only
    std::optional<int> maxLines;                                 // plain field only
    std::optional<QMargins> contentPadding;                      // plain field only
    bool autofocus = false;
    std::optional<QString> rightText;
    std::function<void()> leftOnTap;
    bool rightTapAutoDismiss = true;
    DialogClosed onClosed;
};

struct ITextFieldAlert {
    using OnConfirm = std::function<void(const QString &text)>;
    using Opener = std::function<Route *(const QString &hintText, OnConfirm onConfirm, const QString &title, ITextFieldAlertArgs args)>;

    // Opens the alert (ITextFieldAlertView::show); nullptr when no alert can open.
    static Route *show(const QString &hintText, OnConfirm onConfirm, const QString &title, ITextFieldAlertArgs args = {});

    static void setOpener(Opener opener);
};
