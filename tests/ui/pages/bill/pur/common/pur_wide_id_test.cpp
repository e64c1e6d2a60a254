// Purchase bills whose ids run past 2^31 and 2^53, against the sandbox's demo shop.
#include "../stock_bill_fixture.h"

namespace {

using namespace stockbilltest;

class PurWideIds : public StockBillFixture {
protected:
    // A purchase of water under this id at the demo cloud.
    int64_t purUnder(int64_t id)
    {
        demo.setNextPurId(id);
        const Json body{{"base",
                         {{"type", "PUR"}, {"shop_id", 1}, {"house_id", 1}, {"company_id", 201}, {"acct_id", 501},
                          {"bill_date", "2026-12-15"}, {"bill_amt", 9.0}, {"disc", 100}, {"disc_amt", 9.0}, {"total_amt", 9.0},
                          {"bill_pay_amt", 9.0}}},
                        {"items", Json::array({{{"product_id", 3001}, {"product_sku_id", 30010}, {"unit_index", 0}, {"qty", 10},
                                                {"prc", 0.9}, {"amt", 9.0}}})}};
        return demo.answer(kPurCreate, body)["data"]["id"].get<int64_t>();
    }
    Json cloudBill(int64_t id) { return demo.answer(kPurDetail, Json{{"id", id}})["data"]; }
};

TEST_F(PurWideIds, OpenSaveAndVoidActOnTheBillAsked)
{
    auto *list = DI::put(new PurLogic(ports));
    list->setScheduler([this](int, std::function<void()> step) { listSteps.push_back(std::move(step)); });
    list->splitScrollController.attach(1000);
    ASSERT_TRUE(waitCount(kPurList, 1));
    for (const int64_t wide : {int64_t(3000000001), int64_t(9007199254740993)}) {
        SCOPED_TRACE(wide);
        ASSERT_EQ(purUnder(wide), wide);
        const std::string code = cloudBill(wide)["base"]["code"].get<std::string>();

        // From its row, and after a save (createSuc).
        openPurDetail(list, wide);
        EXPECT_EQ(lastBody(kPurDetail)["id"], wide);
        EXPECT_EQ(list->purDetail().base.code.toStdString(), code);
        list->purDetail.set(Pur{});
        list->createSuc(wide);
        ASSERT_TRUE(testkit::waitUntil([&] { return list->purDetail().base.id == wide && !list->detailLoading(); }));
        EXPECT_EQ(list->purDetail().base.code.toStdString(), code);

        // A report's pop-up of the bill: the controller in detail mode.
        const QString tag = QStringLiteral("wide_pur_report");
        auto *report = DI::put(new PurLogic(ports, wide, true), tag);
        ASSERT_TRUE(testkit::waitUntil([&] { return report->purDetail().base.id == wide && !report->detailLoading(); }));
        EXPECT_EQ(lastBody(kPurDetail)["id"], wide);

        // Voided from the pop-up: the post carries the id and the cloud voids this bill.
        const size_t voids = cloud.requestCount(kPurInvalid);
        report->toInvalidThisBill();
        ASSERT_TRUE(waitCount(kPurInvalid, voids + 1));
        EXPECT_EQ(lastBody(kPurInvalid)["id"], wide);
        EXPECT_EQ(cloudBill(wide)["base"]["status"], "INVALID");
        testkit::spin(40);
        EXPECT_EQ(cloud.requestCount(kPurInvalid), voids + 1) << "one void post";
        DI::remove<PurLogic>(tag, true);
    }
}

} // namespace
