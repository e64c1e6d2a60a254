// The sign-in answer to the frame's first painted frame, offscreen, in process: the merchant
// login as the sign-in road stores it, then the route replaced with "/common_tab" (the road's
// last step), until the frame page has painted once. The frame's loads go to the sandbox cloud
// with its demo shop on loopback.
#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/utils/check.h"
#include "demo_data.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "sandbox_cloud.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/mainstay/common_tab_page.h"
#include "ui/pages/user_center/user/login_register/common/page/login_register_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"

namespace {

class FramePaintProbe : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && qobject_cast<CommonTabPage *>(o))
            painted = true;
        return false;
    }
};

void BM_SignInAnswerToFirstFramePaint(benchmark::State &state)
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
    c.domain = [base] { return base; };
    c.isLogin = [] { return UserStorage::isLogin(); };
    c.developmentBase = [base] { return base; };
    CommonTabHelper::install();
    registerLoginRegisterPages();
    // The frame alone, once per process (its registration installs its ports once): no cashier
    // to ask before leaving it, no start pop-ups, home figures or usage events.
    static const bool registered = [] {
        CommonTabPorts others;
        others.cashierLeavePage = [](std::function<void()> proceed) { proceed(); };
        others.startPopupChain = [] {};
        others.usageLogin = [] {};
        others.loadUpgradeInfo = [] {};
        others.loadHomeSaleValue = [] {};
        CommonTabPage::registerPages(others);
        return true;
    }();
    Q_UNUSED(registered)

    for (auto _ : state) {
        DI::reset();
        Storage::resetForTest();
        Storage::init();
        QWidget window;
        window.resize(1366, 768);
        auto *main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, &window);
        main->setGeometry(0, 0, 1366, 768);
        QString error;
        main->start(QStringLiteral("/login_register"), &error);
        window.show();
        QCoreApplication::processEvents();
        FramePaintProbe probe;
        qApp->installEventFilter(&probe);
        QElapsedTimer t;
        t.start();
        // What the merchant login's answer leaves behind, then the road's last step.
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"is_owner", 1}, {"corp_id", 2001},
                                           {"operator_name", "店长小林"}});
        IRouter::pushNamedAndRemoveUntil(SendArguments(QStringLiteral("/common_tab")));
        while (!probe.painted && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        qApp->removeEventFilter(&probe);
        if (!probe.painted) {
            state.SkipWithError("the frame did not paint");
            return;
        }
    }
    cloud.stop();
}
BENCHMARK(BM_SignInAnswerToFirstFramePaint)->UseManualTime()->Iterations(1)->Repetitions(benchsmoke::pick(9, 1))->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
