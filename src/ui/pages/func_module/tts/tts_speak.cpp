/*
 * Speaks a text through the media device plug-in and reports the outcome once through an optional
 * callback. The engine name and the observer are process-wide, set by the setters and read at each
 * speak call. The observer hears the text before the plug-in is opened, so it hears it even when
 * there is no engine.
 */
#include "ui/pages/func_module/tts/tts_speak.h"

#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"
#include "platform/devices/device_plugin.h"
#include "platform/devices/media_api.h"


#include <memory>

namespace {
QString &ttsEngineName()
{
    static QString name;
    return name;
}

std::function<void(const QString &)> &ttsObserver()
{
    static std::function<void(const QString &)> o;
    return o;
}

// Both setters call this before they store a value, so whatever they set is cleared again by the
// process reset.
void ttsRegisterReset()
{
    ProcessState::addReset("TtsSpeak", [] {
        ttsEngineName().clear();
        ttsObserver() = nullptr;
    });
}

void ttsLogError(const QString &what) { MineLogUtil::log(QStringLiteral("tts speak-----") + what); }
} // namespace

void TtsSpeak::setEngine(const QString &engine)
{
    ttsRegisterReset();
    ttsEngineName() = engine;
}

void TtsSpeak::setSpokenObserver(std::function<void(const QString &)> o)
{
    ttsRegisterReset();
    ttsObserver() = std::move(o);
}

void TtsSpeak::speak(const QString &text, std::function<void(bool)> done)
{
    // The words are the callers' business: the text goes to the engine as given.
    const QString &said = text;
    // Shared by the copies of answer, so that they all see the same callback as used up.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto answer = [finish](bool spoken) {
        if (*finish) {
            // Emptied before the call: a second answer, even from inside done, finds nothing to
            // run.
            auto f = std::move(*finish);
            *finish = nullptr;
            f(spoken);
        }
    };
    if (ttsObserver())
        ttsObserver()(said);
    MediaApi *media = static_cast<MediaApi *>(DevicePlugin::open(QStringLiteral("media"), kMediaEntryName, kMediaApiVersion));
    if (!media) {
        ttsLogError(QStringLiteral("no speech engine"));
        answer(false);
        return;
    }
    media->speak(said, ttsEngineName(), 0, [answer](bool spoken, const QString &error) {
        if (!error.isEmpty())
            ttsLogError(error);
        answer(spoken);
    });
}
