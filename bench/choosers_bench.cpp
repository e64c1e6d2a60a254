// Scrolling the desktop member chooser holding 10,000 members: each frame is a scroll step and a
// synchronous repaint of the window, with the frame counters of list_scroll_support.h.
// Run: QT_QPA_PLATFORM=offscreen build/bench/choosers_bench
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"

#include "list_scroll_support.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"

namespace {

// Measures the scrolling of a long member chooser, one painted frame per step. This fixture
// prepares storage, registers the chooser's logic, shows the page in a window and only then
// assigns the generated members, ending with one frame so that the list has taken them up. The
// benchmark checks the row count first, then drives the fixture's scroll bar and frame method
// through the shared scroll helper.
struct MemberWindow {
    explicit MemberWindow(int rows)
    {
        Storage::setFolderForTest(dir.path());
        Storage::init();
        DI::reset();
        // Offline: the chooser asks nothing; the rows are put in as if ten thousand had paged in.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        logic = DI::put<ChooseMemberLogic>();
        QList<Company> members;
        members.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            Company c;
            c.id = 1000 + i;
            c.name = QStringLiteral("会员%1 王小丽").arg(i + 1);
            // Eight digits follow the three-digit prefix, so each number has 11 digits and differs
            // from row to row.
            c.phone = QStringLiteral("136%1").arg(10000000 + i, 8, 10, QChar('0'));
            members << c;
        }
        Company current;
        // Id 1500 is the member at index 500, so with 10,000 rows the current member is one of
        // those in the list.
        current.id = 1500;
        logic->currentMember = current;
        auto *lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        page = new HDChooseMemberPage(logic);
        lay->addWidget(page);
        // The width is 1366 * 0.618 = 844.188, cut to 844.
        window.resize(int(1366 * 0.618), 768);
        window.show();
        logic->items = members;
        frame();
    }
    ~MemberWindow() { DI::reset(); }
    void frame() { benchlist::paintFrame(window); }
    QScrollBar *bar() const { return page->refresher()->listView()->verticalScrollBar(); }

    // Members are destroyed in reverse order, so the window goes before the directory. The page
    // belongs to the window through its layout, and the raw pointer below does not own it.
    QTemporaryDir dir;
    QWidget window;
    ChooseMemberLogic *logic = nullptr;
    HDChooseMemberPage *page = nullptr;
};

void BM_MemberChooserScroll10000(benchmark::State &state)
{
    MemberWindow w(10000);
    // Scroll figures mean nothing unless all rows are present, so a wrong count ends the run with
    // an error.
    if (w.page->refresher()->itemCount() != 10000) {
        state.SkipWithError("the chooser does not show 10,000 rows");
        return;
    }
    benchlist::untilWhole(w.page->refresher());
    benchlist::scrollEndToEnd(state, w.bar(), [&w] { w.frame(); });
}
BENCHMARK(BM_MemberChooserScroll10000)->Arg(benchsmoke::pick(40, 100000))->Arg(benchsmoke::pick(400, 100000))->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Only an unset or empty variable is replaced, so the benchmark can still be run on a real
    // display by naming its platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
