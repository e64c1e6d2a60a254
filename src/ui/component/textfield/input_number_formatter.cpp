/*
 * Decides what number fields accept, one edit at a time. InputNumberFormatter takes or refuses an
 * edit whole: accepts checks characters, sign and leading zeros, decimalTest adds the checks for a
 * text with a point, and a text that passes ends in rangeTest. The constructor derives default
 * bounds from the digit limits before it looks at the given bounds, because those are checked
 * against the defaults. The filtering formatters instead drop single characters and shift the
 * selection to match.
 */
#include "ui/component/textfield/input_number_formatter.h"

#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"

#include <stdexcept>

namespace {

double readLenient(const QString &text) { return Check::checkDoubleValue(Json(text.toStdString())); }

// Keeps the characters that match, with the caret kept beside the same remaining characters.
class FilteringFormatter : public TextInputFormatter {
public:
    explicit FilteringFormatter(QString pattern) : _re(std::move(pattern)) {}

    TextEditingValue formatEditUpdate(const TextEditingValue &, const TextEditingValue &newValue) const override
    {
        QString out;
        int base = newValue.selectionBase, extent = newValue.selectionExtent;
        int newBase = base, newExtent = extent;
        for (int i = 0; i < newValue.text.size(); ++i) {
            const QChar c = newValue.text.at(i);
            // The pattern sees one UTF-16 unit at a time, so it must describe a single character.
            // With digits only, "1a2" and the caret at 3 become "12" and 2, because the dropped
            // character lay before the caret. A selection of -1 stays -1.
            if (_re.match(QString(c)).hasMatch()) {
                out += c;
                continue;
            }
            if (i < base)
                --newBase;
            if (i < extent)
                --newExtent;
        }
        return {out, base < 0 ? base : newBase, extent < 0 ? extent : newExtent};
    }

private:
    QRegularExpression _re;
};

} // namespace

// The length tests count the minus as a character, so a signed field gets one place more: an
// integerLimit of 9 allows 10, the sign and nine digits.
InputNumberFormatter::InputNumberFormatter(const InputNumberFormatterArgs &a)
    : _decimalLimit(a.decimalLimit), _integerLimit(a.integerLimit), _maxValue(a.maxValue), _minValue(a.minValue),
      _onlyRetainValidBit(a.onlyRetainValidBit), _signed(a.signed_),
      _mineIntegerLimit(a.signed_ ? a.integerLimit + 1 : a.integerLimit),
      _regExp(a.signed_ ? QStringLiteral("^[0-9.-]$") : QStringLiteral("^[0-9.]$"))
{
    _installDefaultMaxMinValue();
    if (_maxValue && INumber::compare(*_maxValue, _defaultMaxValue) == Compare::AMoreThanB)
        throw std::invalid_argument(
            (QStringLiteral("设置的最大值不能大于默认最大值") + Check::doubleToString(_defaultMaxValue)).toStdString());
    if (_minValue && INumber::compare(*_minValue, _defaultMinValue) == Compare::ALessThanB)
        throw std::invalid_argument(
            (QStringLiteral("设置的最小值不能小于默认最小值") + Check::doubleToString(_defaultMinValue)).toStdString());
    if (_minValue) {
        MineLogUtil::log(QStringLiteral("signed signed: ") + (_signed ? "true" : "false"));
        MineLogUtil::log(QStringLiteral("signed signed2: ") + (*_minValue < 0 ? "true" : "false"));
    }
}

void InputNumberFormatter::_installDefaultMaxMinValue()
{
    // Nines only as far as a double still tells them apart; a limit past that names no bound digits.
    QString text;
    // Limits of 9 and 2 build "999999999.99"; a signed field takes its negative as the lower
    // bound, an unsigned one 0. A limit outside its range adds no digits, so 0 and 2 build ".99".
    if (_integerLimit >= 1 && _integerLimit <= 15)
        text = QString(_integerLimit, QLatin1Char('9'));
    text += QLatin1Char('.');
    if (_decimalLimit >= 1 && _decimalLimit <= 10)
        text += QString(_decimalLimit, QLatin1Char('9'));
    _defaultMaxValue = readLenient(text);
    _defaultMinValue = _signed ? -_defaultMaxValue : 0;
}

bool InputNumberFormatter::rangeTest(const QString &text) const
{
    // Both bounds are inclusive, and a given bound replaces the default one.
    const double value = readLenient(text);
    if (INumber::compare(value, mineMaxValue()) == Compare::AMoreThanB)
        return false;
    if (INumber::compare(value, mineMinValue()) == Compare::ALessThanB)
        return false;
    return true;
}

bool InputNumberFormatter::decimalTest(const QString &text) const
{
    if (_decimalLimit == 0)
        return false;
    if (text.count(QLatin1Char('.')) > 1)
        return false;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // The index of the point equals the number of characters before it, sign included.
    if (point > _mineIntegerLimit)
        return false;
    // "12.345" gives 6 - 2 - 1 = 3 decimals, too many for a limit of 2. "12." gives 0 and passes
    // this step, so that typing can go on.
    const qsizetype decimals = text.size() - point - 1;
    MineLogUtil::log(QStringLiteral("小数后位数") + QString::number(decimals));
    if (decimals > _decimalLimit)
        return false;
    return rangeTest(text);
}

bool InputNumberFormatter::accepts(const QString &text) const
{
    MineLogUtil::log(QStringLiteral("_mineIntegerLimit: ") + QString::number(_mineIntegerLimit));
    if (text.isEmpty())
        return true;
    // This tests characters one by one; their order and number are left to the checks below.
    for (QChar c : text)
        if (!_regExp.match(QString(c)).hasMatch())
            return false;
    const bool hasPoint = text.contains(QLatin1Char('.'));
    if (text.startsWith(QLatin1Char('-'))) {
        if (text.count(QLatin1Char('-')) > 1)
            return false;
        if (text.contains(QStringLiteral("-.")))
            return false;
        if (!hasPoint) {
            // "-0" is let past as the way to "-0.5", but "-05" is refused.
            if (text.startsWith(QStringLiteral("-0")) && text.size() > 2)
                return false;
            if (text.size() > _mineIntegerLimit)
                return false;
            return rangeTest(text);
        }
        return decimalTest(text);
    }
    if (text.contains(QLatin1Char('-')))
        return false;
    if (!hasPoint) {
        // A lone "0" gets past so that "0.5" can be typed; "05" is refused.
        if (text.startsWith(QLatin1Char('0')) && text.size() > 1)
            return false;
        if (text.size() > _mineIntegerLimit)
            return false;
        return rangeTest(text);
    }
    if (text.startsWith(QLatin1Char('.')))
        return false;
    return decimalTest(text);
}

TextEditingValue InputNumberFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                        const TextEditingValue &newValue) const
{
    // Clearing the field skips the range test, so it works even when the minimum is above 0. The
    // result carries no selection.
    if (newValue.text.isEmpty()) {
        MineLogUtil::log(QStringLiteral("_mineIntegerLimit: ") + QString::number(_mineIntegerLimit));
        return TextEditingValue{};
    }
    // A refusal returns the old value with its selection, which is how _runFormatters recognises
    // it and stops.
    return accepts(newValue.text) ? newValue : oldValue;
}

const TextInputFormatter &InputFormatter::onlyNumber()
{
    // Built on first use and shared by all callers. A shared_ptr made from this reference for a
    // formatter list must not delete it.
    static const FilteringFormatter f(QStringLiteral("^[0-9]$"));
    return f;
}

const TextInputFormatter &InputFormatter::onlyNumberPoint()
{
    static const FilteringFormatter f(QStringLiteral("^[0-9.]$"));
    return f;
}
