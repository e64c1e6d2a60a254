// The desktop activity editor offscreen over its real controller and the demo shop: titles by
// operation, the rows each operation shows, rules with their error lines, week days, the goods
// table, the pickers and saving through the form.
#include "../marketing_pages_fixture.h"
#include "number_panel.h"
#include "work_clock.h"

#include "ui/component/bar/i_multi_select_bar.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "common/helper_center/global.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/marketing/hd/hd_marketing_edit_page.h"

#include <QLineEdit>
#include <QPointer>

namespace {

using namespace marketingtest;

class HDMarketingEdit : public MarketingPagesFixture {
protected:
    struct Pick {
        QString begin, end;
        bool times;
        QDate minDate;
        std::function<void(const QString &, const QString &)> done;
    };
    QList<Pick> picks;

    // The range sheets are recorded, so a case answers them.
    void swapPorts(MarketingPorts &h) override
    {
        h.pickRange = [this](const QString &b, const QString &e, bool t, const QDate &min,
                             std::function<void(const QString &, const QString &)> done) {
            picks.append({b, e, t, min, std::move(done)});
        };
    }

    HDMarketingEditPage *openEditor(Operation op, int type = 1, int64_t id = 0, std::optional<Marketing> prefilled = std::nullopt)
    {
        openWindow(QStringLiteral("/hd_tab_marking"));
        auto send = std::make_shared<MarketingEditSend>();
        send->operation = op;
        send->type = type;
        send->id = id;
        send->marketing = prefilled;
        push(SendArguments(QStringLiteral("/hd_marketing_edit"), ITransition::push, FromWhere::none, QString(), QString(), send));
        EXPECT_TRUE(testkit::waitUntil([this] { return find<HDMarketingEditPage>() != nullptr; }));
        settlePages();
        return find<HDMarketingEditPage>();
    }

    static QLineEdit *editorOf(QWidget *cell)
    {
        return cell ? cell->findChild<QLineEdit *>() : nullptr;
    }

    // Types into a field as a user does: focus, keys, the keyboard closed.
    void typeInto(QWidget *cell, const QString &text)
    {
        auto *named = qobject_cast<HDNormalInputCell *>(cell);
        QWidget *edit = named ? named->field()->editor() : static_cast<QWidget *>(editorOf(cell));
        ASSERT_NE(edit, nullptr);
        QPointer<HDMarketingView> form;
        for (QWidget *w = cell; w && !form; w = w->parentWidget())
            form = qobject_cast<HDMarketingView *>(w);
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        typeKeys(edit, text);
        testkit::closeKeyboard(edit);
        // A closing field may ask the form to be laid out again: the next field is the new one.
        ASSERT_TRUE(testkit::waitUntil([form] { return !form || !form->isRebuildPending(); }));
        settlePages();
    }

    static SaleItem editLine(int64_t id, const QString &name, double prc, double member, double stock)
    {
        SaleItem s;
        s.product_id = id;
        s.product_sku_id = id * 10;
        s.product_name = name;
        s.unit_name = QStringLiteral("个");
        s.prc = prc;
        s.custom_prc2 = member;
        s.cur_stock = stock;
        return s;
    }
};

// Titles by operation; the set-up logs the route arguments it was opened with.
TEST_F(HDMarketingEdit, TitlesByOperation)
{
    struct Row {
        Operation op;
        int type;
        int64_t id;
        QString title;
    };
    QStringList logged;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logged](const QString &line) { logged << line.trimmed(); });
    struct Restore {
        ~Restore()
        {
            MineLogUtil::setConsoleSink({});
            MineLogUtil::setConsoleEnabled(false);
        }
    } restore;
    for (const Row &r : {Row{Operation::add, 1, 0, QStringLiteral("创建限时折扣")}, Row{Operation::add, 2, 0, QStringLiteral("创建满减活动")},
                         Row{Operation::modify, 1, 802, QStringLiteral("编辑满减活动")},
                         Row{Operation::copy, 1, 801, QStringLiteral("复制限时折扣")}}) {
        SCOPED_TRACE(r.title.toStdString());
        HDMarketingEditPage *page = openEditor(r.op, r.type, r.id);
        ASSERT_NE(page, nullptr);
        MarketingEditLogic *logic = page->logic();
        if (r.id) {
            ASSERT_TRUE(testkit::waitUntil([logic] { return !logic->marketing().activity_base.name.isEmpty(); }));
        }
        settlePages();
        EXPECT_EQ(page->titleText(), r.title);
        const QString args =
            QStringLiteral("argsargsargsargs 11--1-1-1-1{\"routerKey\":\"/hd_marketing_edit\",\"backToRouterKey\":\"\","
                           "\"transition\":\"ITransition.push\",\"where\":\"FromWhere.none\",\"remark\":\"\",\"tag\":\"\","
                           "\"params\":{\"id\":%1,\"type\":%2,\"operation\":\"%3\"}}")
                .arg(r.id)
                .arg(r.type)
                .arg(enumName(r.op));
        EXPECT_TRUE(logged.contains(args)) << logged.join(QLatin1Char('\n')).toStdString();
        logged.clear();
        if (r.op == Operation::copy) {
            const ActivityBase b = logic->marketing().activity_base;
            EXPECT_EQ(b.start_date, QStringLiteral("2026-12-15"));
            EXPECT_EQ(b.end_date, QStringLiteral("2026-12-15"));
            EXPECT_EQ(b.id, 0);
            EXPECT_NE(page->form()->findNamed(QStringLiteral("marketingStartDate")), nullptr);
            EXPECT_EQ(page->form()->nameCell()->field()->text(), QStringLiteral("零食限时88折"));
            shoot(QStringLiteral("marketing_edit_copy_discount.png"));
        }
        window.reset();
        settlePages();
        DI::reset();
        ChooseProductHelper::resetForTest();
    }
}

// Only editing for the web page: no repeat row, no time row, no "添加规则"; the rules stay.
TEST_F(HDMarketingEdit, OnlyEditHidesRepeatTimeAndAddRule)
{
    Marketing m = MarketingEditLogic::newActivity();
    m.activity_base.type = 2;
    m.activity_base.name = QStringLiteral("AI满减");
    m.activity_full_disc_rules.append(ActivityFullDiscRules{});
    HDMarketingEditPage *page = openEditor(Operation::onlyEditNoSave, 2, 0, m);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleText(), QStringLiteral("编辑满减活动"));
    HDMarketingView *form = page->form();
    EXPECT_EQ(form->findNamed(QStringLiteral("marketingEveryDay")), nullptr);
    EXPECT_EQ(form->findNamed(QStringLiteral("marketingStartTime")), nullptr);
    EXPECT_EQ(form->findNamed(QStringLiteral("marketingAddRule")), nullptr);
    EXPECT_NE(form->ruleCells(1).first, nullptr);
    EXPECT_NE(form->findNamed(QStringLiteral("marketingRuleDelete1")), nullptr);
}

// A full reduction typed through the form: the first rule has no delete icon, a rule not above the
// one before shows its error line, deleting that rule clears it, and "保存" creates the activity.
TEST_F(HDMarketingEdit, FullReductionThroughTheForm)
{
    HDMarketingEditPage *page = openEditor(Operation::add, 2);
    ASSERT_NE(page, nullptr);
    MarketingEditLogic *logic = page->logic();
    HDMarketingView *form = page->form();
    ASSERT_NE(editorOf(form->ruleCells(0).first), nullptr);
    EXPECT_EQ(editorOf(form->ruleCells(0).first)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->findNamed(QStringLiteral("marketingRuleDelete0")), nullptr);
    typeInto(form->nameCell(), QStringLiteral("满百减十"));
    typeInto(form->ruleCells(0).first, QStringLiteral("100"));
    typeInto(form->ruleCells(0).second, QStringLiteral("10"));
    ASSERT_TRUE(clickNamed(form, QStringLiteral("marketingAddRule")));
    settlePages();
    ASSERT_EQ(logic->marketing().activity_full_disc_rules.size(), 2);
    EXPECT_NE(form->findNamed(QStringLiteral("marketingRuleDelete1")), nullptr);
    typeInto(form->ruleCells(1).first, QStringLiteral("100"));
    typeInto(form->ruleCells(1).second, QStringLiteral("20"));
    EXPECT_EQ(form->ruleErrors(1).first, QStringLiteral("需大于上个规则的金额"));
    EXPECT_EQ(form->ruleErrors(1).second, QString());
    EXPECT_EQ(form->ruleErrors(0), qMakePair(QString(), QString()));
    shoot(QStringLiteral("marketing_edit_full_reduction.png"));

    ASSERT_TRUE(clickNamed(form, QStringLiteral("marketingRuleDelete1")));
    settlePages();
    ASSERT_EQ(logic->marketing().activity_full_disc_rules.size(), 1);
    EXPECT_EQ(form->ruleErrors(0), qMakePair(QString(), QString()));

    logic->chooser()->selectedProducts.set({editLine(3024, QStringLiteral("洗衣液"), 25, 0, 12)});

    logic->chooser()->onSure(); // the goods come through the chooser's "确定"
    settlePages();
    EXPECT_EQ(form->goodsView()->rowCount(), 1);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton, {}, page->saveButton()->rect().center());
    ASSERT_TRUE(waitCount(kActCreate, 1));
    const Json body = lastBody(kActCreate);
    EXPECT_EQ(body["activity_base"]["name"], "满百减十");
    EXPECT_EQ(body["activity_base"]["type"], 2);
    ASSERT_EQ(body["activity_full_disc_rules"].size(), 1u);
    EXPECT_DOUBLE_EQ(body["activity_full_disc_rules"][0]["full_amt"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(body["activity_full_disc_rules"][0]["reduce_amt"].get<double>(), 10.0);
    EXPECT_EQ(body["activity_full_disc_rules"][0]["seq"], 1);
    ASSERT_TRUE(testkit::waitUntil([this] { return !pops.isEmpty(); }));
}

// A rule's amounts are checked when the field's keyboard closes: on a touch till when its number
// panel goes (the confirm key or a tap beside it), elsewhere when the field is left. Typing checks
// nothing, so no error line is laid out under the clerk's fingers.
TEST_F(HDMarketingEdit, RuleAmountsAreCheckedWhenTheKeyboardCloses)
{
    enum class Close { sureKey, barrierTap, focusElsewhere };
    struct Row {
        const char *name;
        bool touch;
        Close close;
    };
    const bool touch = Global::instance().isTouchScreen;
    for (const Row &r : {Row{"the panel's confirm key", true, Close::sureKey}, Row{"a tap beside the panel", true, Close::barrierTap},
                         Row{"no touch screen: the field left", false, Close::focusElsewhere}}) {
        SCOPED_TRACE(r.name);
        Global::instance().isTouchScreen = r.touch;
        HDMarketingEditPage *page = openEditor(Operation::add, 2);
        ASSERT_NE(page, nullptr);
        HDMarketingView *form = page->form();
        typeInto(form->ruleCells(0).first, QStringLiteral("100"));
        page->logic()->addRule(); // the button's own taps are debounced across the rows
        ASSERT_TRUE(testkit::waitUntil([form] { return !form->isRebuildPending(); }));
        settlePages();
        QLineEdit *edit = editorOf(form->ruleCells(1).first);
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(testkit::openNumberPanel() != nullptr, r.touch);
        typeKeys(edit, QStringLiteral("50"));
        settlePages();
        EXPECT_EQ(form->ruleCells(1).first->findChild<QLineEdit *>(), edit) << "the field typed in stays";
        EXPECT_EQ(form->ruleErrors(1).first, QString());
        switch (r.close) {
        case Close::sureKey: {
            NumberKeyboardOverlay *overlay = testkit::openNumberPanel();
            ASSERT_NE(overlay, nullptr);
            auto *keys = overlay->findChild<INumberKeyboardView *>();
            ASSERT_NE(keys, nullptr);
            QTest::mouseClick(keys, Qt::LeftButton, {}, keys->keyRect(QStringLiteral("sure")).center().toPoint());
            break;
        }
        case Close::barrierTap:
        case Close::focusElsewhere: testkit::closeKeyboard(edit); break;
        }
        ASSERT_TRUE(testkit::waitUntil([form] { return !form->isRebuildPending(); }));
        settlePages();
        EXPECT_EQ(testkit::openNumberPanel(), nullptr);
        EXPECT_EQ(form->ruleErrors(1).first, QStringLiteral("需大于上个规则的金额"));
        EXPECT_DOUBLE_EQ(page->logic()->marketing().activity_full_disc_rules[1].full_amt, 50.0);
        window.reset();
        settlePages();
        DI::reset();
        ChooseProductHelper::resetForTest();
    }
    Global::instance().isTouchScreen = touch;
}

// A time-limited discount: the discount typed, weekly days ticked 周五 then 周一, all un-ticked
// refused on save.
TEST_F(HDMarketingEdit, DiscountAndWeekDays)
{
    HDMarketingEditPage *page = openEditor(Operation::add, 1);
    ASSERT_NE(page, nullptr);
    MarketingEditLogic *logic = page->logic();
    HDMarketingView *form = page->form();
    ASSERT_NE(form->discCell(), nullptr);
    ASSERT_NE(editorOf(form->discCell()), nullptr);
    EXPECT_EQ(editorOf(form->discCell())->text(), QString());
    typeInto(form->nameCell(), QStringLiteral("周末"));
    typeInto(form->discCell(), QStringLiteral("88.5"));
    EXPECT_EQ(logic->marketing().activity_base.disc, std::optional<double>(88.5));
    // The name and the scope stand side by side, the scope under the name when too narrow.
    {
        QWidget *fields = form->findNamed(QStringLiteral("marketingBasicFields"));
        ASSERT_NE(fields, nullptr);
        ASSERT_NE(fields->layout(), nullptr);
        EXPECT_GT(fields->layout()->heightForWidth(400), fields->layout()->heightForWidth(1200));
    }
    // A stored discount shows as its plain number: 88 as 88.0.
    logic->marketing.update([](Marketing &m) { m.activity_base.disc = 88.0; });
    settlePages();
    ASSERT_NE(editorOf(form->discCell()), nullptr);
    EXPECT_EQ(editorOf(form->discCell())->text(), QStringLiteral("88.0"));
    const int rebuilds = form->rebuildCount();
    ASSERT_TRUE(clickNamed(form, QStringLiteral("marketingEveryDay"))); // already ticked: nothing changes
    settlePages();
    EXPECT_EQ(logic->marketing().activity_base.repeat_type, 1);
    EXPECT_EQ(form->rebuildCount(), rebuilds);
    ASSERT_TRUE(clickNamed(form, QStringLiteral("marketingWeekly")));
    settlePages();
    EXPECT_EQ(logic->marketing().activity_base.repeat_type, 2);
    ASSERT_NE(form->weekBar(), nullptr);
    form->weekBar()->toggle(4);
    form->weekBar()->toggle(0);
    EXPECT_EQ(logic->marketing().activity_base.repeat_week_days, QStringLiteral("5,1"));
    shoot(QStringLiteral("marketing_edit_discount.png"));
    form->weekBar()->toggle(4);
    form->weekBar()->toggle(0);
    EXPECT_EQ(logic->marketing().activity_base.repeat_week_days, QString());
    logic->chooser()->selectedProducts.set({editLine(3012, QStringLiteral("薯片"), 6.5, 0, 12)});
    logic->chooser()->onSure(); // the goods come through the chooser's "确定"
    QTest::mouseClick(page->saveButton(), Qt::LeftButton, {}, page->saveButton()->rect().center());
    EXPECT_EQ(toast(), QStringLiteral("请选择重复的星期"));
    EXPECT_EQ(cloud.requestCount(kActCreate), 0u);
}

// The goods table: member price 0 shows nothing, stock 12 shows 12.0; the delete icon removes the
// line and its goods entry.
TEST_F(HDMarketingEdit, GoodsTableRowsAndDelete)
{
    HDMarketingEditPage *page = openEditor(Operation::add, 1);
    ASSERT_NE(page, nullptr);
    MarketingEditLogic *logic = page->logic();
    EXPECT_EQ(HDMarketingEditProductCell::texts(editLine(1, QStringLiteral("可乐"), 3, 0, 12)),
              (QStringList{QStringLiteral("可乐"), QString(), QStringLiteral("个"), QStringLiteral("3.00"), QString(), QStringLiteral("12.0")}));
    EXPECT_EQ(HDMarketingEditProductCell::texts(editLine(1, QStringLiteral("可乐"), 3, 2.5, 0)).value(4), QStringLiteral("2.50"));
    // Stock as its plain number, never rounded to one place.
    for (const auto &[stock, shown] : {std::pair{12.345, "12.345"}, std::pair{100000.0, "100000.0"}, std::pair{-3.5, "-3.5"},
                                       std::pair{0.0, "0.0"}})
        EXPECT_EQ(HDMarketingEditProductCell::texts(editLine(1, QStringLiteral("可乐"), 3, 0, stock)).value(5), QString::fromUtf8(shown)) << stock;
    logic->chooser()->selectedProducts.set(
        {editLine(3012, QStringLiteral("薯片"), 6.5, 0, 12), editLine(3013, QStringLiteral("饼干"), 8, 7, 3)});
    logic->chooser()->onSure(); // the goods come through the chooser's "确定"
    ASSERT_EQ(logic->marketing().activity_products.size(), 2);
    settlePages();
    HDMarketingEditProductView *table = page->form()->goodsView();
    ASSERT_EQ(table->rowCount(), 2);
    // Pictures of the goods table at both window sizes.
    const QSize shown = window->size();
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        settlePages();
        page->form()->ensureWidgetVisible(table);
        shoot(QStringLiteral("marketing_edit_goods_%1.png").arg(size.width()));
    }
    window->resize(shown);
    settlePages();
    table = page->form()->goodsView();
    // One cell per line, its picture the network picture with the placeholder while it has none.
    ASSERT_EQ(table->cells().size(), 2);
    HDMarketingEditProductCell *second = table->cells()[1];
    EXPECT_EQ(second->index(), 1);
    EXPECT_EQ(second->line().product_id, 3013);
    ASSERT_NE(second->picture(), nullptr);
    EXPECT_TRUE(second->picture()->isShowingPlaceholder());
    QTest::mouseClick(second, Qt::LeftButton, {}, HDMarketingEditProductCell::deleteRect(second->rect()).center());
    settlePages();
    ASSERT_EQ(logic->chosenItems().size(), 1);
    EXPECT_EQ(logic->chosenItems()[0].product_id, 3012);
    ASSERT_EQ(logic->marketing().activity_products.size(), 1);
    EXPECT_EQ(logic->marketing().activity_products[0].product_id, 3012);
    // The form is built anew from the changed goods: read the table it shows now.
    EXPECT_EQ(page->form()->goodsView()->rowCount(), 1);
}

// The date fields open the range picker from today while the start is today or later, from the
// start when it lies in the past; the picked range and the end time's seconds land in the record.
TEST_F(HDMarketingEdit, DateAndTimePickers)
{
    HDMarketingEditPage *page = openEditor(Operation::add, 1);
    ASSERT_NE(page, nullptr);
    MarketingEditLogic *logic = page->logic();
    ASSERT_TRUE(clickNamed(page->form(), QStringLiteral("marketingEndDateTap")));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_FALSE(picks[0].times);
    EXPECT_EQ(picks[0].minDate, QDate(2026, 12, 15));
    picks[0].done(QStringLiteral("2026-12-01"), QStringLiteral("2028-01-31"));
    settlePages();
    EXPECT_EQ(logic->marketing().activity_base.start_date, QStringLiteral("2026-12-01"));
    EXPECT_EQ(logic->marketing().activity_base.end_date, QStringLiteral("2028-01-31"));
    ASSERT_TRUE(clickNamed(page->form(), QStringLiteral("marketingStartDateTap")));
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[1].minDate, QDate(2026, 12, 1));
    ASSERT_TRUE(clickNamed(page->form(), QStringLiteral("marketingStartTimeTap")));
    ASSERT_EQ(picks.size(), 3);
    EXPECT_TRUE(picks[2].times);
    picks[2].done(QStringLiteral("09:00:00"), QStringLiteral("18:30:00"));
    EXPECT_EQ(logic->marketing().activity_base.end_time, QStringLiteral("18:30:59"));
    EXPECT_EQ(logic->marketing().activity_base.start_time, QStringLiteral("09:00:00"));
}

// Editing a loaded activity and saving it untouched sends its goods as loaded; "取消" only closes.
TEST_F(HDMarketingEdit, ModifyUntouchedSendsTheGoodsAsLoaded)
{
    HDMarketingEditPage *page = openEditor(Operation::modify, 1, 802);
    ASSERT_NE(page, nullptr);
    MarketingEditLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->chosenItems().size() == 4; }));
    settlePages();
    EXPECT_EQ(page->form()->goodsView()->rowCount(), 4);
    const Json loaded = logic->marketing().toJson()["activity_products"];
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton, {}, page->cancelButton()->rect().center());
    EXPECT_EQ(pops.size(), 1);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton, {}, page->saveButton()->rect().center());
    ASSERT_TRUE(waitCount(kActUpdate, 1));
    EXPECT_EQ(lastBody(kActUpdate)["activity_products"], loaded);
    EXPECT_EQ(lastBody(kActUpdate)["id"], 802);
}

// Typing into a rule field of an activity with a thousand goods: each keystroke's handling.
TEST_F(HDMarketingEdit, TypingBesideAThousandGoods)
{
    HDMarketingEditPage *page = openEditor(Operation::add, 2);
    ASSERT_NE(page, nullptr);
    MarketingEditLogic *logic = page->logic();
    QList<SaleItem> lines;
    for (int i = 0; i < 1000; ++i)
        lines << editLine(100000 + i, QStringLiteral("商品%1").arg(i), 1 + i % 50, 0, i % 20);
    logic->chooser()->selectedProducts.set(lines);
    logic->chooser()->onSure(); // the goods come through the chooser's "确定"
    settlePages();
    ASSERT_EQ(page->form()->goodsView()->rowCount(), 1000);
    QLineEdit *edit = editorOf(page->form()->ruleCells(0).first);
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    const QString keys = QStringLiteral("1234567890");
    qint64 worst = 0, total = 0;
    for (const QChar c : keys) {
        const qint64 started = testkit::threadCpuNs();
        QTest::keyClick(edit, c.toLatin1());
        QApplication::processEvents();
        const qint64 us = (testkit::threadCpuNs() - started) / 1000;
        worst = std::max(worst, us);
        total += us;
    }
    RecordProperty("keystroke_worst_us", int(worst));
    RecordProperty("keystroke_mean_us", int(total / keys.size()));
    std::cout << "[ figures  ] rule field beside 1000 goods: mean " << total / keys.size() << " us, worst " << worst << " us\n";
    EXPECT_DOUBLE_EQ(logic->marketing().activity_full_disc_rules[0].full_amt, 1234567890.0);
    // The keystroke's work on the UI thread, far above the 16 ms aim: what it catches is a
    // keystroke that redoes every line.
    EXPECT_LT(worst, testkit::workBound(200000));
}

} // namespace
