#pragma once
#include <QString>
// The device camera for the scanner: frames of the default camera as images, the torch and the
// scan beep. Only this file's source sees the multimedia module.
#include "router/i_router_observer.h"

#include <QImage>
#include <QObject>
#include <memory>

class ScanCamera : public QObject, public ICameraScannerController {
    Q_OBJECT
public:
    explicit ScanCamera(QObject *parent = nullptr);
    ~ScanCamera() override;

    // Whether this machine has a camera at all.
    static bool hasCamera();
    void start() override;
    void stop() override;
    void toggleTorch();
    bool isActive() const;
    void release();

signals:
    void frame(const QImage &image);
    void failed(const QString &message);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

class ScanBeep {
public:
    // Plays a shipped sound (a path from IFile::getProjectFilePath); a machine without sound
    // output stays silent.
    static void play(const QString &projectFilePath);
};

// The device's vibration. Desktops have no vibration motor: the request is taken and nothing
// happens, as on any device without one.
class ScanVibration {
public:
    static void vibrate(int milliseconds);
};
