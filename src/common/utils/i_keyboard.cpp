/*
 * Runs the keyboard operations as chains of plug-in calls, where the next step sits in the
 * callback of the one before. The helpers fetch the wanted entry from the shared KeyboardBridge
 * table and do nothing when it is empty, so done runs only if the chain reaches its end and must
 * not carry work that has to happen regardless. Two values outlive a call: the time of the last
 * hide and the saved input mode, which saveLastInputMode has to set before restoreInputMode can
 * act on it.
 */
#include "common/utils/i_keyboard.h"

#include "common/helper_center/helper.h"
#include "common/utils/mine_log_util.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace {

// Delay of the forced hide, after which a touch keyboard that a focus change brought up is gone.
constexpr double forceHideDelaySecs = 0.6;
// Hides closer together than this (in whole seconds, exclusive) are not sent again.
constexpr qint64 hideIntervalSecs = 2;

// Done is empty by default, and calling an empty std::function throws.
void finish(const IKeyboard::Done &done)
{
    if (done)
        done();
}

// One plug-in call: `next` runs when it succeeded; without the plug-in's client nothing runs.
void call(KeyboardBridge::Call KeyboardBridge::*which, const char *operation, KeyboardBridge::Next next)
{
    // The entry is looked up at the time of the call, so a table filled later takes effect at
    // once.
    const KeyboardBridge::Call &c = KeyboardBridge::instance().*which;
    if (c)
        c(QStringLiteral("IKeyboard.") + QLatin1String(operation), std::move(next));
}

void callDone(KeyboardBridge::Call KeyboardBridge::*which, const char *operation, IKeyboard::Done done)
{
    call(which, operation, [done = std::move(done)](int) { finish(done); });
}

} // namespace

KeyboardBridge &KeyboardBridge::instance()
{
    // Built on first use, so it can be filled from any place without depending on the order of
    // static initialisation.
    static KeyboardBridge bridge;
    return bridge;
}

QString IKeyboard::inputModeName(int mode)
{
    switch (mode) {
    case modeEnglish:
        return QStringLiteral("英文");
    case modeChinese:
        return QStringLiteral("中文");
    case modeFullWidth:
        return QStringLiteral("全角");
    default:
        return QString();
    }
}

void IKeyboard::hide()
{
    MineLogUtil::log("IKeyboard ------ hide ");
    becomeEnglishInputMode();
    hideWindowsKeyboard();
    if (clearFocus)
        clearFocus();
    QGuiApplication::inputMethod()->hide();
}

void IKeyboard::hideWindowsKeyboard(Done done)
{
    MineLogUtil::log("hideWindowsKeyboard");
    // The disable call goes out each time; the rate limit below holds back just the hide that
    // follows it.
    call(&KeyboardBridge::disableKeyboard, "hideWindowsKeyboard", [done = std::move(done)](int) {
        const qint64 current = now();
        // On first use the difference becomes 0, so that call starts the interval and sends no
        // hide.
        if (!lastHideTime)
            lastHideTime = current;
        // The division drops the fraction: 2999 ms counts as 2 and is held back, 3000 ms counts as
        // 3 and goes through. A held-back call still reports done.
        if ((current - *lastHideTime) / 1000 <= hideIntervalSecs) {
            finish(done);
            return;
        }
        // Set before the hide is answered, so a call arriving meanwhile is held back. Held-back
        // calls leave the time alone and cannot postpone the next hide.
        lastHideTime = current;
        callDone(&KeyboardBridge::hideKeyboard, "hideWindowsKeyboard", done);
    });
}

void IKeyboard::becomeEnglishInputMode(Done done)
{
    call(&KeyboardBridge::getInputMode, "becomeEnglishInputMode", [done = std::move(done)](int mode) {
        MineLogUtil::log(QStringLiteral("becomeEnglishInputMode: %1 ").arg(mode), QString(), true);
        // The change is a toggle, so sending it in English mode could turn Chinese on. Full width
        // is left as it is.
        if (mode == modeChinese)
            callDone(&KeyboardBridge::changeInputMode, "becomeEnglishInputMode", done);
        else
            finish(done);
    });
}

void IKeyboard::saveLastInputMode(Done done)
{
    call(&KeyboardBridge::getInputMode, "saveLastInputMode", [done = std::move(done)](int mode) {
        // If the read fails, the mode saved earlier stays in force.
        lastInputMode = mode;
        MineLogUtil::log(QStringLiteral("saveLastInputHKL: %1  %2").arg(lastInputMode).arg(inputModeName(lastInputMode)),
                         QString(), true);
        finish(done);
    });
}

void IKeyboard::restoreInputMode(Done done)
{
    call(&KeyboardBridge::getInputMode, "restoreInputMode", [done = std::move(done)](int mode) {
        // Only a user who was in Chinese is switched back; the plug-in's change is a toggle.
        if (lastInputMode == modeChinese && mode != modeChinese)
            callDone(&KeyboardBridge::changeInputMode, "restoreInputMode", done);
        else
            finish(done);
    });
}

void IKeyboard::restoreLastKeyboard(Done done)
{
    MineLogUtil::log("restoreLastInput");
    callDone(&KeyboardBridge::restoreKeyboard, "restoreLastKeyboard", std::move(done));
}

void IKeyboard::restoreKeyboard(Done done)
{
    MineLogUtil::log("restoreKeyboard");
    // The delayed hide is scheduled after the restore has succeeded, and done is handed on to run
    // after that hide.
    call(&KeyboardBridge::restoreKeyboard, "restoreKeyboard", [done = std::move(done)](int) { forceHideKeyboard(done); });
}

void IKeyboard::forceHideKeyboard(Done done)
{
    MineLogUtil::log("forceHideKeyboard  ");
    Helper::delayed(CallContext::none(), [done = std::move(done)]() { callDone(&KeyboardBridge::hideKeyboard, "forceHideKeyboard", done); },
                    forceHideDelaySecs);
}
