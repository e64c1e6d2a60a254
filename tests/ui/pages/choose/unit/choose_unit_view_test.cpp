// The unit chooser on screen against the sandbox's demo shop: list, search, paging, picking,
// managing the units and a failed load.
#include "ui/pages/choose/unit/choose_unit_view.h"

#include "unit_chooser_fixture.h"
#include "answers.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_normal_text_field.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListView>
#include "pictures.h"
#include "animations.h"

namespace {

// Opens the real chooser panel or page on top of the fixture's window, taps and types on it, and
// compares what it shows with the requests the sandbox cloud has counted. The cloud answers from
// demo data unless a test overrides an answer or delays it. Request counts are cumulative within a
// test, so each wait names the total expected by then, starting with the load that opening causes.
// Choices come back through the send object's onTap into the fixture, and toasts and overlay
// dismissals are recorded there too.
const std::string kUnitListPath = "/v1/baseinfo/unit/query/list";

// Types a whole text into the search field, as an input method hands it over.
void unitSearchFor(QLineEdit *field, const QString &text)
{
    // In Qt setText emits textChanged but not textEdited, which is kept for user edits, so that
    // signal is emitted by hand.
    field->setText(text);
    emit field->textEdited(text);
}

// Adds helpers for opening, tapping and answering dialogs. Helpers that use ASSERT only leave
// themselves on a failure, not the calling test, so the tests check the outcome after them.
class UnitChooserScreen : public UnitChooserFixture {
protected:
    std::optional<QList<Unit>> picked;

    // Shows the panel, waits for the list request it causes and returns the view on top, or null
    // if there is none. The count is cumulative: with loadsBefore 0 it waits for request 1. EXPECT
    // is used because ASSERT cannot return from a function with a result.
    ChooseUnitView *openPanel(ChooseUnitSend send, size_t loadsBefore = 0)
    {
        // Only a selecting send without its own callback gets one. A managing send stays without,
        // which is what the tests of rows that select nothing rely on.
        if (!send.onTap && send.isSelect)
            send.onTap = [this](const QList<Unit> &u) { picked = u; };
        EXPECT_NE(ChooseUnitView::show(send), nullptr);
        EXPECT_TRUE(waitCount(kUnitListPath, loadsBefore + 1));
        settle();
        layout();
        return topWidget() ? topWidget()->findChild<ChooseUnitView *>() : nullptr;
    }
    static ChooseUnitSend selectSend(QList<Unit> current = {})
    {
        ChooseUnitSend s;
        s.isSelect = true;
        s.currentUnit = std::move(current);
        s.isShowMultipleUnit = true;
        return s;
    }
    // Gives null if the logic holds some other kind of controller.
    static RefreshController *rc(ChooseUnitView *v) { return dynamic_cast<RefreshController *>(v->logic()->refreshController.get()); }
    static QStringList rowNames(ChooseUnitView *v)
    {
        QStringList out;
        for (const Unit &u : v->listView()->rows())
            out << u.name;
        return out;
    }
    // Taps row i of the list, at x within the row (default: its left part).
    void tapRow(ChooseUnitView *v, int i, int x = 40)
    {
        // The tap goes to the viewport, since visualRect is given in viewport coordinates. Only x
        // is the caller's choice, which is how the edit and delete buttons inside a row are
        // reached.
        QListView *list = v->listView()->refresher()->listView();
        ASSERT_NE(list, nullptr);
        const QRect r = list->visualRect(list->model()->index(i, 0));
        ASSERT_TRUE(r.isValid());
        tap(list->viewport(), QPoint(x, r.center().y()));
        settle();
    }
    static QStringList shownTexts(QWidget *root)
    {
        QStringList out;
        // findChildren looks only at descendants, so the root is tested separately in case it is a
        // text itself.
        if (auto *t = qobject_cast<ICommonText *>(root))
            out << t->plainText();
        for (ICommonText *t : root->findChildren<ICommonText *>())
            out << t->plainText();
        return out;
    }
    // The "新增" alert: one input row.
    IMultiNormalTextFieldAlert *addAlert() const
    {
        return topWidget() ? topWidget()->findChild<IMultiNormalTextFieldAlert *>() : nullptr;
    }
    static QWidget *addAlertLine(IMultiNormalTextFieldAlert *a)
    {
        // Null unless the alert has exactly one row and that row is a plain input cell; callers
        // check for it.
        auto *cell = a && a->rowViews().size() == 1 ? qobject_cast<HDNormalInputCell *>(a->rowViews().first()) : nullptr;
        return cell ? cell->field()->editor() : nullptr;
    }
    // Types the name as a clerk does (an empty text clears the row) and taps "新增并选中".
    void answerAddAlert(const QString &text)
    {
        IMultiNormalTextFieldAlert *a = addAlert();
        ASSERT_NE(a, nullptr);
        QWidget *line = addAlertLine(a);
        ASSERT_NE(line, nullptr);
        // Selecting everything first makes the first typed character replace the old text. With an
        // empty text no character follows, so Backspace has to remove the selection.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        for (const QChar c : text) {
            // Characters such as "托" have no key code, so the event carries key 0 and the
            // character as its text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(line, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(line, &release);
        }
        tap(a->rightButton());
    }
    // The "编辑" alert.
    ITextFieldAlertView *nameAlert() const { return topWidget() ? topWidget()->findChild<ITextFieldAlertView *>() : nullptr; }
    void answerNameAlert(const QString &text)
    {
        ITextFieldAlertView *a = nameAlert();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->normalField(), nullptr);
        QWidget *editor = a->normalField()->editor();
        // The dialog's editor may be a single-line or a multi-line field, and each has its own
        // call for setting the text.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(text);
        else if (auto *box = qobject_cast<QPlainTextEdit *>(editor))
            box->setPlainText(text);
        else
            FAIL() << "no editor in the name dialog";
        tap(a->rightButton());
    }
    void savePicture(const QString &name)
    {
        // Pictures go to a folder beside the one that holds the test program; mkpath creates it
        // when absent and does nothing when it is there.
        const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + "/" + name));
    }
};

// Units that came back without names take no rows, but units were loaded: the list stays, and a
// pull on it reloads, where an empty result shows "暂无查询结果" instead.
TEST_F(UnitChooserScreen, NamelessUnitsKeepThePullableList)
{
    // The answer reports two units with valid ids, so the load itself is not empty; only the names
    // that would make rows are.
    cloud.setData(kUnitListPath, Json{{"total", 2}, {"list", Json::array({Json{{"id", 91}, {"name", ""}},
                                                                           Json{{"id", 92}, {"name", ""}}})}});
    ChooseUnitView *v = openPanel(selectSend({}));
    ASSERT_NE(v, nullptr);
    layout();
    EXPECT_TRUE(rowNames(v).isEmpty());
    ASSERT_NE(v->listView()->emptyView(), nullptr);
    EXPECT_FALSE(v->listView()->emptyView()->isVisible());
    EXPECT_TRUE(v->listView()->refresher()->isVisible());
}

TEST_F(UnitChooserScreen, ListsSearchesAndPicks)
{
    Unit box;
    box.id = 6;
    box.name = QStringLiteral("箱");
    ChooseUnitView *v = openPanel(selectSend({box}));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->titleText(), QStringLiteral("选择单位"));
    EXPECT_EQ(v->actionText(), QStringLiteral("管理"));
    EXPECT_NE(v->multiSwitchRow(), nullptr);
    // Comparing the dumped text fixes the order of the fields as well as their values.
    EXPECT_EQ(cloud.lastRequest(kUnitListPath)->json().dump(), R"({"page_num":1,"page_size":20,"fuzzy_name":""})");
    EXPECT_EQ(loadingShown, 1); // the first page, with the indicator
    ASSERT_EQ(rowNames(v).size(), 10);
    // The demo shop has "箱" as its sixth row, so the current unit passed in is tinted at index 5.
    EXPECT_TRUE(v->listView()->isTinted(v->listView()->rows()[5]));
    savePicture(QStringLiteral("unit_chooser.png"));

    // Typing waits for a pause, then the list reloads with the text.
    QLineEdit *field = v->listView()->searchBar()->field();
    unitSearchFor(field, QStringLiteral("罐"));
    // Read right after typing, before events run again: the count must still be 1, as the search
    // waits for the pause.
    EXPECT_EQ(cloud.requestCount(kUnitListPath), 1u);
    ASSERT_TRUE(waitCount(kUnitListPath, 2));
    EXPECT_EQ(cloud.lastRequest(kUnitListPath)->json()["fuzzy_name"], "罐");
    EXPECT_EQ(rowNames(v), QStringList{"罐"});
    unitSearchFor(field, QStringLiteral("没有的"));
    ASSERT_TRUE(waitCount(kUnitListPath, 3));
    layout();
    EXPECT_TRUE(rowNames(v).isEmpty());
    // The empty result stands in place of the list and a pull on it reloads nothing.
    QWidget *empty = v->listView()->emptyView();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(v->listView()->refresher()->isVisible());
    EXPECT_TRUE(shownTexts(empty).contains(QStringLiteral("暂无查询结果")));
    {
        // The drag starts a quarter of the height above the centre. Mouse events sent to a widget
        // do not travel down to its children, so the child under that point is looked up and the
        // position mapped into it.
        const QPoint from = empty->rect().center() - QPoint(0, empty->height() / 4);
        QWidget *under = empty->childAt(from) ? empty->childAt(from) : empty;
        const QPoint at = under->mapFrom(empty, from);
        QTest::mousePress(under, Qt::LeftButton, {}, at);
        // Ten steps of 30 pixels make a 300 pixel pull, released at the same place the last step
        // reached.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(under, at + QPoint(0, 30 * i));
        QTest::mouseRelease(under, Qt::LeftButton, {}, at + QPoint(0, 300));
        // Leaves time for a reload to be sent, so that the unchanged count of 3 means something.
        testkit::spin(400);
        EXPECT_EQ(cloud.requestCount(kUnitListPath), 3u);
    }
    {
        const QSize shown = window->size();
        ASSERT_TRUE(testkit::waitTransitionsDone()); // the alert faded in
        // The empty result is pictured at two window sizes; the former size is put back
        // afterwards, because the taps that follow depend on the layout.
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window->resize(size);
            layout();
            savePicture(QStringLiteral("unit_chooser_empty_%1.png").arg(size.width()));
        }
        window->resize(shown);
        layout();
    }
    unitSearchFor(field, QStringLiteral("支"));
    ASSERT_TRUE(waitCount(kUnitListPath, 4));
    layout();
    ASSERT_EQ(rowNames(v), QStringList{"支"});
    // A tap chooses the row at once and closes the panel.
    tapRow(v, 0);
    settle();
    ASSERT_TRUE(picked.has_value());
    ASSERT_EQ(picked->size(), 1);
    EXPECT_EQ(picked->first().id, 9);
    EXPECT_EQ(topWidget()->findChild<ChooseUnitView *>(), nullptr); // closed
    // The controller is registered for as long as its panel is open; one left behind would be
    // found by the next panel.
    EXPECT_FALSE(DI::isRegistered<ChooseUnitViewLogic>());
}

TEST_F(UnitChooserScreen, CancelLeavesWithoutAChoice)
{
    Unit box;
    box.id = 6;
    box.name = QStringLiteral("箱");
    ChooseUnitView *v = openPanel(selectSend({box}));
    ASSERT_NE(v, nullptr);
    // The panel has a current unit here, so an unset picked shows that cancelling does not hand
    // that one back either.
    tap(v->cancelButton());
    settle();
    EXPECT_FALSE(picked.has_value());
    EXPECT_EQ(topWidget()->findChild<ChooseUnitView *>(), nullptr);
}

// "新增" with a caller: the new unit is the choice, and the alert and the panel close.
TEST_F(UnitChooserScreen, CreateAndChooseHandsTheNewUnitBack)
{
    ChooseUnitView *v = openPanel(selectSend());
    ASSERT_NE(v, nullptr);
    tap(v->listView()->addButton());
    settle();
    answerAddAlert(QStringLiteral("托"));
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/create", 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return picked.has_value(); }));
    settle();
    ASSERT_EQ(picked->size(), 1);
    EXPECT_EQ(picked->first().name, QStringLiteral("托"));
    // The caller gets the unit with an id, not just the typed name, so it can refer to it without
    // loading the list again.
    EXPECT_GT(picked->first().id, 0);
    EXPECT_EQ(addAlert(), nullptr);
    EXPECT_EQ(topWidget()->findChild<ChooseUnitView *>(), nullptr);
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/unit/create"), 1u);
}

TEST_F(UnitChooserScreen, PagesToTheEndOnceEach)
{
    // Fills the demo shop directly, without a request from the client. With the 10 units it starts
    // with, that makes 45.
    for (int i = 0; i < 35; ++i)
        demo.answer("/v1/baseinfo/unit/create", sandbox::Json{{"id", 0}, {"name", "单位" + std::to_string(i)}});
    ChooseUnitView *v = openPanel(selectSend());
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(rowNames(v).size(), 20);
    // Pages of 20 bring 20, 20 and 5 rows. The short third page does not end the list; the empty
    // fourth one does, hence four requests in total.
    for (size_t page = 2; page <= 4 && !rc(v)->isNoMoreData(); ++page) {
        rc(v)->requestLoading(); // the list reached its bottom
        ASSERT_TRUE(waitCount(kUnitListPath, page));
        // The loop condition reads isNoMoreData, which is only up to date once the answer has
        // come, so being asked is not enough.
        ASSERT_TRUE(testkit::waitAnswered(5000, kUnitListPath));
        EXPECT_EQ(cloud.lastRequest(kUnitListPath)->json()["page_num"], page);
    }
    layout();
    EXPECT_TRUE(rc(v)->isNoMoreData());
    EXPECT_FALSE(rc(v)->isLoading());
    const QStringList names = rowNames(v);
    EXPECT_EQ(names.size(), 45);
    // A set drops duplicates, so 45 distinct names prove that no page was added twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 45);
    EXPECT_EQ(names.last(), QStringLiteral("单位34"));
    rc(v)->requestLoading(); // at the end nothing more is asked for
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kUnitListPath), 4u);
}

// A failed page is dropped without a word; the pull or load-more it answered is not ended.
TEST_F(UnitChooserScreen, FailedLoadSaysNothingAndLeavesThePullRunning)
{
    ChooseUnitView *v = openPanel(selectSend());
    ASSERT_NE(v, nullptr);
    const struct {
        const char *name;
        bool refresh;
    } cases[] = {{"pull to refresh", true}, {"load more", false}};
    // Counts the list requests so far, with the opening load as 1. The pull raises it to 2; the
    // second case first reloads for 3 and then asks for the next page as 4.
    size_t asked = 1;
    for (const auto &c : cases) {
        cloud.setEnvelope(kUnitListPath, sandbox::Json{{"code", "A0500"}, {"msg", "单位服务繁忙"}, {"data", nullptr}});
        toasts.clear();
        if (c.refresh)
            rc(v)->requestRefresh();
        else {
            // 15 more units and the 10 of the demo shop make 25, which is 5 more than one page
            // holds.
            for (int i = 0; i < 15; ++i) // more units than one page, so there is a next page
                demo.answer("/v1/baseinfo/unit/create", sandbox::Json{{"id", 0}, {"name", "件" + std::to_string(i)}});
            // The failure set above is lifted for one good refresh, as load-more needs a loaded
            // first page, and then set again for the page under test.
            cloud.clearBehaviours();
            rc(v)->requestRefresh();
            ASSERT_TRUE(waitCount(kUnitListPath, ++asked));
            cloud.setEnvelope(kUnitListPath, sandbox::Json{{"code", "A0500"}, {"msg", "单位服务繁忙"}, {"data", nullptr}});
            rc(v)->requestLoading();
        }
        // Checked before waiting for the answer, to show that the request really started; the same
        // check after the answer then shows that the failure did not end it.
        EXPECT_TRUE(c.refresh ? rc(v)->isRefresh() : rc(v)->isLoading()) << c.name;
        ASSERT_TRUE(waitCount(kUnitListPath, ++asked)) << c.name;
        testkit::spin(50);
        EXPECT_TRUE(toasts.isEmpty()) << c.name;
        EXPECT_EQ(c.refresh ? rc(v)->isRefresh() : rc(v)->isLoading(), true) << c.name;
        if (c.refresh) {
            EXPECT_TRUE(v->listView()->refresher()->header()->spinner()->isSpinning()) << c.name;
        }
        EXPECT_FALSE(rowNames(v).isEmpty()) << c.name; // the rows stay
        cloud.clearBehaviours();
        // Since a failed load leaves the indicator running, the test ends it by hand; the next
        // case would otherwise start on a controller that is still busy.
        if (c.refresh)
            rc(v)->refreshCompleted(); // as its own time limit would
        else
            rc(v)->loadComplete();
    }
    // Offline: the pull ends at once and nothing is asked for.
    networkUp = false;
    // The count is taken before the pull, so the comparison does not depend on how many requests
    // the cases above made.
    const size_t before = cloud.requestCount(kUnitListPath);
    rc(v)->requestRefresh();
    testkit::spin(50);
    EXPECT_FALSE(rc(v)->isRefresh());
    EXPECT_EQ(cloud.requestCount(kUnitListPath), before);
}

TEST_F(UnitChooserScreen, PageHandsTheChoiceOnlyToItsCallback)
{
    // The route has to be registered before the router can open the page by its name.
    ChooseUnitView::registerPage();
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback);
        // Both rounds share the fixture's field, so a choice left over from the first would look
        // like one made in the second.
        picked.reset();
        std::optional<PopArguments> result;
        auto send = std::make_shared<ChooseUnitSend>(selectSend());
        if (withCallback) // as the phone goods form opens it
            send->onTap = [this](const QList<Unit> &u) { picked = u; };
        // The second round starts with the requests of the first already counted, so the wait is
        // relative to this number.
        const size_t before = cloud.requestCount(kUnitListPath);
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/unit_manage"), ITransition::push, FromWhere::none,
                                                          QString(), QString(), send),
                                            NestNavID::appMain, [&result](const PopArguments &r) { result = r; }));
        ASSERT_TRUE(waitCount(kUnitListPath, before + 1));
        settle();
        layout();
        auto *page = qobject_cast<MobileChooseUnitPage *>(topWidget());
        ASSERT_NE(page, nullptr);
        tapRow(page->view(), 2);
        settle();
        if (withCallback) {
            ASSERT_TRUE(picked.has_value());
            ASSERT_EQ(picked->size(), 1);
            EXPECT_EQ(picked->first().name, QStringLiteral("个"));
            ASSERT_TRUE(result.has_value()); // the page closed, with no payload of its own
            EXPECT_TRUE(result->isEmpty);
        } else {
            // Without a callback a row selects nothing and the page stays.
            EXPECT_FALSE(picked.has_value());
            EXPECT_FALSE(result.has_value());
            EXPECT_EQ(qobject_cast<MobileChooseUnitPage *>(topWidget()), page);
            // The page did not close itself in this round, so it is popped to leave the navigation
            // as it was found.
            IRouter::pop();
            settle();
        }
    }
}

TEST_F(UnitChooserScreen, ManagesUnits)
{
    ChooseUnitSend manage; // the goods management page: no callback
    manage.isShowManage = true;
    ChooseUnitView *v = openPanel(manage);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->multiSwitchRow(), nullptr);
    tapRow(v, 0); // without a callback a row selects nothing
    EXPECT_NE(topWidget()->findChild<ChooseUnitView *>(), nullptr);
    tap(v->actionButton());
    settle();
    layout();
    EXPECT_EQ(v->titleText(), QStringLiteral("管理单位"));
    EXPECT_EQ(v->actionText(), QStringLiteral("取消管理"));
    EXPECT_FALSE(v->footer()->isVisible());

    QListView *rowsView = v->listView()->refresher()->listView();
    // Only the horizontal position of the button is needed, so a row rectangle at the origin will
    // do; tapRow finds the vertical one itself.
    const QRect weighRow(0, 0, rowsView->viewport()->width(), UnitListView::kRowHeight);
    ASSERT_EQ(v->listView()->rows()[3].is_weighing, 1);
    tapRow(v, 3, v->listView()->editRect(weighRow).center().x()); // a weighing unit has no buttons
    EXPECT_EQ(nameAlert(), nullptr);

    // Create: "新增单位" with one focused row and "取消" / "新增并选中"; the dialog stays open on a
    // refusal, closes on success; rows never select here.
    tap(v->listView()->addButton());
    settle();
    ASSERT_NE(addAlert(), nullptr);
    EXPECT_TRUE(shownTexts(addAlert()).contains(QStringLiteral("新增单位")));
    EXPECT_EQ(addAlert()->leftButton()->label().text, QStringLiteral("取消"));
    EXPECT_EQ(addAlert()->rightButton()->label().text, QStringLiteral("新增并选中"));
    ASSERT_NE(addAlertLine(addAlert()), nullptr);
    // Focus arrives through the event loop after the alert is shown, so it is waited for instead
    // of read once.
    EXPECT_TRUE(testkit::waitUntil([this] { return addAlertLine(addAlert())->hasFocus(); }));
    {
        const QSize shown = window->size();
        ASSERT_TRUE(testkit::waitTransitionsDone()); // the alert faded in
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window->resize(size);
            main->setGeometry(QRect(QPoint(0, 0), size));
            layout();
            savePicture(QStringLiteral("unit_add_alert_%1.png").arg(size.width()));
        }
        window->resize(shown);
        main->setGeometry(QRect(QPoint(0, 0), shown));
        layout();
    }
    answerAddAlert(QString()); // no name: the controller refuses it, nothing is sent
    EXPECT_EQ(toasts.last(), QStringLiteral("请输入单位名称"));
    ASSERT_NE(addAlert(), nullptr);
    // This name passes the controller's check for an empty one, so it is the cloud that refuses
    // it. It still counts as a create request, which is why the successful one below is number 2.
    answerAddAlert(QStringLiteral("瓶")); // exists already
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/create", 1));
    EXPECT_EQ(toasts.last(), QStringLiteral("单位已存在"));
    ASSERT_NE(addAlert(), nullptr);
    // The reload after each success leaves that success's toast standing.
    int dismissed = overlayDismissed;
    answerAddAlert(QStringLiteral("托"));
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/create", 2));
    // List requests add up through this test: 1 for opening, 2 after the create, 3 after the
    // rename and 4 after the delete.
    ASSERT_TRUE(waitCount(kUnitListPath, 2));
    layout();
    EXPECT_EQ(addAlert(), nullptr);
    EXPECT_EQ(toasts.last(), QStringLiteral("创建成功"));
    EXPECT_EQ(overlayDismissed, dismissed);
    EXPECT_EQ(rowNames(v).last(), QStringLiteral("托"));
    EXPECT_NE(topWidget()->findChild<ChooseUnitView *>(), nullptr);

    // A nameless unit is not created; an empty rename is sent as typed and the cloud answers it.
    ChooseUnitViewLogic *l = v->logic();
    const int64_t id = v->listView()->rows().last().id;
    toasts.clear();
    l->toCreateUnit(QString());
    EXPECT_EQ(toasts, QStringList{"请输入单位名称"});
    l->updateUnit(id, QString());
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/update", 1));
    EXPECT_EQ(cloud.lastRequest("/v1/baseinfo/unit/update")->json().dump(), "{\"id\":" + std::to_string(id) + ",\"name\":\"\"}");
    // The first toast is the controller's own refusal of the nameless create; the second comes
    // from the cloud's answer to the rename, so it has to be waited for.
    ASSERT_TRUE(testkit::waitUntil([this] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.last(), QStringLiteral("单位名称不能为空"));
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/unit/create"), 2u);
    const int last = int(rowNames(v).size()) - 1;
    QListView *list = v->listView()->refresher()->listView();
    // The real height of the row is used here, as the button rectangles are worked out from the
    // row they are given.
    const QRect row = list->visualRect(list->model()->index(last, 0));
    tapRow(v, last, v->listView()->editRect(QRect(0, 0, list->viewport()->width(), row.height())).center().x());
    ASSERT_NE(nameAlert(), nullptr);
    EXPECT_EQ(nameAlert()->titleView()->plainText(), QStringLiteral("编辑单位"));
    EXPECT_EQ(nameAlert()->currentText(), QStringLiteral("托"));
    dismissed = overlayDismissed;
    answerNameAlert(QStringLiteral("托盘"));
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/update", 2));
    ASSERT_TRUE(waitCount(kUnitListPath, 3));
    layout();
    EXPECT_EQ(cloud.lastRequest("/v1/baseinfo/unit/update")->json().dump(), "{\"id\":" + std::to_string(id) + ",\"name\":\"托盘\"}");
    EXPECT_EQ(toasts.last(), QStringLiteral("修改成功"));
    EXPECT_EQ(overlayDismissed, dismissed);
    EXPECT_EQ(rowNames(v).last(), QStringLiteral("托盘"));

    // Delete: a confirmation, then the row is gone; the cloud may refuse (a system unit).
    tapRow(v, last, v->listView()->deleteRect(QRect(0, 0, list->viewport()->width(), row.height())).center().x());
    auto *confirm = topWidget()->findChild<ICommonAlertView *>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleView()->plainText(), QStringLiteral("确认删除"));
    dismissed = overlayDismissed;
    tap(confirm->rightButton());
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/delete", 1));
    ASSERT_TRUE(waitCount(kUnitListPath, 4));
    layout();
    EXPECT_EQ(toasts.last(), QStringLiteral("删除成功"));
    EXPECT_EQ(overlayDismissed, dismissed);
    EXPECT_FALSE(rowNames(v).contains(QStringLiteral("托盘")));
    // Calls the controller directly and so skips the confirmation; the request is sent, and the
    // refusal comes from the cloud.
    l->deleteUnit(1);
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/delete", 2));
    EXPECT_EQ(toasts.last(), QStringLiteral("系统单位不能删除"));
    EXPECT_TRUE(rowNames(v).contains(QStringLiteral("瓶")));
    savePicture(QStringLiteral("unit_chooser_manage.png"));
}

// Each change of the list goes out once per tap, also while another is still pending.
TEST_F(UnitChooserScreen, EachChangeOfTheListGoesOutOncePerTap)
{
    ChooseUnitSend manage;
    manage.isShowManage = true;
    ChooseUnitView *v = openPanel(manage);
    ASSERT_NE(v, nullptr);
    ChooseUnitViewLogic *l = v->logic();
    ASSERT_GE(v->listView()->rows().size(), 2);
    const int64_t renamed = v->listView()->rows()[0].id;
    const int64_t deleted = v->listView()->rows()[1].id;
    // With updates and creates held back 300 ms, the delete goes out while they are still
    // unanswered.
    cloud.setDelay("/v1/baseinfo/unit/update", 300);
    cloud.setDelay("/v1/baseinfo/unit/create", 300);
    // Two equal renames must give two requests: a repeated change is neither merged with the
    // pending one nor dropped.
    l->updateUnit(renamed, QStringLiteral("托盘"));
    l->updateUnit(renamed, QStringLiteral("托盘"));
    l->toCreateUnit(QStringLiteral("托"));
    l->deleteUnit(deleted);
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/delete", 1));
    ASSERT_TRUE(waitCount("/v1/baseinfo/unit/update", 2));
    ASSERT_TRUE(testkit::waitAnswered(5000, "/v1/baseinfo/unit/update"));
    ASSERT_TRUE(testkit::waitAnswered(5000, "/v1/baseinfo/unit/create"));
    // Gives a surplus request time to arrive, so that the exact counts below would catch it.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/unit/update"), 2u);
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/unit/create"), 1u);
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/unit/delete"), 1u);
    EXPECT_EQ(cloud.lastRequest("/v1/baseinfo/unit/delete")->json().dump(), "{\"id\":" + std::to_string(deleted) + "}");
}

TEST_F(UnitChooserScreen, MultiUnitSetComposedWithANestedChooser)
{
    Unit piece;
    piece.id = 3;
    piece.name = QStringLiteral("个");
    ChooseUnitView *v = openPanel(selectSend({piece}));
    ASSERT_NE(v, nullptr);
    // The mode and the slot are set through the controller; the view has to follow by building one
    // row for the slot.
    v->logic()->switchMultiUnit(true);
    v->logic()->addAssistUnit();
    settle();
    layout();
    ASSERT_EQ(v->assistRows().size(), 1);
    EXPECT_FALSE(v->ratioField(0)->isEnabled()); // no unit chosen for the slot yet
    auto *slotCell = qobject_cast<IArrowChooseCell *>(v->assistChooseArea(0));
    ASSERT_NE(slotCell, nullptr);
    tap(slotCell->box(), QPoint(slotCell->box()->width() / 2, 5));
    // The nested chooser loads a list of its own, which is the second request after that of the
    // outer panel.
    ASSERT_TRUE(waitCount(kUnitListPath, 2));
    settle();
    layout();
    auto *inner = topWidget()->findChild<ChooseUnitView *>();
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner, v);
    // The nested controller is registered under its own tag, so it lives beside the outer one
    // instead of replacing it.
    EXPECT_TRUE(DI::isRegistered<ChooseUnitViewLogic>(ChooseUnitViewLogic::kNestedTag));
    EXPECT_EQ(inner->footer()->isVisible(), false);
    EXPECT_TRUE(inner->listView()->isGreyed(inner->listView()->rows()[2])); // "个" is the main unit
    // A greyed row still takes the tap, but answers with the toast and leaves the nested chooser
    // open, so the next tap can go to the same view.
    tapRow(inner, 2);
    EXPECT_EQ(toasts.last(), QStringLiteral("当前单位已存在请重新选择"));
    tapRow(inner, 5); // "箱"
    settle();
    layout();
    // Choosing closes only the nested chooser: the same outer view is on top again, with its slot
    // now filled, which is what enables the ratio field.
    EXPECT_EQ(topWidget()->findChild<ChooseUnitView *>(), v);
    EXPECT_FALSE(DI::isRegistered<ChooseUnitViewLogic>(ChooseUnitViewLogic::kNestedTag));
    ASSERT_TRUE(v->ratioField(0)->isEnabled());
    v->ratioField(0)->clear();
    // The field filters key by key: the point is dropped and the digits around it stay, so "12.5"
    // ends as "125". The controller's changeRatio, given such a text as a whole, would refuse it.
    QTest::keyClicks(v->ratioField(0), QStringLiteral("12.5"));
    EXPECT_EQ(v->ratioField(0)->text(), QStringLiteral("125"));
    v->ratioField(0)->clear();
    QTest::keyClicks(v->ratioField(0), QStringLiteral("12"));
    savePicture(QStringLiteral("unit_chooser_multi.png"));
    tap(v->sureButton());
    settle();
    ASSERT_TRUE(picked.has_value());
    // The result has the main unit first and then one entry per slot, so one slot makes two units.
    ASSERT_EQ(picked->size(), 2);
    EXPECT_EQ((*picked)[0].name, QStringLiteral("个"));
    EXPECT_EQ((*picked)[1].name, QStringLiteral("箱"));
    EXPECT_EQ((*picked)[1].ratio_forward, 12);
}

} // namespace
