#pragma once
// Small pieces the cashier's pop-ups share: labels in the program's font, a rounded card, and
// closing the route a view stands in.
#include <QColor>
#include <QString>
#include <QWidget>

class IKeyEventHandler;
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

// A pop-up that was covered takes the keys again once the route above it has gone (the scope of
// the closed one would otherwise stay current, or none).
void listenAgainWhenOnTop(IKeyEventHandler *scope);

// Pops the route of w when it is the top one; false when it was not.
bool closeOwnRoute(const QWidget *w);

} // namespace CashierViewKit
