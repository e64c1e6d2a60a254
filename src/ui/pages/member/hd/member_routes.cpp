// The member routes and the real dialogs, sheets and pickers behind the member controllers' hooks.
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/picker/address/custom_address_dialog.h"
#include "ui/component/picker/date_sheet_picker.h"
#include "ui/component/picker/p_duration.h"
#include "ui/component/text/text_set.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/func_module/import/hd_import_home_view.h"
#include "ui/pages/member/common/member_edit_logic.h"
#include "ui/pages/member/common/member_ports.h"
#include "ui/pages/member/common/member_send.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "ui/pages/member/common/store_record_logic.h"
#include "ui/pages/member/common/tab_member_logic.h"
#include "ui/pages/member/hd/hd_member_other_edit_page.h"
#include "ui/pages/member/hd/hd_member_pages.h"
#include "ui/pages/member/hd/hd_store_record_pages.h"
#include "ui/pages/member/mobile/mobile_member_pages.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"

#include <QApplication>

// Fills a MemberPorts with lambdas that keep no state of this function beyond what they copy, so
// the result can be passed on by value to controllers, routes and dialogs. The two hooks that open
// further member screens are set last, because they capture a copy of the hooks set before them.
MemberPorts memberScreenPorts()
{
    MemberPorts h;
    h.showAlert = [](const MemberAlert &m) {
        ICommonAlertViewArgs a;
        a.title = m.title;
        a.message = m.message;
        a.leftButtonText = m.leftButtonText;
        a.rightButtonText = m.rightButtonText;
        a.leftOnTap = m.leftOnTap;
        a.rightOnTap = m.rightOnTap;
        ICommonAlertView::show(a);
    };
    // The pop arguments are dropped: closed learns that the page went away, not what it returned.
    // An empty closed is allowed and skipped.
    h.openPage = [](const SendArguments &args, std::function<void()> closed) {
        IRouter::jumpToNextPage(args, NestNavID::appMain, [closed](const PopArguments &) {
            if (closed)
                closed();
        });
    };
    h.openImport = [] { HDImportHomeView::show(ImportType::member); };
    // Pushes on the goldenDivide navigator, not on appMain as openPage does. The price travels to
    // the page inside the shared send object.
    h.openScanPage = [](double price, std::function<void()> closed) {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_member_scan_code"), ITransition::push, FromWhere::none, QString(),
                                              QString(), std::make_shared<HDMemberStoreScanCodeSend>(price)),
                                NestNavID::goldenDivide, [closed](const PopArguments &) {
                                    if (closed)
                                        closed();
                                });
    };
    // Has to name the navigator that openScanPage pushed on; with another id the pop would go to a
    // different stack.
    h.closeScanPage = [] { IRouter::pop(std::nullopt, NestNavID::goldenDivide); };
    h.closeSheet = [] { IRouter::pop(); };
    h.openApplyView = [](const QString &url, std::function<void()> closed) {
        // Only the close counts: Esc or a back request leaves the pop-up open.
        OnlineAcctApplyView::show(url, [closed](bool didPop, const std::any &) {
            if (didPop && closed)
                closed();
        });
    };
    // The three parts come back as one list, so the receiver has to read them by position: p
    // first, then c, then r.
    h.chooseArea = [](const QStringList &names, std::function<void(const QStringList &)> chosen) {
        IAddressPicker().showAddressPicker(names, [chosen](const QString &p, const QString &c, const QString &r) { chosen({p, c, r}); },
                                           QApplication::activeWindow());
    };
    // Joins the picker's parts with hyphens as they come, so 2024, 05 and 09 give 2024-05-09. No
    // zero is added here to a one-digit month or day.
    h.chooseBirthday = [](const QString &preset, std::function<void(const QString &)> chosen) {
        DateSheetPicker().show(PDuration::now(), [chosen](const QString &y, const QString &m, const QString &d) {
            chosen(y + QLatin1Char('-') + m + QLatin1Char('-') + d);
        }, preset);
    };
    h.chooseSex = [](std::function<void(const QString &)> chosen) {
        TextSetArgs male, female;
        male.tag = QStringLiteral("1");
        female.tag = QStringLiteral("0");
        // The tag is handed on, not the label: 男 gives 1 and 女 gives 0. The tag "cancel" is held
        // back, so chosen is not called for it.
        ICommonSheetMenus::show([chosen](const TextSet &menu) {
            if (menu.tag != QLatin1String("cancel"))
                chosen(menu.tag);
        }, {TextSet::normal(QStringLiteral("男"), male), TextSet::normal(QStringLiteral("女"), female)});
    };
    h.closeEditor = [] { IRouter::pop(); };
    // navigatorOf() may give null, which counts as nothing to pop.
    h.canPop = [] {
        Navigator *nav = IRouter::navigatorOf(NestNavID::appMain);
        return nav && nav->canPop();
    };
    h.showFilter = [](CommonFilterLogic *filter, const QList<FilterType> &types, std::function<void()> onSure) {
        CommonFilterView::show(filter, std::move(onSure), types);
    };
    // The sheet's and the panel's own controllers are made with the screens above; only the
    // list opens them.
    const MemberPorts screens = h;
    // The captured copy was taken before this hook and the next were assigned, so a screen opened
    // from either finds both still at their defaults.
    h.openOtherEdit = [screens](const Company &member, MemberOperation op, std::function<void(const Company &)> done) {
        HDMemberOtherEditPage::show(screens, member, std::move(done), op);
    };
    h.openEditDialog = [screens](const SendArguments &args, std::function<void(const CompanyDetail &)> saved) {
        MemberEditDialog::show(screens, args, std::move(saved));
    };
    return h;
}

// registerPage() says how a route's widget is built, registerBinding() how its controller is made.
// The member tab has no binding here and asks for its controller in the builder instead. Lambdas
// that need the ports capture their own copy, since they run long after this function has
// returned.
void registerMemberPages(MemberPorts ports)
{
    IBuildPage::registerPage(QStringLiteral("/hd_tab_member"),
                             [ports](const SendArguments &) { return new HDTabMemberPage(TabMemberLogic::obtain(ports)); });
    // Their controllers come from the route's bindings, made only when a route is pushed.
    IBuildPage::registerPage(QStringLiteral("/hd_member_edit"), [](const SendArguments &) { return new HDMemberEditPage(); });
    IBuildPage::registerPage(QStringLiteral("/hd_store_record"), [](const SendArguments &) { return new HDStoreRecordPage(); });
    IBuildPage::registerPage(QStringLiteral("/hd_store_record_detail"), [](const SendArguments &) { return new HDStoreRecordDetailPage(); });
    IBuildPage::registerPage(QStringLiteral("/hd_points_detail"), [](const SendArguments &) { return new HDPointsDetailPage(); });
    // Takes neither ports nor route arguments, unlike the bindings below, which pass both on to
    // their controllers.
    IBuildPage::registerBinding(QStringLiteral("/hd_store_record"), [] { StoreRecordBinding::dependencies(); });
    // One binding serves the desktop and the mobile route, so both editors get their controller in
    // the same way. fromLatin1() is needed because QStringLiteral accepts only a literal, not a
    // loop variable.
    for (const char *key : {"/hd_member_edit", "/mobile_member_edit"})
        IBuildPage::registerBinding(QString::fromLatin1(key),
                                    [ports](const SendArguments &args) { MemberEditBinding::dependencies(ports, args); });
    for (const char *key : {"/hd_store_record_detail", "/mobile_store_record_detail"})
        IBuildPage::registerBinding(QString::fromLatin1(key),
                                    [ports](const SendArguments &args) { StoreRecordDetailBinding::dependencies(ports, args); });
    for (const char *key : {"/hd_points_detail", "/mobile_points_details"})
        IBuildPage::registerBinding(QString::fromLatin1(key),
                                    [ports](const SendArguments &args) { PointsDetailBinding::dependencies(ports, args); });
    IBuildPage::registerPage(QStringLiteral("/hd_member_other_edit"), [](const SendArguments &) { return new HDMemberOtherEditPage(); });
    // Copies just the closing hook out of the ports. The route arguments go to the page because
    // they carry the price set in openScanPage.
    IBuildPage::registerPage(QStringLiteral("/hd_member_scan_code"),
                             [closeScanPage = ports.closeScanPage](const SendArguments &args) { return new HDMemberStoreScanCodeView(args, closeScanPage); });
    registerMobileMemberPages(ports);

    // The tab's controller and its title widget both go through TabMemberLogic::obtain(), as the
    // /hd_tab_member page does, so a change in how it is obtained has to be made in these three
    // places.
    TabControllers::add(MenuMark::member, {[ports]() -> BaseController * { return TabMemberLogic::obtain(ports); },
                                           [ports](QWidget *parent) { return memberTitleTabs(TabMemberLogic::obtain(ports), parent); }});
}

// Opens the same editor as the openOtherEdit hook, but with the caller's ports and the operation
// fixed to recharge.
void showMemberRecharge(const MemberPorts &ports, const Company &member, std::function<void(const Company &)> done)
{
    HDMemberOtherEditPage::show(ports, member, std::move(done), MemberOperation::recharge);
}
