// The member chooser against the sandbox: paging to the end with and without "全部", search,
// the pick, the keys, that it checks no right itself, and a failed load.
#include "chooser_fixture.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"
#include "ui/pages/choose/member/mobile_choose_member_page.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/shared/member_edit_send.h"
#include "router/i_build_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <set>

namespace {

using namespace choosertest;

// Drives the member chooser through its page and its logic and checks both what it shows and what
// it asks the sandbox cloud for. The fixture's open() wires the pick and close callbacks to the
// two fields, so a test acts on the page and then reads them. Loads are asynchronous: a test waits
// for the request count first and for the idle controller next, and only then reads the rows. The
// last test takes the phone route, where the test itself creates the logic and sets its pick
// callback.
class MemberChooser : public ChooserFixture {
protected:
    std::optional<Company> picked;
    bool closed = false;

    HDChooseMemberPage *open(std::optional<Company> current = std::nullopt, bool whole = false)
    {
        // The two flags are tied together: a chooser with the "全部" row gets no add button, one
        // without it does. The callbacks write into the fixture, so a test can still read the
        // result after the page has gone.
        HDChooseMemberShowArgs a;
        a.isContainWhole = whole;
        a.isNeedAdd = !whole;
        a.onClosed = [this] { closed = true; };
        EXPECT_NE(HDChooseMemberPage::show(current, [this](const Company &c) { picked = c; }, a), nullptr);
        return top<HDChooseMemberPage>();
    }
    void pullToEnd(ChooseMemberLogic *logic)
    {
        auto *rc = static_cast<RefreshController *>(logic->refreshController.get());
        EXPECT_TRUE(waitIdle(logic->refreshController));
        // The limit of 20 ends the loop if the controller never reports the end. With pages of 10,
        // 21 members need the first load and two pulls.
        for (int pulls = 0; !rc->isNoMoreData() && pulls < 20; ++pulls) {
            // Taken before the pull, so the wait below is for this pull's own request and not for
            // an earlier one.
            const size_t before = count(kMemberList);
            rc->requestLoading();
            EXPECT_TRUE(waitCount(kMemberList, before + 1));
            EXPECT_TRUE(waitIdle(logic->refreshController));
        }
    }
};

TEST_F(MemberChooser, PagesToTheEndOnceEachWithAndWithoutAll)
{
    // The demo shop has five members besides the walk-in customer, which the query hides.
    const struct {
        // Members added to the demo's five; a negative number stands for a search that finds
        // nobody. The sums sit around the page size of 10: 5 is a short page, 10 exactly one full
        // page, 11 one row more, 21 a third page, and 20 without "全部" exactly two full pages.
        int added;
        bool whole;
    } cases[] = {{0, true}, {5, true}, {6, true}, {16, true}, {-5, true}, {6, false}, {15, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.added) + (c.whole ? " with 全部" : ""));
        // Loading the demo anew brings the shop back to its five members; otherwise the members
        // added by one case would count in the next.
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir()));
        if (c.added > 0)
            addMembers(c.added);
        // The counts start from zero for each case, so waiting for request 1 means this chooser's
        // own load.
        cloud.clearRequests();
        HDChooseMemberPage *page = open(std::nullopt, c.whole);
        ASSERT_NE(page, nullptr);
        ChooseMemberLogic *logic = page->logic();
        if (c.added < 0) // nobody matches
            logic->searchSubmitted(QStringLiteral("查无此人"));
        ASSERT_TRUE(waitCount(kMemberList, 1));
        pullToEnd(logic);
        const int members = c.added < 0 ? 0 : 5 + c.added;
        const QList<Company> rows = logic->items();
        // The "全部" row comes on top of the members: 16 added gives 5 + 16 + 1 = 22 rows, and the
        // search without a match still leaves that one row.
        ASSERT_EQ(rows.size(), members + (c.whole ? 1 : 0));
        std::set<int64_t> ids;
        for (const Company &m : rows)
            ids.insert(m.id);
        // A set drops repeated ids, so a member listed twice by overlapping pages would make it
        // smaller than the list.
        EXPECT_EQ(ids.size(), size_t(rows.size()));
        if (c.whole) {
            EXPECT_EQ(rows.first().name, QStringLiteral("全部"));
            EXPECT_EQ(rows.first().is_sys, 1);
        }
        // Looks at the requests for later pages too, since a filter lost after the first page
        // would bring hidden members into the list.
        for (const auto &ask : cloud.requestsTo(kMemberList)) {
            EXPECT_EQ(ask.json()["hide_stopped"], 1);
            EXPECT_EQ(ask.json()["hide_sys"], 1);
            EXPECT_EQ(ask.json()["page_size"], 10);
            EXPECT_EQ(ask.json()["order_type"], 5);
        }
        page->close();
        settle();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(DI::isRegistered<ChooseMemberLogic>());
        // Without this reset the next case would pass its close check on the flag left by this
        // one.
        closed = false;
    }
}

TEST_F(MemberChooser, PickHighlightsCallsBackAndCloses)
{
    Company current;
    // Only the id is filled in, so the highlight must be found without a name or phone to compare.
    current.id = 102;
    HDChooseMemberPage *page = open(current);
    ASSERT_NE(page, nullptr);
    ChooseMemberLogic *logic = page->logic();
    ASSERT_TRUE(waitCount(kMemberList, 1));
    ASSERT_TRUE(waitIdle(logic->refreshController));
    ASSERT_FALSE(logic->items().isEmpty());
    int highlighted = 0;
    for (const Company &m : logic->items())
        highlighted += logic->isCurrent(m) ? 1 : 0;
    EXPECT_EQ(highlighted, 1);
    // The shared desktop table: name (2, left) and the phone in full (3, centred); the current
    // member's row drawn highlighted, the others on white.
    ASSERT_NE(page->table(), nullptr);
    const QList<CommonListItem> heads = page->table()->titleView()->columns();
    ASSERT_EQ(heads.size(), 2);
    EXPECT_EQ(heads[0].title, QStringLiteral("会员名称"));
    EXPECT_EQ(heads[0].flex, 2);
    EXPECT_EQ(heads[0].titleAlignment, Qt::AlignLeft);
    EXPECT_EQ(heads[1].title, QStringLiteral("手机号"));
    EXPECT_EQ(heads[1].flex, 3);
    EXPECT_EQ(heads[1].cellAlignment(), Qt::AlignCenter);
    EXPECT_EQ(page->refresher()->itemCount(), int(logic->items().size()));
    for (int i = 0; i < logic->items().size(); ++i) {
        const HDCommonListCell row = page->table()->rows()->row(i);
        ASSERT_EQ(row.items.size(), 2);
        EXPECT_EQ(row.items[0].text, logic->items()[i].name);
        EXPECT_EQ(row.items[1].text, logic->items()[i].phone);
        EXPECT_EQ(row.background.has_value(), logic->isCurrent(logic->items()[i])) << i;
    }
    EXPECT_NE(page->addButton(), nullptr);
    // A copy, because the pick closes the page and its logic is unregistered; the list must not be
    // read after the tap.
    const Company second = logic->items()[1];
    page->tapRow(1);
    settle();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, second.id);
    EXPECT_EQ(picked->name, second.name);
    EXPECT_EQ(top<HDChooseMemberPage>(), nullptr);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(DI::isRegistered<ChooseMemberLogic>());
}

TEST_F(MemberChooser, AddOpensTheMemberEditorForANewMember)
{
    // The member editor belongs to a feature above the choosers: a stand-in holds its route.
    std::optional<SendArguments> opened;
    // The builder keeps the arguments it was called with and returns a bare widget, which is
    // enough for the route to open.
    IBuildPage::registerPage(QStringLiteral("/hd_member_edit"), [&opened](const SendArguments &a) {
        opened = a;
        return new QWidget;
    });
    HDChooseMemberPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kMemberList, 1));
    ASSERT_NE(page->addButton(), nullptr);
    QTest::mouseClick(page->addButton(), Qt::LeftButton, {}, page->addButton()->rect().center());
    settle();
    ASSERT_TRUE(opened.has_value());
    const auto *send = opened->paramsAs<MemberEditSendPop>();
    ASSERT_NE(send, nullptr); // the editor reads its own argument type
    EXPECT_EQ(send->companyType, CompanyType::customer);
    EXPECT_EQ(send->operation, Operation::add);
    EXPECT_EQ(send->id, 0);
}

TEST_F(MemberChooser, WithoutACurrentMemberNothingIsHighlightedAndAllOnlyAtZero)
{
    HDChooseMemberPage *page = open(std::nullopt, true);
    ChooseMemberLogic *logic = page->logic();
    ASSERT_TRUE(waitCount(kMemberList, 1));
    ASSERT_TRUE(waitIdle(logic->refreshController));
    for (const Company &m : logic->items())
        EXPECT_FALSE(logic->isCurrent(m));
    // No current member and "全部" as the current one are different states: the first highlights no
    // row, not even "全部", the second highlights that row and leaves the member below it plain.
    logic->currentMember = ChooseMemberLogic::wholeEntry();
    EXPECT_TRUE(logic->isCurrent(logic->items().first()));
    EXPECT_FALSE(logic->isCurrent(logic->items()[1]));
    EXPECT_EQ(page->addButton(), nullptr); // a filter adds nobody
}

TEST_F(MemberChooser, SearchAsTypedAndEscClosesWithoutAPick)
{
    HDChooseMemberPage *page = open();
    ChooseMemberLogic *logic = page->logic();
    ASSERT_TRUE(waitCount(kMemberList, 1));
    page->searchBar()->field()->setFocus();
    typeText(page->searchBar()->field(), QStringLiteral("王丽"));
    // Typing alone must not ask at once: 100 ms later the count is still that of the first load,
    // and the search request follows after a pause.
    testkit::spin(100);
    EXPECT_EQ(count(kMemberList), 1u);
    ASSERT_TRUE(waitCount(kMemberList, 2));
    ASSERT_TRUE(waitIdle(logic->refreshController));
    EXPECT_EQ(cloud.requestsTo(kMemberList).back().json()["keyword"], "王丽");
    ASSERT_EQ(logic->items().size(), 1);
    EXPECT_EQ(logic->items().first().id, 101);
    // F3 puts the caret into the search field; Esc closes, no pick.
    window->setFocus();
    // The focus was moved to the window just before, so finding the caret in the field afterwards
    // proves that the key put it there.
    logic->hotkeyCallBack(Hotkey::f3);
    settle();
    EXPECT_TRUE(page->searchBar()->field()->hasFocus() || QApplication::focusWidget() == page->searchBar()->field());
    logic->hotkeyCallBack(Hotkey::esc);
    settle();
    EXPECT_FALSE(picked.has_value());
    EXPECT_TRUE(closed);
    EXPECT_EQ(top<HDChooseMemberPage>(), nullptr);
}

TEST_F(MemberChooser, TheChooserItselfChecksNoRight)
{
    // Its openers decide who may pick a member; the chooser lists what the cloud gives.
    signIn(false, {413}); // may add members, may not see them
    HDChooseMemberPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kMemberList, 1));
    EXPECT_TRUE(waitIdle(page->logic()->refreshController));
    EXPECT_FALSE(page->logic()->items().isEmpty());
    // An empty toast shows that no message about a missing right came up along with the rows.
    EXPECT_EQ(toast(), QString());
}

TEST_F(MemberChooser, FailedPageShowsTheServerMessageAndKeepsTheRows)
{
    HDChooseMemberPage *page = open();
    ChooseMemberLogic *logic = page->logic();
    ASSERT_TRUE(waitCount(kMemberList, 1));
    ASSERT_TRUE(waitIdle(logic->refreshController));
    // Remembered before the failure, as the rows after it are compared with this number.
    const int shown = int(logic->items().size());
    // From here on the list path answers with an error code and no data, so the refresh below
    // reaches the server but brings no rows.
    cloud.setEnvelope(kMemberList, sandbox::Json{{"code", "B0500"}, {"msg", "会员服务维护中"}, {"data", nullptr}});
    auto *rc = static_cast<RefreshController *>(logic->refreshController.get());
    rc->requestRefresh();
    ASSERT_TRUE(waitCount(kMemberList, 2));
    EXPECT_TRUE(waitToast(QStringLiteral("会员服务维护中")));
    // A failed load has to end the refresh state as well, or the list would go on showing itself
    // as loading.
    EXPECT_FALSE(rc->isRefresh());
    EXPECT_EQ(int(logic->items().size()), shown);
}

TEST_F(MemberChooser, PhonePageWorksOnTheOpenersControllerAndPops)
{
    // The logic has to be registered before the jump, since the page works on the one it finds
    // there; the pointer comparison below proves that it made none of its own.
    ChooseMemberLogic *logic = DI::put<ChooseMemberLogic>();
    logic->onPick = [this](const Company &c) { picked = c; };
    std::optional<PopArguments> result;
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_member")), NestNavID::appMain,
                                        [&](const PopArguments &r) { result = r; }));
    settle();
    auto *page = top<MobileChooseMemberPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->logic(), logic);
    ASSERT_TRUE(waitCount(kMemberList, 1));
    ASSERT_TRUE(waitIdle(logic->refreshController));
    ASSERT_GE(page->refresher()->itemCount(), 2);
    page->tapRow(0);
    // The pop result arrives through the router's callback, apart from the pick, so the test waits
    // for it before it checks what was picked.
    ASSERT_TRUE(testkit::waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(picked.has_value());
    // The logic can still be read here although the page has popped, because its registration
    // belongs to the opener.
    EXPECT_EQ(picked->id, logic->items().first().id);
    EXPECT_TRUE(DI::isRegistered<ChooseMemberLogic>()); // left to its opener
}

} // namespace
