/*
 * Checks three kinds of company data: the list record, the detail record and the two requests for
 * listing and editing. The records are read loosely and must give the same JSON after a round
 * trip. The requests are write-only here and differ in how they treat a field that was not set:
 * the list request omits it, while the edit request mostly writes null.
 */
#include "api_center/model/company/company.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(Company, ReadsValuesNotDefaultsAndRoundTrips)
{
    // Reading does not fall back on the constructor's defaults: an empty map gives discount 0.0
    // and price field 0, while a new Company has 1 for both.
    const Company empty = Company::fromJson(j("{}"));
    EXPECT_DOUBLE_EQ(empty.disc, 0.0);
    EXPECT_EQ(empty.type, 0);
    EXPECT_EQ(empty.prc_field, 0);
    EXPECT_DOUBLE_EQ(Company{}.disc, 1.0);
    EXPECT_EQ(Company{}.prc_field, 1);

    // Conversions on the way in: the number 12 becomes the name "12", status 1.6 is cut to 1, and
    // the discount is not scaled.
    const Company c = Company::fromJson(j(R"({"id":"7","name":12,"disc":"0.85","prepaid_amt":30,"status":1.6})"));
    EXPECT_EQ(c.id, 7);
    EXPECT_EQ(c.name, "12");
    EXPECT_DOUBLE_EQ(c.disc, 0.85);
    EXPECT_EQ(c.status, 1);
    const Json out = c.toJson();
    EXPECT_EQ(keysOf(out).size(), 27u);
    // The amount arrives as the whole number 30 but is written as a floating-point number.
    EXPECT_TRUE(out.at("prepaid_amt").is_number_float());
    EXPECT_EQ(reread(c), out);
}

// A region code of 0, as number or as text, means none and reads as empty text. A real code such
// as "440305" is kept.
TEST(CompanyDetail, RegionCodesFlagsAndContacts)
{
    const CompanyDetail d = CompanyDetail::fromJson(j(R"({"province_code":"0","city_code":0,"region_code":"440305",
        "type":{"id":3,"name":"VIP"},"contacts_list":[{"phone":"138","is_default":"1"}],"belong_uids":[1,2],
        "belong_user_names":["张","李"]})"));
    EXPECT_EQ(d.province_code, "");
    EXPECT_EQ(d.city_code, "");
    EXPECT_EQ(d.region_code, "440305");
    EXPECT_EQ(d.type.name, "VIP");
    EXPECT_EQ(d.contacts_list.at(0).is_default, 1);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.gender, "");
    EXPECT_EQ(reread(d), d.toJson());
    EXPECT_EQ(keysOf(d.toJson()).size(), 48u);
    EXPECT_EQ(keysOf(d.toJson()).back(), "gender");

    const struct {
        const char *json;
        bool fund;
    } flags[] = {{R"({"exist_fund":1})", true}, {R"({"exist_fund":"yes"})", true}, {R"({"exist_fund":true})", true},
                 {R"({"exist_fund":false})", false},
                 {R"({"exist_fund":null})", false}, {"{}", false}};
    for (const auto &c : flags)
        EXPECT_EQ(CompanyDetail::fromJson(j(c.json)).exist_fund, c.fund) << c.json;
    // Lists are strict where single fields are loose: a number is refused as a user name, although
    // the same number would be converted for a plain text field.
    for (const char *json : {R"({"contacts_list":[1]})", R"({"belong_user_names":[1]})"})
        EXPECT_FALSE(readRecord<CompanyDetail>(j(json))) << json;
}

TEST(CompanyRequests, ListLeavesOutUnsetEditKeepsNulls)
{
    // The null QString is set as far as the optional is concerned, so the keyword is sent as ""
    // and not left out.
    const CompanyListRequest list{.page_num = 1, .page_size = 10, .keyword = QString(), .hide_sys = 1, .order_type = 5};
    EXPECT_EQ(list.toJson(), j(R"({"page_num":1,"page_size":10,"keyword":"","hide_sys":1,"order_type":5})"));

    const Json edit = CompanyEditRequest{}.toJson();
    EXPECT_DOUBLE_EQ(edit.at("disc").get<double>(), 1.0);
    EXPECT_EQ(edit.at("init_bonus"), 0);
    EXPECT_TRUE(edit.at("init_prepaid_amt").is_number_float());
    // An unset id and bonus change are sent as null, but an unset contacts_list has no key at all.
    EXPECT_TRUE(edit.at("id").is_null());
    EXPECT_TRUE(edit.at("bonus_change").is_null());
    EXPECT_FALSE(edit.contains("contacts_list"));
    EXPECT_EQ(keysOf(edit).size(), 32u);
    EXPECT_EQ(keysOf(edit).back(), "init_prepaid_amt");

    CompanyEditRequest change{.id = 4, .bonus_change = BonusChange{.change_value = -20.0, .real_value = 80.0},
                              .contacts_list = QList<CompanyContact>{CompanyContact{.phone = QStringLiteral("139")}}};
    const Json out = change.toJson();
    EXPECT_EQ(out.at("bonus_change"), j(R"({"change_value":-20.0,"real_value":80.0})"));
    EXPECT_EQ(out.at("contacts_list").at(0).at("phone"), "139");
    const auto keys = keysOf(out);
    // Once set, contacts_list appears directly after currency and not at the end. Stepping back
    // from the found position is valid because at() above has already shown that the key exists.
    EXPECT_EQ(*(std::find(keys.begin(), keys.end(), "contacts_list") - 1), "currency");
}
