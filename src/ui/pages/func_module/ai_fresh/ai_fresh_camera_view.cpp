/*
 * Shows the camera dialog: a centred white card with a title bar, the picture area and a confirm
 * button. The constructor builds the card, starts the state object, creates the native view and
 * passes its id on, which opens the channel. If a local camera exists, its frames are stored in
 * _frame and the area repaints from there.
 */
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_state.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_native_camera.h"
#include "ui/pages/func_module/scan/scan_camera.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The black area the native view fills; paints the camera's picture when there is one.
class FreshCameraArea : public QWidget {
public:
    // Keeps a pointer to the dialog's image instead of a copy, so a new frame needs only an
    // update() to appear. The image has to outlive this widget's last paint.
    explicit FreshCameraArea(const QImage *frame, QWidget *parent) : QWidget(parent), _frame(frame)
    {
        setObjectName(QStringLiteral("AIFreshCameraArea"));
        setFixedSize(AIFreshCameraViewState::cameraSize());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // Until the first frame arrives, or when there is no camera, the area stays black.
        if (!_frame->isNull())
            p.drawImage(rect(), _frame->scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    }

private:
    const QImage *_frame;
};

} // namespace

AIFreshCameraView::AIFreshCameraView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AIFreshCameraView"));
    auto *card = new QWidget(this);
    _card = card;
    card->setObjectName(QStringLiteral("AIFreshCameraCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, so the white background and the rounded corners are not
    // inherited by its children.
    card->setStyleSheet(QStringLiteral("#AIFreshCameraCard { background: white; border-radius: 10px; }"));
    card->setMaximumSize(kMaxWidth, kMaxHeight);

    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 20);
    col->setSpacing(0);
    auto *bar = new QWidget(card);
    bar->setFixedHeight(40);
    auto *barRow = new QHBoxLayout(bar);
    // The left margin of 40 balances the right margin of 8 plus the 32 wide close button, which
    // keeps the title near the middle.
    barRow->setContentsMargins(40, 0, 8, 0);
    barRow->addWidget(new ICommonText(TextSet::medium(QStringLiteral("摄像头拍摄区域"), {.fontSize = IFontSize::s18}),
                                      {.textAlign = Qt::AlignHCenter}, bar),
                      1);
    auto *close = new ICustomButton({.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = QSizeF(20, 20)}),
                                     .backgroundColors = {Qt::transparent},
                                     .borderWidth = 0,
                                     .width = 32,
                                     .height = 32,
                                     .onTap = [] { IRouter::pop(); }},
                                    bar);
    close->setObjectName(QStringLiteral("AIFreshCameraClose"));
    barRow->addWidget(close);
    col->addWidget(bar);

    _area = new FreshCameraArea(&_frame, card);
    auto *areaRow = new QHBoxLayout;
    areaRow->setContentsMargins(30, 0, 30, 0);
    areaRow->addWidget(_area, 0, Qt::AlignHCenter);
    col->addLayout(areaRow);
    col->addStretch(1);
    // Does the same as the close button: it pops the dialog and passes no result back.
    auto *sure = new ICustomButton({.text = QStringLiteral("确定"), .width = 124, .height = 40, .onTap = [] { IRouter::pop(); }}, card);
    sure->setObjectName(QStringLiteral("AIFreshCameraSure"));
    col->addWidget(sure, 0, Qt::AlignHCenter);

    _state = new AIFreshCameraViewState(this);
    // Connected before start(), so no rebuild request can be missed.
    connect(_state, &AIFreshCameraViewState::rebuild, _area, qOverload<>(&QWidget::update));
    _state->start();
    // The embedded native view: made with the dialog, it then reports its id.
    _native = new AIFreshNativeCamera(this);
    // Needs the native view's id for the channel name, so it follows the creation of that view.
    _state->onPlatformViewCreated(_native->viewId());
    if (ScanCamera::hasCamera()) {
        _camera = new ScanCamera(this);
        connect(_camera, &ScanCamera::frame, this, [this](const QImage &image) {
            // Store first, then repaint, since the area reads _frame when it paints.
            _frame = image;
            _area->update();
        });
        _camera->start();
    }
}

// Centred, as large as the window allows up to its most.
void AIFreshCameraView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const QSize card(std::min(kMaxWidth, width()), std::min(kMaxHeight, height()));
    _card->setGeometry(QRect(QPoint((width() - card.width()) / 2, (height() - card.height()) / 2), card));
}

// Stops the capture while the dialog's members still exist, as the frame handler writes to them.
AIFreshCameraView::~AIFreshCameraView()
{
    if (_camera)
        _camera->stop();
}

Route *AIFreshCameraView::show() { return iShowCommonAlert(new AIFreshCameraView()); }
