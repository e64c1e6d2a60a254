// The desktop member pages offscreen over their real controllers and the demo shop: the tab, the
// list, the detail, the sheet of each operation, the scan page, the editor and the record tables.
#include "../member_pages_fixture.h"
#include "ui/component/toast/loading/custom_loading_stack.h"
#include "ui/mainstay/common_tab_logic.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/i_number.h"

#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/component/popup/popup_custom_view.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/pages/member/common/member_edit_logic.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "ui/pages/member/common/store_record_logic.h"
#include "router/i_build_page.h"
#include "ui/pages/member/common/tab_member_logic.h"
#include "ui/pages/member/hd/hd_member_pages.h"
#include "ui/pages/member/hd/hd_store_record_pages.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/pages/func_module/scan/scan_code_decoder.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"

#include "ui/component/text/i_common_text_view.h"

#include <QLabel>
#include "text_shaping_probe.h"

#include <QLineEdit>
#include <cmath>
#include <deque>
#include <QListView>
#include <QStackedWidget>

using namespace membertest;

class HDMemberPages : public MemberPagesFixture {
protected:
    void typeInto(HDNormalInputCell *cell, const QString &text)
    {
        ASSERT_NE(cell, nullptr);
        QWidget *editor = cell->field()->editor();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QTest::keyClicks(editor, text);
    }
};

// The tab shows both sub-tabs; the list page loads once, shows the rows, the totals and the buttons.
TEST_F(HDMemberPages, TabAndList)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    auto *tab = find<HDTabMemberPage>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->pageView()->count(), 2);
    // The sub-tab titles stand in the frame's title bar, not in the page.
    std::unique_ptr<QWidget> titles(TabControllers::titleCenter(MenuMark::member, nullptr));
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->objectName(), QStringLiteral("MemberTitleTabs"));
    EXPECT_EQ(tab->findChild<ICustomButton *>(QStringLiteral("储值记录")), nullptr);
    auto *list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testkit::waitUntil([list] { return list->logic()->items().size() == 5; }));
    testkit::spin(300);
    EXPECT_EQ(countOf(kMemberList), 1u); // the page's reset and the controller's first appearance ask once
    EXPECT_NE(list->addButton(), nullptr);
    EXPECT_NE(list->importButton(), nullptr);
    EXPECT_TRUE(list->totals()->texts().contains(INumber::formatCurrency(356.5 + 120 + 800 + 58.8)));
    const HDCommonListCell row = HdMemberListCell::row(list->logic(), 0, true, false);
    EXPECT_EQ(row.items[2].text, INumber::formatCurrency(356.5));
    EXPECT_EQ(row.items[3].text, QStringLiteral("1280.0")); // the shortest text of the number, ".0" kept
    shoot(QStringLiteral("member_list.png"));

    // The second sub-tab by the tab bar; viewDidAppear follows its mark.
    TabMemberLogic *logic = DI::find<TabMemberLogic>();
    logic->sendTabBarOnTap(1);
    logic->viewDidAppear();
    settlePages();
    EXPECT_EQ(tab->pageView()->currentIndex(), 1);
    EXPECT_EQ(logic->currentMenu.mark, MenuMark::memStoreRecord);
    shoot(QStringLiteral("member_store_record.png"));

    // A tap on the title already shown goes through too: the shown sub-tab's list reloads when marked.
    StoreRecordLogic *records = DI::find<StoreRecordLogic>();
    ASSERT_NE(records, nullptr);
    records->isNeedRefresh = true;
    const std::string kStoreRecordList = "/v1/bill/prepaid/stored/record";
    const size_t recordLists = countOf(kStoreRecordList);
    std::unique_ptr<QWidget> again(TabControllers::titleCenter(MenuMark::member, nullptr));
    auto *segment = dynamic_cast<ISlidingSegmentBase *>(again.get());
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(segment->selectedIndex(), 1);
    QTest::mouseClick(segment, Qt::LeftButton, {}, segment->segmentRect(1).center().toPoint());
    EXPECT_TRUE(waitCount(kStoreRecordList, recordLists + 1));

    // The page view asks for its pages again when it shows: the sub-tabs follow the rights.
    asMemberClerk({419});
    tab->hide();
    tab->show();
    settlePages();
    EXPECT_EQ(tab->pageView()->count(), 1);
    EXPECT_EQ(find<HDMemberListPage>(), nullptr);
}

// Member rows painted again lay out none of their texts, with and without a search word picked
// out of the names and phones.
TEST_F(HDMemberPages, UnchangedRowsLayOutNothingWhenPaintedAgain)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    auto *list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    settlePages();
    QWidget *rows = list->table()->currentList()->listView()->viewport();
    for (const QString &word : {QString(), home->items()[1].name.left(1), home->items()[2].phone.right(4)}) {
        home->keyword = word; // rows are built from it when painted
        const QImage first = rows->grab().toImage();
        const long shaped = testkit::textShapings();
        EXPECT_EQ(rows->grab().toImage(), first) << word.toStdString();
        EXPECT_EQ(testkit::textShapings(), shaped) << word.toStdString();
    }
    home->keyword.clear();
}

// A clerk without the add right: no add, no import; with add but no import: add only.
TEST_F(HDMemberPages, ButtonsFollowTheRights)
{
    asMemberClerk({410, 412, 417});
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    auto *list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->addButton(), nullptr);
    EXPECT_EQ(list->importButton(), nullptr);
    // One sub-tab only: no tab bar, the frame shows the member menu's own title.
    std::unique_ptr<QWidget> one(TabControllers::titleCenter(MenuMark::member, nullptr));
    EXPECT_EQ(one, nullptr);
    window.reset();
    settlePages();
    DI::reset();
    asMemberClerk({410, 412, 413});
    openWindow(QStringLiteral("/hd_tab_member"));
    list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->addButton(), nullptr);
    EXPECT_EQ(list->importButton(), nullptr);
}

// A row tap opens the detail beside the compact list; the detail shows the member's figures; the
// close icon goes back to the list.
TEST_F(HDMemberPages, DetailPage)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    auto *list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    const int at = home->indexOfId(101);
    home->goToDetail(home->items()[at], at, true);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberDetailPage>() != nullptr; }));
    auto *detail = find<HDMemberDetailPage>();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->detailId == 101 && !home->detailLoading(); }, 8000));
    settlePages();
    const QStringList texts = detail->shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("王丽")));
    EXPECT_TRUE(texts.contains(QStringLiteral("¥ 356.50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1,280")) || texts.contains(QStringLiteral("1280")));
    EXPECT_TRUE(texts.contains(QStringLiteral("女生")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1990-05-12")));
    shoot(QStringLiteral("member_detail.png"));
    // While a detail loads the pane shows the list's loading view, "正在加载" under the spinner.
    home->detailLoading = true;
    {
        auto *loading = detail->findChild<QWidget *>(QStringLiteral("memberDetailLoading"));
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(loading->isVisible());
        auto *stack = loading->findChild<CustomLoadingStack *>();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->boxSet().text, QStringLiteral("正在加载"));
        EXPECT_NE(stack->indicator(), nullptr);
    }
    home->detailLoading = false;
    home->closeDetail();
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberListPage>() != nullptr; }));
}

// The recharge sheet: typed amount, the tier's gift, cash, one confirm; the member's balance grows.
TEST_F(HDMemberPages, RechargeSheetByCash)
{
    giftTiers(Json::array({{{"recharge_amt", 100}, {"gift_amt", 10}}}));
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    QList<Company> done;
    ASSERT_NE(HDMemberOtherEditPage::show(screens, demoMember(101, 356.5, 50), [&done](const Company &c) { done.append(c); }, MemberOperation::recharge),
              nullptr);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    auto *sheet = find<HDMemberOtherEditPage>();
    MemberOtherEditLogic *logic = DI::find<MemberOtherEditLogic>();
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->giftSetting().supply && !logic->payeeAccts().isEmpty(); }));
    ASSERT_NE(sheet->rechargeField(), nullptr) << int(logic->operation) << " " << (sheet->pointsField() != nullptr);
    settlePages();
    // The amount fields' "¥" stands inside the box's inset, the amount a gap after it.
    int signs = 0;
    for (HDNormalInputCell *amount : sheet->findChildren<HDNormalInputCell *>()) {
        auto *sign = amount->findChild<QLabel *>(QStringLiteral("amountSign"));
        if (!sign)
            continue;
        ++signs;
        SCOPED_TRACE(amount->objectName().toStdString());
        INormalTextField *box = amount->field();
        const int signLeft = sign->mapTo(box, sign->contentsRect().topLeft()).x();
        EXPECT_GE(signLeft, 8);
        EXPECT_GE(box->editor()->mapTo(box, QPoint(0, 0)).x(),
                  signLeft + sign->fontMetrics().horizontalAdvance(sign->text()) + 4);
    }
    EXPECT_EQ(signs, 2); // 充值金额 and 赠送金额
    sheet->rechargeField()->field()->setText(QString());
    typeInto(sheet->rechargeField(), QStringLiteral("100"));
    EXPECT_NEAR(logic->rechargeAmt(), 100, 1e-9);
    EXPECT_NEAR(logic->giftAmt(), 10, 1e-9);
    QTest::mouseClick(sheet->wayButton(int(RechargeWay::cash)), Qt::LeftButton);
    EXPECT_EQ(logic->rechargeWay(), RechargeWay::cash);
    shoot(QStringLiteral("member_sheet_recharge.png"));
    sheet->hotkeyCallBack(Hotkey::enter);
    sheet->hotkeyCallBack(Hotkey::enter); // a double Enter recharges once
    ASSERT_TRUE(testkit::waitUntil([&done] { return done.size() == 1; }));
    EXPECT_EQ(countOf(kRecharge), 1u);
    EXPECT_NEAR(done[0].prepaid_amt, 466.5, 1e-9);
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
}

// While it has no focus the gift field shows the gift again at every change the sheet shows: a
// field cleared by hand reads 0.00 after the next amount, a typed "5." reads 5.00 once a way is
// chosen.
TEST_F(HDMemberPages, GiftFieldShowsTheGiftAtEveryChangeOfTheSheet)
{
    giftTiers(Json::array({{{"recharge_amt", 100}, {"gift_amt", 10}}}));
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    ASSERT_NE(HDMemberOtherEditPage::show(screens, demoMember(101, 356.5, 50), {}, MemberOperation::recharge), nullptr);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    auto *sheet = find<HDMemberOtherEditPage>();
    MemberOtherEditLogic *logic = DI::find<MemberOtherEditLogic>();
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->giftSetting().supply; }));
    settlePages();
    QWidget *giftEditor = sheet->giftField()->field()->editor();
    QWidget *amountEditor = sheet->rechargeField()->field()->editor();
    auto clear = [](QWidget *editor) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
    };
    clear(giftEditor);
    EXPECT_EQ(sheet->giftField()->field()->text(), QString());
    clear(amountEditor);
    QTest::keyClicks(amountEditor, QStringLiteral("5"));
    EXPECT_NEAR(logic->giftAmt(), 0, 1e-9);
    EXPECT_EQ(sheet->giftField()->field()->text(), QStringLiteral("0.00"));

    clear(giftEditor);
    QTest::keyClicks(giftEditor, QStringLiteral("5."));
    EXPECT_NEAR(logic->giftAmt(), 5, 1e-9);
    amountEditor->setFocus();
    EXPECT_EQ(sheet->giftField()->field()->text(), QStringLiteral("5."));
    QTest::mouseClick(sheet->wayButton(int(RechargeWay::wechat)), Qt::LeftButton);
    EXPECT_EQ(logic->rechargeWay(), RechargeWay::wechat);
    EXPECT_EQ(sheet->giftField()->field()->text(), QStringLiteral("5.00"));
    sheet->hotkeyCallBack(Hotkey::esc);
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
}

// The refund sheet's texts go through the translation like every other text of the sheet.
TEST_F(HDMemberPages, RefundTextsAreTranslated)
{
    struct Restore {
        ~Restore()
        {
            I18nText::clearTables();
            I18nText::setLocale(QStringLiteral("zh"), QStringLiteral("CN"));
        }
    } restore;
    I18nText::registerTable(QStringLiteral("en_US"), {{QStringLiteral("储值余额：¥ "), QStringLiteral("Balance: ¥ ")},
                                                      {QStringLiteral("(本金 ¥ "), QStringLiteral("(principal ¥ ")},
                                                      {QStringLiteral(" + 赠送 ¥ "), QStringLiteral(" + gift ¥ ")},
                                                      {QStringLiteral("赠送扣减金额 ¥ "), QStringLiteral("gift deducted ¥ ")},
                                                      {QStringLiteral("退款方式:"), QStringLiteral("Refund by:")}});
    I18nText::setLocale(QStringLiteral("en"), QStringLiteral("US"));
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    ASSERT_NE(HDMemberOtherEditPage::show(screens, demoMember(103, 800, 100), {}, MemberOperation::refund), nullptr);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    QStringList texts;
    for (const QLabel *l : find<HDMemberOtherEditPage>()->findChildren<QLabel *>())
        texts << l->text();
    for (const QString &shown : {QStringLiteral("Balance: ¥ ") + INumber::formatCurrency(800),
                                 QStringLiteral("(principal ¥ ") + INumber::formatCurrency(700) + QStringLiteral(" + gift ¥ ") +
                                     INumber::formatCurrency(100) + QStringLiteral(")"),
                                 QStringLiteral("gift deducted ¥ ") + INumber::formatCurrency(100), QStringLiteral("Refund by:")})
        EXPECT_TRUE(texts.contains(shown)) << shown.toStdString() << " in " << texts.join(QLatin1Char('|')).toStdString();
    find<HDMemberOtherEditPage>()->hotkeyCallBack(Hotkey::esc);
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
}

// The detail's "充值" recharges the member the detail shows: a search that leaves that member out
// of the rows (the selected index now points at another one) changes nothing.
TEST_F(HDMemberPages, RechargeAfterASearchReachesTheMemberShown)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    auto *list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    const int at = home->indexOfId(103);
    ASSERT_GE(at, 0);
    home->goToDetail(home->items()[at], at, true);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberDetailPage>() != nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([home] { return home->detailId == 103 && !home->detailLoading(); }, 8000));
    const size_t lists = countOf(kMemberList);
    home->searchSubmitted(QStringLiteral("张伟"));
    ASSERT_TRUE(waitCount(kMemberList, lists + 1));
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 1 && home->items()[0].id != 103; }));
    settlePages();
    auto *detail = find<HDMemberDetailPage>();
    ASSERT_NE(detail, nullptr);
    auto *recharge = detail->findChild<QWidget *>(QStringLiteral("充值"));
    ASSERT_NE(recharge, nullptr);
    QTest::mouseClick(recharge, Qt::LeftButton, {}, recharge->rect().center());
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    auto *sheet = find<HDMemberOtherEditPage>();
    MemberOtherEditLogic *logic = DI::find<MemberOtherEditLogic>();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(testkit::waitUntil([logic] { return !logic->payeeAccts().isEmpty(); }));
    settlePages();
    ASSERT_NE(sheet->rechargeField(), nullptr);
    sheet->rechargeField()->field()->setText(QString());
    typeInto(sheet->rechargeField(), QStringLiteral("50"));
    QTest::mouseClick(sheet->wayButton(int(RechargeWay::cash)), Qt::LeftButton);
    const size_t recharges = countOf(kRecharge);
    sheet->hotkeyCallBack(Hotkey::enter);
    ASSERT_TRUE(waitCount(kRecharge, recharges + 1));
    testkit::spin(50);
    EXPECT_EQ(countOf(kRecharge), recharges + 1);
    const Json body = bodyOf(kRecharge);
    EXPECT_EQ(body["company_id"], 103) << body.dump();
}

// The points and refund sheets, and the scan page inside the sheet.
TEST_F(HDMemberPages, PointsRefundAndScanPages)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    HDMemberOtherEditPage::show(screens, demoMember(101, 356.5, 50, 1280), {}, MemberOperation::points);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    ASSERT_NE(find<HDMemberOtherEditPage>()->pointsField(), nullptr);
    {
        QStringList texts;
        for (const QLabel *l : find<HDMemberOtherEditPage>()->findChildren<QLabel *>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("当前积分: 1280.0"))) << texts.join(QLatin1Char('|')).toStdString();
    }
    shoot(QStringLiteral("member_sheet_points.png"));
    // The one field keeps its own height; the sheet's room stays empty below it.
    const HDNormalInputCell *points = find<HDMemberOtherEditPage>()->pointsField();
    EXPECT_EQ(points->height(), points->sizeHint().height());
    find<HDMemberOtherEditPage>()->hotkeyCallBack(Hotkey::esc);
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
    settlePages();

    HDMemberOtherEditPage::show(screens, demoMember(103, 800, 100), {}, MemberOperation::refund);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    EXPECT_EQ(find<HDMemberOtherEditPage>()->wayButton(int(RechargeWay::scan)), nullptr);
    EXPECT_NE(find<HDMemberOtherEditPage>()->wayButton(int(RechargeWay::alipay)), nullptr);
    shoot(QStringLiteral("member_sheet_refund.png"));
    find<HDMemberOtherEditPage>()->hotkeyCallBack(Hotkey::esc);
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
    settlePages();

    HDMemberOtherEditPage::show(screens, demoMember(101, 356.5, 50), {}, MemberOperation::recharge);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    MemberOtherEditLogic *logic = DI::find<MemberOtherEditLogic>();
    ASSERT_TRUE(testkit::waitUntil([logic] { return !logic->payeeAccts().isEmpty(); }));
    logic->setRechargeText(QStringLiteral("88"));
    logic->selectWay(RechargeWay::scan);
    logic->save();
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberStoreScanCodeView>() != nullptr; }));
    auto *scan = find<HDMemberStoreScanCodeView>();
    EXPECT_EQ(scan->amount(), 88);
    shoot(QStringLiteral("member_scan_page.png"));
    scan->scanCodeCallBack(QStringLiteral("6901234567892"));
    EXPECT_EQ(toast(), QStringLiteral("不是支付条码"));
    scan->scanCodeCallBack(kMemberPayCode);
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
    EXPECT_EQ(countOf(kRecharge), 1u);
    EXPECT_EQ(bodyOf(kRecharge)["online_pay"], 1);
}

// Esc closes the sheet while a scan payment is still pending. The closed sheet's controller leaves
// the container at once and lives on with its payment, so the list's "充值" opens a new sheet for
// the member it names; the first payment's late answer credits its own member's row, toasts, and
// leaves the new sheet as it stands.
TEST_F(HDMemberPages, AnotherSheetOpensWhileAClosedSheetsPaymentWaits)
{
    payer.setScript(sandbox::ScanPayer::paidOnQuery(3));
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    auto *list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    auto prepaidOf = [home](int64_t id) { return home->items()[home->indexOfId(id)].prepaid_amt; };
    const double before101 = prepaidOf(101), before102 = prepaidOf(102);
    QStringList toasts;
    QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown, window.get(), [&toasts](const QString &t) { toasts << t; });

    home->jumperRechargePage(home->indexOfId(101));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    QPointer<MemberOtherEditLogic> first = DI::find<MemberOtherEditLogic>();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->member.id, 101);
    ASSERT_TRUE(testkit::waitUntil([first] { return !first->payeeAccts().isEmpty(); }));
    // The poll's delays run when the test says: the payment waits as long as the case needs.
    std::deque<std::function<void()>> polls;
    first->setScheduler([&polls](double, std::function<void()> step) { polls.push_back(std::move(step)); });
    first->setRechargeText(QStringLiteral("60"));
    first->selectWay(RechargeWay::scan);
    first->save();
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberStoreScanCodeView>() != nullptr; }));
    find<HDMemberStoreScanCodeView>()->scanCodeCallBack(kMemberPayCode);
    ASSERT_TRUE(testkit::waitUntil([&polls] { return !polls.empty(); }));
    ASSERT_TRUE(first->isPaymentWaiting());
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    find<HDMemberOtherEditPage>()->hotkeyCallBack(Hotkey::esc);
    ASSERT_TRUE(testkit::waitUntil([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the page goes on a later turn
        return find<HDMemberOtherEditPage>() == nullptr;
    }));
    // At once, before the closed sheet's own end has come round (a turn later).
    home->jumperRechargePage(home->indexOfId(102));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    QPointer<MemberOtherEditLogic> second = DI::find<MemberOtherEditLogic>();
    ASSERT_FALSE(second.isNull());
    ASSERT_NE(second.data(), first.data());
    EXPECT_EQ(second->member.id, 102);
    EXPECT_EQ(second->operation, MemberOperation::recharge);
    ASSERT_TRUE(testkit::waitUntil([second] { return !second->payeeAccts().isEmpty(); }));
    settlePages();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isClosed()) << "its payment still needs it";
    EXPECT_EQ(DI::find<MemberOtherEditLogic>(), second.data());
    auto *sheet = find<HDMemberOtherEditPage>();
    {
        QStringList texts;
        for (const QLabel *l : sheet->findChildren<QLabel *>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(home->items()[home->indexOfId(102)].name)) << texts.join(QLatin1Char('|')).toStdString();
    }
    sheet->rechargeField()->field()->setText(QString());
    typeInto(sheet->rechargeField(), QStringLiteral("30"));
    QTest::mouseClick(sheet->wayButton(int(RechargeWay::cash)), Qt::LeftButton);

    // The first payment's poll goes on to the cloud's "paid".
    toasts.clear();
    ASSERT_TRUE(testkit::waitUntil([&polls, first] {
        if (!polls.empty() && first && !first->isClosed()) {
            std::function<void()> step = std::move(polls.front());
            polls.pop_front();
            step();
        }
        return first.isNull() || first->isClosed();
    }, 8000));
    EXPECT_TRUE(toasts.contains(QStringLiteral("支付成功"))) << toasts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(testkit::waitUntil([&] { return std::abs(prepaidOf(101) - (before101 + 60)) < 1e-9; }));
    EXPECT_NEAR(prepaidOf(102), before102, 1e-9);
    EXPECT_EQ(countOf(kRecharge), 1u);
    EXPECT_EQ(countOf(kBarcodePay), 1u);
    EXPECT_EQ(countOf(kTradeQuery), 3u);
    ASSERT_TRUE(testkit::waitUntil([first] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
    // The new sheet stands as it was, its own controller registered.
    settlePages();
    ASSERT_EQ(find<HDMemberOtherEditPage>(), sheet);
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(DI::find<MemberOtherEditLogic>(), second.data());
    EXPECT_NEAR(second->rechargeAmt(), 30, 1e-9);
    EXPECT_EQ(second->rechargeWay(), RechargeWay::cash);
    EXPECT_EQ(sheet->rechargeField()->field()->text(), QStringLiteral("30"));

    sheet->hotkeyCallBack(Hotkey::enter);
    ASSERT_TRUE(waitCount(kRecharge, 2));
    EXPECT_EQ(bodyOf(kRecharge)["company_id"], 102);
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
    ASSERT_TRUE(testkit::waitUntil([&] { return std::abs(prepaidOf(102) - (before102 + 30)) < 1e-9; }));
    testkit::spin(50);
    EXPECT_EQ(countOf(kRecharge), 2u);
    EXPECT_NE(find<HDMemberListPage>(), nullptr); // the page under the sheets is still there
}

// Without a merchant account the scan way opens the application pop-up over the sheet; its QR is
// the address the cloud gave, and closing it leaves the sheet as it was.
TEST_F(HDMemberPages, ScanWithoutMerchantOpensTheApplicationPopUp)
{
    const QString address = QStringLiteral("https://pay.example.com/apply?corp=2001&from=member");
    cloud.setData(kHasMerchant, Json{{"has_merchant", 0}});
    cloud.setData(kApplyUrl, Json{{"mer_entry_url", address.toStdString()}});
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    HDMemberOtherEditPage::show(screens, demoMember(101, 356.5, 50), {}, MemberOperation::recharge);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    MemberOtherEditLogic *logic = DI::find<MemberOtherEditLogic>();
    ASSERT_TRUE(testkit::waitUntil([logic] { return !logic->payeeAccts().isEmpty(); }));
    logic->setRechargeText(QStringLiteral("88"));
    logic->selectWay(RechargeWay::scan);
    logic->save();
    OnlineAcctApplyView *apply = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (apply = find<OnlineAcctApplyView>()) && apply->isVisible(); }));
    EXPECT_TRUE(apply->isDialog());
    EXPECT_EQ(apply->url(), address);
    EXPECT_TRUE(logic->isApplyingMerchant);
    EXPECT_EQ(find<HDMemberStoreScanCodeView>(), nullptr);
    shoot(QStringLiteral("member_apply_online_acct.png"));
    const QList<ScanDetectedCode> codes = ScanCodeDecoder::decode(window->grab().toImage());
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.first().text.value_or(QString()), address);
    // While it is open a second confirm asks nothing.
    const size_t asked = countOf(kHasMerchant);
    logic->save();
    testkit::spin(30);
    EXPECT_EQ(countOf(kHasMerchant), asked);
    // A back request is refused: the pop-up stays, and the sheet still knows it is open.
    Navigator *nav = IRouter::navigatorOf(NestNavID::appMain);
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(nav->maybePop());
    settlePages();
    EXPECT_EQ(find<OnlineAcctApplyView>(), apply);
    EXPECT_TRUE(logic->isApplyingMerchant);
    QWidget *close = apply->findChild<QWidget *>(QStringLiteral("onlineAcctApplyClose"));
    ASSERT_NE(close, nullptr);
    settingkit::tap(close);
    settlePages();
    ASSERT_TRUE(testkit::waitUntil([this] { return find<OnlineAcctApplyView>() == nullptr; }));
    EXPECT_FALSE(logic->isApplyingMerchant);
    EXPECT_TRUE(DI::isRegistered<MemberOtherEditLogic>()) << "the sheet stays";
    EXPECT_EQ(countOf(kRecharge), 0u);
}

// The refund sheet's rule is a bubble above its question mark, shown on a tap and gone on the next.
TEST_F(HDMemberPages, RefundRuleBubbleAboveTheQuestionMark)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    HDMemberOtherEditPage::show(screens, demoMember(103, 800, 100), {}, MemberOperation::refund);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    settlePages();
    auto *question = find<HDMemberOtherEditPage>()->findChild<IPopUpFollowerView *>(QStringLiteral("refundRuleQuestion"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->toolTip().isEmpty());
    EXPECT_EQ(question->bubble(), nullptr);
    QTest::mouseClick(question, Qt::LeftButton, {}, question->rect().center());
    settlePages();
    QWidget *bubble = question->bubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->isVisible());
    QStringList texts;
    for (ICommonText *t : bubble->findChildren<ICommonText *>())
        texts << t->plainText();
    // Two lines: the break is kept as the text control lays it out.
    const QString shownRule = texts.join(QString());
    EXPECT_TRUE(shownRule.startsWith(QStringLiteral("若储值余额中存在赠送余额时，则会员消费时会优先扣减本金，"))) << shownRule.toStdString();
    EXPECT_TRUE(shownRule.endsWith(QStringLiteral("再扣减赠送金额。"))) << shownRule.toStdString();
    EXPECT_EQ(shownRule.size(), QStringLiteral("若储值余额中存在赠送余额时，则会员消费时会优先扣减本金，\n再扣减赠送金额。").size());
    const QRect icon(question->mapTo(window.get(), QPoint(0, 0)), question->size());
    const QRect shownAt(bubble->mapTo(window.get(), QPoint(0, 0)), bubble->size());
    EXPECT_LE(shownAt.bottom(), icon.top()) << "above the mark";
    shoot(QStringLiteral("member_sheet_refund_rule.png"));
    question->hideBubble();
    settlePages();
    EXPECT_EQ(question->bubble(), nullptr);
}

// The editor page adds a member; the panel edits one.
TEST_F(HDMemberPages, EditorPageAndPanel)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    MemberHomeLogic *home = find<HDMemberListPage>()->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    home->jumperAddPage();
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberEditPage>() != nullptr; }));
    auto *editor = find<HDMemberEditPage>();
    settlePages();
    // The choice rows look like the text rows: the title above a box that reads "请选择" while
    // nothing is chosen, as the text boxes read their "请输入".
    for (ISelectiveCell *row : {editor->genderRow(), editor->birthdayRow(), editor->areaRow()}) {
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->objectName().toStdString());
        EXPECT_EQ(row->shownText(), QString());
        ASSERT_NE(row->valueView(), nullptr);
        EXPECT_EQ(row->valueView()->plainText(), QStringLiteral("请选择"));
        EXPECT_GE(row->valueBox()->y(), 16) << "the title stands above the box";
        EXPECT_EQ(row->valueBox()->width(), editor->nameField()->field()->width());
    }
    EXPECT_EQ(editor->nameField()->field()->hint(), QStringLiteral("请输入"));
    // 性别 chooses from its own card and the editor keeps the tag.
    QTest::mouseClick(editor->genderRow()->valueBox(), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([editor] { return editor->genderRow()->optionRows().size() == 2; }));
    QTest::mouseClick(editor->genderRow()->optionRows()[1], Qt::LeftButton, {}, QPoint(30, 25));
    ASSERT_TRUE(testkit::waitUntil([editor] { return editor->genderRow()->shownText() == QStringLiteral("女"); }));
    EXPECT_EQ(DI::find<MemberEditLogic>()->companyDetail().gender, QStringLiteral("0"));
    settlePages();
    typeInto(editor->phoneField(), QStringLiteral("13911112222"));
    typeInto(editor->nameField(), QStringLiteral("Jay"));
    // The phone row asks for the phone keyboard.
    EXPECT_TRUE(editor->phoneField()->field()->editor()->inputMethodHints().testFlag(Qt::ImhDialableCharactersOnly));
    // The remark's Enter is "done": it keeps the text on one line and stores it.
    {
        auto *remark = editor->findChild<INormalTextField *>(QStringLiteral("memberRemark"));
        ASSERT_NE(remark, nullptr);
        remark->editor()->setFocus();
        QTest::keyClicks(remark->editor(), QStringLiteral("vip"));
        QTest::keyClick(remark->editor(), Qt::Key_Return);
        QTest::keyClicks(remark->editor(), QStringLiteral("2"));
        EXPECT_EQ(remark->text(), QStringLiteral("vip2"));
        EXPECT_EQ(DI::find<MemberEditLogic>()->companyDetail().remark, QStringLiteral("vip2"));
    }
    shoot(QStringLiteral("member_editor_add.png"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitCount(kMemberInsert, 1));
    EXPECT_EQ(bodyOf(kMemberInsert)["phone"], "13911112222");
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberEditPage>() == nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([home] { return home->indexOfId(1001) >= 0; }));

    home->jumperEditPage(home->items()[home->indexOfId(102)]);
    ASSERT_TRUE(testkit::waitUntil([this] {
        auto *e = find<HDMemberEditPage>();
        return e && e->nameField()->field()->text() == QStringLiteral("张伟");
    }));
    ASSERT_TRUE(testkit::waitTransitionsDone());
    {
        // A full-height side panel over the right 61.8 % of the window.
        auto *e = find<HDMemberEditPage>();
        const QWidget *top = e->window();
        const QRect r(e->mapTo(top, QPoint(0, 0)), e->size());
        EXPECT_NEAR(r.left(), top->width() * 0.382, 2);
        EXPECT_EQ(r.right(), top->width() - 1);
        EXPECT_EQ(r.top(), 0);
        EXPECT_EQ(r.height(), top->height());
    }
    shoot(QStringLiteral("member_editor_panel.png"));
    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberEditLogic>(); }));
}

// The record tables of one member, on their routes.
TEST_F(HDMemberPages, RecordPages)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    // The record pages' controllers come from their bindings, which only the route factory asks for.
    for (const char *key : {"/hd_store_record", "/hd_store_record_detail", "/hd_points_detail", "/hd_member_edit", "/mobile_member_edit",
                            "/mobile_store_record_detail", "/mobile_points_details"}) {
        SCOPED_TRACE(key);
        const SendArguments args{QString::fromLatin1(key)};
        EXPECT_FALSE(IBuildPage::createFullPageBindings(args)->binding);
        EXPECT_TRUE(IBuildPage::createFullPageBindings(args, true)->binding);
    }
    EXPECT_FALSE(DI::isRegistered<StoreRecordDetailLogic>());
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_store_record_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, 101)));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDStoreRecordDetailPage>() != nullptr; }));
    EXPECT_TRUE(DI::isRegistered<StoreRecordDetailLogic>());
    ASSERT_TRUE(waitCount("/v1/bill/prepaid/record", 1));
    EXPECT_EQ(bodyOf("/v1/bill/prepaid/record")["company_id"], 101);
    shoot(QStringLiteral("member_balance_records.png"));
    IRouter::pop();
    settlePages();
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<StoreRecordDetailLogic>(); }));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_points_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, 101)));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDPointsDetailPage>() != nullptr; }));
    ASSERT_TRUE(waitCount("/v1/bill/bonus/record/query", 1));
    shoot(QStringLiteral("member_points_records.png"));
    PrepaidRecord r;
    r.type = 1;
    r.recharge_amt = 100;
    EXPECT_EQ(HDStoreRecordDetailPage::rowOf(r)[2].text, QStringLiteral("--"));
    BonusRecord b;
    EXPECT_EQ(HDPointsDetailPage::rowOf(b)[2].text, QString());
}

// The buttons of a row's actions column act on that row's member; without the modify right
// "编辑" does nothing; the cashier's recharge entry opens the sheet over the sale's member.
TEST_F(HDMemberPages, RowButtonsAndTheCashierEntry)
{
    registerMemberPages(ports); // the recorded ports: the sheet and the editor are only noted
    openWindow(QStringLiteral("/hd_tab_member"));
    auto *list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    const int at = home->indexOfId(103);
    // The page's row builder adds the taps of the actions column.
    HDCommonListCell row = list->table()->rows(true)->row(at);
    ASSERT_TRUE(bool(row.onCellTap));
    const int width = list->table()->currentList()->listView()->viewport()->width();
    const QRect cell = row.cellRects(QRect(0, 0, width, HdMemberListCell::kFullHeight)).value(5);
    const HdMemberListCell::Buttons b =
        HdMemberListCell::buttons(QRect(QPoint(0, 0), cell.size()), HdMemberListCell::Rights::now());
    EXPECT_TRUE(row.onCellTap(5, b.recharge.center(), QPoint()));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].member.id, 103);
    EXPECT_TRUE(row.onCellTap(5, b.edit.center(), QPoint()));
    ASSERT_EQ(editDialogs.size(), 1);
    EXPECT_EQ(editDialogs[0].paramsAs<MemberEditSendPop>()->id, 103);
    EXPECT_FALSE(row.onCellTap(2, QPoint(5, 5), QPoint()));
    // Beside the buttons the actions cell is the row's: a tap there opens the member.
    ASSERT_GT(b.recharge.left(), 12);
    EXPECT_FALSE(row.onCellTap(5, QPoint(b.recharge.left() - 10, cell.height() / 2), QPoint()));

    // The more menu opens under the more button, 3 below it, their right edges together.
    ASSERT_FALSE(b.more.isEmpty());
    const QPoint cellAt = list->mapToGlobal(QPoint(300, 200)); // where the actions cell stands
    EXPECT_TRUE(row.onCellTap(5, b.more.center(), cellAt + b.more.center()));
    settlePages();
    auto *menu = find<PopupBulkMenuView>();
    ASSERT_NE(menu, nullptr);
    const QPoint corner = list->window()->mapFromGlobal(cellAt + b.more.bottomRight() + QPoint(1, 1));
    const QRect box(menu->box()->mapTo(list->window(), QPoint(0, 0)), menu->box()->size());
    EXPECT_EQ(box.right() + 1, corner.x());
    EXPECT_NEAR(box.top(), corner.y() + 3, 3);
    QStringList entries;
    for (const OperationItem &it : menu->items())
        entries << it.name;
    EXPECT_EQ(entries, (QStringList{QStringLiteral("停用"), QStringLiteral("删除")}));
    closePopupRouteOf(menu);
    settlePages();

    asMemberClerk({410, 412, 417});
    row = list->table()->rows(true)->row(at);
    EXPECT_TRUE(row.onCellTap(5, b.edit.center(), QPoint()));
    EXPECT_EQ(editDialogs.size(), 1);

    showMemberRecharge(ports, demoMember(101, 356.5, 50), [](const Company &) {});
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    EXPECT_EQ(DI::find<MemberOtherEditLogic>()->operation, MemberOperation::recharge);
    EXPECT_EQ(DI::find<MemberOtherEditLogic>()->member.id, 101);
}

// The changed member pages at both window sizes: the list, the detail, the editor for a new
// member and the refund sheet with its grey principal box.
class HDMemberPictures : public HDMemberPages, public ::testing::WithParamInterface<QSize> {};

TEST_P(HDMemberPictures, AtTheWindowSize)
{
    const QSize size = GetParam();
    const QString tag = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"), SendArguments(), size);
    auto *list = find<HDMemberListPage>();
    ASSERT_NE(list, nullptr);
    MemberHomeLogic *home = list->logic();
    ASSERT_TRUE(testkit::waitUntil([home] { return home->items().size() == 5; }));
    shoot(QStringLiteral("member_list") + tag);

    const int at = home->indexOfId(103);
    home->goToDetail(home->items()[at], at, true);
    ASSERT_TRUE(testkit::waitUntil([home] { return home->detailId == 103 && !home->detailLoading(); }, 8000));
    settlePages();
    shoot(QStringLiteral("member_detail") + tag);

    home->jumperRefundPage();
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
    auto *principal = find<HDMemberOtherEditPage>()->findChild<QWidget *>(QStringLiteral("本金退款金额"));
    ASSERT_NE(principal, nullptr);
    auto *field = principal->findChild<INormalTextField *>();
    auto *titleLine = principal->findChild<QWidget *>(QStringLiteral("titleLine"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(titleLine, nullptr);
    settlePages();
    // The grey is the input box's; the row behind the title stays white.
    const QImage cell = principal->grab().toImage();
    const QPoint inBox = field->mapTo(principal, field->rect().center() + QPoint(field->width() / 4, 0));
    EXPECT_EQ(cell.pixelColor(inBox).rgb(), QColor(0xE1, 0xE1, 0xE1).rgb());
    EXPECT_EQ(field->y(), titleLine->geometry().bottom() + 1 + 6);
    const QPoint besideTitle = titleLine->mapTo(principal, QPoint(titleLine->width() - 2, 2));
    EXPECT_NE(cell.pixelColor(besideTitle).rgb(), QColor(0xE1, 0xE1, 0xE1).rgb());
    shoot(QStringLiteral("member_sheet_refund") + tag);
    find<HDMemberOtherEditPage>()->hotkeyCallBack(Hotkey::esc);
    ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
    settlePages();

    home->closeDetail();
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberListPage>() != nullptr; }));
    home->jumperAddPage();
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberEditPage>() != nullptr; }));
    auto *editor = find<HDMemberEditPage>();
    auto *initAmt = editor->findChild<HDNumberInputCell *>(QStringLiteral("初始余额"));
    ASSERT_NE(initAmt, nullptr);
    ASSERT_NE(initAmt->field()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(initAmt->field()->findChild<QLineEdit *>()->text(), QStringLiteral("0.0")); // init_amt as a plain decimal
    EXPECT_NE(editor->findChild<HDNumberInputCell *>(QStringLiteral("初始积分")), nullptr);
    shoot(QStringLiteral("member_editor_add") + tag);
    IRouter::pop();
    settlePages();
}

INSTANTIATE_TEST_SUITE_P(Sizes, HDMemberPictures, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &i) {
                             return std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
                         });

// A recharge an earlier run sent and never heard back about: opening that member's recharge
// sheet tells it once; another member's sheet and the points sheet stay quiet.
TEST_F(HDMemberPages, RechargeSheetTellsAnEarlierRunsUnansweredRecharge)
{
    realHooks();
    openWindow(QStringLiteral("/hd_tab_member"));
    MaybeSavedGuard earlier(QStringLiteral("充值"), QStringLiteral("储值记录"), QStringLiteral("recharge"));
    {
        MaybeSavedGuard sent(QStringLiteral("充值"), QStringLiteral("储值记录"), QStringLiteral("recharge"));
        sent.useSubject(QStringLiteral("101"));
        sent.sending(); // the run ends here: stored, no answer
    }
    earlier.useSubject(QStringLiteral("101"));
    const struct {
        int member;
        MemberOperation operation;
        bool told;
    } rows[] = {{102, MemberOperation::recharge, false}, {101, MemberOperation::points, false}, {101, MemberOperation::recharge, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.member);
        LoadingManager::dismiss();
        ASSERT_NE(HDMemberOtherEditPage::show(screens, demoMember(row.member, 0, 0), {}, row.operation), nullptr);
        // Told as the sheet's controller starts, for the member and operation it was opened with.
        EXPECT_EQ(toast() == iTr(earlier.text()), row.told) << toast().toStdString();
        ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMemberOtherEditPage>() != nullptr; }));
        find<HDMemberOtherEditPage>()->hotkeyCallBack(Hotkey::esc);
        ASSERT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<MemberOtherEditLogic>(); }));
        settlePages();
    }
    earlier.clear();
}
