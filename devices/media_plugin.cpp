// The media plug-in: the default camera's frames and the scan sound through Qt's multimedia
// module, and speech (media_speech.h), loaded when one of them is first used.
#include "media_speech.h"
#include "platform/devices/media_api.h"

#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QHash>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

// Offers the host a camera, sound playback by URL and speech, the last passed straight on to
// speakText. The one static QtMedia is reached through orvaneMedia; it makes a QtCamera for the
// default device on request and keeps its sound players for reuse, looked up by URL. A camera is
// idle until start(); from then on valid frames go from the sink to onFrame as images, and camera
// errors go to onFailed as text.
class QtCamera final : public MediaCamera {
public:
    QtCamera(const QCameraDevice &device, std::function<void(const QImage &)> onFrame, std::function<void(const QString &)> onFailed)
        : _camera(device)
    {
        _session.setCamera(&_camera);
        _session.setVideoSink(&_sink);
        QObject::connect(&_sink, &QVideoSink::videoFrameChanged, &_sink, [onFrame = std::move(onFrame)](const QVideoFrame &f) {
            if (f.isValid() && onFrame)
                onFrame(f.toImage());
        });
        QObject::connect(&_camera, &QCamera::errorOccurred, &_camera,
                         [onFailed = std::move(onFailed)](QCamera::Error, const QString &message) {
                             if (onFailed)
                                 onFailed(message);
                         });
    }
    ~QtCamera() override { _camera.stop(); }

    void start() override { _camera.start(); }
    void stop() override { _camera.stop(); }
    bool isActive() const override { return _camera.isActive(); }
    void toggleTorch() override
    {
        // Support is asked for the mode about to be set, so a camera without a torch is left
        // alone. Any mode other than TorchOn counts as off and leads to TorchOn.
        const bool on = _camera.torchMode() == QCamera::TorchOn;
        if (_camera.isTorchModeSupported(on ? QCamera::TorchOff : QCamera::TorchOn))
            _camera.setTorchMode(on ? QCamera::TorchOff : QCamera::TorchOn);
    }

private:
    // Declared in this order so the session lets go of the sink and the camera first.
    QCamera _camera;
    QVideoSink _sink;
    QMediaCaptureSession _session;
};

class QtMedia final : public MediaApi {
public:
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }

    MediaCamera *createCamera(std::function<void(const QImage &)> onFrame, std::function<void(const QString &)> onFailed) override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return nullptr;
        // Nothing here keeps the pointer, so the caller has to delete the camera.
        return new QtCamera(device, std::move(onFrame), std::move(onFailed));
    }

    void playSound(const QUrl &source) override
    {
        // WAV through the low-latency effect; other formats (mp3) through the media player.
        if (source.path().endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
            // The reference is to the slot in the hash, which is null on a URL's first use;
            // assigning the new effect below therefore stores it for the next call.
            QSoundEffect *&effect = _sounds[source.toString()];
            if (!effect) {
                effect = new QSoundEffect(QCoreApplication::instance());
                effect->setSource(source);
            }
            effect->play();
            return;
        }
        QMediaPlayer *&player = _players[source.toString()];
        if (!player) {
            player = new QMediaPlayer(QCoreApplication::instance());
            // A Qt 6 player is silent without an audio output. The player is its parent, so both
            // go together.
            player->setAudioOutput(new QAudioOutput(player));
            player->setSource(source);
        }
        // A kept player may stand at the end or midway, so a repeated sound is rewound first.
        player->setPosition(0);
        player->play();
    }

    void speak(const QString &text, const QString &engineName, int lifeMs,
               std::function<void(bool, const QString &)> done) override
    {
        speakText(text, engineName, lifeMs, std::move(done));
    }

private:
    QHash<QString, QSoundEffect *> _sounds;
    QHash<QString, QMediaPlayer *> _players;
};

} // namespace

extern "C" Q_DECL_EXPORT void *orvaneMedia(int version)
{
    // A caller built for another interface version gets null. The cast to MediaApi comes before
    // the pointer turns into void, since the receiver can only cast back to that type.
    static QtMedia media;
    return version == kMediaApiVersion ? static_cast<MediaApi *>(&media) : nullptr;
}
