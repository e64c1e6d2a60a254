/*
 * Checks the settings of a picture set: how long each read falls back to defaults, what is
 * written, and how the comma-separated customize text becomes a list. The read accepts any JSON
 * value, even an array, and does not fail on the inputs here.
 */
#include "api_center/model/other/vice_image_set.h"

#include <gtest/gtest.h>

namespace {

struct ViceSetReadRow {
    const char *name;
    const char *json;
    int duration;
    const char *customize;
};

TEST(ViceImageSet, ReadsAnyObject)
{
    // A duration that is missing, zero, negative or unreadable becomes 5; a positive one is kept
    // without an upper limit, as 90000 shows.
    const ViceSetReadRow rows[] = {
        {"empty object", "{}", 5, ""},
        {"not an object", "[1,2]", 5, ""},
        {"zero duration", R"({"duration":0})", 5, ""},
        {"negative duration", R"({"duration":-3})", 5, ""},
        {"duration as text", R"({"duration":"10","customize":"a,b"})", 10, "a,b"},
        {"unreadable duration", R"({"duration":"soon"})", 5, ""},
        {"customize kept as written", R"({"duration":15,"customize":"http://x/1.png,img_a"})", 15,
         "http://x/1.png,img_a"},
        {"any def is ignored", R"({"duration":2,"def":"elsewhere"})", 2, ""},
        {"a day or longer kept as given", R"({"duration":90000})", 90000, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const ViceImageSet s = ViceImageSet::fromJson(Json::parse(r.json));
        EXPECT_EQ(s.duration, r.duration);
        EXPECT_EQ(s.customize, QString::fromUtf8(r.customize));
        // def stays the same constant, even for the row whose JSON says "elsewhere".
        EXPECT_EQ(s.def, QStringLiteral("img_vice_def"));
    }
}

TEST(ViceImageSet, WritesTheThreeKeys)
{
    ViceImageSet s;
    s.duration = 10;
    s.customize = QStringLiteral("a,b");
    EXPECT_EQ(s.toJson().dump(), R"({"duration":10,"def":"img_vice_def","customize":"a,b"})");
    EXPECT_EQ(ViceImageSet::fromJson(s.toJson()), s);
    // Parts are trimmed and empty ones dropped, so " a,,b ," gives just a and b.
    EXPECT_EQ((ViceImageSet{.customize = QStringLiteral(" a,,b ,")}.customizeList()), (QStringList{"a", "b"}));
}

} // namespace
