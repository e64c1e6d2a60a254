// A large answer reaches the list in slices: the loop keeps answering, the first rows show at once,
// the list ends whole and in order, and a newer load or a closed page drops the slices left.
#include "ui/component/refresh/i_common_refresher.h"

#include "test_support.h"
#include "work_clock.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct SliceRow {
    int id = 0;
    QString name;
};

QList<SliceRow> sliceRows(int n, const QString &prefix = QStringLiteral("row"))
{
    QList<SliceRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.push_back({i + 1, prefix + QString::number(i + 1)});
    return rows;
}

// A list whose pages come from memory: each load answers with the rows set for it.
class SliceListLogic : public BaseListController<SliceRow> {
public:
    QList<SliceRow> answer;
    void loadData(const ListTicket &ticket) override { loadSuc(ticket, answer, int(answer.size())); }
};

// The longest stretch of this thread's own work between two turns of the event loop: a timer that
// fires at every turn reads the thread's CPU clock (which other processes do not inflate).
class LoopGaps {
public:
    LoopGaps()
    {
        _tick.setInterval(0);
        QObject::connect(&_tick, &QTimer::timeout, [this] {
            const qint64 now = testkit::threadCpuNs();
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
        _last = testkit::threadCpuNs();
        _tick.start();
    }
    qint64 longestMs() const { return _longest / 1000000; }

private:
    QTimer _tick;
    qint64 _last = 0;
    qint64 _longest = 0;
};

constexpr int kSliceRowHeight = 40;

class RefresherSlicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(true); };
        logic = std::make_unique<SliceListLogic>();
        window = std::make_unique<QWidget>();
        window->resize(400, 600);
        auto *lay = new QVBoxLayout(window.get());
        lay->setContentsMargins(0, 0, 0, 0);
        ICommonRefresherArgs args;
        args.enablePullUp = true;
        args.itemExtent = kSliceRowHeight;
        args.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
            painted << logic->items()[i].name;
            p.drawText(r, logic->items()[i].name);
        };
        refresher = ICommonRefresher::forList(logic.get(), true, std::move(args));
        lay->addWidget(refresher);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        logic.reset();
    }
    // Starts a load of rows from the event loop, as an answer would arrive.
    void loadFromLoop(QList<SliceRow> rows)
    {
        logic->answer = std::move(rows);
        QTimer::singleShot(0, logic.get(), [this] { logic->onRefresh(); });
    }
    int shownRows() const { return refresher->model()->itemCount(); }

    std::unique_ptr<SliceListLogic> logic;
    std::unique_ptr<QWidget> window;
    ICommonRefresher *refresher = nullptr;
    QStringList painted;
};

TEST_F(RefresherSlicesTest, ALargeLoadShowsItsFirstRowsAtOnceAndEndsWholeInOrder)
{
    constexpr int kRows = 100000;
    // A first page painted: what a process does once (its fonts) is no part of the large load.
    loadFromLoop(sliceRows(20));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 20 && painted.size() >= 10; }));
    painted.clear();
    // What the list shows in the very turn that took the answer.
    int shownWithTheAnswer = -1;
    QObject::connect(&logic->items, &RxBase::changed, logic.get(), [&] {
        if (logic->items().size() == kRows && shownWithTheAnswer < 0)
            shownWithTheAnswer = shownRows();
    });
    QList<SliceRow> rows = sliceRows(kRows);
    LoopGaps gaps;
    loadFromLoop(std::move(rows));
    ASSERT_TRUE(testkit::waitUntil([&] { return refresher->showsAllItems() && logic->items().size() == kRows; }, 10000));
    EXPECT_GT(shownWithTheAnswer, 0);
    EXPECT_LT(shownWithTheAnswer, kRows);
    EXPECT_EQ(shownRows(), kRows);
    EXPECT_EQ(refresher->model()->rowCount(), kRows + 1); // and the footer slot
    EXPECT_LE(gaps.longestMs(), testkit::workBound(50));

    // Every row in its place: the first screen starts with the first row, the scroll range holds
    // them all and the last screen ends with the last, each row after the one before.
    QScrollBar *bar = refresher->listView()->verticalScrollBar();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.first(), QStringLiteral("row1"));
    EXPECT_GE(bar->maximum(), (kRows - 20) * kSliceRowHeight);
    for (const int row : {0, 1, kRows / 2, kRows - 1})
        EXPECT_EQ(refresher->model()->index(row, 0).data(RefresherListModel::kItemIndexRole).toInt(), row);
    painted.clear();
    bar->setValue(bar->maximum());
    refresher->listView()->viewport()->repaint();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.last(), QStringLiteral("row%1").arg(kRows));
    for (int i = 1; i < painted.size(); ++i)
        EXPECT_EQ(painted[i].mid(3).toInt(), painted[i - 1].mid(3).toInt() + 1) << painted[i].toStdString();
}

// What ends a load's slices before they are all in.
enum class SliceEnd { newerLoad, pageClosed };

TEST_F(RefresherSlicesTest, ANewerLoadOrAClosedPageDropsTheSlicesLeft)
{
    for (const SliceEnd end : {SliceEnd::newerLoad, SliceEnd::pageClosed}) {
        SCOPED_TRACE(int(end));
        if (!window) {
            TearDown();
            SetUp();
        }
        // In the turn after the answer (its first slice in, the rest to come) the end arrives.
        bool slicesLeft = false;
        QMetaObject::Connection c = QObject::connect(&logic->items, &RxBase::changed, logic.get(), [&] {
            if (logic->items().size() != 50000)
                return;
            QObject::disconnect(c);
            QTimer::singleShot(0, logic.get(), [&, end] {
                slicesLeft = !refresher->showsAllItems();
                if (end == SliceEnd::newerLoad) {
                    logic->answer = sliceRows(30, QStringLiteral("new"));
                    logic->onRefresh();
                } else {
                    window.reset(); // the list goes with its page; its slices must not run on
                }
            });
        });
        loadFromLoop(sliceRows(50000));
        ASSERT_TRUE(testkit::waitUntil([&] { return end == SliceEnd::newerLoad ? logic->items().size() == 30 : !window; }));
        EXPECT_TRUE(slicesLeft);
        testkit::spin(50); // the turns the old slices would have taken
        if (end == SliceEnd::newerLoad) {
            EXPECT_TRUE(refresher->showsAllItems());
            EXPECT_EQ(shownRows(), 30);
            EXPECT_EQ(refresher->model()->rowCount(), 31);
            painted.clear();
            refresher->listView()->viewport()->repaint();
            ASSERT_FALSE(painted.isEmpty());
            EXPECT_EQ(painted.first(), QStringLiteral("new1"));
        } else {
            EXPECT_EQ(logic->items().size(), 50000);
        }
    }
}

} // namespace
