#pragma once
// The look the first-generation recognition pages share: the AI colours, the tinted card they sit
// on, plain labels and the buttons.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class ICustomButton;
class QLabel;

namespace aiv1 {

enum class ButtonLook { gradient, main, whiteMain, whiteLine };
ICustomButton *button(const QString &text, const QString &objectName, ButtonLook look, std::function<void()> onTap, bool enable,
                      QWidget *parent);
QLabel *label(const QString &text, const QString &objectName, const QString &style, QWidget *parent);

// A rounded card on the AI background picture "icon_ai_bg".
class Card : public QWidget {
public:
    explicit Card(QWidget *parent = nullptr, int radius = 12);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int _radius;
};

// A rounded box of one colour, optionally with only its top or bottom corners rounded.
class RoundBox : public QWidget {
public:
    enum class Corners { all, top, bottom, none };
    RoundBox(QColor fill, int radius, Corners corners, QWidget *parent = nullptr, QColor line = QColor());

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor _fill, _line;
    int _radius;
    Corners _corners;
};

} // namespace aiv1
