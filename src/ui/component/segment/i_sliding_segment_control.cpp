/*
 * Draws equally wide labels on a rounded track and slides a thumb under the selected one. Mouse
 * input is turned into a segment index and handed to userChose, which does not move the thumb by
 * itself: the subclass answers with slideTo, which updates _selected and animates _position.
 * _position runs from 0 at the first segment to 1 at the last and is turned into pixels only when
 * the thumb is drawn. setLabels has to come first, since it measures the segment size that drawing
 * and hit testing rely on.
 */
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/accessible/component_accessible.h"

#include "common/style/i_colors.h"
#include "ui/component/i_widgets/i_box_decoration.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {

TextStyle baseStyle()
{
    TextStyle s;
    s.color = IColors::c_text_black();
    s.fontSize = 14;
    s.fontWeight = 400;
    s.fontFamily = TextSet::textFontFamily();
    return s;
}

// Fields set in over replace those of base, the rest stay: a set with only a font size keeps the
// black colour and weight 400.
TextStyle overlay(TextStyle base, const std::optional<TextStyleSet> &over)
{
    if (!over)
        return base;
    if (over->color)
        base.color = *over->color;
    if (over->fontSize)
        base.fontSize = fontSizeValue(*over->fontSize);
    if (over->fontWeight)
        base.fontWeight = TextSet::_toSystemWeightFromCustomWeight(over->fontWeight, WhatSet::normal);
    if (over->fontFamily)
        base.fontFamily = *over->fontFamily;
    if (over->height)
        base.height = *over->height;
    if (over->decoration)
        base.decoration = *over->decoration;
    return base;
}

TextBlock blockOf(const TextSet &set)
{
    return TextBlock({TextSpan{set.text, TextSet::toTextStyleFromTextSet(set), false, std::nullopt}},
                     TextSet::toStrutStyleFromTextSet(set), Qt::AlignHCenter, TextOverflow::visible, 1);
}

constexpr double kDragSlop = 4;

} // namespace

ISlidingSegmentBase::ISlidingSegmentBase(const SegmentLook &look, QWidget *parent) : QWidget(parent), _look(look)
{
    componentAccessible::install();
    _anim = new QVariantAnimation(this);
    _anim->setEasingCurve(QEasingCurve::Linear);
    // A negative duration is not valid for the animation, so it becomes 0, which makes slideTo
    // jump.
    _anim->setDuration(std::max(0, _look.duration));
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _position = v.toDouble();
        update();
    });
    setCursor(Qt::PointingHandCursor);
}

ISlidingSegmentBase::~ISlidingSegmentBase() { _anim->stop(); }

bool ISlidingSegmentBase::isSliding() const { return _anim->state() == QAbstractAnimation::Running; }

// _selected changes when a slide starts, so the label styles switch at once and do not wait for
// the thumb. An index out of range gives empty text.
TextSet ISlidingSegmentBase::labelSet(int index) const
{
    const bool sel = index == _selected;
    const TextStyle style = overlay(baseStyle(), sel ? _look.selectedTextStyle : _look.unselectedTextStyle);
    return TextSet::toTextSetFromTextStyle(index >= 0 && index < count() ? _labels.at(index) : QString(), style);
}

// Labels 30 and 50 wide with 12 of padding on both sides give segments of 74 and a widget of 148.
// The segment callback runs last, when the sizes it reports are final.
void ISlidingSegmentBase::measure()
{
    // Every segment takes the size of the widest label, so every label fits.
    const TextStyle style = overlay(baseStyle(), _look.selectedTextStyle);
    double w = 0, h = 0;
    for (const QString &l : _labels) {
        const QSizeF s = blockOf(TextSet::toTextSetFromTextStyle(l, style)).naturalSize();
        w = std::max(w, s.width());
        h = std::max(h, s.height());
    }
    _itemSize = QSizeF(w + _look.padding.left() + _look.padding.right(), h + _look.padding.top() + _look.padding.bottom());
    const QSizeF c = containerSize();
    setFixedSize(int(std::ceil(c.width())), int(std::ceil(c.height())));
    if (_onSegmentBuilt)
        for (int i = 0; i < count(); ++i)
            _onSegmentBuilt(i, segmentRect(i));
}

void ISlidingSegmentBase::setLabels(const QStringList &labels, int selected)
{
    _labels = labels;
    // An unknown value arrives as -1 and becomes 0. The inner max keeps the upper bound at 0 when
    // there are no labels, as std::clamp needs bounds in order.
    _selected = std::clamp(selected, 0, std::max(0, count() - 1));
    _anim->stop();
    _position = positionOf(_selected);
    measure();
    updateGeometry();
    update();
}

// The slide starts from the present _position, so a new choice during a slide carries on from
// where the thumb is. With three segments, index 1 means a target of 0.5.
void ISlidingSegmentBase::slideTo(int index)
{
    if (index < 0 || index >= count())
        return;
    _selected = index;
    _anim->stop();
    _anim->setStartValue(_position);
    _anim->setEndValue(positionOf(index));
    if (_anim->duration() == 0) {
        _position = positionOf(index);
        update();
        return;
    }
    _anim->start();
    update();
}

QSize ISlidingSegmentBase::sizeHint() const
{
    const QSizeF c = containerSize();
    return QSize(int(std::ceil(c.width())), int(std::ceil(c.height())));
}

// Right to left mirrors the slots: of three segments, index 0 takes slot 2.
QRectF ISlidingSegmentBase::segmentRect(int index) const
{
    const double w = _itemSize.width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int slot = rtl ? count() - 1 - index : index;
    return QRectF(slot * w, 0, w, _itemSize.height());
}

// With three segments of 74 and _position 0.5, the shift is 0.5 * 2 * 74 = 74, the left edge of
// the middle segment. An inset of 2 then gives x 76 and width 70.
QRectF ISlidingSegmentBase::thumbRect() const
{
    const double w = _itemSize.width();
    const double shift = _position * std::max(0, count() - 1) * w;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = rtl ? (count() - 1) * w - shift : shift;
    const double in = _look.thumbInset;
    return QRectF(x + in, in, w - 2 * in, _itemSize.height() - 2 * in);
}

void ISlidingSegmentBase::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(QPointF(0, 0), containerSize());
    const QPainterPath clip = IBoxDecoration::roundedPath(track, IBoxDecoration::borderRadius(ICorner::all, _look.borderRadius));
    p.setClipPath(clip);
    p.fillPath(clip, _look.backgroundColor);

    const QRectF thumb = thumbRect();
    const auto thumbRadii = IBoxDecoration::borderRadius(ICorner::all, std::max(0.0, _look.borderRadius - _look.thumbInset));
    const QPainterPath thumbPath = IBoxDecoration::roundedPath(thumb, thumbRadii);
    // The blur is built from nested fills, widest first, each with an equal share of the alpha.
    // With blur 3 and alpha 0.3, the outer rim gets one layer of 0.1 and the area next to the
    // thumb gets all three.
    if (_look.thumbShadow) {
        const SegmentThumbShadow &s = *_look.thumbShadow;
        const int steps = int(std::ceil(s.blur));
        if (steps <= 0) {
            p.fillPath(thumbPath.translated(s.offset), s.color);
        } else {
            QColor c = s.color;
            c.setAlphaF(c.alphaF() / steps);
            for (int i = steps; i >= 1; --i)
                p.fillPath(IBoxDecoration::roundedPath(thumb.adjusted(-i, -i, i, i).translated(s.offset), thumbRadii), c);
        }
    }
    p.fillPath(thumbPath, _look.thumbColor);

    for (int i = 0; i < count(); ++i) {
        const QRectF r = segmentRect(i).marginsRemoved(QMarginsF(_look.padding));
        blockOf(labelSet(i)).paint(p, r, true);
    }
}

// The right edge is excluded, so a point on a border belongs to one segment only.
int ISlidingSegmentBase::indexAt(double x) const
{
    const double w = _itemSize.width();
    if (w <= 0)
        return -1;
    for (int i = 0; i < count(); ++i) {
        const QRectF r = segmentRect(i);
        if (x >= r.left() && x < r.right())
            return i;
    }
    return -1;
}

// Left to right, pos comes to x / w: with w 74, x 160 gives 2.16 and index 2. Right to left it
// comes to count - x / w, so x 10 of three segments gives 2.86, also index 2. Outside the track
// the last choice stays.
void ISlidingSegmentBase::dragTo(double x)
{
    const double w = _itemSize.width();
    if (w <= 0 || _pressIndex < 0)
        return;
    // x is taken from the left edge of the segment the drag started on.
    const double local = x - segmentRect(_pressIndex).left();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double pos = rtl ? (w * _pressIndex - local) / w + 1 : (w * _pressIndex + local) / w;
    if (pos < 0 || pos >= count())
        return;
    const int index = int(std::floor(pos));
    if (index != _selected)
        userChose(index);
}

void ISlidingSegmentBase::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    _pressIndex = indexAt(e->position().x());
    _pressX = e->position().x();
    _dragging = false;
}

void ISlidingSegmentBase::mouseMoveEvent(QMouseEvent *e)
{
    if (_pressIndex < 0 || !(e->buttons() & Qt::LeftButton))
        return;
    if (!_dragging && std::abs(e->position().x() - _pressX) < kDragSlop)
        return;
    _dragging = true;
    dragTo(e->position().x());
}

// A drag has already made its choices on the way, so its release adds none. A tap counts only if
// it ends on the segment it began on.
void ISlidingSegmentBase::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    const int pressed = _pressIndex;
    _pressIndex = -1;
    if (_dragging || pressed < 0)
        return;
    if (indexAt(e->position().x()) == pressed && pressed != _selected)
        userChose(pressed);
}
