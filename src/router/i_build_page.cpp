/*
 * Turns route settings into a Route by resolving a key against two fixed tables.
 * getOnGenerateRoute asks _routeGetPage for the arguments, which go through createFullPageBindings
 * to the full-page table and, on a miss, to the nested-view table. The matching row yields a
 * builder that calls the maker registered for the key, or else the placeholder hook. Makers and
 * bindings sit in two process-wide maps filled by registerPage and registerBinding, and they are
 * read when the route is created, so registration has to come first. Neither map is locked, so
 * registration and lookup need to share a thread.
 */
#include "router/i_build_page.h"

#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "router/route_hooks.h"

#include <map>

namespace {

// The page text is only a label: it goes to the placeholder hook and to pageNameOf. Changing it
// does not change the widget that a registered maker builds.
struct TableRow {
    QString key;
    QString page;
};

// Order matters: the first exact match wins.
const std::vector<TableRow> &fullPageTable()
{
    // Built once, on the first call, and not altered afterwards, so the row pointers that findRow
    // returns into it stay valid between calls.
    static const std::vector<TableRow> rows = {
        {QStringLiteral("/"), QStringLiteral("SystemInitPage")},
        {QStringLiteral("/splash"), QStringLiteral("SplashPage")},
        {QStringLiteral("/custom_config"), QStringLiteral("CustomConfigPage")},
        {QStringLiteral("/common_tab"), QStringLiteral("CommonTabPage")},
        {QStringLiteral("/hd_user_info"), QStringLiteral("HDUserInfoPage")},
        {QStringLiteral("/login_register"), QStringLiteral("LoginRegisterPage")},
        {QStringLiteral("/first_privacy"), QStringLiteral("FirstPrivacyPage")},
        {QStringLiteral("/choose_ccode"), QStringLiteral("ChooseCCodePage")},
        {QStringLiteral("/hd_change_shifts_record"), QStringLiteral("HDChangeShiftsRecordPage")},
        {QStringLiteral("/mobile_register"), QStringLiteral("MobileRegisterPage")},
        {QStringLiteral("/mobile_forget_pwd"), QStringLiteral("ForgetPwdPage")},
        {QStringLiteral("/mobile_kf_login"), QStringLiteral("KFEnterUserAcctPage")},
        {QStringLiteral("/mobile_user_info"), QStringLiteral("MobileUserInfoPage")},
        {QStringLiteral("/mobile_modify_phone"), QStringLiteral("MobileModifyPhonePage")},
        {QStringLiteral("/mobile_modify_password"), QStringLiteral("MobileModifyPasswordPage")},
        {QStringLiteral("/mobile_bind_wx"), QStringLiteral("MobileBindWxPage")},
        {QStringLiteral("/mobile_logOff"), QStringLiteral("MobileLogOffPage")},
        {QStringLiteral("/unit_manage"), QStringLiteral("MobileChooseUnitPage")},
        {QStringLiteral("/mobile_choose_member"), QStringLiteral("MobileChooseMemberPage")},
        {QStringLiteral("/mobile_common_filter"), QStringLiteral("MobileCommonFilterPage")},
        {QStringLiteral("/supplier_list"), QStringLiteral("MobileSupplierListPage")},
        {QStringLiteral("/mobile_choose_role"), QStringLiteral("MobileChooseRolePage")},
        {QStringLiteral("/hd_choose_product"), QStringLiteral("HDChooseProductPage")},
        {QStringLiteral("/mobile_choose_product"), QStringLiteral("MobileChooseProductPage")},
        {QStringLiteral("/mobile_new_product_add"), QStringLiteral("MobileNewProductPage")},
        {QStringLiteral("/hd_tab_cashier"), QStringLiteral("HDTabCashierPage")},
        {QStringLiteral("/mobile_cashier_sure"), QStringLiteral("MobileCashierSurePage")},
        {QStringLiteral("/mobile_collect_money"), QStringLiteral("MobileCollectMoneyPage")},
        {QStringLiteral("/mobile_cashier"), QStringLiteral("MobileCashierPage")},
        {QStringLiteral("/wait_finish_sale"), QStringLiteral("WaitFinishSalePage")},
        {QStringLiteral("/hd_print_setting"), QStringLiteral("HDPrintSettingPage")},
        {QStringLiteral("/hd_printer_bind"), QStringLiteral("HDPrinterBindView")},
        {QStringLiteral("/mobile_print_setting"), QStringLiteral("MobilePrintSettingPage")},
        {QStringLiteral("/mobile_small_ticket_setting"), QStringLiteral("MobileSmallTicketSettingPage")},
        {QStringLiteral("/mobile_small_ticket_content"), QStringLiteral("MobileSmallTicketContentPage")},
        {QStringLiteral("/mobile_preview"), QStringLiteral("MobilePreviewPage")},
        {QStringLiteral("/mobile_label_setting"), QStringLiteral("MobileLabelSettingPage")},
        {QStringLiteral("/mobile_label_content"), QStringLiteral("MobileLabelContentPage")},
        {QStringLiteral("/print_preview_view"), QStringLiteral("PrintPreViewView")},
        {QStringLiteral("/tab_sale"), QStringLiteral("TabSalePage")},
        {QStringLiteral("/sale_return"), QStringLiteral("HDSaleReturnPage")},
        {QStringLiteral("/mobile_sale_list"), QStringLiteral("MobileSaleListPage")},
        {QStringLiteral("/mobile_sale_detail"), QStringLiteral("MobileSaleDetailPage")},
        {QStringLiteral("/hd_pdd"), QStringLiteral("HDPddPage")},
        {QStringLiteral("/mobile_pdd_detail"), QStringLiteral("MobilePddDetailPage")},
        {QStringLiteral("/hd_pdd_edit"), QStringLiteral("HDPddEditPage")},
        {QStringLiteral("/mobile_pdd_edit"), QStringLiteral("MobilePddEditPage")},
        {QStringLiteral("/hd_pur"), QStringLiteral("HDPurPage")},
        {QStringLiteral("/mobile_pur_detail"), QStringLiteral("MobilePurDetailPage")},
        {QStringLiteral("/pur_edit"), QStringLiteral("HDPurEditPage")},
        {QStringLiteral("/hd_product_add"), QStringLiteral("HDProductAddPage")},
        {QStringLiteral("/mobile_product_add"), QStringLiteral("MobileProductAddPage")},
        {QStringLiteral("/mobile_product_edit"), QStringLiteral("MobileProductEditPage")},
        {QStringLiteral("/mobile_choose_spec"), QStringLiteral("MobileChooseSpecPage")},
        {QStringLiteral("/mobile_product_barcode"), QStringLiteral("MobileProductBarcodePage")},
        {QStringLiteral("/mobile_product_stock"), QStringLiteral("MobileProductStockPage")},
        {QStringLiteral("/mobile_product_detail"), QStringLiteral("MobileProductDetailView")},
        {QStringLiteral("/hd_tab_product"), QStringLiteral("HDTabProductPage")},
        {QStringLiteral("/mobile_product_list"), QStringLiteral("MobileProductListPage")},
        {QStringLiteral("/mobile_product_manage"), QStringLiteral("MobileProductManagePage")},
        {QStringLiteral("/category_manage"), QStringLiteral("MobileCategoryManagePage")},
        {QStringLiteral("/mobile_bulk_print_product"), QStringLiteral("MobileBulkPrintProductPage")},
        {QStringLiteral("/mobile_bulk_edit_product"), QStringLiteral("MobileBulkEditProductPage")},
        {QStringLiteral("/hd_tab_member"), QStringLiteral("HDTabMemberPage")},
        {QStringLiteral("/hd_member_edit"), QStringLiteral("HDMemberEditPage")},
        {QStringLiteral("/hd_store_record"), QStringLiteral("HDStoreRecordPage")},
        {QStringLiteral("/hd_store_record_detail"), QStringLiteral("HDStoreRecordDetailPage")},
        {QStringLiteral("/hd_points_detail"), QStringLiteral("HDPointsDetailPage")},
        {QStringLiteral("/mobile_member_list"), QStringLiteral("MobileMemberListPage")},
        {QStringLiteral("/mobile_member_detail"), QStringLiteral("MobileMemberDetailPage")},
        {QStringLiteral("/mobile_member_edit"), QStringLiteral("MobileMemberEditPage")},
        {QStringLiteral("/mobile_store_record_detail"), QStringLiteral("MobileStoreRecordDetailPage")},
        {QStringLiteral("/mobile_points_details"), QStringLiteral("MobilePointsDetailsPage")},
        {QStringLiteral("/hd_tab_marking"), QStringLiteral("HDTabMarketingPage")},
        {QStringLiteral("/hd_marketing_edit"), QStringLiteral("HDMarketingEditPage")},
        {QStringLiteral("/mobile_marketing_edit"), QStringLiteral("MobileMarketingEditPage")},
        {QStringLiteral("/mobile_marketing_list"), QStringLiteral("MobileMarketingListPage")},
        {QStringLiteral("/mobile_marketing_detail"), QStringLiteral("MobileMarketingDetailPage")},
        {QStringLiteral("/tab_report"), QStringLiteral("TabReportPage")},
        {QStringLiteral("/sale_analysis"), QStringLiteral("SaleAnalysisPage")},
        {QStringLiteral("/hd_stock_statistics_list"), QStringLiteral("HDStockStatisticListPage")},
        {QStringLiteral("/mobile_mine"), QStringLiteral("MobileMinePage")},
        {QStringLiteral("/hd_home_setting"), QStringLiteral("HDHomeSettingPage")},
        {QStringLiteral("/mobile_cashier_setting"), QStringLiteral("MobileCashierSettingPage")},
        {QStringLiteral("/mobile_general_setting"), QStringLiteral("MobileGeneralSettingPage")},
        {QStringLiteral("/about"), QStringLiteral("AboutPage")},
        {QStringLiteral("/mobile_member_setting"), QStringLiteral("MobileMemberSettingPage")},
        {QStringLiteral("/mobile_customer_interact"), QStringLiteral("MobileCustomerInteractPage")},
        {QStringLiteral("/choose_corp"), QStringLiteral("ChooseCorpPage")},
        {QStringLiteral("/hd_role_auth_edit"), QStringLiteral("HDRoleAuthEditPage")},
        {QStringLiteral("/mobile_role_auth"), QStringLiteral("MobileRoleAuthPage")},
        {QStringLiteral("/mobile_role_auth_edit"), QStringLiteral("MobileRoleAuthEditPage")},
        {QStringLiteral("/mobile_role_auth_edit_flow"), QStringLiteral("MobileRoleAuthEditFlowPage")},
        {QStringLiteral("/mobile_choose_industry"), QStringLiteral("MobileChooseIndustryPage")},
        {QStringLiteral("/mobile_staff_manage"), QStringLiteral("MobileStaffManagePage")},
        {QStringLiteral("/mobile_corp_info"), QStringLiteral("MobileCorpInfoPage")},
        {QStringLiteral("/mobile_staff_edit"), QStringLiteral("MobileStaffEditPage")},
        {QStringLiteral("/mobile_online_acct"), QStringLiteral("MobileOnlineAcctPage")},
        {QStringLiteral("/mobile_online_acct_detail"), QStringLiteral("MobileOnlineAcctDetailPage")},
        {QStringLiteral("/common_web"), QStringLiteral("CommonWebPage")},
        {QStringLiteral("/scan_code"), QStringLiteral("IScanCodePage")},
        {QStringLiteral("/hd_tab_ai_home"), QStringLiteral("HDTabAIHomePage")},
        {QStringLiteral("/mobile_tab_ai_home"), QStringLiteral("MobileTabAIHomePage")},
        {QStringLiteral("/mobile_home"), QStringLiteral("MobileHomePage")},
        {QStringLiteral("/ai_recognition_result"), QStringLiteral("AIRecognitionResultPage")},
        {QStringLiteral("/ai_recognition_edit"), QStringLiteral("AIRecognitionEditPage")},
        {QStringLiteral("/ai_product_list"), QStringLiteral("AIProductListPage")},
        {QStringLiteral("/ai_replace_product"), QStringLiteral("AIReplaceProductPage")},
        {QStringLiteral("/ai_recognition_result_v2"), QStringLiteral("AIRecognitionResultV2Page")},
        {QStringLiteral("/ai_recognition_edit_v2"), QStringLiteral("HDAIRecognitionEditV2Page")},
        {QStringLiteral("/ai_product_list_v2"), QStringLiteral("AIProductListV2Page")},
        {QStringLiteral("/mobile_ai_choose_poster_type"), QStringLiteral("MobileAiChoosePosterTypePage")},
        {QStringLiteral("/test_home"), QStringLiteral("TestHomePage")},
        {QStringLiteral("/test_a"), QStringLiteral("TestAPage")},
        {QStringLiteral("/test_b"), QStringLiteral("TestBPage")},
        {QStringLiteral("/test_c"), QStringLiteral("TestCPage")},
        {QStringLiteral("/test_d"), QStringLiteral("TestDPage")},
        {QStringLiteral("/test_e"), QStringLiteral("TestEPage")},
        {QStringLiteral("/test_f"), QStringLiteral("TestFPage")},
        {QStringLiteral("/test_g"), QStringLiteral("TestGPage")},
        {QStringLiteral("/test_h"), QStringLiteral("TestHPage")},
        {QStringLiteral("/test_i"), QStringLiteral("TestIPage")},
        {QStringLiteral("/test_j"), QStringLiteral("TestJPage")},
        {QStringLiteral("/test_k"), QStringLiteral("TestKPage")},
        {QStringLiteral("/test_m"), QStringLiteral("TestMPage")},
        {QStringLiteral("/test_n"), QStringLiteral("TestNPage")},
        {QStringLiteral("/test_o"), QStringLiteral("TestOPage")},
        {QStringLiteral("/test_router1"), QStringLiteral("TestRouter1Page")},
        {QStringLiteral("/test_router2"), QStringLiteral("TestRouter2Page")},
        {QStringLiteral("/test_router3"), QStringLiteral("TestRouter3Page")},
        {QStringLiteral("/test_router4"), QStringLiteral("TestRouter4Page")},
        {QStringLiteral("/test_router5"), QStringLiteral("TestRouter5Page")},
    };
    return rows;
}

// Consulted only after the full-page table has no match, so a key placed in both tables would
// resolve to its full-page row. Page names are not unique across the tables: KFEnterUserAcctPage
// appears here under /hd_kf_login and in the full-page table under /mobile_kf_login, so look pages
// up by key and not by name.
const std::vector<TableRow> &nestViewTable()
{
    static const std::vector<TableRow> rows = {
        {QStringLiteral("/hd_register"), QStringLiteral("HDRegisterView")},
        {QStringLiteral("/hd_login"), QStringLiteral("HDLoginView")},
        {QStringLiteral("/hd_kf_login"), QStringLiteral("KFEnterUserAcctPage")},
        {QStringLiteral("/hd_wx_login_register"), QStringLiteral("HDWeiXinLoginRegisterView")},
        {QStringLiteral("/hd_forget_pwd"), QStringLiteral("ForgetPwdPage")},
        {QStringLiteral("/hd_bind_wx_1"), QStringLiteral("HDBindWxFirstView")},
        {QStringLiteral("/hd_bind_wx_2"), QStringLiteral("HDBindWxSecondView")},
        {QStringLiteral("/hd_log_off_1"), QStringLiteral("HDLogOffFirstView")},
        {QStringLiteral("/hd_log_off_2"), QStringLiteral("HDLogOffSecondView")},
        {QStringLiteral("/hd_product_detail"), QStringLiteral("HDProductDetailView")},
        {QStringLiteral("/hd_nest_home"), QStringLiteral("HDNestHomeView")},
        {QStringLiteral("/hd_choose_operator"), QStringLiteral("HDChooseOperatorView")},
        {QStringLiteral("/hd_new_product"), QStringLiteral("HDNewProductView")},
        {QStringLiteral("/hd_product_edit"), QStringLiteral("HDProductEditView")},
        {QStringLiteral("/hd_member_other_edit"), QStringLiteral("HDMemberOtherEditPage")},
        {QStringLiteral("/hd_member_scan_code"), QStringLiteral("HDMemberStoreScanCodeView")},
        {QStringLiteral("/test_nest1"), QStringLiteral("TestNest1Page")},
        {QStringLiteral("/test_nest2"), QStringLiteral("TestNest2Page")},
        {QStringLiteral("/test_nest3"), QStringLiteral("TestNest3Page")},
        {QStringLiteral("/test_nest1_v"), QStringLiteral("TestNest1View")},
        {QStringLiteral("/test_nest2_v"), QStringLiteral("TestNest2View")},
        {QStringLiteral("/test_nest3_v"), QStringLiteral("TestNest3View")},
    };
    return rows;
}

// Route keys whose controller a binding registers, by binding.
const std::vector<std::pair<QString, QStringList>> &bindingTable()
{
    // Acts as the list of keys that registerBinding accepts; the binding names are labels that no
    // lookup reads. Registration is per key, so a binding set for /hd_pdd_edit leaves
    // /mobile_pdd_edit without one until that key is registered too. A key added here also needs a
    // full-page row, because nested views are always returned with an empty binding.
    static const std::vector<std::pair<QString, QStringList>> rows = {
        {QStringLiteral("PddEditBinding"), {QStringLiteral("/hd_pdd_edit"), QStringLiteral("/mobile_pdd_edit")}},
        {QStringLiteral("IScanCodeLogicBinding"), {QStringLiteral("/scan_code")}},
        {QStringLiteral("MemberEditBinding"), {QStringLiteral("/hd_member_edit"), QStringLiteral("/mobile_member_edit")}},
        {QStringLiteral("StoreRecordBinding"), {QStringLiteral("/hd_store_record")}},
        {QStringLiteral("StoreRecordDetailBinding"),
         {QStringLiteral("/hd_store_record_detail"), QStringLiteral("/mobile_store_record_detail")}},
        {QStringLiteral("PointsDetailBinding"), {QStringLiteral("/hd_points_detail"), QStringLiteral("/mobile_points_details")}},
        {QStringLiteral("PrintSettingBinding"), {QStringLiteral("/hd_print_setting")}},
    };
    return rows;
}

// The map is local to the function so that it is constructed on first use, whichever caller comes
// first. After it is cleared, keys resolve to the placeholder until their makers are registered
// again.
std::map<QString, PageMaker> &makers()
{
    // A maker holds the ports its feature's registration was handed: none outlives a test case.
    static std::map<QString, PageMaker> map;
    // The comma expression runs addReset for its effect and yields true, which lets a static
    // initialiser make the call exactly once. The lambda needs no capture because the map has
    // static storage.
    static const bool registered = (ProcessState::addReset("IBuildPage makers", [] { map.clear(); }), true);
    Q_UNUSED(registered)
    return map;
}

// Holds no empty functions, since registerBinding erases the key instead of storing one. That is
// why createFullPageBindings tests only whether the key is present.
std::map<QString, ArgumentsBinding> &bindings()
{
    // Like the makers, a binding holds its feature's ports.
    static std::map<QString, ArgumentsBinding> map;
    static const bool registered = (ProcessState::addReset("IBuildPage bindings", [] { map.clear(); }), true);
    Q_UNUSED(registered)
    return map;
}

// Scans from the front and returns a pointer into the table, or null when nothing matches. An
// empty key finds nothing, as no row has one.
const TableRow *findRow(const std::vector<TableRow> &table, const QString &key)
{
    for (const TableRow &row : table)
        if (row.key == key) // exact: no case folding, no trailing-slash tolerance
            return &row;
    return nullptr;
}

// Decides between maker and placeholder now, not when the builder runs. A maker registered after
// this call therefore affects only routes created later.
Route::Builder builderFor(const TableRow &row, const SendArguments &arguments)
{
    // Uses find because operator[] would insert an empty maker for every key that is merely looked
    // up.
    auto it = makers().find(row.key);
    // The second test matters because registerPage accepts an empty maker. Calling an empty
    // std::function throws, so such a key is treated as unregistered and gets the placeholder.
    if (it != makers().end() && it->second) {
        // The closure takes its own copies of the maker and the arguments, so the builder still
        // works after the map has been cleared or the key registered anew.
        PageMaker maker = it->second;
        return [maker, arguments] { return maker(arguments); };
    }
    const QString key = row.key, page = row.page;
    return [key, page]() -> QWidget * {
        // The hook is read when the builder runs, so one installed after the route was created is
        // still used. With no hook set the builder returns a null widget, which whoever runs it
        // has to expect.
        const RouteHooks &hooks = RouteHooks::instance();
        return hooks.placeholderPage ? hooks.placeholderPage(key, page) : nullptr;
    };
}

QString slideName(RouteSlide s)
{
    // There is no default case, which lets compilers warn when an enumerator is added without a
    // name here. A value outside the listed ones falls through to the empty string below.
    switch (s) {
    case RouteSlide::fromRight: return QStringLiteral("slideFromRight");
    case RouteSlide::fromBottom: return QStringLiteral("slideFromBottom");
    case RouteSlide::none: return QStringLiteral("none");
    }
    return QString();
}

} // namespace

Json PageEntry::toJson() const
{
    // Made for the log line in getOnGenerateRoute. The builder is left out because a function has
    // no printable form, and the binding is reduced to whether there is one.
    Json j = Json::object();
    j["name"] = name.toStdString();
    j["binding"] = binding ? "yes" : "none";
    j["transition"] = slideName(transition).toStdString();
    j["arguments"] = arguments.toJson();
    return j;
}

RouteSlide IBuildPage::_transition(ITransition transition)
{
    // Any value other than present slides in from the right. The result also decides
    // fullscreenDialog in getOnGenerateRoute, so a change here alters more than the animation.
    return transition == ITransition::present ? RouteSlide::fromBottom : RouteSlide::fromRight;
}

// As the last table to be tried, this is where an unknown key becomes an error: the key /foo gives
// "/foo has not been implemented." The error text is written only on failure, so on success the
// caller's string keeps whatever it held.
std::optional<Route::Builder> IBuildPage::_createNestSplitPage(const SendArguments &arguments, QString *error)
{
    if (const TableRow *row = findRow(nestViewTable(), arguments.routerKey))
        return builderFor(*row, arguments);
    if (error)
        *error = arguments.routerKey + QStringLiteral(" has not been implemented.");
    return std::nullopt;
}

std::optional<PageBindings> IBuildPage::createFullPageBindings(const SendArguments &arguments, bool needBindings,
                                                               QString *error)
{
    // Three outcomes, traced by key: /scan_code matches here and can also carry a binding; /splash
    // matches here but has none, since registerBinding refuses its key; /hd_login misses here and
    // is found among the nested views.
    if (const TableRow *row = findRow(fullPageTable(), arguments.routerKey)) {
        PageBindings pb;
        pb.page = builderFor(*row, arguments);
        // Callers that want just the widget leave needBindings at its default of false and get an
        // empty binding, even for a key that has one registered.
        if (needBindings) {
            auto it = bindings().find(row->key);
            // Wraps the registered function together with a copy of the arguments, giving the
            // no-argument form that a route carries. Nothing is run here; the binding takes effect
            // only when the holder of the result calls it.
            if (it != bindings().end())
                pb.binding = [bind = it->second, arguments] { bind(arguments); };
        }
        return pb;
    }
    // The error pointer is passed on so that the message is set only once both tables have failed.
    auto nest = _createNestSplitPage(arguments, error);
    if (!nest)
        return std::nullopt;
    // The empty braces leave the binding unset, whatever needBindings asked for.
    return PageBindings{*nest, {}};
}

namespace {
// "RouteSettings("/name", arguments)": the name (null when none) and the arguments' log form.
QString settingsText(const RouteSettings &settings)
{
    // For example, a route named /splash without arguments gives RouteSettings("/splash", null).
    // Arguments of another type than SendArguments are shown by their type name, which helps to
    // trace the type error that _routeGetPage then reports.
    QString args = QStringLiteral("null");
    // The pointer form of any_cast gives null on a type mismatch where the reference form would
    // throw, so the type can be tested and read in one step.
    if (const auto *sent = std::any_cast<SendArguments>(&settings.arguments))
        args = QString::fromStdString(sent->toJson().dump());
    else if (settings.arguments.has_value())
        args = IRouter::typeNameOf(settings.arguments);
    // hasName is checked instead of the text, so a route with an empty name prints as "" and stays
    // distinct from a route with no name, which prints as null.
    const QString name = settings.hasName ? QStringLiteral("\"") + settings.name + QStringLiteral("\"") : QStringLiteral("null");
    return QStringLiteral("RouteSettings(") + name + QStringLiteral(", ") + args + QStringLiteral(")");
}
} // namespace

// Settles the arguments first, then looks up the page, and fills the entry only when both steps
// succeed. The raw settings are logged before anything can fail, so a rejected route still leaves
// a trace.
std::optional<PageEntry> IBuildPage::_routeGetPage(const RouteSettings &settings, QString *error)
{
    MineLogUtil::log(QStringLiteral("route settings settings: ") + settingsText(settings));
    SendArguments arguments;
    if (settings.arguments.has_value()) {
        // any_cast matches the exact stored type: a pointer to SendArguments, or an object of a
        // derived class, counts as a mismatch and the route is refused before any table is
        // searched.
        const auto *sent = std::any_cast<SendArguments>(&settings.arguments);
        if (!sent) {
            MineLogUtil::log(QStringLiteral("对象的类型是：") + IRouter::typeNameOf(settings.arguments));
            if (error)
                *error = QStringLiteral("路由参数类型错误, 请检查");
            return std::nullopt;
        }
        // From here on the routerKey inside the arguments picks the page, not the name in the
        // settings. A route named /splash whose arguments hold the key /about resolves to the
        // AboutPage row, while its entry keeps the name /splash.
        arguments = *sent;
    } else {
        // A route pushed with a name alone has no arguments object, so one is made from the name;
        // this is how an initial route gets its page.
        arguments = SendArguments(settings.hasName ? settings.name : QString());
    }
    MineLogUtil::log(QStringLiteral("route 最终的参数为: ") + QString::fromStdString(arguments.toJson().dump()));
    // Bindings are requested here because this result ends up in a route, which carries the
    // binding along with the builder.
    auto pb = createFullPageBindings(arguments, true, error);
    if (!pb)
        return std::nullopt;
    PageEntry entry;
    entry.name = settings.hasName ? settings.name : QString();
    entry.page = pb->page;
    entry.binding = pb->binding;
    // Taken from the arguments and not from the settings, so a route pushed by name alone uses the
    // transition that a newly made SendArguments starts with.
    entry.transition = _transition(arguments.transition);
    entry.arguments = arguments;
    return entry;
}

// Returns a newly allocated Route and keeps no reference to it, so the caller is responsible for
// it. On failure the result is null, and the reason is in error if a pointer was given.
Route *IBuildPage::getOnGenerateRoute(const RouteSettings &settings, QString *error)
{
    // Every failure is settled before the Route is allocated, so the early return has nothing to
    // release.
    auto entry = _routeGetPage(settings, error);
    if (!entry)
        return nullptr;
    MineLogUtil::log(QStringLiteral("page page page page: ") + QString::fromStdString(entry->toJson().dump()));
    // The route keeps the settings it was pushed with: a navigator's initial route has no arguments.
    auto *route = new Route(RouteKind::page, settings, entry->page);
    // Only stored: neither the binding nor the page builder has run by the time the route is
    // returned.
    route->binding = entry->binding;
    route->slide = entry->transition;
    route->transitionMs = kTransitionMs;
    // Derived from the slide so that the two cannot disagree: present becomes fromBottom and sets
    // the flag, while any other transition becomes fromRight and leaves it false.
    route->fullscreenDialog = entry->transition == RouteSlide::fromBottom;
    return route;
}

QStringList IBuildPage::fullPageKeys()
{
    // Collected anew from the table on each call, so the caller may change the list freely. It
    // lists every known key, whether or not a maker has been registered for it.
    QStringList keys;
    for (const TableRow &r : fullPageTable())
        keys << r.key;
    return keys;
}

QStringList IBuildPage::nestViewKeys()
{
    QStringList keys;
    for (const TableRow &r : nestViewTable())
        keys << r.key;
    return keys;
}

QString IBuildPage::pageNameOf(const QString &key)
{
    // Searches the tables in the same order as createFullPageBindings, so the name belongs to the
    // row that would really be used. For example, /hd_kf_login misses here and gives
    // KFEnterUserAcctPage from the nested table; a key in neither table gives an empty string.
    if (const TableRow *r = findRow(fullPageTable(), key))
        return r->page;
    if (const TableRow *r = findRow(nestViewTable(), key))
        return r->page;
    return QString();
}

QStringList IBuildPage::bindingKeys()
{
    // Flattens the lists in table order: seven bindings give eleven keys. These are the keys that
    // may have a binding, not the ones that have one registered at the moment.
    QStringList keys;
    for (const auto &[name, ks] : bindingTable())
        keys << ks;
    return keys;
}

bool IBuildPage::registerPage(const QString &key, PageMaker maker)
{
    // Unknown keys are refused because builderFor looks up makers only by the key of a table row,
    // so a maker under any other key could not be reached.
    if (!findRow(fullPageTable(), key) && !findRow(nestViewTable(), key))
        return false;
    // A second registration for the same key replaces the first. An empty maker is stored too and
    // returns true, which puts the key back on the placeholder.
    makers()[key] = std::move(maker);
    return true;
}

bool IBuildPage::registerBinding(const QString &key, PageBinding binding)
{
    // Has to be tested before wrapping: a lambda around an empty function is itself not empty, so
    // it would be stored as a binding and throw when called, instead of removing the key.
    if (!binding)
        return registerBinding(key, ArgumentsBinding());
    // The wrapper ignores the arguments, so both kinds of binding share one map. Naming the
    // ArgumentsBinding type explicitly selects the other overload.
    return registerBinding(key, ArgumentsBinding([binding = std::move(binding)](const SendArguments &) { binding(); }));
}

bool IBuildPage::registerBinding(const QString &key, ArgumentsBinding binding)
{
    // Checked before the binding is looked at, so a key outside bindingTable gives false even when
    // the call is meant to remove a binding.
    if (!bindingKeys().contains(key))
        return false;
    // Removal succeeds whether or not a binding was stored, so clearing a key twice returns true
    // both times. Routes created earlier keep their own copy and are not affected.
    if (binding)
        bindings()[key] = std::move(binding);
    else
        bindings().erase(key); // none: the route goes without a binding again
    return true;
}
