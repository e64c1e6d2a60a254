// The general settings against the sandbox's demo shop: shift hand-over with its own right and
// the shift it starts, decimals, the matching switch behind its question, and both pages.
#include "../setting_fixture.h"

#include "storage/setting_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/cell/i_cell_common.h"
#include "ui/component/cell/i_setting_arrow_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/setting/func_setting/general_setting_logic.h"
#include "ui/pages/setting/func_setting/hd_general_setting_view.h"
#include "ui/pages/setting/func_setting/mobile_setting_pages.h"

namespace {

using namespace settingtest;

// Cases on the bare controller go through openLogic(); those that build a view read view.logic()
// instead and leave `logic` null.
class GeneralSetting : public SettingFixture {
protected:
    GeneralSettingLogic *logic = nullptr;

    // `logic` is set before the wait, so it is usable even if the wait fails: ASSERT_TRUE in a
    // helper returns from the helper only, and the test body runs on.
    void openLogic()
    {
        logic = DI::put<GeneralSettingLogic>();
        ASSERT_TRUE(waitCount(kBatchQuery, 1));
        settle();
    }
    // The merchant's industry ("商超便利" offers the matching box).
    static void industry(const char *name)
    {
        // Reads the stored record, changes one key and writes it back, so the other merchant
        // fields survive.
        Json base = UserStorage::getBaseCorpInfo();
        base["industry"] = name;
        UserStorage::saveBaseCorpInfo(base);
    }
    // Null while no alert is open, so callers settle first and assert on it before they click.
    ICommonAlertView *alert() const { return window->findChild<ICommonAlertView *>(); }
};

TEST_F(GeneralSetting, ShiftAndDecimalsSaveTheCommonGroup)
{
    openLogic();
    logic->setOperatorShift(false);
    ASSERT_TRUE(waitCount(kCommonUpdate, 1));
    settle();
    // The -1 default keeps a missing key apart from a sent 0, which is the value expected here.
    EXPECT_EQ(lastBody(kCommonUpdate).value("enable_operator_shift", -1), 0);
    EXPECT_FALSE(logic->isEnableOperatorShift());
    EXPECT_EQ(count(kShiftStart), 0u); // switching off starts nothing
    logic->setOperatorShift(true);
    ASSERT_TRUE(waitCount(kShiftStart, 1));
    EXPECT_TRUE(logic->isEnableOperatorShift());

    logic->choosePriceDigit({logic->digitFactors().at(1)});
    logic->chooseQtyDigit(logic->digitChoosers().at(2));
    // Four updates in all: the switch off, the switch on, the price decimals and the quantity
    // decimals. Waiting for the total also makes sure both decimal saves are out before storage is
    // read.
    ASSERT_TRUE(waitCount(kCommonUpdate, 4));
    settle();
    // The options count up from two decimals, so index 1 stores 3 and index 2 stores 4. The shift
    // flag is read too, because a decimals save must not drop the other keys of the group.
    const Json common = SettingStorage::getCommonSetting();
    EXPECT_EQ(common.value("price_float_num", 0), 3);
    EXPECT_EQ(common.value("qty_float_num", 0), 4);
    EXPECT_EQ(common.value("enable_operator_shift", 0), 1);
    EXPECT_EQ(logic->prcCurFactors().first().text, QStringLiteral("3 位"));
    EXPECT_EQ(logic->qtyCurChooser().name, QStringLiteral("4 位"));
    logic->choosePriceDigit(QList<FilterChecker>{}); // nothing chosen: nothing sent
    settle();
    EXPECT_EQ(count(kCommonUpdate), 4u);
}

TEST_F(GeneralSetting, DecimalsOutsideTheOptionsShowTheFirstOption)
{
    // One value above the options and two below; each must fall back to the "2 位" option in both
    // the filter form and the chooser form.
    for (int digit : {5, 1, 0}) {
        SCOPED_TRACE(digit);
        GeneralSettingLogic l;
        l.qtyDigit = digit;
        l.prcDigit = digit;
        for (const FilterChecker &shown : {l.qtyCurFactors().first(), l.prcCurFactors().first()}) {
            EXPECT_EQ(shown.text, QStringLiteral("2 位"));
            EXPECT_TRUE(ISelectiveCell::sameOption(shown, l.digitFactors().first()));
        }
        EXPECT_EQ(l.qtyCurChooser(), l.digitChoosers().first());
        EXPECT_EQ(l.prcCurChooser(), l.digitChoosers().first());
    }
}

TEST_F(GeneralSetting, EachChangeAsksItsOwnRight)
{
    // Shift hand-over only: the shift switch works, decimals and matching are refused.
    clerk({AuthNumber::settingGeneralSetSee, AuthNumber::changeShiftsSet});
    openLogic();
    // The last two entries call the save methods directly, past the setters, so the refusal is
    // checked there as well and not only on the way through a switch or chooser.
    const std::function<void()> refused[] = {
        [this] { logic->choosePriceDigit({logic->digitFactors().at(2)}); },
        [this] { logic->chooseQtyDigit(logic->digitChoosers().at(1)); },
        [this] { logic->setIntelligentSearch(true); },
        [this] { logic->modifyCommonSettings(FuncSettingCfgKey::qtyFloatNum, {}, 3); },
        [this] { logic->modifyProductSettings({}, 1); },
    };
    for (const auto &call : refused) {
        // Every refusal shows the same text, so the last toast has to go first; otherwise it would
        // satisfy the check for a call that showed nothing.
        LoadingManager::dismiss();
        call();
        settle();
        EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    }
    EXPECT_EQ(count(kCommonUpdate) + count(kProductUpdate), 0u);
    logic->setOperatorShift(false);
    ASSERT_TRUE(waitCount(kCommonUpdate, 1));

    // The rights are swapped: general changes are allowed now, the shift hand-over is not. The
    // general right must not stand in for the shift right, so the count stays at the one update
    // sent above.
    clerk({AuthNumber::settingGeneralSetSee, AuthNumber::settingGeneralSetModify});
    LoadingManager::dismiss();
    logic->setOperatorShift(true);
    settle();
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    EXPECT_EQ(count(kCommonUpdate), 1u);
}

TEST_F(GeneralSetting, MatchingOffAsksFirstAndCancelSendsNothing)
{
    // Set before the view is built, because the matching box depends on the industry.
    industry("商超便利");
    // Matching starts switched on, so tapping it off is a real change and brings up the question.
    SettingStorage::saveProductSetting(Json{{"enable_intelligent_search", 1}});
    HDGeneralSettingView view;
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(waitCount(kBatchQuery, 1));
    settle();
    ASSERT_NE(view.matchingBox(), nullptr);
    view.tapMatching(false);
    settle(400);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->titleView()->plainText(), QStringLiteral("确认要关闭商品智能录入功能吗？"));
    // The left button cancels and the right one, used further down, confirms.
    click(alert()->leftButton());
    settle(400);
    EXPECT_EQ(count(kProductUpdate), 0u);
    // After a cancel the controller must still read on, or the box would disagree with the stored
    // setting.
    EXPECT_TRUE(view.logic()->isEnableIntelligentSearch());
    view.tapMatching(false);
    settle(400);
    ASSERT_NE(alert(), nullptr);
    click(alert()->rightButton());
    ASSERT_TRUE(waitCount(kProductUpdate, 1));
    settle(60);
    EXPECT_EQ(lastBody(kProductUpdate).value("enable_intelligent_search", -1), 0);
    EXPECT_FALSE(view.logic()->isEnableIntelligentSearch());
}

TEST_F(GeneralSetting, MatchingBoxOnlyForTheTwoIndustries)
{
    struct Row {
        const char *industry;
        bool box;
    };
    for (const Row &r : {Row{"商超便利", true}, Row{"烟酒茶叶", true}, Row{"服装鞋帽", false}, Row{"", false}}) {
        SCOPED_TRACE(r.industry);
        industry(r.industry);
        HDGeneralSettingView view;
        // The view is neither shown nor settled here, so the box has to be decided while the view
        // is constructed.
        EXPECT_EQ(view.matchingBox() != nullptr, r.box);
        EXPECT_NE(view.shiftBox(), nullptr);
    }
}

TEST_F(GeneralSetting, PhonePageShowsDecimalsAndRefusesWithoutTheRight)
{
    clerk({AuthNumber::settingGeneralSetSee});
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_general_setting"))));
    settle(400);
    // The router creates the page, so the test has to look it up under the window instead of
    // holding it from the start.
    auto *page = window->findChild<MobileGeneralSettingPage *>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kBatchQuery, 1));
    settle(60);
    auto *price = qobject_cast<ISettingArrowCell *>(page->row(QStringLiteral("价格小数位")));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->valueView()->plainText(), QStringLiteral("2 位"));
    EXPECT_EQ(page->row(QStringLiteral("开启交接班")), nullptr);
    // The tap goes to the cell's inner box, not to the cell widget itself.
    click(price->findChild<ICellBox *>());
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    // A refused tap must not open anything over the page: it is still the top route.
    EXPECT_EQ(main->topRoute()->widget(), static_cast<QWidget *>(page));
}

} // namespace
