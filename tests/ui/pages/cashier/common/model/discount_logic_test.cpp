// The whole-bill discount presets: reading, adding, deleting, saving to the cloud.
#include "cashier_fixture.h"

using namespace cashiertest;

namespace {

const std::string kDiscountSave = "/v1/system/setting/bill/preferential/update";

} // namespace

TEST_F(CashierFixture, PresetsAreReadRoundedAndMissingListsAreEmpty)
{
    // The stored list mixes numbers with the text "0.9" and both must be read; 0.12345 comes back
    // as 0.123. The key for the reductions is left out to show that a missing list reads as empty.
    billSetting(Json{{"bill_discount_values", {0.98, "0.9", 0.12345}}});
    makeCashier();
    DiscountLogic *d = logic->discountLogic;
    d->loadBillSetting();
    EXPECT_EQ(d->discountValues(), (QList<double>{0.98, 0.9, 0.123}));
    EXPECT_TRUE(d->preferentialValues().isEmpty());
}

TEST_F(CashierFixture, AddingPresetsConvertsZheAndRefusesDuplicates)
{
    makeCashier();
    DiscountLogic *d = logic->discountLogic;
    // The rows share one DiscountLogic and run in order, so a refusal depends on the rows before
    // it. 9.5 is kept as 0.95 and then refused as a repeat; 3.3333 is rounded to 3.333 before it
    // is kept, so typing 3.333 next counts as the same reduction.
    const struct {
        DiscountType kind;
        double input;
        const char *toastText; // "" when added
    } rows[] = {
        {DiscountType::disc, 9.5, ""},
        {DiscountType::disc, 9.5, "已存在该折扣优惠"},
        {DiscountType::preferentialAmt, 3.3333, ""},
        {DiscountType::preferentialAmt, 3.333, "已存在该立减优惠"},
        {DiscountType::disc, 11, ""}, // above 10 折 is taken too
    };
    for (const auto &r : rows) {
        // Clears the refusal of the row before, which would otherwise still be read as this row's
        // toast where "" is expected.
        LoadingManager::dismiss();
        // Stands in for the amount dialog: it checks the kind asked for and answers inside the
        // call, so the toast can be read straight after gotoAddDiscount.
        amountAnswer = [&r](BillInputType type, double, std::function<void(double)> done) {
            EXPECT_EQ(type, r.kind == DiscountType::disc ? BillInputType::disc : BillInputType::preferentialAmt);
            done(r.input);
        };
        d->gotoAddDiscount(r.kind);
        EXPECT_EQ(toast(), QString::fromUtf8(r.toastText)) << r.input;
    }
    EXPECT_EQ(d->discountValues(), (QList<double>{0.95, 1.1}));
    EXPECT_EQ(d->preferentialValues(), QList<double>{3.333});
    d->deleteDiscount(0, DiscountType::disc);
    EXPECT_EQ(d->discountValues(), QList<double>{1.1});
}

TEST_F(CashierFixture, LeavingEditModeSavesBothListsAndAFailureKeepsEditing)
{
    makeCashier();
    DiscountLogic *d = logic->discountLogic;
    d->discountValues.set({0.9, 0.85});
    d->preferentialValues.set({5});
    // Outside edit mode this call just enters it. Called while editing it sends the save instead,
    // and edit mode ends when the cloud reports success.
    d->switchEditStatus();
    EXPECT_TRUE(d->isEditing());

    cloud.setHttpStatus(kDiscountSave, 503);
    d->switchEditStatus();
    ASSERT_TRUE(waitCount(kDiscountSave, 1));
    // A request being counted does not mean its answer was handled. The toast marks that moment;
    // without this wait the check below could pass before the 503 arrives.
    ASSERT_TRUE(testkit::waitUntil([] { return !toast().isEmpty(); }));
    EXPECT_TRUE(d->isEditing());

    cloud.clearBehaviours();
    demo.install(cloud);
    d->switchEditStatus();
    ASSERT_TRUE(waitCount(kDiscountSave, 2));
    ASSERT_TRUE(testkit::waitUntil([d] { return !d->isEditing(); }));
    EXPECT_EQ(toast(), QStringLiteral("更新成功"));
    const sandbox::Json body = cloud.lastRequest(kDiscountSave)->json();
    EXPECT_EQ(body["bill_discount_values"], (sandbox::Json{0.9, 0.85}));
    EXPECT_EQ(body["bill_preferential_values"], (sandbox::Json{5.0}));
    // The settings are read again, and the next opening shows what the cloud keeps.
    ASSERT_TRUE(waitCount("/v1/system/setting/batch/query", 1));
    d->loadBillSetting();
    EXPECT_EQ(d->discountValues(), (QList<double>{0.9, 0.85}));
}

TEST_F(CashierFixture, EverySaveReachesTheCloudAndALateSuccessLeavesEditModeOff)
{
    makeCashier();
    DiscountLogic *d = logic->discountLogic;
    d->discountValues.set({0.9});
    d->switchEditStatus();
    // The base for the count below, so that the two further reads can be put down to the two
    // saves.
    const size_t reads = cloud.requestCount("/v1/system/setting/batch/query");
    // A slow cloud: both taps on "保存" are sent, and the dialog is opened anew before they answer.
    cloud.setDelay(kDiscountSave, 300);
    // The delay keeps edit mode on during the second call, so it sends another save rather than
    // entering edit mode again.
    d->switchEditStatus();
    d->switchEditStatus();
    ASSERT_TRUE(waitCount(kDiscountSave, 2));
    logic->gotoSetDiscount();
    EXPECT_FALSE(d->isEditing());
    ASSERT_TRUE(testkit::waitUntil([] { return toast() == QStringLiteral("更新成功"); }));
    ASSERT_TRUE(waitCount("/v1/system/setting/batch/query", reads + 2));
    EXPECT_FALSE(d->isEditing());
    EXPECT_EQ(cloud.requestCount(kDiscountSave), 2u);
}

TEST_F(CashierFixture, ACustomDiscountAppliesAndClosesBothDialogs)
{
    makeCashier();
    putCart({cashierLine(3001, 1, 50)});
    // The answer is in 折: 8 becomes the ratio 0.8 and the cart of 50 comes to 40.
    amountAnswer = [](BillInputType, double, std::function<void(double)> done) { done(8); };
    logic->gotoSetDiscount();
    EXPECT_FALSE(logic->discountLogic->isEditing());
    logic->discountLogic->gotoSetCustomDiscount(DiscountType::disc);
    EXPECT_DOUBLE_EQ(base().disc, 0.8);
    EXPECT_DOUBLE_EQ(base().total_amt, 40.0);
    EXPECT_EQ(pagesClosed, 1);
    EXPECT_EQ(logic->discountLogic->discountType, DiscountType::disc);
    logic->removeDiscount();
    EXPECT_DOUBLE_EQ(base().total_amt, 50.0);
    EXPECT_EQ(logic->discountLogic->discountType, DiscountType::none);
}
