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

QString speakNow(const std::wstring &text)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return QStringLiteral("COM did not start");
    ISpVoice *voice = nullptr;
    QString error;
    HRESULT hr = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void **>(&voice));
    if (FAILED(hr) || !voice) {
        error = QStringLiteral("no SAPI voice (0x%1)").arg(ulong(hr), 8, 16, QLatin1Char('0'));
    } else {
        hr = voice->Speak(text.c_str(), SPF_DEFAULT, nullptr);
        if (FAILED(hr))
            error = QStringLiteral("SAPI Speak failed (0x%1)").arg(ulong(hr), 8, 16, QLatin1Char('0'));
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
        if (*finish) {
            SpeechDone f = std::move(*finish);
            *finish = nullptr;
            f(spoken, error);
        }
    };
    if (lifeMs > 0)
        QTimer::singleShot(lifeMs, QCoreApplication::instance(), [end] { end(false, QString()); });
    std::thread([end, said = text.toStdWString()] {
        const QString error = speakNow(said);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [end, error] { end(error.isEmpty(), error); },
                                  Qt::QueuedConnection);
    }).detach();
}
