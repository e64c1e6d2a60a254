// The media plug-in: the default camera's frames, the scan sound and speech through Qt's
// multimedia and speech modules, loaded when one of them is first used.
#include "platform/devices/media_api.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QHash>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTextToSpeech>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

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
    bool hasCameraSupport() override { return true; }

    MediaCamera *createCamera(std::function<void(const QImage &)> onFrame, std::function<void(const QString &)> onFailed) override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return nullptr;
        return new QtCamera(device, std::move(onFrame), std::move(onFailed));
    }

    void playSound(const QUrl &source) override
    {
        QSoundEffect *&effect = _sounds[source.toString()];
        if (!effect) {
            effect = new QSoundEffect(QCoreApplication::instance());
            effect->setSource(source);
        }
        effect->play();
    }

    void speak(const QString &text, const QString &engineName, int lifeMs,
               std::function<void(bool, const QString &)> done) override
    {
        auto finish = std::make_shared<std::function<void(bool, const QString &)>>(std::move(done));
        QTextToSpeech *engine = engineName.isEmpty() ? new QTextToSpeech(QCoreApplication::instance())
                                                     : new QTextToSpeech(engineName, QCoreApplication::instance());
        QPointer<QTextToSpeech> guard(engine);
        auto end = [guard, finish](bool spoken, const QString &error) {
            if (*finish) {
                auto f = std::move(*finish);
                *finish = nullptr;
                f(spoken, error);
            }
            if (guard)
                guard->deleteLater();
        };
        QTimer::singleShot(lifeMs, engine, [end] { end(false, QString()); });
        QObject::connect(engine, &QTextToSpeech::errorOccurred, engine,
                         [end](QTextToSpeech::ErrorReason, const QString &why) { end(false, why); });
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

private:
    QHash<QString, QSoundEffect *> _sounds;
};

} // namespace

extern "C" Q_DECL_EXPORT void *orvaneMedia(int version)
{
    static QtMedia media;
    return version == kMediaApiVersion ? static_cast<MediaApi *>(&media) : nullptr;
}
