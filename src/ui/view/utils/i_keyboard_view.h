#pragma once
// The widget side of IKeyboard: hide() takes the focus from the focused control. Inline: the shared
// test main installs it as the program does, in test programs that link none of the widget layers.
#include "common/utils/i_keyboard.h"

#include <QApplication>
#include <QWidget>

class IKeyboardView {
public:
    static void install()
    {
        IKeyboard::clearFocus = [] {
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
        };
    }
};
