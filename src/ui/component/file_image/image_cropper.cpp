/*
 * Modal dialog that shows a picture and lets the user move or resize a crop frame over it. The
 * crop is kept in picture pixels, so resizing the window leaves it unchanged; painting and hit
 * testing convert it to widget coordinates through the fitted picture area and its scale. A press
 * records the starting point and crop, moves derive a new rectangle from those, and setCropRect
 * fits it to the picture before storing it and requesting a repaint. The two buttons only set the
 * dialog result.
 */
#include "ui/component/file_image/image_cropper.h"

#include "common/style/i_colors.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The QPointer clears itself when the dialog is destroyed, so current() then gives null instead of
// a dangling pointer. A later cropper replaces an earlier one.
QPointer<ImageCropper> &openCropper()
{
    static QPointer<ImageCropper> dialog;
    return dialog;
}
// Height kept free below the picture for the button row, in addition to the 16 px margins.
constexpr int kBar = 64;
constexpr int kHandle = 24;
} // namespace

ImageCropper::ImageCropper(const QImage &image, bool isSquare, QWidget *parent)
    : QDialog(parent), _image(image), _square(isSquare)
{
    setWindowTitle(QStringLiteral("编辑"));
    setModal(true);
    resize(900, 640);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 16, 16, 12);
    lay->addStretch(1);
    auto *bar = new QHBoxLayout();
    bar->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    auto *done = new QPushButton(QStringLiteral("完成"), this);
    cancel->setObjectName(QStringLiteral("cropCancel"));
    done->setObjectName(QStringLiteral("cropDone"));
    for (QPushButton *b : {cancel, done})
        b->setMinimumSize(120, 40);
    done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; }")
                            .arg(IColors::c_main_default().name()));
    bar->addWidget(cancel);
    bar->addWidget(done);
    lay->addLayout(bar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Square: the largest centred square; free: the picture's own proportions.
    const QRect all = _image.rect();
    if (_square) {
        const int side = std::min(all.width(), all.height());
        _crop = QRect(0, 0, side, side);
        // For a 400x300 picture the side is 300 and the crop starts at (50, 0).
        _crop.moveCenter(all.center());
    } else {
        _crop = all;
    }
    openCropper() = this;
}

ImageCropper *ImageCropper::current() { return openCropper().data(); }

void ImageCropper::setCropRect(const QRect &rect)
{
    QRect r = rect.normalized();
    if (_square) {
        const int side = std::max(1, std::min(r.width(), r.height()));
        // The top-left corner stays put: a 300x200 request becomes 200x200 at the same origin.
        r.setSize(QSize(side, side));
    }
    // Size is limited before position, so the upper bounds for left and top cannot be negative. In
    // an 800 px wide picture, left 700 with width 300 becomes left 500.
    r.setWidth(std::clamp(r.width(), 1, _image.width()));
    r.setHeight(std::clamp(r.height(), 1, _image.height()));
    r.moveLeft(std::clamp(r.left(), 0, _image.width() - r.width()));
    r.moveTop(std::clamp(r.top(), 0, _image.height() - r.height()));
    _crop = r;
    update();
}

// In the initial 900x640 window the room is 868x544, so a 1736x800 picture is drawn as 868x400 at
// (16, 88), scale 0.5.
QRectF ImageCropper::pictureArea() const
{
    const QRectF room(16, 16, width() - 32, height() - 32 - kBar);
    if (_image.isNull() || room.isEmpty())
        return room;
    QSizeF s = QSizeF(_image.size()).scaled(room.size(), Qt::KeepAspectRatio);
    QRectF r(QPointF(), s);
    r.moveCenter(room.center());
    return r;
}

double ImageCropper::scale() const
{
    return _image.isNull() ? 1.0 : pictureArea().width() / _image.width();
}

QPointF ImageCropper::toPicture(const QPointF &p) const
{
    const QRectF area = pictureArea();
    return (p - area.topLeft()) / scale();
}

void ImageCropper::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x22, 0x22, 0x22));
    const QRectF area = pictureArea();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(area, _image);
    const double k = scale();
    const QRectF frame(area.topLeft() + QPointF(_crop.topLeft()) * k, QSizeF(_crop.size()) * k);
    QPainterPath outside;
    outside.addRect(area);
    QPainterPath inside;
    inside.addRect(frame);
    p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 140));
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(frame);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(frame.left() + frame.width() * i / 3, frame.top()),
                   QPointF(frame.left() + frame.width() * i / 3, frame.bottom()));
        p.drawLine(QPointF(frame.left(), frame.top() + frame.height() * i / 3),
                   QPointF(frame.right(), frame.top() + frame.height() * i / 3));
    }
    p.fillRect(QRectF(frame.bottomRight() - QPointF(kHandle / 2.0, kHandle / 2.0), QSizeF(kHandle / 2.0, kHandle / 2.0)),
               Qt::white);
}

void ImageCropper::mousePressEvent(QMouseEvent *e)
{
    const double k = scale();
    const QRectF area = pictureArea();
    const QRectF frame(area.topLeft() + QPointF(_crop.topLeft()) * k, QSizeF(_crop.size()) * k);
    const QPointF at = e->position();
    // The grab zone is 48x48, centred on the corner and larger than the painted handle. It
    // overlaps the frame, so it must be tested before the move case.
    if (QRectF(frame.bottomRight() - QPointF(kHandle, kHandle), QSizeF(2 * kHandle, 2 * kHandle)).contains(at))
        _drag = Drag::corner;
    else if (frame.contains(at))
        _drag = Drag::move;
    else
        _drag = Drag::none;
    _pressAt = at;
    _pressCrop = _crop;
}

void ImageCropper::mouseMoveEvent(QMouseEvent *e)
{
    if (_drag == Drag::none)
        return;
    const QPointF d = (e->position() - _pressAt) / scale();
    // Starting from the pressed crop rather than the current one keeps rounding and edge clamping
    // from accumulating during a drag.
    QRect r = _pressCrop;
    if (_drag == Drag::move) {
        r.translate(d.toPoint());
    } else {
        r.setWidth(std::max(1, int(_pressCrop.width() + d.x())));
        r.setHeight(std::max(1, int(_pressCrop.height() + d.y())));
        // Capping at the picture's edge here keeps the top-left fixed; otherwise setCropRect would
        // slide the frame left or up to fit the larger size.
        r.setWidth(std::min(r.width(), _image.width() - r.left()));
        r.setHeight(std::min(r.height(), _image.height() - r.top()));
    }
    setCropRect(r);
}

void ImageCropper::mouseReleaseEvent(QMouseEvent *) { _drag = Drag::none; }
