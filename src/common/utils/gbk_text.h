#pragma once
// Text for GBK printers (receipts, labels). "¥" is not in GBK and a plain converter silently
// turns it into "?", so it is written as the full-width "￥"; any other character GBK lacks
// prints as a visible "□" instead of vanishing. Text from outside (goods names, remarks) goes
// through printable() first: a control byte in it would be a printer command (drawer, cut, reset).
#include <QByteArray>
#include <QString>

class GbkText {
public:
    static QByteArray encode(const QString &text);
    // Appends the GBK form of text to out (no allocation for the common ASCII run).
    static void append(QByteArray &out, const QString &text);
    // The text with every control character (C0, DEL, C1; tab and line breaks too) as one blank,
    // so widths counted on the text still hold. keepLineFeeds lets "\n" through: a line feed is no
    // command, only a new row.
    static QString printable(const QString &text, bool keepLineFeeds = false);
    // An outside text as a print job takes it: at most kBoundUnits UTF-16 units and kBoundLines
    // lines, the rest replaced by "…", so a name or remark of megabytes prints in bounded time and
    // paper. Far above any name (50) or remark (200) the client lets one type; a text within both
    // bounds comes back unchanged. Reads no further than the bounds.
    static QString bounded(const QString &text);
    static constexpr qsizetype kBoundUnits = 256;
    static constexpr int kBoundLines = 16;
    static constexpr char kPlaceholder[] = "\xA1\xF5"; // □
};
