#pragma once
// The camera scanner: a preview that fills the area, a top bar with back and torch, and a flash
// veil on every accepted code. Frames of the camera, or pictures handed in, go through the decoder
// and the rules; the host hears of accepted codes through scanCallback only.
#include "ui/pages/func_module/scan/i_scan_code_logic.h"
#include "ui/pages/func_module/scan/i_scan_code_rules.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class ScanCamera;
class QVariantAnimation;

struct IScanCodeViewArgs {
    ScanMode scanMode = ScanMode::single;
    std::function<void(ScanTouch)> touchCallback;
    std::function<void(const QString &)> scanCallback;
    std::function<bool()> pauseScan; // empty: never paused
    bool showBackButton = false;
};

class IScanCodeView : public QWidget {
    Q_OBJECT
public:
    explicit IScanCodeView(IScanCodeViewArgs args, QWidget *parent = nullptr);
    ~IScanCodeView() override;

    // One detection of the camera, as the decoder reports it.
    void handleDetection(const QList<ScanDetectedCode> &codes);
    // A picture (a camera frame or a file): decoded, then handled as one detection.
    void handleFrame(const QImage &frame);

    ScanMode scanMode() const { return _args.scanMode; }
    QWidget *backButton() const { return _back; }
    QWidget *torchButton() const { return _torch; }
    QWidget *veil() const { return _veil; }
    double veilOpacity() const { return _veilOpacity; }
    bool cameraOpenFailed() const { return _cameraFailed; }
    int navigationBarHeight() const;
    const IScanCodeRules &rules() const { return _rules; }
    IScanCodeLogic *logic() const { return _logic; }

    // The clock of every view created afterwards (tests); empty: the wall clock.
    static void setClockForTest(IScanCodeRules::Clock clock);
    // Replaces the sound of accepted codes (tests count it); empty: the scan beep.
    static void setFeedbackForTest(std::function<void()> feedback);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void toggleFlash();
    void feedback();
    void layoutOverlay();

    IScanCodeViewArgs _args;
    IScanCodeRules _rules;
    QPointer<IScanCodeLogic> _logic;
    ScanCamera *_camera = nullptr;
    QImage _preview;
    bool _cameraFailed = false;
    bool _decoding = false;
    QWidget *_bar = nullptr;
    QWidget *_back = nullptr;
    QWidget *_torch = nullptr;
    QWidget *_veil = nullptr;
    double _veilOpacity = 0;
    QVariantAnimation *_animationController = nullptr;
};

// The page of "/scan_code": one scanner full screen that pops with the first accepted code.
class IScanCodePage : public QWidget {
    Q_OBJECT
public:
    explicit IScanCodePage(QWidget *parent = nullptr);
    IScanCodeView *scanView() const { return _view; }
    static void registerPage();

private:
    IScanCodeView *_view;
};
