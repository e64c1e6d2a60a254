// The points and stored-value rules against the sandbox cloud's merchant configuration: marks of
// the steps, each validation message, what a save sends, and a failed load or save.
#include "../setting_fixture.h"

#include "common/style/i_colors.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/pages/setting/func_setting/hd_member_setting_view.h"
#include "ui/pages/setting/func_setting/member_setting_logic.h"
#include "ui/pages/setting/func_setting/mobile_setting_pages.h"

#include <QLineEdit>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <chrono>
#include <map>
#include <set>
#include <thread>

namespace {

using namespace settingtest;

// The rules live under two keys, "member_recharge_gift" and "bonus", each read and written by its
// own request. That is why one load counts two queries and one save two inserts.
const std::string kCfgQuery = "/v1/system/config/corp/query/detail";
const std::string kCfgInsert = "/v1/system/config/corp/insert";

// Builds a rule from {recharge, gift} pairs in the given order. The warn flags are left untouched,
// so a mark seen later was worked out by the controller.
PreStoreGift memberSteps(std::initializer_list<std::pair<double, double>> steps, bool on = true)
{
    PreStoreGift g;
    g.supply = on;
    for (const auto &[recharge, gift] : steps) {
        PreStoreGiftItem i;
        i.recharge_amt = recharge;
        i.gift_amt = gift;
        g.detail << i;
    }
    return g;
}

// Writes two characters for each step, R for a marked recharge and G for a marked gift, with "-"
// where there is no mark. Steps {100, 10} and {10, 20} read "-- R-" once marked.
QString memberMarks(const PreStoreGift &g)
{
    QString out;
    for (const PreStoreGiftItem &i : g.detail)
        out += QString(i.recharge_amt_warn ? "R" : "-") + (i.gift_amt_warn ? "G" : "-") + " ";
    return out.trimmed();
}

// Stands in for the merchant configuration with a small key-value store behind the two handlers,
// so a test can seed what a load finds and inspect what a save left.
class MemberSetting : public SettingFixture {
protected:
    std::map<std::string, std::string> stored; // key -> value text in the cloud
    // A key listed here is answered with code A0500 and the mapped text as its message. The entry
    // keeps failing until the test removes it.
    std::map<std::string, std::string> failQuery, failInsert;

    void SetUp() override
    {
        // The base set-up runs first, so the two handlers below are registered on top of what it
        // prepares.
        SettingFixture::SetUp();
        cloud.setHandler(kCfgQuery, [this](const sandbox::RecordedRequest &r) {
            const std::string key = r.json().value("key", "");
            if (failQuery.count(key))
                return Json{{"code", "A0500"}, {"msg", failQuery[key]}, {"data", nullptr}};
            // Indexing the map gives an empty text for a key that was never stored, so an unseeded
            // rule answers with success and an empty value.
            return Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"key", key}, {"value", stored[key]}}}};
        });
        cloud.setHandler(kCfgInsert, [this](const sandbox::RecordedRequest &r) {
            const std::string key = r.json().value("key", "");
            // Returns before the store is touched, so a failed insert leaves the earlier value in
            // place.
            if (failInsert.count(key))
                return Json{{"code", "A0500"}, {"msg", failInsert[key]}, {"data", nullptr}};
            stored[key] = r.json().value("value", "");
            return Json{{"code", "00000"}, {"msg", "成功"}, {"data", nullptr}};
        });
    }
    // Uses EXPECT because ASSERT macros cannot be used in a function that returns a value. The
    // count runs from the start of the test, so this fits the first load only.
    MemberSettingLogic *openLogic()
    {
        auto *l = DI::put<MemberSettingLogic>();
        EXPECT_TRUE(waitCount(kCfgQuery, 2));
        settle();
        return l;
    }
    // Parsing with exceptions off turns broken text into a discarded value, so a comparison
    // against it fails instead of throwing.
    Json storedJson(const std::string &key) { return Json::parse(stored[key], nullptr, false); }
};

TEST_F(MemberSetting, StepMarks)
{
    struct Row {
        const char *name;
        PreStoreGift gift;
        const char *marks;
    };
    // Each step is compared with the one directly before it, on both amounts. In the last row 50
    // and 5 fall below 100 and 10 and are marked, while 60 and 6 are above 50 and 5 and stay
    // clear. The tolerance lies between the two near-equal rows: 0.00000005 more counts as equal,
    // 0.0000002 more counts as higher.
    const Row rows[] = {
        {"rising steps", memberSteps({{100, 10}, {200, 20}}), "-- --"},
        {"recharge not above", memberSteps({{100, 10}, {10, 20}}), "-- R-"},
        {"gift not above", memberSteps({{100, 10}, {200, 10}}), "-- -G"},
        {"an empty step after a filled one", memberSteps({{100, 10}, {0, 0}}), "-- RG"},
        {"within the tolerance counts as equal", memberSteps({{100, 10}, {100.00000005, 10.5}}), "-- R-"},
        {"just above the tolerance", memberSteps({{100, 10}, {100.0000002, 10.5}}), "-- --"},
        {"only the step after a fall", memberSteps({{100, 10}, {50, 5}, {60, 6}}), "-- RG --"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(memberMarks(MemberSettingLogic::markedRules(r.gift)), QString::fromUtf8(r.marks));
    }
    // Removing the middle step compares the third with the first.
    MemberSettingLogic l;
    // Assigned straight to the field, so no marks have been worked out yet; the removal below has
    // to do that.
    l.giftSetting = memberSteps({{100, 10}, {50, 5}, {60, 6}});
    // Leaves {100, 10} and {60, 6}. The last step was fine after 50 and 5 but is now below its new
    // predecessor on both amounts.
    l.removeAmtRules(1);
    EXPECT_EQ(memberMarks(l.giftSetting()), QStringLiteral("-- RG"));
    l.removeAmtRules(0); // the screens offer no delete on the first step; the controller removes it
    EXPECT_EQ(l.giftSetting().detail.size(), 1);
    // The survivor is the former third step, which shows that index 0 removed the first one and
    // not the last.
    EXPECT_EQ(l.giftSetting().detail.first().recharge_amt, 60);
    l.removeAmtRules(5); // no such step
    EXPECT_EQ(l.giftSetting().detail.size(), 1);
}

TEST_F(MemberSetting, ValidationMessages)
{
    struct Row {
        const char *name;
        PreStoreGift gift;
        double pay;
        int64_t aware;
        bool bonusOn;
        const char *message;
    };
    // The numbers after the steps are the points rule: amount, points, and whether it is on. An
    // empty message means the rules may be saved. In the first row zeros pass because both
    // sections are off. The two empty-amount rows have a single step, so there is no earlier step
    // to compare with and only the check for empty amounts can catch them.
    const Row rows[] = {
        {"all off stores as it stands", memberSteps({{0, 0}}, false), 0, 0, false, ""},
        {"empty recharge", memberSteps({{0, 5}}), 0, 0, false, "金额不可为空"},
        {"empty gift", memberSteps({{100, 0}}), 0, 0, false, "金额不可为空"},
        {"recharge not above", memberSteps({{100, 10}, {100, 20}}), 0, 0, false, "需大于上个规则的金额"},
        {"gift not above", memberSteps({{100, 10}, {200, 10}}), 0, 0, false, "需大于上个规则的金额"},
        {"points without an amount", memberSteps({{100, 10}}), 0, 5, true, "金额不可为空"},
        {"points without points", memberSteps({{100, 10}}), 5, 0, true, "积分不可为空"},
        {"both fine", memberSteps({{100, 10}, {200, 30}}), 5, 1, true, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PreStoreBouns b;
        b.pay = r.pay;
        b.aware = r.aware;
        b.supply = r.bonusOn;
        // Both rules go in together and one message comes out, so each failing row breaks a single
        // rule and keeps the other section valid or off.
        EXPECT_EQ(MemberSettingLogic::validate(r.gift, b), QString::fromUtf8(r.message));
    }
}

TEST_F(MemberSetting, FreshMerchantSavesBothDefaults)
{
    auto *l = openLogic();
    EXPECT_FALSE(l->giftSwitch());
    EXPECT_EQ(l->giftSetting().detail.size(), 1);
    // Saved without any edit: both sections are off, so the zero amounts pass validation and are
    // written as they are.
    l->save();
    ASSERT_TRUE(waitCount(kCfgInsert, 2));
    settle();
    EXPECT_EQ(toast(), QStringLiteral("配置保存成功"));
    // Both sides are compared as parsed JSON, so key order and spacing don't matter. The warn
    // flags are part of the stored text and have to be present.
    EXPECT_EQ(storedJson("member_recharge_gift"),
              Json::parse(R"({"detail":[{"recharge_amt":0.0,"gift_amt":0.0,"recharge_amt_warn":false,"gift_amt_warn":false}],"supply":false})"));
    EXPECT_EQ(storedJson("bonus"), Json::parse(R"({"pay":0.0,"aware":0,"supply":false})"));
}

// A rule never saved comes back without data at all: the page takes the defaults.
TEST_F(MemberSetting, RulesNeverSavedAnswerWithoutDataAndLoadTheDefaults)
{
    // Replaces the fixture's handler: `data` is null here, not an object with an empty value.
    cloud.setHandler(kCfgQuery, [](const sandbox::RecordedRequest &) {
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", nullptr}};
    });
    auto *l = openLogic();
    EXPECT_FALSE(l->giftSwitch());
    EXPECT_EQ(l->giftSetting().detail.size(), 1);
    l->save();
    // A success code without data counts as a finished load, so the save goes out. Only a failed
    // read blocks it, as in AFailedLoadBlocksTheSave.
    ASSERT_TRUE(waitCount(kCfgInsert, 2));
    settle();
    EXPECT_EQ(toast(), QStringLiteral("配置保存成功"));
}

TEST_F(MemberSetting, StoredRulesLoadAndAnInvalidSaveSendsNothing)
{
    // The second recharge equals the first, so the stored rule is already invalid. It is seeded
    // without marks, so the "R" expected after loading must come from the controller.
    stored["member_recharge_gift"] = memberSteps({{100, 10}, {100, 20}}).toJson().dump();
    stored["bonus"] = R"({"pay":10.0,"aware":2,"supply":true})";
    auto *l = openLogic();
    EXPECT_TRUE(l->giftSwitch());
    EXPECT_TRUE(l->bonusSwitch());
    EXPECT_EQ(memberMarks(l->giftSetting()), QStringLiteral("-- R-"));
    l->save();
    settle();
    EXPECT_EQ(toast(), QStringLiteral("需大于上个规则的金额"));
    // The points rule is valid on its own, yet it is not sent either: one invalid rule holds back
    // both inserts.
    EXPECT_EQ(count(kCfgInsert), 0u);
    // Switched off, the same steps are stored unchanged.
    l->selectAtm(false);
    l->save();
    ASSERT_TRUE(waitCount(kCfgInsert, 2));
    settle();
    // Switching off keeps the steps, so the merchant finds them again when switching the gift back
    // on.
    EXPECT_EQ(storedJson("member_recharge_gift")["detail"].size(), 2u);
    EXPECT_EQ(storedJson("member_recharge_gift")["supply"], false);
}

TEST_F(MemberSetting, TenStepsAtMost)
{
    MemberSettingLogic l;
    // The controller starts with one default step, so counting from 1 adds nine and ends at ten.
    for (int i = 1; i < MemberSettingLogic::kMaxRules; ++i)
        l.addAmtRules();
    EXPECT_EQ(l.giftSetting().detail.size(), 10);
    l.addAmtRules();
    EXPECT_EQ(toast(), QStringLiteral("最多添加10条规则"));
    // The refused step leaves the list as it was; the toast is the only effect.
    EXPECT_EQ(l.giftSetting().detail.size(), 10);
}

TEST_F(MemberSetting, AFailedLoadBlocksTheSave)
{
    stored["member_recharge_gift"] = memberSteps({{100, 10}}).toJson().dump();
    failQuery["bonus"] = "网络异常";
    auto *l = openLogic();
    // The error is recorded on the controller without a toast, so the test has to wait for it
    // there.
    ASSERT_TRUE(testkit::waitUntil([l] { return !l->loadError().isEmpty(); }));
    EXPECT_EQ(toast(), QString()); // a failed read shows nothing by itself
    failQuery.clear(); // the read the save asks for again succeeds
    // With a load error pending, save() does not write. It shows that error and starts the missing
    // read again.
    l->save();
    EXPECT_EQ(toast(), QStringLiteral("网络异常"));
    l->save(); // a second tap while that read is on its way asks nothing more
    EXPECT_EQ(toast(), QStringLiteral("配置尚未读取完成，请稍后再试"));
    settle();
    EXPECT_EQ(count(kCfgInsert), 0u); // the unread points rule is not overwritten
    // Two reads from the first load plus one for the points rule. The gift rule had arrived, so it
    // is not read again.
    ASSERT_TRUE(waitCount(kCfgQuery, 3));
    // The extra settling gives a surplus fourth read time to arrive before the count is checked
    // again.
    settle(80);
    EXPECT_EQ(count(kCfgQuery), 3u);
    settle();
    // The repeated read completes the load; it does not carry out the save that was refused.
    EXPECT_TRUE(l->isLoaded());
    l->loadData(); // a load asks for both values again
    // Three earlier reads plus two new ones: loadData() starts over for both keys even when both
    // are already loaded.
    EXPECT_TRUE(waitCount(kCfgQuery, 5));
}

TEST_F(MemberSetting, OneFailedSaveShowsItsMessage)
{
    failInsert["bonus"] = "积分规则保存失败";
    auto *l = openLogic();
    l->save();
    // Both inserts are sent although one will fail, so a save can be stored in part.
    ASSERT_TRUE(waitCount(kCfgInsert, 2));
    settle();
    // The failure message must be the toast that remains, not the success text, even though the
    // other insert went through.
    EXPECT_EQ(toast(), QStringLiteral("积分规则保存失败"));
    EXPECT_FALSE(stored["member_recharge_gift"].empty()); // the other one was stored
}

TEST_F(MemberSetting, ASecondSaveWhileOneRunsSendsBothValuesAgain)
{
    // The cloud answers slowly, so the second tap lands while the first save is in flight.
    cloud.setHandler(kCfgInsert, [](const sandbox::RecordedRequest &) {
        // This handler replaces the one that stores, so `stored` stays empty here and the test
        // reads the recorded requests instead.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", nullptr}};
    });
    auto *l = openLogic();
    l->selectBouns(true);
    // The points rule needs both an amount and points once it is on; otherwise validation would
    // stop the save.
    l->setBonusPay(10);
    l->setBonusAware(1);
    l->save();
    EXPECT_EQ(toast(), QStringLiteral("正在加载")); // the loading overlay until the outcome's toast
    // Changed while the first save is under way, so the two saves can be told apart by their
    // points.
    l->setBonusAware(2);
    l->save();
    // Two saves with two keys each.
    ASSERT_TRUE(waitCount(kCfgInsert, 4));
    ASSERT_TRUE(testkit::waitUntil([] { return toast() == QStringLiteral("配置保存成功"); }));
    // Leaves room for a stray extra insert before the count is checked again.
    settle(400);
    EXPECT_EQ(count(kCfgInsert), 4u);
    // Each save sent both values as they stood (the answers may come in any order).
    std::multiset<int64_t> awares;
    // The rule travels as JSON text inside the JSON body, so it is parsed a second time. The -1
    // default would expose a body without points.
    for (const auto &r : cloud.requestsTo(kCfgInsert))
        if (r.json().value("key", "") == "bonus")
            awares.insert(Json::parse(r.json().value("value", "{}"), nullptr, false).value("aware", int64_t(-1)));
    // Had the first save read its values only after the second tap, this would be {2, 2}. A
    // multiset keeps such duplicates and ignores the order of arrival.
    EXPECT_EQ(awares, (std::multiset<int64_t>{1, 2}));
}

TEST_F(MemberSetting, WithoutTheRightNothingToChange)
{
    // May open the page but not change it.
    clerk({AuthNumber::settingMemberSetSee});
    HDMemberSettingView view;
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(waitCount(kCfgQuery, 2));
    settle();
    // Without the right these buttons are not created at all, so the accessors return null.
    EXPECT_EQ(view.saveButton(), nullptr);
    EXPECT_EQ(view.addButton(), nullptr);
    // A tap on a box changes nothing without the right.
    click(view.bonusBox());
    EXPECT_FALSE(view.logic()->bonusSwitch());
    // Called directly because there is no button to tap; the controller has to refuse by itself.
    view.logic()->save();
    settle();
    EXPECT_EQ(toast(), QStringLiteral("管理员暂未分配权限"));
    EXPECT_EQ(count(kCfgInsert), 0u);
}

TEST_F(MemberSetting, DesktopRowsFollowTheSteps)
{
    stored["member_recharge_gift"] = memberSteps({{100, 10}, {100, 20}}).toJson().dump();
    HDMemberSettingView view;
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(waitCount(kCfgQuery, 2));
    settle(80);
    // Rows are fetched from the view again after every change below, since adding or removing a
    // step can replace them.
    ASSERT_EQ(view.stepRows().size(), 2);
    // The first step offers no delete, so the screen cannot remove the last remaining rule.
    EXPECT_EQ(view.stepRows().at(0).remove, nullptr);
    EXPECT_FALSE(view.stepRows().at(0).warning->isVisible());
    EXPECT_TRUE(view.stepRows().at(1).warning->isVisible());
    click(view.addButton());
    settle(80);
    ASSERT_EQ(view.stepRows().size(), 3);
    // Removes {100, 20}, so the step just added, still empty, moves up behind {100, 10}.
    click(view.stepRows().at(1).remove);
    settle(80);
    ASSERT_EQ(view.stepRows().size(), 2);
    EXPECT_TRUE(view.stepRows().at(1).warning->isVisible()); // the empty step after a filled one
}

TEST_F(MemberSetting, DesktopMarksFollowWhileAFieldHoldsTheFocus)
{
    stored["member_recharge_gift"] = memberSteps({{100, 10}, {200, 20}}).toJson().dump();
    HDMemberSettingView view;
    view.resize(900, 700);
    view.show();
    view.activateWindow();
    // Keyboard focus needs an active window; without it the focus changes below would not take
    // effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_TRUE(waitCount(kCfgQuery, 2));
    settle(80);
    ASSERT_EQ(view.stepRows().size(), 2);
    // QPointer becomes null when its widget is destroyed. If the rows were rebuilt during typing,
    // the check further down would see that instead of reading a dangling pointer.
    QPointer<INumberTextField> recharge = view.stepRows().at(1).recharge, gift = view.stepRows().at(1).gift;
    QPointer<QWidget> warning = view.stepRows().at(1).warning;
    ASSERT_FALSE(warning->isVisible());

    // 200 becomes 50; the check runs when its keyboard closes, here by moving to the gift field,
    // and the marks show while that field keeps the focus and its text.
    recharge->focusNode->requestFocus();
    settle();
    auto *editor = recharge->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // Selects the shown amount so that the typed 50 replaces it and is not added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("50"));
    settle();
    EXPECT_FALSE(warning->isVisible()) << "typing runs no check on the till";
    gift->focusNode->requestFocus();
    EXPECT_TRUE(testkit::waitUntil([&] { return warning && warning->isVisible(); }));
    ASSERT_TRUE(recharge && gift) << "the fields stay while one holds the focus";
    // 50 is not above the first step's 100, so the recharge border turns red. The gift stays at
    // 20, above 10, and keeps no border colour of its own.
    EXPECT_EQ(recharge->args().borderColor, std::optional<QColor>(IColors::c_text_red()));
    EXPECT_FALSE(gift->args().borderColor.has_value());
    EXPECT_TRUE(gift->focusNode->hasFocus());
    EXPECT_EQ(memberMarks(view.logic()->giftSetting()), QStringLiteral("-- R-"));

    // A step added while a field holds the focus is drawn at once.
    click(view.addButton());
    // New rows show once the layout's queued show has run.
    EXPECT_TRUE(testkit::waitUntil([&] { return view.stepRows().size() == 3 && view.stepRows().at(2).warning->isVisible(); }))
        << "the empty step after a filled one is marked";
}

TEST_F(MemberSetting, EveryFieldHintsZeroWithTwoDecimals)
{
    // Both sections hold zeros, so every field has a value of 0 to show as well as a hint.
    stored["bonus"] = R"({"pay":0.0,"aware":0,"supply":true})";
    stored["member_recharge_gift"] = memberSteps({{0, 0}}).toJson().dump();
    HDMemberSettingView view;
    view.resize(900, 700);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_TRUE(waitCount(kCfgQuery, 2));
    settle(80);
    ASSERT_EQ(view.stepRows().size(), 1);
    const std::vector<std::pair<const char *, INumberTextField *>> fields{
        {"pay", view.payField()}, {"points", view.awareField()}, {"recharge", view.stepRows().at(0).recharge}, {"gift", view.stepRows().at(0).gift}};
    for (const auto &[name, field] : fields) {
        SCOPED_TRACE(name);
        ASSERT_NE(field, nullptr);
        // The points field has the same two-decimal hint, although its own value is shown whole.
        EXPECT_EQ(field->controller()->hintText(), QStringLiteral("0.00"));
        // A stored 0 is shown as its value: amounts with two decimals, points whole.
        auto *editor = field->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // The points field is recognised by its pointer, so the expected text is "0" there and
        // "0.00" in the other three.
        EXPECT_EQ(editor->text(), field == view.awareField() ? QStringLiteral("0") : QStringLiteral("0.00"));
        // An amount's "￥" stands whole before the text (the bare inset clipped it to a sliver).
        if (field != view.awareField()) {
            auto *yuan = field->findChild<ICommonText *>();
            ASSERT_NE(yuan, nullptr);
            // At least its preferred width, so the sign is not cut off.
            EXPECT_GE(yuan->width(), yuan->sizeHint().width());
            // The sign's right edge must not pass the editor's left edge. Both are mapped into the
            // field, as their own coordinates have different parents.
            EXPECT_LE(yuan->mapTo(field, QPoint(yuan->width(), 0)).x(), editor->mapTo(field, QPoint(0, 0)).x());
        }
        // Through a focus and its loss, which recompute the hint.
        field->focusNode->requestFocus();
        settle();
        EXPECT_TRUE(field->focusNode->hasFocus());
        field->focusNode->unfocus();
        settle();
        EXPECT_EQ(field->controller()->hintText(), QStringLiteral("0.00"));
    }
}

TEST_F(MemberSetting, AnAppendedStepScrollsTheStepListToItsEndAQuarterSecondLater)
{
    stored["member_recharge_gift"] = memberSteps({{100, 10}, {200, 20}, {300, 30}, {400, 40}, {500, 50}, {600, 60}}).toJson().dump();
    HDMemberSettingView view;
    // The low height makes six steps overflow the list; without an overflow the bar would have no
    // range to scroll.
    view.resize(900, 520);
    view.show();
    ASSERT_TRUE(waitCount(kCfgQuery, 2));
    settle(80);
    QScrollBar *bar = view.ruleList()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the steps overflow their list";
    QList<int> values;
    QElapsedTimer since;
    qint64 firstMove = -1;
    // Keeps the time of the first movement only, while every value is collected so that the final
    // position can be compared.
    QObject::connect(bar, &QScrollBar::valueChanged, &view, [&](int v) {
        if (firstMove < 0)
            firstMove = since.elapsed();
        values << v;
    });
    // Started right before the step is added, so the measured time is the delay between the append
    // and the first scroll.
    since.start();
    view.logic()->addAmtRules();
    // The maximum is read on each poll because the new row makes it larger; comparing with the old
    // one could end the wait too early.
    ASSERT_TRUE(testkit::waitUntil([&] { return !values.isEmpty() && values.last() == bar->maximum(); }));
    // Slightly under 250 to allow for timer inaccuracy. An immediate scroll would still fail.
    EXPECT_GE(firstMove, 240);
    ASSERT_EQ(view.stepRows().size(), 7);
    // The new step's row is in view at the end of the list.
    QWidget *last = view.stepRows().last().recharge;
    // The row is mapped into the viewport, whose rectangle is the part of the list on screen. The
    // recharge field stands for its row.
    const QRect inViewport(last->mapTo(view.ruleList()->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(view.ruleList()->viewport()->rect().contains(inViewport));
    shoot(&view, QStringLiteral("hub_member_steps_scrolled.png"), QSize(900, 520));
}

TEST_F(MemberSetting, PhonePageShowsRowsOnlyWhileSwitchedOn)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_member_setting"))));
    settle(400);
    auto *page = window->findChild<MobileMemberSettingPage *>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kCfgQuery, 2));
    settle(60);
    // Given a phone's proportions before anything is measured, so the width checks on the bar
    // apply to a narrow page.
    page->resize(390, 760);
    settle(60);
    // The bar's "保存" is a whole text item inside the page, and its tap saves.
    auto *tail = page->findChild<QWidget *>(QStringLiteral("navTail_add"));
    ASSERT_NE(tail, nullptr);
    ASSERT_NE(page->saveItem(), nullptr);
    EXPECT_EQ(qobject_cast<ICommonText *>(page->saveItem())->plainText(), QStringLiteral("保存"));
    // The right edge in page coordinates must lie within the page, or the item would be cut off.
    EXPECT_LE(tail->mapTo(page, QPoint(tail->width(), 0)).x(), page->width());
    EXPECT_GE(page->saveItem()->width(), page->saveItem()->sizeHint().width());
    click(tail);
    // Both sections are still off, so the untouched defaults pass validation and both keys are
    // sent.
    EXPECT_TRUE(waitCount(kCfgInsert, 2));
    // With both sections off, their detail rows don't exist; row() returns null for them.
    EXPECT_EQ(page->row(QStringLiteral("积分规则")), nullptr);
    EXPECT_EQ(page->row(QStringLiteral("+再添一条规则")), nullptr);
    auto *gift = qobject_cast<ISwitcherCell *>(page->row(QStringLiteral("充值赠送")));
    ASSERT_NE(gift, nullptr);
    click(gift->switcher());
    settle(60);
    // Switching on shows the one default step at once, next to the row that adds another.
    EXPECT_NE(page->row(QStringLiteral("规则1")), nullptr);
    EXPECT_NE(page->row(QStringLiteral("+再添一条规则")), nullptr);
    // Asked for again because the rows have changed since; the save item has to outlast the
    // switch.
    ASSERT_NE(page->saveItem(), nullptr);
    // A line, not a gap, parts the points section from the recharge gifts.
    auto *sep = page->findChild<QWidget *>(QStringLiteral("memberSectionSeparator"));
    ASSERT_NE(sep, nullptr);
    EXPECT_EQ(sep->height(), 1);
    // Both positions are taken in page coordinates, so they can be compared although the widgets
    // may have different parents.
    EXPECT_LT(sep->mapTo(page, QPoint(0, 0)).y(), page->row(QStringLiteral("充值赠送"))->mapTo(page, QPoint(0, 0)).y());
    shoot(page, QStringLiteral("phone_member_setting.png"), QSize(390, 760));
}

// On the phone every keystroke runs the rule check: the red borders and the warning line follow
// while the field keeps its focus and its text.
TEST_F(MemberSetting, PhoneStepMarksFollowTheKeystrokes)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_member_setting"))));
    settle(400);
    auto *page = window->findChild<MobileMemberSettingPage *>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kCfgQuery, 2));
    settle(60);
    // The page starts with one empty step, and switching on reveals it. Adding another gives two
    // steps of 0 and 0, so the second is marked on both amounts.
    click(qobject_cast<ISwitcherCell *>(page->row(QStringLiteral("充值赠送")))->switcher());
    click(page->row(QStringLiteral("+再添一条规则")));
    QWidget *second = page->row(QStringLiteral("规则2"));
    ASSERT_NE(second, nullptr);
    // Guarded pointers again: they turn null if a keystroke rebuilds the row and destroys its
    // fields.
    QList<QPointer<INumberTextField>> fields;
    for (INumberTextField *f : second->findChildren<INumberTextField *>())
        fields << f;
    // Index 0 is the recharge field and index 1 the gift field; the steps below address them by
    // these numbers.
    ASSERT_EQ(fields.size(), 2);
    QPointer<QWidget> warning = second->findChild<QWidget *>(QStringLiteral("stepWarning"));
    ASSERT_NE(warning, nullptr);
    // The marks follow the rebuild the new step posts.
    EXPECT_TRUE(testkit::waitUntil([&] { return warning && warning->isVisible(); })) << "an empty step after another is not above it";
    const QColor red = IColors::c_text_red();
    EXPECT_EQ(fields[0]->args().borderColor, std::optional<QColor>(red));
    struct Step {
        int field;
        const char *keys;
        bool rechargeRed, giftRed;
    };
    // The first step holds 0 and 0. Typing 5 as the recharge clears that mark, while the gift is
    // still 0 and stays red. Typing 3 as the gift clears the second mark, and the warning line
    // goes with it.
    for (const Step &step : {Step{0, "5", false, true}, Step{1, "3", false, false}}) {
        SCOPED_TRACE(step.keys);
        ASSERT_TRUE(fields[0] && fields[1]) << "the step's fields stay while typed in";
        INumberTextField *f = fields[step.field];
        f->focusNode->requestFocus();
        settle();
        auto *editor = f->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(step.keys));
        // Only waits for the marks to catch up. Its result is not checked, because the separate
        // expectations below say which mark is wrong.
        testkit::waitUntil([&] {
            return fields[0] && fields[1] && fields[0]->args().borderColor.has_value() == step.rechargeRed &&
                   fields[1]->args().borderColor.has_value() == step.giftRed &&
                   warning->isVisible() == (step.rechargeRed || step.giftRed);
        });
        ASSERT_TRUE(fields[0] && fields[1]);
        ASSERT_TRUE(f->focusNode->hasFocus()) << "the field typed in stays";
        // While the field has the focus its text stays as typed, without decimals added.
        EXPECT_EQ(editor->text(), QString::fromLatin1(step.keys));
        EXPECT_EQ(fields[0]->args().borderColor.has_value(), step.rechargeRed);
        EXPECT_EQ(fields[1]->args().borderColor.has_value(), step.giftRed);
        EXPECT_EQ(warning->isVisible(), step.rechargeRed || step.giftRed);
    }
    ASSERT_TRUE(fields[1]);
    // Leaving the field must not bring a mark back: 5 and 3 are still above 0 and 0 in the
    // controller's own rule.
    fields[1]->focusNode->unfocus();
    settle(60);
    EXPECT_EQ(memberMarks(page->logic()->giftSetting()), QStringLiteral("-- --"));
}

} // namespace
