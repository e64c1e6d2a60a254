// The playground's form, date and table pages with the real controls.
#include "playground_fixture.h"
#include "pictures.h"

#include "playground/test_form_pages.h"
#include "ui/base/filter_date_dispatcher.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"

#include <QDir>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace playgroundtest;

namespace {

// Shared helpers for the form, date and table pages. The two lists stand in for a timer: a test
// hands the table a scheduler that fills them, then calls runLater to let the time pass.
class TestFormPagesTest : public PlaygroundFixture {
protected:
    // Steps the table asked to run later, run when the test says so.
    QList<std::function<void()>> formLater;
    // The delays asked for, in the order of the steps. runLater does not clear them, so they can
    // still be checked after the steps have run.
    QList<int> formLaterMs;

    QStringList formTexts(const QList<FilterChecker> &list) const
    {
        QStringList out;
        for (const FilterChecker &c : list)
            out << c.text;
        return out;
    }
    // The card may open some time after the tap, so this polls for up to two seconds.
    void openCard(ISelectiveCell *cell)
    {
        tap(cell->valueBox());
        settle();
        ASSERT_TRUE(testkit::waitUntil([&] { return cell->isCardOpen(); }, 2000));
    }
    // The event goes straight to the target at its centre. The pixel delta is left null, so the
    // angle alone tells the movement; 120 is one notch of a common wheel.
    void formWheel(QWidget *target, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint pos = target->rect().center();
        QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
    }
    void runLater()
    {
        // The steps are copied and the list emptied before the first one runs, so a step that
        // schedules another leaves it for the next runLater instead of changing the list being
        // walked.
        const auto steps = formLater;
        formLater.clear();
        for (const auto &s : steps)
            s();
        settle();
    }
};

TEST_F(TestFormPagesTest, AddEntryAppendsToOptionsAndValuesEachTime)
{
    open(QStringLiteral("/test_b"), ITransition::present);
    auto *page = top<TestBPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->customers().size(), 10);
    EXPECT_EQ(formTexts(page->values()), QStringList{QStringLiteral("客户3")});
    EXPECT_EQ(page->secondValue().text, QStringLiteral("客户10"));
    // The new entry is the same in both rounds: ten options grow to twelve, yet the last is still
    // 客户11 with id 11, not 12. The values take it twice as well, so neither list drops duplicates.
    for (int round = 1; round <= 2; ++round) {
        openCard(page->multiCell());
        ASSERT_NE(page->multiCell()->addEntry(), nullptr);
        tap(page->multiCell()->addEntry());
        settle();
    }
    // QStringList(2, x) is a list of two equal lines, one for each round.
    EXPECT_EQ(logsStarting(QStringLiteral("onTapAdd")), QStringList(2, QStringLiteral("onTapAdd onTapAdd onTapAdd")));
    EXPECT_EQ(page->customers().size(), 12);
    EXPECT_EQ(page->customers().last().text, QStringLiteral("客户11"));
    EXPECT_EQ(page->customers().last().id, 11);
    EXPECT_EQ(formTexts(page->values()), (QStringList{QStringLiteral("客户3"), QStringLiteral("客户11"), QStringLiteral("客户11")}));

    // A tap on an option toggles it, and the page takes what the cell reports.
    openCard(page->multiCell());
    const QList<QWidget *> rows = page->multiCell()->optionRows();
    ASSERT_GE(rows.size(), 1);
    // The first option was not among the values before, so the toggle has to add it.
    tap(rows[0]);
    settle();
    EXPECT_TRUE(formTexts(page->values()).contains(QStringLiteral("客户1")));
}

// The right column's plain field: a red prefix box without a size of its own fills its 18-wide
// slot at the field's height; the 15 x 30 suffix box keeps its own size.
TEST_F(TestFormPagesTest, PlainFieldShowsItsRedPrefixFillingTheSlot)
{
    open(QStringLiteral("/test_b"), ITransition::present);
    auto *page = top<TestBPage>();
    ASSERT_NE(page, nullptr);
    layout();
    settle();
    auto *prefix = page->findChild<QWidget *>(QStringLiteral("formPrefixBox"));
    ASSERT_NE(prefix, nullptr);
    QWidget *slot = prefix->parentWidget();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(prefix->isVisible());
    EXPECT_EQ(prefix->size(), slot->size());
    // The slot is 18 wide, and one pixel less is accepted.
    EXPECT_GE(prefix->width(), 17);
    EXPECT_LE(prefix->width(), 18);
    EXPECT_GT(prefix->height(), 30);
    QWidget *owner = slot;
    // The prefix may sit several widgets deep, so the walk goes up until it meets the field
    // itself, or ends at null, which the assertion below catches.
    while (owner && !qobject_cast<INormalTextField *>(owner))
        owner = owner->parentWidget();
    auto *field = qobject_cast<INormalTextField *>(owner);
    ASSERT_NE(field, nullptr);
    // The size checks cannot tell whether something is painted over the box, so the field is drawn
    // to an image and its colour read at the middle of the prefix. The point is in the field's
    // coordinates, which match image pixels at a device pixel ratio of 1.
    const QImage shot = field->grab().toImage();
    const QPoint mid = prefix->mapTo(field, prefix->rect().center());
    EXPECT_EQ(shot.pixelColor(mid), QColor(Qt::red)) << shot.pixelColor(mid).name().toStdString();
}

// The numeric field, like the cells above it, stands 5 in from the plain field on every side.
TEST_F(TestFormPagesTest, NumericFieldHasTheCellsInset)
{
    open(QStringLiteral("/test_b"), ITransition::present);
    auto *page = top<TestBPage>();
    ASSERT_NE(page, nullptr);
    layout();
    auto *number = page->findChild<INumberTextField *>(QStringLiteral("testNumberField"));
    ASSERT_NE(number, nullptr);
    QWidget *holder = number->parentWidget();
    ASSERT_NE(holder, nullptr);
    QWidget *column = holder->parentWidget();
    // The search stays among the column's direct children, so a plain field nested inside another
    // holder is not taken by mistake.
    auto *plain = column->findChild<INormalTextField *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(plain, nullptr);
    // Both rectangles are moved into the column's coordinates, where the plain field's geometry
    // already is. Left and right are then compared with the plain field, top and bottom with the
    // number field's own holder, since the two fields stand at different heights.
    const QRect field(number->mapTo(column, QPoint()), number->size());
    const QRect held(holder->mapTo(column, QPoint()), holder->size());
    EXPECT_EQ(field.left() - plain->geometry().left(), 5);
    // QRect::right() is left + width - 1 on both sides of the subtraction, so the offset of one
    // cancels out and the result is the true gap. The same goes for bottom().
    EXPECT_EQ(plain->geometry().right() - field.right(), 5);
    EXPECT_EQ(field.top() - held.top(), 5);
    EXPECT_EQ(held.bottom() - field.bottom(), 5);
}

// Two kinds of cell are compared. A choice cell shows what was picked while the page's value stays
// as it was; the tap cell reports the tap and then shows the value that the page sets.
TEST_F(TestFormPagesTest, ChoiceCellsKeepThePagesValuesAndTheTapCellSetsItsOwn)
{
    open(QStringLiteral("/test_b"), ITransition::present);
    auto *page = top<TestBPage>();
    ASSERT_NE(page, nullptr);
    struct Row {
        const char *name;
        ISelectiveCell *cell;
        const char *chosen;
    } rows[] = {{"customers", page->customerCell(), "客户1"}, {"actions", page->actionCell(), "修改"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        openCard(r.cell);
        tap(r.cell->optionRows().at(0));
        settle();
        EXPECT_EQ(r.cell->shownText(), QString::fromUtf8(r.chosen));
    }
    // The cells now show 客户1 and 修改, but the page still holds the values it started with.
    EXPECT_EQ(page->secondValue().text, QStringLiteral("客户10"));
    EXPECT_EQ(page->actionValue().tag, QStringLiteral("delete"));

    EXPECT_EQ(page->tapCell()->shownText(), QStringLiteral("横向选择2"));
    tap(page->tapCell()->valueBox());
    settle();
    EXPECT_EQ(logsStarting(QStringLiteral("去选择其他的")).size(), 1);
    EXPECT_EQ(page->tapValue().text, QStringLiteral("横向选择4"));
    // The page's value is checked at once after the tap, while the cell's text is given up to two
    // seconds to follow.
    EXPECT_TRUE(testkit::waitUntil([&] { return page->tapCell()->shownText() == QStringLiteral("横向选择4"); }, 2000));
}

// A range equal to the current one is logged and rebuilds nothing; a different one rebuilds,
// whether it comes through the panel's handler or the field's.
TEST_F(TestFormPagesTest, SameRangeFromThePanelIsLoggedWithoutRebuild)
{
    open(QStringLiteral("/test_g"), ITransition::present);
    auto *page = top<TestGPage>();
    ASSERT_NE(page, nullptr);
    // Opened as presented, its bar keeps the default transition: a back arrow, not a close mark.
    QWidget *lead = page->findChild<QWidget *>(QStringLiteral("navLead"));
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->property("leadIconStyle").toString(), QStringLiteral("back"));
    // The expected range comes from the dispatcher, not from fixed dates, so the test does not
    // depend on the day it runs.
    const TimeItem today = FilterDateDispatcher().installTodayItem();
    EXPECT_EQ(page->timeItem().remark, QStringLiteral("今日"));
    EXPECT_EQ(page->rangeText(), today.begin + QStringLiteral(" ~ ") + today.end);
    ASSERT_EQ(page->dateViews().size(), 3);

    // The real panel, confirmed as it opened.
    page->openPanel();
    settle();
    DatePickerDropOneView *panel = nullptr;
    // The condition also stores what it finds, so panel is set once the wait succeeds. The search
    // starts at the window, which finds the panel even if it is not a child of the page.
    ASSERT_TRUE(testkit::waitUntil([&] { return (panel = window->findChild<DatePickerDropOneView *>()) != nullptr; }, 2000));
    tap(panel->confirmButton());
    settle();
    ASSERT_TRUE(testkit::waitUntil([&] { return logsStarting(QStringLiteral("time: ")).size() == 1; }, 2000));
    EXPECT_EQ(logsStarting(QStringLiteral("time 33: ")).size(), 1);
    EXPECT_EQ(page->rebuildCount(), 0);

    TimeItem other = FilterDateDispatcher().installCustomItem(QStringLiteral("20261201"), QStringLiteral("20261205"));
    // The handler is called directly with another range. The rebuild count goes from 0 to 1, and
    // the number of "time 33: " lines stays at 1.
    page->onPanelItem(other);
    EXPECT_EQ(page->rebuildCount(), 1);
    EXPECT_EQ(logsStarting(QStringLiteral("time 33: ")).size(), 1);
    EXPECT_EQ(page->rangeText(), QStringLiteral("20261201 ~ 20261205"));
    for (ICustomDateView *v : page->dateViews())
        EXPECT_EQ(v->timeItem().begin, QStringLiteral("20261201"));

    // Going back to today is again a change from the range now held, so this counts as the second
    // rebuild.
    page->onFieldItem(today);
    EXPECT_EQ(page->rebuildCount(), 2);
    EXPECT_EQ(page->rangeText(), today.begin + QStringLiteral(" ~ ") + today.end);
}

// The first four columns are fixed, and the last takes the screen width less 1000 but at least
// 100: 1366 gives 366 and 1920 gives 920, while 1000 and 800 would give 0 and -200 and so get 100.
TEST_F(TestFormPagesTest, TableColumnsFollowTheScreenWidth)
{
    struct Row {
        double screen;
        int termination;
    } rows[] = {{1366, 366}, {1920, 920}, {1000, 100}, {800, 100}};
    for (const Row &r : rows) {
        const QList<int> w = TestHPage::columnWidths(r.screen);
        EXPECT_EQ(w, (QList<int>{200, 300, 400, 300, r.termination})) << r.screen;
    }
    ListItem last = ListItem::sampleRows().last();
    // A row has five cells, and the centre text fills two of them. The status is shown in the row
    // but left out of the JSON, which carries the id instead.
    EXPECT_EQ(TestHPage::rowTexts(last),
              (QStringList{QStringLiteral("lead100"), QStringLiteral("Active"), QStringLiteral("center100"),
                           QStringLiteral("center100"), QStringLiteral("tail100")}));
    EXPECT_EQ(last.toJson(), (Json{{"lead", "lead100"}, {"id", 100}, {"tail", "tail100"}, {"center", "center100"}}));
}

TEST_F(TestFormPagesTest, TableRowsStayAfterRefreshAndLoadOnTheClock)
{
    open(QStringLiteral("/test_h"));
    auto *page = top<TestHPage>();
    ASSERT_NE(page, nullptr);
    // The scheduler is replaced before the pull, so the table's delay is recorded rather than
    // waited for, and the state in between can be checked.
    page->setScheduler([this](int ms, std::function<void()> step) {
        formLaterMs << ms;
        formLater << std::move(step);
    });
    ASSERT_EQ(page->rows().size(), 100);
    EXPECT_EQ(page->rows().last().lead, QStringLiteral("lead100"));
    EXPECT_EQ(page->table()->itemCount(), 100);
    RefreshController *rc = page->refreshController();
    QListView *list = page->table()->listView();
    ASSERT_NE(list, nullptr);
    // The drag must reach the viewport that really scrolls: the refresher's own scroll area when
    // it has one, otherwise the list's.
    QWidget *viewport = page->table()->refresher()->scrollArea() ? page->table()->refresher()->scrollArea()->viewport()
                                                                 : list->viewport();

    // Pulled down past the top by a drag: refreshing until the clock passes 3 s.
    // The path is fixed in the window: the list itself moves while it is pulled.
    const QPoint start = viewport->mapTo(viewport->window(), QPoint(100, 40));
    auto at = [&](int dy) { return viewport->mapFrom(viewport->window(), start + QPoint(0, dy)); };
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(0));
    // Twenty moves of 10 pixels bring the pointer 200 below the start, with the button held so
    // that the pulled state can be looked at.
    for (int dy = 10; dy <= 200; dy += 10)
        QTest::mouseMove(viewport, at(dy));
    // While pulled the header shows the water drop (grey, under the middle of the header), not the
    // ring spinner; refreshing, the drop gives way to the spoke indicator.
    IHeaderBuilder *header = page->table()->header();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return header->isVisible() && header->isShowingDrop(); }, 2000));
    const QImage pulled = header->grab().toImage();
    // This comes to -header->y(), the part of the header still hidden above its parent's top: with
    // y = -30 it is 30. Once the header is fully down the value is no longer positive, and max(0,
    // ...) below keeps the sample inside the image.
    const int shownTop = header->height() - (header->y() + header->height());
    // The sample lies 3 pixels inside the drop's left edge, at the height of its centre, which is
    // one radius and 6 pixels below the first visible row.
    const QColor head = pulled.pixelColor(header->width() / 2 - IHeaderBuilder::kDropRadius + 3,
                                          std::max(0, shownTop) + 6 + IHeaderBuilder::kDropRadius);
    EXPECT_EQ(head, QColor(0x9E, 0x9E, 0x9E)) << head.name().toStdString();
    EXPECT_FALSE(header->spinner()->isVisible());
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(pictures);
    // The picture is taken before the release, so it shows the drop.
    EXPECT_TRUE(testkit::savePicture(page->grab().toImage(), pictures + QStringLiteral("/playground_test_h_pulled.png")));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(200));
    ASSERT_TRUE(testkit::waitUntil([&] { return rc->headerStatus() == RefreshStatus::refreshing; }, 2000));
    EXPECT_FALSE(header->isShowingDrop());
    EXPECT_TRUE(header->dropIndicator()->isVisible());
    EXPECT_FALSE(header->spinner()->isVisible());
    ASSERT_EQ(formLater.size(), 1);
    EXPECT_EQ(formLaterMs.last(), 3000);
    // The refresh is still open at this point: its single step is queued but has not run, and
    // runLater is what completes it.
    EXPECT_EQ(rc->refreshCompletedCount(), 0);
    runLater();
    EXPECT_EQ(rc->refreshCompletedCount(), 1);

    // At the end a load, completed on the clock as well.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // With the list at its end, one more notch downwards asks for a load; the angle is negative
    // for that direction.
    formWheel(viewport, QPoint(0, -120));
    ASSERT_TRUE(testkit::waitUntil([&] { return rc->footerStatus() == LoadStatus::loading; }, 2000));
    ASSERT_EQ(formLater.size(), 1);
    runLater();
    EXPECT_EQ(rc->loadCompletedCount(), 1);
    // Neither the refresh nor the load changes the data, so the same hundred rows remain.
    EXPECT_EQ(page->rows().size(), 100);
    EXPECT_EQ(page->table()->itemCount(), 100);
    EXPECT_EQ(page->rows().last().lead, QStringLiteral("lead100"));

    // Sideways: the wheel moves the scrolling part, the header follows, the first column stays.
    QScrollBar *side = page->sideBar();
    // At 1366 the columns add up to 200 + 300 + 400 + 300 + 366 = 1566, and without the fixed
    // first one 1366 are left to scroll. The page shows its width less 200 of them, so a page 1366
    // wide has a range of 1366 - 1166 = 200.
    EXPECT_EQ(side->maximum(), 1366 - (page->width() - 200));
    formWheel(list->viewport(), QPoint(-120, 0));
    // One notch of -120 moves the bar forward by 40, a third of the angle with the sign turned.
    EXPECT_EQ(side->value(), 40);
}

} // namespace
