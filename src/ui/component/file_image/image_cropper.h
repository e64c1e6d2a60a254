#pragma once
// The picture cropper: the picture fitted into the dialog with a crop frame that can be moved
// and resized by its corners; square-locked or free. The cropped picture is written to the cache.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <optional>

class ImageCropper : public QDialog {
    Q_OBJECT
public:
    ImageCropper(const QImage &image, bool isSquare, QWidget *parent = nullptr);

    // The crop frame in picture pixels.
    QRect cropRect() const { return _crop; }
    void setCropRect(const QRect &rect); // kept inside the picture, square when locked
    bool isSquare() const { return _square; }
    QImage cropped() const { return _image.copy(_crop); }

    // The open cropper, if any (tests and the hotkeys of the page below).
    static ImageCropper *current();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QRectF pictureArea() const;
    double scale() const;
    QPointF toPicture(const QPointF &p) const;

    QImage _image;
    bool _square;
    QRect _crop;
    enum class Drag { none, move, corner } _drag = Drag::none;
    QPointF _pressAt;
    QRect _pressCrop;
};
