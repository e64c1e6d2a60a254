/*
 * Talks to the deskbridge plug-in over one method channel and owns the loaded library. loadPlugin
 * fills the single plug-in slot, and the calls go out by method name whether or not a plug-in is
 * loaded. Answers are checked for their type before they reach the caller, and a wrong type
 * becomes a channel error. installKeyboardBridge then hands the keyboard calls to KeyboardBridge,
 * which sees plain integers instead of method results.
 */
#include "platform/deskbridge_client.h"

#include "bridge/channel/native_plugin.h"
#include "bridge/channel/uncaught_channel_error.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QDir>

namespace {
const MethodChannel &channel()
{
    static const MethodChannel c(Deskbridge::channelName);
    return c;
}

std::unique_ptr<NativePlugin> &loadedPlugin()
{
    static std::unique_ptr<NativePlugin> plugin;
    return plugin;
}
} // namespace

QString Deskbridge::pluginPath()
{
#ifdef Q_OS_WIN
    const QString file = QStringLiteral("deskbridge.dll");
#else
    const QString file = QStringLiteral("libdeskbridge.so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

bool Deskbridge::loadPlugin(const QString &path, QString *error)
{
    // The old plug-in goes first, so after a failed load none is loaded, not the previous one.
    unloadPlugin();
    QString why;
    auto plugin = NativePlugin::load(path, "DeskbridgePluginExportRegisterWithRegistrar", &why);
    // A library that loads but does not register the expected channel is refused, as calls on that
    // channel would find no one.
    if (plugin && !plugin->channels().contains(channelName))
        why = QStringLiteral("%1 registered no channel %2").arg(path, channelName);
    // From here a non-empty reason is the only sign of failure, whichever step set it.
    if (!why.isEmpty()) {
        plugin.reset();
        MineLogUtil::log(
            QStringLiteral("deskbridge plug-in not loaded (%1); the bridge answers as a desktop without a touch screen")
                .arg(why),
            QString(), true);
        if (error)
            *error = why;
        return false;
    }
    MineLogUtil::log(QStringLiteral("deskbridge plug-in loaded: ") + path, QString(), true);
    loadedPlugin() = std::move(plugin);
    return true;
}

bool Deskbridge::isPluginLoaded() { return loadedPlugin() != nullptr; }

void Deskbridge::unloadPlugin() { loadedPlugin().reset(); }

void Deskbridge::isTouchScreenSupported(std::function<void(bool)> done)
{
    channel().invokeMethod(QStringLiteral("isTouchScreenSupported"), [done = std::move(done)](const MethodResult &r) {
        // A null answer counts as a valid "no"; a value of another type, such as a number, goes on
        // to the error report.
        if (r.ok() && (r.value.isNull() || r.value.is<bool>())) {
            // The type is tested before the value is read, so null gives false.
            if (done)
                done(r.value.is<bool>() && *r.value.get<bool>());
            return;
        }
        // Nobody catches the failure; it goes to the fault handler. The start-up still opens its
        // window as on a desktop, or a missing library would leave the program without one.
        UncaughtChannelError::report(QStringLiteral("Deskbridge.isTouchScreenSupported"),
            r.ok() ? ChannelError::badAnswer(QStringLiteral("isTouchScreenSupported answered without a boolean")) : *r.error);
        if (done)
            done(false);
    });
}

void Deskbridge::hideKeyboard(Done done)
{
    channel().invokeMethod(QStringLiteral("hideKeyboard"), std::move(done));
}

void Deskbridge::disableKeyboard(Done done)
{
    channel().invokeMethod(QStringLiteral("disableKeyboard"), [done = std::move(done)](const MethodResult &r) {
        if (!r.ok()) {
            // On failure the caller gets this call's own error and the mode is not asked for.
            if (done)
                done(r);
            return;
        }
        // Success is answered with the input mode read back afterwards, so done receives a mode or
        // the error of that second call.
        getInputMode(done);
    });
}

void Deskbridge::getInputMode(Done done)
{
    channel().invokeMethod(QStringLiteral("getInputMode"), [done = std::move(done)](const MethodResult &r) {
        if (!done)
            return;
        // An answer without an integer is turned into a failure, so a successful result here
        // always carries a mode.
        if (r.ok() && !r.value.toInteger()) {
            done(MethodResult::failure(ChannelError::badAnswer(QStringLiteral("getInputMode answered without a mode"))));
            return;
        }
        done(r);
    });
}

void Deskbridge::changeInputMode(Done done)
{
    channel().invokeMethod(QStringLiteral("changeInputMode"), std::move(done));
}

void Deskbridge::restoreKeyboard(Done done)
{
    channel().invokeMethod(QStringLiteral("restoreKeyboard"), std::move(done));
}

namespace {

// The keyboard helper stands below the plug-in's client and reaches it through this table.
KeyboardBridge::Call keyboardCall(void (*method)(Deskbridge::Done))
{
    // Wraps one Deskbridge method into the form the table needs; operation names the call in an
    // error report.
    return [method](const QString &operation, KeyboardBridge::Next next) {
        method([operation, next = std::move(next)](const MethodResult &r) {
            if (!r.ok()) {
                UncaughtChannelError::report(operation, *r.error);
                // next is not called after a failure, so whatever the helper chained behind the
                // call does not run.
                return;
            }
            const std::optional<int64_t> value = r.value.toInteger();
            // An answer that is no integer, which only getInputMode's own check rules out, is
            // passed on as 0.
            next(value ? int(*value) : 0);
        });
    };
}

} // namespace

void Deskbridge::installKeyboardBridge()
{
    // Fills the shared instance's entries; a second call simply sets the same functions again.
    KeyboardBridge &k = KeyboardBridge::instance();
    k.hideKeyboard = keyboardCall(&Deskbridge::hideKeyboard);
    k.disableKeyboard = keyboardCall(&Deskbridge::disableKeyboard);
    k.getInputMode = keyboardCall(&Deskbridge::getInputMode);
    k.changeInputMode = keyboardCall(&Deskbridge::changeInputMode);
    k.restoreKeyboard = keyboardCall(&Deskbridge::restoreKeyboard);
}
