// Speech through Qt's speech module.
#include "media_speech.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextToSpeech>
#include <QTimer>

#include <memory>

// Speaks one text with a QTextToSpeech engine created for that call. The error signal, the return
// to Ready after speaking and the timer all lead to the end lambda, which hands the result to done
// and schedules the engine's deletion. The signals are connected before say, so an early result is
// not missed.
void speakText(const QString &text, const QString &engineName, int lifeMs, SpeechDone done)
{
    auto finish = std::make_shared<SpeechDone>(std::move(done));
    QTextToSpeech *engine = engineName.isEmpty() ? new QTextToSpeech(QCoreApplication::instance())
                                                 : new QTextToSpeech(engineName, QCoreApplication::instance());
    QPointer<QTextToSpeech> guard(engine);
    auto end = [guard, finish](bool spoken, const QString &error) {
        // Emptied before the call, so a second ending, even one raised while done runs, reports
        // nothing.
        if (*finish) {
            auto f = std::move(*finish);
            *finish = nullptr;
            f(spoken, error);
        }
        if (guard)
            guard->deleteLater();
    };
    if (lifeMs > 0)
        QTimer::singleShot(lifeMs, engine, [end] { end(false, QString()); });
    QObject::connect(engine, &QTextToSpeech::errorOccurred, engine,
                     [end](QTextToSpeech::ErrorReason, const QString &why) { end(false, why); });
    // Ready counts as finished only after Speaking; a Ready from the engine's start-up would
    // otherwise pass for spoken text.
    bool sawSpeaking = false;
    QObject::connect(engine, &QTextToSpeech::stateChanged, engine, [end, sawSpeaking](QTextToSpeech::State state) mutable {
        if (state == QTextToSpeech::Speaking)
            sawSpeaking = true;
        else if (state == QTextToSpeech::Ready && sawSpeaking)
            end(true, QString());
    });
    if (engine->state() == QTextToSpeech::Error) {
        end(false, engine->errorString().isEmpty() ? QStringLiteral("no speech engine") : engine->errorString());
        return;
    }
    engine->say(text);
    if (engine->state() == QTextToSpeech::Error)
        end(false, engine->errorString());
}
