#pragma once
#include <QColor>
#include <QWidget>

class QVariantAnimation;

// Paints the spinner ring: a sweep of the colour from clear to solid about the middle of the box's
// right edge.
class Arc2Painter {
public:
    static void paint(QPainter &p, const QSizeF &size, const QColor &color, double strokeWidth);
};

// The default spinner: one clockwise turn every 900 ms while shown.
class CustomLoader : public QWidget {
    Q_OBJECT
public:
    explicit CustomLoader(QSize size = QSize(30, 30), double strokeWidth = 3, QColor color = Qt::white,
                          QWidget *parent = nullptr);
    QSize sizeHint() const override { return _size; }
    QColor color() const { return _color; }
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QSize _size;
    double _stroke;
    QColor _color;
    double _turn = -1; // -1 .. 0 of a turn
    QVariantAnimation *_anim;
};
