#pragma once
#include "bridge/channel/method_channel.h"

#include <functional>

// The program's calls to the desktop plug-in over the channel "deskbridge". Every call answers
// later on the UI thread. Until the plug-in registers on the host's native end, every call fails
// with the missing-implementation error: a machine without a touch screen whose input mode
// nobody changes.
class Deskbridge {
public:
    static inline const QString channelName = QStringLiteral("deskbridge");
    using Done = MethodChannel::ResultCallback;

    // No answer, or any failure, counts as no touch screen.
    static void isTouchScreenSupported(std::function<void(bool)> done);
    static void hideKeyboard(Done done);
    // Answers the current input mode, which callers may ignore.
    static void disableKeyboard(Done done);
    // On success the value is an integer: 0 English or none, 1 Chinese, 2 full-width.
    // A reply without an integer fails the call.
    static void getInputMode(Done done);
    // A toggle between Chinese and English.
    static void changeInputMode(Done done);
    static void restoreKeyboard(Done done);
};
