// The numeric edit formatter: single texts, keystroke by keystroke through a real line edit,
// and pastes; construction bounds and the two filtering formatters.
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Args = InputNumberFormatterArgs;

// Runs tables of texts, keystrokes and pastes against InputNumberFormatter, first calling it
// directly and then installing it on an ITextController that receives simulated keys or inserts.
// The formatter judges the whole text an edit would produce: it lets the edit through unchanged or
// puts the old value back, so a refused key costs only itself and later keys still count. Further
// tests check the bounds derived from the limits, the exceptions for bounds outside them, and two
// formatters that drop characters instead of refusing the edit. Apart from the shared loading box,
// which its test clears, each case builds its own objects.
struct TextRow {
    const char *name;
    Args args;
    const char *text;
    bool accepted;
};

TEST(InputNumberFormatterTest, AcceptsOrRefusesWholeTexts)
{
    const Args defaults{};
    const Args noDecimals{.decimalLimit = 0};
    const Args signedDefaults{.signed_ = true};
    // A minimum also turns down 0.5, yet an empty text still passes, as the "10<<" keystroke row
    // shows.
    const Args minOne{.minValue = 1};
    const Args max100{.maxValue = 100};
    // Eight decimals are allowed here so that the maximum decides and not the count of places:
    // 100.00000001 passes as within tolerance, 100.000001 does not.
    const Args max100d8{.decimalLimit = 8, .maxValue = 100};
    const Args stock{.decimalLimit = 0, .integerLimit = 8, .minValue = 0};
    // Unfinished texts such as "12." and a signed "-" must pass, or nobody could type past them.
    // The leading-zero rows differ on purpose: "05" is refused, but "00.5" is accepted when it
    // arrives whole.
    const TextRow rows[] = {
        {"max length with decimals", defaults, "123456789.99", true},
        {"integer limit", defaults, "1234567890", false},
        {"three decimals", defaults, "12.345", false},
        {"trailing point", defaults, "12.", true},
        {"lone point", defaults, ".", false},
        {"leading point", defaults, ".5", false},
        {"zero", defaults, "0", true},
        {"leading zero", defaults, "05", false},
        {"zero point five", defaults, "0.5", true},
        {"double zero before point", defaults, "00.5", true},
        {"second point", defaults, "1.2.3", false},
        {"unsigned minus", defaults, "-1", false},
        {"comma", defaults, "1,000", false},
        {"blank", defaults, "1 0", false},
        {"letter", defaults, "1e5", false},
        {"empty", defaults, "", true},
        {"no decimals whole", noDecimals, "12", true},
        {"no decimals point", noDecimals, "12.", false},
        {"signed lone minus", signedDefaults, "-", true},
        {"signed minus zero", signedDefaults, "-0", true},
        {"signed leading zero", signedDefaults, "-05", false},
        {"signed fraction", signedDefaults, "-0.5", true},
        {"signed two minus", signedDefaults, "--1", false},
        {"signed minus point", signedDefaults, "-.5", false},
        {"signed trailing minus", signedDefaults, "1-", false},
        {"signed lowest", signedDefaults, "-999999999.99", true},
        {"signed too long", signedDefaults, "-1000000000", false},
        {"signed positive past range", signedDefaults, "1234567890", false},
        {"min one zero", minOne, "0", false},
        {"min one half", minOne, "0.5", false},
        {"min one one", minOne, "1", true},
        {"min one ten", minOne, "10", true},
        {"max 100", max100, "100", true},
        {"max 100 and a cent", max100, "100.01", false},
        {"max 100 in tolerance", max100d8, "100.00000001", true},
        {"max 100 past tolerance", max100d8, "100.000001", false},
        {"stock eight places", stock, "99999999", true},
        {"stock nine places", stock, "100000000", false},
    };
    for (const TextRow &r : rows) {
        const InputNumberFormatter f(r.args);
        EXPECT_EQ(f.accepts(QString::fromUtf8(r.text)), r.accepted) << r.name;
        // A refused edit gives back the old value itself, an accepted one the new value.
        const TextEditingValue oldValue = TextEditingValue::collapsed(QStringLiteral("7"), 1);
        // strlen counts bytes, which equals the caret position only while the row texts stay
        // ASCII.
        const TextEditingValue newValue = TextEditingValue::collapsed(QString::fromUtf8(r.text), int(strlen(r.text)));
        const TextEditingValue out = f.formatEditUpdate(oldValue, newValue);
        // For an empty text the expected result is the default-constructed value, not newValue.
        if (!*r.text)
            EXPECT_EQ(out, TextEditingValue{}) << r.name;
        else
            EXPECT_EQ(out, r.accepted ? newValue : oldValue) << r.name;
    }
}

struct TypeRow {
    const char *name;
    Args args;
    const char *keys; // typed one by one; '<' is Backspace
    const char *shown;
};

TEST(InputNumberFormatterTest, KeystrokesThroughALineEdit)
{
    // Each key is judged against the text left by the keys before it. With "1.2.3" the second
    // point is refused and the 3 then lands on "1.2", giving "1.23". With a minimum of 10, "1" and
    // then "5" are each below it on their own, so the field stays empty.
    const TypeRow rows[] = {
        {"decimals limit", {}, "12.345", "12.34"},
        {"integer limit", {}, "12345678901", "123456789"},
        {"leading zeros", {}, "0005", "0"},
        {"second point", {}, "1.2.3", "1.23"},
        {"unsigned minus", {}, "-12", "12"},
        {"signed minus", {.signed_ = true}, "-12.5", "-12.5"},
        {"signed minus inside", {.signed_ = true}, "12-3", "123"},
        {"no decimals", {.decimalLimit = 0}, "1.5", "15"},
        {"minimum ten refuses the first digit", {.minValue = 10}, "15", ""},
        {"minimum one then delete to empty", {.minValue = 1}, "10<<", ""},
        {"integer limit 3 names 999", {.decimalLimit = 0, .integerLimit = 3}, "9999", "999"},
        {"letters and comma", {}, "1a,2", "12"},
    };
    for (const TypeRow &r : rows) {
        ITextController edit;
        edit.setFormatters({std::make_shared<InputNumberFormatter>(r.args)});
        // Walks the row up to its terminating NUL, sending one key event per character.
        for (const char *k = r.keys; *k; ++k) {
            if (*k == '<')
                QTest::keyClick(&edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(&edit, QString(QChar::fromLatin1(*k)));
        }
        EXPECT_EQ(edit.text(), QString::fromLatin1(r.shown)) << r.name;
    }
}

TEST(InputNumberFormatterTest, KeysPastTheBoundAreRefusedSilently)
{
    struct Row {
        const char *name;
        Args args;
        const char *keys;
        const char *shown;
    } rows[] = {
        {"a twelve-digit quantity", {.integerLimit = 8}, "123456789012", "12345678"},
        {"an amount takes twelve digits", {.integerLimit = 12}, "1234567890123", "123456789012"},
        {"above a set maximum", {.maxValue = 100}, "1000", "100"},
        {"a letter", {}, "12a", "12"},
    };
    for (const Row &r : rows) {
        // Clears a box left by earlier code, so that the check below sees only what these keys
        // might have raised.
        LoadingManager::dismiss();
        ITextController edit;
        edit.setFormatters({std::make_shared<InputNumberFormatter>(r.args)});
        // Each character still arrives as its own key: for a maximum of 100 the text grows 1, 10,
        // 100, and only the last zero is refused.
        QTest::keyClicks(&edit, QString::fromLatin1(r.keys));
        EXPECT_EQ(edit.text(), QString::fromLatin1(r.shown)) << r.name;
        EXPECT_FALSE(LoadingManager::currentBox()) << r.name << ": a refusal says nothing";
    }
    // The loading box is shared state, so none may be left for the next test.
    LoadingManager::dismiss();
}

TEST(InputNumberFormatterTest, RefusedKeyKeepsTextAndCaret)
{
    ITextController edit;
    edit.setFormatters({std::make_shared<InputNumberFormatter>()});
    QTest::keyClicks(&edit, "12.34");
    // Puts the caret between 1 and 2, so the 9 lands inside the number and the caret moves on to
    // 2.
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, "9"); // 192.34 is fine
    EXPECT_EQ(edit.text(), "192.34");
    EXPECT_EQ(edit.cursorPosition(), 2);
    // Goes to the end without selecting; with a selection the next key would replace text instead
    // of adding a third decimal.
    edit.end(false);
    QTest::keyClicks(&edit, "5"); // a third decimal
    EXPECT_EQ(edit.text(), "192.34");
    EXPECT_EQ(edit.cursorPosition(), 6);
}

TEST(InputNumberFormatterTest, PasteIsTakenWholeOrRefusedWhole)
{
    // The formatter sees the joined text, not the pasted piece: "1" plus "2.5" is judged as
    // "12.5", and "3" plus "1,000" as "31,000", which leaves "3".
    struct Row {
        const char *before, *paste, *after;
        Args args;
    } rows[] = {
        {"", "15", "15", {.minValue = 10}},   // whole texts pass where keys could not
        {"", "12.345", "", {}},               // no trimming to two decimals
        {"3", "1,000", "3", {}},              // no removal of the comma
        {"", " 12", "", {}},
        {"1", "2.5", "12.5", {}},
        {"", "-3.5", "-3.5", {.signed_ = true}},
    };
    for (const Row &r : rows) {
        ITextController edit;
        edit.setFormatters({std::make_shared<InputNumberFormatter>(r.args)});
        edit.setValue(QString::fromLatin1(r.before));
        // The caret must be at the end for the paste to append to the earlier text.
        edit.end(false);
        edit.insert(QString::fromLatin1(r.paste)); // the line edit's paste road
        EXPECT_EQ(edit.text(), QString::fromLatin1(r.after)) << r.paste;
    }
}

TEST(InputNumberFormatterTest, BoundsFromTheLimits)
{
    // Without set bounds the maximum is one nine per allowed place, so two integer places and
    // three decimals give 99.999. Signed arguments mirror it for the minimum, otherwise that is 0.
    // Set values replace both.
    struct Row {
        Args args;
        double max, min;
    } rows[] = {
        {{}, 999999999.99, 0},
        {{.signed_ = true}, 999999999.99, -999999999.99},
        {{.decimalLimit = 0, .integerLimit = 8}, 99999999, 0},
        {{.decimalLimit = 3, .integerLimit = 2}, 99.999, 0},
        {{.decimalLimit = 2, .integerLimit = 15}, 999999999999999.99, 0},
        // Past 15 integer places or 10 decimals the limit names no nines.
        {{.decimalLimit = 2, .integerLimit = 16}, 0.99, 0},
        {{.decimalLimit = 11, .integerLimit = 2}, 99, 0},
        {{.decimalLimit = 10, .integerLimit = 1}, 9.9999999999, 0},
        {{.maxValue = 50, .minValue = 2}, 50, 2},
    };
    for (const Row &r : rows) {
        const InputNumberFormatter f(r.args);
        // Compares within a few units in the last place, since values such as 999999999.99 have no
        // exact binary form.
        EXPECT_DOUBLE_EQ(f.mineMaxValue(), r.max);
        EXPECT_DOUBLE_EQ(f.mineMinValue(), r.min);
    }
}

TEST(InputNumberFormatterTest, BoundsOutsideTheDefaultsThrow)
{
    // Gives the text of the exception, or an empty string when construction succeeds. Another
    // exception type would escape and fail the test.
    auto message = [](const Args &a) {
        try {
            InputNumberFormatter f(a);
        } catch (const std::invalid_argument &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_EQ(message({.maxValue = 1e12}), QStringLiteral("设置的最大值不能大于默认最大值999999999.99"));
    // The ceiling follows the limits: eight integer places and no decimals give 99999999, which
    // the message writes with a trailing ".0".
    EXPECT_EQ(message({.decimalLimit = 0, .integerLimit = 8, .maxValue = 1e9}),
              QStringLiteral("设置的最大值不能大于默认最大值99999999.0"));
    EXPECT_EQ(message({.minValue = -1}), QStringLiteral("设置的最小值不能小于默认最小值0.0"));
    // Bounds equal to the derived ones are allowed; only going beyond them throws.
    EXPECT_EQ(message({.maxValue = 999999999.99, .minValue = 0}), QString());
}

TEST(InputNumberFormatterTest, FilteringFormatters)
{
    ITextController digits;
    // The formatter is handed out by reference and not owned here, so the empty deleter keeps the
    // shared pointer from destroying it.
    digits.setFormatters({std::shared_ptr<const TextInputFormatter>(&InputFormatter::onlyNumber(), [](auto *) {})});
    digits.insert(QStringLiteral("12a3"));
    EXPECT_EQ(digits.text(), "123");
    // The caret follows the filtered text: 3, although four characters were inserted.
    EXPECT_EQ(digits.cursorPosition(), 3);

    ITextController points;
    points.setFormatters({std::shared_ptr<const TextInputFormatter>(&InputFormatter::onlyNumberPoint(), [](auto *) {})});
    points.insert(QStringLiteral("1.2.3x"));
    // This filter looks at single characters and not at the number's form, so the second point
    // stays and only the x goes.
    EXPECT_EQ(points.text(), "1.2.3");
}

} // namespace
