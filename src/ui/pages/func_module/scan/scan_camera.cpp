/*
 * Reaches the camera and the scan sound through the media plug-in, which is opened by name and
 * version and may be absent. The constructor hands the plug-in camera two callbacks and passes
 * them on as the frame and failed signals. Without a camera, start() emits failed, while stop and
 * torch do nothing and isActive answers false.
 */
#include "ui/pages/func_module/scan/scan_camera.h"

#include "common/utils/mine_log_util.h"
#include "platform/devices/device_plugin.h"
#include "platform/devices/media_api.h"

#include <QPointer>
#include <QUrl>

namespace {

MediaApi *scanMedia()
{
    return static_cast<MediaApi *>(DevicePlugin::open(QStringLiteral("media"), kMediaEntryName, kMediaApiVersion));
}

} // namespace

struct ScanCamera::Impl {
    std::unique_ptr<MediaCamera> camera;
};

ScanCamera::ScanCamera(QObject *parent) : QObject(parent), _impl(std::make_unique<Impl>())
{
    MediaApi *media = scanMedia();
    if (!media)
        return;
    // The callbacks hold a guarded pointer, not this, so one that arrives after the scanner is
    // destroyed emits nothing.
    QPointer<ScanCamera> self(this);
    _impl->camera.reset(media->createCamera(
        [self](const QImage &image) {
            if (self)
                emit self->frame(image);
        },
        [self](const QString &message) {
            if (self)
                emit self->failed(message);
        }));
}

ScanCamera::~ScanCamera() { release(); }

bool ScanCamera::hasCamera()
{
    MediaApi *media = scanMedia();
    return media && media->hasCamera();
}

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
    if (_impl->camera)
        _impl->camera->toggleTorch();
}

// The camera is made in the constructor only, so a start() after this emits failed.
void ScanCamera::release() { _impl->camera.reset(); }

void ScanBeep::play(const QString &projectFilePath)
{
    if (MediaApi *media = scanMedia())
        media->playSound(QUrl(QStringLiteral("qrc:/") + projectFilePath));
}

void ScanVibration::vibrate(int milliseconds)
{
    MineLogUtil::log(QStringLiteral("vibrate %1 ms: no vibration motor").arg(milliseconds));
}
