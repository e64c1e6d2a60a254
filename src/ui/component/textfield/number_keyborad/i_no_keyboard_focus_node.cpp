#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include "ui/component/textfield/number_keyborad/text_input_binary_messenger.h"

#include <QApplication>
#include <QInputMethod>

namespace {
constexpr char kNodeProperty[] = "orvane_focus_node";
}

IFocusNode::IFocusNode(QObject *parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *) {
        const bool now = hasFocus();
        if (now == _had)
            return;
        _had = now;
        emit focusChanged(now);
    });
}

void IFocusNode::attach(QWidget *widget)
{
    _widget = widget;
    if (widget)
        widget->setProperty(kNodeProperty, QVariant::fromValue<QObject *>(this));
    _had = hasFocus();
}

bool IFocusNode::hasFocus() const { return _widget && _widget->hasFocus(); }

void IFocusNode::requestFocus()
{
    if (_widget)
        _widget->setFocus(Qt::OtherFocusReason);
}

void IFocusNode::unfocus()
{
    if (_widget && _widget->hasFocus())
        _widget->clearFocus();
}

IFocusNode *IFocusNode::of(const QWidget *w)
{
    return w ? qobject_cast<IFocusNode *>(w->property(kNodeProperty).value<QObject *>()) : nullptr;
}

INoKeyboardFocusNode::INoKeyboardFocusNode(QObject *parent) : IFocusNode(parent)
{
    // The first field that keeps the system keyboard away makes sure its requests are answered.
    TextInputBinaryMessenger::install();
}

void INoKeyboardFocusNode::setAllowSystemKeyboard(bool allow)
{
    if (_allowSystemKeyboard == allow)
        return;
    _allowSystemKeyboard = allow;
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}
