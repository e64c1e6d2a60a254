#pragma once
#include "common/enum/enum_names.h"

#include <QString>
#include <Qt>

class QKeyEvent;

// The keys the cashier and its dialogs answer to.
enum class Hotkey { f1, f2, f3, f4, f5, f6, f7, f8, enter, ctrlB, ctrlQ, ctrlY, esc, arrowLeft, arrowRight, tab, none };
ORVANE_ENUM_NAMES(Hotkey, "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "enter", "ctrlB", "ctrlQ", "ctrlY", "esc",
                  "arrowLeft", "arrowRight", "tab", "none");

class IHotkey {
public:
    // By the key as the layout names it; the keypad's Enter is a key of its own (none).
    static Hotkey findHotkey(const QKeyEvent &event);
    static Hotkey findHotkey(int key, Qt::KeyboardModifiers modifiers);

    // The key name buttons show: bare, or in 【】 (after a line break for most keys).
    static QString findKeyName(Hotkey key, bool hasLabel = true);
    static QString helpText(Hotkey key);

    // Shows the help panel over the active window. It needs the widget layer, so it is defined
    // with the panel (ui/component/hotkey/hotkey_view.cpp); only code linked with that layer calls it.
    static void showHotkeyView();
};
