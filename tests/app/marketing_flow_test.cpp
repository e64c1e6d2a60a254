// The marketing tab of the real frame against the sandbox's demo shop, as the owner works it: the
// running and upcoming counts, a time-limited discount on two goods for chosen week days made
// through the desktop form, found in the list and opened, one of its goods sold at the cashier at
// the activity price and, once "结束" is tapped, at full price; then a full reduction of three rules
// made, edited and copied. The sandbox runs on the machine's clock: the range picker answers with
// its dates, and the week days include its today.
#include "frame_flow_fixture.h"
#include "number_panel.h"

#include "ui/component/bar/i_multi_select_bar.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_page.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/marketing/common/marketing_edit_logic.h"
#include "ui/pages/marketing/common/marketing_ports.h"
#include "ui/pages/marketing/common/marketing_select_view.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/pages/marketing/hd/hd_marketing_edit_page.h"
#include "ui/pages/marketing/hd/hd_marketing_pages.h"
#include "ui/pages/shared/common_list_view.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>

namespace {

using frametest::FrameFlowFixture;

// The paths double as keys into the sandbox's record: count(), waitCount() and lastRequest() take
// them to find the requests the pages sent.
const std::string kMktFlowCreate = "/v1/baseinfo/activity/create";
const std::string kMktFlowUpdate = "/v1/baseinfo/activity/update";
const std::string kMktFlowFinish = "/v1/baseinfo/activity/finish";
const std::string kMktFlowList = "/v1/baseinfo/activity/query/list";
const std::string kMktFlowSale = "/v1/bill/sale/create";
// The price matters to the figures below: 80 percent of 8.50 is 6.80.
const QString kMktFlowOrangeCode = QStringLiteral("6962527601891"); // 橙汁饮料, 8.50

// Drives the marketing tab through the real frame: helpers look up the page now on screen, tap and
// type into it, and wait for the cloud or the logic to catch up. Only the range picker is
// replaced, as it is handed in through the ports.
class MarketingFlow : public FrameFlowFixture {
protected:
    // The range sheet answers as a person picks: dates from yesterday for a month on the sandbox's
    // own calendar, the hours as they stand. Handed to the marketing pages as they are made.
    void adjustPorts(StartupPorts &ports) override
    {
        // The base fills in its ports first; the other way round it could overwrite the picker set
        // here.
        FrameFlowFixture::adjustPorts(ports);
        ports.marketing.pickRange = [](const QString &begin, const QString &end, bool times, const QDate &,
                                       std::function<void(const QString &, const QString &)> done) {
            // When hours are asked for, they are handed back as they came, so the editor keeps its
            // own.
            if (times) {
                done(begin, end);
                return;
            }
            // Starting yesterday makes a new activity run at once, whatever the hour. With 10 June
            // as today the range is 9 June to 10 July.
            const QDate today = testkit::testToday();
            done(today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")), today.addDays(30).toString(QStringLiteral("yyyy-MM-dd")));
        };
    }
    void TearDown() override
    {
        FrameFlowFixture::TearDown();
    }

    // Null until the marketing tab has registered its logic. The waits below call this before the
    // tab is ready, so it asks the registry first.
    TabMarketingLogic *tab() const { return DI::isRegistered<TabMarketingLogic>() ? DI::find<TabMarketingLogic>() : nullptr; }
    // The tab has two forms: a split page with a list beside the open detail, and a full list
    // page. The split one is tried first, and null means that neither is showing. Ask again after
    // each step, as opening a row changes the form and with it the list.
    CommonListDetailView *shownList() const
    {
        if (auto *split = shown<HDMarketingDetailPage>())
            return split->list();
        auto *full = shown<HDMarketingListPage>();
        return full ? full->list() : nullptr;
    }
    // The same two-step lookup as shownList(), for the bar with the counts; a bar kept from before
    // a row was opened may belong to the other page.
    HDMarketingStatusBarView *shownStatus() const
    {
        if (auto *split = shown<HDMarketingDetailPage>())
            return split->statusBar();
        auto *full = shown<HDMarketingListPage>();
        return full ? full->statusBar() : nullptr;
    }
    // The add button of whichever form is showing, or null when the marketing tab is not in front.
    QWidget *shownAdd() const
    {
        if (auto *split = shown<HDMarketingDetailPage>())
            return split->addButton();
        auto *full = shown<HDMarketingListPage>();
        return full ? full->addButton() : nullptr;
    }
    // Searches only the items loaded for the status now selected, so an ended activity gives -1
    // while the running list is up. With two of the same name the first one is returned.
    int rowOf(const QString &name) const
    {
        const QList<MarketingListItem> rows = tab() ? tab()->items() : QList<MarketingListItem>();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].activity_base.name == name)
                return i;
        return -1;
    }
    // Gives 0 for a name that is not in the list, so compare the result only after rowOf() has
    // found it.
    int64_t idOf(const QString &name) const
    {
        const int row = rowOf(name);
        return row < 0 ? 0 : tab()->items()[row].activity_base.id;
    }

    // Keys as a person types them, Chinese included (QTest's key clicks take Latin-1 only).
    void typeIntoCell(QWidget *cell, const QString &text)
    {
        ASSERT_NE(cell, nullptr);
        // The name cell knows its own editor; for the other kinds of cell the first line edit
        // inside is taken.
        auto *named = qobject_cast<HDNormalInputCell *>(cell);
        QWidget *editor = named ? named->field()->editor() : static_cast<QWidget *>(cell->findChild<QLineEdit *>());
        ASSERT_NE(editor, nullptr);
        tap(editor);
        // Typing then replaces what stands there: 35 typed over 30 gives 35 and not 3035.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        // Each character goes out as a press and a release with no key code and the character as
        // its text, which is the part a text field inserts.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &release);
        }
        // The form is looked up while the cell is still there, because closing the keyboard may
        // rebuild the form and take the cell with it. The guarded pointer turns null if the form
        // goes too, and the wait below accepts that.
        QPointer<HDMarketingView> form;
        for (QWidget *w = cell; w && !form; w = w->parentWidget())
            form = qobject_cast<HDMarketingView *>(w);
        testkit::closeKeyboard(editor);
        // A closing amount field may have the form laid out again: the next cell is the new one.
        ASSERT_TRUE(testkit::waitUntil([form] { return !form || !form->isRebuildPending(); }));
        testkit::spin(30);
    }
    // A failed ASSERT here leaves only this helper and the test goes on, which is why the test
    // asks HasFatalFailure() after its longer steps.
    void tapNamed(QWidget *root, const QString &name)
    {
        QWidget *w = root ? root->findChild<QWidget *>(name) : nullptr;
        ASSERT_TRUE(w && w->isVisible()) << name.toStdString();
        tap(w);
    }

    // "新建活动", then the type picture: the editor of that type.
    HDMarketingEditPage *openNewEditor(const QString &picture)
    {
        tap(shownAdd());
        MarketingSelectView *dialog = nullptr;
        // ASSERT cannot be used in a function that returns a value, so a missing dialog is
        // reported with EXPECT and handed on as null. The caller has to check it.
        EXPECT_TRUE(testkit::waitUntil([&] { return (dialog = shown<MarketingSelectView>()) != nullptr; }));
        if (!dialog)
            return nullptr;
        testkit::spin(300); // the dialog's opening takes no taps
        tapNamed(dialog, picture);
        return waitEditor();
    }
    // Serves a new, an edited and a copied activity alike. Returns null when no editor appears in
    // time, and otherwise comes back only after the slide-in is over.
    HDMarketingEditPage *waitEditor()
    {
        HDMarketingEditPage *page = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] { return (page = shown<HDMarketingEditPage>()) != nullptr; }));
        testkit::spin(IBuildPage::kTransitionMs + 80);
        return page;
    }
    // One tap is enough for both dates, as the replaced picker answers with the begin and the end
    // together.
    void pickDates(HDMarketingEditPage *page) { tapNamed(page->form(), QStringLiteral("marketingStartDateTap")); }

    // "选择商品": the marketing chooser, a tap on each tile, "确定".
    void chooseGoods(HDMarketingEditPage *page, const QStringList &names)
    {
        tapNamed(page->form(), QStringLiteral("marketingChooseGoods"));
        HDChooseProductPage *chooser = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (chooser = shown<HDChooseProductPage>()) != nullptr; }));
        // The logic is found by bill type, so this is the chooser opened for marketing.
        ChooseProductLogic *logic = ChooseProductHelper::findChooseProductLogic(BillType::marketing);
        ASSERT_NE(logic, nullptr);
        // Waits for goods to be there and for the loading to be over; the indexes looked up below
        // would shift if more arrived in between.
        ASSERT_TRUE(testkit::waitUntil([&] { return !logic->products().isEmpty() && !logic->isLoadingProducts(); }));
        testkit::spin(IBuildPage::kTransitionMs + 80);
        for (const QString &name : names) {
            // Stays at -1 when no product has the name, and the ASSERT after the loop then names
            // the missing one.
            int index = -1;
            for (int i = 0; i < logic->products().size(); ++i)
                if (logic->products()[i].name == name)
                    index = i;
            ASSERT_GE(index, 0) << name.toStdString();
            // A tile further down is first scrolled into view. Its rectangle is read only after
            // the pause, because the scrolling moves it.
            ICommonRefresher *grid = chooser->panel()->grid();
            grid->listView()->scrollTo(grid->model()->index(index, 0));
            testkit::spin(30);
            const QRect r = chooser->panel()->tileRect(index);
            ASSERT_TRUE(r.isValid()) << name.toStdString();
            tap(chooser->panel()->grid()->listView()->viewport(), r.center());
        }
        // A tap that missed, or that took back an earlier choice, would show here as a smaller
        // count before the chooser is closed.
        ASSERT_EQ(logic->selectedProducts().size(), names.size());
        tap(chooser->sureButton());
        ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDChooseProductPage>() == nullptr; }));
        testkit::spin(IBuildPage::kTransitionMs + 80);
    }

    // Saves and waits for the editor to close and the list to answer again.
    void saveEditor(HDMarketingEditPage *page, const std::string &path, size_t sent)
    {
        // Counted before the save, since the list may be asked for again as soon as the save is
        // answered; counted later, that request could be missed.
        const size_t lists = count(kMktFlowList);
        tap(page->saveButton());
        // The number is the total of requests to this path since the test began, not an increase:
        // the second create passes 2. On a failure the toast's text tells why the form refused.
        ASSERT_TRUE(waitCount(path, sent)) << toastText().toStdString();
        ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDMarketingEditPage>() == nullptr; }));
        ASSERT_TRUE(waitCount(kMktFlowList, lists + 1));
        ASSERT_TRUE(testkit::waitUntil([&] { return tab() && !tab()->items().isEmpty(); }));
        testkit::spin(IBuildPage::kTransitionMs + 80);
    }

    // A real click on a row of the list shown, in its first column.
    void tapRow(int row)
    {
        CommonListDetailView *list = shownList();
        ASSERT_NE(list, nullptr);
        QListView *view = list->currentList()->listView();
        // The rectangle is in the coordinates of the list's viewport, so the tap goes to the
        // viewport and not to the view around it.
        const QRect visual = view->visualRect(view->model()->index(row, 0));
        ASSERT_FALSE(visual.isEmpty());
        tap(view->viewport(), QPoint(visual.left() + 40, visual.center().y()));
    }
    HDMarketingDetailPage *openRow(const QString &name)
    {
        const int row = rowOf(name);
        EXPECT_GE(row, 0) << name.toStdString();
        if (row < 0)
            return nullptr;
        // Read before the tap, so the wait below can tell this activity's detail from one that was
        // already open on the split page.
        const int64_t id = tab()->items()[row].activity_base.id;
        tapRow(row);
        HDMarketingDetailPage *detail = nullptr;
        // Four things must hold: the page is up, it shows this id, the loading is over and the
        // goods are there. Checking the page alone would pass at once when another row's detail
        // was open.
        EXPECT_TRUE(testkit::waitUntil([&] {
            return (detail = shown<HDMarketingDetailPage>()) && tab()->marketing().activity_base.id == id && !tab()->detailLoading()
                   && !tab()->activityProducts().isEmpty();
        }, 8000));
        testkit::spin(80);
        return detail;
    }
    // "确定" of the open alert.
    void confirmAlert()
    {
        ICustomButton *ok = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (ok = alertButton(QStringLiteral("确定"))) != nullptr; }));
        // The same pause as for the type dialog, which takes no taps while it opens.
        testkit::spin(300);
        tap(ok);
    }

    // One orange scanned at the cashier and paid in cash: the sale the cloud was sent.
    Json sellOneOrange()
    {
        // Returns null JSON when the cashier or the payment view does not appear, so callers check
        // the number of items before they read an amount.
        HDTabCashierPage *cashier = openCashierTab();
        if (!cashier)
            return Json();
        CashierLogic *logic = DI::find<CashierLogic>();
        scan(kMktFlowOrangeCode);
        // Exactly one line, which also shows that nothing was left over from the sale before.
        EXPECT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; }));
        EXPECT_TRUE(testkit::waitUntil([&] { return cashier->bottomBar() && cashier->bottomBar()->collectButton(); }));
        testkit::spin(50);
        // Taken before the payment starts, as the helper runs twice and each run waits for one
        // sale more than there was.
        const size_t sales = count(kMktFlowSale);
        tap(cashier->bottomBar()->collectButton());
        HDCollectMoneyView *collect = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
        if (!collect)
            return Json();
        testkit::spin(50);
        // Confirmed without an amount being typed by the test.
        collect->tapCashKey(QStringLiteral("sure"));
        EXPECT_TRUE(waitCount(kMktFlowSale, sales + 1));
        // Both the payment view and the success view have to be gone; one still open would lie
        // over the menu the test taps next.
        EXPECT_TRUE(testkit::waitUntil([&] { return shown<CashierSuccessView>() == nullptr && shown<HDCollectMoneyView>() == nullptr; }, 8000));
        testkit::spin(300);
        const auto sent = cloud.lastRequest(kMktFlowSale);
        return sent ? Json(sent->json()) : Json();
    }
    // Reads the first line only and needs one to be there; both callers have checked for exactly
    // one item.
    static double lineAmt(const Json &sale) { return Check::checkDoubleValue(sale["items"][0]["amt"]); }
};

// One long story in which each part builds on the one before: the discount has to run before it
// can be sold and ended, and the full reduction is made, edited, ended and only then copied. The
// request totals handed to the helpers count across the whole test, so a step put in between
// changes the numbers after it.
TEST_F(MarketingFlow, DiscountSoldAtTheCashierUntilFinishedThenFullReductionEditedAndCopied)
{
    openFrame();
    openMenu(QStringLiteral("营销"), MenuMark::marketing);
    // The demo shop starts with two running activities; the later checks for 3 and again 2 are
    // measured from here.
    ASSERT_TRUE(testkit::waitUntil([&] { return tab() && tab()->items().size() == 2 && shownStatus(); }));
    testkit::spin(80);
    // The ended label carries no number, unlike the other two.
    EXPECT_EQ(shownStatus()->labels(), (QStringList{QStringLiteral("已开始(2)"), QStringLiteral("未开始(1)"), QStringLiteral("已结束")}));

    // A time-limited discount of 80 on two drinks, today's week day and the next.
    HDMarketingEditPage *page = openNewEditor(QStringLiteral("icon_discount"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleText(), QStringLiteral("创建限时折扣"));
    typeIntoCell(page->form()->nameCell(), QStringLiteral("饮料周中8折"));
    typeIntoCell(page->form()->discCell(), QStringLiteral("80"));
    pickDates(page);
    tapNamed(page->form(), QStringLiteral("marketingWeekly"));
    // Qt counts the week days from Monday as 1 to Sunday as 7, while the tiles start at 0. On a
    // Wednesday, 3, the tiles are 2 and 3; on a Sunday, 7, they are 6 and 0, so the next day wraps
    // round to Monday.
    const int today = testkit::testToday().dayOfWeek();
    for (int tile : {today - 1, today % 7}) {
        IMultiSelectBar *week = page->form()->weekBar(); // the form may rebuild after a tick
        ASSERT_NE(week, nullptr);
        tap(week, week->tileRect(tile).center());
    }
    chooseGoods(page, {QStringLiteral("橙汁饮料"), QStringLiteral("绿茶饮料")});
    EXPECT_EQ(page->form()->goodsView()->rowCount(), 2);
    saveEditor(page, kMktFlowCreate, 1);
    // The helpers' ASSERTs end only the helpers, so the test has to stop itself before it reads a
    // request that may not have been sent.
    ASSERT_FALSE(HasFatalFailure());
    const Json created = cloud.lastRequest(kMktFlowCreate)->json();
    EXPECT_EQ(created["activity_base"]["repeat_type"], 2);
    // The days are sent with the same numbers Qt uses: "3,4" on a Wednesday. On a Sunday the text
    // is "7,1", in this order and not sorted.
    EXPECT_EQ(created["activity_base"]["repeat_week_days"], QStringLiteral("%1,%2").arg(today).arg(today % 7 + 1).toStdString());
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(created["activity_base"]["disc"]), 80.0);
    EXPECT_EQ(created["activity_products"].size(), 2u) << created.dump();
    // Yesterday, as the replaced picker answered.
    EXPECT_EQ(created["activity_base"]["start_date"], testkit::testDay(-1).toStdString());

    // Found in the running list, its counts up by one, and opened.
    ASSERT_TRUE(testkit::waitUntil([&] { return rowOf(QStringLiteral("饮料周中8折")) >= 0; }))
        << tab()->items().size() << " " << cloud.lastRequest(kMktFlowList)->json().dump() << " " << shownStatus()->labels().join('|').toStdString();
    EXPECT_EQ(shownStatus()->labels().value(0), QStringLiteral("已开始(3)"));
    HDMarketingDetailPage *detail = openRow(QStringLiteral("饮料周中8折"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(tab()->activityProducts().size(), 2);
    // Kept to make sure further down that the tab still has this activity open after the visit to
    // the cashier.
    const int64_t discountId = tab()->marketing().activity_base.id;

    // At the cashier the orange goes at 6.80.
    Json sale = sellOneOrange();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(sale["items"].size(), 1u) << sale.dump();
    // 80 means that 80 percent is paid: 8.50 times 0.8 is 6.80. The small tolerance takes up the
    // rounding of binary fractions.
    EXPECT_NEAR(lineAmt(sale), 6.80, 1e-9);
    EXPECT_NEAR(Check::checkDoubleValue(sale["base"]["total_amt"]), 6.80, 1e-9);

    // "结束" on its detail; the next orange goes at 8.50.
    openMenu(QStringLiteral("营销"), MenuMark::marketing);
    ASSERT_TRUE(testkit::waitUntil([&] { return (detail = shown<HDMarketingDetailPage>()) != nullptr; }));
    // Makes certain that the button tapped next ends the discount and not another activity.
    ASSERT_EQ(tab()->marketing().activity_base.id, discountId);
    testkit::spin(80);
    tap(detail->findButton(QStringLiteral("结束")));
    confirmAlert();
    ASSERT_TRUE(waitCount(kMktFlowFinish, 1));
    // Both the detail and the count have to follow: the status becomes 3 and the running count
    // falls from 3 back to 2. Selling before that could still meet the old price.
    ASSERT_TRUE(testkit::waitUntil([&] { return tab()->marketing().activity_base.status == 3 && tab()->onGoingNum() == 2; }));
    sale = sellOneOrange();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(sale["items"].size(), 1u) << sale.dump();
    // The same orange at its full price, with no change on the cashier's side but the ended
    // activity.
    EXPECT_NEAR(lineAmt(sale), 8.50, 1e-9);
    EXPECT_NEAR(Check::checkDoubleValue(sale["base"]["total_amt"]), 8.50, 1e-9);

    // A full reduction with three rules.
    openMenu(QStringLiteral("营销"), MenuMark::marketing);
    ASSERT_TRUE(testkit::waitUntil([&] { return shownAdd() != nullptr; }));
    page = openNewEditor(QStringLiteral("icon_full_discount"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleText(), QStringLiteral("创建满减活动"));
    typeIntoCell(page->form()->nameCell(), QStringLiteral("咖啡满减三档"));
    pickDates(page);
    // Pairs of the amount to reach and the amount taken off, in rising order: from 50 it is 5,
    // from 100 it is 12, from 200 it is 30.
    const double rules[3][2] = {{50, 5}, {100, 12}, {200, 30}};
    for (int i = 0; i < 3; ++i) {
        // The form opens with one empty rule, so only the second and third need a new row.
        if (i > 0)
            tapNamed(page->form(), QStringLiteral("marketingAddRule"));
        testkit::spin(30);
        // The cells are asked for again for each field, because finishing one amount may lay the
        // form out anew and leave older pointers dangling.
        typeIntoCell(page->form()->ruleCells(i).first, QString::number(rules[i][0]));
        typeIntoCell(page->form()->ruleCells(i).second, QString::number(rules[i][1]));
    }
    chooseGoods(page, {QStringLiteral("速溶咖啡")});
    saveEditor(page, kMktFlowCreate, 2);
    ASSERT_FALSE(HasFatalFailure());
    const Json full = cloud.lastRequest(kMktFlowCreate)->json();
    ASSERT_EQ(full["activity_full_disc_rules"].size(), 3u) << full.dump();
    // The rules have to arrive in the order they were typed, as they are compared by position.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(Check::checkDoubleValue(full["activity_full_disc_rules"][i]["full_amt"]), rules[i][0]);
        EXPECT_DOUBLE_EQ(Check::checkDoubleValue(full["activity_full_disc_rules"][i]["reduce_amt"]), rules[i][1]);
    }

    // Opened from the list and edited: the top reduction becomes 35.
    ASSERT_TRUE(testkit::waitUntil([&] { return rowOf(QStringLiteral("咖啡满减三档")) >= 0; }));
    // Taken from the list and compared below with the id the update sends, which shows that the
    // edit went to this activity.
    const int64_t fullId = idOf(QStringLiteral("咖啡满减三档"));
    detail = openRow(QStringLiteral("咖啡满减三档"));
    ASSERT_NE(detail, nullptr);
    tap(detail->findButton(QStringLiteral("编辑")));
    page = waitEditor();
    ASSERT_NE(page, nullptr);
    // The goods come in after the editor has opened; the later check that the update sends the
    // same goods depends on waiting for them.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->logic()->chosenItems().size() == 1; }, 8000));
    testkit::spin(80);
    EXPECT_EQ(page->titleText(), QStringLiteral("编辑满减活动"));
    // Index 2 is the third rule; its 30 is selected and typed over.
    typeIntoCell(page->form()->ruleCells(2).second, QStringLiteral("35"));
    saveEditor(page, kMktFlowUpdate, 1);
    ASSERT_FALSE(HasFatalFailure());
    const Json edited = cloud.lastRequest(kMktFlowUpdate)->json();
    EXPECT_EQ(edited["id"], fullId);
    ASSERT_EQ(edited["activity_full_disc_rules"].size(), 3u);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(edited["activity_full_disc_rules"][2]["reduce_amt"]), 35.0);
    // The goods were not touched, and the update still has to send them exactly as the create did.
    EXPECT_EQ(edited["activity_products"], full["activity_products"]);

    // Ended from its detail, found in the ended list and copied from there.
    ASSERT_TRUE(testkit::waitUntil([&] { return (detail = shown<HDMarketingDetailPage>()) && tab()->marketing().activity_base.id == fullId
                                                && !tab()->detailLoading(); }));
    testkit::spin(80);
    tap(detail->findButton(QStringLiteral("结束")));
    confirmAlert();
    ASSERT_TRUE(waitCount(kMktFlowFinish, 2));
    // Waits until the row has left the running list. Otherwise the search in the ended list below
    // could be satisfied by the old rows before the new ones arrive.
    ASSERT_TRUE(testkit::waitUntil([&] { return rowOf(QStringLiteral("咖啡满减三档")) < 0; }));
    const size_t lists = count(kMktFlowList);
    // Counted from 0, so this is the third label, the ended activities.
    shownStatus()->tap(2);
    ASSERT_TRUE(waitCount(kMktFlowList, lists + 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return rowOf(QStringLiteral("咖啡满减三档")) >= 0; }));
    testkit::spin(80);
    detail = openRow(QStringLiteral("咖啡满减三档"));
    ASSERT_NE(detail, nullptr);
    // An ended activity can only be copied; editing and ending are no longer offered.
    EXPECT_EQ(detail->buttonTexts(), QStringList{QStringLiteral("复制")});
    tap(detail->findButton(QStringLiteral("复制")));
    page = waitEditor();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return page->logic()->chosenItems().size() == 1; }, 8000));
    testkit::spin(80);
    EXPECT_EQ(page->titleText(), QStringLiteral("复制满减活动"));
    // The copy starts from the edited activity with all three rules, before anything is typed.
    EXPECT_EQ(page->logic()->marketing().activity_full_disc_rules.size(), 3);
    // The copy gets its dates from the picker again before it is saved.
    pickDates(page);
    saveEditor(page, kMktFlowCreate, 3);
    ASSERT_FALSE(HasFatalFailure());
    const Json copied = cloud.lastRequest(kMktFlowCreate)->json();
    // No id is sent, so the cloud makes a new activity and leaves the ended one as it is.
    EXPECT_TRUE(copied["activity_base"]["id"].is_null());
    EXPECT_EQ(copied["activity_base"]["name"], "咖啡满减三档");
    ASSERT_EQ(copied["activity_full_disc_rules"].size(), 3u);
    // The edited 35 and not the first 30: the copy is taken from the latest state.
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(copied["activity_full_disc_rules"][2]["reduce_amt"]), 35.0);
    EXPECT_EQ(copied["activity_products"], full["activity_products"]);
    // Still the one update from the edit, so saving the copy went through the create path alone.
    EXPECT_EQ(count(kMktFlowUpdate), 1u);
}

} // namespace
