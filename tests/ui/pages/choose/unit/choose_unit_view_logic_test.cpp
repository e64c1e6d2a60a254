// The multi-unit rules of the unit chooser's controller, without the list or the cloud.
#include "ui/pages/choose/unit/choose_unit_view_logic.h"

#include "common/helper_center/global.h"
#include "common/utils/mine_log_util.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_support.h"
#include "ui/base/framework_hooks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the controller directly and reads its state, the toasts it raises and the callbacks it
// fires; no widget is built. Rows come in through receiveData, a rule is tried through the
// controller's own methods, and the result is read from the auxiliary slots, the main unit or the
// list handed to onTap. The fixture supplies callbacks for one shared controller, while tables of
// cases build a fresh controller per row, so that no state leaks between them. Toasts still reach
// the fixture in both setups, because they go through the global framework hooks.
Unit unitRow(int64_t id, const char *name, int64_t index = 0, double ratio = 1, int64_t hasBill = 0)
{
    Unit u;
    u.id = id;
    u.name = QString::fromUtf8(name);
    u.unit_index = index;
    u.ratio_forward = ratio;
    u.has_bill = hasBill;
    return u;
}

// Holds what the controller reports back. The hooks and storage it sets are global to the process,
// so whatever SetUp installs, TearDown has to take out again.
class UnitSetRules : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList toasts;
    ChooseUnitViewLogic logic;
    // Optional, so that a callback that never ran can be told from one that ran with an empty
    // list.
    std::optional<QList<Unit>> handed;
    int closed = 0;
    std::shared_ptr<ChooseUnitSend> nested;

    void SetUp() override
    {
        // The folder has to be set before init, so that storage opens in the temporary directory;
        // the reset between them drops what an earlier test left loaded.
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        FrameworkHooks::instance().showToast = [this](const QString &t) { toasts << t; };
        FrameworkHooks::instance().hideKeyboard = [] {};
        logic.isShowMultipleUnit = true;
        logic.onTap = [this](const QList<Unit> &u) { handed = u; };
        logic.closeChooser = [this](const QList<Unit> *) { ++closed; };
        logic.openNestedChooser = [this](std::shared_ptr<ChooseUnitSend> s) { nested = std::move(s); };
    }
    void TearDown() override
    {
        // The toast hook captures this fixture. Putting back default hooks keeps a later toast
        // from calling into a destroyed object.
        FrameworkHooks::instance() = FrameworkHooks();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    QStringList names() const
    {
        QStringList out;
        for (const Unit &u : logic.assistUnits())
            out << u.name;
        return out;
    }
    // Gives the shared controller a main unit and two auxiliaries with ratios 6 and 4. A non-zero
    // argument becomes has_bill of the middle or big unit, which marks that level as used.
    void threeUnits(int64_t midBill = 0, int64_t bigBill = 0)
    {
        logic.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 6, midBill), unitRow(6, "箱", 2, 4, bigBill)});
    }
};

TEST_F(UnitSetRules, CallersUnitsPickTheMode)
{
    // Neither an empty list nor a single unit turns multi-unit mode on; the list of three further
    // down does.
    logic.receiveData({});
    EXPECT_FALSE(logic.isMultiUnit());
    logic.receiveData({unitRow(3, "个")});
    EXPECT_FALSE(logic.isMultiUnit());
    EXPECT_EQ(logic.mainUnitName(), QStringLiteral("个"));
    EXPECT_EQ(logic.mainUnitId, 3);

    ChooseUnitViewLogic multi;
    multi.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 6), unitRow(6, "箱", 2, 4)});
    EXPECT_TRUE(multi.isMultiUnit());
    ASSERT_EQ(multi.assistUnits().size(), 2);
    EXPECT_EQ(multi.slotTitle(0), QStringLiteral("中单位"));
    EXPECT_EQ(multi.slotTitle(1), QStringLiteral("大单位"));
    // The lower unit of slot 1 is the unit in slot 0, not the main unit, so the ratio 4 of "箱" is
    // counted in "盒".
    EXPECT_EQ(multi.lowerUnitName(1), QStringLiteral("盒"));
    EXPECT_EQ(multi.ratioText(0), QStringLiteral("6"));
    const QList<Unit> set = multi.getSelectUnits();
    ASSERT_EQ(set.size(), 3);
    EXPECT_EQ(set[0].toJson().dump(), unitRow(3, "个").toJson().dump()); // FORWARD, ratio 1, zeros
}

TEST_F(UnitSetRules, AddAndDeleteSlots)
{
    logic.receiveData({unitRow(3, "个")});
    logic.switchMultiUnit(true);
    logic.addAssistUnit();
    logic.addAssistUnit();
    ASSERT_EQ(logic.assistUnits().size(), 2);
    // Slot positions start at 0 but unit_index starts at 1, as 0 belongs to the main unit: slot 1
    // therefore carries index 2. A new slot has ratio 0 until one is entered.
    EXPECT_EQ(logic.assistUnits()[1].unit_index, 2);
    EXPECT_EQ(logic.assistUnits()[1].ratio_forward, 0);
    logic.addAssistUnit();
    EXPECT_EQ(logic.assistUnits().size(), 2);
    EXPECT_EQ(toasts.last(), QStringLiteral("辅单位最多添加2个"));

    ChooseUnitViewLogic two;
    two.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 6), unitRow(6, "箱", 2, 4)});
    two.deleteAssistUnit(0);
    EXPECT_EQ(two.assistUnits().size(), 2); // 0.2 s later
    ASSERT_TRUE(testkit::waitUntil([&] { return two.assistUnits().size() == 1; }, 1000));
    EXPECT_EQ(two.assistUnits()[0].name, QStringLiteral("箱"));
    // Deleting slot 0 moves "箱" down, so its unit_index goes from 2 to 1 while its ratio stays 4.
    EXPECT_EQ(two.assistUnits()[0].unit_index, 1);
    EXPECT_EQ(two.assistUnits()[0].ratio_forward, 4);
    // The title depends on how many slots there are: slot 0 is the middle unit of two, but the big
    // unit when it stands alone.
    EXPECT_EQ(two.slotTitle(0), QStringLiteral("大单位"));
    two.deleteAssistUnit(0);
    ASSERT_TRUE(testkit::waitUntil([&] { return two.assistUnits().isEmpty(); }, 1000));
    // Removing the last auxiliary also switches multi-unit mode off.
    EXPECT_FALSE(two.isMultiUnit());
}

TEST_F(UnitSetRules, UsedLevelsFreezeThemselvesAndTheLevelsBelow)
{
    const struct {
        int64_t midBill, bigBill;
        // A used big unit freezes both slots, since the levels below it are tied to it; a used
        // middle unit freezes only itself. So {1, 0} leaves the big slot free, and {0, 1} leaves
        // none.
        bool midFree, bigFree;
    } cases[] = {{0, 0, true, true}, {1, 0, false, true}, {0, 1, false, false}, {1, 1, false, false}};
    for (const auto &c : cases) {
        ChooseUnitViewLogic l;
        l.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 6, c.midBill), unitRow(6, "箱", 2, 4, c.bigBill)});
        EXPECT_EQ(l._isEnableChange(0), c.midFree) << c.midBill << c.bigBill;
        EXPECT_EQ(l._isEnableChange(1), c.bigFree) << c.midBill << c.bigBill;
        EXPECT_TRUE(l.isMultiSwitchLocked() == (c.midBill || c.bigBill));
        // On a frozen slot the input is dropped and the loaded ratio 6 stays; on a free one it
        // becomes 9.
        l.changeRatio(0, QStringLiteral("9"));
        EXPECT_EQ(l.assistUnits()[0].ratio_forward, c.midFree ? 9 : 6);
    }
    threeUnits(0, 1);
    toasts.clear();
    logic.deleteAssistUnit(0);
    EXPECT_EQ(toasts, QStringList{"当前单位已经使用无法删除"});
    // Deletion takes effect after 0.2 s, so the count is read after 250 ms; an earlier look would
    // pass even if the deletion were still to come.
    testkit::spin(250);
    EXPECT_EQ(logic.assistUnits().size(), 2);
}

TEST_F(UnitSetRules, RatioInputIsAWholeNumberOfAtMostFourDigits)
{
    threeUnits();
    const struct {
        const char *typed;
        // The rows share one controller and their order matters: a refused text keeps the previous
        // value, so "1.5", "-2" and "12345" all leave the 12 of the first row. An empty text is
        // accepted and stores 0, and "07" is stored as 7.
        double stored;
    } cases[] = {{"12", 12}, {"1.5", 12}, {"-2", 12}, {"12345", 12}, {"9999", 9999}, {"", 0}, {"07", 7}};
    for (const auto &c : cases) {
        logic.changeRatio(0, QString::fromLatin1(c.typed));
        EXPECT_EQ(logic.assistUnits()[0].ratio_forward, c.stored) << c.typed;
    }
    EXPECT_EQ(logic.ratioText(0), QStringLiteral("7"));
}

TEST_F(UnitSetRules, DuplicateNamesAreRefused)
{
    threeUnits();
    const struct {
        int slot; // -1: the main slot
        Unit unit;
        QString main;
        QStringList aux;
        bool refused;
    } cases[] = {
        {-1, unitRow(6, "箱"), "个", {"盒", "箱"}, true},   // the main unit an auxiliary has
        {-1, unitRow(9, "支"), "支", {"盒", "箱"}, false},
        {0, unitRow(3, "个"), "个", {"盒", "箱"}, true},    // an auxiliary the main unit
        {0, unitRow(6, "箱"), "个", {"盒", "箱"}, true},    // an auxiliary the other one
        {0, unitRow(5, "盒"), "个", {"盒", "箱"}, false},   // its own unit: nothing changes
        {1, unitRow(8, "罐"), "个", {"盒", "罐"}, false},
        {1, unitRow(0, ""), "个", {"盒", "箱"}, false},      // no name: nothing
    };
    for (const auto &c : cases) {
        ChooseUnitViewLogic l;
        l.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 6), unitRow(6, "箱", 2, 4)});
        toasts.clear();
        if (c.slot < 0)
            l.applyMainUnitChoice({c.unit});
        else
            l.applyOtherUnitChoice(c.slot, {c.unit});
        QStringList aux;
        for (const Unit &u : l.assistUnits())
            aux << u.name;
        EXPECT_EQ(l.mainUnitName(), c.main) << c.unit.name.toStdString();
        EXPECT_EQ(aux, c.aux) << c.unit.name.toStdString();
        EXPECT_EQ(toasts, c.refused ? QStringList{"当前单位已存在请重新选择"} : QStringList{}) << c.unit.name.toStdString();
    }
    // A slot given a new unit needs its ratio again.
    logic.applyOtherUnitChoice(1, {unitRow(8, "罐")});
    // The old ratio 4 belonged to "箱" and is reset to 0 with the new unit. Slot 0 still has its
    // valid 6, so the confirm stops at slot 1 and the toast names the big unit.
    EXPECT_EQ(logic.assistUnits()[1].ratio_forward, 0);
    EXPECT_FALSE(logic._saveUnit().has_value());
    EXPECT_EQ(toasts.last(), QStringLiteral("大单位的换算率不能为0或者1"));
}

TEST_F(UnitSetRules, ConfirmChecksInOrder)
{
    const struct {
        const char *name;
        std::function<void(ChooseUnitViewLogic &)> setUp;
        QString toast; // "" = accepted
    } cases[] = {
        {"no main unit", [](ChooseUnitViewLogic &l) { l.isMultiUnit = true; }, "请选择小单位"},
        {"no auxiliary", [](ChooseUnitViewLogic &l) {
             l.receiveData({unitRow(3, "个")});
             l.isMultiUnit = true;
         }, "请选择多单位"},
        {"unnamed slot", [](ChooseUnitViewLogic &l) {
             l.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 6)});
             l.addAssistUnit();
         }, "请选择大单位"},
        {"ratio 1", [](ChooseUnitViewLogic &l) { l.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 1)}); }, "大单位的换算率不能为0或者1"},
        {"ratio 0", [](ChooseUnitViewLogic &l) {
             l.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 0), unitRow(6, "箱", 2, 4)});
         }, "中单位的换算率不能为0或者1"},
        {"ratio 2", [](ChooseUnitViewLogic &l) { l.receiveData({unitRow(3, "个"), unitRow(5, "盒", 1, 2)}); }, ""},
    };
    for (const auto &c : cases) {
        ChooseUnitViewLogic l;
        std::optional<QList<Unit>> got;
        int closes = 0;
        l.onTap = [&got](const QList<Unit> &u) { got = u; };
        l.closeChooser = [&closes](const QList<Unit> *) { ++closes; };
        // The callbacks are in place before the case is prepared, so anything handed over or
        // closed during preparation would be noticed as well.
        c.setUp(l);
        toasts.clear();
        const auto result = l._saveUnit();
        if (c.toast.isEmpty()) {
            ASSERT_TRUE(result.has_value()) << c.name;
            ASSERT_TRUE(got.has_value()) << c.name;
            // No loaded row has the main unit: it is built from the set so far, still first.
            EXPECT_EQ((*got)[0].name, QStringLiteral("个")) << c.name;
            EXPECT_EQ((*got)[0].ratio_forward, 1) << c.name;
            EXPECT_EQ((*got)[1].ratio_forward, 2) << c.name;
            EXPECT_EQ(closes, 1) << c.name;
        } else {
            // Comparing the whole list also proves that a refusal raises exactly one toast, and
            // that the checks stop at the first failure.
            EXPECT_EQ(toasts, QStringList{c.toast}) << c.name;
            EXPECT_FALSE(got.has_value()) << c.name;
            EXPECT_EQ(closes, 0) << c.name;
        }
    }
}

TEST_F(UnitSetRules, SingleConfirmHandsBackTheCurrentUnitOnlyWhenLoaded)
{
    logic.receiveData({unitRow(5, "盒")});
    // The current unit is looked up in unitList, which is still empty. Confirming then yields an
    // empty list rather than no value: onTap is not called, yet the chooser closes.
    EXPECT_TRUE(logic._saveUnit()->isEmpty());
    EXPECT_FALSE(handed.has_value());
    EXPECT_EQ(closed, 1);
    logic.unitList = {unitRow(3, "个"), unitRow(5, "盒")};
    logic._saveUnit();
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->first().id, 5);
}

TEST_F(UnitSetRules, NestedChoosersGetTheSetSoFar)
{
    threeUnits();
    // Opening the nested chooser goes through openNestedChooser, which stores the send object. Its
    // onTap is already bound to slot 1, so calling it below replaces "箱" without any screen.
    logic.chooseOtherUnit(1);
    ASSERT_TRUE(nested);
    EXPECT_TRUE(nested->isOnlyChooseUnit);
    ASSERT_EQ(nested->currentUnit.size(), 1);
    EXPECT_EQ(nested->currentUnit[0].name, QStringLiteral("箱"));
    EXPECT_EQ(nested->selectedUnits.size(), 3);
    nested->onTap({unitRow(8, "罐")});
    EXPECT_EQ(names(), (QStringList{"盒", "罐"}));

    // The nested chooser refuses every unit of the set, the slot's own included.
    ChooseUnitViewLogic inner;
    // The send object was filled before "罐" took the slot, so its selected units still contain
    // "箱", and the inner controller refuses it.
    inner.takeSend(*nested);
    std::optional<QList<Unit>> innerPick;
    inner.onTap = [&innerPick](const QList<Unit> &u) { innerPick = u; };
    toasts.clear();
    inner.tapUnit(unitRow(6, "箱"));
    inner.tapUnit(unitRow(3, "个"));
    EXPECT_EQ(toasts, (QStringList{"当前单位已存在请重新选择", "当前单位已存在请重新选择"}));
    EXPECT_FALSE(innerPick.has_value());
    inner.tapUnit(unitRow(9, "支"));
    ASSERT_TRUE(innerPick.has_value());

    // An empty main unit name is enough for the chooser to start without a current unit, even
    // though mainUnitId is left as it was.
    logic.mainUnitName = QString();
    logic.chooseMainUnit();
    EXPECT_TRUE(nested->currentUnit.isEmpty());
}

TEST_F(UnitSetRules, MultiSwitchAbsentForClothingAndLockedWhenUsed)
{
    EXPECT_TRUE(logic.isMultiSwitchShown());
    logic.isEditing = true;
    EXPECT_FALSE(logic.isMultiSwitchShown());
    logic.isEditing = false;
    // The industry is read from storage, which here lies in the test's temporary folder and is
    // reset in TearDown.
    UserStorage::saveFullCorpInfo(Json{{"industry", "服装鞋帽"}});
    ASSERT_TRUE(UserStorage::isClothingShoes());
    EXPECT_FALSE(logic.isMultiSwitchShown());
    // The last argument sets has_bill on the main unit itself; a used main unit locks the switch
    // too, and switchMultiUnit leaves the mode unchanged.
    logic.receiveData({unitRow(3, "个", 0, 1, 1)});
    logic.switchMultiUnit(true);
    EXPECT_FALSE(logic.isMultiUnit()); // locked
}

} // namespace

namespace {

// A page load is in the log first, before the connection is tested: a refresh that finds no
// connection is logged too.
TEST_F(UnitSetRules, PageLoadIsLoggedBeforeTheConnectionTest)
{
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logs](const QString &l) { logs << l; });
    std::function<void(bool)> pending;
    // Keeps the completion callback instead of calling it, which holds the refresh at the
    // connection test. A log line present at that point must have been written before the result.
    FrameworkHooks::instance().checkNetwork = [&pending](std::function<void(bool)> done) { pending = std::move(done); };
    logic.onRefresh();
    EXPECT_TRUE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("进入了 _loadProducts")));
    ASSERT_TRUE(bool(pending)); // the connection is still being tested
    pending(false);
    // The sink captures a local list, so it has to be removed before the test returns.
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
}

} // namespace
