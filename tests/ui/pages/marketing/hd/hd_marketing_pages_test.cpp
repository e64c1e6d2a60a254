// The marketing tab offscreen over its real controller and the demo shop: the desktop status tabs,
// list with its row buttons, split detail of both types, finishing and the rights; then the phone
// pages by their routes and the week sheet.
#include "../marketing_pages_fixture.h"
#include "common/utils/mono_clock.h"
#include "animations.h"
#include "work_clock.h"

#include "common/style/i_colors.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/pages/marketing/common/marketing_widgets.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/marketing/common/marketing_page_steps.h"
#include "ui/pages/marketing/common/marketing_select_view.h"
#include "ui/pages/marketing/hd/hd_marketing_edit_page.h"
#include "ui/pages/marketing/hd/hd_marketing_pages.h"
#include "ui/pages/marketing/mobile/mobile_marketing_pages.h"
#include "ui/pages/bill/common/common_product_items_view.h"

#include <QImage>
#include <QLineEdit>

#include <QListView>
#include <QScrollBar>
#include <iostream>

namespace {

using namespace marketingtest;

class HDMarketingPages : public MarketingPagesFixture {
protected:
    TabMarketingLogic *openTab()
    {
        openWindow(QStringLiteral("/hd_tab_marking"));
        TabMarketingLogic *logic = TabMarketingLogic::obtain(ports);
        EXPECT_TRUE(testkit::waitUntil([logic] { return logic->items().size() == 2; }));
        settlePages();
        return logic;
    }

    // A real click on row i of the list shown now, in its first column.
    void clickRow(CommonListDetailView *list, int i)
    {
        ASSERT_NE(list, nullptr);
        QListView *view = list->currentList()->listView();
        ASSERT_NE(view, nullptr);
        const QRect r = view->visualRect(view->model()->index(i, 0));
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
    }

    HDMarketingDetailPage *waitDetail(TabMarketingLogic *logic, int64_t id)
    {
        EXPECT_TRUE(testkit::waitUntil([this] { return find<HDMarketingDetailPage>() != nullptr; }));
        EXPECT_TRUE(testkit::waitUntil(
            [logic, id] { return logic->marketing().activity_base.id == id && !logic->detailLoading() && !logic->activityProducts().isEmpty(); },
            8000));
        settlePages();
        return find<HDMarketingDetailPage>();
    }

    static Marketing hdMarketingOf(int64_t status)
    {
        Marketing m;
        m.activity_base.id = 9;
        m.activity_base.status = status;
        m.activity_base.type = 1;
        return m;
    }
};

// The tab loads running activities once, shows the counts and the add button; the third tab asks
// for ended ones and shows "已结束" without a count.
TEST_F(HDMarketingPages, TabListAndStatusTabs)
{
    TabMarketingLogic *logic = openTab();
    auto *list = find<HDMarketingListPage>();
    ASSERT_NE(list, nullptr);
    testkit::spin(300);
    EXPECT_EQ(cloud.requestCount(kActList), 1u);
    EXPECT_EQ(list->statusBar()->labels(), (QStringList{QStringLiteral("已开始(2)"), QStringLiteral("未开始(1)"), QStringLiteral("已结束")}));
    EXPECT_NE(list->addButton(), nullptr);
    const HDCommonListCell row = list->list()->rows(true)->row(0);
    ASSERT_EQ(row.items.size(), 5);
    EXPECT_EQ(row.items[1].text, QStringLiteral("满减"));
    EXPECT_EQ(row.items[3].text, QStringLiteral("进行中"));
    shoot(QStringLiteral("marketing_list.png"));

    list->statusBar()->tap(2);
    ASSERT_TRUE(waitCount(kActList, 2));
    EXPECT_EQ(lastBody(kActList)["status"], 3);
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->items().size() == 1 && logic->items()[0].id == 804; }));
    EXPECT_EQ(logic->statusIndex(), 2);
    EXPECT_EQ(list->statusBar()->tabBar()->selectedIndex(), 2);
    const HDCommonListCell ended = list->list()->rows(true)->row(0);
    EXPECT_EQ(ended.items[3].text, QStringLiteral("已结束"));
    EXPECT_EQ(HDMarketingListCell::operations(logic->items()[0]), QStringList{QStringLiteral("复制")});
}

// Typing two characters within the pause asks once with both; submitting asks at once.
TEST_F(HDMarketingPages, SearchAsksOncePerPause)
{
    TabMarketingLogic *logic = openTab();
    auto *list = find<HDMarketingListPage>();
    QLineEdit *edit = list->searchBar()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    typeKeys(edit, QStringLiteral("零食"));
    EXPECT_EQ(cloud.requestCount(kActList), 1u);
    ASSERT_TRUE(waitCount(kActList, 2));
    testkit::spin(400); // a second pending search would have fired by now
    EXPECT_EQ(cloud.requestCount(kActList), 2u);
    EXPECT_EQ(lastBody(kActList)["fuzzy_name"], "零食");
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->items().size() == 1 && logic->items()[0].id == 801; }));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(waitCount(kActList, 3));
}

// Which buttons a user sees by the marketing rights: the desktop row of a running and an ended
// activity, the detail's buttons and the add button.
TEST_F(HDMarketingPages, ButtonsFollowTheRights)
{
    struct Row {
        std::vector<AuthNumber> rights;
        QStringList running, ended, detailRunning, detailEnded;
        bool add;
    };
    const QString edit = QStringLiteral("编辑"), end = QStringLiteral("结束"), copy = QStringLiteral("复制");
    const std::vector<Row> rows = {
        {{AuthNumber::marketingSee}, {}, {}, {}, {}, false},
        // The row's "编辑" follows the add right, the detail's the modify right.
        {{AuthNumber::marketingSee, AuthNumber::marketingAdd}, {edit}, {copy}, {}, {copy}, true},
        {{AuthNumber::marketingSee, AuthNumber::marketingModify}, {}, {}, {edit}, {}, false},
        {{AuthNumber::marketingSee, AuthNumber::marketingEnd}, {end}, {}, {end}, {}, false},
        {{AuthNumber::marketingSee, AuthNumber::marketingAdd, AuthNumber::marketingEnd}, {edit, end}, {copy}, {end}, {copy}, true},
        {{AuthNumber::marketingSee, AuthNumber::marketingAdd, AuthNumber::marketingModify, AuthNumber::marketingEnd},
         {edit, end}, {copy}, {end, edit}, {copy}, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.rights.size());
        onlyRights(r.rights);
        EXPECT_EQ(HDMarketingListCell::operations(hdMarketingOf(2)), r.running);
        EXPECT_EQ(HDMarketingListCell::operations(hdMarketingOf(1)), r.running);
        EXPECT_EQ(HDMarketingListCell::operations(hdMarketingOf(3)), r.ended);
        EXPECT_EQ(HDMarketingListCell::operations(hdMarketingOf(0)), r.ended); // status 0 counts as ended
        EXPECT_EQ(marketingDetailActions(hdMarketingOf(2)), r.detailRunning);
        EXPECT_EQ(marketingDetailActions(hdMarketingOf(3)), r.detailEnded);
        HDMarketingListPage page(TabMarketingLogic::obtain(ports));
        EXPECT_EQ(page.addButton() != nullptr, r.add);
    }
}

// The operations cell runs its buttons and never opens the detail; a button the user may not use
// is not there to hit.
TEST_F(HDMarketingPages, RowButtonsOpenTheEditorOrFinish)
{
    TabMarketingLogic *logic = openTab();
    auto *list = find<HDMarketingListPage>();
    HDCommonListCell row = list->list()->rows(true)->row(1); // 801, running
    ASSERT_TRUE(bool(row.onCellTap));
    const int width = list->list()->currentList()->listView()->viewport()->width();
    const QRect cell = row.cellRects(QRect(0, 0, width, HDMarketingListCell::kFullHeight)).value(4);
    const QList<QRect> buttons = HDMarketingListCell::buttonRects(QRect(QPoint(0, 0), cell.size()), 2);
    EXPECT_TRUE(row.onCellTap(4, buttons[0].center(), QPoint()));
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0].routerKey, QStringLiteral("/hd_marketing_edit"));
    EXPECT_EQ(sendOf(jumps[0])->id, 801);
    EXPECT_EQ(sendOf(jumps[0])->operation, Operation::modify);
    answerConfirm = false;
    EXPECT_TRUE(row.onCellTap(4, buttons[1].center(), QPoint()));
    EXPECT_EQ(confirms, QStringList{QStringLiteral("确定结束当前活动吗？")});
    EXPECT_FALSE(row.onCellTap(1, QPoint(5, 5), QPoint()));
    EXPECT_TRUE(logic->isFullList());

    onlyRights({AuthNumber::marketingSee, AuthNumber::marketingEnd});
    row = list->list()->rows(true)->row(1);
    EXPECT_TRUE(row.onCellTap(4, HDMarketingListCell::buttonRects(QRect(QPoint(0, 0), cell.size()), 1)[0].center(), QPoint()));
    EXPECT_EQ(jumps.size(), 1);
    EXPECT_EQ(confirms.size(), 2);

    // A click in the operations cell beside the buttons is a click on the row: the detail opens.
    QListView *view = list->list()->currentList()->listView();
    const QRect r = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 2, r.top() + 4));
    ASSERT_NE(waitDetail(logic, 801), nullptr);
    EXPECT_EQ(logic->selectedIndex(), 1);
    EXPECT_EQ(jumps.size(), 1);
    EXPECT_EQ(confirms.size(), 2);
}

// A row click opens the split page with that row selected; the detail shows the full reduction
// with its rules and goods, then the time-limited discount picked in the short list; the close
// icon returns to the full list.
TEST_F(HDMarketingPages, SplitDetailOfBothTypes)
{
    TabMarketingLogic *logic = openTab();
    clickRow(find<HDMarketingListPage>()->list(), 0);
    HDMarketingDetailPage *detail = waitDetail(logic, 802);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(logic->selectedIndex(), 0);
    EXPECT_FALSE(detail->isLoadingShown());
    EXPECT_EQ(detail->titleText(), QStringLiteral("满减"));
    QStringList texts = detail->shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("日用品满50减5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("满50减5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("满100减12")));
    EXPECT_TRUE(texts.contains(QStringLiteral("适用顾客：全部顾客")));
    EXPECT_TRUE(texts.contains(QStringLiteral("时间段：") + logic->marketing().activity_base.start_time + QStringLiteral(" 至 ") +
                               logic->marketing().activity_base.end_time));
    ASSERT_TRUE(testkit::waitUntil([detail] {
        auto *goods = detail->body()->findChild<HDMarketingDetailProView *>();
        return goods && goods->cells().size() == 4;
    }));
    EXPECT_EQ(detail->buttonTexts(), (QStringList{QStringLiteral("结束"), QStringLiteral("编辑")}));
    shoot(QStringLiteral("marketing_detail_full_reduction.png"));

    clickRow(detail->list(), 1);
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->marketing().activity_base.id == 801 && !logic->detailLoading(); }, 8000));
    settlePages();
    EXPECT_EQ(logic->selectedIndex(), 1);
    EXPECT_EQ(detail->titleText(), QStringLiteral("限时折扣"));
    texts = detail->shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("折扣 88%")));
    EXPECT_TRUE(texts.contains(QStringLiteral("零食限时88折")));
    ASSERT_TRUE(testkit::waitUntil([detail] {
        auto *goods = detail->body()->findChild<HDMarketingDetailProView *>();
        return goods && goods->cells().size() == 3;
    }));
    shoot(QStringLiteral("marketing_detail_discount.png"));

    // A long name takes at most two lines, cut with an ellipsis; the bar code one line.
    {
        QList<ProductTransItem> rows = logic->activityProducts();
        ASSERT_FALSE(rows.isEmpty());
        rows[0].name = QStringLiteral("进口有机特级初榨橄榄油家庭装礼盒限量版附赠精美瓷瓶与木质托盘套装");
        rows[0].bar_code = QStringLiteral("6901234567892690123456789269012345678926901234567892");
        logic->activityProducts = rows;
        HDMarketingDetailProCell *cell = nullptr;
        ASSERT_TRUE(testkit::waitUntil([detail, &cell] {
            auto *goods = detail->body()->findChild<HDMarketingDetailProView *>();
            cell = goods && !goods->cells().isEmpty() ? goods->cells().first() : nullptr;
            return cell && cell->findChild<ICommonText *>(QStringLiteral("marketingGoodsName"));
        }));
        settlePages();
        auto *name = cell->findChild<ICommonText *>(QStringLiteral("marketingGoodsName"));
        auto *code = cell->findChild<ICommonText *>(QStringLiteral("marketingGoodsCode"));
        ASSERT_NE(code, nullptr);
        const int line = QFontMetrics(marketingFont(14)).height();
        EXPECT_GT(name->height(), line + 2);
        EXPECT_LT(name->height(), 3 * line);
        EXPECT_LT(code->height(), 2 * QFontMetrics(marketingFont(12)).height());
        shoot(QStringLiteral("marketing_detail_long_name.png"));
    }

    logic->detailLoading = true;
    EXPECT_TRUE(detail->isLoadingShown());
    logic->detailLoading = false;

    auto *lead = detail->rightPane()->findChild<QWidget *>(QStringLiteral("navLead"));
    ASSERT_NE(lead, nullptr);
    QTest::mouseClick(lead, Qt::LeftButton, {}, lead->rect().center());
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMarketingListPage>() != nullptr; }));
    EXPECT_TRUE(logic->isFullList());
}

// "结束" in the detail: after the confirmation the activity ends; the detail shows "复制" only and
// the list and its counts reload.
TEST_F(HDMarketingPages, FinishFromTheDetail)
{
    TabMarketingLogic *logic = openTab();
    clickRow(find<HDMarketingListPage>()->list(), 1);
    HDMarketingDetailPage *detail = waitDetail(logic, 801);
    ASSERT_NE(detail, nullptr);
    const size_t lists = cloud.requestCount(kActList);
    QWidget *end = detail->findButton(QStringLiteral("结束"));
    ASSERT_NE(end, nullptr);
    QTest::mouseClick(end, Qt::LeftButton, {}, end->rect().center());
    ASSERT_TRUE(waitCount(kActFinish, 1));
    EXPECT_EQ(lastBody(kActFinish)["id"], 801);
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->marketing().activity_base.status == 3 && !logic->detailLoading(); }, 8000));
    ASSERT_TRUE(waitCount(kActList, lists + 1));
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->onGoingNum() == 1; }));
    settlePages();
    EXPECT_EQ(detail->buttonTexts(), QStringList{QStringLiteral("复制")});
    EXPECT_EQ(detail->statusBar()->labels().value(0), QStringLiteral("已开始(1)"));
}

// "复制" on an ended row of either type opens the desktop editor with the copy; saving it creates a
// new activity with the original's rules and goods and leaves the original alone.
TEST_F(HDMarketingPages, CopyThroughTheDesktopForm)
{
    struct CopyCase {
        int64_t id;
        QString title;
        size_t goods;
    };
    for (const CopyCase &c : {CopyCase{804, QStringLiteral("复制限时折扣"), 2}, CopyCase{802, QStringLiteral("复制满减活动"), 4}}) {
        SCOPED_TRACE(c.title.toStdString());
        realJumps = true;
        TabMarketingLogic *logic = openTab();
        demo.answer(kActFinish, Json{{"id", c.id}}); // 804 is ended already
        const Json original = demo.answer(kActDetail, Json{{"id", c.id}})["data"];
        auto *list = find<HDMarketingListPage>();
        const size_t endedAsked = cloud.requestCount(kActList);
        list->statusBar()->tap(2);
        ASSERT_TRUE(waitCount(kActList, endedAsked + 1)); // the running list holds 802 too
        int at = -1;
        ASSERT_TRUE(testkit::waitUntil([logic, &c, &at] {
            for (int i = 0; i < logic->items().size(); ++i)
                if (logic->items()[i].id == c.id && logic->items()[i].activity_base.status == 3)
                    at = i;
            return at >= 0;
        }));
        settlePages();
        const HDCommonListCell row = list->list()->rows(true)->row(at);
        const int width = list->list()->currentList()->listView()->viewport()->width();
        const QRect cell = row.cellRects(QRect(0, 0, width, HDMarketingListCell::kFullHeight)).value(4);
        ASSERT_TRUE(row.onCellTap(4, HDMarketingListCell::buttonRects(QRect(QPoint(0, 0), cell.size()), 1)[0].center(), QPoint()));

        ASSERT_TRUE(testkit::waitUntil([this] { return find<HDMarketingEditPage>() != nullptr; }));
        HDMarketingEditPage *page = find<HDMarketingEditPage>();
        MarketingEditLogic *edit = page->logic();
        ASSERT_TRUE(testkit::waitUntil([edit, &c] { return edit->chosenItems().size() == int(c.goods); }, 8000))
            << edit->chosenItems().size() << " " << cloud.requestCount(kActGoods) << " "
            << (cloud.lastRequest(kActGoods) ? cloud.lastRequest(kActGoods)->json().dump() : std::string());
        settlePages();
        EXPECT_EQ(page->titleText(), c.title);
        EXPECT_EQ(page->form()->nameCell()->field()->text(), QString::fromStdString(original["activity_base"]["name"]));
        EXPECT_EQ(page->form()->goodsView()->rowCount(), int(c.goods));
        edit->toChooseDate(QStringLiteral("2099-12-31"), QStringLiteral("2099-12-01")); // not started on any day
        settlePages();
        const size_t lists = cloud.requestCount(kActList);
        const int notStarted = logic->notStartedNum();
        now = now.addSecs(2); // a new page's button may reuse the last one's tap-debounce mark
        MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
        QTest::mouseClick(page->saveButton(), Qt::LeftButton, {}, page->saveButton()->rect().center());
        ASSERT_TRUE(waitCount(kActCreate, 1)) << toast().toStdString();
        EXPECT_EQ(cloud.requestCount(kActUpdate), 0u);
        const Json body = lastBody(kActCreate);
        EXPECT_TRUE(body["activity_base"]["id"].is_null());
        EXPECT_EQ(body["activity_base"]["name"], original["activity_base"]["name"]);
        EXPECT_EQ(body["activity_base"]["type"], original["activity_base"]["type"]);
        EXPECT_EQ(body["activity_full_disc_rules"].size(), original["activity_full_disc_rules"].size());
        ASSERT_EQ(body["activity_products"].size(), c.goods);
        for (size_t i = 0; i < c.goods; ++i)
            EXPECT_EQ(body["activity_products"][i]["product_id"], original["activity_products"][i]["product_id"]);
        ASSERT_TRUE(waitCount(kActList, lists + 1));
        ASSERT_TRUE(testkit::waitUntil([logic, notStarted] { return logic->notStartedNum() == notStarted + 1; }));
        EXPECT_EQ(demo.answer(kActDetail, Json{{"id", c.id}})["data"], original);

        window.reset();
        settlePages();
        DI::reset();
        ChooseProductHelper::resetForTest();
        cloud.clearRequests();
    }
}

// The list a created activity refreshes takes the overlay away when its page arrives, the
// "创建活动成功" toast included.
TEST_F(HDMarketingPages, CreateToastGoesWithTheListsArrival)
{
    TabMarketingLogic *logic = openTab();
    auto *edit = DI::put(new MarketingEditLogic(ports));
    edit->initMarketingData(1);
    edit->operation = Operation::add;
    edit->toChangeName(QStringLiteral("周末水果9折"));
    edit->toChangeDisc(90.0);
    edit->toChooseDate(QStringLiteral("2099-12-31"), QStringLiteral("2026-01-01")); // running on the sandbox's own day
    SaleItem line;
    line.product_id = 3012;
    line.product_name = QStringLiteral("薯片");
    edit->chooser()->selectedProducts.set({line});
    edit->chooser()->onSure(); // the goods come through the chooser's "确定"
    const size_t lists = cloud.requestCount(kActList);
    edit->toSave();
    ASSERT_TRUE(waitCount(kActCreate, 1));
    ASSERT_TRUE(waitCount(kActList, lists + 1));
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->items().size() == 3; }));
    EXPECT_EQ(toast(), QString());
}

// The type dialog: a picture answers its side after the dialog closed; the close icon answers nothing.
TEST_F(HDMarketingPages, TypeDialog)
{
    openTab();
    struct Row {
        QString control, answer;
    };
    for (const Row &r : {Row{QStringLiteral("icon_discount"), QStringLiteral("left")},
                         Row{QStringLiteral("icon_full_discount"), QStringLiteral("right")},
                         Row{QStringLiteral("marketingSelectClose"), QString()}}) {
        SCOPED_TRACE(r.control.toStdString());
        QStringList answers;
        bool closed = false;
        ASSERT_NE(MarketingSelectView::show([&answers](const QString &a) { answers << a; }, [&closed] { closed = true; }), nullptr);
        settlePages();
        MarketingSelectView *view = nullptr;
        for (MarketingSelectView *v : window->findChildren<MarketingSelectView *>())
            if (v->isVisible())
                view = v; // a closed one may wait for its deletion
        ASSERT_NE(view, nullptr);
        if (r.control == QLatin1String("icon_discount"))
            shoot(QStringLiteral("marketing_type_dialog.png"));
        testkit::spin(300); // the dialog's opening transition takes no taps
        // The test clock stands still and an icon button's debounce mark is its icon's address, which
        // a new dialog may reuse: move the clock past the one-second tap debounce.
        now = now.addSecs(2);
        MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
        ASSERT_TRUE(clickNamed(view, r.control));
        ASSERT_TRUE(testkit::waitUntil([&closed] { return closed; }, 10000));
        EXPECT_EQ(answers, r.answer.isEmpty() ? QStringList() : QStringList{r.answer});
        settlePages();
    }
}

// Scrolling a list of ten thousand activities: the time of each frame's repaint.
TEST_F(HDMarketingPages, ScrollingTenThousandActivities)
{
    TabMarketingLogic *logic = openTab();
    QList<MarketingListItem> rows;
    rows.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        Marketing m;
        m.activity_base.id = 100000 + i;
        m.activity_base.name = QStringLiteral("活动%1").arg(i);
        m.activity_base.type = 1 + i % 2;
        m.activity_base.status = 1 + i % 3;
        m.activity_base.start_date = QStringLiteral("2026-12-01");
        m.activity_base.end_date = QStringLiteral("2026-12-31");
        rows << MarketingListItem(m);
    }
    logic->items.set(rows);
    emit logic->rebuild();
    settlePages();
    QListView *view = find<HDMarketingListPage>()->list()->currentList()->listView();
    ASSERT_NE(view, nullptr);
    // A large list comes in slices over the next turns of the loop.
    ASSERT_TRUE(testkit::waitUntil([view] { return view->model()->rowCount() >= 10000; })) << view->model()->rowCount();
    QScrollBar *bar = view->verticalScrollBar();
    qint64 worst = 0, total = 0;
    int frames = 0;
    for (int step = 0; step < 120; ++step) {
        const qint64 started = testkit::threadCpuNs();
        bar->setValue(bar->value() + bar->maximum() / 120);
        view->viewport()->repaint();
        const qint64 us = (testkit::threadCpuNs() - started) / 1000;
        worst = std::max(worst, us);
        total += us;
        ++frames;
    }
    RecordProperty("scroll_frame_worst_us", int(worst));
    RecordProperty("scroll_frame_mean_us", int(total / frames));
    std::cout << "[ figures  ] scrolling 10000 activities: mean " << total / frames << " us, worst " << worst << " us per frame\n";
    EXPECT_GT(bar->value(), bar->maximum() / 2);
    // The frame's work on the UI thread, far above the 16 ms aim: what it catches is a frame that
    // does work for every row.
    EXPECT_LT(worst, testkit::workBound(200000));
}

} // namespace

// ---- the phone-layout pages, by route ----

namespace {

using namespace marketingtest;

class MobileMarketingPages : public MarketingPagesFixture {
protected:
    static constexpr QSize kPhone{430, 900};
    QList<QList<QPair<QString, QString>>> menus;
    std::function<void(const QString &)> menuAnswer;
    QList<QList<int>> weekSheets;

    // The phone pages' menus and week sheet are recorded, so a case answers them.
    void swapPorts(MarketingPorts &h) override
    {
        h.showMenu = [this](const QList<QPair<QString, QString>> &entries, std::function<void(const QString &)> chosen) {
            menus.append(entries);
            menuAnswer = std::move(chosen);
        };
        h.showWeekSheet = [this](const QList<int> &days, std::function<void(const QList<int> &)>) { weekSheets.append(days); };
    }

    static QStringList mobileTexts(const QList<QPair<QString, QString>> &entries)
    {
        QStringList out;
        for (const auto &e : entries)
            out << e.first;
        return out;
    }
};

// The list by route: rows of running activities, the add icon for the owner, the more menu by
// status and rights, a row tap selecting the row and loading its detail.
TEST_F(MobileMarketingPages, ListByRoute)
{
    openWindow(QStringLiteral("/mobile_marketing_list"), kPhone);
    auto *page = find<MobileMarketingListPage>();
    ASSERT_NE(page, nullptr);
    TabMarketingLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->items().size() == 2; }));
    EXPECT_NE(page->addItem(), nullptr);
    settlePages();
    shoot(QStringLiteral("marketing_phone_list.png"));
    // A click on the bar's "+" asks the type and opens the editor for a new activity.
    {
        QWidget *add = page->findChild<QWidget *>(QStringLiteral("navTail_add"));
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        ASSERT_EQ(jumps.size(), 1);
        EXPECT_EQ(sendOf(jumps[0])->operation, Operation::add);
        EXPECT_EQ(sendOf(jumps[0])->type, 1); // "left": the full-reduction kind
        jumps.clear();
    }

    // The search bar is the controller's: its label is the controller's label, and clearing the
    // label empties it and reloads.
    {
        auto *bar = page->findChild<ISearchBar *>(QStringLiteral("marketingSearch"));
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(logic->searchBarController.setLabelText);
        logic->searchLabelText = QStringLiteral("零食");
        logic->searchBarController.setLabelText(logic->searchLabelText);
        EXPECT_EQ(bar->labelText(), QStringLiteral("零食"));
        const size_t lists = cloud.requestCount(kActList);
        bar->tapLabelClear();
        EXPECT_TRUE(logic->searchLabelText.isEmpty());
        ASSERT_TRUE(waitCount(kActList, lists + 1));
        ASSERT_TRUE(testkit::waitUntil([logic] { return logic->items().size() == 2; }));
        settlePages();
    }

    page->openMenu(logic->items()[0]);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(mobileTexts(menus[0]), (QStringList{QStringLiteral("编辑"), QStringLiteral("结束")}));
    menuAnswer(QStringLiteral("edit"));
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(sendOf(jumps[0])->operation, Operation::modify);
    EXPECT_EQ(sendOf(jumps[0])->id, logic->items()[0].id);

    // A tap on a row takes the desktop road: the row becomes the selected one of the narrow list and
    // its detail is loaded into the controller; no detail page is pushed.
    {
        QListView *view = page->list()->currentList()->listView();
        const QRect r = view->visualRect(view->model()->index(1, 0));
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.top() + 12));
    }
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->marketing().activity_base.id == 801 && !logic->detailLoading(); }, 8000));
    EXPECT_EQ(jumps.size(), 1);
    EXPECT_FALSE(logic->isPhone);
    EXPECT_FALSE(logic->isFullList());
    EXPECT_EQ(logic->selectedIndex(), 1);

    struct Row {
        std::vector<AuthNumber> rights;
        QStringList running, ended;
    };
    const QString edit = QStringLiteral("编辑"), end = QStringLiteral("结束"), copy = QStringLiteral("复制");
    for (const Row &r : {Row{{AuthNumber::marketingSee, AuthNumber::marketingModify}, {edit}, {}},
                         Row{{AuthNumber::marketingSee, AuthNumber::marketingEnd}, {end}, {}},
                         Row{{AuthNumber::marketingSee, AuthNumber::marketingAdd}, {}, {copy}},
                         Row{{AuthNumber::marketingSee}, {}, {}}}) {
        onlyRights(r.rights);
        Marketing running, ended;
        running.activity_base.status = 2;
        ended.activity_base.status = 3;
        EXPECT_EQ(mobileTexts(MobileMarketingListCell::menuEntries(running)), r.running);
        EXPECT_EQ(mobileTexts(MobileMarketingListCell::menuEntries(ended)), r.ended);
        EXPECT_EQ(MobileMarketingListCell::hasMore(running), !r.running.isEmpty());
        EXPECT_EQ(MobileMarketingListCell::hasMore(ended), !r.ended.isEmpty());
    }
    MobileMarketingListPage clerkPage(TabMarketingLogic::obtain(ports));
    EXPECT_EQ(clerkPage.addItem(), nullptr);
}

// The detail by route: the weekly activity's terms with "; " before the days, its status, the
// goods table, the buttons; while it loads only the loading item, no bottom bar.
TEST_F(MobileMarketingPages, DetailByRoute)
{
    TabMarketingLogic *logic = TabMarketingLogic::obtain(ports);
    logic->loadDetail(803);
    openWindow(QStringLiteral("/mobile_marketing_detail"), kPhone);
    auto *page = find<MobileMarketingDetailPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->marketing().activity_base.id == 803 && logic->activityProducts().size() == 2; }, 8000));
    settlePages();
    const QStringList texts = page->shownTexts();
    const ActivityBase b = logic->marketing().activity_base;
    EXPECT_TRUE(texts.contains(b.start_date + QStringLiteral(" 至 ") + b.end_date + QStringLiteral("; 周六，周日")));
    EXPECT_TRUE(texts.contains(QStringLiteral("店铺会员")));
    EXPECT_TRUE(texts.contains(QStringLiteral("未开始")));
    EXPECT_TRUE(texts.contains(QStringLiteral("折扣 90%")));
    auto *goods = qobject_cast<CommonProductItemsView *>(page->goodsView());
    ASSERT_NE(goods, nullptr);
    ASSERT_EQ(goods->rows().size(), 2);
    EXPECT_DOUBLE_EQ(goods->rows()[0].item.qty, 1.0);
    EXPECT_FALSE(goods->rows()[0].item.enable_delete);
    EXPECT_EQ(page->buttonTexts(), (QStringList{QStringLiteral("结束"), QStringLiteral("编辑")}));
    // The bottom bar is white with a line along its top.
    {
        QWidget *bar = page->bottomBar();
        ASSERT_NE(bar, nullptr);
        const QImage shot = bar->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() / 3, 0).rgb(), IColors::c_line().rgb());
        EXPECT_EQ(shot.pixelColor(shot.width() / 3, 3).rgb(), QColor(Qt::white).rgb());
    }
    shoot(QStringLiteral("marketing_phone_detail.png"));
    // Many rules wrap onto more lines inside the page's width, each line centred.
    {
        Marketing many = logic->marketing();
        many.activity_base.type = 2;
        many.activity_full_disc_rules.clear();
        for (int i = 1; i <= 8; ++i) {
            ActivityFullDiscRules r;
            r.full_amt = 1000 * i;
            r.reduce_amt = 100 * i + 0.5;
            many.activity_full_disc_rules << r;
        }
        logic->marketing = many;
        settlePages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        shoot(QStringLiteral("marketing_phone_detail_many_rules.png"));
        QWidget *pills = nullptr; // the header shown now, not the one it replaced
        for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("mobileMarketingPills")))
            if (w->isVisible())
                pills = w;
        ASSERT_NE(pills, nullptr);
        EXPECT_LE(pills->mapTo(page, QPoint(pills->width(), 0)).x(), page->width());
        EXPECT_GT(pills->height(), 2 * QFontMetrics(marketingFont(18)).height());
        EXPECT_TRUE(page->shownTexts().contains(QStringLiteral("满8000减800.5")));
    }
    logic->detailLoading = true;
    settlePages();
    EXPECT_TRUE(page->isLoadingShown());
    EXPECT_EQ(page->bottomBar(), nullptr);
}

// The editor by route: the week sheet's answers, the scope menu's tags, the first rule without a
// delete icon; confirming no day refuses the save.
TEST_F(MobileMarketingPages, EditorByRoute)
{
    openWindow(QStringLiteral("/hd_tab_marking"), kPhone);
    auto send = std::make_shared<MarketingEditSend>();
    send->operation = Operation::add;
    send->type = 2;
    push(SendArguments(QStringLiteral("/mobile_marketing_edit"), ITransition::push, FromWhere::none, QString(), QString(), send));
    auto *page = find<MobileMarketingEditPage>();
    ASSERT_NE(page, nullptr);
    MarketingEditLogic *logic = page->logic();
    EXPECT_EQ(page->titleText(), QStringLiteral("创建满减活动"));
    EXPECT_EQ(page->findNamed(QStringLiteral("marketingRuleDelete0")), nullptr);
    EXPECT_EQ(page->rowText(QStringLiteral("marketingRepeat")), QStringLiteral("每天"));
    QWidget *repeat = page->findNamed(QStringLiteral("marketingRepeat"));
    ASSERT_NE(repeat, nullptr);
    QWidget *hit = repeat->childAt(repeat->rect().center());
    QWidget *target = hit ? hit : repeat;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(repeat, repeat->rect().center()));
    ASSERT_EQ(weekSheets.size(), 1);
    EXPECT_EQ(weekSheets[0], (QList<int>{1, 2, 3, 4, 5, 6, 7}));

    page->weekChosen({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(logic->marketing().activity_base.repeat_type, 1);
    EXPECT_EQ(logic->marketing().activity_base.repeat_week_days, QStringLiteral("1, 2, 3, 4, 5, 6, 7"));
    page->weekChosen({1, 5});
    settlePages();
    EXPECT_EQ(logic->marketing().activity_base.repeat_type, 2);
    EXPECT_EQ(logic->marketing().activity_base.repeat_week_days, QStringLiteral("1, 5"));
    EXPECT_EQ(page->rowText(QStringLiteral("marketingRepeat")), QStringLiteral("周一，周五"));
    page->scopeChosen(QStringLiteral("memeber"));
    EXPECT_EQ(logic->marketing().activity_base.customer_scope_type, 2);
    page->scopeChosen(QStringLiteral("cancel"));
    EXPECT_EQ(logic->marketing().activity_base.customer_scope_type, 2);
    logic->addRule();
    settlePages();
    EXPECT_NE(page->findNamed(QStringLiteral("marketingRuleDelete1")), nullptr);
    // The amounts are number rows that empty themselves on focus.
    {
        auto *full = qobject_cast<INumberInputCell *>(page->findNamed(QStringLiteral("marketingFull1")));
        ASSERT_NE(full, nullptr);
        ASSERT_NE(full->findChild<QLineEdit *>(), nullptr);
        EXPECT_EQ(full->findChild<QLineEdit *>()->text(), QStringLiteral("0.00"));
        ASSERT_NE(page->findNamed(QStringLiteral("marketingReduce1")), nullptr);
        EXPECT_NE(qobject_cast<INumberInputCell *>(page->findNamed(QStringLiteral("marketingReduce1"))), nullptr);
    }
    SaleItem line;
    line.id = 77;
    line.product_id = 3024;
    line.product_name = QStringLiteral("洗衣液");
    line.prc = 25;
    logic->chooser()->selectedProducts.set({line});
    logic->chooser()->onSure(); // the goods come through the chooser's "确定"
    settlePages();
    // One goods row per line under "已选商品", with no table heading, column titles or sum row.
    {
        auto *goods = qobject_cast<CommonProductItemsView *>(page->findNamed(QStringLiteral("mobileMarketingEditGoods")));
        ASSERT_NE(goods, nullptr);
        ASSERT_EQ(goods->rows().size(), 1);
        EXPECT_EQ(goods->rows()[0].item.product_id, 77);
        EXPECT_DOUBLE_EQ(goods->rows()[0].item.qty, 1.0);
        EXPECT_TRUE(goods->rows()[0].item.enable_delete);
        EXPECT_DOUBLE_EQ(goods->rows()[0].item.max_custom_prc1, 25.0);
        EXPECT_EQ(goods->findChild<QWidget *>(QStringLiteral("billProductTitle")), nullptr);
        EXPECT_EQ(goods->findChild<QWidget *>(QStringLiteral("billProductBottom")), nullptr);
        EXPECT_EQ(goods->findChild<CommonListTitleView *>(), nullptr);
    }
    shoot(QStringLiteral("marketing_phone_edit.png"));
    page->weekChosen({});
    logic->toChangeName(QStringLiteral("周中满减"));
    logic->toChangeRule(0, 100.0, 10.0);
    logic->toChangeRule(1, 200.0, 30.0);
    // The save is the bar's "保存": a click on its bar button.
    QWidget *save = page->findChild<QWidget *>(QStringLiteral("navTail_save"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(page->saveItem()->parentWidget(), save);
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    EXPECT_EQ(toast(), QStringLiteral("请选择重复的星期"));
    EXPECT_EQ(cloud.requestCount(kActCreate), 0u);
    // The rules go out numbered as the form laid them out.
    page->weekChosen({3});
    settlePages();
    now = now.addSecs(2);
    MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    ASSERT_TRUE(waitCount(kActCreate, 1)) << toast().toStdString();
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kActCreate), 1u); // one click, one activity
    const Json body = lastBody(kActCreate);
    ASSERT_EQ(body["activity_full_disc_rules"].size(), 2u);
    EXPECT_EQ(body["activity_full_disc_rules"][0]["seq"], 1);
    EXPECT_EQ(body["activity_full_disc_rules"][1]["seq"], 2);
}

// A discount activity shows its discount as the desktop does: a plain number such as 85.0.
TEST_F(MobileMarketingPages, DiscountShowsAsAPlainNumber)
{
    openWindow(QStringLiteral("/hd_tab_marking"), kPhone);
    auto send = std::make_shared<MarketingEditSend>();
    send->operation = Operation::add;
    send->type = 1;
    push(SendArguments(QStringLiteral("/mobile_marketing_edit"), ITransition::push, FromWhere::none, QString(), QString(), send));
    auto *page = find<MobileMarketingEditPage>();
    ASSERT_NE(page, nullptr);
    for (const auto &[disc, text] : {std::pair{85.0, "85.0"}, std::pair{88.5, "88.5"}, std::pair{9.95, "9.95"}}) {
        page->logic()->toChangeDisc(disc);
        settlePages();
        auto *cell = qobject_cast<INumberInputCell *>(page->findNamed(QStringLiteral("marketingDisc")));
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->findChild<QLineEdit *>(), nullptr);
        EXPECT_EQ(cell->findChild<QLineEdit *>()->text(), QString::fromUtf8(text)) << disc;
    }
}

// The week sheet: ticks add and remove days; "确定" answers them sorted, "取消" answers nothing.
TEST_F(MobileMarketingPages, WeekSheet)
{
    openWindow(QStringLiteral("/hd_tab_marking"), kPhone);
    QList<QList<int>> answers;
    // "确定" answers while the sheet is still the top route, then closes it.
    Route *sheetRoute = nullptr;
    bool openAtAnswer = false;
    sheetRoute = MobileSelectWeekView::show({}, [&](const QList<int> &d) {
        answers << d;
        openAtAnswer = sheetRoute && sheetRoute->isCurrent();
    });
    ASSERT_NE(sheetRoute, nullptr);
    settlePages();
    auto *sheet = find<MobileSelectWeekView>();
    ASSERT_NE(sheet, nullptr);
    sheet->toggle(5);
    sheet->toggle(1);
    sheet->toggle(3);
    sheet->toggle(3);
    settlePages();
    ASSERT_TRUE(testkit::waitTransitionsDone()); // the sheet stands
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A separator line under each day.
    for (int d = 1; d <= 7; ++d) {
        QWidget *day = sheet->findChild<QWidget *>(QStringLiteral("weekDay%1").arg(d));
        auto *line = sheet->findChild<ILineSolid *>(QStringLiteral("weekDayLine%1").arg(d));
        ASSERT_NE(day, nullptr);
        ASSERT_NE(line, nullptr) << d;
        EXPECT_EQ(line->geometry().top(), day->geometry().bottom() + 1) << d;
        EXPECT_GT(line->lineRect().height(), 0) << d;
    }
    shoot(QStringLiteral("marketing_phone_week_sheet.png"));
    ASSERT_TRUE(clickNamed(sheet, QStringLiteral("weekConfirm")));
    settlePages();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], (QList<int>{1, 5}));
    EXPECT_TRUE(openAtAnswer);
    EXPECT_EQ(find<MobileSelectWeekView>(), nullptr);
    sheetRoute = nullptr;
    ASSERT_NE(MobileSelectWeekView::show({2}, [&answers](const QList<int> &d) { answers << d; }), nullptr);
    settlePages();
    sheet = find<MobileSelectWeekView>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(clickNamed(sheet, QStringLiteral("weekCancel")));
    settlePages();
    EXPECT_EQ(answers.size(), 1);
}

} // namespace
