#pragma once
// A keyboard-wedge scanner's keys as they reach a busy program: each key carries the time the
// window system stamped on it when it was pressed (a few ms apart), but the UI thread stalls
// after the first one, so the others are handled long after they were pressed. The dispatcher
// must read the stamps: a test clock in its place would hide the stall (clear it first).
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace testkit {

// The keys go where the window system would send them: the focused widget of the active window,
// or the window itself; `stamp` is the time of the first key and moves on with the keys.
inline void stalledScan(QWidget *window, const QString &code, ulong &stamp, int stallMs = 500, int keyGapMs = 8)
{
    auto send = [window](QEvent::Type type, int key, const QString &text, ulong at) {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent e(type, key, Qt::NoModifier, text);
        e.setTimestamp(at);
        if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(target, at, key, Qt::NoModifier, text))
            return;
        QApplication::sendEvent(target, &e);
    };
    auto click = [&](int key, const QString &text) {
        send(QEvent::KeyPress, key, text, stamp);
        send(QEvent::KeyRelease, key, text, stamp + 2);
        stamp += keyGapMs;
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        click(c.isDigit() ? Qt::Key_0 + (c.unicode() - u'0') : int(c.toUpper().unicode()), QString(c));
        if (i == 0)
            QThread::msleep(stallMs); // the UI thread busy with something else
    }
    click(Qt::Key_Return, QStringLiteral("\r"));
}

} // namespace testkit
