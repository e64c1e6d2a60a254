/*
 * Builds a label as TSPL command lines in GBK and splits text to the label's width. The
 * constructor writes the setup commands, then text adds its TEXT commands behind them through cmd
 * and write, which append to one buffer. _splitText does the wrapping both for printed text and
 * for getLimitLinesText, which only returns the lines.
 */
#include "ui/pages/func_module/print/common/tspl.h"

#include "common/utils/gbk_text.h"
#include "common/utils/mine_log_util.h"

#include <stdexcept>

namespace {

bool tsplFullUnit(char16_t c) { return (c >= 0x4E00 && c <= 0x9FA5) || (c >= 0xFF00 && c <= 0xFFEF); }

} // namespace

TSPL::TSPL(int width, int height) : _width(width), _height(height), _wrapWidth(width * 4 - 24)
{
    // Checked before the first command. A width of 40 mm gives a wrap width of 40 × 4 - 24 = 136
    // and a budget of 11 units.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("纸张宽高必须大于0");
    cmd(QStringLiteral("SIZE %1 mm,%2 mm").arg(width).arg(height));
    cmd(QStringLiteral("DIRECTION 1"));
    cmd(QStringLiteral("REFERENCE 0,0"));
    cmd(QStringLiteral("SET PEEL OFF"));
    cmd(QStringLiteral("SET TEAR ON"));
    cmd(QStringLiteral("CLS"));
}

QStringList TSPL::_splitText(const QString &text, double budget, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || budget <= 0)
        return lines;
    QString line;
    double count = 0;
    for (const QChar ch : text) {
        const double unit = tsplFullUnit(ch.unicode()) ? 1.0 : 0.5;
        count += unit;
        // With a budget of 2, two Latin letters and one Chinese character fill a line (0.5 + 0.5 +
        // 1); the next character opens another. A character over the budget by itself still gets a
        // line.
        if (count > budget && !line.isEmpty()) {
            lines << line;
            line.clear();
            if (maxLines > 0 && lines.size() >= maxLines)
                return lines;
            count = unit;
        }
        line += ch;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString TSPL::getLimitLinesText(const QString &text, int count) const
{
    return _splitText(text, budget(), count).join(QLatin1Char('\n'));
}

void TSPL::text(const QString &content, const TSPLTextOptions &o)
{
    const QString font = o.language == QLatin1String("zh-TW") ? QStringLiteral("TST24.BF2") : QStringLiteral("TSS24.BF2");
    const QString params = QStringLiteral("\"%1\",%2,%3,%4").arg(font).arg(o.rotation).arg(o.xScale).arg(o.yScale);
    const auto line = [&](int y, QString value) {
        value = GbkText::printable(value); // a line break would end the command early
        value.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        cmd(QStringLiteral("TEXT %1,%2,%3,\"%4\"").arg(o.x).arg(y).arg(params, value));
    };
    if (!o.wordWrap) {
        line(o.y, content);
        return;
    }
    // A scale below 1 counts as 1, which also keeps the division below from dividing by zero. At
    // scale 2, a wrap width of 136 gives 136 / 24 = 5 units.
    const int scale = o.xScale > 0 ? o.xScale : 1;
    const QStringList lines = _splitText(content, double(_wrapWidth / (scale * 12)), o.maxLines);
    int y = o.y;
    for (int i = 0; i < lines.size(); ++i) {
        if (o.maxLines > 0 && i >= o.maxLines)
            break;
        line(y, lines.at(i));
        // Each line moves down by its scaled height of 24 plus 2 dots, 26 at scale 1.
        y += o.yScale * 24 + 2;
    }
}

void TSPL::write(const QString &value)
{
    MineLogUtil::log(QStringLiteral("write value----- ") + value);
    _bytes += _encodeString(value);
}

QByteArray TSPL::_encodeString(const QString &value) { return GbkText::encode(value); }

bool TSPL::isEAN13(const QString &code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        const QChar c = code.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (i < 12)
            sum += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // For 1234567890128 the weighted sum is 92, and 10 - 2 = 8 matches the last digit. The outer %
    // 10 turns 10 into 0 when the sum ends in 0.
    return (10 - sum % 10) % 10 == code.at(12).unicode() - '0';
}
