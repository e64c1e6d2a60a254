// The fund-flow report controller against the sandbox: its three requests and filters, its rows'
// reading, the bills they open, the masked amounts and the ring sections.
#include "report_fixture.h"

#include "ui/pages/choose/acct/choose_acct_logic.h"
#include "ui/pages/report/financial_analysis/financial_analysis_logic.h"
#include "ui/pages/report/financial_analysis/hd_financial_analysis_page.h"

using namespace reporttest;

namespace {

// Cases that need loaded data call makeFund and talk to the sandbox. The others build a controller
// on the stack or call its static helpers with rows read from JSON, so they need no waiting of
// their own.
class FundReport : public ReportFixture {
protected:
    // Stays null until makeFund runs, so a case that skips makeFund must not use it. It is
    // registered through DI::put, and no case deletes it.
    FinancialAnalysisLogic *fund = nullptr;

    // The range is set right after the controller is registered and before anything is waited for,
    // so the first three requests carry it. Without a range the controller keeps its own default.
    FinancialAnalysisLogic *makeFund(std::optional<TimeItem> range = std::nullopt)
    {
        fund = DI::put(new FinancialAnalysisLogic(ports));
        if (range)
            fund->timeItem = *range;
        // The three parts asked and answered: the overview, the accounts and the first page.
        for (const std::string &path : {kFundOverview, kFundAccounts, kFundFlow})
            EXPECT_TRUE(testkit::waitRequests(cloud, path, 1, 5000, 0)) << path;
        settle();
        return fund;
    }
};

FundFlowDetail fundRow(const Json &j) { return FundFlowDetail::fromJson(j); }

TEST_F(FundReport, RequestsAndFiltersOfTheThreeParts)
{
    makeFund(customRange(-10, 0)); // the demo's bills of the last days
    const std::string from = toStd(day(-10)), today = toStd(day(0));
    // Whole bodies are compared, so an extra key in a request fails the case as surely as a
    // missing one.
    EXPECT_EQ(lastBody(kFundOverview), (Json{{"start_date", from}, {"end_date", today}}));
    EXPECT_EQ(lastBody(kFundAccounts), (Json{{"start_date", from}, {"end_date", today}}));
    // "全部账户" is null and left out of the list query; the export keeps every key.
    EXPECT_EQ(lastBody(kFundFlow), (Json{{"page_num", 1}, {"page_size", 10}, {"start_date", from}, {"end_date", today},
                                         {"is_desc", 1}, {"project_ids", Json::array()}, {"trade_types", Json::array({0})}}));
    // The list query above carries 7 keys while the export has 12, because the unset filters stay
    // in it as nulls.
    const Json exported = fund->getRequest().toJson();
    EXPECT_EQ(exported.size(), 12u);
    EXPECT_TRUE(exported["acct_ids"].is_null());
    EXPECT_TRUE(exported["fuzzy_code"].is_null());

    // The demo bills reached the accounts.
    EXPECT_GT(fund->fundOverview.total_income, 0.0);
    EXPECT_FALSE(fund->fundAccounts().isEmpty());
    EXPECT_FALSE(fund->items().isEmpty());

    OperationItem purchases;
    purchases.name = QStringLiteral("进/退货");
    // The id is text here but goes out as the number 5 inside an array.
    purchases.id = QStringLiteral("5");
    fund->chooseTradeType(purchases);
    settle();
    Acct cash;
    cash.account_id = 501;
    cash.account_name = QStringLiteral("现金");
    fund->chooseAcct(cash);
    settle();
    // This body was sent after both choices, so it also shows that choosing an account keeps the
    // trade type chosen before it.
    EXPECT_EQ(lastBody(kFundFlow)["trade_types"], Json::array({5}));
    EXPECT_EQ(lastBody(kFundFlow)["acct_ids"], Json::array({501}));
    EXPECT_EQ(fund->currentAccountName(), QStringLiteral("现金"));
    // A lower bound: the two filter choices must show the loading at least twice in all.
    EXPECT_GE(loadingShown, 2);
}

// Two range changes overlap, and the first one's answers arrive last. They must not overwrite what
// the second one loaded.
TEST_F(FundReport, RangeChangeReloadsAllPartsAndDropsTheOldAnswer)
{
    makeFund();
    const std::string yesterday = toStd(day(-1));
    // Only bodies that start yesterday are held back, so today's answers overtake them. A body
    // without a start date reads as empty text and is not delayed.
    auto old = [yesterday](const Json &b) { return b.value("start_date", "") == yesterday; };
    answerLateWhen(kFundOverview, old, 600);
    answerLateWhen(kFundAccounts, old, 600);
    answerLateWhen(kFundFlow, old, 600);
    fund->changeTime(FilterDateDispatcher().installYesterdayItem());
    // The short spin below lets yesterday's requests go out before the range changes again;
    // without it there might be no old answer to drop.
    testkit::spin(50);
    fund->changeTime(FilterDateDispatcher().installTodayItem());
    // Yesterday's answers are 600 late and 50 has already passed, so they fall due at about 550 of
    // this 900, while the case is still watching.
    testkit::spin(900);
    settle();
    // The expected total is asked from the demo shop for the same day, so no figure is fixed in
    // the test.
    const Json answered = demo.answer(kFundOverview, Json{{"start_date", toStd(day(0))}, {"end_date", toStd(day(0))}});
    ASSERT_TRUE(answered.contains("data") && answered["data"].is_object()) << answered.dump();
    const Json overview = answered["data"];
    EXPECT_DOUBLE_EQ(fund->fundOverview.total_income, overview["total_income"].get<double>());
    for (const FundFlowDetail &r : fund->items())
        EXPECT_TRUE(r.bill_date.startsWith(day(0))) << r.bill_date.toStdString();
}

TEST_F(FundReport, RowsReadTheirBillAndFlags)
{
    // The bill's type and id sit in an entry of bill_bases, and reading lifts them onto the row
    // itself.
    const FundFlowDetail sale = fundRow(Json{{"code", "XSD1"}, {"multi_acct", 1}, {"bill_date", "2026-12-01 10:00:00"},
                                             {"bill_bases", Json::array({{{"bill_type", "SALE"}, {"bill_id", 42}}})}});
    EXPECT_EQ(sale.bill_type, QStringLiteral("SALE"));
    EXPECT_EQ(sale.bill_id, 42);
    EXPECT_TRUE(sale.multi_acct);
    // Any non-empty text counts as true, even "no"; null and false count as false.
    EXPECT_TRUE(fundRow(Json{{"multi_acct", "no"}}).multi_acct);
    EXPECT_FALSE(fundRow(Json{{"multi_acct", nullptr}}).multi_acct);
    EXPECT_FALSE(fundRow(Json{{"multi_acct", false}}).multi_acct);
    EXPECT_EQ(fundRow(Json{{"bill_bases", Json::array()}}).bill_type, QString());
    EXPECT_EQ(FinancialAnalysisLogic::dateText(sale), QStringLiteral("2026.12.01"));
    // Writing does not mirror reading: the bill's type and id come out as top-level keys, and
    // bill_date is left out.
    const Json written = sale.toJson();
    EXPECT_FALSE(written.contains("bill_date"));
    EXPECT_EQ(written["bill_type"], "SALE");
    EXPECT_EQ(written["bill_id"], 42);
    EXPECT_EQ(written.size(), 26u);
    EXPECT_FALSE(FundOverview().toJson().contains("total_income"));
}

TEST_F(FundReport, RefundMarksAndAmounts)
{
    struct Row {
        const char *type;
        bool multi;
        double in, out, total, refund;
        const char *mark;
    };
    // The refund is compared with the bill's total by size, so -100 of 100 is a full refund. With
    // several accounts, 100 of 300 is only partial although it equals this row's own 100, and the
    // mark gives no amount. Sales returns and zero refunds get no mark.
    const Row rows[] = {
        {"SALE", false, 100, 0, 100, 40, "(已退40.00)"},     {"SALE", false, 100, 0, 100, 100, "(已全额退款)"},
        {"SALE", false, 100, 0, 100, -100, "(已全额退款)"},  {"SALE", true, 100, 0, 300, 100, "(已部分退款)"},
        {"SALE", true, 100, 0, 300, 300, "(已全额退款)"},    {"SALE_RETURN", false, 0, 50, 50, 50, ""},
        {"SALE", false, 100, 0, 100, 0, ""},
    };
    for (const Row &r : rows) {
        const FundFlowDetail d = fundRow(Json{{"in_amt", r.in}, {"out_amt", r.out}, {"total_amt", r.total}, {"sale_refund_amt", r.refund},
                                              {"multi_acct", r.multi}, {"bill_bases", Json::array({{{"bill_type", r.type}}})}});
        EXPECT_EQ(FinancialAnalysisLogic::refundMark(d), QString::fromUtf8(r.mark)) << r.type << " " << r.refund;
    }
    const FundFlowDetail pur = fundRow(Json{{"in_amt", 0}, {"out_amt", 1234.5}, {"bill_bases", Json::array({{{"bill_type", "PUR"}}})}});
    EXPECT_EQ(FinancialAnalysisLogic::amountText(pur), QStringLiteral("-1,234.50"));
    // The same row object is now masked, so the right is looked up when the text is made, not when
    // the row is read.
    asClerk({437});
    EXPECT_EQ(FinancialAnalysisLogic::amountText(pur), QStringLiteral("***"));
}

// The expense is 800 of purchases plus 50 of refunds. Only the 800 is masked; the refund and the
// total of 850 stay readable.
TEST_F(FundReport, PurchaseCostRightHidesThePurchaseAmountButNotTheTotalExpense)
{
    FinancialAnalysisLogic logic{ports};
    logic.fundOverview = FundOverview::fromJson(Json{{"pur_net_amt", 800}, {"refund_amt", 50}, {"total_expense", 850}});
    EXPECT_EQ(logic.totalExpenseText(), QStringLiteral("850.00"));
    EXPECT_EQ(FinancialAnalysisLogic::legendAmountText(logic.expenseParts()[0]), QStringLiteral("800.00"));
    asClerk({437});
    EXPECT_EQ(logic.totalExpenseText(), QStringLiteral("850.00"));
    EXPECT_EQ(FinancialAnalysisLogic::legendAmountText(logic.expenseParts()[0]), QStringLiteral("***"));
    EXPECT_EQ(FinancialAnalysisLogic::legendAmountText(logic.expenseParts()[1]), QStringLiteral("50.00"));
}

// The bill code's prefix decides which right applies: XSD is masked under 67 and JHD under 412,
// while PDD stays readable under 67. Names are masked with four stars, amounts with three.
TEST_F(FundReport, MaskedPartnersByRight)
{
    EXPECT_EQ(ReportHelper::partnerName(QStringLiteral("王女士"), QStringLiteral("XSD1")), QStringLiteral("王女士"));
    asClerk({67});
    EXPECT_EQ(ReportHelper::partnerName(QStringLiteral("王女士"), QStringLiteral("XSD1")), QStringLiteral("****"));
    EXPECT_EQ(ReportHelper::partnerName(QStringLiteral("华联"), QStringLiteral("JHD1")), QStringLiteral("华联"));
    EXPECT_EQ(ReportHelper::partnerName(QStringLiteral("某"), QStringLiteral("PDD1")), QStringLiteral("某"));
    asClerk({412});
    EXPECT_EQ(ReportHelper::partnerName(QStringLiteral("华联"), QStringLiteral("JHD1")), QStringLiteral("****"));
}

TEST_F(FundReport, RowsOpenTheirBillsUnderTheirRights)
{
    FinancialAnalysisLogic logic{ports};
    auto row = [](const char *type, int64_t id) { return fundRow(Json{{"bill_bases", Json::array({{{"bill_type", type}, {"bill_id", id}}})}}); };
    logic.nextToBillDetailPage(row("SALE_RETURN", 1));
    logic.nextToBillDetailPage(row("SALE", 2));
    logic.nextToBillDetailPage(row("PUR", 3));
    logic.nextToBillDetailPage(row("PDD", 4));
    // An unknown bill type, like a row with no bill at all, opens nothing and shows no message.
    logic.nextToBillDetailPage(row("OTHER", 5));
    logic.nextToBillDetailPage(fundRow(Json::object()));
    EXPECT_EQ(opened, (QList<ReportOpened>{{"sale", 1}, {"sale", 2}, {"pur", 3}, {"pdd", 4}}));
    EXPECT_TRUE(toasts.isEmpty());
    asClerk({437});
    // The four bills opened above must be cleared first, or the emptiness check below would fail.
    opened.clear();
    for (const char *t : {"SALE_RETURN", "SALE", "PUR", "PDD"})
        logic.nextToBillDetailPage(row(t, 9));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(toasts, (QStringList{"当前用户无查看销售退货单权限", "当前用户无查看销售单权限", "当前用户无查看进货单权限",
                                   "当前用户无查看盘点单权限"}));
}

TEST_F(FundReport, RingSectionsAndTouch)
{
    FinancialAnalysisLogic logic{ports};
    logic.initConstant(); // makes the page's chart builder, bound to the controller
    ASSERT_TRUE(logic.financialAnalysisViews);
    FinancialAnalysisViews &views = *logic.financialAnalysisViews;
    EXPECT_EQ(views.logic(), &logic);
    // No overview has been loaded yet, so every part is zero and each gets a tiny value to keep
    // the ring visible.
    QList<FundRingSection> empty = views.showingSections(logic.incomeParts());
    ASSERT_EQ(empty.size(), 3);
    for (const FundRingSection &s : empty)
        EXPECT_DOUBLE_EQ(s.value, 0.01); // equal slices
    logic.fundOverview = FundOverview::fromJson(Json{{"pur_net_amt", 800}, {"refund_amt", 50}, {"sale_net_amt", 300}, {"recharge_amt", -5}});
    const QList<FundRingSection> income = views.showingSections(logic.incomeParts());
    EXPECT_DOUBLE_EQ(income[0].value, 300);
    EXPECT_DOUBLE_EQ(income[1].value, 0.0); // not drawn while another part has money
    // Both charts have a section 0, so the index alone cannot tell which was touched. The enlarged
    // radius of 16 must appear in the expense chart only.
    views.touch(logic.expenseParts(), 0);
    EXPECT_EQ(logic.touchedName(), QStringLiteral("进货金额"));
    EXPECT_EQ(views.showingSections(logic.expenseParts())[0].radius, 16);
    EXPECT_EQ(views.showingSections(logic.incomeParts())[0].radius, 14); // the other chart is not enlarged
    // An index with no part behind it is still stored, but the last touched name is kept.
    views.touch(logic.expenseParts(), 7);
    EXPECT_EQ(logic.touchedIndex(), 7);
    EXPECT_EQ(logic.touchedName(), QStringLiteral("进货金额"));
}

TEST_F(FundReport, AiMessageOfTheRange)
{
    FinancialAnalysisLogic logic{ports};
    // The message takes its wording for the period from the chosen range, here "本月".
    logic.timeItem = FilterDateDispatcher().installThisMonthItem();
    logic.openWebViewAiChat();
    // Stops the case here if no page was opened, since the lines below index the first entry.
    ASSERT_EQ(webViews.size(), 1);
    EXPECT_EQ(webViews[0].first, WebEntrance::aiReportAcctAnalyse);
    EXPECT_EQ(webViews[0].second.defMessage, QStringLiteral("请根据本月收支概览和账户变动情况，提供经营建议。"));
}

} // namespace
