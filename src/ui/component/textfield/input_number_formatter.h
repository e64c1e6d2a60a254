#pragma once
#include <QRegularExpression>
#include <QString>
#include <optional>

// What an edit formatter sees of a text field: its text and its selection (-1 when none).
struct TextEditingValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;

    static TextEditingValue collapsed(const QString &text, int offset) { return {text, offset, offset}; }
    bool operator==(const TextEditingValue &) const = default;
};

// One step of a text field's formatter chain: answers an edit with the value the field takes.
class TextInputFormatter {
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                              const TextEditingValue &newValue) const = 0;
};

struct InputNumberFormatterArgs {
    int decimalLimit = 2;
    int integerLimit = 9;
    std::optional<double> maxValue;
    std::optional<double> minValue;
    bool onlyRetainValidBit = false;
    bool signed_ = false;
};

// The edit test of every amount, price and quantity entry. An edit is taken whole or refused whole;
// the text is never repaired. Immutable after construction, so one instance may serve many fields.
class InputNumberFormatter : public TextInputFormatter {
public:
    // Throws std::invalid_argument when a given bound lies outside the default bounds.
    explicit InputNumberFormatter(const InputNumberFormatterArgs &args = {});

    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
    // The text test alone: whether an edit to this text is taken.
    bool accepts(const QString &text) const;

    double mineMaxValue() const { return _maxValue.value_or(_defaultMaxValue); }
    double mineMinValue() const { return _minValue.value_or(_defaultMinValue); }

    int decimalLimit() const { return _decimalLimit; }
    int integerLimit() const { return _integerLimit; }
    std::optional<double> maxValue() const { return _maxValue; }
    std::optional<double> minValue() const { return _minValue; }
    bool onlyRetainValidBit() const { return _onlyRetainValidBit; }
    bool isSigned() const { return _signed; }
    // The system keyboard for a field under this formatter: numbers with a decimal point, and a
    // sign key for a signed one.
    Qt::InputMethodHints keyboardHints() const
    {
        return _signed ? Qt::ImhFormattedNumbersOnly : Qt::ImhFormattedNumbersOnly | Qt::ImhPreferNumbers;
    }

private:
    void _installDefaultMaxMinValue();
    bool rangeTest(const QString &text) const;
    bool decimalTest(const QString &text) const;

    int _decimalLimit;
    int _integerLimit;
    std::optional<double> _maxValue;
    std::optional<double> _minValue;
    bool _onlyRetainValidBit;
    bool _signed;
    int _mineIntegerLimit;
    QRegularExpression _regExp;
    double _defaultMaxValue = 0;
    double _defaultMinValue = 0;
};

// Filtering formatters of plain digit fields: they drop what does not match instead of refusing.
class InputFormatter {
public:
    static const TextInputFormatter &onlyNumber();      // [0-9]
    static const TextInputFormatter &onlyNumberPoint(); // [0-9.]
};
