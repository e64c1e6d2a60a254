#pragma once
// The root of a window laid out against a design size: its texts scale with the window against
// that size (by the smaller of the two factors, or by the width alone), and its content lays
// itself out again whenever that scale changes.
#include <QSize>
#include <QWidget>
#include <functional>

class ScreenSizeAdapter : public QWidget {
    Q_OBJECT
public:
    enum class TextScale {
        smallerFactor, // the smaller of width over design width and height over design height
        byWidth,       // width over design width, whatever the height
    };

    // child is taken over and fills the adapter; relayout (may be empty) builds it again at the
    // new text scale.
    ScreenSizeAdapter(QSize designSize, QWidget *child, std::function<void()> relayout, QWidget *parent = nullptr,
                      TextScale rule = TextScale::smallerFactor);
    ~ScreenSizeAdapter() override;

    QSize designSize() const { return _design; }
    QWidget *child() const { return _child; }
    // Takes the text scale of a window of this size at once, before the adapter is laid out (the
    // first pages are built before the window first shows).
    void adaptTo(QSize size);
    // The text scale for a window size by the rule (1 without a design size or a window size).
    static double textScaleFor(QSize size, QSize designSize, TextScale rule = TextScale::smallerFactor);
    TextScale textScaleRule() const { return _rule; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QSize _design;
    QWidget *_child;
    std::function<void()> _relayout;
    TextScale _rule;
    double _applied = 1;
};
