#pragma once
// A number drawn as seven-segment digits, the look of a scale's display.
#include <QColor>
#include <QWidget>

class LedNumberView : public QWidget {
    Q_OBJECT
public:
    explicit LedNumberView(int digitHeight, QColor color, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return _text; }
    QSize sizeHint() const override;
    // The segments lit for a character (bit 0 top, then clockwise, bit 6 the middle); 0 for others.
    static int segmentsOf(QChar c);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int digitWidth() const { return _height * 6 / 10; }
    QString _text;
    int _height;
    QColor _color;
};
