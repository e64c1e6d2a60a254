/*
 * Forwards the picture's calls to a QSvgRenderer held behind a pointer, so the header needs no Qt
 * Svg include. Loading replaces the renderer's content, and the other calls read it.
 */
#include "ui/view/base/svg_picture.h"

#include <QPainter>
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

SvgPicture::SvgPicture() : _d(std::make_unique<Impl>()) {}
SvgPicture::SvgPicture(const QString &path) : SvgPicture() { load(path); }
// The destructor and moves are defaulted here because unique_ptr needs the complete Impl to delete
// it. A moved-from picture holds no Impl and may just be destroyed or assigned to.
SvgPicture::~SvgPicture() = default;
SvgPicture::SvgPicture(SvgPicture &&) noexcept = default;
SvgPicture &SvgPicture::operator=(SvgPicture &&) noexcept = default;
