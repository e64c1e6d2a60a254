/*
 * Pins how the corporation, shop, choice and house records convert loosely typed JSON into fields
 * and back. Literals go through fromJson, which converts some mismatched values and rejects
 * others; readRecord reports a rejection as an empty result where fromJson throws RecordReadError.
 * The field checks are mostly followed by reread, which writes, reads and writes again, so any
 * field lost or changed on the way shows up as a difference.
 */
#include "api_center/model/corporation/corporation.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(Corporation, TypeIsTwoOnlyWhenItReadsAsTwo)
{
    const struct {
        const char *json;
        // 2.7 is cut to 2 and so counts as 2; 3, 0, a missing key and unreadable text all fall
        // back to 1.
        int64_t type;
    } cases[] = {{R"({"type":"2"})", 2}, {R"({"type":2})", 2}, {R"({"type":2.7})", 2}, {R"({"type":3})", 1},
                 {R"({"type":0})", 1},   {"{}", 1},             {R"({"type":"x"})", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(Corporation::fromJson(j(c.json)).type, c.type) << c.json;
    // A record made in code starts with other values than one read from an empty object: type 2
    // against 1, industry_id 1 against 0.
    EXPECT_EQ(Corporation{}.type, 2);
    EXPECT_EQ(Corporation{}.industry_id, 1);
    EXPECT_EQ(Corporation::fromJson(j("{}")).industry_id, 0);
}

TEST(Corporation, LatitudeTextIsANumberHereAndTextInAShop)
{
    // One answer feeds both records, with latitude as text and longitude as a number, so each
    // record has to convert one of them.
    const Json answer = j(R"({"location_latitude":"30.5","location_longitude":114.25,"sn":"S1","name":"我的店铺"})");
    const Corporation c = Corporation::fromJson(answer);
    EXPECT_DOUBLE_EQ(c.location_latitude, 30.5);
    EXPECT_FALSE(c.toJson().contains("sn"));
    EXPECT_EQ(c.toJson().size(), 20u);
    EXPECT_EQ(reread(c), c.toJson());
    const Shop s = Shop::fromJson(answer);
    EXPECT_EQ(s.location_latitude, "30.5");
    EXPECT_EQ(s.location_longitude, "114.25");
    EXPECT_EQ(s.sn, "S1");
    EXPECT_EQ(keysOf(s.toJson()),
              (std::vector<std::string>{"city", "city_code", "detail_address", "location_latitude", "location_longitude",
                                        "type", "name", "phone", "province", "province_code", "region", "region_code",
                                        "corp_id", "id", "sn", "status", "remark", "isSelect"}));
    EXPECT_EQ(reread(s), s.toJson());
}

TEST(ChoiceCorporation, HiddenIsAStrictFlag)
{
    const ChoiceCorporation empty = ChoiceCorporation::fromJson(j("{}"));
    EXPECT_FALSE(empty.is_hidden);
    EXPECT_EQ(empty.user_status, 0);
    EXPECT_TRUE(ChoiceCorporation::fromJson(j(R"({"is_hidden":true})")).is_hidden);
    EXPECT_FALSE(ChoiceCorporation::fromJson(j(R"({"is_hidden":null})")).is_hidden);
    // Missing and null mean false, but a number, a text or a list is refused rather than
    // converted, even when it looks true.
    for (const char *json : {R"({"is_hidden":1})", R"({"is_hidden":"true"})", R"({"is_hidden":[]})"})
        EXPECT_FALSE(readRecord<ChoiceCorporation>(j(json)).has_value()) << json;
    const ChoiceCorporation c = ChoiceCorporation::fromJson(j(R"({"corp_id":"12","is_hidden":true,"can_use_shop_num":"3"})"));
    EXPECT_EQ(c.toJson()["is_hidden"], true);
    EXPECT_EQ(keysOf(c.toJson()).size(), 14u);
    EXPECT_EQ(reread(c), c.toJson());
}

TEST(House, CurrentStockIsNoneOrAReal)
{
    const House h = House::fromJson(j(R"({"cur_stock":3.5,"is_locked":1,"id":"4"})"));
    EXPECT_EQ(h.cur_stock, 3.5);
    EXPECT_EQ(reread(h), h.toJson());
    EXPECT_EQ(House::fromJson(h.toJson()).is_locked, 1);
    const House none = House::fromJson(j("{}"));
    EXPECT_FALSE(none.cur_stock.has_value());
    EXPECT_TRUE(none.toJson()["cur_stock"].is_null());
    EXPECT_EQ(keysOf(none.toJson()).back(), "cur_stock");
    // The integer 0 is refused although it is a number: only a JSON real such as 3.5, or no value,
    // is accepted.
    for (const char *json : {R"({"cur_stock":0})", R"({"cur_stock":"3.5"})"})
        EXPECT_THROW(House::fromJson(j(json)), RecordReadError) << json;
}

TEST(CorporationRecords, SmallWriters)
{
    EXPECT_EQ((CorporationListRequest{.page_num = 1, .page_size = 1}).toJson().dump(), R"({"page_num":1,"page_size":1})");
    const BaseCorporation b = BaseCorporation::fromJson(j(R"({"access_token":"t","is_owner":"1","corp_id":1200,"industry":"商超便利"})"));
    EXPECT_EQ(b.is_owner, 1);
    EXPECT_EQ(keysOf(b.toJson()),
              (std::vector<std::string>{"access_token", "operator_name", "is_owner", "role_name", "corp_id", "industry"}));
    EXPECT_EQ(reread(b), b.toJson());
    const Industry i = Industry::fromJson(j(R"({"id":"3","name":"服装鞋帽"})"));
    // Comparing the dumped text fixes the key order too, and shows that a missing path is written
    // as an empty text, not left out.
    EXPECT_EQ(i.toJson().dump(), R"({"id":3,"name":"服装鞋帽","industry_pic_path":""})");
}
