/*
 * Shows the camera picture and turns its frames into scanned codes. Each frame from ScanCamera is
 * kept as the preview, decoded and passed to IScanCodeRules; an accepted code triggers the flash,
 * beep and vibration and then the scanCallback. IScanCodeView can be embedded with its own
 * arguments, while IScanCodePage wraps it for the "/scan_code" route and returns one code by
 * popping itself. The test clock has to be set before a view is built, because the constructor
 * hands it to the rules.
 */
#include "ui/pages/func_module/scan/i_scan_code_view.h"

#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "router/i_router_observer.h"
#include "ui/base/di.h"
#include "ui/component/file_image/i_file.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/scan/scan_camera.h"
#include "ui/pages/func_module/scan/scan_code_decoder.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <QTimer>
#include <QVariantAnimation>
#include <memory>

namespace {

IScanCodeRules::Clock &scanTestClock()
{
    static IScanCodeRules::Clock clock;
    return clock;
}

// Looked up on every accepted code, so unlike the clock it also affects views that already exist.
std::function<void()> &scanTestFeedback()
{
    static std::function<void()> f;
    return f;
}

// A plain icon that reports taps.
class ScanIconButton : public QWidget {
public:
    ScanIconButton(const QString &icon, std::function<void()> onTap, QWidget *parent) : QWidget(parent), _onTap(std::move(onTap))
    {
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        IImageView *img = IImage::assetSvg(icon, {.fileFormat = IFileFormat::svg, .size = QSizeF(40, 40)}, this);
        // Leaves the mouse events to the button, whose release handler does the work.
        img->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay->addWidget(img);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A finger that slides off the icon before lifting does not count as a tap.
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

// The black layer of the flash; never takes touches.
class ScanFlashVeil : public QWidget {
public:
    // Keeps the pointer and reads the number at each paint, so the owner changes its value and
    // calls update() to make the veil follow.
    ScanFlashVeil(const double *opacity, QWidget *parent) : QWidget(parent), _opacity(opacity)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (*_opacity <= 0)
            return;
        QPainter p(this);
        QColor c(Qt::black);
        c.setAlphaF(float(*_opacity));
        p.fillRect(rect(), c);
    }

private:
    const double *_opacity;
};

} // namespace

void IScanCodeView::setClockForTest(IScanCodeRules::Clock clock) { scanTestClock() = std::move(clock); }
void IScanCodeView::setFeedbackForTest(std::function<void()> feedback) { scanTestFeedback() = std::move(feedback); }

IScanCodeView::IScanCodeView(IScanCodeViewArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args)), _rules(scanTestClock())
{
    MineLogUtil::log(QStringLiteral("initState initState initState"));
    setObjectName(QStringLiteral("IScanCodeView"));
    IWidgetUtil::fillBackground(this, Qt::black);
    // The route's binding registers it lazily; an embedded view registers one itself.
    _logic = DI::isRegistered<IScanCodeLogic>() ? DI::find<IScanCodeLogic>() : DI::put<IScanCodeLogic>(new IScanCodeLogic());

    _camera = new ScanCamera(this);
    // The signals are connected before start() so that a failure during the start is not missed.
    connect(_camera, &ScanCamera::frame, this, [this](const QImage &image) { handleFrame(image); });
    connect(_camera, &ScanCamera::failed, this, [this](const QString &message) {
        _cameraFailed = true;
        // Drops the last picture, so a failed camera leaves a black area and not a frozen image.
        _preview = QImage();
        update();
        MineLogUtil::log(QStringLiteral("IRouterObserver 打开相机报错 error=") + message);
    });
    _camera->start();
    // Registered under the route that shows this view: the view is built before its route is
    // pushed, so the observer sees that route on the next turn.
    QTimer::singleShot(0, this, [this] { routerObserver().setMobileScannerRouter(_camera); });

    _bar = new QWidget(this);
    auto *row = new QHBoxLayout(_bar);
    row->setContentsMargins(12, 5, 12, 5);
    if (_args.showBackButton) {
        _back = new ScanIconButton(QStringLiteral("icon_scan_back"), [this] {
            if (_args.touchCallback)
                _args.touchCallback(ScanTouch::navBack);
        }, _bar);
        row->addWidget(_back);
    }
    // The stretch keeps the torch at the right edge whether or not there is a back button.
    row->addStretch();
    _torch = new ScanIconButton(QStringLiteral("icon_scan_flash"), [this] { toggleFlash(); }, _bar);
    row->addWidget(_torch);

    _veil = new ScanFlashVeil(&_veilOpacity, this);
    // The veil goes from clear to half black and back within 350 ms. The easing is fast at first:
    // OutCubic reaches its halfway point after about 72 ms, so the darkening is quick and the
    // clearing takes the remaining 278 ms.
    _animationController = new QVariantAnimation(this);
    _animationController->setDuration(350);
    _animationController->setEasingCurve(QEasingCurve::OutCubic);
    _animationController->setKeyValueAt(0.0, 0.0);
    _animationController->setKeyValueAt(0.5, 0.5);
    _animationController->setKeyValueAt(1.0, 0.0);
    connect(_animationController, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _veilOpacity = v.toDouble();
        _veil->update();
    });
    connect(_animationController, &QVariantAnimation::finished, this, [this] {
        _veilOpacity = 0;
        _veil->update();
    });
    layoutOverlay();
}

// The observer was given the camera pointer, so it has to forget it before the camera is released.
IScanCodeView::~IScanCodeView()
{
    routerObserver().forgetScanner(_camera);
    _camera->release();
}

int IScanCodeView::navigationBarHeight() const { return 50; }

// The raising order matters: the veil comes last so that the flash also darkens the bar, and taps
// still reach the buttons because the veil is transparent to the mouse.
void IScanCodeView::layoutOverlay()
{
    _bar->setGeometry(0, 0, width(), navigationBarHeight());
    _veil->setGeometry(rect());
    _bar->raise();
    _veil->raise();
}

void IScanCodeView::resizeEvent(QResizeEvent *) { layoutOverlay(); }

void IScanCodeView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!ScanCodeDecoder::available()) {
        // A camera picture it cannot read would look like a scanner that never finds the code.
        p.setPen(Qt::white);
        QFont f = font();
        f.setPixelSize(16);
        p.setFont(f);
        p.drawText(rect().adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap, ScanCodeDecoder::unavailableText());
        return;
    }
    if (_preview.isNull())
        return;
    // The camera's picture turned three quarters clockwise, scaled to cover the area.
    const QImage turned = _preview.transformed(QTransform().rotate(270));
    // The picture fills the area and the excess is cut off evenly. A turned picture of 480 × 640
    // in a 400 × 800 view grows to 600 × 800 and is drawn from x = -100, y = 0.
    const QSize covered = turned.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, turned);
}

void IScanCodeView::toggleFlash() { _camera->toggleTorch(); }

// The preview is updated before decoding and regardless of a pause, so the picture keeps moving
// while codes are being ignored.
void IScanCodeView::handleFrame(const QImage &frame)
{
    if (_decoding)
        return; // a slow decode drops the frames that pile up behind it
    _decoding = true;
    _preview = frame;
    update();
    const QList<ScanDetectedCode> codes = ScanCodeDecoder::decode(frame);
    // Cleared before the result is handled, so a callback that runs an event loop of its own does
    // not block later frames.
    _decoding = false;
    handleDetection(codes);
}

void IScanCodeView::handleDetection(const QList<ScanDetectedCode> &codes)
{
    // Asked anew for every frame. Codes seen during a pause still go to the rules, which note the
    // time of detection and accept nothing.
    const bool paused = _args.pauseScan && _args.pauseScan();
    const ScanCodeOutcome outcome = _rules.handleBarcode(codes, paused);
    if (outcome.kind == ScanCodeOutcome::Kind::refusedNotice) {
        IToast::showToast(QStringLiteral("请移开商品，重新扫描"), 0.5);
        return;
    }
    if (outcome.kind != ScanCodeOutcome::Kind::accepted)
        return;
    // Comes before the callback, which may close the page, as the one of IScanCodePage does.
    feedback();
    if (_args.scanCallback)
        _args.scanCallback(outcome.code);
}

void IScanCodeView::feedback()
{
    // start() has no effect on a running animation, so it is stopped first to let a quick second
    // scan flash from the beginning.
    _animationController->stop();
    _animationController->start();
    // The test hook replaces the sound and the vibration; the flash has already started.
    if (scanTestFeedback()) {
        scanTestFeedback()();
        return;
    }
    ScanBeep::play(IFile::getProjectFilePath(QStringLiteral("sound_scan_di"), IProject1stFolder::data, IFileFormat::mp3));
    ScanVibration::vibrate(200);
}

IScanCodePage::IScanCodePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IScanCodePage"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    IScanCodeViewArgs args;
    args.scanMode = ScanMode::single;
    args.showBackButton = true;
    args.touchCallback = [](ScanTouch touch) {
        if (touch == ScanTouch::navBack)
            IRouter::pop();
    };
    // Copies of the callback share this flag through the pointer. Frames can still arrive after
    // the first pop, and a second pop would act on whatever page is then on top.
    auto popped = std::make_shared<bool>(false);
    args.scanCallback = [popped](const QString &code) {
        if (*popped)
            return; // the page returns its first code only
        *popped = true;
        MineLogUtil::log(QStringLiteral("当前扫描的结果：") + code);
        IRouter::pop(PopArguments::make(std::make_shared<IScanCodePop>(code)));
    };
    _view = new IScanCodeView(args, this);
    lay->addWidget(_view);
}

void IScanCodePage::registerPage()
{
    IBuildPage::registerPage(QStringLiteral("/scan_code"), [](const SendArguments &) { return new IScanCodePage(); });
    // The binding makes the controller available lazily, and the view's constructor picks it up
    // through DI; without it the view would register one itself.
    IBuildPage::registerBinding(QStringLiteral("/scan_code"), [] { IScanCodeLogicBinding::dependencies(); });
}
