#pragma once
// The root of a window laid out against a design size: its texts scale by the smaller of the two
// factors (window width over design width, window height over design height), and its content
// lays itself out again whenever that scale changes.
#include <QSize>
#include <QWidget>
#include <functional>

class ScreenSizeAdapter : public QWidget {
    Q_OBJECT
public:
    // child is taken over and fills the adapter; relayout (may be empty) builds it again at the
    // new text scale.
    ScreenSizeAdapter(QSize designSize, QWidget *child, std::function<void()> relayout, QWidget *parent = nullptr);
    ~ScreenSizeAdapter() override;

    QSize designSize() const { return _design; }
    QWidget *child() const { return _child; }
    // Takes the text scale of a window of this size at once, before the adapter is laid out (the
    // first pages are built before the window first shows).
    void adaptTo(QSize size);
    // The text scale for a window size: the smaller of width over design width and height over
    // design height (1 without a design size or a window size).
    static double textScaleFor(QSize size, QSize designSize);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QSize _design;
    QWidget *_child;
    std::function<void()> _relayout;
    double _applied = 1;
};
