/*
 * Sets the colours of the program in two ways. applyRootTheme changes the application palette,
 * which widgets take their colours from, while usePrimaryColour gives a single control a proxy
 * style that paints its checked box itself and leaves other drawing to the base style.
 */
#include "ui/view/base/root_theme.h"

#include "common/style/i_colors.h"
#include "ui/component/i_widgets/app_style_proxy.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

void applyRootTheme()
{
    QPalette p = QApplication::palette();
    const QColor main = IColors::c_main_default();
    QColor selection = main;
    selection.setAlpha(60);
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Highlight, selection);
    p.setColor(QPalette::HighlightedText, IColors::c_text_title());
    p.setColor(QPalette::Link, main);
    // One theme, light and dark alike.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Highlight, selection);
    QApplication::setPalette(p);
}

namespace {

class PrimaryColourStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Unchecked and partly checked boxes lack State_On, so they keep the base style's look, as
        // do all other primitives.
        if (element != PE_IndicatorCheckBox || !(option->state & State_On)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Inset by half a pixel on each side: an option rect of 16 by 16 at the origin gives a box
        // of 15 by 15 starting at 0.5.
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = IColors::c_main_default();
        // A disabled box gets a fainter fill; the tick below stays fully white.
        if (!(option->state & State_Enabled))
            fill.setAlpha(110);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, 2, 2);
        QPainterPath tick;
        // The tick's three points are fractions of the box, so it grows with the indicator. In the
        // 15 pixel box they fall at about (3.8, 8.3), (6.95, 11.3) and (12.2, 5).
        tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        // An eighth of the box's width, 1.875 for 15 pixels, but at least 1.5, which takes over
        // below a width of 12.
        painter->setPen(QPen(Qt::white, qMax(1.5, box.width() / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
        painter->restore();
    }
};

} // namespace

void usePrimaryColour(QWidget *control)
{
    // QWidget::setStyle takes no ownership, so the style has to outlive the control.
    if (control)
        control->setStyle(appStyleProxy<PrimaryColourStyle>());
}
