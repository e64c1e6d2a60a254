/*
 * Pins how the filter bar's value types turn into JSON and back. Each test builds values, sends
 * them through toJson and fromJson, and compares either the values themselves or their JSON. The
 * middle test goes the other way and feeds maps of the wrong shape, to fix the default that each
 * reader falls back to.
 */
#include "ui/component/bar/model/filter_model.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterModel, FilterKeysInOrderAndRoundTrip)
{
    Filter f;
    f.key = QStringLiteral("k1");
    f.state = FilterState::selecting;
    f.fixedName = QStringLiteral("固定");
    f.name = QStringLiteral("今日 2024.05.01");
    f.tag = QStringLiteral("date");
    f.hide = true;
    f.enable = false;
    f.iconStyle = IconStyle::arrow;
    f.mark = QStringLiteral("今日");
    f.mainAxisAlignment = IAxisAlignment::end;
    const Json j = f.toJson();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // Ten fields are set above, yet fourteen keys are expected: assistName, format, hint and
    // semanticsSuffixId are written although nothing was put in them. The list is compared in
    // iteration order, so moving a key in toJson fails here even when no value changes.
    EXPECT_EQ(keys, (std::vector<std::string>{"key", "state", "fixedName", "name", "assistName", "format", "tag", "hide",
                                              "enable", "hint", "iconStyle", "mark", "mainAxisAlignment",
                                              "semanticsSuffixId"}));
    EXPECT_EQ(j["state"], "selecting");
    EXPECT_EQ(j["iconStyle"], "arrow");
    EXPECT_EQ(Filter::fromJson(j), f);
    EXPECT_EQ(Filter::fromJson(Filter().toJson()), Filter());
}

TEST(FilterModel, DamagedMapsReadDefaults)
{
    // An unknown state word, a number for the icon style and a text for a boolean fall back to
    // defaults. The number 12 for name is kept, as the text "12".
    const Json bad = Json::parse(R"({"state":"nonsense","iconStyle":7,"enable":"0","name":12,"index":"x"})");
    const Filter f = Filter::fromJson(bad);
    EXPECT_EQ(f.state, FilterState::normal);
    EXPECT_EQ(f.iconStyle, IconStyle::triangle);
    EXPECT_TRUE(f.enable); // a text is no boolean: it reads true
    EXPECT_EQ(f.name, "12");
    // Here the whole value has the wrong type: an array, a bare text and a null each stand where a
    // map belongs.
    EXPECT_EQ(Filter::fromJson(Json::array()).enable, true);
    EXPECT_EQ(Chooser::fromJson(Json("text")).index, -1);
    EXPECT_EQ(FilterChecker::fromJson(Json()).cellStatus, CellStatus::enable);
    // Both types use CellStatus but fall back differently: FilterChecker to enable, OperationItem
    // to normal.
    EXPECT_EQ(OperationItem::fromJson(Json()).cellStatus, CellStatus::normal);
}

TEST(FilterModel, CheckerChooserAndOperationRoundTrip)
{
    FilterChecker c;
    c.text = QStringLiteral("现金");
    c.id = 3;
    c.tag = QStringLiteral("cash");
    c.hintText = QStringLiteral("提示");
    c.textSet = TextSet::medium(QStringLiteral("现金"), {.color = QColor(0xFA6400)});
    c.cellStatus = CellStatus::disable;
    const Json cj = c.toJson();
    // An unset optional is written as a null under its key, not left out.
    EXPECT_TRUE(cj["state"].is_null());
    EXPECT_TRUE(cj["hintSet"].is_null());
    EXPECT_EQ(cj["cellStatus"], "disable");
    const FilterChecker back = FilterChecker::fromJson(cj);
    // Comparing JSON with JSON cannot show a field that toJson drops, so the text style is also
    // compared directly on the next line.
    EXPECT_EQ(back.toJson(), cj);
    EXPECT_TRUE(filtermodel::textSetEquals(back.textSet, c.textSet));
    // remark is always "", whatever a stored map holds.
    EXPECT_EQ(FilterChecker::fromJson(Json{{"text", "现金"}, {"remark", "备注"}}).toJson()["remark"], "");

    const Chooser ch{QStringLiteral("a1"), QStringLiteral("58mm"), QStringLiteral("paper"), 2};
    // The exact text fixes the key order and keeps index a bare number, 2 and not "2".
    EXPECT_EQ(ch.toJson().dump(), R"({"id":"a1","name":"58mm","tag":"paper","index":2})");
    EXPECT_EQ(Chooser::fromJson(ch.toJson()), ch);

    OperationItem op;
    op.name = QStringLiteral("导出记录");
    op.id = QStringLiteral("export_record");
    op.icon = QStringLiteral("icon_batch_opt");
    op.isSvg = true;
    const Json oj = op.toJson();
    EXPECT_EQ(OperationItem::fromJson(oj).toJson(), oj);
    EXPECT_TRUE(oj["textSet"].is_null());
}

} // namespace
