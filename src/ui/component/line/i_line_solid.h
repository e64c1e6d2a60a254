/*
 * Declares a separator widget set up once, at construction, from one struct for the line and one
 * for the space around it.
 */
#pragma once
#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

struct LineSet {
    double indent = 0;
    double endIndent = 0;
    double height = 1;
    // Caps the length that remains after both indents; absent, the line fills it.
    std::optional<double> maxExtent;
    std::optional<QColor> color; // absent: IColors::c_line

    static LineSet defSet() { return LineSet{}; }
};

struct ILineSolidArgs {
    // Stays unpainted, unlike the padding, which takes the background colour.
    QMargins margin;
    QMargins padding;
    std::optional<QColor> backgroundColor; // absent: white
    Qt::Orientation axis = Qt::Horizontal;
    LineSet lineSet = LineSet::defSet();
};

// The separator line.
class ILineSolid : public QWidget {
    Q_OBJECT
public:
    explicit ILineSolid(const ILineSolidArgs &args = {}, QWidget *parent = nullptr);
    // The rectangle the line fills, in this control's coordinates.
    QRectF lineRect() const;
    QColor lineColor() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ILineSolidArgs _args;
};
