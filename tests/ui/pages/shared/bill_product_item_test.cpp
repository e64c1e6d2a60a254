// Bill lines as the bill pages show them, and the page-argument records.
#include "ui/pages/shared/bill_product_item.h"

#include "../bill/common/bill_fixture.h"

namespace {

class BillLineShow : public billtest::BillSettingsFixture {};

// The amounts agree with each other: 10 at 90 percent is 9, and 2 of them make 18. Only flag and
// status vary, so a test can tie a difference in its result to one of these.
SaleItem billLineSale(const char *flag, const char *status = "NORMAL")
{
    SaleItem s;
    s.product_id = 5;
    s.product_name = QStringLiteral("苹果");
    s.product_status = QString::fromUtf8(status);
    s.flag = QString::fromUtf8(flag);
    s.oprc = 10;
    s.prc = 9;
    s.disc = 90;
    s.qty = 2;
    s.amt = 18;
    s.picture1 = QStringLiteral("p1.png");
    s.custom_prc1 = 12;
    s.custom_prc2 = 11;
    s.prc_detail = PrcDetail{.custom_prc1 = 12};
    return s;
}

TEST_F(BillLineShow, SaleLineCopiesAndDerives)
{
    // Three digits are set so that a value read from the settings can be told apart from one
    // passed as an argument.
    setPriceDigits(3);
    const BillProductItem b = BillProductItem::from(billLineSale("z"), true, false);
    EXPECT_EQ(b.product_name, QStringLiteral("苹果"));
    EXPECT_EQ(b.picture, QStringLiteral("p1.png"));
    EXPECT_EQ(b.disc, 90);
    // A line has a single custom price, which fills both ends of the range shown.
    EXPECT_EQ(b.min_custom_prc1, 12);
    EXPECT_EQ(b.max_custom_prc1, 12);
    EXPECT_EQ(b.min_custom_prc2, 11);
    EXPECT_EQ(b.max_custom_prc2, 11);
    EXPECT_EQ(b.prc_digit, 3);
    EXPECT_TRUE(b.enable_edit);
    EXPECT_FALSE(b.enable_delete);
    // An explicit 0 wins over the setting of 3, so zero digits must not be taken for an argument
    // left out.
    EXPECT_EQ(BillProductItem::from(billLineSale("z"), true, true, 0).prc_digit, 0);
}

TEST_F(BillLineShow, DeletedGoodsAreNeverEditable)
{
    // Editing is asked for but the DELETE status overrides it. Deleting stays possible, so such a
    // line can still be taken off the bill.
    const BillProductItem b = BillProductItem::from(billLineSale("z", "DELETE"), true, true, 2);
    EXPECT_FALSE(b.enable_edit);
    EXPECT_TRUE(b.enable_delete);
}

TEST_F(BillLineShow, SignFilterByFlag)
{
    // All three lines have a quantity of 2, so the filter can only be going by the flag: two are
    // "z" and one is "f".
    const QList<SaleItem> sale = {billLineSale("z"), billLineSale("f"), billLineSale("z")};
    PddItem counted;
    counted.product_id = 9;
    // The difference is 5 - 8 = -3, yet the line still counts as positive below, because its flag
    // is "z" whatever the sign of the quantity.
    counted.diff_qty = -3;
    counted.current_qty = 8;
    counted.actual_qty = 5;
    counted.house_id = 4;
    const QList<PddItem> pdd = {counted};
    struct Row {
        ValueStatus status;
        qsizetype sale, pdd;
    };
    for (const Row r : {Row{ValueStatus::onlyPositive, 2, 1}, Row{ValueStatus::onlyNegative, 1, 0}, Row{ValueStatus::all, 3, 1}}) {
        EXPECT_EQ(BillProductsDispatcher::toProductItemsWith(false, sale, r.status, 2).size(), r.sale);
        EXPECT_EQ(BillProductsDispatcher::toProductItemsWith(false, pdd, r.status).size(), r.pdd);
    }
    const QList<BillProductItem> f = BillProductsDispatcher::toProductItemsWith(true, sale, ValueStatus::onlyNegative);
    EXPECT_EQ(f.first().flag, QStringLiteral("f"));
    const BillProductItem p = BillProductsDispatcher::toProductItemsWith(false, pdd, ValueStatus::all).first();
    // The quantity shown is the counted difference, not the actual count of 5. The warehouse id 4
    // is not carried over.
    EXPECT_EQ(p.qty, -3);
    EXPECT_EQ(p.house_id, 0);
    EXPECT_EQ(p.flag, QStringLiteral("z"));
    EXPECT_EQ(p.prc_digit, 0);
    EXPECT_FALSE(p.enable_edit);
    EXPECT_FALSE(p.enable_delete);
}

TEST_F(BillLineShow, JsonFormKeepsOrderAndFixedFields)
{
    BillProductItem b = BillProductItem::from(billLineSale("z"), true, true, 2);
    // Both values are set only to show that the JSON ignores them: it writes a fixed 0.0 and an
    // empty text in their place.
    b.owe_qty = 4;
    b.batch_name = QStringLiteral("B1");
    const Json j = b.toJson();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // Comparing the lists checks the order of the keys as well as their names, so a field added in
    // the middle fails here too.
    const std::vector<std::string> want = {
        "product_id", "product_type", "product_name", "product_status", "picture", "house_id", "house_name",
        "spec_detail_names", "oprc", "prc", "disc", "qty", "owe_qty", "pay_qty", "amt", "unit_name", "remark",
        "product_spec", "enable_edit", "enable_delete", "prc_digit", "flag", "bundle_detail", "actual_qty",
        "current_qty", "diff_qty", "batch_name", "production_date", "use_batch", "use_shelf_life", "batches_items",
        "is_short_stock", "sku_number", "sku_status", "tax_rate", "custom_header_data_list", "bar_code", "spec_code",
        "min_custom_prc1", "max_custom_prc1", "min_custom_prc2", "max_custom_prc2", "prc_detail", "is_use_member_prc"};
    EXPECT_EQ(keys, want);
    // The dumped text is compared because 0 and 0.0 are equal as JSON numbers but are written
    // differently.
    EXPECT_EQ(j["owe_qty"].dump(), "0.0");
    EXPECT_EQ(j["pay_qty"].dump(), "0.0");
    EXPECT_EQ(j["batch_name"], "");
    EXPECT_EQ(j["production_date"], "");
    EXPECT_TRUE(j["prc_detail"].is_object());
    // Without price details the key is still present and holds null.
    EXPECT_TRUE(BillProductItem{}.toJson()["prc_detail"].is_null());
    const BillProductItem bare;
    EXPECT_EQ(bare.disc, 1.0);
    EXPECT_EQ(bare.flag, QStringLiteral("z"));
}

TEST(BillPageArgs, JsonForms)
{
    // A missing is_show and one that is null both count as shown.
    EXPECT_EQ(CustomHeaderItem::fromJson(Json{{"custom_data", "x"}}).is_show, true);
    EXPECT_EQ(CustomHeaderItem::fromJson(Json{{"is_show", nullptr}}).is_show, true);
    // The whole text is compared, so key order, the null object and the lower-case operation name
    // are all part of the expected form.
    EXPECT_EQ(BillSendPop(BillType::pur).toJson().dump(),
              R"({"billType":"pur","id":0,"operation":"add","object":null,"hasMoreSpecUnit":false})");
    EXPECT_EQ(BillSendPop().toJson().dump(),
              R"({"billType":"none","id":0,"operation":"add","object":null,"hasMoreSpecUnit":false})");
    EXPECT_EQ(BillSendPop(BillType::pur, 8, Operation::modify, Json{{"disc", 90}}).toJson()["object"]["disc"], 90);
    EXPECT_EQ(ChooseProductSendPop().toJson().dump(), R"({"billType":"marketing"})");
}

} // namespace
