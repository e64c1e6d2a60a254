#pragma once
#include "ui/component/toast/loading/loading_box_set.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class TextBlock;

// The loading or toast box: a layer over the page (leaving the top strip and 16 on either side
// free) with the box centred in it.
class CustomLoadingStack : public QWidget {
    Q_OBJECT
public:
    explicit CustomLoadingStack(LoadingBoxSet set, QWidget *parent = nullptr);
    ~CustomLoadingStack() override;

    const LoadingBoxSet &boxSet() const { return _set; }
    QWidget *indicator() const { return _indicator; }
    QRect boxRect() const { return _box; }
    // Fits the layer into the area of its host.
    void fitInto(const QRect &area);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void layoutBox();

    LoadingBoxSet _set;
    QPointer<QWidget> _indicator;
    std::unique_ptr<TextBlock> _text;
    QRect _box;
    QRectF _textRect;
    QImage _shadow;
    QSize _shadowFor;
};
