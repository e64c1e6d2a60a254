#pragma once
// The widget side of IKeyboard: hide() takes the focus from the focused control. Inline: the shared
// test main installs it as the program does, in test programs that link none of the widget layers.
#include "common/utils/i_keyboard.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

class IKeyboardView {
public:
    static void install()
    {
        IKeyboard::clearFocus = [] {
            QWidget *focused = QApplication::focusWidget();
            if (_laterDepth > 0) {
                // Asked for now, carried out when the steps around it are done.
                if (!_releaseLater)
                    _releaseLater = focused;
                return;
            }
            if (focused)
                focused->clearFocus();
        };
    }

    // While one lives, IKeyboard::hide() hides the keyboards at once but the focused control gives
    // up its focus only when the last one ends, and only if it still holds it then: a key panel's
    // confirm finalises its field and closes the panel first, then the field's focus-lost steps run.
    class FocusReleaseAfter {
    public:
        FocusReleaseAfter() { ++_laterDepth; }
        ~FocusReleaseAfter()
        {
            if (--_laterDepth > 0)
                return;
            const QPointer<QWidget> w = _releaseLater;
            _releaseLater = nullptr;
            if (w && w->hasFocus())
                w->clearFocus();
        }
        FocusReleaseAfter(const FocusReleaseAfter &) = delete;
        FocusReleaseAfter &operator=(const FocusReleaseAfter &) = delete;
    };

private:
    static inline int _laterDepth = 0;
    static inline QPointer<QWidget> _releaseLater;
};
