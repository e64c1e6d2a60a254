// The member list and detail controller against the demo shop over real HTTP: the query, the
// search, paging after a delete, the actions on the member shown, and the guards.
#include "../member_fixture.h"

using namespace membertest;

class MemberHome : public MemberFixture {};

// The first page: exactly the five keys, the server's total and stored-value sum.
TEST_F(MemberHome, FirstPageBodyTotalsAndRows)
{
    MemberHomeLogic *home = makeHome();
    const Json body = bodyOf(kMemberList);
    EXPECT_EQ(body, (Json{{"page_num", 1}, {"page_size", 10}, {"keyword", ""}, {"hide_sys", 1}, {"order_type", 5}}));
    EXPECT_EQ(home->total(), 5);
    EXPECT_EQ(home->items().size(), 5);
    EXPECT_NEAR(home->sumPrepaidAmt(), 356.5 + 120 + 800 + 58.8, 1e-6);
    EXPECT_EQ(home->pageNum, 2);
    // The total alone asks with the page to load next.
    home->loadOnlyPrepaidAmt();
    ASSERT_TRUE(waitCount(kMemberList, 2));
    EXPECT_EQ(bodyOf(kMemberList)["page_num"], 2);
}

// Typing 13 then 138 within the pause sends one request, with 138.
TEST_F(MemberHome, SearchSendsOneRequestPerPause)
{
    MemberHomeLogic *home = makeHome();
    cloud.clearRequests();
    home->searchChanged(QStringLiteral("13"));
    home->searchChanged(QStringLiteral("138"));
    ASSERT_TRUE(waitCount(kMemberList, 1));
    testkit::spin(400); // a second pending search would have fired by now
    EXPECT_EQ(countOf(kMemberList), 1u);
    EXPECT_EQ(bodyOf(kMemberList)["keyword"], "138");
    EXPECT_EQ(bodyOf(kMemberList)["page_num"], 1);
}

// A delete takes the row out and re-reads the sum only; the next page is the one after the last
// asked, and only the newest search's answer lands.
TEST_F(MemberHome, DeleteThenLoadMoreAndALateSearchAnswer)
{
    addMembers(10); // 15 members: a page of 10 and one of 5
    MemberHomeLogic *home = makeHome();
    ASSERT_EQ(home->items().size(), 10);
    ASSERT_EQ(home->total(), 15);
    const Company gone = home->items()[2];
    const Company first = home->items()[0];
    const Company second = home->items()[1];
    const size_t lists = countOf(kMemberList);
    home->deleteItem(gone);
    ASSERT_TRUE(waitCount(kMemberDelete, 1));
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 9; }));
    ASSERT_TRUE(waitCount(kMemberList, lists + 1)); // the stored-value sum alone
    EXPECT_EQ(home->total(), 15); // until the next answer
    EXPECT_EQ(bodyOf(kMemberDelete), (Json{{"id", gone.id}}));
    ASSERT_EQ(memberAlerts.size(), 1);
    EXPECT_EQ(memberAlerts[0].title, QStringLiteral("删除会员"));
    EXPECT_EQ(memberAlerts[0].message, QStringLiteral("确定删除") + gone.name + QStringLiteral("吗"));
    home->loadMore();
    ASSERT_TRUE(waitCount(kMemberList, lists + 2));
    EXPECT_EQ(bodyOf(kMemberList)["page_num"], 2);
    ASSERT_TRUE(testkit::waitAnswered(5000, kMemberList));
    EXPECT_EQ(home->pageNum, 3);

    // A search answered late, after a newer one: its rows would list the wrong members.
    cloud.setDelay(kMemberList, 400);
    home->searchSubmitted(second.phone);
    ASSERT_TRUE(waitCount(kMemberList, lists + 3));
    cloud.setDelay(kMemberList, 0);
    home->searchSubmitted(first.phone);
    ASSERT_TRUE(waitCount(kMemberList, lists + 4));
    ASSERT_TRUE(testkit::waitAnswered(5000, kMemberList));
    ASSERT_EQ(home->items().size(), 1);
    EXPECT_EQ(home->items()[0].id, first.id);
}

// Enable and disable: the confirm's text, the body, the row's status; a disabled member is
// refused a recharge from the list and from the detail.
TEST_F(MemberHome, StatusChangeAndDisabledMemberIsNotRecharged)
{
    MemberHomeLogic *home = makeHome();
    const int at = home->indexOfId(101);
    ASSERT_GE(at, 0);
    home->onHandleItem(home->items()[at], at, QStringLiteral("status"));
    ASSERT_TRUE(waitCount(kMemberStatus, 1));
    EXPECT_EQ(memberAlerts.last().message, QStringLiteral("确定要停用王丽吗"));
    EXPECT_EQ(bodyOf(kMemberStatus), (Json{{"ids", {101}}, {"status", 2}}));
    ASSERT_TRUE(testkit::waitUntil([home, at] { return home->items()[at].status == 2; }));
    home->jumperRechargePage(at);
    EXPECT_TRUE(sheets.isEmpty());
    EXPECT_EQ(cashiertest::CashierFixture::toast(), QStringLiteral("该会员已停用，不能充值"));
    openDetail(home, 101);
    home->jumperRechargeShown();
    EXPECT_TRUE(sheets.isEmpty());
    home->onHandleItem(home->items()[at], at, QStringLiteral("cancel"));
    EXPECT_EQ(countOf(kMemberStatus), 1u);
}

// The rows change while a status change is on its way (a refresh, a delete): the answer lands on
// the member it was for, not on whoever now stands at the old index.
TEST_F(MemberHome, StatusAnswerFindsItsMemberAfterTheRowsMoved)
{
    MemberHomeLogic *home = makeHome();
    const int at = home->indexOfId(101);
    ASSERT_GE(at, 0);
    ASSERT_GT(home->items().size(), at + 1);
    const int64_t neighbour = home->items()[at + 1].id;
    cloud.setDelay(kMemberStatus, 400);
    LoadingManager::dismiss();
    home->onHandleItem(home->items()[at], at, QStringLiteral("status"));
    ASSERT_TRUE(waitCount(kMemberStatus, 1));
    home->items.update([at](QList<Company> &rows) { rows.removeAt(at); });
    ASSERT_EQ(home->items()[at].id, neighbour);
    // The answer shows the server's message.
    ASSERT_TRUE(testkit::waitUntil([] { return !cashiertest::CashierFixture::toast().isEmpty(); }, 5000));
    EXPECT_EQ(home->items()[at].status, 1);
    EXPECT_EQ(home->indexOfId(101), -1);
}

// Member A open; a search leaves other rows: every detail action still acts on A, and indexes
// past the rows do nothing.
TEST_F(MemberHome, DetailActionsFollowTheMemberShownNotTheRow)
{
    MemberHomeLogic *home = makeHome();
    openDetail(home, 103); // 李娜
    ASSERT_EQ(home->memberDetail()->name, QStringLiteral("李娜"));
    home->searchSubmitted(QStringLiteral("张伟"));
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 1; }));
    EXPECT_EQ(home->selectedIndex(), -1); // the reload did not find 李娜 among the rows
    home->jumperRechargeShown();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].member.id, 103);
    EXPECT_EQ(sheets[0].operation, MemberOperation::recharge);
    home->jumperRefundPage();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[1].member.id, 103);
    EXPECT_NEAR(sheets[1].member.prepaid_amt, 800, 1e-9);
    home->jumperBounsPage();
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[2].member.id, 103);
    home->jumperEditShown();
    ASSERT_EQ(editDialogs.size(), 1);
    EXPECT_EQ(editDialogs[0].paramsAs<MemberEditSendPop>()->id, 103);
    EXPECT_EQ(editDialogs[0].paramsAs<MemberEditSendPop>()->operation, Operation::modify);
    home->jumperAmtListDetail();
    home->jumperBounsListDetail();
    ASSERT_EQ(pagesOpened.size(), 2);
    EXPECT_EQ(pagesOpened[0].routerKey, QStringLiteral("/hd_store_record_detail"));
    EXPECT_EQ(pagesOpened[0].paramsAs<CompanyPreStoreDetailSend>()->id, 103);
    EXPECT_EQ(pagesOpened[1].routerKey, QStringLiteral("/hd_points_detail"));
    // Fewer rows: a stale index does nothing.
    home->jumperRechargePage(4);
    home->jumperRechargePage(-1);
    EXPECT_EQ(sheets.size(), 3);
    // The points sheet's answer reaches the detail and no other row.
    Company updated = sheets[2].member;
    updated.cur_bonus = 2400;
    sheets[2].done(updated);
    EXPECT_EQ(home->memberDetail()->cur_bonus, 2400);
    EXPECT_EQ(home->items()[0].id, 102);
    EXPECT_EQ(home->items()[0].cur_bonus, 460);
}

// A reload after the rows moved (a member before it was deleted elsewhere) finds the member
// shown again by id, and its detail is asked by that id.
TEST_F(MemberHome, ReloadFindsTheSelectionById)
{
    MemberHomeLogic *home = makeHome();
    openDetail(home, 104);
    const int before = home->selectedIndex();
    ASSERT_EQ(home->items()[before].id, 104);
    bool deleted = false;
    CompanyApi::deleteCompany(ApiContext::none(), 101, CompanyType::customer, [](BackCode, const QString &) {},
                              [&deleted](BackCode, const QString &, const Json &) { deleted = true; });
    ASSERT_TRUE(testkit::waitUntil([&deleted] { return deleted; }));
    home->closeDetail();
    testkit::spin(40);
    const size_t details = countOf(kMemberDetail);
    home->isNeedRefresh = true;
    home->viewDidAppear();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 4; }));
    EXPECT_EQ(home->selectedIndex(), before - 1);
    EXPECT_EQ(home->items()[home->selectedIndex()].id, 104);
    ASSERT_TRUE(waitCount(kMemberDetail, details + 1));
    EXPECT_EQ(bodyOf(kMemberDetail)["id"], 104);
    EXPECT_FALSE(home->isNeedRefresh);
}

// Refund needs a held detail with stored value above 0; a failed detail ends its placeholder.
TEST_F(MemberHome, RefundGuardAndFailedDetail)
{
    MemberHomeLogic *home = makeHome();
    home->jumperRefundPage();
    EXPECT_EQ(cashiertest::CashierFixture::toast(), QStringLiteral("无可退款金额"));
    openDetail(home, 104); // 陈强, no stored value
    home->jumperRefundPage();
    EXPECT_EQ(cashiertest::CashierFixture::toast(), QStringLiteral("无可退款金额"));
    EXPECT_TRUE(sheets.isEmpty());

    cloud.setEnvelope(kMemberDetail, Json{{"code", "A0500"}, {"msg", "会员查询失败"}, {"data", nullptr}});
    const size_t asked = countOf(kMemberDetail);
    home->loadDetail(101);
    EXPECT_TRUE(home->detailLoading());
    ASSERT_TRUE(waitCount(kMemberDetail, asked + 1));
    ASSERT_TRUE(testkit::waitUntil([home] { return !home->detailLoading(); }));
    EXPECT_EQ(home->detailId, 104); // the earlier detail stays
    EXPECT_EQ(cashiertest::CashierFixture::toast(), QStringLiteral("会员查询失败"));
    home->loadDetail(0);
    testkit::spin(30);
    EXPECT_EQ(countOf(kMemberDetail), asked + 1);
}

// The editor's answer: an empty name shows the old phone; a recharge's answer updates the row by id.
TEST_F(MemberHome, EditAndRechargeAnswersUpdateTheirRow)
{
    MemberHomeLogic *home = makeHome();
    const int at = home->indexOfId(102);
    home->jumperEditPage(home->items()[at]);
    ASSERT_TRUE(editSaved);
    CompanyDetail saved;
    saved.name = QString();
    saved.phone = QStringLiteral("13000000001");
    editSaved(saved);
    EXPECT_EQ(home->items()[at].name, QStringLiteral("13787654321"));
    EXPECT_EQ(home->items()[at].phone, QStringLiteral("13000000001"));

    home->jumperRechargePage(at);
    ASSERT_EQ(sheets.size(), 1);
    Company after = sheets[0].member;
    after.prepaid_amt = 220;
    const size_t lists = countOf(kMemberList);
    sheets[0].done(after);
    EXPECT_EQ(home->items()[at].prepaid_amt, 220);
    ASSERT_TRUE(waitCount(kMemberList, lists + 1)); // the total alone
    ASSERT_TRUE(testkit::waitUntil([home] { return home->detailId == 102; }));
}

// Adding opens the editor route; its close reloads only when marked; createSuc with the detail
// open selects the new member.
TEST_F(MemberHome, AddPageAndCreateSuc)
{
    MemberHomeLogic *home = makeHome();
    home->jumperAddPage();
    ASSERT_EQ(pagesOpened.size(), 1);
    EXPECT_EQ(pagesOpened[0].routerKey, QStringLiteral("/hd_member_edit"));
    EXPECT_EQ(pagesOpened[0].paramsAs<MemberEditSendPop>()->operation, Operation::add);
    const size_t lists = countOf(kMemberList);
    pageClosers[0]();
    testkit::spin(40);
    EXPECT_EQ(countOf(kMemberList), lists);
    home->isNeedRefresh = true;
    pageClosers[0]();
    ASSERT_TRUE(waitCount(kMemberList, lists + 1));

    openDetail(home, 101);
    addMembers(1);
    ASSERT_TRUE(testkit::waitUntil([this] { return countOf(kMemberInsert) == 1; }));
    const int64_t newId = 1001; // the demo cloud's first new id
    home->createSuc(newId);
    EXPECT_FALSE(home->memberDetail().has_value());
    ASSERT_TRUE(testkit::waitUntil([home, newId] { return home->detailId == newId; }));
    EXPECT_EQ(home->items()[home->selectedIndex()].id, newId);
}
