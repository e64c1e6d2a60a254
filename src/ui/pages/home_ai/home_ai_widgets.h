#pragma once
// Small pieces the AI home pages share: a tappable area, the rotating refresh icon, a gradient
// card and the figure rule of the eye.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class HomeTapArea : public QWidget {
    Q_OBJECT
public:
    explicit HomeTapArea(std::function<void()> onTap, QWidget *parent = nullptr);
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

public:
    // A vertical gradient and a corner radius drawn under the children; none when colors is empty.
    QList<QColor> colors;
    int radius = 0;
    // A picture of the project's set filling the area inside the same corners, drawn in place of colors.
    QString backgroundSvg;

private:
    std::function<void()> _onTap;
};

// An SVG icon of the project, turned by angle (0..1 of a full turn).
class HomeSpinnerIcon : public QWidget {
    Q_OBJECT
public:
    HomeSpinnerIcon(const QString &svgName, int side, QWidget *parent = nullptr);
    void setTurn(double turn);
    double turn() const { return _turn; }
    // The colour the icon is drawn in; its own colours without one.
    std::optional<QColor> tint;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _name;
    double _turn = 0;
};
