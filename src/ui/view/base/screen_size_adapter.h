#pragma once
// The root of a window laid out against a design size: its texts scale by the window's width over
// the design width, and its content lays itself out again whenever the window's size changes.
#include <QSize>
#include <QWidget>
#include <functional>

class ScreenSizeAdapter : public QWidget {
    Q_OBJECT
public:
    // child is taken over and fills the adapter; relayout builds it again at the new text scale.
    ScreenSizeAdapter(QSize designSize, QWidget *child, std::function<void()> relayout, QWidget *parent = nullptr);
    ~ScreenSizeAdapter() override;

    QSize designSize() const { return _design; }
    QWidget *child() const { return _child; }
    // The text scale for a width: width over the design width (1 without a design width).
    static double textScaleFor(int width, QSize designSize);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QSize _design;
    QWidget *_child;
    std::function<void()> _relayout;
    double _applied = 1;
};
