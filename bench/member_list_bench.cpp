// The member tab: scrolling 10,000 loaded members in the full table (each frame a scroll step and a
// synchronous repaint, worst frame as worst_frame_ms).
// Run: QT_QPA_PLATFORM=offscreen build/bench/member_list_bench
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/hd/hd_member_other_edit_page.h"
#include "ui/pages/member/hd/hd_member_pages.h"
#include "ui/pages/shared/common_list_view.h"

#include "list_scroll_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"

namespace {


// The members' order matters at the end: the destructor body deletes the page, then the window
// goes, and the temporary directory, declared first, is removed last.
struct MemberListWindow {
    MemberListWindow()
    {
        Storage::setFolderForTest(dir.path());
        Storage::init();
        DI::reset();
        // Offline: nothing is asked; the rows are put in as if they had paged in.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        auto *lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        // The page with its controller made with the member screens as the start-up hands them.
        page = new HDMemberListPage(MemberHomeLogic::obtain(memberScreenPorts()));
        // Borrowed from the page and not deleted here.
        logic = page->logic();
        lay->addWidget(page);
        window.resize(1366, 768);
        window.show();
        frame();
    }
    ~MemberListWindow()
    {
        // Deleting the page removes it from the window's children, so the window does not delete
        // it a second time.
        delete page;
        DI::reset();
    }
    void frame() { benchlist::paintFrame(window); }

    QTemporaryDir dir;
    QWidget window;
    HDMemberListPage *page = nullptr;
    MemberHomeLogic *logic = nullptr;
};

// Each row starts from an empty record and then gets its own values. Phones are "139" plus the row
// number in 8 digits, so row 42 has 13900000042 and every phone contains the keyword "13" set by
// the benchmark. Status 2 falls on rows 0, 17, 34 and so on.
QList<Company> memberBenchRows(int n)
{
    QList<Company> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        Company c = Company::fromJson(Json::object());
        c.id = 100 + i;
        c.name = QStringLiteral("会员%1 王小丽").arg(i);
        c.phone = QStringLiteral("139%1").arg(i, 8, 10, QChar('0'));
        c.status = i % 17 == 0 ? 2 : 1;
        c.cur_bonus = 10.0 * i;
        c.prepaid_amt = 1234.5 + i;
        rows << c;
    }
    return rows;
}

void BM_MemberListScroll10000(benchmark::State &state)
{
    MemberListWindow w;
    w.logic->keyword = QStringLiteral("13");
    w.logic->items = memberBenchRows(10000);
    // Called once the items are in place, as no load will finish by itself offline; the frame
    // after it lets the table take up the rows before they are counted.
    w.logic->fullRefreshController->refreshCompleted();
    w.frame();
    ICommonRefresher *list = w.page->table()->fullList();
    if (list->itemCount() != 10000 || !list->listView()) {
        state.SkipWithError("the table does not show 10,000 rows");
        return;
    }
    QScrollBar *bar = list->listView()->verticalScrollBar();
    // Rows still being laid out would change the scroll range, and both calls below work from the
    // bar's maximum.
    benchlist::untilWhole(list);
    // The step is part of the name, so the runs with 56 and 560 do not overwrite each other's
    // pictures.
    benchlist::savePictures(w.window, bar, QStringLiteral("members_%1").arg(state.range(0)), [&w] { w.frame(); });
    benchlist::scrollEndToEnd(state, bar, [&w] { w.frame(); });
}
// The argument is the scroll step per frame. One iteration already gives a frame time for every
// step down the list; a step beyond the bar's maximum leaves just the frame at the top.
BENCHMARK(BM_MemberListScroll10000)->Arg(benchsmoke::pick(56, 100000))->Arg(benchsmoke::pick(560, 100000))->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv here, before the benchmark library reads what
    // is left.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
