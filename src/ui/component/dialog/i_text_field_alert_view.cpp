/*
 * Builds the alert card that asks for one value and hands the trimmed entry to the caller. The
 * constructor stacks title, subtitle, field row and buttons, choosing the number field or the
 * plain field by textFieldType. The field gives its editor back through didCreateController, and
 * currentText() reads the entry from there. The right button runs confirm(), which refuses a blank
 * entry and otherwise closes the alert before it reports. show() wraps the view in a route that a
 * tap outside does not close.
 */
#include "ui/component/dialog/i_text_field_alert_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/toast/i_toast.h"
#include "common/i18n/i18n_text.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ITextFieldAlertView::ITextFieldAlertView(QString hintText, OnConfirm onConfirm, QString title, ITextFieldAlertArgs args,
                                         QWidget *parent)
    : ICommonAlertPage(parent), _hint(std::move(hintText)), _onConfirm(std::move(onConfirm)), _args(std::move(args))
{
    setObjectName(QStringLiteral("ITextFieldAlertView"));
    QVBoxLayout *col = _card->column();
    if (!title.isEmpty()) {
        _title = new ICommonText(TextSet::navigationTitle(title, {.color = IColors::c_text_black()}),
                                 {.textAlign = Qt::AlignHCenter}, _card);
        col->addWidget(_title);
    }
    // A styled subtitle wins over the plain one, and with neither no widget is made, so
    // subtitleView() is then nullptr.
    if (_args.subtitleSet || !_args.subtitle.isEmpty()) {
        _subtitle = new ICommonText(_args.subtitleSet.value_or(TextSet::normalSecondary(_args.subtitle)), {}, _card);
        _subtitle->setObjectName(QStringLiteral("alertSubtitle"));
        col->addWidget(_subtitle);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    const QColor border = IColors::c_black(Opa::p40);
    if (_args.textFieldType == QStringLiteral("numberTextField")) {
        // One of _number and _normal is made and the other stays nullptr, so users of
        // numberField() and normalField() have to check.
        _number = new INumberTextField({.text = _args.text, .hintText = _hint, .hintSymbol = QString(),
                                        .inputFormatter = _args.inputFormatter,
                                        .whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatOriginText,
                                        .showClear = true, .autofocus = _args.autofocus, .textAlign = Qt::AlignLeft,
                                        .borderColor = border,
                                        .didCreateController = [this](ITextController *c) { _controller = c; }},
                                       _card);
        row->addWidget(_number, 1);
    } else {
        _normal = new INormalTextField({.text = _args.text, .hintText = _hint, .keyboardType = _args.keyboardType,
                                        .maxLength = _args.maxLength, .maxLines = _args.maxLines,
                                        .contentPadding = _args.contentPadding, .showClear = true,
                                        .cellStatus = CellStatus::enable, .autofocus = _args.autofocus,
                                        .borderColor = border,
                                        .didCreateController = [this](QWidget *editor) {
                                            // A single-line editor fills both pointers. Another
                                            // kind, such as a multi-line one, leaves _controller
                                            // null, and currentText() falls through to _editor.
                                            _editor = editor;
                                            _controller = qobject_cast<QLineEdit *>(editor);
                                        }},
                                       _card);
        row->addWidget(_normal, 1);
    }
    if (_args.rightText) {
        auto *unit = new ICommonText(TextSet::normal(*_args.rightText), {}, _card);
        unit->setObjectName(QStringLiteral("alertRightText"));
        row->addWidget(unit, 0, Qt::AlignVCenter);
    }
    col->addLayout(row);
    col->addSpacing(ICommonAlertCard::kButtonsGap - ICommonAlertCard::kGap);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    // The callback is captured by copy and runs after the pop, so it needs nothing of this view
    // and can open another page on top of what lies below.
    _left = alertLeftButton(QStringLiteral("取消"), [leftOnTap = _args.leftOnTap] {
        FrameworkHooks::callHideKeyboard();
        IRouter::pop();
        if (leftOnTap)
            leftOnTap();
    }, _card);
    _right = alertRightButton(QStringLiteral("确定"), [this] { confirm(); }, _card);
    buttons->addWidget(_left, 1);
    buttons->addWidget(_right, 1);
    col->addLayout(buttons);
}

QString ITextFieldAlertView::currentText() const
{
    if (_controller)
        return _controller->text();
    if (auto *multi = qobject_cast<QPlainTextEdit *>(_editor))
        return multi->toPlainText();
    return QString();
}

void ITextFieldAlertView::confirm()
{
    // Surrounding blanks never reach the caller: "  12 " is confirmed as "12", and "   " counts as
    // empty.
    const QString text = currentText().trimmed();
    if (text.isEmpty()) {
        IToast::showToast(_hint.isEmpty() ? iTr(QStringLiteral("请输入内容")) : _hint);
        return;
    }
    // Copied first, because the pop may take this view and its members away before the callback is
    // called.
    const OnConfirm onConfirm = _onConfirm;
    // With rightTapAutoDismiss off the alert stays open after a confirmed entry, and closing it is
    // up to the caller.
    if (_args.rightTapAutoDismiss) {
        FrameworkHooks::callHideKeyboard();
        IRouter::pop();
    }
    if (onConfirm)
        onConfirm(text);
}

Route *ITextFieldAlertView::show(const QString &hintText, OnConfirm onConfirm, const QString &title,
                                 ITextFieldAlertArgs args)
{
    // Taken out before args is moved into the view; the route reports the closing, not the view.
    DialogClosed closed = args.onClosed;
    auto *view = new ITextFieldAlertView(hintText, std::move(onConfirm), title, std::move(args));
    return iShowCommonAlert(view, {.barrierDismissible = false, .onClosed = std::move(closed)});
}
