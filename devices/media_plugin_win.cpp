// The media plug-in of a Windows build without Qt's multimedia and speech modules: speech through
// the system's SAPI voice and the scan sound through PlaySound. This build has no camera.
#include "platform/devices/media_api.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QTimer>

#include <windows.h>
#include <mmsystem.h>
#include <sapi.h>

#include <memory>
#include <string>
#include <thread>

namespace {

using Done = std::function<void(bool, const QString &)>;

// Says the text on a thread of its own (SAPI's Speak returns when it has spoken).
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

class WinMedia final : public MediaApi {
public:
    bool hasCamera() override { return false; }
    bool hasCameraSupport() override { return false; }

    MediaCamera *createCamera(std::function<void(const QImage &)>, std::function<void(const QString &)>) override
    {
        return nullptr;
    }

    void playSound(const QUrl &source) override
    {
        QByteArray &bytes = _sounds[source.toString()];
        if (bytes.isEmpty()) {
            QFile file(source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toLocalFile());
            if (!file.open(QIODevice::ReadOnly))
                return;
            bytes = file.readAll(); // kept for the process: PlaySound reads it while it plays
        }
        PlaySoundW(reinterpret_cast<LPCWSTR>(bytes.constData()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    }

    void speak(const QString &text, const QString &, int lifeMs, Done done) override
    {
        auto finish = std::make_shared<Done>(std::move(done));
        auto end = [finish](bool spoken, const QString &error) {
            if (*finish) {
                Done f = std::move(*finish);
                *finish = nullptr;
                f(spoken, error);
            }
        };
        QTimer::singleShot(lifeMs, QCoreApplication::instance(), [end] { end(false, QString()); });
        std::thread([end, said = text.toStdWString()] {
            const QString error = speakNow(said);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [end, error] { end(error.isEmpty(), error); },
                                      Qt::QueuedConnection);
        }).detach();
    }

private:
    QHash<QString, QByteArray> _sounds;
};

} // namespace

extern "C" Q_DECL_EXPORT void *orvaneMedia(int version)
{
    static WinMedia media;
    return version == kMediaApiVersion ? static_cast<MediaApi *>(&media) : nullptr;
}
