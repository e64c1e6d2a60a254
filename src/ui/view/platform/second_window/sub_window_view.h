#pragma once
// The widget side of the sub-window's channel: what the main window's frames do to a widget window.
#include "platform/second_window/second_window_launcher.h"

class QWidget;

class SubWindowView {
public:
    static SubWindowActions actionsFor(QWidget *window);
    // Hands the window to the sub-window's channel (SubWindowChannel::instance()).
    static void attach(QWidget *window);
};
