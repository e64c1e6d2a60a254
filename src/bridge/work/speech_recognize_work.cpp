/*
 * Drives speech recognition over two channels: one for the commands, one for the stream of
 * recognised text. The three commands share one helper that turns an integer answer into a yes or
 * no. The event listener unpacks JSON texts into an index and a result, and its error side can
 * renew an expired token and initialise again. That renewal uses this object later, so the work
 * must outlive its subscription and a pending reload.
 */
#include "bridge/work/speech_recognize_work.h"

#include "common/config_center/app_settings.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

// Zero means success: an answer of 0 gives done(true), 5 gives done(false). A non-zero code is
// thus not a failure; only a channel error or a non-integer answer reaches the failure path.
void SpeechRecognizeWork::callForZero(const QString &method, const EncodableValue &args, std::function<void(bool)> done,
                                      WorkFailed failed)
{
    _channel.invokeMethod(method, args, [method, done = std::move(done), failed = std::move(failed)](const MethodResult &r) {
        const QString context = QStringLiteral("SpeechRecognizeWork.") + method;
        if (!r.ok())
            return workFailed(failed, context, *r.error);
        const auto code = r.value.toInteger();
        if (!code)
            return workFailed(failed, context, ChannelError::badAnswer(method + QStringLiteral(" answered without an integer")));
        if (done)
            done(*code == 0);
    });
}

void SpeechRecognizeWork::initSdk(std::function<void(bool)> done, WorkFailed failed)
{
    const QString token = _sources.voiceToken();
    // A missing token is an ordinary false, not an error, so the failure handler stays silent.
    if (token.isEmpty()) {
        if (done)
            done(false);
        return;
    }
    const EncodableMap args{{"app_key", AppSettings::text("speech_app_key")}, {"access_token", token}};
    callForZero(QStringLiteral("initSdk"), args, std::move(done), std::move(failed));
}

void SpeechRecognizeWork::start(std::function<void(bool)> done, WorkFailed failed)
{
    callForZero(QStringLiteral("start"), {}, std::move(done), std::move(failed));
}

void SpeechRecognizeWork::stop(std::function<void(bool)> done, WorkFailed failed)
{
    callForZero(QStringLiteral("stop"), {}, std::move(done), std::move(failed));
}

void SpeechRecognizeWork::transListen(std::function<void()> onError,
                                      std::function<void(int64_t, const QString &)> onResult)
{
    // Captures only the result callback, not this work. A malformed event is reported and dropped
    // without calling onError, and later events are still handled.
    auto onEvent = [onResult = std::move(onResult)](const EncodableValue &event) {
        const QString context = QStringLiteral("SpeechRecognizeWork.transListen");
        const QString *text = event.get<QString>();
        MineLogUtil::log(QStringLiteral("event event event: ")
                         + (text ? *text : QString::fromStdString(event.toJson().dump())));
        if (!text)
            return UncaughtChannelError::report(context, ChannelError::badAnswer(QStringLiteral("event is not a text")));
        // Text that does not parse becomes null and fails the object test, so one branch covers
        // both. The tests run in this order because each relies on the one before.
        const Json json = parseJson(*text).value_or(Json());
        if (!json.is_object() || !json.contains("payload") || !json["payload"].is_object())
            return UncaughtChannelError::report(context,
                                                ChannelError::badAnswer(QStringLiteral("event is not a JSON object with a payload")));
        const Json &payload = json["payload"];
        // A payload with index 3 and result "milk" calls onResult(3, "milk"). A missing field is
        // passed to its check as null rather than indexed.
        if (onResult)
            onResult(Check::checkIntValue(payload.contains("index") ? payload["index"] : Json()),
                     Check::checkStringValue(payload.contains("result") ? payload["result"] : Json()));
    };
    auto onChannelError = [this, onError = std::move(onError)](const ChannelError &error) {
        const QString errorText = error.toString();
        if (error.kind == ChannelError::Kind::platform) {
            MineLogUtil::log(QStringLiteral("语音 error: ") + errorText);
            // The reload source may be unset, hence the second test. initSdk asks the sources for
            // the token again, so the callback passes none; a failure of this repeat goes to the
            // uncaught report.
            if (error.code == expiredTokenCode && _sources.reloadVoiceToken)
                _sources.reloadVoiceToken([this] { initSdk(); });
            MineLogUtil::log(QStringLiteral("语音 error PlatformException : code =") + error.code + QStringLiteral(" ,msg =")
                             + error.message);
        }
        MineLogUtil::log(QStringLiteral("语音 error: ") + errorText);
        // Runs for every kind of error, an expired token included, without waiting for the reload
        // to finish.
        if (onError)
            onError();
    };
    _events.listen(std::move(onEvent), std::move(onChannelError));
}
