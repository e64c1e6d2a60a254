/*
 * Two small widgets that paint themselves. HomeTapArea reports a tap through its callback and
 * draws either a picture or a gradient under its children; HomeSpinnerIcon draws an icon at the
 * angle last given to setTurn, leaving the timing of the rotation to its user.
 */
#include "ui/pages/home_ai/home_ai_widgets.h"

#include "ui/component/file_image/i_image.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

HomeTapArea::HomeTapArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void HomeTapArea::tap()
{
    if (_onTap)
        _onTap();
}

void HomeTapArea::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the area and released outside does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void HomeTapArea::paintEvent(QPaintEvent *)
{
    if (!backgroundSvg.isEmpty()) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect(), radius, radius);
        p.setClipPath(path);
        // Rendered at physical pixels: a 24 px side at ratio 2 asks for 48.
        p.drawPixmap(rect(), IImage::renderedSvg(backgroundSvg, size() * devicePixelRatioF()));
        return;
    }
    if (colors.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    // Colours are spread evenly: three land at 0, 0.5 and 1. A single colour goes to 0, which
    // avoids dividing by zero.
    for (int i = 0; i < colors.size(); ++i)
        g.setColorAt(colors.size() == 1 ? 0 : double(i) / (colors.size() - 1), colors.at(i));
    QPainterPath path;
    path.addRoundedRect(rect(), radius, radius);
    p.fillPath(path, g);
}

HomeSpinnerIcon::HomeSpinnerIcon(const QString &svgName, int side, QWidget *parent) : QWidget(parent), _name(svgName)
{
    setFixedSize(side, side);
}

void HomeSpinnerIcon::setTurn(double turn)
{
    _turn = turn;
    update();
}

void HomeSpinnerIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap pm = IImage::renderedSvg(_name, size() * devicePixelRatioF(), tint);
    // Moves the origin to the centre and back, so the icon turns in place and not around its top
    // left corner.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(_turn * 360.0);
    p.translate(-width() / 2.0, -height() / 2.0);
    p.drawPixmap(rect(), pm);
}
