// The phone cashier offscreen at 390 x 844 on the real CashierLogic against the sandbox: the
// stored picking way and its switch, the member area by right, the bar's suspend button, the
// confirmation page (chips, remark, back guard) and a cash sale whose recorded bill matches the
// page; the phone collect page (tabs by customer, the cash keys, camera codes, the wait).
#include "segment_shadow.h"
#include "common/utils/mono_clock.h"
#include "../hd/cashier_page_fixture.h"

#include "common/utils/i_number.h"
#include "storage/bill_storage.h"
#include "ui/view/base/keyboard_insets.h"
#include "ui/component/refresh/pull_refresh_view.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/newer_guide/newer_guide_popup.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"
#include "ui/pages/cashier/mobile/mobile_cashier_page.h"
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"
#include "ui/pages/cashier/mobile/mobile_collect_money_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_cell.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_did_choose_product_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"
#include "ui/pages/cashier/common/view/activity_detail_view.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"

#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QKeyEvent>
#include <QPointer>
#include <QTextDocumentFragment>
#include "pictures.h"

namespace {

using namespace cashierpagetest;

const std::string kPhoneCreate = "/v1/bill/sale/create";

class MobileCashierPages : public CashierPageFixture {
protected:
    MobileCashierPage *phone = nullptr;

    void SetUp() override
    {
        CashierPageFixture::SetUp();
        window->resize(390, 844);
        main->setGeometry(QRect(0, 0, 390, 844));
        settle();
    }
    void TearDown() override
    {
        phone = nullptr;
        KeyboardInsets::instance().setReported(std::nullopt);
        CashierPageFixture::TearDown();
    }
    void openPhone()
    {
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_cashier"))));
        testkit::spin(IBuildPage::kTransitionMs + 50);
        phone = top<MobileCashierPage>();
        ASSERT_NE(phone, nullptr);
        logic = phone->logic();
        ASSERT_NE(logic, nullptr);
        ASSERT_TRUE(testkit::waitUntil([this] { return logic->retailCompany.id > 0 && logic->sale().base.company_id > 0; }));
        ChooseProductLogic *chooser = logic->saleChooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(testkit::waitUntil([chooser] { return !chooser->isLoadingProducts() && !chooser->products().isEmpty(); }));
        testkit::spin(300);
    }
    // The plus button of the named goods in the phone list.
    void plus(const char *name)
    {
        ChooseProductLogic *chooser = logic->saleChooser();
        MobileChooseProductView *body = phone->chooser();
        for (int i = 0; i < chooser->products().size(); ++i)
            if (chooser->products().at(i).name == QString::fromUtf8(name)) {
                // The list lays its steppers out a turn after a change.
                settle();
                QCoreApplication::sendPostedEvents();
                IAddSubTextField *stepper = body->stepperAt(i);
                ASSERT_NE(stepper, nullptr) << name;
                QWidget *p = stepper->addButton();
                ASSERT_NE(p, nullptr) << name;
                QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
                settle();
                return;
            }
        FAIL() << name;
    }
    void picture(const QString &name)
    {
        const QString dir = picturesDir();
        testkit::spin(200);
        testkit::savePicture(window->grab(), dir + QLatin1Char('/') + name);
    }
};

TEST_F(MobileCashierPages, StoredWayOpensTheScanViewAndTheSwitchStoresIt)
{
    for (const QString &stored : {QStringLiteral("products_scan"), QString()}) {
        SCOPED_TRACE(stored.toStdString());
        BillStorage::saveCashierChooseProductWay(stored);
        openPhone();
        const bool scan = !stored.isEmpty();
        EXPECT_EQ(phone->wayControl()->selectedIndex(), scan ? 1 : 0);
        EXPECT_EQ(logic->saleChooser()->isShowScanView(), scan);
        EXPECT_EQ(phone->chooser()->scanView() != nullptr, scan);
        phone->chooseWay(scan ? 0 : 1);
        settle();
        EXPECT_EQ(BillStorage::getCashierChooseProductWay(), scan ? QStringLiteral("product_list") : QStringLiteral("products_scan"));
        EXPECT_EQ(logic->saleChooser()->isShowScanView(), !scan);
        phone->goBack(); // an empty sale leaves at once
        settle();
        EXPECT_EQ(top<MobileCashierPage>(), nullptr);
        DI::reset();
        ChooseProductHelper::resetForTest();
    }
}

TEST_F(MobileCashierPages, MemberAreaFollowsTheViewRight)
{
    signIn(false, {});
    openPhone();
    EXPECT_EQ(phone->memberText(), QString());
    signIn(true);
    logic->sale.refresh();
    EXPECT_EQ(phone->memberText(), QStringLiteral("选择会员"));
}

// A chosen sale line's price pieces stand right-aligned on one line and wrap upwards when narrow.
TEST_F(MobileCashierPages, ChosenSaleLinePriceWrapsWhenNarrow)
{
    openPhone();
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    const MobileDidCashierProductCell cell(0, true, logic);
    const QString price = QStringLiteral("￥2.00 x 1瓶"), amount = QStringLiteral("￥2.00");
    ASSERT_EQ(cell.priceText(), price);
    const struct {
        int width;
        QList<QStringList> lines;
    } cases[] = {{300, {{price, amount}}}, {60, {{price}, {amount}}}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.width);
        EXPECT_EQ(cell.priceLines(k.width), k.lines);
    }

    // Marks read in their order beside a specification too long for one line.
    logic->sale.update([](Sale &sale) {
        SaleItem &l = sale.items[0];
        l.spec_detail_names = QStringLiteral("颜色：深海蓝，尺码：加大加肥XXXL，款式：经典圆领");
        l.disc = 85;
        l.is_show_stock_tip = true;
    });
    EXPECT_EQ(cell.marks(), (QStringList{QStringLiteral("8.5折"), QStringLiteral("库存不足")}));
    QImage row(390, MobileDidCashierProductCell::kHeight, QImage::Format_ARGB32);
    row.fill(Qt::white);
    {
        QPainter p(&row);
        cell.paint(p, row.rect());
    }
    EXPECT_TRUE(testkit::savePicture(row, picturesDir() + QStringLiteral("/mobile_chosen_line_marks.png")));
}

TEST_F(MobileCashierPages, BarSuspendsAndTakesBackSales)
{
    openPhone();
    MobileCommonBottomActionBar *bar = phone->chooser()->bar();
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(bar->suspendButton()->text(), QStringLiteral("挂单"));
    EXPECT_EQ(bar->amountText(), QStringLiteral("￥2.00"));
    EXPECT_EQ(bar->discountText(), QStringLiteral("已优惠:￥0.00"));
    bar->suspendButton()->tap();
    ASSERT_TRUE(waitLines(0));
    plus("冰红茶");
    ASSERT_TRUE(waitLines(1));
    bar->suspendButton()->tap();
    ASSERT_TRUE(waitLines(0));
    settle();
    EXPECT_EQ(bar->suspendButton()->text(), QStringLiteral("取单"));
    EXPECT_EQ(bar->suspendBadge(), QStringLiteral("2"));
    plus("可乐");
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(bar->suspendButton()->text(), QStringLiteral("挂单"));
    EXPECT_EQ(bar->suspendBadge(), QStringLiteral("2"));
}

TEST_F(MobileCashierPages, ConfirmationChipsRemarkBackGuardAndACashSale)
{
    openPhone();
    plus("矿泉水");
    plus("矿泉水");
    plus("冰红茶");
    ASSERT_TRUE(waitLines(2));
    phone->chooser()->bar()->doneButton()->tap();
    settle();
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *sure = top<MobileCashierSurePage>();
    ASSERT_NE(sure, nullptr);
    EXPECT_EQ(sure->logic(), logic); // the same sale
    EXPECT_EQ(sure->countText(), QStringLiteral("已选商品（共3件）"));
    EXPECT_EQ(sure->dueText(), QStringLiteral("应收：￥7.50"));
    EXPECT_EQ(sure->savedText(), QStringLiteral("已优惠：￥0.00"));
    {
        // The saving line is drawn in the hint colour, black at 40 % on the white bar: its darkest
        // pixel is a mid grey (anti-aliased text reaches a little below its colour).
        auto *saved = sure->findChild<QLabel *>(QStringLiteral("mobileSureSaved"));
        ASSERT_NE(saved, nullptr);
        const QImage shot = saved->window()->grab(QRect(saved->mapTo(saved->window(), QPoint(0, 0)), saved->size())).toImage();
        int darkest = 255;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        EXPECT_GE(darkest, 100) << "not the black of the amounts";
        EXPECT_LE(darkest, 170) << "the text is drawn";
    }
    EXPECT_EQ(sure->lineRows(), 2);
    MobileCashierOtherInfoView *chips = sure->otherInfo();
    EXPECT_EQ(chips->chipText(0), QStringLiteral("优惠"));
    EXPECT_EQ(chips->chipText(1), QStringLiteral("其他费用"));
    EXPECT_EQ(chips->chipText(2), QStringLiteral("抹零"));

    // No adjustment and no remark: back would close at once.
    EXPECT_EQ(sure->backGuardMessage(), QString());
    logic->sale.update([](Sale &s) { s.base.remark = QStringLiteral("少冰"); });
    EXPECT_EQ(sure->backGuardMessage(), QStringLiteral("返回将清空设置的备注"));
    // Cash rounding is offered even when the setting is off.
    billSetting(Json{{"enable_small_change", 0}});
    chips->tapChip(2);
    EXPECT_TRUE(chips->isChipSet(2));
    EXPECT_EQ(sure->backGuardMessage(), QStringLiteral("返回将清空设置的抹零/备注"));
    sure->goBack();
    settle();
    ICommonAlertView *guard = alert();
    ASSERT_NE(guard, nullptr);
    tap(guard->leftButton()); // "取消" keeps everything
    EXPECT_EQ(top<MobileCashierSurePage>(), sure);
    EXPECT_TRUE(chips->isChipSet(2));
    EXPECT_EQ(logic->sale().base.remark, QStringLiteral("少冰"));
    chips->cancelChip(2);
    EXPECT_FALSE(chips->isChipSet(2));
    picture(QStringLiteral("mobile_cashier_sure.png"));

    // "收款" prepares the collection; the phone collect page pays it in cash.
    tap(sure->collectButton());
    EXPECT_EQ(collectViews, 1);
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_collect_money"))));
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *collect = top<MobileCollectMoneyPage>();
    ASSERT_NE(collect, nullptr);
    collect->tapTab(1);
    settle();
    const double due = logic->sale().base.total_amt;
    EXPECT_EQ(collect->cashFieldText(), INumber::formatDoubleNumber(2, due));
    picture(QStringLiteral("mobile_collect_money.png"));
    const size_t before = count(kPhoneCreate);
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(waitCount(kPhoneCreate, before + 1));
    const auto bill = cloud.lastRequest(kPhoneCreate);
    ASSERT_TRUE(bill.has_value());
    const Json b = Json(bill->json());
    EXPECT_NEAR(Check::checkDoubleValue(b["base"]["total_amt"]), due, 1e-9);
    EXPECT_NEAR(due, 7.5, 1e-9);
    EXPECT_EQ(b["items"].size(), 2u);
}

TEST_F(MobileCashierPages, CollectPageTabsCashKeysCameraAndWait)
{
    openPhone();
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    CollectMoneyLogic *c = logic->collectMoneyLogic;
    ASSERT_NE(c, nullptr);
    c->initSale(logic->sale());
    c->payAmt = c->totalAmt();
    c->recalculateDiffAmt();
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_collect_money"))));
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *page = top<MobileCollectMoneyPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->logic(), c);
    // The walk-in customer: no stored-value tab, and credit asks for a member.
    EXPECT_EQ(page->shownTabs(), (QList<int>{0, 1, 2}));
    page->tapOwe();
    EXPECT_TRUE(waitToast(QStringLiteral("请先选择会员")));
    c->currentTabIndex = 4;
    settle();
    EXPECT_EQ(page->selectedTab(), -1);

    // Cash keys: a digit replaces the amount shown; "清空" empties it.
    page->tapTab(1);
    settle();
    ASSERT_NE(page->cashField(), nullptr);
    page->tapCashKey(QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(c->payAmt(), 5);
    EXPECT_EQ(page->changeTitle(), QStringLiteral("找零  (￥)"));
    EXPECT_EQ(page->changeValue(), QStringLiteral("3.00"));
    page->tapCashKey(QStringLiteral("clear"));
    EXPECT_DOUBLE_EQ(c->payAmt(), 0);
    EXPECT_EQ(page->changeTitle(), QStringLiteral("待收  (￥)"));
    EXPECT_EQ(page->changeValue(), QStringLiteral("2.00"));
    // The quick amounts are handled as on the desktop, though the key panel shows none of them:
    // they add up, and a digit or a first quick amount after the other kind starts again.
    auto *keys = page->findChild<INumberKeyboardView *>(QStringLiteral("mobileCollectKeyboard"));
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->keyRect(QStringLiteral("q10")).isNull());
    const struct {
        const char *key;
        const char *field;
        double paid;
    } steps[] = {{"q10", "10.00", 10}, {"q5", "15.00", 15}, {"5", "5", 5}, {"q10", "10.00", 10}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.key);
        page->tapCashKey(QString::fromLatin1(step.key));
        EXPECT_EQ(page->cashFieldText(), QString::fromLatin1(step.field));
        EXPECT_DOUBLE_EQ(c->payAmt(), step.paid);
    }
    EXPECT_EQ(page->changeValue(), QStringLiteral("8.00"));
    // The keys span the page's width, also after the window is resized; what was typed stays.
    {
        const int narrow = keys->keyRect(QStringLiteral("5")).width();
        const QSize shown = window->size();
        window->resize(shown.width() + 210, shown.height());
        main->setGeometry(QRect(QPoint(0, 0), window->size())); // the navigator is placed by hand here
        settle();
        auto *wide = page->findChild<INumberKeyboardView *>(QStringLiteral("mobileCollectKeyboard"));
        ASSERT_NE(wide, nullptr);
        EXPECT_NEAR(wide->keyRect(QStringLiteral("5")).width(), narrow + 210 / 4.0, 2.0);
        // The key block fills the tab's inner width (16 each side), its right edge with the rows above.
        EXPECT_NEAR(wide->width(), page->width() - 32, 1.0);
        EXPECT_LE(wide->mapTo(page, QPoint(wide->width(), 0)).x(), page->width() - 16 + 1);
        EXPECT_EQ(page->cashFieldText(), QStringLiteral("10.00"));
        window->resize(shown);
        main->setGeometry(QRect(QPoint(0, 0), shown));
        settle();
        keys = page->findChild<INumberKeyboardView *>(QStringLiteral("mobileCollectKeyboard"));
        ASSERT_NE(keys, nullptr);
        EXPECT_NEAR(keys->width(), page->width() - 32, 1.0);
    }

    // Without a merchant account the scan tab is the embedded application panel (empty address)
    // and "前往开通".
    c->hasMerchant = false;
    page->tapTab(0);
    settle();
    auto *apply = page->content()->findChild<OnlineAcctApplyView *>();
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->isDialog());
    EXPECT_EQ(apply->url(), QString());
    EXPECT_NE(page->content()->findChild<QWidget *>(QStringLiteral("mobileCollectApply")), nullptr);
    EXPECT_EQ(page->scanView(), nullptr);

    // A camera read during a submission does nothing.
    c->hasMerchant = true;
    page->tapTab(0);
    settle();
    ASSERT_NE(page->scanView(), nullptr);
    c->isSubmitting = true;
    const size_t before = count(kPhoneCreate);
    page->onCameraCode(QStringLiteral("134567890123456789"));
    testkit::spin(100);
    EXPECT_EQ(count(kPhoneCreate), before);
    c->isSubmitting = false;

    // Back is refused while a scan payment waits.
    c->isScanPayWaiting = true;
    settle();
    EXPECT_EQ(page->bodyKind(), QStringLiteral("wait"));
    page->backAction();
    EXPECT_TRUE(waitToast(QStringLiteral("扫码支付中，无法返回")));
    EXPECT_EQ(top<MobileCollectMoneyPage>(), page);
    const auto *timer = page->content()->findChild<HdScanPayTimerView *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->shownText().startsWith(QStringLiteral("获取收款结果中（"))) << timer->shownText().toStdString();
    const auto headerText = [page] {
        const auto *h = page->content()->findChild<QLabel *>(QStringLiteral("mobileCollectDue"));
        return h ? QTextDocumentFragment::fromHtml(h->text()).toPlainText() : QString();
    };
    EXPECT_EQ(headerText(), QStringLiteral("实收: ￥2.00"));

    // The bodies come in the desktop's order: the wait, the combined-code prompt, the credit.
    c->isShowOweRecord = true;
    c->isShowComposeScan = true;
    settle();
    EXPECT_EQ(page->bodyKind(), QStringLiteral("wait"));
    c->isScanPayWaiting = false;
    settle();
    EXPECT_EQ(page->bodyKind(), QStringLiteral("composeScan"));
    EXPECT_EQ(headerText(), QStringLiteral("实收: ￥2.00"));
    c->isShowComposeScan = false;
    settle();
    EXPECT_EQ(page->bodyKind(), QStringLiteral("owe"));
    EXPECT_EQ(headerText(), QStringLiteral("应收: ￥2.00"));
    QStringList texts;
    for (const QLabel *l : page->content()->findChildren<QLabel *>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("请确认赊账信息")));
    EXPECT_TRUE(texts.contains(QStringLiteral("赊账金额: ￥2.00")));
    c->isShowOweRecord = false;

    // Settling a saved sale offers no credit.
    c->isSettle = true;
    c->currentTabIndex = 1;
    settle();
    EXPECT_EQ(page->bodyKind(), QStringLiteral("normal"));
    EXPECT_EQ(page->content()->findChild<QWidget *>(QStringLiteral("mobileCollectOwe")), nullptr);
    c->isSettle = false;
    c->currentTabIndex = 2;
    settle();
    EXPECT_NE(page->content()->findChild<QWidget *>(QStringLiteral("mobileCollectOwe")), nullptr);
}

// A cloud answer that redraws the page while the clerk types (here whether the shop has an online
// account) keeps what was typed: the next digit is added to it, it does not replace it.
TEST_F(MobileCashierPages, ACloudAnswerBetweenTwoCashKeysKeepsWhatWasTyped)
{
    const std::string merchant = "/v1/pay/merchant/get";
    openPhone();
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    CollectMoneyLogic *c = logic->collectMoneyLogic;
    c->initSale(logic->sale());
    c->payAmt = c->totalAmt();
    c->recalculateDiffAmt();
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_collect_money"))));
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *page = top<MobileCollectMoneyPage>();
    ASSERT_NE(page, nullptr);
    page->tapTab(1);
    settle();
    c->hasMerchant = false; // so the next look at the accounts asks the cloud again
    settle();
    ASSERT_NE(page->cashField(), nullptr);
    EXPECT_EQ(page->cashFieldText(), QStringLiteral("2.00")); // entering the tab shows the amount
    page->tapCashKey(QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(c->payAmt(), 5);
    const size_t asked = count(merchant);
    c->refreshAccts();
    ASSERT_TRUE(testkit::waitRequests(cloud, merchant, asked + 1, 5000, 40));
    ASSERT_TRUE(testkit::waitUntil([c] { return c->hasMerchant(); }));
    settle();
    ASSERT_NE(page->cashField(), nullptr);
    EXPECT_EQ(page->cashFieldText(), QStringLiteral("5"));
    page->tapCashKey(QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(c->payAmt(), 56);
    EXPECT_EQ(page->cashFieldText(), QStringLiteral("56"));
    EXPECT_EQ(page->changeTitle(), QStringLiteral("找零  (￥)"));
    EXPECT_EQ(page->changeValue(), QStringLiteral("54.00"));
    // Leaving the tab and entering it again starts from the amount (a tab change resets it).
    page->tapTab(2);
    settle();
    page->tapTab(1);
    settle();
    EXPECT_EQ(page->buffer(), QStringLiteral("2.00"));
    EXPECT_EQ(page->cashFieldText(), QStringLiteral("2.00"));
    page->tapCashKey(QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(c->payAmt(), 7);
}

TEST_F(MobileCashierPages, CollectPageOpenedAloneAnswersThroughTheChecks)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_collect_money"))));
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *page = top<MobileCollectMoneyPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->logic(), nullptr);
    page->tapTab(1);
    settle();
    const size_t before = count(kPhoneCreate);
    page->tapCashKey(QStringLiteral("sure"));
    testkit::spin(200);
    EXPECT_EQ(count(kPhoneCreate), before); // nothing to sell: the checks refuse
    page->backAction();
    settle();
    EXPECT_EQ(top<MobileCollectMoneyPage>(), nullptr);
}

// The cashier guide runs for one test and stops again whatever the test's outcome.
struct MobileCashierGuideRun {
    GuideType saved = AppPopupCenter::instance().guideHelper.guideType;
    explicit MobileCashierGuideRun(std::function<void(int)> &showGuide)
    {
        AppPopupCenter::instance().guideHelper.guideType = GuideType::cashier;
        showGuide = showMobileCashierGuide;
    }
    ~MobileCashierGuideRun() { AppPopupCenter::instance().guideHelper.guideType = saved; }
};

TEST_F(MobileCashierPages, GuideBubblesPointAtTheSwitchAndTheFirstLine)
{
    BillStorage::saveCashierChooseProductWay(QString());
    // The fixture's guide shows nothing; the cashier's shows the real one.
    showGuide = showMobileCashierGuide;
    openPhone();
    MobileCashierGuideRun guide(showGuide);
    ASSERT_EQ(logic->guideScanAnchor.data(), phone->wayControl());
    logic->showNewerGuidePopup();
    settle();
    auto *bubble = top<NewerGuidePopup>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->highlightKey(), phone->wayControl());
    picture(QStringLiteral("mobile_cashier_guide.png"));
    // "去扫码" turns the switch and opens the camera.
    advance(10); // past the shared tap debounce
    tap(bubble->leftButton());
    EXPECT_EQ(top<NewerGuidePopup>(), nullptr);
    EXPECT_EQ(phone->wayControl()->selectedIndex(), 1);
    ASSERT_TRUE(logic->saleChooser()->isShowScanView());
    MobileDidChooseProductView *chosen = phone->chooser()->scanChosenView();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->guideAnchor(), nullptr);

    // The first line under the camera records the anchor; step 1 points at it 0.3 s later.
    logic->saleChooser()->queryProductDetailFromBarcode(QString::fromLatin1(kWaterCode));
    ASSERT_TRUE(waitLines(1));
    ASSERT_NE(chosen->guideAnchor(), nullptr);
    EXPECT_EQ(logic->guideListAnchor.data(), chosen->guideAnchor());
    ASSERT_TRUE(testkit::waitUntil([this] { return top<NewerGuidePopup>() != nullptr; }));
    bubble = top<NewerGuidePopup>();
    EXPECT_EQ(bubble->highlightKey(), chosen->guideAnchor());
    EXPECT_EQ(chosen->guideAnchor()->geometry(), chosen->lineRect(0));
    EXPECT_EQ(bubble->rightLink(), nullptr);
    advance(10); // past the shared tap debounce
    tap(bubble->leftButton()); // "完成"
    EXPECT_EQ(top<NewerGuidePopup>(), nullptr);
    EXPECT_EQ(top<MobileCashierPage>(), phone);
}

// The chosen goods sheet of a sale shows the activity strip of the cashier registered.
TEST_F(MobileCashierPages, TheChosenGoodsSheetShowsTheCashiersActivityStrip)
{
    openPhone();
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    logic->activityTips = {QStringLiteral("再加20元，可享/满100减10")};
    phone->chooser()->bar()->tapCart();
    settle();
    auto *sheet = top<MobileDidChooseProductView>();
    ASSERT_NE(sheet, nullptr);
    auto *strip = sheet->findChild<ActivityDetailView *>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->rows(), (QList<QPair<QString, QString>>{{QStringLiteral("再加20元，可享"), QStringLiteral("满100减10")}}));
    EXPECT_TRUE(strip->isVisible());
    picture(QStringLiteral("mobile_did_choose_activity_strip.png"));
    logic->activityTips = {};
    emit logic->rebuild();
    EXPECT_TRUE(strip->rows().isEmpty());
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(MobileCashierPages, GuideShowsNothingWithoutItsAnchor)
{
    MobileCashierGuideRun guide(showGuide);
    // No phone page: neither the switch nor a first line is there to point at.
    CashierLogic *bare = DI::put(new CashierLogic(registered));
    ASSERT_NE(bare, nullptr);
    for (int step : {0, 1}) {
        SCOPED_TRACE(step);
        showMobileCashierGuide(step);
        settle();
        EXPECT_EQ(top<NewerGuidePopup>(), nullptr);
    }
}

// The first sale line's place is recorded once per cashier: the chosen goods sheet opened again
// while the guide still runs asks for step 1 no second time.
TEST_F(MobileCashierPages, GuideAnchorIsRecordedOncePerCashier)
{
    openPhone();
    MobileCashierGuideRun guide(showGuide);
    QList<int> steps;
    showGuide = [&steps](int step) { steps << step; };
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    phone->chooser()->bar()->tapCart();
    settle();
    auto *sheet = top<MobileDidChooseProductView>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->guideAnchor(), nullptr);
    EXPECT_EQ(logic->guideListAnchor.data(), sheet->guideAnchor());
    ASSERT_TRUE(testkit::waitUntil([&steps] { return steps.contains(1); }));
    mobileCloseRoute(sheet);
    testkit::spin(IBuildPage::kTransitionMs + 30);
    settle();
    ASSERT_EQ(top<MobileDidChooseProductView>(), nullptr);
    EXPECT_EQ(logic->guideListAnchor.data(), nullptr); // gone with its view

    phone->chooser()->bar()->tapCart();
    settle();
    sheet = top<MobileDidChooseProductView>();
    ASSERT_NE(sheet, nullptr);
    testkit::spin(500); // past the 0.3 s the first recording waited
    EXPECT_EQ(sheet->guideAnchor(), nullptr);
    EXPECT_EQ(steps.count(1), 1);
    mobileCloseRoute(sheet);
    settle();
}

TEST_F(MobileCashierPages, SystemBackTakesEachPagesOwnBackAction)
{
    openPhone();
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    // The phone cashier with a line asks before it leaves; "取消" keeps it.
    EXPECT_FALSE(main->maybePop());
    settle();
    ASSERT_NE(alert(), nullptr);
    advance(10);
    tap(alert()->leftButton());
    EXPECT_EQ(top<MobileCashierPage>(), phone);
    EXPECT_EQ(logic->sale().items.size(), 1);

    phone->chooser()->bar()->doneButton()->tap();
    testkit::spin(IBuildPage::kTransitionMs + 30);
    settle();
    auto *sure = top<MobileCashierSurePage>();
    ASSERT_NE(sure, nullptr);
    // The confirmation page: the Back key runs its guard, which asks about the remark.
    logic->sale.update([](Sale &s) { s.base.remark = QStringLiteral("少冰"); });
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(sure, &back);
    settle();
    ASSERT_NE(alert(), nullptr);
    advance(10);
    tap(alert()->leftButton());
    EXPECT_EQ(top<MobileCashierSurePage>(), sure);
    EXPECT_EQ(logic->sale().base.remark, QStringLiteral("少冰"));

    // The collect page refuses while a scan payment waits and leaves once it is over.
    tap(sure->collectButton());
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_collect_money"))));
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *collect = top<MobileCollectMoneyPage>();
    ASSERT_NE(collect, nullptr);
    CollectMoneyLogic *c = logic->collectMoneyLogic;
    c->isScanPayWaiting = true;
    settle();
    EXPECT_FALSE(main->maybePop());
    EXPECT_TRUE(waitToast(QStringLiteral("扫码支付中，无法返回")));
    EXPECT_EQ(top<MobileCollectMoneyPage>(), collect);
    c->isScanPayWaiting = false;
    settle();
    main->maybePop();
    settle();
    EXPECT_FALSE(main->routeNames().contains(QStringLiteral("/mobile_collect_money")));
    EXPECT_EQ(top<MobileCashierSurePage>(), sure);
}

TEST_F(MobileCashierPages, ConfirmationGivesWayToTheKeyboard)
{
    openPhone();
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    phone->chooser()->bar()->doneButton()->tap();
    testkit::spin(IBuildPage::kTransitionMs + 30);
    settle();
    auto *sure = top<MobileCashierSurePage>();
    ASSERT_NE(sure, nullptr);
    const QRect collect = QRect(sure->collectButton()->mapTo(window.get(), QPoint(0, 0)), sure->collectButton()->size());
    KeyboardInsets::instance().setReported(320);
    settle();
    const QRect raised = QRect(sure->collectButton()->mapTo(window.get(), QPoint(0, 0)), sure->collectButton()->size());
    EXPECT_EQ(raised.top(), collect.top() - 320);
    // The phone cashier under it keeps its size.
    EXPECT_EQ(phone->layout()->contentsMargins().bottom(), 0);
    KeyboardInsets::instance().setReported(std::nullopt);
    settle();
    EXPECT_EQ(QRect(sure->collectButton()->mapTo(window.get(), QPoint(0, 0)), sure->collectButton()->size()), collect);
}

} // namespace

// The phone collect page stays open over the cashier after the sale is saved: while the cloud
// takes 2.5 s to answer, and after the answer, the clerk's taps on its "确认收款" every 60 to 300 ms
// and on the confirmation's "收款" post nothing more, also once the next sale has started.
TEST_F(MobileCashierPages, TapsOnThePhoneWhileTheCloudIsSlowMakeOneBill)
{
    openPhone();
    plus("矿泉水");
    ASSERT_TRUE(waitLines(1));
    phone->chooser()->bar()->doneButton()->tap();
    settle();
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *sure = top<MobileCashierSurePage>();
    ASSERT_NE(sure, nullptr);
    sandbox::Behaviour slow;
    slow.delayMs = 2500;
    slow.handler = [this](const sandbox::RecordedRequest &r) { return demo.answer(kPhoneCreate, r.json()); };
    cloud.setBehaviour(kPhoneCreate, slow);
    tap(sure->collectButton());
    ASSERT_EQ(collectViews, 1);
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_collect_money"))));
    testkit::spin(IBuildPage::kTransitionMs + 30);
    QPointer<MobileCollectMoneyPage> collect = top<MobileCollectMoneyPage>();
    ASSERT_NE(collect, nullptr);
    collect->tapTab(1);
    settle();
    const int gaps[] = {60, 140, 300, 90, 220, 180};
    QElapsedTimer clock;
    clock.start();
    qint64 startedAt = -1;
    for (int i = 0; clock.elapsed() < 20000; ++i) {
        now = now.addSecs(2); // every tap counts: no debounce swallows it
        MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
        if (collect && collect->isVisible()) {
            if (auto *kb = collect->findChild<INumberKeyboardView *>(QStringLiteral("mobileCollectKeyboard")))
                QTest::mouseClick(kb, Qt::LeftButton, {}, kb->keyRect(QStringLiteral("sure")).center().toPoint());
        } else if (MobileCashierSurePage *s = top<MobileCashierSurePage>()) {
            QTest::mouseClick(s->collectButton(), Qt::LeftButton, {}, s->collectButton()->rect().center());
        }
        testkit::spin(gaps[i % 6]);
        if (startedAt < 0 && logic->sale().items.isEmpty())
            startedAt = clock.elapsed();
        if (startedAt >= 0 && clock.elapsed() - startedAt > 1200)
            break;
    }
    ASSERT_GE(startedAt, 0) << "the next sale never started; creates " << count(kPhoneCreate);
    picture(QStringLiteral("mobile_collect_after_slow_save.png"));
    EXPECT_EQ(count(kPhoneCreate), 1u) << "creates for one tap sequence";
    // The one bill is the sale on the page when the clerk first tapped. The collect logic itself
    // follows the cashier's sale while a collect view is open, so once the next sale has started
    // it holds that empty sale: what was saved is read from the recorded create.
    const auto bill = cloud.lastRequest(kPhoneCreate);
    ASSERT_TRUE(bill.has_value());
    const Json b = Json(bill->json());
    ASSERT_EQ(b["items"].size(), 1u);
    EXPECT_EQ(b["items"][0]["product_name"].get<std::string>(), "矿泉水");
    EXPECT_TRUE(logic->collectMoneyLogic->sale().items.isEmpty()) << "the collect logic follows the next sale";
}

namespace {

using namespace cashierpagetest;

// The phone pages drawn in the desktop window at both of its sizes: the bar built as the full
// custom bar with a long member name cut to one line, and the confirmation with its chips above
// their line and its list following the cashier's scroll position.
class MobileCashierPagesAtWindowSize : public MobileCashierPages, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override
    {
        MobileCashierPages::SetUp();
        window->resize(GetParam());
        main->setGeometry(QRect(QPoint(0, 0), GetParam()));
        settle();
    }
};

TEST_P(MobileCashierPagesAtWindowSize, LongMemberNameTheBarAndTheConfirmation)
{
    const QString size = QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    openPhone();
    QWidget *bar = phone->findChild<QWidget *>(QStringLiteral("appBar"));
    ASSERT_NE(bar, nullptr);
    auto *way = bar->findChild<ISlidingSegmentBase *>(QStringLiteral("mobileCashierWay"));
    ASSERT_NE(way, nullptr);
    EXPECT_TRUE(testkit::thumbCastsItsShadow(way));
    EXPECT_NE(bar->findChild<QWidget *>(QStringLiteral("mobileCashierBack")), nullptr);
    const QString name = QStringLiteral("王小明的隔壁邻居家开便利店的远房表哥的同学张三丰李四光王五六赵七八钱九十").repeated(3);
    Company m;
    m.id = 7;
    m.name = name;
    m.phone = QStringLiteral("13700001111");
    logic->company = m;
    logic->sale.update([&name](Sale &s) {
        s.base.company_id = 7;
        s.base.company_name = name;
        s.base.company_is_sys = 0;
    });
    settle();
    const QString shown = phone->memberText().section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(name.startsWith(shown.chopped(1)));
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    picture(QStringLiteral("mobile_cashier_%1.png").arg(size));

    m.name = QStringLiteral("王小明");
    logic->company = m;
    logic->sale.update([](Sale &s) { s.base.company_name = QStringLiteral("王小明"); });
    for (int i = 0; i < 12; ++i)
        plus(i % 2 ? "矿泉水" : "冰红茶");
    plus("可乐");
    ASSERT_TRUE(waitLines(3));
    phone->chooser()->bar()->doneButton()->tap();
    settle();
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *sure = top<MobileCashierSurePage>();
    ASSERT_NE(sure, nullptr);
    ASSERT_NE(sure->findChild<QWidget *>(QStringLiteral("mobileSureChipsLine")), nullptr);
    QWidget *chipsBox = sure->findChild<QWidget *>(QStringLiteral("mobileSureChipsBox"));
    ASSERT_NE(chipsBox, nullptr);
    EXPECT_NE(chipsBox->graphicsEffect(), nullptr); // its shadow
    // The list takes the cashier's scroll position: a jump moves it, a scroll by hand is reported.
    auto *scroll = sure->findChild<PullRefreshView *>(QStringLiteral("mobileSureScroll"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar *v = scroll->scrollArea()->verticalScrollBar();
    EXPECT_TRUE(logic->scrollController.hasClients());
    if (v->maximum() > 0) {
        logic->scrollController.jumpTo(v->maximum());
        settle();
        EXPECT_EQ(v->value(), v->maximum());
        v->setValue(0);
        EXPECT_DOUBLE_EQ(logic->scrollController.offset(), 0);
    }
    picture(QStringLiteral("mobile_cashier_sure_%1.png").arg(size));

    CollectMoneyLogic *c = logic->collectMoneyLogic;
    c->initSale(logic->sale());
    c->payAmt = c->totalAmt();
    c->recalculateDiffAmt();
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_collect_money"))));
    testkit::spin(IBuildPage::kTransitionMs + 30);
    auto *collect = top<MobileCollectMoneyPage>();
    ASSERT_NE(collect, nullptr);
    collect->tapTab(1);
    settle();
    collect->tapCashKey(QStringLiteral("5"));
    collect->tapCashKey(QStringLiteral("0"));
    EXPECT_EQ(collect->cashFieldText(), QStringLiteral("50"));
    picture(QStringLiteral("mobile_collect_money_%1.png").arg(size));

    // The stored-value tab as on the desktop: what the balance takes, large in the main colour.
    c->memberBalance = 1000;
    collect->tapTab(3);
    settle();
    auto *taken = collect->content()->findChild<QLabel *>(QStringLiteral("mobileCollectPrepaid"));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->text(), QStringLiteral("%1").arg(c->sale().base.prepaid_amt, 0, 'f', 2));
    EXPECT_EQ(taken->font().pixelSize(), 32);
    EXPECT_EQ(taken->palette().color(QPalette::WindowText), IColors::c_main_default());
    picture(QStringLiteral("mobile_collect_money_balance_%1.png").arg(size));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, MobileCashierPagesAtWindowSize, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &info) { return "w" + std::to_string(info.param.width()); });

} // namespace
