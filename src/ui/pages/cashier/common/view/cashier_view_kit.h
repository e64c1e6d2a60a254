#pragma once
// Small pieces the cashier's pop-ups share: labels in the program's font, a rounded card, and
// closing the route a view stands in.
#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class Route;

namespace CashierViewKit {

QLabel *label(const QString &text, int px, QColor color, int weight = 400, QWidget *parent = nullptr);
// Rich text of plain pieces, each in its colour (escaped).
QString colored(const QString &text, QColor color);

// A filled rounded box that its children sit on.
class RoundedCard : public QWidget {
public:
    explicit RoundedCard(QColor fill = Qt::white, double radius = 12, QWidget *parent = nullptr);
    void setFill(QColor fill)
    {
        _fill = fill;
        update();
    }
    void setBorder(QColor border, double width = 1)
    {
        _border = border;
        _borderWidth = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor _fill;
    QColor _border = Qt::transparent;
    double _borderWidth = 0;
    double _radius;
};

// Pops the route of w when it is the top one; false when it was not.
bool closeOwnRoute(const QWidget *w);

} // namespace CashierViewKit
