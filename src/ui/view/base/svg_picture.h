#pragma once
// An SVG picture drawn by the pages: Qt Svg's renderer where the program has Qt Svg; where its
// target has none (a Windows build), the PNGs the build rendered from the same SVG on the build
// machine (tools/svg_png), the nearest size at or above what is drawn.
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
    // An SVG received whole (a network picture); false without Qt Svg.
    bool load(const QByteArray &bytes);
    bool isValid() const;
    QSize defaultSize() const;
    void render(QPainter *painter, const QRectF &bounds) const;
    // The picture's own units and the parts with an id, drawn apart.
    QRectF viewBoxF() const;
    QRectF boundsOnElement(const QString &id) const;
    void render(QPainter *painter, const QString &id, const QRectF &bounds) const;

    // The address of a picture for a style sheet's url(): the SVG itself, or its largest PNG.
    static QString styleSheetPath(const QString &path);

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};
