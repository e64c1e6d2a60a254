#include "ui/pages/func_module/tts/tts_speak.h"

#include "common/helper_center/process_state.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "platform/devices/device_plugin.h"
#include "platform/devices/media_api.h"

#include <QRegularExpression>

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

void ttsRegisterReset()
{
    ProcessState::addReset("TtsSpeak", [] {
        ttsEngineName().clear();
        ttsObserver() = nullptr;
    });
}

void ttsLogError(const QString &what) { MineLogUtil::log(QStringLiteral("tts speak-----") + what); }

// Longest an engine object is kept for one text: a stuck engine must not pile up objects.
constexpr int kTtsEngineLifeMs = 60'000;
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

QString TtsSpeak::amountText(double amount)
{
    const QString text = INumber::formatDoubleInvalidDigits(2, amount);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString TtsSpeak::spokenText(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("\\d+\\.\\d+"));
    QString out;
    qsizetype from = 0;
    for (auto it = decimal.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += INumber::formatStringInvalidDigits(m.captured(), 2).value_or(m.captured());
        from = m.capturedEnd();
    }
    out += text.mid(from);
    return out;
}

void TtsSpeak::speak(const QString &text, std::function<void(bool)> done)
{
    const QString said = spokenText(text);
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto answer = [finish](bool spoken) {
        if (*finish) {
            auto f = std::move(*finish);
            *finish = nullptr;
            f(spoken);
        }
    };
    if (said.trimmed().isEmpty()) {
        answer(false);
        return;
    }
    if (ttsObserver())
        ttsObserver()(said);
    MediaApi *media = static_cast<MediaApi *>(DevicePlugin::open(QStringLiteral("media"), kMediaEntryName, kMediaApiVersion));
    if (!media) {
        ttsLogError(QStringLiteral("no speech engine"));
        answer(false);
        return;
    }
    media->speak(said, ttsEngineName(), kTtsEngineLifeMs, [answer](bool spoken, const QString &error) {
        if (!error.isEmpty())
            ttsLogError(error);
        answer(spoken);
    });
}
