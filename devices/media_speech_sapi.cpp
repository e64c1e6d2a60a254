// Speech through the system's SAPI voice, on a thread of its own (SAPI's Speak returns when it
// has spoken).
#include "media_speech.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <windows.h>
#include <sapi.h>

#include <memory>
#include <string>
#include <thread>

namespace {

// Speaks with a SAPI voice on a detached thread, so the caller does not wait for the speech.
// speakText starts the thread, and speakNow returns an empty string for success or else the error
// text. That result is queued to the application object and competes with the timer for the one
// callback.
QString speakNow(const std::wstring &text)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return QStringLiteral("语音播报不可用：系统的语音组件没有启动");
    ISpVoice *voice = nullptr;
    QString error;
    HRESULT hr = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void **>(&voice));
    if (FAILED(hr) || !voice) {
        // The code is padded to eight hex digits: a class that is not registered shows as
        // 0x80040154.
        error = QStringLiteral("语音播报不可用：这台电脑没有可用的系统语音（0x%1）").arg(ulong(hr), 8, 16, QLatin1Char('0'));
    } else {
        hr = voice->Speak(text.c_str(), SPF_DEFAULT, nullptr);
        if (FAILED(hr))
            error = QStringLiteral("语音播报不可用：系统语音未能朗读（0x%1）").arg(ulong(hr), 8, 16, QLatin1Char('0'));
        // The voice must be released before CoUninitialize closes COM on this thread.
        voice->Release();
    }
    CoUninitialize();
    return error;
}

} // namespace

void speakText(const QString &text, const QString &, int lifeMs, SpeechDone done)
{
    auto finish = std::make_shared<SpeechDone>(std::move(done));
    auto end = [finish](bool spoken, const QString &error) {
        // The timer and the queued result both run on the application object's thread, so this
        // check needs no lock.
        if (*finish) {
            SpeechDone f = std::move(*finish);
            *finish = nullptr;
            f(spoken, error);
        }
    };
    if (lifeMs > 0)
        QTimer::singleShot(lifeMs, QCoreApplication::instance(), [end] { end(false, QStringLiteral("语音播报不可用：系统语音没有在时限内读完")); });
    std::thread([end, said = text.toStdWString()] {
        const QString error = speakNow(said);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [end, error] { end(error.isEmpty(), error); },
                                  Qt::QueuedConnection);
    }).detach();
}
