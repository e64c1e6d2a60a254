#pragma once
#include "bridge/channel/method_channel.h"

#include <functional>

// The program's calls to the desktop plug-in over the channel "deskbridge". Every call answers
// later on the UI thread. The plug-in library is loaded at start-up; where it cannot be loaded,
// every call fails with the missing-implementation error: a machine without a touch screen
// whose input mode nobody changes.
class Deskbridge {
public:
    static inline const QString channelName = QStringLiteral("deskbridge");
    using Done = MethodChannel::ResultCallback;

    // The library's file beside the executable.
    static QString pluginPath();
    // Loads the library and registers its channel (replacing one loaded before); false and the
    // reason when it cannot. Logged either way.
    static bool loadPlugin(const QString &path = pluginPath(), QString *error = nullptr);
    static bool isPluginLoaded();
    static void unloadPlugin();
    // Points IKeyboard's plug-in calls at this client; the start-up calls it before the first
    // window, a filler at load time would be dropped with an object file nothing else reaches.
    static void installKeyboardBridge();

    // An empty answer counts as no touch screen. A failure or an answer that is no boolean goes
    // to the fault handler uncaught; the start-up then goes on as on a desktop.
    static void isTouchScreenSupported(std::function<void(bool)> done);
    static void hideKeyboard(Done done);
    // After the keyboard is handled, answers the input mode read then (as getInputMode does).
    static void disableKeyboard(Done done);
    // On success the value is an integer: 0 English or none, 1 Chinese, 2 full-width.
    // A reply without an integer fails the call.
    static void getInputMode(Done done);
    // A toggle between Chinese and English.
    static void changeInputMode(Done done);
    static void restoreKeyboard(Done done);
};
