/*
 * Gives scroll bars a proxy style that copies the track from a cached picture. install sets the
 * one shared style object on a bar; at each paint drawComplexControl finds the track in
 * QPixmapCache or draws it there, copies it into place and has the base style draw the other parts
 * over it.
 */
#include "ui/component/i_widgets/gui_thread_paint_view.h"

#include "ui/component/i_widgets/app_style_proxy.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>

namespace {

class TrackOnceStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        // The cast gives null for an option of another kind. Such calls, and bars with no track to
        // draw or no area, go to the base style unchanged.
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || !painter || !(bar->subControls & SC_ScrollBarGroove) ||
            bar->rect.isEmpty())
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        // The style draws the track first and the slider and the buttons over it: the same two
        // layers, the first one copied.
        QStyleOptionSlider track = *bar;
        track.subControls = SC_ScrollBarGroove;
        // Drawn at the origin, so the picture does not depend on where the bar lies; drawPixmap
        // puts it in its place.
        track.rect.moveTo(0, 0);
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Size, pixel ratio, state and palette are part of the key, so a disabled or recoloured
        // bar gets a picture of its own. The style's address keeps the pictures of different style
        // objects apart.
        const QString key = QStringLiteral("orvane-scrollbar-track-%1-%2-%3-%4-%5-%6-%7-%8")
                                .arg(quintptr(this))
                                .arg(track.rect.width())
                                .arg(track.rect.height())
                                .arg(dpr)
                                .arg(int(track.orientation))
                                .arg(track.state.toInt() ^ (int(track.direction) << 28))
                                .arg(track.activeSubControls.toInt())
                                .arg(track.palette.cacheKey());
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap(track.rect.size() * dpr);
            picture.setDevicePixelRatio(dpr);
            picture.fill(Qt::transparent);
            QPainter pp(&picture);
            QProxyStyle::drawComplexControl(control, &track, &pp, widget);
            pp.end();
            // The cache may drop a picture at any time; the local one is drawn either way, and a
            // later miss only draws the track again.
            QPixmapCache::insert(key, picture);
        }
        // A copy pixel for pixel: smoothing would send it through the pool's fills again.
        const QTransform t = painter->deviceTransform();
        // At a pixel ratio of 2, a 10 by 200 track has a 20 by 400 picture, and a painter scale of
        // 2 maps it pixel to pixel. Under another scale the painter's smoothing setting stays as
        // it was.
        const bool oneToOne = t.type() <= QTransform::TxScale && qFuzzyCompare(t.m11(), dpr) && qFuzzyCompare(t.m22(), dpr);
        painter->save();
        if (oneToOne)
            painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawPixmap(bar->rect.topLeft(), picture);
        painter->restore();
        QStyleOptionSlider rest = *bar;
        rest.subControls &= ~SC_ScrollBarGroove;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }
};

} // namespace

void GuiThreadPaint::install(QScrollBar *bar)
{
    if (bar)
        bar->setStyle(appStyleProxy<TrackOnceStyle>());
}
