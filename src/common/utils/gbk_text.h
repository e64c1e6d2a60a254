#pragma once
// Text for GBK printers (receipts, labels). "¥" is not in GBK and a plain converter silently
// turns it into "?", so it is written as the full-width "￥"; any other character GBK lacks
// prints as a visible "□" instead of vanishing.
#include <QByteArray>
#include <QString>

class GbkText {
public:
    static QByteArray encode(const QString &text);
    // Appends the GBK form of text to out (no allocation for the common ASCII run).
    static void append(QByteArray &out, const QString &text);
    static constexpr char kPlaceholder[] = "\xA1\xF5"; // □
};
