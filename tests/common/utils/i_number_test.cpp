/*
 * Checks the number helpers of INumber and the Decimal type through tables of inputs and the exact
 * texts they must give. The formatting tests take a double or a string through digit count,
 * rounding mode and thousands grouping; the calculation tests do the same after one operation on
 * two operands. Comparison tests pin down the tolerance within which two doubles count as equal,
 * and the last test covers Decimal by itself. The tests share no data, but the one on double
 * calculations switches the process-wide console log on and has to put it back.
 */
#include "common/utils/i_number.h"

#include "common/utils/decimal.h"
#include "common/utils/mine_log_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr auto Plain = RoundingMode::roundPlain;
constexpr auto Down = RoundingMode::roundDown;
constexpr auto Up = RoundingMode::roundUp;

// One row of the formatting table. The rows fill it by position, so the order of the fields must
// match the order in the braces.
struct FormatCase {
    // Number of decimals to keep. -1 leaves the value unrounded in the plain form, but with
    // grouping on it rounds to a whole number: 1234.5678 becomes "1,235".
    int digits;
    double x;
    RoundingMode mode;
    // Commas between groups of three digits. It also changes the padding after a step up: 1.295
    // rounded up to two decimals is "1.3" without it and "1.30" with it.
    bool thousandth;
    const char *expected;
};

// Binary doubles often sit just beside the decimal they were written as. 1.005 is stored slightly
// below itself, so plain rounding of the raw value would give 1.00 where 1.01 is wanted. The cut
// needs the same help: 0.29 * 100 is 28.999999999999996, and roundDown to no decimals must still
// give 29. A negative value that rounds to nothing loses its sign, as -0.001 does.
TEST(INumberFormat, DoubleNumber)
{
    const FormatCase cases[] = {
        // the bias against binary representation errors
        {2, 1.005, Plain, false, "1.01"},
        {2, 2.675, Plain, false, "2.68"},
        {2, -1.005, Plain, false, "-1.01"},
        {2, 1.235, Plain, false, "1.24"},
        {2, 12.3, Plain, false, "12.30"},
        {2, -0.001, Plain, false, "0.00"},
        {0, -0.4, Plain, false, "0"},
        {0, 2.5, Plain, false, "3"},
        {0, -2.5, Plain, false, "-3"},
        {2, 9.995, Plain, false, "10.00"},
        {2, 0.0, Plain, false, "0.00"},
        {3, 0.1 + 0.2, Plain, false, "0.300"},
        // exact binary halves far from 0, where the bias is lost: still away from zero
        {0, 2251799813685248.5, Plain, false, "2251799813685249"},
        // thousands form
        {2, 1234567.891, Plain, true, "1,234,567.89"},
        {0, 1234567.891, Plain, true, "1,234,568"},
        {2, -1234567.891, Plain, true, "-1,234,567.89"},
        {2, 123.0, Plain, true, "123.00"},
        {2, -0.001, Plain, true, "0.00"},
        {-1, 1234.5678, Plain, true, "1,235"},
        {2, 1.295, Up, true, "1.30"},
        // roundDown cuts towards zero
        {2, 1.239, Down, false, "1.23"},
        {0, 1.239, Down, false, "1"},
        {3, 1.5, Down, false, "1.500"},
        {2, -1.239, Down, false, "-1.23"},
        {0, 0.29 * 100, Down, false, "29"},
        {2, -0.001, Down, false, "0.00"},
        // roundUp goes away from zero when the first cut decimal is not 0
        {2, 1.231, Up, false, "1.24"},
        {1, 1.25, Up, false, "1.3"},
        {2, 1.2301, Up, false, "1.23"}, // only the first cut decimal counts
        {2, 1.2051, Up, false, "1.21"},
        {2, 1.23, Up, false, "1.23"},
        {2, 0.1 + 0.2, Up, false, "0.30"},
        {2, 123456.78, Up, false, "123456.78"},
        {0, 1.0, Up, false, "1"},
        {2, 0.0, Up, false, "0.00"},
        {2, -1.231, Up, false, "-1.24"},
        {2, 1.999, Up, false, "2"},
        {2, 1.295, Up, false, "1.3"}, // the stepped-up sum is written plainly
        // no rounding
        {-1, 0.1, Plain, false, "0.1"},
        {-1, 3.0, Plain, false, "3.0"},
        {-1, 1e-7, Plain, false, "1e-7"},
        // not numbers
        {2, std::numeric_limits<double>::quiet_NaN(), Plain, false, "NaN"},
        {2, std::numeric_limits<double>::infinity(), Down, true, "Infinity"},
    };
    // The non-finite rows show that digits, mode and grouping have no effect on NaN and Infinity,
    // which come out as words.
    for (const FormatCase &c : cases)
        EXPECT_EQ(INumber::formatDoubleNumber(c.digits, c.x, c.mode, c.thousandth), QLatin1String(c.expected))
            << c.digits << " " << c.x << " " << enumName(c.mode).toStdString() << " " << c.thousandth;
}

TEST(INumberFormat, DerivedForms)
{
    // Rounds as the plain form does, then drops the zeros that carry no value: 3.0 at two decimals
    // is 3.00 and ends as "3".
    EXPECT_EQ(INumber::formatDoubleInvalidDigits(2, 2.5), "2.5");
    EXPECT_EQ(INumber::formatDoubleInvalidDigits(2, 3.0), "3");
    EXPECT_EQ(INumber::formatDoubleInvalidDigits(1, 0.98 * 10), "9.8");
    EXPECT_EQ(INumber::formatDoubleInvalidDigits(2, -0.001), "0");

    EXPECT_DOUBLE_EQ(INumber::toDoubleFromDoubleNumber(2, 1.005), 1.01);
    // The first decimal cut from 1.21 is 1, not 0, so rounding up steps 1.2 to 1.3.
    EXPECT_DOUBLE_EQ(INumber::toDoubleFromDoubleNumber(1, 1.21, Up), 1.3);
    const double minusZero = INumber::toDoubleFromDoubleNumber(2, -0.001);
    // -0.0 compares equal to 0.0, so this check alone would let a minus zero pass; the sign bit
    // has to be tested as well.
    EXPECT_EQ(minusZero, 0.0);
    EXPECT_FALSE(std::signbit(minusZero));

    EXPECT_EQ(INumber::formatIntNumber(1234567), "1234567");
    // The sign is not counted as a digit, so the groups are the same as for the positive number.
    EXPECT_EQ(INumber::formatIntNumber(-1234567, true), "-1,234,567");
    EXPECT_EQ(INumber::formatIntNumber(123, true), "123");
}

// Commas and blanks are stripped before reading, so " 1 000.499 " is 1000.499 and gives "1000" at
// no decimals. Text that is empty or no number counts as zero and is still padded to the digits
// asked for.
TEST(INumberFormat, StringNumber)
{
    const struct {
        const char *text;
        int digits;
        const char *expected;
    } cases[] = {
        {"1,234.5", 2, "1234.50"}, {"", 2, "0.00"},      {"", 0, "0"},         {"abc", 2, "0.00"},
        {"1.005", 2, "1.01"},      {"-1.005", 2, "-1.01"}, {"2.675", 2, "2.68"}, {" 1 000.499 ", 0, "1000"},
        {"1e3", 1, "1000.0"},      {"-0.004", 2, "0.00"}, {"0.1", -1, "0.1"},   {"12.3456", 3, "12.346"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(INumber::formatStringNumber(QString::fromUtf8(c.text), c.digits), QLatin1String(c.expected))
            << c.text << " " << c.digits;

    // Unlike formatStringNumber, this form tells bad input from zero: empty text and "12a" give no
    // value instead of "0".
    EXPECT_EQ(INumber::formatStringInvalidDigits(QStringLiteral("1,234.500"), 2), QStringLiteral("1234.5"));
    EXPECT_EQ(INumber::formatStringInvalidDigits(QStringLiteral("3.999"), 2), QStringLiteral("4"));
    EXPECT_EQ(INumber::formatStringInvalidDigits(QStringLiteral("0.125"), 2), QStringLiteral("0.13"));
    // The exponent is written out here, while formatDoubleNumber gives "1e-7" for the same number
    // with -1 digits.
    EXPECT_EQ(INumber::formatStringInvalidDigits(QStringLiteral("1e-7"), -1), QStringLiteral("0.0000001"));
    EXPECT_EQ(INumber::formatStringInvalidDigits(QString(), 2), std::nullopt);
    EXPECT_EQ(INumber::formatStringInvalidDigits(QStringLiteral("12a"), 2), std::nullopt);
}

// With no operator passed, the two strings are added. An empty operand makes the whole result "0"
// and is not read as zero: "0.1" with "" is "0", not "0.1". Text that cannot be read gives no
// result at all.
TEST(INumberCalc, Strings)
{
    const struct {
        const char *a;
        const char *b;
        // No value here means the call must refuse the operands, which is a different outcome from
        // the "0" of an empty operand.
        std::optional<const char *> expected;
    } cases[] = {
        {"0.1", "0.2", "0.3"},          {"0.1", "", "0"},           {"", "5", "0"},
        {"1,000.25", "-0.25", "1000"},  {"1e2", "0.5", "100.5"},    {"-0.1", "0.1", "0"},
        {"99999999999999999.9", "0.1", "100000000000000000"},    {"abc", "1", std::nullopt},
        {"1", "1.2.3", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QString> r = INumber::toStringFromCalcStrings(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        if (c.expected)
            EXPECT_EQ(r, QString::fromUtf8(*c.expected)) << c.a << " + " << c.b;
        else
            EXPECT_EQ(r, std::nullopt) << c.a << " + " << c.b;
    }
}

TEST(INumberCalc, Doubles)
{
    QStringList lines;
    MineLogUtil::setConsoleEnabled(true);
    // The sink holds a reference to the local list, so it must be taken out before this test
    // returns, or a later log call would write to a dead object.
    MineLogUtil::setConsoleSink([&](const QString &line) { lines << line; });

    EXPECT_DOUBLE_EQ(INumber::toDoubleFromCalcDoubles("+", 0.1, 0.2), 0.1 + 0.2);
    // EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place, so these lines check the
    // rounded value and not its exact bits.
    EXPECT_DOUBLE_EQ(INumber::toDoubleFromCalcDoubles("+", 0.1, 0.2, 2), 0.3);
    EXPECT_DOUBLE_EQ(INumber::toDoubleFromCalcDoubles("-", 1.0, 0.3, 1), 0.7);
    // 1.5 * 1.5 is 2.25. Cut to one decimal that is 2.2, where plain rounding would give 2.3.
    EXPECT_DOUBLE_EQ(INumber::toDoubleFromCalcDoubles("*", 1.5, 1.5, 1, Down), 2.2);
    EXPECT_DOUBLE_EQ(INumber::toDoubleFromCalcDoubles("/", 10, 4), 2.5);
    // A divisor this close to zero is treated as zero, on either side of it, and the quotient is 0
    // instead of a huge number. That happens without a console line, as the empty list below
    // shows.
    EXPECT_EQ(INumber::toDoubleFromCalcDoubles("/", 1, 0.00000001), 0.0);
    EXPECT_EQ(INumber::toDoubleFromCalcDoubles("/", 1, -1e-7), 0.0);
    EXPECT_TRUE(lines.isEmpty());
    // An unknown operator also gives 0, but leaves a console line that names it, so a caller
    // cannot tell it from a real zero by the value alone.
    EXPECT_EQ(INumber::toDoubleFromCalcDoubles("%", 7, 2), 0.0);
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("此运算（%）不支持"))) << lines.join('\n').toStdString();

    // With -1 digits the binary error of the sum stays visible in the text.
    EXPECT_EQ(INumber::toStringFromCalcDoubles("+", -1, 0.1, 0.2), "0.30000000000000004");
    EXPECT_EQ(INumber::toStringFromCalcDoubles("*", 2, 1.005, 1), "1.01");

    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
}

// Two decimals and grouping are the defaults. The third argument turns the grouping off and leaves
// the decimals alone.
TEST(INumberFormat, Currency)
{
    EXPECT_EQ(INumber::formatCurrency(1234.5), "1,234.50");
    EXPECT_EQ(INumber::formatCurrency(-1234.5), "-1,234.50");
    EXPECT_EQ(INumber::formatCurrency(1234.5, 2, false), "1234.50");
    EXPECT_EQ(INumber::formatCurrency(-0.001), "0.00");
    EXPECT_EQ(INumber::formatCurrency(1234567.125, 0), "1,234,567");
}

TEST(INumberCompare, Tolerance)
{
    using S = INumber::SeparatedNumber;
    // The parts are sign, whole digits and two rounded decimals: .567 becomes "57". A value that
    // rounds to zero gets an empty sign, as the next line shows.
    EXPECT_EQ(INumber::separateOutDoubleNumber(-1234.567), (S{"-", "1234", "57"}));
    EXPECT_EQ(INumber::separateOutDoubleNumber(-0.00000001), (S{"", "0", "00"}));
    EXPECT_EQ(INumber::separateOutDoubleNumber(0.125), (S{"", "0", "13"}));

    // A gap of 0.00000005 counts as equal and one of 0.0000002 does not. NaN comes out as AEqualB,
    // so a result of equal does not prove that both values are numbers.
    const struct {
        double a, b;
        Compare expected;
    } cases[] = {
        {0.1 + 0.2, 0.3, Compare::AEqualB},     {1.0000002, 1, Compare::AMoreThanB},
        {1, 1.0000002, Compare::ALessThanB},     {1.00000005, 1, Compare::AEqualB},
        {std::nan(""), 1, Compare::AEqualB},
    };
    for (const auto &c : cases)
        EXPECT_EQ(INumber::compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;

    EXPECT_TRUE(INumber::isLessThanOrEqualZero(0.00000005));
    EXPECT_FALSE(INumber::isLessThanOrEqualZero(0.0000002));
    EXPECT_TRUE(INumber::isMoreThanOrEqualZero(-0.00000005));
    EXPECT_FALSE(INumber::isMoreThanOrEqualZero(-0.0000002));
    // NaN fails both checks although compare calls it equal to 1, so these two cannot be swapped
    // for a test on the result of compare.
    EXPECT_FALSE(INumber::isLessThanOrEqualZero(std::nan("")));
    EXPECT_FALSE(INumber::isMoreThanOrEqualZero(std::nan("")));
    EXPECT_EQ(INumber::removeSpecialCharacter(" 1, 234 .5"), "1234.5");
}

TEST(DecimalValue, ExactArithmetic)
{
    // Takes the parsed value without looking whether there is one, so it must be given only text
    // that parse accepts. The refused texts further down call parse directly.
    const auto d = [](const char *t) { return *Decimal::parse(std::string_view(t)); };
    EXPECT_EQ((d("0.1") + d("0.2")).toPlainString(), "0.3");
    EXPECT_EQ((d("1.50") - d("0.5")).toPlainString(), "1");
    EXPECT_EQ((d("-1.5") * d("0.2")).toPlainString(), "-0.3");
    EXPECT_EQ(d("1.5e-3").toPlainString(), "0.0015");
    EXPECT_EQ(d("-2.5E+2").toPlainString(), "-250");
    EXPECT_EQ(d(".5").toPlainString(), "0.5");
    EXPECT_EQ(d("+007.").toPlainString(), "7");
    EXPECT_EQ(d("-0.000").toPlainString(), "0");
    // Thirty whole digits are far more than a double can hold, so this passes only if no step goes
    // through one.
    EXPECT_EQ(d("123456789012345678901234567890.123").toFixedString(2), "123456789012345678901234567890.12");
    EXPECT_EQ(d("-0.005").toFixedString(2), "-0.01");
    EXPECT_EQ(d("-0.004").toFixedString(2), "0.00");
    EXPECT_EQ(d("0.995").toFixedString(0), "1");
    // Truncation cuts towards zero for both signs, where toFixedString rounds halves away from
    // zero.
    EXPECT_EQ(d("1.239").truncated(2).toPlainString(), "1.23");
    EXPECT_EQ(d("-1.239").truncated(0).toPlainString(), "-1");
    EXPECT_TRUE(d("0.1") < d("0.10001"));
    // Equality goes by value: trailing zeros make no difference.
    EXPECT_TRUE(d("2.50") == d("2.5"));
    EXPECT_DOUBLE_EQ(d("1.005").toDouble(), 1.005);
    // The digits are those of the shortest text that reads back as the same double, not the full
    // binary expansion.
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2)->toPlainString(), "0.30000000000000004");

    // Decimal is stricter than the INumber string functions: commas and blanks are refused here,
    // so they must be stripped beforehand. A point needs a digit on at least one side: ".5" and
    // "7." read, "." does not.
    for (const char *bad : {"", "-", ".", "e5", "1e", "1.2.3", "1,0", " 1", "0x10", "NaN", "1e5000"})
        EXPECT_FALSE(Decimal::parse(std::string_view(bad))) << bad;
    // Full-width digits are digits in Unicode, but not for this parser.
    EXPECT_FALSE(Decimal::parse(QStringLiteral("１２")));
    EXPECT_FALSE(Decimal::parse(std::string(Decimal::kMaxTextLength + 1, '1')));
}

} // namespace
