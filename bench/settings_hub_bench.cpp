// Switching the settings hub's panes, offscreen, for the owner of the sandbox's demo shop: a tap
// on a menu entry until the hub has repainted with the new pane.
#include "api_center/net/http_context.h"
#include "common/utils/check.h"
#include "demo_data.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "sandbox_cloud.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/setting/home_mine/hd_home_setting_page.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"
#include "ui/pages/setting/staff/staff_views.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The shop, the sign-in and the hub page are set up before the state loop, so their cost stays out
// of the timing; an iteration is one tap, one turn of the event loop and one repaint.
void BM_SwitchHubPane(benchmark::State &state)
{
    sandbox::DemoData demo;
    sandbox::SandboxCloud cloud;
    if (!demo.load(sandbox::DemoData::defaultDemoDir())) {
        state.SkipWithError("no demo data");
        return;
    }
    demo.install(cloud);
    cloud.start();
    QTemporaryDir dir;
    Storage::setFolderForTest(dir.path());
    Storage::init();
    HttpContext &c = HttpContext::current();
    const QString base = QString::fromStdString(cloud.baseUrl());
    // Each lambda holds its own copy of the address, as the context can call it after this
    // function has returned.
    c.domain = [base] { return base; };
    c.isLogin = [] { return UserStorage::isLogin(); };
    c.developmentBase = [base] { return base; };
    CommonTabHelper::install();
    // Once per process: each feature's registration installs its ports once.
    static const bool registered = (registerSettingPages({}), true); // nothing above the settings here
    Q_UNUSED(registered)
    UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}});
    UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"is_owner", 1}, {"corp_id", 2001}});

    QWidget window;
    window.resize(1366, 768);
    auto *main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, &window);
    main->setGeometry(0, 0, 1366, 768);
    QString error;
    main->start(QStringLiteral("/test_home"), &error);
    auto *page = new HDHomeSettingPage({staffScreenPorts(), onlineAcctScreenPorts()}, &window);
    page->setGeometry(0, 0, 1366, 768);
    window.show();
    // A bounded number of passes: processEvents() returns once nothing is pending, so this does
    // not wait for a late reply.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    IVerticalTabBarView *bar = page->tabBar();
    const int n = int(bar->titles().size());
    int next = 0;
    for (auto _ : state) {
        // With four panes the taps go 1, 2, 3, 0, so with two or more no tap repeats the one
        // before.
        next = (next + 1) % n;
        bar->tapped(next);
        QCoreApplication::processEvents();
        // repaint() paints before it returns; update() would only queue the paint, which could
        // then fall outside this iteration.
        page->repaint();
    }
    state.counters["panes"] = n;
    // Deleting the page takes it off the window's child list, so the window does not delete it
    // again, and it goes while the cloud still runs.
    delete page;
    DI::reset();
    cloud.stop();
}
BENCHMARK(BM_SwitchHubPane)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this comes first; it
    // replaces a value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
