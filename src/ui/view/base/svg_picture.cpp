#include "ui/view/base/svg_picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#ifndef ORVANE_SVG_AS_PNG
#include <QSvgRenderer>

struct SvgPicture::Impl {
    QSvgRenderer renderer;
};

bool SvgPicture::load(const QString &path) { return _d->renderer.load(path); }
bool SvgPicture::load(const QByteArray &bytes) { return _d->renderer.load(bytes); }
bool SvgPicture::isValid() const { return _d->renderer.isValid(); }
QSize SvgPicture::defaultSize() const { return _d->renderer.defaultSize(); }
void SvgPicture::render(QPainter *painter, const QRectF &bounds) const { _d->renderer.render(painter, bounds); }
QRectF SvgPicture::viewBoxF() const { return _d->renderer.viewBoxF(); }
QRectF SvgPicture::boundsOnElement(const QString &id) const { return _d->renderer.boundsOnElement(id); }
void SvgPicture::render(QPainter *painter, const QString &id, const QRectF &bounds) const
{
    _d->renderer.render(painter, id, bounds);
}
QString SvgPicture::styleSheetPath(const QString &path) { return path; }

#else
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace {
QList<QSize> sizesOf(const QJsonArray &pngs)
{
    QList<QSize> out;
    for (const QJsonValue &v : pngs)
        out.append(QSize(v.toArray().at(0).toInt(), v.toArray().at(1).toInt()));
    std::sort(out.begin(), out.end(), [](QSize a, QSize b) { return a.height() < b.height(); });
    return out;
}

QRectF rectOf(const QJsonArray &a) { return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble()); }

struct SvgPart {
    QRectF bounds; // in the picture's units
    QList<QSize> sizes;
};

// What the build rendered of one SVG: its own size, the PNGs' sizes and its parts with an id.
struct SvgPngs {
    QSize own;
    QList<QSize> sizes;
    QRectF viewBox;
    QHash<QString, SvgPart> parts;
};

const QHash<QString, SvgPngs> &svgPngIndex()
{
    static const QHash<QString, SvgPngs> index = [] {
        QHash<QString, SvgPngs> out;
        QFile f(QStringLiteral(":/svg_png/sizes.json"));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QJsonObject all = QJsonDocument::fromJson(f.readAll()).object();
        for (auto it = all.begin(); it != all.end(); ++it) {
            const QJsonObject o = it.value().toObject();
            const QJsonArray own = o.value(QStringLiteral("size")).toArray();
            SvgPngs e;
            e.own = QSize(own.at(0).toInt(), own.at(1).toInt());
            e.sizes = sizesOf(o.value(QStringLiteral("png")).toArray());
            e.viewBox = o.contains(QStringLiteral("viewBox")) ? rectOf(o.value(QStringLiteral("viewBox")).toArray())
                                                              : QRectF(QPointF(0, 0), QSizeF(e.own));
            const QJsonObject parts = o.value(QStringLiteral("parts")).toObject();
            for (auto p = parts.begin(); p != parts.end(); ++p) {
                const QJsonObject part = p.value().toObject();
                e.parts.insert(p.key(), SvgPart{rectOf(part.value(QStringLiteral("bounds")).toArray()),
                                                sizesOf(part.value(QStringLiteral("png")).toArray())});
            }
            out.insert(it.key(), e);
        }
        return out;
    }();
    return index;
}

// ":/assets/x.svg" and "qrc:/assets/x.svg" name the resource "/assets/x.svg".
QString resourceKey(const QString &path)
{
    if (path.startsWith(QLatin1String("qrc:")))
        return path.mid(4);
    if (path.startsWith(QLatin1Char(':')))
        return path.mid(1);
    return path;
}

QString pngPath(const QString &key, QSize size)
{
    return QStringLiteral(":/svg_png%1.%2x%3.png").arg(key).arg(size.width()).arg(size.height());
}

// The PNG of sizes nearest at or above what bounds take on the painter's device.
void drawNearest(QPainter *painter, const QRectF &bounds, const QList<QSize> &sizes, const QString &base)
{
    if (sizes.isEmpty() || bounds.isEmpty())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QTransform &t = painter->worldTransform();
    const qreal needed = bounds.height() * ratio * std::hypot(t.m12(), t.m22());
    QSize pick = sizes.last();
    for (QSize s : sizes)
        if (s.height() >= needed - 0.5) {
            pick = s;
            break;
        }
    const QImage image(pngPath(base, pick));
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(bounds, image);
    painter->restore();
}
} // namespace

struct SvgPicture::Impl {
    QString key;
    const SvgPngs *pngs = nullptr;
};

bool SvgPicture::load(const QString &path)
{
    _d->key = resourceKey(path);
    auto it = svgPngIndex().constFind(_d->key);
    _d->pngs = it == svgPngIndex().constEnd() ? nullptr : &*it;
    return _d->pngs != nullptr;
}

bool SvgPicture::load(const QByteArray &)
{
    _d->pngs = nullptr;
    return false;
}

bool SvgPicture::isValid() const { return _d->pngs != nullptr; }
QSize SvgPicture::defaultSize() const { return _d->pngs ? _d->pngs->own : QSize(); }

void SvgPicture::render(QPainter *painter, const QRectF &bounds) const
{
    if (_d->pngs)
        drawNearest(painter, bounds, _d->pngs->sizes, _d->key);
}

QRectF SvgPicture::viewBoxF() const { return _d->pngs ? _d->pngs->viewBox : QRectF(); }

QRectF SvgPicture::boundsOnElement(const QString &id) const
{
    return _d->pngs ? _d->pngs->parts.value(id).bounds : QRectF();
}

void SvgPicture::render(QPainter *painter, const QString &id, const QRectF &bounds) const
{
    if (!_d->pngs)
        return;
    auto it = _d->pngs->parts.constFind(id);
    if (it != _d->pngs->parts.constEnd())
        drawNearest(painter, bounds, it->sizes, _d->key + QStringLiteral(".part-") + id);
}

QString SvgPicture::styleSheetPath(const QString &path)
{
    const QString key = resourceKey(path);
    auto it = svgPngIndex().constFind(key);
    if (it == svgPngIndex().constEnd() || it->sizes.isEmpty())
        return path;
    return pngPath(key, it->sizes.last());
}
#endif

SvgPicture::SvgPicture() : _d(std::make_unique<Impl>()) {}
SvgPicture::SvgPicture(const QString &path) : SvgPicture() { load(path); }
SvgPicture::~SvgPicture() = default;
SvgPicture::SvgPicture(SvgPicture &&) noexcept = default;
SvgPicture &SvgPicture::operator=(SvgPicture &&) noexcept = default;
