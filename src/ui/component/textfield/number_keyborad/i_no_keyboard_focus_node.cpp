/*
 * Tracks the focus of a field through a node attached to its widget, and keeps the system touch
 * keyboard shut for fields whose node refuses it. A node stores itself in a property of the
 * widget, and the application-wide messenger reads that property back from the focused widget.
 * Constructing an INoKeyboardFocusNode installs the messenger, which acts both on show requests
 * seen by its event filter and on the input method becoming visible.
 */
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include "common/utils/mine_log_util.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethod>

namespace {
constexpr char kNodeProperty[] = "orvane_focus_node";
}

IFocusNode::IFocusNode(QObject *parent) : QObject(parent)
{
    // The application reports every focus move in the program; comparing with _had passes on just
    // those that change this node's state. _had is stored before the emit, so a handler that moves
    // the focus again is compared with the new state.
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
    // Taken over silently: attaching to a widget that already has the focus emits no focusChanged.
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
    // Without the focus no refresh is needed, as the input method queries the focused object.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

namespace {
QPointer<TextInputBinaryMessenger> &messenger()
{
    static QPointer<TextInputBinaryMessenger> m;
    return m;
}
} // namespace

void TextInputBinaryMessenger::install()
{
    // The pointer clears itself when the application deletes its child messenger, so a later
    // application object can get a new one.
    if (messenger() || !qApp)
        return;
    messenger() = new TextInputBinaryMessenger;
    messenger()->setParent(qApp);
    qApp->installEventFilter(messenger());
    QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, messenger(), [] {
        // hide() changes the visibility again; isVisible() is false by then, which ends the cycle.
        if (QGuiApplication::inputMethod()->isVisible() && swallowsShowRequest()) {
            MineLogUtil::log("拦截系统键盘拦截系统键盘拦截系统键盘");
            QGuiApplication::inputMethod()->hide();
        }
    });
}

bool TextInputBinaryMessenger::isInstalled() { return !messenger().isNull(); }

bool TextInputBinaryMessenger::swallowsShowRequest()
{
    // No focused widget, no node, or a plain IFocusNode all give null here, and the request
    // passes.
    auto *node = qobject_cast<INoKeyboardFocusNode *>(IFocusNode::of(QApplication::focusWidget()));
    return node && !node->allowSystemKeyboard();
}

bool TextInputBinaryMessenger::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::RequestSoftwareInputPanel) {
        MineLogUtil::log("拦截系统键盘拦截系统键盘拦截系统键盘");
        if (swallowsShowRequest())
            return true;
    }
    return QObject::eventFilter(watched, event);
}
