#pragma once
// Label commands for printers that speak TSPL. Here the builder mostly serves for the label's
// wrapping budget and its line splitting, which the printed task and the label card share.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TSPLTextOptions {
    int x = 0;
    int y = 0;
    int rotation = 0;
    int xScale = 1;
    int yScale = 1;
    QString language; // "zh-TW" picks the traditional font
    bool wordWrap = false;
    int maxLines = 0; // 0: every line
};

class TSPL {
public:
    // Width and height of the label in millimetres. Not above 0: std::invalid_argument
    // ("纸张宽高必须大于0").
    TSPL(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Dots a line may take: width × 4 − 24.
    int wrapWidth() const { return _wrapWidth; }
    // Units per line at scale 1 (a Chinese character is one unit, anything else half).
    int budget() const { return _wrapWidth / 12; }
    const QByteArray &bytes() const { return _bytes; }

    // maxLines above 0 stops the walk once that many lines are made: the rest of a long text is
    // never read.
    static QStringList _splitText(const QString &text, double budget, int maxLines = 0);
    // The first `count` lines at the label's budget joined by "\n"; 0 keeps them all.
    QString getLimitLinesText(const QString &text, int count) const;

    // One TEXT command, or one per wrapped line.
    void text(const QString &content, const TSPLTextOptions &options = TSPLTextOptions());
    void cmd(const QString &command) { write(command + QLatin1Char('\n')); }
    void write(const QString &value);
    // GBK bytes; "¥" becomes "￥" and characters GBK lacks become "□", never a silent "?".
    static QByteArray _encodeString(const QString &value);

    static bool isEAN13(const QString &code);

private:
    int _width;
    int _height;
    int _wrapWidth;
    QByteArray _bytes;
};
