// SvgPicture for a build without Qt SVG (the Windows client): the pictures come rendered to PNG at
// build time (tools/render_icons) in a ladder of sizes beside an index of their sizes, view boxes
// and parts. A drawing takes the smallest rendering that covers its device pixels, so nothing is
// drawn larger than it was rendered.
#include "ui/view/base/svg_picture.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>

namespace {

// One drawable image in several pixel sizes. The order of the ladder matters: pick takes the first
// size that is large enough, so sizes have to run from small to large.
struct Rendering {
    QString file; // the ladder's files: file + "@WxH.png"
    QList<QSize> ladder;
};

// What the index tells about one picture. Each part is kept under its id with its bounds and a
// ladder of its own.
struct Entry {
    QSize size;
    QRectF viewBox;
    Rendering whole;
    QHash<QString, QPair<QRectF, Rendering>> parts;
};

// Reads a list of [width, height] pairs; a missing or non-numeric value becomes 0.
QList<QSize> sizesOf(const QJsonArray &a)
{
    QList<QSize> out;
    for (const QJsonValue &v : a)
        out << QSize(v.toArray().at(0).toInt(), v.toArray().at(1).toInt());
    return out;
}

// The order is x, y, width, height. An absent array gives an empty rectangle, as missing values
// read as 0.
QRectF rectOf(const QJsonArray &a) { return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble()); }

// The index of a folder's renderings, read once.
const QJsonObject &indexOf(const QString &folder)
{
    // An index that cannot be read is stored as an empty object, so its file is not tried again in
    // this process. The returned reference should be used at once, since a later insertion may
    // move the entries.
    static QHash<QString, QJsonObject> indexes;
    auto it = indexes.find(folder);
    if (it == indexes.end()) {
        QJsonObject index;
        QFile f(folder + QStringLiteral("/index.json"));
        if (f.open(QIODevice::ReadOnly))
            index = QJsonDocument::fromJson(f.readAll()).object();
        it = indexes.insert(folder, index);
    }
    return *it;
}

// Chooses a size from the ladder and returns its image, from the pixmap cache where possible. The
// result is null when the ladder is empty or the file does not load.
QImage pick(const Rendering &r, QSizeF devicePx)
{
    if (r.ladder.isEmpty())
        return {};
    // Stands when no size covers the request, and the painter then scales the last one up.
    QSize chosen = r.ladder.last();
    for (QSize s : r.ladder) {
        // Half a pixel of slack absorbs fractions: with sizes 24 and 48, a request for 24.4 still
        // takes 24, while 24.6 takes 48. Both sides have to fit.
        if (s.width() + 0.5 >= devicePx.width() && s.height() + 0.5 >= devicePx.height()) {
            chosen = s;
            break;
        }
    }
    const QString path = r.file + QStringLiteral("@%1x%2.png").arg(chosen.width()).arg(chosen.height());
    QPixmap cached;
    if (QPixmapCache::find(path, &cached))
        return cached.toImage();
    QImage img(path);
    // A failed load is not cached, so the next draw tries the file again.
    if (!img.isNull())
        QPixmapCache::insert(path, QPixmap::fromImage(img));
    return img;
}

void draw(QPainter *painter, const Rendering &r, const QRectF &bounds)
{
    if (!painter || bounds.isEmpty())
        return;
    // The painter's transform leaves out the device pixel ratio, so it is multiplied in. Bounds of
    // 24 by 24 under a scale of 1.5 on a display with ratio 2 ask for 72 by 72 pixels. Under
    // rotation the enclosing rectangle counts.
    const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRectF device = painter->transform().mapRect(bounds);
    const QImage img = pick(r, device.size() * dpr);
    if (img.isNull())
        return;
    // The caller's hint is put back after the drawing.
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(bounds, img);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace

struct SvgPicture::Impl {
    bool valid = false;
    Entry entry;
};

bool SvgPicture::load(const QString &path)
{
    // Cleared first, so a failed load leaves the picture invalid even if an earlier one succeeded.
    // The old entry may remain, but the accessors check this flag.
    _d->valid = false;
    const QFileInfo info(path);
    // The folder selects the index and the file name the entry: "icons/a.svg" is looked up as
    // "a.svg" in "icons/index.json".
    const QJsonObject e = indexOf(info.path()).value(info.fileName()).toObject();
    if (e.isEmpty())
        return false;
    Entry &entry = _d->entry;
    const QJsonArray size = e.value(QStringLiteral("size")).toArray();
    entry.size = QSize(size.at(0).toInt(), size.at(1).toInt());
    entry.viewBox = rectOf(e.value(QStringLiteral("viewBox")).toArray());
    entry.whole = Rendering{path, sizesOf(e.value(QStringLiteral("ladder")).toArray())};
    // The entry is reused by a second load, and parts of the former picture must not stay.
    entry.parts.clear();
    const QJsonObject parts = e.value(QStringLiteral("parts")).toObject();
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const QJsonObject part = it.value().toObject();
        entry.parts.insert(it.key(), {rectOf(part.value(QStringLiteral("bounds")).toArray()),
                                      Rendering{path + QLatin1Char('~') + it.key(), sizesOf(part.value(QStringLiteral("ladder")).toArray())}});
    }
    // Validity rests on the whole picture's ladder; parts alone are not enough.
    _d->valid = !entry.whole.ladder.isEmpty();
    return _d->valid;
}

// An SVG received whole has no rendering made at build time.
bool SvgPicture::load(const QByteArray &)
{
    _d->valid = false;
    return false;
}

bool SvgPicture::isValid() const { return _d->valid; }
QSize SvgPicture::defaultSize() const { return _d->valid ? _d->entry.size : QSize(); }
void SvgPicture::render(QPainter *painter, const QRectF &bounds) const
{
    if (_d->valid)
        draw(painter, _d->entry.whole, bounds);
}
QRectF SvgPicture::viewBoxF() const { return _d->valid ? _d->entry.viewBox : QRectF(); }
QRectF SvgPicture::boundsOnElement(const QString &id) const
{
    // An unknown id gives an empty rectangle.
    return _d->valid ? _d->entry.parts.value(id).first : QRectF();
}
void SvgPicture::render(QPainter *painter, const QString &id, const QRectF &bounds) const
{
    if (_d->valid && _d->entry.parts.contains(id))
        draw(painter, _d->entry.parts.value(id).second, bounds);
}

SvgPicture::SvgPicture() : _d(std::make_unique<Impl>()) {}
SvgPicture::SvgPicture(const QString &path) : SvgPicture() { load(path); }
SvgPicture::~SvgPicture() = default;
SvgPicture::SvgPicture(SvgPicture &&) noexcept = default;
SvgPicture &SvgPicture::operator=(SvgPicture &&) noexcept = default;
