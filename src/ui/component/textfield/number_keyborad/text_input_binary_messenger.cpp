/*
 * Keeps the platform's touch keyboard shut while the focused field's node refuses it. An
 * application-wide event filter swallows show requests, and a slot on the input method's
 * visibleChanged hides a panel that opened anyway; both ask swallowsShowRequest about the current
 * focus.
 */
#include "ui/component/textfield/number_keyborad/text_input_binary_messenger.h"

#include "common/utils/mine_log_util.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QPointer>

namespace {
QPointer<TextInputBinaryMessenger> &messenger()
{
    static QPointer<TextInputBinaryMessenger> m;
    return m;
}
} // namespace

void TextInputBinaryMessenger::install()
{
    // Before the application object exists nothing is installed, so a later call can still do it.
    if (messenger() || !qApp)
        return;
    messenger() = new TextInputBinaryMessenger;
    messenger()->setParent(qApp);
    qApp->installEventFilter(messenger());
    QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, messenger(), [] {
        if (QGuiApplication::inputMethod()->isVisible() && swallowsShowRequest()) {
            MineLogUtil::log("拦截系统键盘拦截系统键盘拦截系统键盘");
            QGuiApplication::inputMethod()->hide();
        }
    });
}

bool TextInputBinaryMessenger::isInstalled() { return !messenger().isNull(); }

bool TextInputBinaryMessenger::swallowsShowRequest()
{
    // A node that is not an INoKeyboardFocusNode casts to null, and the request passes.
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
