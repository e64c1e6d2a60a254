#pragma once
// What a loading box shows, apart from the widgets that draw it: the manager keeps one and the
// controllers that ask for a box include no widget header through it.
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

struct LoadingBoxSet {
    double topStrip = 0;
    bool passThrough = true;
    QString text;
    // Builds the indicator above the text; empty means none.
    std::function<QWidget *(QWidget *parent)> indicator;
    // The fraction a progress box's bar fills to; the next progress box on it starts from there.
    std::optional<double> progress;
    QColor boxColor = QColor::fromRgba(0xBA000000);
    QColor shadowColor = QColor(0, 0, 0, 66); // black at 26 %
    QColor textColor = Qt::white;
};
