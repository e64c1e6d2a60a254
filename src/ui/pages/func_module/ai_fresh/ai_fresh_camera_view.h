#pragma once
// The fresh-produce camera dialog: a title bar, the camera area holding the native view (our
// stand-in: the camera's picture where this machine has one, else black) and "确定".
#include <QImage>
#include <QWidget>

class AIFreshCameraViewState;
class AIFreshNativeCamera;
class ScanCamera;
class Route;

class AIFreshCameraView : public QWidget {
    Q_OBJECT
public:
    explicit AIFreshCameraView(QWidget *parent = nullptr);
    ~AIFreshCameraView() override;

    static Route *show();

    AIFreshCameraViewState *state() const { return _state; }
    AIFreshNativeCamera *nativeView() const { return _native; }
    QWidget *cameraArea() const { return _area; }

private:
    AIFreshCameraViewState *_state = nullptr;
    AIFreshNativeCamera *_native = nullptr;
    ScanCamera *_camera = nullptr;
    QWidget *_area = nullptr;
    QImage _frame;
};
