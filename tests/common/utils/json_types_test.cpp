#include "common/utils/json_types.h"
#include "common/utils/json_reader.h"

#include <gtest/gtest.h>

namespace {

std::string jsonTypesNested(int depth, const std::string &leaf = "0")
{
    return std::string(size_t(depth), '[') + leaf + std::string(size_t(depth), ']');
}

TEST(JsonTypes, NestingBoundOfTheReader)
{
    const struct {
        const char *name;
        std::string text;
        bool deeper; // what the scan says
        bool parses; // what parseJson gives
    } cases[] = {
        {"at the bound", jsonTypesNested(jsonMaxDepth), false, true},
        {"one past it", jsonTypesNested(jsonMaxDepth + 1), true, false},
        {"objects count too", std::string(300, '{'), true, false},
        {"brackets in a string", jsonTypesNested(10, "\"" + std::string(400, '[') + "\""), false, true},
        {"escaped quote keeps the string open", jsonTypesNested(10, R"("\"[[[[")"), false, true},
        {"escaped backslash closes it", "[\"\\\\\"," + jsonTypesNested(jsonMaxDepth) + "]", true, false},
        // Not JSON, but stray closers must not lend depth to what follows.
        {"closers never go below zero", "]]]]" + jsonTypesNested(jsonMaxDepth), false, false},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = QByteArray::fromStdString(c.text);
        EXPECT_EQ(jsonNestsDeeperThan(bytes.constBegin(), bytes.constEnd()), c.deeper) << c.name;
        EXPECT_EQ(parseJson(bytes).has_value(), c.parses) << c.name;
    }
}

// The one reader says why a text did not read, for the log; the caller shows its own text.
TEST(JsonTypes, ReaderGivesTheReasonItRefused)
{
    std::string why;
    EXPECT_FALSE(readJson(jsonTypesNested(jsonMaxDepth + 1), &why));
    EXPECT_EQ(why, "JSON nested deeper than 256 levels");
    why.clear();
    EXPECT_FALSE(readJson(std::string("{\"a\":"), &why));
    EXPECT_FALSE(why.empty());
    why.clear();
    EXPECT_EQ(readJson(std::string("{\"a\":\"[[[\"}"), &why), (Json{{"a", "[[["}}));
    EXPECT_TRUE(why.empty());
}

} // namespace
