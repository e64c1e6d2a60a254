#pragma once
#include "common/utils/mono_clock.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// The desktop plug-in's keyboard calls. The platform layer, which stands above this one, fills the
// table when its client is part of the program. Each call runs `next` with the answered value (the
// input mode where one is read) only when it succeeded; a failure ends there and is reported under
// the operation's name.
struct KeyboardBridge {
    using Next = std::function<void(int value)>;
    using Call = std::function<void(const QString &operation, Next next)>;
    Call hideKeyboard;
    Call disableKeyboard;
    Call getInputMode;
    Call changeInputMode;
    Call restoreKeyboard;

    static KeyboardBridge &instance();
};

// Keeps the Windows touch keyboard and the input method in order through the desktop plug-in.
// Every operation answers asynchronously; `done` runs when it has finished. A failed plug-in call
// ends the operation there (nothing changes) and goes to UncaughtChannelError.
class IKeyboard {
public:
    using Done = std::function<void()>;

    // Input modes as the plug-in reports them.
    static constexpr int modeEnglish = 0;
    static constexpr int modeChinese = 1;
    static constexpr int modeFullWidth = 2;

    static void hide();
    static void hideWindowsKeyboard(Done done = {});
    static void becomeEnglishInputMode(Done done = {});
    static void saveLastInputMode(Done done = {});
    static void restoreInputMode(Done done = {});
    static void restoreLastKeyboard(Done done = {});
    static void restoreKeyboard(Done done = {});
    static void forceHideKeyboard(Done done = {});

    static QString inputModeName(int mode);

    // When the plug-in was last told to hide the touch keyboard (MonoClock ms); set at its first use.
    static inline std::optional<qint64> lastHideTime;
    static inline int lastInputMode = modeEnglish;
    // The clock of the hide rate limit (tests move it).
    static inline std::function<qint64()> now = [] { return MonoClock::nowMs(); };
    // Takes the focus from the focused control (hide() does so first). The widget side fills it
    // (IKeyboardView::install, ui/view/utils/i_keyboard_view.h) for both windows; unset, the focus stays.
    static inline std::function<void()> clearFocus;
};
