/*
 * Shared look of the first-generation recognition pages: a factory for buttons and one for labels,
 * and two painted backgrounds. Card clips a drawing to rounded corners, while RoundBox fills a
 * plain colour with a chosen set of corners rounded and an optional outline.
 */
#include "ui/pages/ai/recognition/v1/ai_v1_widgets.h"

#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/view/base/svg_picture.h"
#include "ui/pages/shared/ai_helper.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace aiv1 {

ICustomButton *button(const QString &text, const QString &objectName, ButtonLook look, std::function<void()> onTap, bool enable,
                      QWidget *parent)
{
    ICustomButtonArgs a;
    a.text = text;
    a.height = 44;
    // Half the height of 44, so the ends are full half circles.
    a.radius = 22;
    a.enable = enable;
    a.onTap = std::move(onTap);
    TextStyleSet style;
    switch (look) {
    case ButtonLook::gradient:
        a.backgroundColors = AIHelper::mainGradientColors();
        style.color = QColor(Qt::white);
        break;
    case ButtonLook::main:
        // This look fades its own fill to 40 % when disabled; the others leave the disabled state
        // to ICustomButton.
        a.backgroundColors = {enable ? IColors::c_main_default() : IColors::c_main_default(Opa::p40)};
        style.color = QColor(Qt::white);
        break;
    case ButtonLook::whiteMain:
        a.backgroundColors = {QColor(Qt::white)};
        a.borderColor = AIHelper::mainColor();
        style.color = AIHelper::mainColor();
        break;
    case ButtonLook::whiteLine:
        a.backgroundColors = {QColor(Qt::white)};
        a.borderColor = IColors::c_line();
        style.color = IColors::c_text_title();
        break;
    }
    a.textStyleSet = style;
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(objectName);
    return b;
}

QLabel *label(const QString &text, const QString &objectName, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setStyleSheet(style);
    return l;
}

Card::Card(QWidget *parent, int radius) : QWidget(parent), _radius(radius) {}

void Card::paintEvent(QPaintEvent *)
{
    // Loaded at the first paint and then shared by all cards.
    static const SvgPicture background(IImage::loadSvgProvider(QStringLiteral("icon_ai_bg")).path);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), _radius, _radius);
    // The clip has to be set before rendering, or the drawing would cover the corners.
    p.setClipPath(path);
    background.render(&p, QRectF(rect()));
}

RoundBox::RoundBox(QColor fill, int radius, Corners corners, QWidget *parent, QColor line)
    : QWidget(parent), _fill(fill), _line(line), _radius(radius), _corners(corners)
{
}

void RoundBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1 wide pen stays inside the widget: at width 100 the path runs from 0.5
    // to 99.5 and the line covers 0 to 100.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    const double rad = _corners == Corners::none ? 0 : _radius;
    path.addRoundedRect(r, rad, rad);
    // Square off the corners that stay sharp.
    if (_corners == Corners::top)
        path.addRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
    else if (_corners == Corners::bottom)
        path.addRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2));
    // The rounded shape and the added half overlap. Winding fill keeps the overlap filled, where
    // the default odd-even rule would cut it out, and simplified() merges both so that no line
    // crosses the middle.
    path.setFillRule(Qt::WindingFill);
    p.fillPath(path.simplified(), _fill);
    // An invalid colour means no outline.
    if (_line.isValid()) {
        p.setPen(QPen(_line, 1));
        p.drawPath(path.simplified());
    }
}

} // namespace aiv1
