// The stored-value records of all members and one member's balance and points records against
// the demo shop: the type sent, the sums, the texts of a row.
#include "../member_fixture.h"

#include "common/utils/i_debounce.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "ui/pages/member/common/store_record_logic.h"

using namespace membertest;

namespace {
// Requests are told apart by these paths alone: countOf gives how many a path has had, bodyOf the
// body of one of them. The first serves the list over all members, searched by company_strcmp; the
// other two are asked with one member's company_id.
const std::string kStoredRecords = "/v1/bill/prepaid/stored/record";
const std::string kPrepaidRecords = "/v1/bill/prepaid/record";
const std::string kBonusRecords = "/v1/bill/bonus/record/query";
} // namespace

// Adds nothing to the fixture; the class only gives these tests a suite name of their own.
class MemberRecords : public MemberFixture {};

TEST_F(MemberRecords, StoredRecordTypesSearchAndSums)
{
    // Putting the controller is enough to send the first query; no refresh is called here.
    auto *records = DI::put(new StoreRecordLogic());
    ASSERT_TRUE(waitCount(kStoredRecords, 1));
    Json body = bodyOf(kStoredRecords);
    // The key is tested before its value: operator[] on a non-const Json inserts null for a
    // missing key, so is_null alone would also pass for a body without "type".
    EXPECT_TRUE(body.contains("type"));
    EXPECT_TRUE(body["type"].is_null());
    EXPECT_EQ(body["page_size"], 10);
    EXPECT_EQ(body["start_time"], "2026-12-15"); // the test clock's today
    // An option's place in the list is not its code: place 1 sends type 1, but place 2 below sends
    // type 7.
    records->chooseType(records->typeOptions[1]);
    ASSERT_TRUE(waitCount(kStoredRecords, 2));
    EXPECT_EQ(bodyOf(kStoredRecords)["type"], 1);
    records->chooseType(records->typeOptions[2]);
    ASSERT_TRUE(waitCount(kStoredRecords, 3));
    EXPECT_EQ(bodyOf(kStoredRecords)["type"], 7);
    // Two changes in a row make one query, with the later word. The exact total further down
    // proves it: 3 queries so far, 1 for this pair, 1 for the submit and 1 for the delayed change
    // make 6.
    records->searchChanged(QStringLiteral("13"));
    records->searchChanged(QStringLiteral("138"));
    ASSERT_TRUE(waitCount(kStoredRecords, 4));
    EXPECT_EQ(bodyOf(kStoredRecords)["company_strcmp"], "138");
    // A submit goes at once; the change still waiting refreshes once more when its delay ends.
    records->searchChanged(QStringLiteral("1380"));
    records->searchSubmitted(QStringLiteral("1380"));
    ASSERT_TRUE(waitCount(kStoredRecords, 5));
    EXPECT_EQ(bodyOf(kStoredRecords)["company_strcmp"], "1380");
    ASSERT_TRUE(waitCount(kStoredRecords, 6));
    EXPECT_EQ(bodyOf(kStoredRecords)["company_strcmp"], "1380");
    // Outlasts the debounce delay, so that a surplus timer would have fired before the exact count
    // is taken.
    testkit::spin(IDebounce::kValueChangeDelayMs + 100);
    EXPECT_EQ(countOf(kStoredRecords), 6u);

    // The first page replaces the sums, also by 0; a later page reporting 0 keeps them.
    cloud.setData(kStoredRecords, Json{{"total", 15}, {"list", Json::array({Json::object()})}, {"sum_recharge_without_gift_amt", 1234.5},
                                       {"sum_gift_amt", 30}});
    records->onRefresh();
    ASSERT_TRUE(testkit::waitUntil([records] { return records->sumRecharge() == 1234.5; }));
    cloud.setData(kStoredRecords, Json{{"total", 15}, {"list", Json::array({Json::object()})}, {"sum_recharge_without_gift_amt", 0},
                                       {"sum_gift_amt", 0}});
    // One row of a total of 15 is loaded, so there is more to fetch. The wait is on the second
    // row, because the sums are expected not to move and so give no sign that the answer has
    // arrived.
    records->loadMore();
    ASSERT_TRUE(testkit::waitUntil([records] { return records->items().size() == 2; }));
    EXPECT_EQ(records->sumRecharge(), 1234.5);
    EXPECT_EQ(records->sumGift(), 30);
    records->onRefresh();
    // The sum stood at 1234.5 until here, so a 0 can only come from the refreshed first page.
    ASSERT_TRUE(testkit::waitUntil([records] { return records->sumRecharge() == 0; }));
    // Large round sums stay in plain digits (the shortest 'g' form would write "1e+05").
    for (const auto &[v, text] : {std::pair{1234.5, "1234.5"}, std::pair{0.0, "0.0"}, std::pair{100000.0, "100000.0"},
                                  std::pair{1000000.0, "1000000.0"}, std::pair{123456.78, "123456.78"}, std::pair{0.1, "0.1"}})
        EXPECT_EQ(memberRealText(v), QString::fromLatin1(text)) << v;
    EXPECT_EQ(StoreRecordLogic::typeText(8), QString());
    EXPECT_EQ(StoreRecordLogic::typeText(9), QStringLiteral("销售退款"));
}

// A recharge marks the records for refresh; the tab's viewDidAppear reloads once.
TEST_F(MemberRecords, RechargeMarksTheRecordsForRefresh)
{
    auto *records = DI::put(new StoreRecordLogic());
    ASSERT_TRUE(waitCount(kStoredRecords, 1));
    // The range is copied, edited and assigned back whole. The final count of 2, the first load
    // and one reload, leaves no room for a query caused by the assignment.
    TimeItem december = records->dateRange();
    december.begin = QStringLiteral("20261201");
    december.end = QStringLiteral("20261231");
    records->dateRange = december;
    MemberOtherEditLogic *sheet = makeSheet(demoMember(102, 120, 0), MemberOperation::recharge);
    sheet->setRechargeText(QStringLiteral("10"));
    sheet->selectWay(RechargeWay::cash);
    sheet->save();
    // Waits for the mark rather than for the recharge request: an appearance before the mark is
    // set would have nothing to reload for.
    ASSERT_TRUE(testkit::waitUntil([records] { return records->isNeedRefresh; }));
    records->viewDidAppear();
    ASSERT_TRUE(waitCount(kStoredRecords, 2));
    // A counted request may not be answered yet, so the row is awaited separately.
    ASSERT_TRUE(testkit::waitUntil([records] { return records->items().size() == 1; }));
    EXPECT_EQ(records->items()[0].company_name, QStringLiteral("张伟"));
    // The first reload used up the mark, so this second appearance must send nothing; the short
    // spin gives a wrong query time to show up.
    records->viewDidAppear();
    testkit::spin(40);
    EXPECT_EQ(countOf(kStoredRecords), 2u);
}

TEST_F(MemberRecords, BalanceTypesAndTexts)
{
    // Runs the binding directly, without opening a page. The 101 in the send parameters becomes
    // the controller's memberId and then the query's company_id.
    StoreRecordDetailBinding::dependencies(ports, SendArguments(QStringLiteral("/hd_store_record_detail"), ITransition::push, FromWhere::none,
                                                         QString(), QString(), std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, 101)));
    StoreRecordDetailLogic *balance = DI::find<StoreRecordDetailLogic>();
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->memberId, 101);
    // The list's filter starts from the construction values; only its kind and range are the list's.
    EXPECT_EQ(balance->filter->tagType, FilterLogicTagType::storeRecordFilter);
    EXPECT_EQ(balance->filter->selectedCompany().name, QStringLiteral("全部"));
    EXPECT_EQ(balance->filter->timeRange(), balance->timeItem());
    ASSERT_TRUE(waitCount(kPrepaidRecords, 1));
    Json body = bodyOf(kPrepaidRecords);
    EXPECT_EQ(body["company_id"], 101);
    EXPECT_TRUE(body["type"].is_null());
    // Here too the place differs from the code: place 5 sends type 8.
    balance->chooseRecordType(balance->filter->recordTypeOptions[5]);
    ASSERT_TRUE(waitCount(kPrepaidRecords, 2));
    EXPECT_EQ(bodyOf(kPrepaidRecords)["type"], 8);
    // The filter's range is the list's range.
    TimeItem yesterday = FilterDateDispatcher().installTodayItem();
    // Both ends are the same day. The range is held as compact digits, and the query carries it
    // with dashes: "20261214" goes out as "2026-12-14".
    yesterday.begin = yesterday.end = QStringLiteral("20261214");
    balance->filter->timeRange = yesterday;
    EXPECT_EQ(balance->timeItem(), yesterday);
    balance->onRefresh();
    ASSERT_TRUE(waitCount(kPrepaidRecords, 3));
    EXPECT_EQ(bodyOf(kPrepaidRecords)["end_time"], "2026-12-14");

    struct Row {
        int64_t type;
        double r, g;
        QString text;
    };
    // The leading figure is recharge plus gift, and the bracket appears only when there is a gift:
    // 100 + 20 shows 120 with its split, 100 + 0 shows no bracket. For type 7, -80 and -20 give
    // -100, while the split uses other words and drops the signs.
    const QList<Row> rows = {
        {1, 100, 20, INumber::formatCurrency(120) + QStringLiteral("(充100.0送20.0)")},
        {1, 100, 0, INumber::formatCurrency(100)},
        {7, -80, -20, INumber::formatCurrency(-100) + QStringLiteral("(本金80.0赠金20.0)")},
        {3, -12.5, 0, INumber::formatCurrency(-12.5)},
    };
    for (const Row &row : rows) {
        PrepaidRecord p;
        p.type = row.type;
        p.recharge_amt = row.r;
        p.gift_amt = row.g;
        EXPECT_EQ(StoreRecordDetailLogic::amountText(p), row.text);
    }
    // The two typeText tables differ: code 8 has a text here but gives an empty string in
    // StoreRecordLogic.
    EXPECT_EQ(StoreRecordDetailLogic::typeText(2), QStringLiteral("全部"));
    EXPECT_EQ(StoreRecordDetailLogic::typeText(8), QStringLiteral("初始余额"));
    EXPECT_EQ(PointsDetailLogic::originText(6), QString());
    EXPECT_EQ(PointsDetailLogic::originText(2), QStringLiteral("手动调整"));
}

TEST_F(MemberRecords, PointsRecordsAskAtOnce)
{
    // The points page takes the same parameter type as the balance page, so only the route and the
    // binding tell them apart.
    PointsDetailBinding::dependencies(ports, SendArguments(QStringLiteral("/hd_points_detail"), ITransition::push, FromWhere::none, QString(),
                                                    QString(), std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, 103)));
    PointsDetailLogic *points = DI::find<PointsDetailLogic>();
    ASSERT_NE(points, nullptr);
    ASSERT_TRUE(waitCount(kBonusRecords, 1));
    const Json body = bodyOf(kBonusRecords);
    EXPECT_EQ(body["company_id"], 103);
    EXPECT_EQ(body["page_num"], 1);
    // Unlike the two stored-value queries, which send a null "type" when no type is chosen, this
    // one leaves the key out.
    EXPECT_FALSE(body.contains("type"));
}
