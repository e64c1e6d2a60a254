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

// Only white space may follow the value. A NUL byte ends the text for the reader of record,
// which then took "123" and a NUL for 123; JSON has no place for one anywhere.
TEST(JsonTypes, NothingButWhiteSpaceAfterTheValue)
{
    using namespace std::string_literals;
    std::string big = "[";
    for (int i = 0; i < 100000; ++i) // past the size of text the kept parser reads
        big += "1,";
    big += "1]";
    const struct {
        const char *name;
        std::string text;
        std::optional<Json> want;
    } cases[] = {
        {"NUL after a number", "123\0"s, std::nullopt},
        {"NUL then text", "123\0abc"s, std::nullopt},
        {"NUL after an object", "{\"a\":1}\0\0"s, std::nullopt},
        {"NUL after a string", "\"x\"\0"s, std::nullopt},
        {"NUL after white space", "[1] \0"s, std::nullopt},
        {"NUL after a big text", big + "\0"s, std::nullopt},
        {"NUL alone", "\0"s, std::nullopt},
        {"NUL inside a list", "[1,\0 2]"s, std::nullopt},
        {"NUL inside a string", "\"a\0b\""s, std::nullopt},
        {"text after the value", "[1]x", std::nullopt},
        {"a second value", "1 2", std::nullopt},
        {"white space after the value", "123 \t\r\n", Json(123)},
        {"an escaped NUL is a character", R"({"a":"\u0000"})", Json{{"a", "\0"s}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseJson(QByteArray::fromStdString(c.text)), c.want);
        std::string why;
        EXPECT_EQ(readJson(c.text, &why), c.want);
        EXPECT_EQ(why.empty(), c.want.has_value()) << why;
    }
    std::string why;
    EXPECT_FALSE(readJson("123\0"s, &why));
    EXPECT_EQ(why, "NUL byte in JSON text at offset 3");
}

// Same values, same kinds of number, same key order, all the way down.
void jsonTypesExpectSameTree(const Json &got, const Json &want, const std::string &path)
{
    ASSERT_EQ(got.type(), want.type()) << path;
    if (got.is_object()) {
        ASSERT_EQ(got.size(), want.size()) << path;
        auto g = got.begin();
        for (auto w = want.begin(); w != want.end(); ++w, ++g) {
            ASSERT_EQ(g.key(), w.key()) << path;
            jsonTypesExpectSameTree(g.value(), w.value(), path + "." + w.key());
        }
    } else if (got.is_array()) {
        ASSERT_EQ(got.size(), want.size()) << path;
        for (size_t i = 0; i < got.size(); ++i)
            jsonTypesExpectSameTree(got[i], want[i], path + "[" + std::to_string(i) + "]");
    } else {
        ASSERT_EQ(got, want) << path;
    }
}

// parseJson reads every text as nlohmann's own parser does (which it falls back on for the texts
// its fast reader refuses): what parses, the value, the number kinds and the key order.
TEST(JsonTypes, ReadsEveryTextAsTheStrictParser)
{
    std::string wide = "{";
    for (int i = 0; i < 40; ++i)
        wide += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Wider than the key table kept on the stack, with long keys alike at both ends.
    std::string wider = "{";
    for (int i = 0; i < 200; ++i)
        wider += "\"field_" + std::to_string(i) + "_of_the_line\":" + std::to_string(i) + ",";
    std::string line = "{\"zeta\":1,\"alpha\":-2,\"name\":\"红富士\\u82f9\\u679c\",\"prc\":3.50,\"qty\":1e2,\"on\":true,"
                       "\"none\":null,\"units\":[{\"id\":1},{\"id\":18446744073709551615}],\"big\":9223372036854775808}";
    std::string list = "[";
    for (int i = 0; i < 200; ++i)
        list += line + (i + 1 < 200 ? "," : "]");
    std::string objects;
    for (int i = 0; i < jsonMaxDepth; ++i)
        objects += "{\"k\":";
    objects += "1" + std::string(size_t(jsonMaxDepth), '}');
    const std::string texts[] = {
        line, list, wide + "\"k7\":\"again\"}", wide + "\"last\":0}",
        R"({"a":1,"b":2,"a":3})", // a repeated key: the last value at the first one's place
        wider + "\"field_7_of_the_line\":\"again\"}", wider + "\"last\":0}",
        "{\"lines\":[{\"n\":1}," + wide + "\"deep\":[{\"k\":1,\"k\":2}]}]}", // repeated deep down
        R"({"":1,"":2})", R"({"spec_detail1st_id":1,"spec_detail2nd_id":2,"spec_detail1st_id":3,"x":4,"y":5})",
        // Records of one list share their keys: a record that repeats one after siblings that did
        // not, as many keys as they or in another list at the same depth, is still a repeat.
        R"([{"a":1,"b":2},{"a":1,"a":2}])", R"([{"a":1,"b":2,"c":3,"d":4,"e":5},{"a":1,"b":2,"c":3,"d":4,"a":5}])",
        R"({"x":[{"k":1,"m":2,"n":3,"o":4,"p":5}],"y":[{"k":1,"m":2,"n":3,"o":4,"k":5}]})",
        R"([{"a":1,"b":2,"c":3,"d":4,"e":5},{"a":1,"b":2,"c":3,"d":4,"e":5},{"e":1,"d":2,"c":3,"b":4,"a":5}])",
        R"({"s":"\ud83d\ude00 \u0000 \/ \t"})", "\xEF\xBB\xBF{\"bom\":1}", " [ ] ", "0", "-1", "1.5", "\"text\"",
        "18446744073709551616", "-9223372036854775809", "123456789012345678901234567890", "1e-400",
        jsonTypesNested(jsonMaxDepth), objects,
        // Refused by both.
        "", "   ", "[1,]", "01", "1E400", "{\"a\":", "[]x", "\"\\ud800\"", "\"\xff\"", "\"\x01\"", "tru",
        jsonTypesNested(jsonMaxDepth + 1), "{\"k\":" + objects + "}",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        const Json want = Json::parse(text, nullptr, false);
        const bool deep = jsonNestsDeeperThan(text.data(), text.data() + text.size());
        const std::optional<Json> got = parseJson(QByteArray::fromStdString(text));
        if (want.is_discarded() || deep) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        jsonTypesExpectSameTree(*got, want, "$");
    }
    // The one difference left: a minus zero reads as an unsigned zero, the same number.
    EXPECT_EQ(parseJson(QByteArray("-0")), Json(0));
}

// One parser serves a thread's texts of every size in turn: a text read after a larger or a
// smaller one, or after one refused, reads as the strict parser reads it.
TEST(JsonTypes, ReadsTextsOfEverySizeInTurn)
{
    std::string big = "{\"list\":[";
    for (int i = 0; i < 25000; ++i)
        big += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) + ",\"name\":\"商品" + std::to_string(i)
               + "\",\"prc\":" + std::to_string(i) + ".5,\"on\":" + (i % 2 ? "true" : "false") + "}";
    big += "]}";
    ASSERT_GT(big.size(), size_t(1) << 20); // a parser grown for it gives its buffers back at the next small text
    std::string bigRepeat = big;
    bigRepeat.insert(bigRepeat.size() - 3, ",\"id\":-1"); // the last record repeats its id
    const std::string texts[] = {
        big, R"({"a":[1,2,{"b":null}]})", "[1,]", "3", big.substr(0, big.size() - 1), R"(["after a refused big one"])",
        bigRepeat, big, R"({"small":"again"})", big,
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.substr(0, 40) + " (" + std::to_string(text.size()) + " bytes)");
        const Json want = Json::parse(text, nullptr, false);
        const std::optional<Json> got = parseJson(QByteArray::fromStdString(text));
        if (want.is_discarded()) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        jsonTypesExpectSameTree(*got, want, "$");
    }
}

} // namespace
