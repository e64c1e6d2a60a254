#pragma once
// The state of one fresh-produce camera dialog: its native view's id and its own dispatcher. The
// dialog's widget shows the camera area; this object talks to the native side.
#include "ui/base/rx.h"

#include <QObject>
#include <QSize>

class AiFreshDispatcher;

class AIFreshCameraViewState : public QObject {
    Q_OBJECT
public:
    static inline const QString viewType = QStringLiteral("sf_ai_fresh_camera");
    // 240 high, 4:3.
    static QSize cameraSize();

    explicit AIFreshCameraViewState(QObject *parent = nullptr);
    ~AIFreshCameraViewState() override;

    Rx<int> viewId{0};
    AiFreshDispatcher *const dispatcher;

    // The dialog opened: follow the switch, show the overlay, register, start the camera.
    void start();
    // (Re)starts the camera when permitted and switched on.
    void initAiFreshView();
    // The native view exists: open its channel and handle its calls.
    void onPlatformViewCreated(int id);

signals:
    void rebuild();
};
