#include "../sale_fixture.h"

#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"

namespace {

using namespace saletest;

// The cloud's ids run past 2^31 and past 2^53 (where a double no longer holds every integer).
// Each road from a list row, a report's pop-up or a saved return to the cloud carries the id
// whole: a narrowed one opens, voids or prints another bill, or none.
class SaleWideIds : public SaleOrdersFixture {
protected:
    // A settled cash sale of water under this id at the demo cloud.
    int64_t saleUnder(int64_t id)
    {
        demo.setNextSaleId(id);
        Sale s = saleOfWater(4.0);
        s.base.acct_id = 501;
        s.base.bill_pay_amt = 4.0;
        const Json out = demo.answer("/v1/bill/sale/create", s.toJson(WhatJson::request));
        return Check::checkIntValue(out["data"]["id"]);
    }
    // The list as the tab makes it; the wide bills need not be on its page.
    void makeBareList()
    {
        list = DI::put(new SaleListDetailLogic(ports));
        list->setScheduler([this](int, std::function<void()> step) { saleSteps.push_back(std::move(step)); });
        list->splitScrollController.attach(1000);
        ASSERT_TRUE(waitCount(kSaleList, 1));
    }
    Json cloudBill(int64_t id) { return demo.answer(kSaleDetail, Json{{"id", id}})["data"]; }
};

TEST_F(SaleWideIds, OpenReturnReprintAndVoidActOnTheBillAsked)
{
    makeBareList();
    for (const int64_t wide : {int64_t(3000000001), int64_t(9007199254740993)}) {
        SCOPED_TRACE(wide);
        ASSERT_EQ(saleUnder(wide), wide);
        const QString code = QString::fromStdString(cloudBill(wide)["base"]["code"].get<std::string>());

        // Opened from its row.
        openDetail(wide);
        EXPECT_EQ(lastSaleBody(kSaleDetail)["id"], wide);
        EXPECT_EQ(list->currentSale().base.code, code);

        // A report's pop-up of the bill.
        const QString tag = QStringLiteral("wide_sale_popup");
        HDSaleDetailPage::showView(ports, wide, tag, false, {});
        ASSERT_TRUE(DI::isRegistered<SaleListDetailLogic>(tag));
        SaleListDetailLogic *popup = DI::find<SaleListDetailLogic>(tag);
        EXPECT_EQ(popup->id, wide);
        ASSERT_TRUE(testkit::waitUntil([&] { return popup->currentSale().base.id == wide && !popup->detailLoading(); }));
        EXPECT_EQ(popup->currentSale().base.code, code);
        DI::remove<SaleListDetailLogic>(tag, true);

        // A return of one bottle, bound to this sale.
        SaleTransItem row;
        row.id = wide;
        row.type = QStringLiteral("SALE");
        row.settlement_status = 1;
        const int pages = int(returnPages.size());
        list->onHandleItem(row, QStringLiteral("return"));
        ASSERT_TRUE(testkit::waitUntil([&] { return returnPages.size() == pages + 1; }));
        EXPECT_EQ(returnPages.last(), wide);
        SaleReturnLogic *ret = list->saleReturnLogic;
        ASSERT_TRUE(testkit::waitUntil([&] { return ret->sale().base.bind_sale_id == wide && ret->returnPayWays.size() == 5; }));
        ret->toChangeProductQty(0, OperationType::add);
        ret->checkReturnReason(0);
        for (const ReturnPayWay &w : ret->returnPayWays)
            if (w.type == CollectMoneyType::cash)
                ret->checkReturnWay(w);
        const size_t returns = cloud.requestCount(kSaleReturn);
        ret->confirmReturn();
        ASSERT_TRUE(waitCount(kSaleReturn, returns + 1));
        EXPECT_EQ(lastSaleBody(kSaleReturn)["base"]["bind_sale_id"], wide);
        ASSERT_TRUE(testkit::waitUntil([&] { return returnsClosed == 1; }));
        returnsClosed = 0;

        // Reprinted from the row and from the open detail.
        reprinted.clear();
        list->printBill(row);
        ASSERT_TRUE(testkit::waitUntil([this] { return reprinted.size() == 1; }));
        EXPECT_EQ(reprinted[0].base.id, wide);
        EXPECT_EQ(reprinted[0].base.code, code);
        openDetail(wide);
        list->gotoPrint();
        ASSERT_EQ(reprinted.size(), 2);
        EXPECT_EQ(reprinted[1].base.id, wide);

        // Voided: the post carries the id and the cloud voids this bill.
        const size_t voids = cloud.requestCount(kSaleInvalid);
        list->invalidBill(wide);
        ASSERT_TRUE(waitCount(kSaleInvalid, voids + 1));
        EXPECT_EQ(lastSaleBody(kSaleInvalid)["id"], wide);
        EXPECT_EQ(cloudBill(wide)["base"]["status"], "INVALID");
        ASSERT_TRUE(testkit::waitUntil([&] { return list->currentSale().base.status == QStringLiteral("INVALID"); }));
        EXPECT_EQ(list->currentSale().base.id, wide);
        testkit::spin(40);
        EXPECT_EQ(cloud.requestCount(kSaleReturn), returns + 1) << "one return post";
        EXPECT_EQ(cloud.requestCount(kSaleInvalid), voids + 1) << "one void post";
    }
}

// A saved bill the list reloads on (createSuc) opens under its own id, off the list's page too.
TEST_F(SaleWideIds, SavedBillOpensUnderItsWholeId)
{
    makeBareList();
    const int64_t first = saleUnder(int64_t(3000000001));
    const int64_t second = saleUnder(int64_t(9007199254740993));
    ASSERT_EQ(first, int64_t(3000000001));
    ASSERT_EQ(second, int64_t(9007199254740993));
    openDetail(first); // the split view, which follows a saved bill
    for (const int64_t wide : {second, first}) {
        SCOPED_TRACE(wide);
        list->createSuc(wide);
        ASSERT_TRUE(testkit::waitUntil([&] { return list->currentSale().base.id == wide && !list->detailLoading(); }));
        EXPECT_EQ(lastSaleBody(kSaleDetail)["id"], wide);
    }
}

} // namespace
