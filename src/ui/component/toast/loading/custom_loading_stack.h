#pragma once
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class TextBlock;

// What a loading box shows; the overlay builds the box from it.
struct LoadingBoxSet {
    double topStrip = 0;
    bool passThrough = true;
    QString text;
    // Builds the indicator above the text; empty means none.
    std::function<QWidget *(QWidget *parent)> indicator;
    QColor boxColor = QColor::fromRgba(0xBA000000);
    QColor shadowColor = QColor(0, 0, 0, 66); // black at 26 %
    QColor textColor = Qt::white;
};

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
};
