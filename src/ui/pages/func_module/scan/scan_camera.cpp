#include "ui/pages/func_module/scan/scan_camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

struct ScanCamera::Impl {
    std::unique_ptr<QCamera> camera;
    std::unique_ptr<QMediaCaptureSession> session;
    std::unique_ptr<QVideoSink> sink;
};

ScanCamera::ScanCamera(QObject *parent) : QObject(parent), _impl(std::make_unique<Impl>())
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return;
    _impl->camera = std::make_unique<QCamera>(device);
    _impl->session = std::make_unique<QMediaCaptureSession>();
    _impl->sink = std::make_unique<QVideoSink>();
    _impl->session->setCamera(_impl->camera.get());
    _impl->session->setVideoSink(_impl->sink.get());
    connect(_impl->sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &f) {
        if (f.isValid())
            emit frame(f.toImage());
    });
    connect(_impl->camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &message) {
        emit failed(message);
    });
}

ScanCamera::~ScanCamera() { release(); }

bool ScanCamera::hasCamera() { return !QMediaDevices::videoInputs().isEmpty(); }

void ScanCamera::start()
{
    if (!_impl->camera) {
        emit failed(QStringLiteral("没有可用的相机"));
        return;
    }
    _impl->camera->start();
}

void ScanCamera::stop()
{
    if (_impl->camera)
        _impl->camera->stop();
}

bool ScanCamera::isActive() const { return _impl->camera && _impl->camera->isActive(); }

void ScanCamera::toggleTorch()
{
    if (!_impl->camera)
        return;
    const bool on = _impl->camera->torchMode() == QCamera::TorchOn;
    if (_impl->camera->isTorchModeSupported(on ? QCamera::TorchOff : QCamera::TorchOn))
        _impl->camera->setTorchMode(on ? QCamera::TorchOff : QCamera::TorchOn);
}

void ScanCamera::release()
{
    if (_impl->camera)
        _impl->camera->stop();
    _impl->session.reset();
    _impl->sink.reset();
    _impl->camera.reset();
}

void ScanBeep::play()
{
    static QSoundEffect *effect = [] {
        auto *e = new QSoundEffect();
        // Our own short beep, built in (WAV: the sound player's one format everywhere).
        e->setSource(QUrl(QStringLiteral("qrc:/assets/data/sound_scan_di.wav")));
        return e;
    }();
    effect->play();
}
