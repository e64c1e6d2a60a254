// The typed reader of the stored setting groups, and saves of one group arriving in order.
#include "../../mainstay/frame_fixture.h"

#include "api_center/api/func_setting_api.h"
#include "ui/pages/shared/func_setting_center.h"

namespace {

using frametest::FrameFixture;

// Every case here starts signed in, since the saves and queries under test go through the cloud
// stub as a signed-in user's would.
class SettingCenter : public FrameFixture {
protected:
    void SetUp() override
    {
        // GoogleTest runs just the most derived SetUp, so without this call the frame would not be
        // prepared before signIn uses it.
        FrameFixture::SetUp();
        signIn(true);
    }
};

// With no group saved, each reader has to supply its own fallback. The fallbacks differ: 2 for
// both digit counts, 1 for the payment way, wipeFen for small change and off for the switches.
TEST_F(SettingCenter, NothingStoredReadsTheDefaults)
{
    EXPECT_EQ(FuncSettingCenter::priceDigit(), 2);
    EXPECT_EQ(FuncSettingCenter::qtyDigit(), 2);
    EXPECT_EQ(FuncSettingCenter::whichPaymentWay(), 1);
    EXPECT_EQ(FuncSettingCenter::smallChangeType(), SmallChange::wipeFen);
    // The switches are static functions, so plain pointers to them can share one loop. A switch
    // that must start off belongs in this list.
    for (bool (*get)() : {&FuncSettingCenter::isEnableOperatorShift, &FuncSettingCenter::isCashierHideSidebar,
                          &FuncSettingCenter::isOpenHouses, &FuncSettingCenter::isOpenShops,
                          &FuncSettingCenter::isOpenSmallChange, &FuncSettingCenter::isOpenReceiptVoice,
                          &FuncSettingCenter::isOpenZeroSale, &FuncSettingCenter::isCreateProductWithBill,
                          &FuncSettingCenter::isHideNoStockProduct, &FuncSettingCenter::isEnableProductStock,
                          &FuncSettingCenter::isEnableIntelligentSearch})
        EXPECT_FALSE(get());
}

// One loosely typed value goes under nine keys in three groups, so every row shows how the number,
// enum and switch readers each take the same input.
TEST_F(SettingCenter, NumbersAndTextsOfTheStoredValues)
{
    struct Row {
        Json value;
        int digit;        // priceDigit with the value stored
        SmallChange rule; // smallChangeType with the value stored
        bool on;          // a switch with the value stored
    };
    // Numeric text counts as a number and a fraction is cut, so "3" and 3.9 both read as 3. "1.0"
    // is not taken as whole-number text and falls back to 2, as do "abc", 0 and null. Digits are
    // not clamped: 9 and -1 come back unchanged. A rule number outside 1 to 4 gives wipeFen, and a
    // switch is on for 1 alone, so 3 leaves it off.
    const Row rows[] = {
        {Json(3), 3, SmallChange::roundJiao, false},
        {Json("3"), 3, SmallChange::roundJiao, false},
        {Json(3.9), 3, SmallChange::roundJiao, false},
        {Json("abc"), 2, SmallChange::wipeFen, false},
        {Json(0), 2, SmallChange::wipeFen, false},
        {Json(9), 9, SmallChange::wipeFen, false},
        {Json(1), 1, SmallChange::wipeFen, true},
        {Json("1"), 1, SmallChange::wipeFen, true},
        {Json(1.0), 1, SmallChange::wipeFen, true},
        {Json("1.0"), 2, SmallChange::wipeFen, false},
        {Json(2), 2, SmallChange::wipeJiao, false},
        {Json(-1), -1, SmallChange::wipeFen, false},
        {Json(4), 4, SmallChange::roundYuan, false},
        {Json(), 2, SmallChange::wipeFen, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.value.dump());
        // Every row writes the same keys, so nothing from the row before can leak into this one.
        SettingStorage::saveCommonSetting(Json{{"price_float_num", r.value}, {"qty_float_num", r.value},
                                               {"enable_operator_shift", r.value}, {"cashier_hide_sidebar", r.value}});
        SettingStorage::saveBillSetting(Json{{"small_change_type", r.value}, {"receipt_voice", r.value},
                                             {"payment_way", r.value}, {"enable_zero_sale", r.value}});
        SettingStorage::saveProductSetting(Json{{"enable_product_stock", r.value}});
        EXPECT_EQ(FuncSettingCenter::priceDigit(), r.digit);
        EXPECT_EQ(FuncSettingCenter::qtyDigit(), r.digit);
        // The payment way falls back to 1 where the digits fall back to 2, so a digit of 2 is
        // ambiguous. For "abc" the 2 is a fallback and 1 is expected here; for a stored 2 it is
        // the real value and stays 2.
        EXPECT_EQ(FuncSettingCenter::whichPaymentWay(), r.digit == 2 && r.value != Json(2) ? 1 : r.digit);
        EXPECT_EQ(FuncSettingCenter::smallChangeType(), r.rule);
        EXPECT_EQ(FuncSettingCenter::isEnableOperatorShift(), r.on);
        EXPECT_EQ(FuncSettingCenter::isCashierHideSidebar(), r.on);
        EXPECT_EQ(FuncSettingCenter::isOpenReceiptVoice(), r.on);
        EXPECT_EQ(FuncSettingCenter::isOpenZeroSale(), r.on);
        EXPECT_EQ(FuncSettingCenter::isEnableProductStock(), r.on);
    }
}

// The batch answer holds one good group, one of the wrong type and no product group at all. All
// three must still end in a readable store.
TEST_F(SettingCenter, MissingGroupsOfTheBatchReadAsDefaults)
{
    cloud.setData("/v1/system/setting/batch/query",
                  Json{{"common_setting", {{"price_float_num", 4}, {"cashier_hide_sidebar", 1}}},
                       {"bill_setting", "not a group"}});
    bool done = false;
    FuncSettingApi::queryAllSettings(ApiContext::none(), nullptr, [&](BackCode, const QString &, const Json &) { done = true; });
    // The readers look at the store, so they may run only after the answer has been handled; the
    // ASSERT stops the case otherwise.
    ASSERT_TRUE(testkit::waitUntil([&] { return done; }));
    EXPECT_EQ(FuncSettingCenter::priceDigit(), 4);
    EXPECT_TRUE(FuncSettingCenter::isCashierHideSidebar());
    EXPECT_EQ(FuncSettingCenter::whichPaymentWay(), 1);
    // Text in place of a group is stored as an empty object, just like the absent product group,
    // so later readers and saves find an object.
    EXPECT_EQ(SettingStorage::getBillSetting(), Json::object());
    EXPECT_EQ(SettingStorage::getProductSetting(), Json::object());
}

// A save sends the whole group, not just the changed key. Two saves built from the same old copy
// would therefore overwrite each other, which the queue has to prevent.
TEST_F(SettingCenter, TwoQuickSavesOfOneGroupArriveInOrder)
{
    // Neither save touches use_shops; it is there to show that untouched keys travel along in both
    // bodies.
    SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}, {"use_shops", 1}});
    const std::string path = "/v1/system/setting/common/update";
    cloud.setDelay(path, 150); // the first is still out when the second is asked
    QStringList answered;
    QObject owner;
    FuncSettingApi::modifyCommonSettings(&owner, nullptr, QStringLiteral("price_float_num"),
                                         [&](BackCode, const QString &, const Json &) { answered << "price"; }, 3);
    FuncSettingApi::modifyCommonSettings(&owner, nullptr, QStringLiteral("qty_float_num"),
                                         [&](BackCode, const QString &, const Json &) { answered << "qty"; }, 4);
    ASSERT_TRUE(testkit::waitUntil([&] { return answered.size() == 2; }));
    EXPECT_EQ(answered, (QStringList{"price", "qty"}));
    const auto sent = cloud.requestsTo(path);
    ASSERT_EQ(sent.size(), 2u);
    // The first body changes the price digit from 2 to 3 and still has the old quantity digit,
    // although the second save was already asked for by then.
    EXPECT_EQ(sent[0].json(), (Json{{"price_float_num", 3}, {"qty_float_num", 2}, {"use_shops", 1}}));
    // The second carries the first change: neither undoes the other.
    EXPECT_EQ(sent[1].json(), (Json{{"price_float_num", 3}, {"qty_float_num", 4}, {"use_shops", 1}}));
    EXPECT_EQ(FuncSettingCenter::priceDigit(), 3);
    EXPECT_EQ(FuncSettingCenter::qtyDigit(), 4);
}

// The cloud refuses all three saves, so this covers the error path of the queue: the message is
// reported, the store stays as it was and the later saves still go out.
TEST_F(SettingCenter, AFailedSaveKeepsTheGroupAndTheNextStillRuns)
{
    SettingStorage::saveBillSetting(Json{{"receipt_voice", 0}, {"payment_way", 2}});
    const std::string path = "/v1/system/setting/bill/update";
    cloud.setEnvelope(path, Json{{"code", "A0400"}, {"msg", "设置失败"}, {"data", nullptr}});
    QString error;
    QObject owner;
    // The success callback is null here, so the outcome can be seen only through the failure
    // callback, which receives the envelope's msg.
    FuncSettingApi::modifyBillSettings(&owner, [&](BackCode, const QString &m) { error = m; }, QStringLiteral("receipt_voice"),
                                       nullptr, 1);
    bool second = false;
    {
        // A page that closes before its turn still has its change sent, and the queue goes on.
        QObject gone;
        FuncSettingApi::modifyBillSettings(&gone, nullptr, QStringLiteral("payment_way"), nullptr, 3);
    }
    FuncSettingApi::modifyBillSettings(&owner, [&](BackCode, const QString &) { second = true; },
                                       QStringLiteral("payment_way"), nullptr, 1);
    // Saves of one group run in order, so the answer to the last one means the two before it are
    // finished as well.
    ASSERT_TRUE(testkit::waitUntil([&] { return second; }));
    EXPECT_EQ(error, QStringLiteral("设置失败"));
    EXPECT_EQ(cloud.requestCount(path), 3u);
    // The changes asked for were receipt_voice 1 and payment_way 3, then 1. None was accepted, so
    // the stored values remain 0 and 2.
    EXPECT_EQ(SettingStorage::getBillSetting(), (Json{{"receipt_voice", 0}, {"payment_way", 2}}));
    EXPECT_FALSE(FuncSettingCenter::isOpenReceiptVoice());
}

} // namespace
