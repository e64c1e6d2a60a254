/*
 * Shows pictures one page at a time on a dark backdrop, and provides the thumbnail that opens
 * them. Painting drives loading: paintEvent() asks picture() for the current page and its
 * neighbours, and a picture that is not there yet becomes a progress ring. Press, move and release
 * share one drag offset, and the release decides between closing, turning the page and sliding
 * back. The thumbnail's look exists both as a widget and as a static painter.
 */
#include "ui/component/photos/i_browser_photos.h"

#include "common/style/i_colors.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

IBrowserPhotosPage::IBrowserPhotosPage(const QStringList &paths, int initialIndex, QWidget *parent) : QWidget(parent)
{
    // Empty paths are dropped first, so initialIndex counts in the filtered list: with "", "a",
    // "b" and index 1 the browser starts at "b".
    for (const QString &p : paths)
        if (!p.isEmpty())
            _pages << p;
    // The inner qMax keeps the upper bound at 0 for an empty list; picture() then returns a null
    // image for index 0.
    _currentIndex = qBound(0, initialIndex, qMax(0, int(_pages.size()) - 1));
    setFocusPolicy(Qt::StrongFocus);
    load(_currentIndex);
}

QImage IBrowserPhotosPage::loadLocalOrPackaged(const QString &path, QWidget *target)
{
    const QString t = path.trimmed();
    // A picture not uploaded yet is a local file; load it as one, not as a packaged image name.
    if (QFileInfo(t).isAbsolute() && QFileInfo::exists(t)) {
        QImage img(t);
        // A file that exists but cannot be decoded falls through to the image provider.
        if (!img.isNull())
            return img;
    }
    return IImage::loadImageProvider(t, target);
}

QImage IBrowserPhotosPage::picture(int index) const
{
    if (const auto it = _images.constFind(index); it != _images.constEnd())
        return *it;
    if (index < 0 || index >= _pages.size())
        return {};
    // A web picture comes from the shared cache; until it lands the page repaints as it loads.
    const QImage img = loadLocalOrPackaged(_pages[index], const_cast<IBrowserPhotosPage *>(this));
    // Null results are not cached, so the next repaint asks again and picks up a picture that has
    // landed meanwhile.
    if (!img.isNull())
        _images.insert(index, img);
    return img;
}

double IBrowserPhotosPage::fractionOf(int index) const
{
    const QString path = _pages.value(index).trimmed();
    // A total of 0 counts as nothing loaded, which also avoids dividing by zero; 300 of 1200 gives
    // 0.25.
    if (const auto progress = IImage::networkProgress(path))
        return progress->second > 0 ? qBound(0.0, double(progress->first) / double(progress->second), 1.0) : 0.0;
    return isLoaded(index) ? 1.0 : 0.0;
}

// Called for picture()'s side effect: it fills the cache or starts a web load.
void IBrowserPhotosPage::load(int index) { picture(index); }

double IBrowserPhotosPage::minScale() const
{
    const QImage img = picture(_currentIndex);
    if (img.isNull() || width() <= 0 || height() <= 0)
        return 0.9;
    // The tighter side decides: a 2000x1000 picture on a 1000x800 page fits at min(0.5, 0.8) =
    // 0.5, so the minimum scale is 0.45.
    const double fit = qMin(double(width()) / img.width(), double(height()) / img.height());
    return 0.9 * fit;
}

void IBrowserPhotosPage::goToPage(int index)
{
    const int i = qBound(0, index, qMax(0, int(_pages.size()) - 1));
    if (i == _currentIndex)
        return;
    _currentIndex = i;
    // Zoom is not carried over: the new page starts at its own minimum. A call that stays on the
    // same page has returned above and keeps its zoom.
    _scale = -1;
    load(i);
    update();
}

void IBrowserPhotosPage::zoomBy(double factor)
{
    // A negative scale means no zoom yet, so the first step starts from the minimum: 0.45 * 1.15 =
    // 0.5175.
    const double now = _scale < 0 ? minScale() : _scale;
    _scale = qMax(minScale(), now * factor); // no upper limit
    update();
}

void IBrowserPhotosPage::close()
{
    // Pops only while this page's own route is in front, so a route opened above it is not closed
    // instead.
    if (Route *route = Route::of(this); route && route->navigator() && route->isCurrent())
        route->navigator()->pop();
}

void IBrowserPhotosPage::resizeEvent(QResizeEvent *)
{
    // A larger window can raise the minimum above the current zoom. An unset scale needs no
    // change, since painting computes the fit afresh.
    if (_scale >= 0)
        _scale = qMax(_scale, minScale());
}

void IBrowserPhotosPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, 230));
    // Neighbours are drawn so they slide in during a drag, and this also requests their pictures
    // early. With no pages the upper bound is -1 and the loop is skipped.
    for (int i = qMax(0, _currentIndex - 1); i <= qMin(int(_pages.size()) - 1, _currentIndex + 1); ++i) {
        // With a width of 800 and a drag of -200, the next page is shifted by 600, so its left 200
        // pixels are visible.
        const double shift = (i - _currentIndex) * width() + _dragX;
        const QImage img = picture(i);
        const QPointF centre(width() / 2.0 + shift, height() / 2.0);
        if (img.isNull()) {
            // The loaded share of the picture: 0 until the first report.
            const QRectF ring(centre - QPointF(10, 10), QSizeF(20, 20));
            p.setPen(QPen(QColor(255, 255, 255, 60), 2));
            p.drawEllipse(ring);
            p.setPen(QPen(Qt::white, 2));
            // Qt counts arc angles in sixteenths of a degree: the arc starts at the top and
            // negative spans run clockwise, so a quarter loaded is -1440.
            p.drawArc(ring, 90 * 16, -int(fractionOf(i) * 360 * 16));
            continue;
        }
        const double fit = qMin(double(width()) / img.width(), double(height()) / img.height()) * 0.9;
        // Zoom applies to the current page alone; neighbours keep their fitting size.
        const double s = (i == _currentIndex && _scale >= 0) ? _scale : fit;
        const QSizeF size(img.width() * s, img.height() * s);
        p.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), img);
    }
}

void IBrowserPhotosPage::mousePressEvent(QMouseEvent *e)
{
    _pressed = true;
    _pressPos = e->position();
    _pressTime.start();
    _dragX = 0;
}

void IBrowserPhotosPage::mouseMoveEvent(QMouseEvent *e)
{
    if (!_pressed)
        return;
    _dragX = e->position().x() - _pressPos.x();
    update();
}

void IBrowserPhotosPage::mouseReleaseEvent(QMouseEvent *e)
{
    _pressed = false;
    const double dx = e->position().x() - _pressPos.x();
    _dragX = 0;
    if (qAbs(dx) < 8) {
        // A tap anywhere closes the browser; a long press does nothing.
        if (_pressTime.isValid() && _pressTime.elapsed() < kLongPressMs)
            close();
        // Drops the few pixels of shift a short move may have left on screen.
        update();
        return;
    }
    // On a 1000 wide page the drag must exceed 200; dragging left goes to the next page.
    if (qAbs(dx) > width() / 5.0)
        goToPage(_currentIndex + (dx < 0 ? 1 : -1));
    // Needed even when the page does not change, so a short swipe, or one past either end, slides
    // back.
    update();
}

void IBrowserPhotosPage::wheelEvent(QWheelEvent *e)
{
    // The two factors are reciprocal, so a step in and a step out cancel unless the minimum stops
    // the latter.
    zoomBy(e->angleDelta().y() > 0 ? 1.15 : 1 / 1.15);
}

IBrowserPhotosCell::IBrowserPhotosCell(const QStringList &paths, std::optional<double> size, QWidget *parent)
    : QWidget(parent), _paths(paths)
{
    const double side = size.value_or(56);
    setFixedSize(int(side), int(side));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _image = IImage::load(_paths.value(0), {.fit = BoxFit::contain, .iconSize = QSizeF(side, side), .isSmall = true},
                          this);
    // Lets clicks reach the cell itself, whose mouseReleaseEvent() opens the browser.
    _image->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(_image);
    QPainterPath clip; // the picture is clipped to the rounded square
    clip.addRoundedRect(QRectF(0, 0, side, side), 5, 5);
    // A mask is used because clipping in the cell's own painter would not affect the child image
    // widget.
    setMask(QRegion(clip.toFillPolygon().toPolygon()));
}

bool IBrowserPhotosCell::tap() { return open(_paths); }

bool IBrowserPhotosCell::open(const QStringList &paths)
{
    // Only the first entry decides, and value(0) is also empty for an empty list, so neither case
    // opens a browser.
    if (paths.value(0).isEmpty())
        return false;
    iShowCommonAlert(new IBrowserPhotosPage(paths, 0), {.barrierDismissible = true});
    return true;
}

void IBrowserPhotosCell::paint(QPainter &p, const QRectF &rect, const QStringList &paths, QWidget *target)
{
    // The painter is the caller's; restoring it keeps the clip and render hints from affecting
    // whatever is drawn next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect, 5, 5);
    p.fillPath(clip, IColors::c_line());
    // What the widget cell's IImage::load shows: the picture, or the placeholder.
    const QImage img = IImage::loadPicture(paths.value(0), rect.size(), true, target);
    if (!img.isNull()) {
        // Contained in the square, as the widget cell shows it.
        const QSizeF shown = QSizeF(img.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        const QRectF at(rect.center().x() - shown.width() / 2, rect.center().y() - shown.height() / 2, shown.width(), shown.height());
        // Intersecting keeps a clip the caller has already set, where replacing it could paint
        // outside that area.
        p.setClipPath(clip, Qt::IntersectClip);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(at, img);
    }
    p.restore();
}

void IBrowserPhotosCell::mouseReleaseEvent(QMouseEvent *e)
{
    // Releasing outside the cell cancels the tap.
    if (rect().contains(e->position().toPoint()))
        tap();
}

void IBrowserPhotosCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(clip, IColors::c_line());
}
