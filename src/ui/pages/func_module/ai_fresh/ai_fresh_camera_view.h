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
    static constexpr int kMaxWidth = 480;
    static constexpr int kMaxHeight = 400;

    explicit AIFreshCameraView(QWidget *parent = nullptr);
    ~AIFreshCameraView() override;

    static Route *show();

    AIFreshCameraViewState *state() const { return _state; }
    AIFreshNativeCamera *nativeView() const { return _native; }
    QWidget *cameraArea() const { return _area; }
    QWidget *card() const { return _card; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    AIFreshCameraViewState *_state = nullptr;
    AIFreshNativeCamera *_native = nullptr;
    ScanCamera *_camera = nullptr;
    QWidget *_area = nullptr;
    QWidget *_card = nullptr;
    QImage _frame;
};
