#pragma once
// The colours the AI features share.
#include <QColor>
#include <QList>

struct AIHelper {
    // The fill of AI buttons and bars, left to right: E45CE1 to 7281FC.
    static QList<QColor> mainGradientColors() { return {QColor(0xE4, 0x5C, 0xE1), QColor(0x72, 0x81, 0xFC)}; }
    // The caret of the AI text fields.
    static QColor mainColor() { return QColor(Qt::black); }
};
