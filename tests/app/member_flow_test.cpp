// The members tab of the real frame against the sandbox's demo shop, as the owner works it: a
// member found by phone is recharged in cash with the gift tier and the balance shows it, points
// are adjusted, and the member is recharged again by a scanned payment code.
#include "frame_flow_fixture.h"
#include "animations.h"
#include "rebuilds.h"

#include "api_center/api/company_api.h"
#include "common/utils/i_number.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/member_other_edit_logic.h"
#include "ui/pages/member/hd/hd_member_other_edit_page.h"
#include "ui/pages/member/hd/hd_member_pages.h"
#include "ui/pages/member/hd/hd_store_record_pages.h"
#include "app/stale_controllers.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/shared/common_list_view.h"

#include "router/i_router.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/member/common/tab_member_logic.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include "pictures.h"

namespace {

using frametest::FrameFlowFixture;

const std::string kMemberFlowList = "/v1/baseinfo/customer/query/list";
const std::string kMemberFlowRecharge = "/v1/bill/prepaid/recharge";
const std::string kMemberFlowCorpCfg = "/v1/system/config/corp/query/detail";
const std::string kMemberFlowPay = "/v1/pay/barcodepay";
const std::string kMemberFlowUpdate = "/v1/baseinfo/customer/update";
const std::string kMemberFlowStoredRecords = "/v1/bill/prepaid/stored/record";
const QString kMemberFlowPayCode = QStringLiteral("134629871105732846");

class MemberFlow : public FrameFlowFixture {
protected:
    // The list page stays built (hidden) while the detail shows.
    HDMemberListPage *list() const { return window ? window->findChild<HDMemberListPage *>() : nullptr; }
    // The tab's controller, kept from the first time the list shows (the pages come and go).
    mutable QPointer<MemberHomeLogic> homeLogic;
    MemberHomeLogic *home() const
    {
        if (!homeLogic && list())
            homeLogic = list()->logic();
        return homeLogic;
    }
    double balance() const
    {
        const std::optional<CompanyDetail> d = home() ? home()->memberDetail() : std::nullopt;
        return d ? d->prepaid_amt : -1;
    }
    static void typeInto(QWidget *editor, const QString &text)
    {
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QTest::keyClicks(editor, text);
        testkit::spin(20);
    }
    HDMemberDetailPage *openMember(int64_t id)
    {
        MemberHomeLogic *h = home();
        const int row = h ? h->indexOfId(id) : -1;
        EXPECT_GE(row, 0);
        if (row < 0)
            return nullptr;
        HDMemberListPage *page = shown<HDMemberListPage>() ? shown<HDMemberListPage>() : list();
        ICommonRefresher *l = page->table()->currentList();
        QListView *lv = l->listView();
        const QRect r = lv->visualRect(l->model()->index(row, 0));
        tap(lv->viewport(), QPoint(60, r.center().y()));
        HDMemberDetailPage *detail = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] {
            return (detail = shown<HDMemberDetailPage>()) && h->detailId == id && !h->detailLoading();
        }, 8000));
        settle();
        return detail;
    }
    HDMemberOtherEditPage *openSheet(HDMemberDetailPage *detail, const QString &button)
    {
        QWidget *b = detail ? detail->findButton(button) : nullptr;
        EXPECT_NE(b, nullptr) << button.toStdString();
        if (!b)
            return nullptr;
        // One sheet at a time: an earlier one counts until its route has finished closing, which
        // comes after it is hidden; a tap in between opens nothing.
        EXPECT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
        tap(b);
        HDMemberOtherEditPage *sheet = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] { return (sheet = shown<HDMemberOtherEditPage>()) != nullptr; }));
        testkit::spin(100);
        return sheet;
    }
};

TEST_F(MemberFlow, FindByPhoneRechargeCashAdjustPointsThenRechargeByScan)
{
    const Json tiers{{"supply", true}, {"detail", Json::array({{{"recharge_amt", 100}, {"gift_amt", 10}}})}};
    cloud.setData(kMemberFlowCorpCfg, Json{{"key", "member_recharge_gift"}, {"value", tiers.dump()}});
    openFrame();
    openMenu(QStringLiteral("会员"), MenuMark::member);
    ASSERT_TRUE(testkit::waitUntil([&] { return home() && home()->items().size() > 1; }));
    settle();

    // Found by phone.
    QLineEdit *search = list()->searchBar()->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    const size_t loads = count(kMemberFlowList);
    typeInto(search, QStringLiteral("13612345678"));
    ASSERT_TRUE(testkit::waitUntil([&] {
        return count(kMemberFlowList) > loads && home()->items().size() == 1 && home()->items()[0].id == 101;
    }, 5000));
    testkit::spin(400);
    // One search for the pause after typing: no request carried a part of the number.
    int partial = 0;
    for (const auto &r : cloud.requestsTo(kMemberFlowList)) {
        const std::string sent = r.json().dump();
        for (int n = 1; n < 11; ++n)
            if (sent.find("\"" + std::string("13612345678").substr(0, n) + "\"") != std::string::npos)
                ++partial;
    }
    EXPECT_EQ(partial, 0);

    // 100 in cash with the tier's 10 of gift.
    HDMemberDetailPage *detail = openMember(101);
    ASSERT_NE(detail, nullptr);
    const double before = balance();
    HDMemberOtherEditPage *sheet = openSheet(detail, QStringLiteral("充值"));
    ASSERT_NE(sheet, nullptr);
    MemberOtherEditLogic *logic = DI::find<MemberOtherEditLogic>();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->giftSetting().supply && !logic->payeeAccts().isEmpty(); }));
    QWidget *amount = sheet->rechargeField()->field()->editor();
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    typeInto(amount, QStringLiteral("100"));
    EXPECT_NEAR(logic->giftAmt(), 10, 1e-9);
    tap(sheet->wayButton(int(RechargeWay::cash)));
    tap(sheet->confirmButton());
    ASSERT_TRUE(waitCount(kMemberFlowRecharge, 1));
    const Json body = cloud.lastRequest(kMemberFlowRecharge)->json();
    EXPECT_DOUBLE_EQ(body.value("recharge_amt", 0.0), 100);
    EXPECT_DOUBLE_EQ(body.value("gift_amt", 0.0), 10);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDMemberOtherEditPage>() == nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return std::abs(balance() - (before + 110)) < 1e-6; }, 5000)) << balance();
    const QString shownBalance = QStringLiteral("¥ ") + INumber::formatCurrency(before + 110);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDMemberDetailPage>()->shownTexts().contains(shownBalance); }, 3000))
        << shown<HDMemberDetailPage>()->shownTexts().join('|').toStdString();

    // Points: only the change goes out, and the member keeps the phone.
    sheet = openSheet(shown<HDMemberDetailPage>(), QStringLiteral("调整"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->pointsField(), nullptr);
    typeInto(sheet->pointsField()->field()->editor(), QStringLiteral("20"));
    const size_t updates = count(kMemberFlowUpdate);
    tap(sheet->confirmButton());
    ASSERT_TRUE(waitCount(kMemberFlowUpdate, updates + 1));
    const Json points = cloud.lastRequest(kMemberFlowUpdate)->json();
    EXPECT_EQ(points.value("phone", "-"), "");
    EXPECT_FALSE(points.contains("name"));
    EXPECT_EQ(points["bonus_change"]["real_value"], 20.0);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDMemberOtherEditPage>() == nullptr; }));
    std::optional<CompanyDetail> stored;
    CompanyApi::getCompanyDetail(ApiContext::none(), 101, [](BackCode, const QString &) {},
                                 [&stored](BackCode, const QString &, const Json &r) { stored = CompanyDetail::fromJson(r); });
    ASSERT_TRUE(testkit::waitUntil([&stored] { return stored.has_value(); }));
    EXPECT_EQ(stored->cur_bonus, 20);
    EXPECT_EQ(stored->phone, QStringLiteral("13612345678"));

    // A recharge by a scanned code: one bill, paid on the cloud's word.
    detail = shown<HDMemberDetailPage>();
    ASSERT_NE(detail, nullptr);
    const double before2 = balance();
    sheet = openSheet(detail, QStringLiteral("充值"));
    ASSERT_NE(sheet, nullptr);
    logic = DI::find<MemberOtherEditLogic>();
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->payeeAccts().isEmpty(); }));
    amount = sheet->rechargeField()->field()->editor();
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    typeInto(amount, QStringLiteral("50"));
    tap(sheet->wayButton(int(RechargeWay::scan)));
    tap(sheet->confirmButton());
    HDMemberStoreScanCodeView *scanPage = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (scanPage = shown<HDMemberStoreScanCodeView>()) != nullptr; }));
    EXPECT_EQ(scanPage->amount(), 50);
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::memberPreStoreScan; }));
    scan(kMemberFlowPayCode);
    ASSERT_TRUE(waitCount(kMemberFlowPay, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDMemberOtherEditPage>() == nullptr; }, 5000));
    EXPECT_EQ(count(kMemberFlowRecharge), 2u) << "one bill for the scan";
    EXPECT_EQ(cloud.lastRequest(kMemberFlowRecharge)->json().value("online_pay", 0), 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return std::abs(balance() - (before2 + 50)) < 1e-6; }, 5000));
}

// The member tab's sub-tabs stand in the frame's title bar; a tap there switches the page below.
// Leaving for the settings tab and coming back keeps the highlight on the tab that is shown.
TEST_F(MemberFlow, SubTabsInTheFrameTitleSwitchThePage)
{
    openFrame();
    openMenu(QStringLiteral("会员"), MenuMark::member);
    ISlidingSegmentBase *tabs = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        tabs = frame()->findChild<ISlidingSegmentBase *>(QStringLiteral("MemberTitleTabs"));
        return tabs && tabs->isVisible();
    }));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->labelSet(0).text, QStringLiteral("会员"));
    EXPECT_EQ(tabs->labelSet(1).text, QStringLiteral("储值记录"));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    auto *page = shown<HDTabMemberPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isAncestorOf(tabs)) << "the titles are the frame's, not the page's";
    tap(tabs, tabs->segmentRect(1).center().toPoint());
    ASSERT_TRUE(testkit::waitUntil([&] { return page->pageView()->currentIndex() == 1; }));
    EXPECT_EQ(DI::find<TabMemberLogic>()->currentMenu.mark, MenuMark::memStoreRecord);
    testkit::spin(300); // the thumb slides
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + QStringLiteral("/member_flow_title_tabs.png")));

    // To the settings tab and back: the member row is highlighted again, the sub-tab kept.
    tap(frame()->tabBar()->settingButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return frame()->logic()->menu().mark == MenuMark::setting; }));
    testkit::spin(80);
    EXPECT_EQ(frame()->tabBar()->column()->selectedIndex(), -1) << "no row is lit while the settings show";
    // A settings page over the frame and back: still no row lit, the settings tab still chosen.
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/about"))));
    ASSERT_TRUE(testkit::waitUntil([&] { return main->topRoute() && main->topRoute()->name() == QLatin1String("/about"); }));
    testkit::spin(400);
    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([&] { return main->topRoute() && main->topRoute()->name() == QLatin1String("/common_tab"); }));
    testkit::spin(400);
    EXPECT_EQ(frame()->logic()->menu().mark, MenuMark::setting);
    EXPECT_EQ(frame()->tabBar()->selectedIndex(), int(frame()->logic()->menus().size()) - 1);
    EXPECT_EQ(frame()->tabBar()->column()->selectedIndex(), -1) << "back from a settings page";
    // A recharge made meanwhile marks both sub-tabs: coming back reloads the shown one only.
    const size_t records = count(kMemberFlowStoredRecords);
    const size_t members = count(kMemberFlowList);
    markStaleControllers(CloudChange::storedValueRecharge);
    openMenu(QStringLiteral("会员"), MenuMark::member);
    ASSERT_TRUE(waitCount(kMemberFlowStoredRecords, records + 1)) << askedPaths();
    testkit::spin(300);
    EXPECT_EQ(count(kMemberFlowStoredRecords), records + 1);
    EXPECT_EQ(count(kMemberFlowList), members);
    MainstayTabColumn *col = frame()->tabBar()->column();
    int memberRow = -1;
    const QList<IMenu> menus = frame()->logic()->menus();
    for (int i = 0; i < menus.size(); ++i)
        if (menus[i].mark == MenuMark::member)
            memberRow = i;
    EXPECT_EQ(col->selectedIndex(), memberRow);
    tabs = frame()->findChild<ISlidingSegmentBase *>(QStringLiteral("MemberTitleTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The member sub-tab reloads when the clerk switches to it.
    tap(tabs, tabs->segmentRect(0).center().toPoint());
    ASSERT_TRUE(waitCount(kMemberFlowList, members + 1)) << askedPaths();
    testkit::spin(300);
    EXPECT_EQ(count(kMemberFlowList), members + 1);
    EXPECT_EQ(count(kMemberFlowStoredRecords), records + 1);
}

// A clerk with the stored-value right alone: one sub-tab, no tab bar but the member menu's own
// title, and the frame's return to the tab reaches the stored-value records' controller.
TEST_F(MemberFlow, OnlyTheStoredValueRightShowsTheMenuTitle)
{
    signIn(false);
    servePermissions({412, 419}); // the member menu and the stored-value records
    openFrame();
    ASSERT_TRUE(testkit::waitUntil([&] {
        QStringList titles;
        for (const IMenu &m : frame()->logic()->menus())
            titles << m.title;
        return titles == QStringList{"会员", "设置"};
    }));
    ASSERT_TRUE(testkit::waitRebuildsDone());
    ASSERT_TRUE(testkit::waitTransitionsDone());
    openMenu(QStringLiteral("会员"), MenuMark::member);
    auto *page = shown<HDTabMemberPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return qobject_cast<HDStoreRecordPage *>(page->pageView()->currentWidget()) != nullptr; }));
    EXPECT_EQ(page->pageView()->count(), 1);
    EXPECT_EQ(DI::find<TabMemberLogic>()->currentMenu.mark, MenuMark::memStoreRecord);
    for (auto *b : frame()->findChildren<ISlidingSegmentBase *>(QStringLiteral("MemberTitleTabs")))
        EXPECT_FALSE(b->isVisible()) << "no tab bar for one sub-tab";
    ASSERT_NE(frame()->centerTitle()->title(), nullptr);
    EXPECT_EQ(frame()->centerTitle()->title()->plainText(), QStringLiteral("会员"));
    ASSERT_TRUE(waitCount(kMemberFlowStoredRecords, 1)) << askedPaths();
    savePicture(QStringLiteral("member_flow_one_right_1366x768.png"));
    window->resize(1920, 1080);
    main->setGeometry(QRect(0, 0, 1920, 1080));
    savePicture(QStringLiteral("member_flow_one_right_1920x1080.png"));

    // A recharge marks the records while the settings show: coming back reloads them once.
    tap(frame()->tabBar()->settingButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return frame()->logic()->menu().mark == MenuMark::setting; }));
    testkit::spin(80);
    const size_t before = count(kMemberFlowStoredRecords);
    markStaleControllers(CloudChange::storedValueRecharge);
    openMenu(QStringLiteral("会员"), MenuMark::member);
    ASSERT_TRUE(waitCount(kMemberFlowStoredRecords, before + 1)) << askedPaths();
    testkit::spin(300);
    EXPECT_EQ(count(kMemberFlowStoredRecords), before + 1);
}

} // namespace
