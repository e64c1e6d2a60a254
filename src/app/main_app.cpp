#include "app/main_app.h"

#include "app/api_sources.h"
#include "app/memory_upkeep.h"
#include "app/root_settings.h"
#include "app/stale_controllers.h"
#include "app/startup_ports.h"

#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/config_center/i_environment.h"
#include "common/helper_center/global.h"
#include "common/helper_center/helper.h"
#include "common/helper_center/log_output_helper.h"
#include "common/helper_center/saffel_initial.h"
#include "common/helper_center/win_screen_helper.h"
#include "common/style/i_size.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "common/style/i_set.h"
#include "common/utils/check.h"
#include "common/utils/i_device.h"
#include "common/utils/qt_own_texts.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/wx_util.h"
#include "platform/deskbridge_client.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "router/i_router_observer.h"
#include "ui/view/base/screen_size_adapter.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "storage/bill_storage.h"
#include "storage/other_storage.h"
#include "storage/print_storage.h"
#include "storage/user_storage.h"
#include "bridge/common_bridge_center.h"
#include "storage/storage.h"
#include "storage/store_setup.h"
#include "storage/store_folder_lock.h"
#include "playground/test_playground.h"
#include "ui/pages/func_module/func_module_pages.h"
#include "ui/mainstay/frame_pages.h"
#include "ui/pages/ai/ai_bill_pages.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_edit_pages.h"
#include "ui/pages/cashier/cashier_pages.h"
#include "ui/pages/filter/filter_pages.h"
#include "ui/pages/other/other_pages.h"
#include "ui/pages/report/report_pages.h"
#include "ui/pages/user_center/user_center_pages.h"
#include "webview/web_pages.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/home_ai_pages.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_pages.h"
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/base/route_hooks_setup.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/dialog/ai_common_alert_view.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/file_image/i_file.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/polling/i_window_listener.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/component/toast/toast_view.h"
#include "ui/pages/bill/pur/hd/stock_bill_routes.h"
#include "ui/pages/bill/sale/hd/hd_sale_return_page.h"
#include "ui/pages/marketing/marketing_routes.h"
#include "ui/pages/member/hd/hd_member_other_edit_page.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"
#include "ui/pages/func_module/print/common/print_worker.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "platform/second_window/second_window_launcher.h"
#include "ui/pages/func_module/tts/tts_speak.h"
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/marketing/common/marketing_ports_view.h"
#include "ui/pages/choose/chooser_pages.h"
#include "ui/pages/product/product_pages.h"
#include "ui/pages/bill/common/bill_entry_views.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/pages/choose/acct/hd_choose_acct_view.h"
#include "ui/pages/other/custom_config/custom_config_logic.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"
#include "ui/pages/other/customer_service/hd_customer_service_pop_view.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/setting/home_mine/hd_home_setting_page.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/view/helper_center/web_view_runtime_view.h"
#include "ui/view/helper_center/window_helper.h"
#include "ui/view/other/catch_exception_handler.h"
#include "ui/view/platform/qt_dialog_texts.h"
#include "ui/view/style/i_font_family_view.h"
#include "ui/view/style/i_plain_text.h"
#include "ui/view/utils/i_keyboard_view.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

// What the clerk reads when a store write did not reach the disk.
QString storeWriteFailedText()
{
    return Storage::lastFailureWasDiskFull() ? QStringLiteral("磁盘空间不足，保存失败，请清理磁盘后重试")
                                             : QStringLiteral("保存失败，磁盘空间不足或没有写入权限");
}

const QString kSecondScreenArg = QStringLiteral("multi_window");

QString storedToken(const Json &stored)
{
    const Json &map = Check::checkMapValue(stored);
    const auto it = map.find("access_token");
    return it == map.end() ? QString() : Check::checkStringValue(*it);
}

// Benchmarks and scripts: with ORVANE_EXIT_AFTER_FIRST_FRAME set the program prints the time
// of the first painted frame of its first route and ends.
class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe(QWidget *page, QObject *parent) : QObject(parent), _page(page) { page->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == _page && event->type() == QEvent::Paint && !_done) {
            _done = true;
            // With the steady clock's reading (the same clock in every process of the machine),
            // so that a caller times the paint itself, not the exit after it.
            std::printf("first frame %s at %lld ns\n", qPrintable(_page->objectName()),
                        static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    QPointer<QWidget> _page;
    bool _done = false;
};

// A second start on a data folder that a running program holds: said in a box, nothing opened,
// nothing written. The box is the run's first frame for the scripts' probe.
int refuseSecondInstance(const QString &holder)
{
    const QString text = QStringLiteral("VelmoraAI零售已经在运行，请使用已打开的窗口。\n同一台电脑同一个用户只能打开一个。");
    std::fprintf(stderr, "%s (%s)\n", text.toUtf8().constData(), holder.toUtf8().constData());
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Information, QStringLiteral("VelmoraAI零售"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("alreadyRunningBox"));
    if (qEnvironmentVariableIsSet("ORVANE_EXIT_AFTER_FIRST_FRAME"))
        new FirstFrameProbe(&box, &box);
    box.exec();
    return kAlreadyRunningExitCode;
}

// The second screen's road; the window (when mounted) is returned.
QWidget *runSecondScreen(const QStringList &args)
{
    Global::instance().setWinPackageChannel();
    MineLogUtil::log(QStringLiteral("副屏功能----- ") + args.join(QLatin1Char(',')));
    const StartArguments start = StartArguments::parse(args);
    if (!start.mountsSecondScreen)
        return nullptr;
    QWidget *root = WinSecondScreen::runSecondWindow(start.data);
    // Started by the main window: it places and shows the window. Started by hand: show it here.
    if (!SubWindowChannel::instance().connectToMain(start.windowId))
        root->show();
    catchExceptionHandler();
    return root;
}

// The reports open the stock bills' details with their ports, and the choosers' menus; the sale
// detail is the sale bills' registration's.
ReportPorts reportPorts(const StockBillPorts &stockBills)
{
    ReportPorts h;
    h.openPurDetail = [stockBills](int64_t id) { HDPurDetailView::showView(stockBills, id); };
    h.openPddDetail = [stockBills](int64_t id) { HDPddDetailView::showView(stockBills, id); };
    h.showTradeTypeMenu = [](std::function<void(const OperationItem &)> chosen) { ChooseTradeTypeView::showTradeTypeMenu(std::move(chosen)); };
    h.showAcctsMenu = [](ChooseAcctLogic *logic, std::function<void(const Acct &)> chosen) {
        if (logic)
            HDChooseAcctView::showAcctsSelectMenu(logic, std::move(chosen));
    };
    return h;
}

// The frame asks the cashier before leaving it, and starts the pop-ups of an opening (agreement
// update, upgrade reminder) and the usage event of a login.
// The home's figures, only where a home controller is registered.
void loadHomeSaleValue()
{
    if (auto *home = DI::find<HomeLogic>())
        home->loadSaleValue();
}

CommonTabPorts framePorts()
{
    CommonTabPorts h;
    h.cashierLeavePage = [](std::function<void()> proceed) {
        if (CashierLogic *c = DI::find<CashierLogic>())
            c->leavePage(std::move(proceed));
        else
            proceed();
    };
    h.startPopupChain = [] { AppPopupCenter::instance().implementPopupWhenAppStart(); };
    h.loadUpgradeInfo = [] { IUpgradeHelper().loadUpgradeInfo(); };
    h.usageLogin = [] { GrowingIOCenter::setUserLogin(); };
    h.loadHomeSaleValue = &loadHomeSaleValue;
    return h;
}

// The beginner guides reach the AI home, the cashier and the goods form.
AppGuidePorts guidePorts()
{
    AppGuidePorts h;
    h.hasAiTools = &HomeAiLinks::hasAiTools;
    h.setShowBeginner = &HomeAiLinks::setShowBeginner;
    h.rebuildAiTask = &HomeAiLinks::rebuildTask;
    h.openAiActivityGuide = &HomeAiLinks::openActivityGuide;
    h.rebuildCashier = &HDTabCashierPage::rebuildGuide;
    h.saleBarcode = &HDTabCashierPage::guideSaleBarcode;
    h.productFromCloud = &HDProductAddEditView::guideProductFromCloud;
    return h;
}

// The in-app web page opens the customer service pop-up, and the AI home's poster and speech.
CommonWebPorts webPagePorts()
{
    CommonWebPorts h;
    h.showCustomerService = [] { HDCustomerServicePopView::show(); };
    h.gotoPoster = &HomeAiLinks::gotoPoster;
    h.speechWork = &HomeAiLinks::speechWork;
    h.loadVoiceTransToken = &HomeAiLinks::loadVoiceTransToken;
    h.signOut = [] { LoginCenter::instance().loginReminder.logout(); };
    return h;
}

// The AI home opens the web pages, its own alert and the main navigator.
AiHomePorts aiHomePorts()
{
    AiHomePorts h;
    h.openWebView = [](WebEntrance entrance, const JumpToWebViewOptions &options) { CommonWebUrl::jumpToWebView(entrance, options); };
    h.showAiAlert = [](const QString &message, const QString &right, std::function<void()> onRight) {
        AICommonAlertView::show(message, right, std::move(onRight));
    };
    h.delay = [](QObject *context, double seconds, std::function<void()> step) { Helper::delayed(context, std::move(step), seconds); };
    h.pushNamed = [](const SendArguments &arguments) { IRouter::jumpToNextPage(arguments); };
    return h;
}

// The cashier's devices: the receipt printer and its drawer, speech, the scale and the second screen.
void addCashierDevices(CashierPorts &h)
{
    h.ticketPrint = [](const Sale &sale) { PrintWorker::ticketPrint(BillType::sale, sale, true); };
    h.cashDrawerCommand = [](bool showToast) { PrintWorker::cashDrawerCommand(showToast); };
    h.isAutoPrint = [] { return PrintStorage::getAutoPrint(); };
    h.updateCashierHomeData = [](const Sale &sale, const QStringList &tips, double freeAmt) {
        SendDataController::updateCashierHomeData(sale, tips, freeAmt);
    };
    h.speak = [](const QString &text) { TtsSpeak::speak(text); };
    h.initScale = [] { IElectronicBalance::instance()->init(IElectronicBalanceInitArgs{{}, true}); };
    h.sendDataToSecondScreen = [](bool welcome) {
        SecondScreenHelper::instance().sendDataToSecondScreen(welcome ? SecondScreenType::welcome : SecondScreenType::cashier);
    };
}

// The cashier: its own screens, the member chooser and the member's recharge, the goods line
// editor, the home's sale figure, the AI scale's panel and the devices.
CashierPorts cashierPorts(const MemberPorts &members)
{
    CashierPorts h = cashierScreenPorts();
    h.chooseMember = [](const Company &current, std::function<void(const Company &)> chosen) {
        HDChooseMemberPage::show(current, std::move(chosen));
    };
    h.openRecharge = [members](const Company &member, std::function<void(const Company &)> done) {
        showMemberRecharge(members, member, std::move(done));
    };
    h.editLine = &HDChooseProductDetailView::editSaleLine;
    h.loadHomeSaleValue = &loadHomeSaleValue;
    h.hideAiBalance = [] {
        if (auto *ai = DI::find<ChooseAiBalanceProductLogic>(QStringLiteral("sale")))
            ai->hideAiBalance(true);
    };
    addCashierDevices(h);
    return h;
}

// What every feature is handed, before the first one is made.
StartupPorts startupPorts()
{
    StartupPorts p;
    p.frame = framePorts();
    p.stockBills = stockBillScreenPorts();
    p.members = memberScreenPorts();
    p.marketing = marketingScreenPorts();
    p.aiHome = aiHomePorts();
    p.cashier = cashierPorts(p.members); // the member's recharge sheet
    p.saleBills = saleScreenPorts();
    p.web = webPagePorts();
    p.aiBills = aiBillScreenPorts();
    addChangeNotices(p);
    p.reports = reportPorts(p.stockBills); // with the stock bills' notices
    return p;
}

} // namespace

StartArguments StartArguments::parse(const QStringList &args)
{
    StartArguments s;
    s.isSecondScreen = !args.isEmpty() && args.first() == kSecondScreenArg;
    if (!s.isSecondScreen || args.size() <= 2)
        return s;
    s.mountsSecondScreen = true;
    s.windowId = int(Check::checkIntValue(Json(args.at(1).toStdString())));
    const Json parsed = parseJson(args.at(2)).value_or(Json());
    s.data = Check::checkMapValue(parsed);
    return s;
}

bool isLoginStored()
{
    return UserStorage::isLogin();
}

void installProgramSources()
{
    installApiSources();
    IAppBar::installPageBarBuilder();
    QtDialogTexts::install(); // the file dialogs' dates and types in Chinese on any machine
    WebViewRuntimeView::install();
    Helper::setCloseWindow([] { WindowHelper::close(); });
    installDialogViews();
    IAppBar::setExitAlert([](const QString &title, const QString &message, std::function<void()> confirmed) {
        ICommonAlertViewArgs alert;
        alert.title = title;
        alert.message = message;
        alert.rightOnTap = std::move(confirmed);
        ICommonAlertView::show(alert);
    });
    FrameworkHooks &hooks = FrameworkHooks::instance();
    hooks.hideKeyboard = [] { IKeyboard::hide(); };
    hooks.isLogin = [] { return isLoginStored(); };
    hooks.dismissLoading = [] { LoadingManager::dismiss(); };
    // A reload that ends takes its overlay away, not the toast of the action that asked for it.
    hooks.dismissLoadingOnly = [] { LoadingManager::dismissLoading(); };
    hooks.showLoading = [] { IToast::showLoading(); };
    hooks.showToast = [](const QString &message) { IToast::showToast(message); };
    // WeChat's own refusals ("请安装微信", a missing mini-program id) are the clerk's to read.
    // Every store write that does not reach the disk is told here, once for each failed write.
    Storage::setWriteFailedHandler([] { FrameworkHooks::callShowToast(storeWriteFailedText()); });
    WxApi::setToastHook([](const QString &text) { IToast::showToast(iTr(text)); });
    // A picture shared by its address is downloaded by the file helper and passed through the
    // picture compressor, as every other picture is.
    WxApi::setImageFetcher([](const QString &url, WxApi::FetchDone done) {
        IFile::fetchNetworkImage(url, [done = std::move(done)](const QByteArray &body, const QString &error) {
            if (error.isEmpty())
                done(body, QString());
            else
                done(std::nullopt, error);
        });
    });
    WxApi::setImageCompressor([](const QByteArray &bytes, double, std::function<void(QByteArray)> done) {
        IImage::compressWithList(bytes, done);
    });

    // The interface language follows the stored edition flag.
    ISet::setInternationalFlagReader([] { return OtherStorage::getIsInternational(); });

    HttpContext &http = HttpContext::current();
    http.isLogin = [] { return isLoginStored(); };
    http.userToken = [] { return storedToken(UserStorage::getUserInfo()); };
    http.merchantToken = [] { return storedToken(UserStorage::getBaseCorpInfo()); };
    http.multiDeviceLoginSwitch = [] { return CustomConfigLogic::multiDeviceLogin(); };
    http.isInternational = [] { return OtherStorage::getIsInternational(); };
    http.proxySetting = [] {
        const ProxyIP p = OtherStorage::getProxyIpPort();
        return HttpProxySetting{int(p.open), p.ip, p.port};
    };
}

void registerStartupPages(const std::function<void(StartupPorts &)> &adjust)
{
    StartupPorts ports = startupPorts();
    if (adjust)
        adjust(ports);
    // Every feature once, each with what it needs of the others.
    registerOtherPages(guidePorts(), [] { LoginCenter::instance().loginReminder.logout(); });
    registerUserCenterPages();
    registerFramePages(std::move(ports.frame));
    registerChooserPages();
    registerFilterPages();
    registerSettingPages(std::move(ports.onlineAcctsOpened));
    // The sale bills settle through the cashier's collection; the reports open their detail.
    ports.saleBills.collectMoney = registerCashierPages(std::move(ports.cashier));
    ports.reports.openSaleDetail = registerSaleOrderPages(std::move(ports.saleBills));
    registerStockBillPages(ports.stockBills);
    registerProductPages(ports.stockBills, ports.productEditor); // the goods tab shows the stocktake and purchase lists
    registerMemberPages(ports.members);
    registerMarketingPages(std::move(ports.marketing));
    registerReportPages(std::move(ports.reports));
    const CommonWebPorts web = registerFuncModulePages(std::move(ports.web));
    registerHomeAiPages(std::move(ports.aiHome));
    ports.aiBills.stockBills = ports.stockBills; // the recognised goods go to a purchase bill
    registerAiBillPages(ports.aiBills, aiRecognitionV1ScreenPorts());
    registerPlaygroundPages();
    registerWebPages(web);
}

void installStartup(const std::function<void(StartupPorts &)> &adjust)
{
    installProgramSources();
    installToastViews();
    installNavigatorViews();
    registerStartupPages(adjust);
}

void CustomAppBinding::ensureInitialized() { TextInputBinaryMessenger::install(); }

void GlobalBinding::dependencies()
{
    MineLogUtil::log("GlobalBinding GlobalBinding");
    DI::put<GlobalController>(QString(), true);
}

MyApp::MyApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MyApp"));
    setWindowTitle(QStringLiteral("VelmoraAI零售"));
    IWidgetUtil::fillBackground(this, Qt::white);
}

Route *MyApp::_onGenerateRoute(const RouteSettings &settings, QString *error)
{
    // The one route the root builds itself; every other comes from the route table.
    if (settings.name == QStringLiteral("/second_screen"))
        return new Route(RouteKind::page, settings, [] { return new SecondScreenPage(Json::object()); });
    return IBuildPage::getOnGenerateRoute(settings, error);
}

QString MyApp::_firstRouterName()
{
    const QString route = isLoginStored() ? QStringLiteral("/common_tab") : QStringLiteral("/login_register");
    MineLogUtil::log(QStringLiteral("firstRouterName firstRouterName: ") + route);
    return route;
}

void MyApp::build()
{
    if (_navigator)
        return;
    MineLogUtil::log("tablet tablet tablet: true");
    // Orientations: a desktop window is always landscape; nothing to restrict here.
    applyRootTheme();
    applyRootLocale();
    MyScrollBehavior::install();
    GlobalBinding::dependencies();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    _navigator = new Navigator(NestNavigator::getNestNavigator(), &MyApp::_onGenerateRoute, this);
    _navigator->addObserver(&routerObserver());
    // The window listener holds the whole screen: it logs the window's close, focus and restore.
    // Inside it the screen-size adapter scales the texts by the window against the design size;
    // pages made after a change of the window's size take the new scale.
    auto *adapter = new ScreenSizeAdapter(WinScreenHelper::mainWindowSize, LoadingManager::builder(_navigator), {});
    if (!size().isEmpty())
        adapter->adaptTo(size());
    lay->addWidget(new IWindowListener(adapter, this));
    // The first pages read the navigator's size as they are built: give it the window's now,
    // not when the layout first runs.
    if (!size().isEmpty())
        _navigator->resize(size());
    QString error;
    if (!_navigator->start(QStringLiteral("/"), &error))
        MineLogUtil::log(QStringLiteral("root route: ") + error, QString(), true);
    const QString first = _firstRouterName();
    if (!_navigator->pushInitial(first, &error))
        MineLogUtil::log(QStringLiteral("first route: ") + error, QString(), true);
    if (qEnvironmentVariableIsSet("ORVANE_EXIT_AFTER_FIRST_FRAME"))
        if (Route *top = _navigator->topRoute(); top && top->widget())
            new FirstFrameProbe(top->widget(), this);
}

void MyApp::mousePressEvent(QMouseEvent *event)
{
    // Presses reach the root only when no control took them; the keyboard goes at the tap's end,
    // so a drag or a swipe over empty space keeps it.
    _tapFrom = event->position().toPoint();
    event->accept();
}

void MyApp::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<QPoint> from = std::exchange(_tapFrom, std::nullopt);
    event->accept();
    if (!from || (event->position().toPoint() - *from).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
        return;
    MineLogUtil::log("全局处理键盘收起");
    IKeyboard::hide();
}

void _setWindowsSizeAndStyle(QWidget *window, const std::function<void()> &shown)
{
    const QSize size = WinScreenHelper::mainWindowSize;
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    if (window->isFullScreen() || window->isMaximized() || window->isMinimized())
        window->showNormal();
    window->resize(size);
    QRect screen;
    if (QScreen *s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    if (screen.isValid()) {
        QRect frame(QPoint(0, 0), size);
        frame.moveCenter(screen.center());
        window->move(frame.topLeft());
    }
    window->setMinimumSize(size);
    // A see-through window: what shows is what the root view paints (its white, the pages on it).
    window->setAttribute(Qt::WA_TranslucentBackground, true);
    QPointer<QWidget> w(window);
    QTimer::singleShot(0, window, [w, shown] {
        if (!w)
            return;
        if (WinScreenHelper::isMainWindowMaximized)
            WindowHelper::maximize();
        w->show();
        w->raise();
        w->activateWindow();
        if (shown)
            shown();
    });
}

MyApp *_openRootView(const std::function<void()> &shown)
{
    auto *app = new MyApp();
    WindowHelper::setMainWindow(app);
    _setWindowsSizeAndStyle(app, shown);
    IKeyboard::saveLastInputMode();
    IKeyboard::hideWindowsKeyboard();
    IKeyboard::forceHideKeyboard();
    app->build();
    return app;
}

void _runWindows(const QStringList &args, const std::function<void(MyApp *)> &done)
{
    Q_UNUSED(args)
    Global::instance().setWinPackageChannel([done] {
        Deskbridge::isTouchScreenSupported([done](bool touchScreen) {
            WinScreenHelper::getAllScreenInfo(WinScreenHelper::systemDisplays(), touchScreen);
            WinScreenHelper::setWindowSize();
            // The rows size their titles from the window chosen here (a screen narrower than 1366).
            ISize::setTabletSize(QSizeF(WinScreenHelper::mainWindowSize));
            Deskbridge::isTouchScreenSupported([done](bool supported) {
                Global::instance().isTouchScreen = supported;
                WindowsCfgHelper::initCfg([] { Storage::removeAll(); });
                MyApp *app = _openRootView();
                catchExceptionHandler();
                IDevice::setSystemUIOverlayStyle();
                if (done)
                    done(app);
            });
        });
    });
}

// The windows' and the task bar's icon. Elsewhere than Windows it decodes on a worker (the image
// plug-ins its first decode loads cost the first frame some milliseconds); the windows take it when
// the UI thread next turns.
void setWindowIconAhead()
{
    static const QString file = QStringLiteral(":/assets/image/other/logo_256.png");
#ifdef Q_OS_WIN
    QApplication::setWindowIcon(QIcon(file));
#else
    QThreadPool::globalInstance()->start([] {
        const QImage image(file);
        QMetaObject::invokeMethod(
            qApp, [image] { QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image))); }, Qt::QueuedConnection);
    });
#endif
}

void nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("orvane_retail"));
    QApplication::setApplicationDisplayName(QStringLiteral("VelmoraAI零售"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    // The desktop entry `cmake --install` writes, and its icon on the windows and the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane_retail"));
}

int orvaneMain(int argc, char **argv)
{
    MemoryUpkeep::boundAllocatorArenas();
    // What the lower layers need of the store and the container, before anything runs.
    installCommonStore();
    installContainerRouteHooks();
    installNavigationRouteHooks();
    registerPlatformFacilities();
    // No shared GL context here: the web view plug-in makes it when the first page opens.
    GuardedApplication app(argc, argv);
    IdleMemoryTrim idleTrim;
    nameApplication();
    const QStringList args = QCoreApplication::arguments().mid(1);
    const bool secondScreen = SecondScreenHelper::isSecondScreen(args);
    QtOwnTexts::install(); // before the first box: the already-running one speaks Chinese too
    // The desktop entry `cmake --install` writes, and its icon on the windows and the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane_retail"));
    setWindowIconAhead();
    IFontFamily::addShippedFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts")); // the Windows package's CJK face
    IFontFamilyView::applyToApplication(); // both windows, every control without a font of its own
    IPlainText::installOnApplication(); // labels show the cloud's texts as text, never as markup
    IKeyboardView::install(); // both windows: hiding the keyboard takes the focus
    Deskbridge::installKeyboardBridge(); // IKeyboard's calls go to the plug-in's channel
    // The host loads its native plug-in before any channel call; without it the bridge's
    // stand-in answers as a desktop.
    Deskbridge::loadPlugin();

    Global::instance().isTouchScreen = true;
    Global::instance().isSecondScreen = secondScreen;

    std::unique_ptr<QWidget> window;
    if (Global::instance().isSecondScreen) {
        window.reset(runSecondScreen(args));
    } else {
        // Before anything reads or writes the store.
        if (QString holder; !StoreFolderLock::claim(&holder)) {
            const int code = refuseSecondInstance(holder);
            Deskbridge::unloadPlugin();
            return code;
        }
        CustomAppBinding::ensureInitialized();
        installStartup();
        SaffelInitial::Steps steps;
        steps.openStore = [] {
            Storage::init();
            BillStorage::adoptMachineWideWaitFinishSale();
        };
        steps.storeDeviceInfo = [](std::function<void()> done) { IOtherWork().storeCurrentDeviceInfo(std::move(done)); };
        SaffelInitial::init(
            false, [args, &window] { _runWindows(args, [&window](MyApp *root) { window.reset(root); }); }, steps);
    }

    const int code = app.exec();
    window.reset();
    Deskbridge::unloadPlugin();
    DI::reset();
    Storage::flush();
    LogOutputHelper::flushNow();
    return code;
}
