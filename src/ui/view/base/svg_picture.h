#pragma once
// An SVG picture drawn by the pages through Qt Svg's renderer.
#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

class SvgPicture {
public:
    SvgPicture();
    explicit SvgPicture(const QString &path);
    ~SvgPicture();
    SvgPicture(SvgPicture &&) noexcept;
    SvgPicture &operator=(SvgPicture &&) noexcept;

    bool load(const QString &path);
    // An SVG received whole (a network picture).
    bool load(const QByteArray &bytes);
    bool isValid() const;
    QSize defaultSize() const;
    void render(QPainter *painter, const QRectF &bounds) const;
    // The picture's own units and the parts with an id, drawn apart.
    QRectF viewBoxF() const;
    QRectF boundsOnElement(const QString &id) const;
    void render(QPainter *painter, const QString &id, const QRectF &bounds) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};
