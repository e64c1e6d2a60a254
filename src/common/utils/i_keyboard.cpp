#include "common/utils/i_keyboard.h"

#include "bridge/channel/uncaught_channel_error.h"
#include "common/helper_center/helper.h"
#include "common/utils/mine_log_util.h"
#include "platform/deskbridge_client.h"

#include <QApplication>
#include <QInputMethod>
#include <QWidget>

namespace {

// Delay of the forced hide, after which a touch keyboard that a focus change brought up is gone.
constexpr double forceHideDelaySecs = 0.6;
// Hides closer together than this (in whole seconds, exclusive) are not sent again.
constexpr qint64 hideIntervalSecs = 2;

void finish(const IKeyboard::Done &done)
{
    if (done)
        done();
}

// Continues with `next` when the call succeeded; a failure stops the operation.
Deskbridge::Done then(const char *operation, std::function<void(const MethodResult &)> next)
{
    return [operation, next = std::move(next)](const MethodResult &r) {
        if (!r.ok()) {
            UncaughtChannelError::report(QStringLiteral("IKeyboard.") + QLatin1String(operation), *r.error);
            return;
        }
        next(r);
    };
}

Deskbridge::Done thenDone(const char *operation, IKeyboard::Done done)
{
    return then(operation, [done = std::move(done)](const MethodResult &) { finish(done); });
}

} // namespace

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
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QGuiApplication::inputMethod()->hide();
}

void IKeyboard::hideWindowsKeyboard(Done done)
{
    MineLogUtil::log("hideWindowsKeyboard");
    Deskbridge::disableKeyboard(then("hideWindowsKeyboard", [done = std::move(done)](const MethodResult &) {
        const QDateTime current = now();
        if (!lastHideTime)
            lastHideTime = current;
        if (lastHideTime->secsTo(current) <= hideIntervalSecs) {
            finish(done);
            return;
        }
        lastHideTime = current;
        Deskbridge::hideKeyboard(thenDone("hideWindowsKeyboard", done));
    }));
}

void IKeyboard::becomeEnglishInputMode(Done done)
{
    Deskbridge::getInputMode(then("becomeEnglishInputMode", [done = std::move(done)](const MethodResult &r) {
        const int mode = int(*r.value.toInteger());
        MineLogUtil::log(QStringLiteral("becomeEnglishInputMode: %1 ").arg(mode), QString(), true);
        if (mode == modeChinese)
            Deskbridge::changeInputMode(thenDone("becomeEnglishInputMode", done));
        else
            finish(done);
    }));
}

void IKeyboard::saveLastInputMode(Done done)
{
    Deskbridge::getInputMode(then("saveLastInputMode", [done = std::move(done)](const MethodResult &r) {
        lastInputMode = int(*r.value.toInteger());
        MineLogUtil::log(QStringLiteral("saveLastInputHKL: %1  %2").arg(lastInputMode).arg(inputModeName(lastInputMode)),
                         QString(), true);
        finish(done);
    }));
}

void IKeyboard::restoreInputMode(Done done)
{
    Deskbridge::getInputMode(then("restoreInputMode", [done = std::move(done)](const MethodResult &r) {
        // Only a user who was in Chinese is switched back; the plug-in's change is a toggle.
        if (lastInputMode == modeChinese && *r.value.toInteger() != modeChinese)
            Deskbridge::changeInputMode(thenDone("restoreInputMode", done));
        else
            finish(done);
    }));
}

void IKeyboard::restoreLastKeyboard(Done done)
{
    MineLogUtil::log("restoreLastInput");
    Deskbridge::restoreKeyboard(thenDone("restoreLastKeyboard", std::move(done)));
}

void IKeyboard::restoreKeyboard(Done done)
{
    MineLogUtil::log("restoreKeyboard");
    Deskbridge::restoreKeyboard(
        then("restoreKeyboard", [done = std::move(done)](const MethodResult &) { forceHideKeyboard(done); }));
}

void IKeyboard::forceHideKeyboard(Done done)
{
    MineLogUtil::log("forceHideKeyboard  ");
    Helper::delayed(CallContext::none(), [done = std::move(done)]() { Deskbridge::hideKeyboard(thenDone("forceHideKeyboard", done)); },
                    forceHideDelaySecs);
}
