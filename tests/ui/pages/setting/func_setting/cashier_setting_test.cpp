// The cashier settings against the sandbox's demo shop: every row's save as the cloud receives
// it and as the store keeps it, failures and refusals that change nothing, quick ticks that both
// stick, and the desktop and phone pages offscreen with the real controller.
#include "../setting_fixture.h"

#include "common/style/i_colors.h"
#include "storage/setting_storage.h"
#include "unwritable_folder.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/cell/i_setting_arrow_cell.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_state.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_view.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_dispatcher.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/setting/func_setting/cashier_setting_logic.h"
#include "ui/pages/setting/func_setting/hd_cashier_setting_view.h"
#include "ui/pages/setting/func_setting/hd_general_setting_view.h"
#include "ui/pages/setting/func_setting/mobile_setting_pages.h"

namespace {

using namespace settingtest;

// Follows a cashier setting from a controller call or a tapped row to the cloud's update request,
// the stored group, the controller's getters and the cells on the desktop and phone pages. The
// settings are kept in groups (bill, product, common), each saved through its own path as a whole.
// Controllers live in the DI container, so pages open together share one. Tests wait for the batch
// query to be answered before they change anything, because a save starts from the loaded values.
// The later tests add the AI scale's rows, whose unit stays on this device.
Json cashierGroup(const QString &name)
{
    if (name == QLatin1String("bill"))
        return SettingStorage::getBillSetting();
    if (name == QLatin1String("product"))
        return SettingStorage::getProductSetting();
    return SettingStorage::getCommonSetting();
}

class CashierSetting : public SettingFixture {
protected:
    // Owned by the container once openLogic() has run, so the pointer is stale after DI::reset()
    // until openLogic() runs again.
    CashierSettingLogic *logic = nullptr;

    // Registers the controller and lets its reload answer.
    void openLogic()
    {
        logic = DI::put<CashierSettingLogic>();
        ASSERT_TRUE(waitCount(kBatchQuery, 1));
        settle();
    }
    // Takes the place of the path's answer until the demo's handlers are installed again. Requests
    // are still recorded, so a test can wait for the refused save by its count.
    void failPath(const std::string &path)
    {
        cloud.setHandler(path, [](const sandbox::RecordedRequest &) {
            return Json{{"code", "A0500"}, {"msg", "系统繁忙"}, {"data", nullptr}};
        });
    }
};

// Each row starts from fresh demo data, performs one change and compares the whole group, not just
// the changed key. A save that sent the key alone, or dropped a neighbour, would fail here.
TEST_F(CashierSetting, EveryRowSavesItsKeyInTheWholeGroup)
{
    // One change and its traces: the path it is sent to, the stored group and key with the number
    // expected there, the getter that must show it, and whether the sale's product chooser has to
    // reload because of it.
    struct Row {
        const char *name;
        std::function<void(CashierSettingLogic *)> act;
        const std::string *path;
        const char *group; // the stored group
        const char *key;
        int64_t sent;
        std::function<bool(CashierSettingLogic *)> shown;
        bool marksSale;
    };
    const Row rows[] = {
        {"zero-stock sale off", [](auto *l) { l->toggleSetting(FuncSettingCfgKey::enableZeroSale, false); }, &kBillUpdate,
         "bill", "enable_zero_sale", 0, [](auto *l) { return !l->isOpenZeroSale(); }, true},
        {"create product on", [](auto *l) { l->toggleSetting(FuncSettingCfgKey::createProductWithBill, true); }, &kBillUpdate,
         "bill", "create_product_with_bill", 1, [](auto *l) { return l->isCreateProductWithBill(); }, true},
        {"hide sold-out on", [](auto *l) { l->toggleSetting(FuncSettingCfgKey::hideNoStockProduct, true); }, &kProductUpdate,
         "product", "hide_no_stock_product", 1, [](auto *l) { return l->isHideNoStockProduct(); }, true},
        {"show stock off", [](auto *l) { l->toggleSetting(FuncSettingCfgKey::enableProductStock, false); }, &kProductUpdate,
         "product", "enable_product_stock", 0, [](auto *l) { return !l->isEnableProductStock(); }, true},
        {"receipt voice on", [](auto *l) { l->toggleSetting(FuncSettingCfgKey::receiptVoice, true); }, &kBillUpdate, "bill",
         "receipt_voice", 1, [](auto *l) { return l->isOpenReceiptVoice(); }, true},
        {"hide side menu on", [](auto *l) { l->toggleHideSidebar(true); }, &kCommonUpdate, "common", "cashier_hide_sidebar", 1,
         [](auto *l) { return l->isCashierHideSidebar(); }, false},
        {"rounding off", [](auto *l) { l->toggleSetting(FuncSettingCfgKey::enableSmallChange, false); }, &kBillUpdate, "bill",
         "enable_small_change", 0, [](auto *l) { return !l->isOpenSmallChange(); }, true},
        {"round to the jiao", [](auto *l) { l->toDoSmallChangeType(SmallChange::roundJiao); }, &kBillUpdate, "bill",
         "small_change_type", 3, [](auto *l) { return l->smallChangeType() == SmallChange::roundJiao; }, true},
        {"recorded receipts", [](auto *l) { l->selectPaymentWay(l->cashierWayFactors().at(2)); }, &kBillUpdate, "bill",
         "payment_way", 3, [](auto *l) { return l->curCashierWayFactors().first().text == QStringLiteral("收款记账"); }, true},
        {"scan code on the phone", [](auto *l) { l->selectPaymentWay(l->cashierWayChoosers().at(0)); }, &kBillUpdate, "bill",
         "payment_way", 1, [](auto *l) { return l->curCashierWayChooser().name == QStringLiteral("扫码收款"); }, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Controllers, demo data and recorded requests all start anew for each row. Otherwise an
        // earlier row's change would still stand, and a count of 1 could be met by an earlier
        // row's request.
        DI::reset();
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir()));
        cloud.clearRequests();
        openLogic();
        auto *sale = DI::put<ChooseProductLogic>(new ChooseProductLogic(BillType::sale), QStringLiteral("sale"));
        settle(300); // the chooser's own first load ends before the save
        // Cleared after the chooser's own load, so that a flag found set further down can only
        // come from the save.
        sale->isNeedRefresh = false;
        const Json before = cashierGroup(QString::fromLatin1(r.group));
        r.act(logic);
        ASSERT_TRUE(waitCount(*r.path, 1));
        settle();
        // With the zero-stock row the expected group is the one stored before, with
        // enable_zero_sale at 0 and its other keys as they were.
        Json expected = before;
        expected[r.key] = r.sent;
        EXPECT_EQ(lastBody(*r.path), expected);
        EXPECT_EQ(cashierGroup(QString::fromLatin1(r.group)), expected);
        EXPECT_TRUE(r.shown(logic));
        // Hiding the side menu is the one row that leaves the chooser alone; the others change
        // what a sale shows or does.
        EXPECT_EQ(sale->isNeedRefresh, r.marksSale);
        EXPECT_TRUE(toast().isEmpty()) << toast().toStdString();
    }
}

TEST_F(CashierSetting, AFailedSaveChangesNothing)
{
    openLogic();
    failPath(kBillUpdate);
    const Json before = SettingStorage::getBillSetting();
    logic->toggleSetting(FuncSettingCfgKey::enableZeroSale, false);
    ASSERT_TRUE(waitCount(kBillUpdate, 1));
    settle();
    EXPECT_EQ(toast(), QStringLiteral("系统繁忙"));
    // The old value must stand in the store as well as in the getter, so a page redrawn after the
    // failure shows what the cloud still holds.
    EXPECT_EQ(SettingStorage::getBillSetting(), before);
    EXPECT_TRUE(logic->isOpenZeroSale());
}

TEST_F(CashierSetting, TwoQuickTicksBothStick)
{
    openLogic();
    logic->toggleSetting(FuncSettingCfgKey::enableZeroSale, false);
    // Called before the first save is answered. Each save sends the whole group, so a second body
    // built from the values stored at this moment would carry enable_zero_sale as 1 again and undo
    // the first tick.
    logic->toggleSetting(FuncSettingCfgKey::receiptVoice, true);
    ASSERT_TRUE(waitCount(kBillUpdate, 2));
    settle();
    const Json cloudBill = lastBody(kBillUpdate);
    // The default of -1 tells a missing key from a sent 0.
    EXPECT_EQ(cloudBill.value("enable_zero_sale", -1), 0);
    EXPECT_EQ(cloudBill.value("receipt_voice", -1), 1);
    EXPECT_FALSE(logic->isOpenZeroSale());
    EXPECT_TRUE(logic->isOpenReceiptVoice());
}

TEST_F(CashierSetting, WithoutTheRightEveryChangeIsRefusedUnsent)
{
    clerk({AuthNumber::settingCashierSetSee});
    openLogic();
    // The list holds the switches as well as the modify calls beneath them, so the right has to be
    // checked on both levels and not just where a page usually enters.
    const std::function<void()> calls[] = {
        [this] { logic->toggleSetting(FuncSettingCfgKey::enableZeroSale, false); },
        [this] { logic->toggleHideSidebar(true); },
        [this] { logic->modifyBillSettings(FuncSettingCfgKey::receiptVoice, {}, 1); },
        [this] { logic->modifyProductSettings(FuncSettingCfgKey::enableProductStock, {}, 0); },
        [this] { logic->modifyCommonSettings({}, 1); },
        [this] { logic->toDoSmallChangeType(SmallChange::wipeFen); }, // the current rule: still refused
        [this] { logic->selectPaymentWay(logic->cashierWayFactors().at(1)); },
    };
    for (const auto &call : calls) {
        // Takes the previous toast away, so each call has to raise its own refusal.
        LoadingManager::dismiss();
        call();
        settle();
        EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    }
    EXPECT_EQ(count(kBillUpdate) + count(kProductUpdate) + count(kCommonUpdate), 0u);
    // The weighing unit needs no right and never reaches the cloud.
    logic->modifyAiFreshUnit(true);
    EXPECT_TRUE(SettingStorage::getAiFreshUnitIsKg());
}

// The weighing unit lives on this device only: when the disk refuses it, the unit in use and the
// one stored stay the kept one, and the refusal is told once.
TEST_F(CashierSetting, WeighingUnitTheDiskRefusesStaysTheKeptOne)
{
    openLogic();
    ASSERT_TRUE(logic->aiFreshLogic);
    // The unit must start as the other one: if it were kg already, a refused change to kg would
    // look the same as a kept one.
    ASSERT_FALSE(SettingStorage::getAiFreshUnitIsKg());
    int told = 0;
    Storage::setWriteFailedHandler([&told] { ++told; });
    // Writes still waiting go out while the folder accepts them, so that the failure counted below
    // belongs to the unit alone.
    ASSERT_TRUE(Storage::flush());
    testkit::UnwritableFolder full(Storage::folder());
    ASSERT_TRUE(full.ok());
    logic->modifyAiFreshUnit(true);
    // The failure is reported after the call has returned, hence the wait before the values are
    // read.
    ASSERT_TRUE(testkit::waitUntil([&] { return told == 1; }));
    EXPECT_FALSE(SettingStorage::getAiFreshUnitIsKg());
    EXPECT_FALSE(logic->aiFreshLogic->isAiFreshUnitIsKg());
}

TEST_F(CashierSetting, ShownChoicesFollowTheStoredNumbers)
{
    struct Row {
        int stored;
        const char *shown;
    };
    for (const Row &r : {Row{0, "扫码收款"}, Row{2, "现金收款"}, Row{3, "收款记账"}, Row{7, "扫码收款"}}) {
        SCOPED_TRACE(r.stored);
        // Built by hand and outside the container: the getters under test need nothing but
        // paymentWay, so no load is awaited, and the test deletes the object itself.
        logic = new CashierSettingLogic();
        // The 0 is turned into 1 here, so that row checks way 1. The 7 reaches the getters as it
        // is and shows that an unknown number falls back to "扫码收款".
        logic->paymentWay = r.stored == 0 ? 1 : r.stored;
        EXPECT_EQ(logic->curCashierWayFactors().first().text, QString::fromUtf8(r.shown));
        EXPECT_EQ(logic->curCashierWayChooser().name, QString::fromUtf8(r.shown));
        delete logic;
    }
    // The rule already chosen sends nothing.
    openLogic();
    // Needs the loaded settings, as the call is compared with the rule in use. Choosing wipeFen
    // again must end without a request.
    logic->toDoSmallChangeType(SmallChange::wipeFen);
    settle();
    EXPECT_EQ(count(kBillUpdate), 0u);
}

TEST_F(CashierSetting, DesktopBoxesShowTheSavedValueOnly)
{
    HDCashierSettingView view;
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(waitCount(kBatchQuery, 1));
    settle();
    ICheckCell *zero = view.checkRow(QStringLiteral("开启负库存销售"));
    ASSERT_NE(zero, nullptr);
    // The tick is judged against another row's picture, so the test doesn't depend on the name of
    // a picture file.
    EXPECT_EQ(zero->checkBox()->pictureName(), view.checkRow(QStringLiteral("收银显示商品库存"))->checkBox()->pictureName());
    failPath(kBillUpdate);
    click(zero);
    ASSERT_TRUE(waitCount(kBillUpdate, 1));
    settle();
    EXPECT_TRUE(view.logic()->isOpenZeroSale()); // refused by the cloud: still ticked
    ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir()));
    // Brings back the demo's answers in place of the failing one. The recorded requests stay,
    // which is why the next save is awaited as the second.
    demo.install(cloud);
    click(view.checkRow(QStringLiteral("收银抹零")));
    ASSERT_TRUE(waitCount(kBillUpdate, 2));
    settle(80);
    EXPECT_FALSE(view.logic()->isOpenSmallChange());
    // Rounding off: the rule rows stay, greyed, and ignore taps.
    ICheckCell *jiao = view.checkRow(QStringLiteral("四舍五入到角"));
    ASSERT_NE(jiao, nullptr);
    click(jiao);
    settle();
    EXPECT_EQ(count(kBillUpdate), 2u);
    EXPECT_EQ(view.aiUnitBox(), nullptr); // AI scale off: no unit or camera rows
}

TEST_F(CashierSetting, RuleRowsTurnHintColouredAndFaintWhileRoundingIsOff)
{
    HDCashierSettingView view;
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(waitCount(kBatchQuery, 1));
    settle();
    // The phone page opens while the desktop view still stands. Both must hold the same
    // controller, as asserted below, so that one change reaches the two of them.
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_cashier_setting"))));
    settle(400);
    auto *phone = window->findChild<MobileCashierSettingPage *>();
    ASSERT_NE(phone, nullptr);
    CashierSettingLogic *l = view.logic();
    ASSERT_EQ(l, phone->logic());
    for (const bool rounding : {true, false}) {
        // Toggles only when the state differs, so the loop works from either starting state. It
        // ends with rounding off, which is the state the two pictures below are taken in.
        if (l->isOpenSmallChange() != rounding) {
            const size_t sent = count(kBillUpdate);
            l->toggleSetting(FuncSettingCfgKey::enableSmallChange, rounding);
            ASSERT_TRUE(waitCount(kBillUpdate, sent + 1));
            settle(80);
        }
        ASSERT_EQ(l->isOpenSmallChange(), rounding);
        for (const char *title : {"抹分", "抹角", "四舍五入到角", "四舍五入到元"}) {
            // The rows are looked up again in each pass, because a changed setting can rebuild
            // them and leave older pointers dangling. A phone row of another kind becomes null in
            // the cast and is caught by the assert.
            const std::vector<std::pair<const char *, ICheckCell *>> rows{
                {"desktop", view.checkRow(QString::fromUtf8(title))},
                {"phone", qobject_cast<ICheckCell *>(phone->row(QString::fromUtf8(title)))}};
            for (const auto &[where, row] : rows) {
                SCOPED_TRACE(std::string(where) + " " + title + (rounding ? " on" : " off"));
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->checkBox()->isEnable(), rounding);
                const TextStyle style = row->titleView()->spans().value(0).style;
                // Compares two truths, so it covers both directions: the hint colour while
                // rounding is off, and some other colour while it is on.
                EXPECT_EQ(style.color == IColors::c_text_hint(), !rounding);
                EXPECT_EQ(style.fontSize, 17);
                // No tint at all while rounding is on, which is not the same as a tint in full
                // black; 10 % black while it is off.
                EXPECT_EQ(row->checkBox()->pictureTint(),
                          rounding ? std::nullopt : std::optional<QColor>(IColors::c_black(Opa::p10)));
            }
        }
    }
    shoot(phone, QStringLiteral("phone_mobile_cashier_setting_rounding_off.png"), QSize(390, 844));
    shoot(&view, QStringLiteral("hub_cashier_rounding_off.png"), QSize(900, 700));
}

TEST_F(CashierSetting, PhoneRulesStandDirectlyUnderRoundingWithoutADivider)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_cashier_setting"))));
    settle(400);
    auto *page = window->findChild<MobileCashierSettingPage *>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kBatchQuery, 1));
    settle(80);
    QWidget *rounding = page->row(QStringLiteral("收银抹零"));
    QWidget *first = page->row(QStringLiteral("抹分"));
    QWidget *voice = page->row(QStringLiteral("开启收款语音播报"));
    ASSERT_TRUE(rounding && first && voice);
    // The rows may have different parents, so positions are taken in the window they share.
    QWidget *body = rounding->window();
    // The row's height as a y position is the first line below it. A block that joins without a
    // gap therefore starts at exactly this number.
    const int roundingBottom = rounding->mapTo(body, QPoint(0, rounding->height())).y();
    const int roundingTop = rounding->mapTo(body, QPoint(0, 0)).y();
    const int voiceBottom = voice->mapTo(body, QPoint(0, voice->height())).y();
    // The white block of the rules begins where the switch row ends; other rows keep their line.
    EXPECT_EQ(first->parentWidget()->mapTo(body, QPoint(0, 0)).y(), roundingBottom);
    // The single pixel is the divider: if the voice row ends at 200, the rounding row starts at
    // 201.
    EXPECT_EQ(roundingTop - voiceBottom, 1);
    shoot(page, QStringLiteral("phone_mobile_cashier_setting_rounding.png"), QSize(390, 844));
}

// The hint under "开启AI智能收银" stands in its white block, kept off both sides of the page.
TEST_F(CashierSetting, PhoneAiHintStandsInsideItsWhiteBlock)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_cashier_setting"))));
    settle(400);
    auto *page = window->findChild<MobileCashierSettingPage *>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kBatchQuery, 1));
    settle(80);
    shoot(page, QStringLiteral("phone_mobile_cashier_setting_ai_hint.png"), QSize(390, 844));
    // The hint has no title of its own and is found by a key instead. What comes back is the white
    // block around the text, not the text.
    QWidget *block = page->row(QStringLiteral("AiCashierHint"));
    QWidget *ai = page->row(QStringLiteral("开启AI智能收银"));
    ASSERT_TRUE(block && ai);
    ICommonText *hint = block->findChild<ICommonText *>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->plainText().startsWith(QStringLiteral("开启后，称重人员放入商品即可自动识别")));
    const QRect text(hint->mapTo(page, QPoint(0, 0)), hint->size());
    const QRect box(block->mapTo(page, QPoint(0, 0)), block->size());
    EXPECT_EQ(box.width(), page->width());
    EXPECT_EQ(text.left() - box.left(), 16);
    // Both right() values name the last column inside, so the one-off cancels: on a page 390 wide,
    // a text ending at column 373 leaves 389 - 373 = 16.
    EXPECT_EQ(box.right() - text.right(), 16);
    EXPECT_GE(text.top() - box.top(), 8);
    // height() - 1 is the AI row's last pixel line, so the block has to begin below it and can't
    // overlap the row.
    EXPECT_GT(box.top(), ai->mapTo(page, QPoint(0, ai->height() - 1)).y());
    // The margin itself is part of the white block.
    const QImage shot = page->grab().toImage();
    // Column 4 lies within the 16 of the margin, so the pixel shows the block's own background and
    // no letter.
    EXPECT_EQ(shot.pixel(box.left() + 4, box.center().y()), QColor(Qt::white).rgb());
}

TEST_F(CashierSetting, DesktopPaymentListStaysShutWithoutTheRight)
{
    clerk({AuthNumber::settingCashierSetSee});
    HDCashierSettingView view;
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(waitCount(kBatchQuery, 1));
    settle(60);
    click(view.paymentWayCell()->valueBox());
    EXPECT_FALSE(view.paymentWayCell()->isCardOpen());
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
}

// The desktop choice lists of the cashier and the general settings read the modify right at the
// tap, not when the page was built: a right granted while the page stands opens the list, one
// taken away toasts and keeps it shut.
TEST_F(CashierSetting, DesktopChoiceListsReadTheRightAtTheTap)
{
    // One choice list: the rights to see and to change its page, how to build the page, and how to
    // get at the cell. The cast in cell relies on make of the same entry having built that very
    // type.
    struct Page {
        const char *name;
        AuthNumber see, modify;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<ISelectiveCell *(QWidget *)> cell;
    };
    const Page pages[] = {
        {"payment way", AuthNumber::settingCashierSetSee, AuthNumber::settingCashierSetModify,
         [] { return std::make_unique<HDCashierSettingView>(); },
         [](QWidget *v) { return static_cast<HDCashierSettingView *>(v)->paymentWayCell(); }},
        {"price decimals", AuthNumber::settingGeneralSetSee, AuthNumber::settingGeneralSetModify,
         [] { return std::make_unique<HDGeneralSettingView>(); },
         [](QWidget *v) { return static_cast<HDGeneralSettingView *>(v)->priceCell(); }},
        {"quantity decimals", AuthNumber::settingGeneralSetSee, AuthNumber::settingGeneralSetModify,
         [] { return std::make_unique<HDGeneralSettingView>(); },
         [](QWidget *v) { return static_cast<HDGeneralSettingView *>(v)->qtyCell(); }},
    };
    for (const Page &p : pages) {
        for (const bool granted : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (granted ? ": granted after the build" : ": taken after the build"));
            // A new controller loads again, and with the requests cleared the wait below counts
            // this page's load and not the previous one's.
            DI::reset();
            cloud.clearRequests();
            // The page is built with the opposite of what the tap will find. A page that
            // remembered its right from the build would fail in both rounds.
            if (granted)
                clerk({p.see});
            else
                clerk({p.see, p.modify});
            // Owned by this round: the page is gone before the next one resets the container that
            // holds its controller.
            std::unique_ptr<QWidget> view = p.make();
            view->resize(900, 700);
            view->show();
            ASSERT_TRUE(waitCount(kBatchQuery, 1));
            settle(60);
            if (granted)
                holdRights({p.see, p.modify});
            else
                holdRights({p.see});
            // Clears any toast left from before, as the granted round expects none.
            LoadingManager::dismiss();
            ISelectiveCell *cell = p.cell(view.get());
            ASSERT_NE(cell, nullptr);
            click(cell->valueBox());
            EXPECT_EQ(cell->isCardOpen(), granted);
            EXPECT_EQ(toast(), granted ? QString() : QStringLiteral("管理员暂未分配权限"));
            if (granted)
                shoot(view.get(),
                      QStringLiteral("hub_%1_list_granted_late.png").arg(QString::fromLatin1(p.name).replace(' ', '_')),
                      QSize(900, 700));
            // Opening a list is not a choice yet, so nothing may be sent in either round.
            EXPECT_EQ(count(kBillUpdate) + count(kCommonUpdate), 0u);
        }
    }
}

TEST_F(CashierSetting, PhonePageOpensByRouteAndFlipsThroughTheController)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_cashier_setting"))));
    settle(400);
    auto *page = window->findChild<MobileCashierSettingPage *>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kBatchQuery, 1));
    settle();
    EXPECT_EQ(page->row(QStringLiteral("收银时，隐藏侧边栏")), nullptr); // desktop only
    auto *voice = qobject_cast<ISwitcherCell *>(page->row(QStringLiteral("开启收款语音播报")));
    ASSERT_NE(voice, nullptr);
    // Off in the demo data, so the tap has to send 1.
    EXPECT_FALSE(voice->shownValue());
    click(voice->switcher());
    ASSERT_TRUE(waitCount(kBillUpdate, 1));
    settle(80);
    EXPECT_EQ(lastBody(kBillUpdate).value("receipt_voice", -1), 1);
    // Fetched anew after the save, since the row tapped before may have been replaced when the
    // page redrew.
    voice = qobject_cast<ISwitcherCell *>(page->row(QStringLiteral("开启收款语音播报")));
    EXPECT_TRUE(voice->shownValue());
    auto *way = qobject_cast<ISettingArrowCell *>(page->row(QStringLiteral("默认收款方式")));
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(way->valueView()->plainText(), QStringLiteral("现金收款"));
}

} // namespace

namespace {

// Adds the AI scale's rows to the cashier tests and answers its permission requests from the test,
// so that a grant and a refusal can both be played without a system dialog.
class CashierAiFresh : public CashierSetting {
protected:
    // The answers given, in order. Its length shows how many permissions were asked for, and so
    // whether a refusal stopped the chain.
    QList<bool> asked;
    // The answer to the next request; set it before the tap.
    bool grant = true;

    // The AI scale's rows shown (its switch is set on this machine only by the AI scale itself).
    HDCashierSettingView *openAiRows(HDCashierSettingView &view)
    {
        view.resize(900, 700);
        // Changing the parent hides a widget in Qt, so show() has to follow. The view stays the
        // caller's local object and leaves the window when it goes out of scope.
        view.setParent(window.get());
        view.show();
        EXPECT_TRUE(waitCount(kBatchQuery, 1));
        AiFreshLogic *fresh = view.logic()->aiFreshLogic;
        EXPECT_NE(fresh, nullptr);
        if (!fresh)
            return nullptr;
        // The system's permission answers stand in for the dialogs this machine has none of.
        fresh->requestPermission = [this](std::function<void(bool)> done) {
            // Noted before done() runs, because done() may make the next request at once and the
            // order in the list would turn round.
            asked << grant;
            done(grant);
        };
        // Turning the switch on brings up the unit and camera rows, and the settle lets the page
        // build them before a test looks for them.
        fresh->isOpenAiFresh = true;
        settle(60);
        return &view;
    }
};

TEST_F(CashierAiFresh, TheSettingsWorkOnTheAiScalesOwnController)
{
    // The cashier's scale stands before the unit changes, so its label can be read on both sides
    // of the tap.
    auto *scale = DI::put<ChooseAiBalanceProductLogic>(new ChooseAiBalanceProductLogic(BillType::sale), QStringLiteral("sale"));
    HDCashierSettingView view;
    ASSERT_NE(openAiRows(view), nullptr);
    AiFreshLogic *fresh = view.logic()->aiFreshLogic;
    EXPECT_EQ(fresh, DI::find<AiFreshLogic>()); // the registered one, shared with the cashier's scale
    ASSERT_NE(view.aiUnitBox(), nullptr);
    shoot(&view, QStringLiteral("hub_cashier_ai_fresh.png"), QSize(900, 700));
    EXPECT_FALSE(fresh->isAiFreshUnitIsKg());
    EXPECT_EQ(scale->unitLabel(), QStringLiteral("斤"));
    click(view.checkRow(QStringLiteral("kg"))->checkBox()); // the row takes taps on its box and title only
    settle(60);
    EXPECT_TRUE(fresh->isAiFreshUnitIsKg());
    EXPECT_TRUE(SettingStorage::getAiFreshUnitIsKg());
    EXPECT_EQ(scale->unitLabel(), QStringLiteral("kg")); // the cashier's scale read the unit again
    // The unit was stored and reached the scale, yet no settings group was sent.
    EXPECT_EQ(count(kBillUpdate) + count(kProductUpdate) + count(kCommonUpdate), 0u);
}

TEST_F(CashierAiFresh, LookOpensTheCameraDialogOnlyWhenBothPermissionsAreGranted)
{
    HDCashierSettingView view;
    ASSERT_NE(openAiRows(view), nullptr);
    auto *look = view.findChild<QWidget *>(QStringLiteral("aiFreshCameraLook"));
    ASSERT_NE(look, nullptr);
    grant = false;
    click(look);
    settle(60);
    // A single entry: after the first refusal the second permission isn't even asked for.
    EXPECT_EQ(asked, QList<bool>{false}); // the first refusal ends it
    EXPECT_EQ(window->findChild<AIFreshCameraView *>(), nullptr);

    grant = true;
    asked.clear();
    // The refusal rebuilt the rows: tap the row shown now.
    look = view.findChild<QWidget *>(QStringLiteral("aiFreshCameraLook"));
    ASSERT_NE(look, nullptr);
    click(look);
    settle(100);
    // The tap's two requests; the dialog asks for its camera through a switch of its own.
    EXPECT_EQ(asked, (QList<bool>{true, true}));
    auto *camera = window->findChild<AIFreshCameraView *>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->isVisible());
    EXPECT_EQ(camera->card()->size(), QSize(480, 400));
    // The settings page was put in the window over its navigator: the dialog's layer goes on top
    // for the pictures, as it stands over the hub in the program.
    QWidget *layer = camera;
    // Climbs to the ancestor that is a direct child of the window. raise() only reorders siblings,
    // so raising the camera view itself would not lift it over the settings page.
    while (layer->parentWidget() && layer->parentWidget() != window.get())
        layer = layer->parentWidget();
    layer->raise();
    shoot(window.get(), QStringLiteral("hub_cashier_ai_fresh_camera_1920.png"), QSize(1920, 1080));
    // The card keeps its size whatever the window measures, which is why it is checked again after
    // each picture.
    EXPECT_EQ(camera->card()->size(), QSize(480, 400));
    shoot(window.get(), QStringLiteral("hub_cashier_ai_fresh_camera.png"));
    EXPECT_EQ(camera->card()->size(), QSize(480, 400));
    AiFreshDispatcher *dispatcher = camera->state()->dispatcher;
    // A QPointer turns null when the object is destroyed, which lets the end of the test ask
    // whether the dialog's controller is gone.
    QPointer<AiFreshLogic> dialogs = dispatcher->aiFreshLogic.data();
    ASSERT_FALSE(dialogs.isNull());
    // The dialog works on a controller of its own while the page keeps the one it started with.
    // The container names the dialog's for as long as the dialog is open.
    EXPECT_NE(dialogs.data(), view.logic()->aiFreshLogic.data());
    EXPECT_EQ(DI::find<AiFreshLogic>(), dialogs.data()); // registered when its dispatcher was made
    // The camera has to be running before the recording starts, or its first start would be mixed
    // into the changes expected below.
    ASSERT_TRUE(testkit::waitUntil([dispatcher] { return dispatcher->isCameraReady(); }));

    // The switch as the container names it is the open dialog's: turned on, the camera starts again.
    QList<bool> ready;
    // With the camera view as context, the connection ends together with the dialog.
    QObject::connect(&dispatcher->isCameraReady, &RxBase::changed, camera, [&ready, dispatcher] { ready << dispatcher->isCameraReady(); });
    DI::find<AiFreshLogic>()->isOpenAiFresh = false; // off first, whatever this machine stored
    DI::find<AiFreshLogic>()->isOpenAiFresh = true;
    ASSERT_TRUE(testkit::waitUntil([&ready] { return ready.size() >= 2; }));
    // Just the first two changes count: stopped by the switch going off, ready again after it came
    // on. Later ones are left out of the comparison.
    EXPECT_EQ(ready.mid(0, 2), (QList<bool>{false, true}));
    IRouter::pop();
    settle(100);
    EXPECT_EQ(DI::find<AiFreshLogic>(), nullptr); // forgotten with its dispatcher, not left to be found
    EXPECT_TRUE(testkit::waitUntil([dialogs] {
        // Objects given to deleteLater() wait for a deferred delete event, which ordinary event
        // processing may hold back at this loop level. A null receiver sends the waiting ones for
        // whatever object they belong to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialogs.isNull();
    })); // gone with its dialog

    // The page's own switch still works: the unit it stores reaches the cashier's scale.
    auto *scale = DI::put<ChooseAiBalanceProductLogic>(new ChooseAiBalanceProductLogic(BillType::sale), QStringLiteral("sale"));
    // The container has forgotten the dialog's controller, but the page still holds its own, and
    // the tap below goes through that one.
    ASSERT_NE(view.logic()->aiFreshLogic, nullptr);
    click(view.checkRow(QStringLiteral("kg"))->checkBox());
    settle(60);
    EXPECT_TRUE(view.logic()->aiFreshLogic->isAiFreshUnitIsKg());
    EXPECT_EQ(scale->unitLabel(), QStringLiteral("kg"));
}

} // namespace
