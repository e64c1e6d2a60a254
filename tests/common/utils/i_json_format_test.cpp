/*
 * Checks the text IJsonFormat makes of a JSON value, compact or expanded.
 */
#include "common/utils/i_json_format.h"

#include <gtest/gtest.h>

namespace {

TEST(IJsonFormat, Convert)
{
    // Members keep their order, and quotes inside strings come out bare. When expanded, the first
    // member stays on its bracket's line after a tab, later ones start new lines, and empty
    // objects stay "{}".
    const struct {
        const char *json;
        bool isExpand;
        const char *expected;
    } cases[] = {
        {R"({})", false, "{}"},
        {R"([])", false, "[]"},
        {R"([null])", false, "[null]"},
        {R"({"a":1,"b":[true,"x"]})", false, R"({"a":1,"b":[true,"x"]})"},
        {R"({"z":2.5,"a":{"q":"say \"hi\""}})", false, R"({"z":2.5,"a":{"q":"say "hi""}})"},
        {R"(-3)", false, "-3"},
        {R"({"a":1,"b":[true]})", true, "{\t\"a\":1,\n\t\"b\":[true\n\t]\n}"},
        {R"({"a":{}})", true, "{\t\"a\":{}\n}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IJsonFormat::convert(Json::parse(c.json), 0, c.isExpand), QString::fromUtf8(c.expected)) << c.json;
    EXPECT_EQ(IJsonFormat::convert(Json()), "null");
}

} // namespace
