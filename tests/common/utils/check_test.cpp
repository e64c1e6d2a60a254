/*
 * Pins down how loosely typed JSON values and scanned codes are turned into plain values. The
 * number, text and boolean tests are mostly tables of input and result, where unusable input ends
 * in a default or an empty value and not in an error. The map and list tests check identity as
 * well as content, since callers write through the returned handle into the stored JSON. Number
 * reading also depends on a scope object, CloudNumbers, which narrows the accepted range while it
 * lives.
 */
#include "common/utils/check.h"
#include "common/utils/number_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

Json j(const char *text) { return Json::parse(text); }

// An empty def stands for a call without a default, where unusable input gives 0.
struct IntCase {
    const char *json;
    std::optional<int64_t> def;
    int64_t expected;
};

TEST(CheckInt, Coerces)
{
    // Text must be a whole integer once trimmed, decimal or 0x hex with a sign, so "12.0" as text
    // gives 0, while the number 12.99 is cut towards zero to 12. A result of 0 also takes the
    // default, hence 0 with default 1 gives 1. 9007199254740993 is 2^53 + 1, which a detour
    // through double would round. Beyond int64 the two kinds differ: text fails and gives 0, a
    // number stops at INT64_MAX.
    const IntCase cases[] = {IntCase{"\"12\"", {}, 12}, IntCase{"\" 12 \"", {}, 12},
                                           IntCase{"\"0x1F\"", {}, 31}, IntCase{"\"-0x1F\"", {}, -31},
                                           IntCase{"\"12.0\"", {}, 0}, IntCase{"\"1.5\"", {}, 0},
                                           IntCase{"\"\"", {}, 0}, IntCase{"12.99", {}, 12},
                                           IntCase{"-2.9", {}, -2}, IntCase{"-0.5", {}, 0},
                                           IntCase{"true", {}, 0}, IntCase{"null", {}, 0},
                                           IntCase{"[1]", {}, 0}, IntCase{"{\"a\":1}", {}, 0},
                                           IntCase{"0", 1, 1}, IntCase{"\"abc\"", 5, 5},
                                           IntCase{"7", 5, 7}, IntCase{"9007199254740993", {}, 9007199254740993LL},
                                           IntCase{"\"9223372036854775808\"", {}, 0},
                                           IntCase{"18446744073709551615", {}, INT64_MAX},
                                           IntCase{"1e300", {}, INT64_MAX}};
    for (const IntCase &c : cases)
        EXPECT_EQ(Check::checkIntValue(j(c.json), c.def), c.expected) << c.json;
}

TEST(CheckDouble, Coerces)
{
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("\"3.5\"")), 3.5);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("\" -1.25e2 \"")), -125.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("\".5\"")), 0.5);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("\"abc\"")), 0.0);
    // Hex text is refused here, although checkIntValue reads it.
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("\"0x10\"")), 0.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("\"inf\"")), 0.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("7")), 7.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("false")), 0.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(j("null")), 0.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(Json()), 0.0);
    // NaN equals nothing, itself included, so a NaN that slipped through would fail this
    // comparison.
    EXPECT_EQ(Check::checkDoubleValue(j("\"NaN\"")), 0.0);
    EXPECT_EQ(Check::checkDoubleValue(j("\"-Infinity\"")), 0.0);
}

// Numbers that are no numbers, or beyond every money field when the cloud sends them, are turned
// away: never handed on as NaN or inf, and never taken for a 0 that was sent.
TEST(CheckDouble, NonNumbersAndNumbersBeyondTheBound)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Text that is no number at all ("abc") and null count as sound and read as 0. Unsound is kept
    // for values that claim to be numbers but are not finite, such as "inf" or "1e400", or that
    // pass the cloud bound: 999999999999.99 is within it, 1e12 is not.
    const struct {
        Json value;
        bool soundAnywhere;  // finite
        bool soundFromCloud; // and within the bound
    } cases[] = {
        {Json("nan"), false, false},         {Json("NaN"), false, false},       {Json("-nan"), false, false},
        {Json("inf"), false, false},         {Json("-INF"), false, false},      {Json("Infinity"), false, false},
        {Json(" infinity "), false, false},  {Json("1e400"), false, false},     {Json("-1e400"), false, false},
        {Json(".1e400"), false, false},      {Json("-.1e400"), false, false},   {Json("0.1e400"), false, false},
        {Json(inf), false, false},           {Json(-inf), false, false},        {Json(std::nan("")), false, false},
        {Json(1e308), true, false},          {Json("1e308"), true, false},      {Json(-1e308), true, false},
        {Json(1e12), true, false},           {Json("18446744073709551615"), true, false},
        {Json(999999999999.99), true, true}, {Json(-999999999999.99), true, true},
        {Json(0), true, true},               {Json("0"), true, true},           {Json(0.0), true, true},
        {Json(12.5), true, true},            {Json("abc"), true, true},         {Json(), true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(Check::checkSoundDouble(c.value).has_value(), c.soundAnywhere);
        // checkDoubleValue has no way to report an unsound value, so it gives 0; only the empty
        // optional of checkSoundDouble tells that from a 0 that was sent.
        const double anywhere = Check::checkDoubleValue(c.value);
        EXPECT_TRUE(std::isfinite(anywhere));
        if (!c.soundAnywhere) {
            EXPECT_EQ(anywhere, 0.0);
        }
        // From here to the end of this round the cloud bound applies, so the unbounded checks have
        // to come before it. The object dies with each round, and the next case starts unbounded
        // again; 1e308 is accepted above and refused below.
        const CloudNumbers fromCloud;
        EXPECT_EQ(Check::checkSoundDouble(c.value).has_value(), c.soundFromCloud);
        const double read = Check::checkDoubleValue(c.value);
        EXPECT_TRUE(Check::isMoneyNumber(read)) << read;
        if (c.soundFromCloud)
            EXPECT_EQ(read, Check::checkSoundDouble(c.value).value());
        else
            EXPECT_EQ(read, 0.0);
    }
    // The widest money field: a bill's amount, to the cent.
    EXPECT_FALSE(NumberBounds::exceeds(NumberKind::amount, 2, Check::maxNumber()));
    // One cent more is the first amount too wide for the field, so the bound and the field's width
    // must change together.
    EXPECT_TRUE(NumberBounds::exceeds(NumberKind::amount, 2, Check::maxNumber() + 0.01));
    EXPECT_FALSE(CloudNumbers::active());
}

TEST(CheckString, Coerces)
{
    // Doubles keep a decimal part (5.0 gives "5.0", the integer 5 gives "5") and are written out
    // in full from 0.000001 up to below 1e21, with an exponent outside that range. The default
    // replaces empty text but not the number 0. Lists and maps are joined without quotes, and a
    // null inside them is spelled out, while a null on its own gives empty text.
    const struct {
        Json value;
        std::optional<QString> def;
        const char *expected;
    } cases[] = {
        {Json(5.0), {}, "5.0"},
        {Json(5), {}, "5"},
        {Json(0.1), {}, "0.1"},
        {Json(-2.5), {}, "-2.5"},
        {Json(1e-7), {}, "1e-7"},
        {Json(0.000001), {}, "0.000001"},
        {Json(1.5e-7), {}, "1.5e-7"},
        {Json(1e21), {}, "1e+21"},
        {Json(1e20), {}, "100000000000000000000.0"},
        {Json(123456789.125), {}, "123456789.125"},
        {Json(-0.0), {}, "-0.0"},
        {Json(true), {}, "true"},
        {Json(), {}, ""},
        {Json(""), QStringLiteral("-"), "-"},
        {Json(0), QStringLiteral("-"), "0"},
        {j("[1, \"a\", null]"), {}, "[1, a, null]"},
        {j("{\"a\": 1, \"b\": {\"c\": 2.0}}"), {}, "{a: 1, b: {c: 2.0}}"},
        {Json("文本"), {}, "文本"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Check::checkStringValue(c.value, c.def), QString::fromUtf8(c.expected)) << c.value.dump();
}

TEST(CheckBool, OnlyABooleanSpeaksForItself)
{
    // Only null and false give false. Zero, empty text, the text "false" and empty containers all
    // give true, so a flag sent as 0 reads as set.
    const struct {
        const char *json;
        bool expected;
    } cases[] = {
        {"null", false},    {"true", true},      {"false", false},    {"1", true},     {"0", true},
        {"-3", true},       {"0.0", true},       {"0.5", true},       {"\"true\"", true}, {"\"false\"", true},
        {"\"0\"", true},    {"\"yes\"", true},   {"\"on\"", true},    {"\"\"", true},   {"[]", true},
        {"{}", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Check::checkBoolValue(j(c.json)), c.expected) << c.json;
    EXPECT_FALSE(Check::checkBoolValue(Json()));
    // The strict form still takes null as false, but gives no value for anything else that is not
    // a boolean, so a caller can tell a 1 from a true.
    EXPECT_EQ(Check::checkStrictBoolValue(j("null")), std::optional<bool>(false));
    EXPECT_EQ(Check::checkStrictBoolValue(j("true")), std::optional<bool>(true));
    EXPECT_EQ(Check::checkStrictBoolValue(j("1")), std::nullopt);
}

TEST(CheckMapList, FallbacksAndSharing)
{
    EXPECT_TRUE(Check::checkMapValue(j("[1]")).empty());
    EXPECT_TRUE(Check::checkMapValue(j("[1]")).is_object());
    EXPECT_TRUE(Check::checkListValue(j("{}")).is_array());
    EXPECT_TRUE(Check::checkListValue(Json()).is_array());

    Json stored = j("{\"inner\": {\"a\": 1}}");
    // The handle points into stored, so stored must outlive it.
    const JsonRef inner = Check::checkMapValue(stored["inner"]);
    inner["b"] = 2;
    EXPECT_EQ(stored["inner"]["b"], 2); // the same map, no copy
    EXPECT_EQ(&*inner, &stored["inner"]);

    // Anything else gives a new empty map: writes stay in it, and two fallbacks held at once are
    // two maps.
    Json notMap = Json(3);
    // The handle keeps its fallback map usable after the call, and notMap itself stays the number
    // 3.
    const JsonRef first = Check::checkMapValue(notMap);
    const JsonRef second = Check::checkMapValue(notMap);
    first["x"] = 1;
    EXPECT_EQ(*first, j("{\"x\": 1}"));
    EXPECT_EQ(*second, Json::object());
    EXPECT_NE(&*first, &*second);
    EXPECT_EQ(notMap, Json(3));
    EXPECT_TRUE(Check::checkMapValue(notMap).empty()); // the write above reached no later fallback
}

TEST(CheckMapList, ListIsHandedBackItself)
{
    // A list held by the caller comes back as itself: a write into it changes the stored list.
    Json stored = j("{\"rows\": [1]}");
    const JsonRef rows = Check::checkListValue(stored["rows"]);
    rows->push_back(2);
    EXPECT_EQ(stored["rows"], j("[1, 2]"));
    // Through a const list the function returns a plain reference, so comparing addresses proves
    // that nothing was copied.
    const Json &held = stored;
    EXPECT_EQ(&Check::checkListValue(held.at("rows")), &held.at("rows"));

    // Anything else: a new empty list, and a write into it reaches nothing of the caller's.
    Json notList = j("{\"a\": 1}");
    const JsonRef fallback = Check::checkListValue(notList);
    fallback->push_back(1);
    EXPECT_EQ(*fallback, j("[1]"));
    EXPECT_EQ(notList, j("{\"a\": 1}"));
    EXPECT_EQ(*Check::checkListValue(notList), Json::array());
    EXPECT_EQ(Check::checkListValue(held.at("rows").at(0)), Json::array());
    // Text that looks like a list is not parsed.
    EXPECT_EQ(Check::checkListValue(j("\"[1]\"")), Json::array());

    // A temporary, const or not, is taken over by value: a loop over it reads the list whole.
    static_assert(std::is_reference_v<decltype(Check::checkListValue(std::declval<const Json &>()))>);
    // The return type follows the argument: a const lvalue gives a reference, a writable lvalue a
    // JsonRef, and a temporary a value of its own.
    static_assert(std::is_same_v<decltype(Check::checkListValue(std::declval<Json &>())), JsonRef>);
    static_assert(!std::is_reference_v<decltype(Check::checkListValue(std::declval<Json>()))>);
    static_assert(!std::is_reference_v<decltype(Check::checkListValue(std::declval<const Json>()))>);
    const Json answer = j("{\"list\": [1, 2, 40]}");
    const auto it = answer.find("list");
    int64_t sum = 0;
    // The conditional yields a temporary, because one branch is Json(). The loop keeps a list
    // returned by value alive until it ends; a reference into that temporary would dangle before
    // the first element is read.
    for (const Json &e : Check::checkListValue(it == answer.end() ? Json() : *it))
        sum += e.get<int64_t>();
    EXPECT_EQ(sum, 43);
}

TEST(CheckIsClass, Names)
{
    EXPECT_EQ(Check::isClass(Json(), false), "Null");
    EXPECT_EQ(Check::isClass(Json(1), false), "int");
    EXPECT_EQ(Check::isClass(Json(1.5), false), "double");
    EXPECT_EQ(Check::isClass(Json("a"), false), "String");
    EXPECT_EQ(Check::isClass(Json(true), false), "bool");
}

TEST(CheckScanCodes, FarmSuppliesCode)
{
    // The address is matched whatever its case, and the 24-digit code is cut to its first 11
    // digits. With only 10 digits, as in the next check, the scanned text comes back unchanged.
    EXPECT_EQ(Check::checkNYScanCode(QStringLiteral("HTTPS://NY.EXAMPLE/Q?C=123456789012345678901234&x=1")),
              QStringLiteral("12345678901"));
    EXPECT_EQ(Check::checkNYScanCode(QStringLiteral("https://ny.example/q?c=1234567890")),
              QStringLiteral("https://ny.example/q?c=1234567890"));
    EXPECT_EQ(Check::checkNYScanCode(QStringLiteral("6901234567892")), QStringLiteral("6901234567892"));
    EXPECT_EQ(Check::checkNYScanCode(QString()), QString());
}

TEST(CheckScanCodes, PayBarcodes)
{
    // Both prefix and length count: a code starting with 30 passes with 24 digits and fails with
    // 25, and 18 digits starting with 16 fail where 13 passes. The last two rows guard the end of
    // the match, as a $ in a Perl-style pattern also matches before a final line break.
    const struct {
        const char *code;
        bool pay;
    } cases[] = {
        {"134567890123456789", true},       {"2812345678901234", true},         {"6212345678901234567", true},
        {"0112345678901234567", true},      {"301234567890123456789012", true}, {"3012345678901234567890123", false},
        {"6901234567892", false},           {"161234567890123456", false},      {"28123456789012a4", false},
        {"", false},                        {"251234567890123", false},
        {"2812345678901234\n", false},     {"134567890123456789\n", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Check::isAvailablePayBarcode(QString::fromLatin1(c.code)), c.pay) << c.code;
}

} // namespace
