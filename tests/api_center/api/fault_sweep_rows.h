// The table of the fault sweep: one call of every endpoint method, with plain arguments.
#pragma once
#include "api_center/api/acct_api.h"
#include "api_center/api/ai_bill_api.h"
#include "api_center/api/ai_other_api.h"
#include "api_center/api/area_api.h"
#include "api_center/api/beginner_task_api.h"
#include "api_center/api/bury_point_api.h"
#include "api_center/api/category_api.h"
#include "api_center/api/change_shifts_api.h"
#include "api_center/api/company_api.h"
#include "api_center/api/export_api.h"
#include "api_center/api/file_api.h"
#include "api_center/api/func_setting_api.h"
#include "api_center/api/help_api.h"
#include "api_center/api/import_api.h"
#include "api_center/api/login_api.h"
#include "api_center/api/m_operator_api.h"
#include "api_center/api/m_permission_api.h"
#include "api_center/api/marketing_api.h"
#include "api_center/api/pay_api.h"
#include "api_center/api/pdd_api.h"
#include "api_center/api/prestore_api.h"
#include "api_center/api/print_api.h"
#include "api_center/api/privacy_api.h"
#include "api_center/api/product_api.h"
#include "api_center/api/pur_api.h"
#include "api_center/api/register_api.h"
#include "api_center/api/report_api.h"
#include "api_center/api/sale_api.h"
#include "api_center/api/share_api.h"
#include "api_center/api/shop_api.h"
#include "api_center/api/shop_house_api.h"
#include "api_center/api/sku_api.h"
#include "api_center/api/system_global_api.h"
#include "api_center/api/upgrade_api.h"
#include "api_center/api/user_api.h"
#include "api_center/api/user_corp_api.h"
#include "api_center/api/v_code_api.h"
#include "api_center/api/ware_house_api.h"
#include "api_center/api/wei_xin_api.h"
#include "api_center/model/acct/acct.h"
#include "api_center/model/ai/ai_product_model.h"
#include "api_center/model/ai/ai_recognition.h"
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/bill/custom_header_item.h"
#include "api_center/model/bill/pay_record.h"
#include "api_center/model/bill/pdd.h"
#include "api_center/model/bill/pdd_edit_dispatcher.h"
#include "api_center/model/bill/pur.h"
#include "api_center/model/bill/sale.h"
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/bill/sale_trans.h"
#include "api_center/model/company/company.h"
#include "api_center/model/company/prepaid_bonus.h"
#include "api_center/model/company/prestore_request.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/marketing/marketing_list.h"
#include "api_center/model/other/bury_point.h"
#include "api_center/model/other/file_task.h"
#include "api_center/model/other/task_records.h"
#include "api_center/model/product/add_spec_request.h"
#include "api_center/model/product/adjust_stock.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "api_center/model/product/skus.h"
#include "api_center/model/product/spec_prc_batch.h"
#include "api_center/model/product/unit.h"
#include "api_center/model/record_fields.h"
#include "api_center/model/record_text_list.h"
#include "api_center/model/report/fund_flow_request.h"
#include "api_center/model/report/sale_census_request.h"
#include "api_center/model/report/stock_statistic_request.h"
#include "api_center/model/user/login_helper.h"
#include "api_center/model/user/user.h"
#include "api_center/model/user/user_acct.h"
#include "fault_sweep_support.h"

namespace faultsweep {

// Arguments that pass the endpoints' own guards, which refuse silently.
inline Operator sweepOperator()
{
    // Starts from a default Operator and fills in a single field, so everything else goes out with
    // its default value. Two rows use it, updateOperator and updateOperatorBaseInfo. addOperator
    // takes a bare Operator{}, while updateOperatorStatus and sendSmsOperator take the id as a
    // plain number, so a change here does not reach them.
    Operator op;
    // The update rows are marked Answers::both, so they count on an answer. If a guard dropped the
    // call for want of an id, no request would leave and neither callback would run, and the row
    // would say nothing about how the endpoint handles a fault. The value 1 is the same plain id
    // that the rest of the table uses.
    op.operator_id = 1;
    return op;
}

// Used by the deleteRole row, which takes a whole Role and not just its id. The other role rows do
// not share it: insertRole sends a bare Role{}, and updateRole builds its own from JSON with both
// an id and a name, so a field added here for one guard does not change those calls. The helper is
// inline, as are the others, because a header may be included by several source files and a plain
// definition would then be a duplicate at link time.
inline Role sweepRole()
{
    Role r;
    // Only the id is filled in, as deleteRole is the one user of this role. A row that needs more,
    // as updateRole does with its name, has to supply it itself.
    r.id = 1;
    return r;
}

// Used by the queryAccountChangeList row, the one report row whose request object is filled in
// beforehand. queryProductCensusDetail and queryStockStatistics send default request objects, and
// the trend, chart, hot sale, statistic, overview and analysis rows pass their dates as separate
// arguments. If queryAccountChangeList comes to demand another field, add it here; the other
// report rows stay as they are.
inline FundFlowRequest sweepFundFlow()
{
    FundFlowRequest r;
    // Both dates are fixed text in year-month-day form and match the literals written out in the
    // table's other dated rows. Being fixed, they give the same request on whatever day the sweep
    // runs.
    r.start_date = QStringLiteral("2026-12-01");
    // Later than the start date, so the range is in order and not empty: the 1st to the 15th,
    // fifteen days with both ends counted. Keep that order when changing either date.
    r.end_date = QStringLiteral("2026-12-15");
    return r;
}

// Building the table sends nothing. Each row only holds a lambda, and its endpoint is called when
// that lambda is run with an outcome, so the rows can be counted or listed by name without
// traffic. The lambdas capture nothing; helpers such as sweepFile(), sweepNc() and
// sweepDownloadPath() are evaluated on each run, and a row stays usable after this function has
// returned or the vector has been copied. Every call returns a new vector, so a caller that
// filters or reorders its copy does not affect another.
inline std::vector<SweepRow> sweepRows()
{
    // The Answers value must agree with the handlers the lambda passes. Rows marked both hand over
    // an error handler and a success one (onSuccess, onText or onDownloaded); successOnly and
    // completion rows pass onSuccess alone; none rows pass no handler and leave o untouched.
    // queryUnitList appears twice because it has an overload of each sort, and the second name
    // carries a suffix to tell them apart. The trailing flags are positional: downloadFile sets
    // the first, while getbillPrintTast must write false to reach the second. Handler order
    // differs between endpoints, so copy it from the declaration, not from a neighbouring row.
    return {
        {"AcctApi::queryPayeeAccts", Answers::both, [](SweepOutcome &o) { AcctApi::queryPayeeAccts(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"AcctApi::queryOnlineAccts", Answers::both, [](SweepOutcome &o) { AcctApi::queryOnlineAccts(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"AcctApi::queryApplyPayMerchantUrl", Answers::both, [](SweepOutcome &o) { AcctApi::queryApplyPayMerchantUrl(ApiContext::none(), o.onSuccess(), o.onError()); }},
        {"AcctApi::queryOnlineAcctDetailInfo", Answers::both, [](SweepOutcome &o) { AcctApi::queryOnlineAcctDetailInfo(ApiContext::none(), o.onError(), 1, o.onSuccess()); }},
        {"AIBillApi::queryRecognitionImage", Answers::both, [](SweepOutcome &o) { AIBillApi::queryRecognitionImage(ApiContext::none(), o.onError(), sweepFile(), QStringLiteral("1"), o.onSuccess()); }},
        {"AIBillApi::queryRecognitionCommonPic", Answers::both, [](SweepOutcome &o) { AIBillApi::queryRecognitionCommonPic(ApiContext::none(), o.onError(), sweepFile(), o.onSuccess()); }},
        {"AIBillApi::queryRecognitionText", Answers::both, [](SweepOutcome &o) { AIBillApi::queryRecognitionText(ApiContext::none(), o.onError(), false, o.onSuccess(), QStringLiteral("1")); }},
        {"AIBillApi::queryRecognitionText2product", Answers::both, [](SweepOutcome &o) { AIBillApi::queryRecognitionText2product(ApiContext::none(), o.onError(), QList<AIPictureModel>{AIPictureModel{}}, o.onSuccess()); }},
        {"AIBillApi::queryMatchProducts", Answers::both, [](SweepOutcome &o) { AIBillApi::queryMatchProducts(ApiContext::none(), o.onError(), AIProductCommon{}, o.onSuccess()); }},
        {"AIBillApi::queryTaskStatus", Answers::both, [](SweepOutcome &o) { AIBillApi::queryTaskStatus(ApiContext::none(), o.onError(), o.onSuccess(), 1); }},
        {"AIBillApi::getAiSpeechTransToken", Answers::both, [](SweepOutcome &o) { AIBillApi::getAiSpeechTransToken(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"AIOtherApi::queryPosterImageType", Answers::both, [](SweepOutcome &o) { AIOtherApi::queryPosterImageType(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"AIOtherApi::checkActivityData", Answers::both, [](SweepOutcome &o) { AIOtherApi::checkActivityData(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"AreaApi::getWorldAreaInfo", Answers::successOnly, [](SweepOutcome &o) { AreaApi::getWorldAreaInfo(ApiContext::none(), o.onSuccess()); }},
        {"AreaApi::fetchOverseasAreaInfo", Answers::completion, [](SweepOutcome &o) { AreaApi::fetchOverseasAreaInfo(ApiContext::none(), o.onSuccess()); }},
        {"AreaApi::fetchAreaInfo", Answers::successOnly, [](SweepOutcome &o) { AreaApi::fetchAreaInfo(ApiContext::none(), o.onSuccess()); }},
        {"BeginnerTaskApi::queryBeginnerAllTask", Answers::both, [](SweepOutcome &o) { BeginnerTaskApi::queryBeginnerAllTask(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"BeginnerTaskApi::finishBeginnerTask", Answers::both, [](SweepOutcome &o) { BeginnerTaskApi::finishBeginnerTask(ApiContext::none(), o.onError(), o.onSuccess(), {1}); }},
        {"BuryPointApi::sendBuryPoint", Answers::both, [](SweepOutcome &o) { BuryPointApi::sendBuryPoint(ApiContext::none(), o.onError(), QList<BuryPoint>{BuryPoint{}}, o.onSuccess()); }},
        {"CategoryApi::queryProductType", Answers::both, [](SweepOutcome &o) { CategoryApi::queryProductType(ApiContext::none(), o.onSuccess(), o.onError()); }},
        {"CategoryApi::createProductType", Answers::both, [](SweepOutcome &o) { CategoryApi::createProductType(ApiContext::none(), QStringLiteral("1"), 1, o.onError(), o.onSuccess()); }},
        {"CategoryApi::updateProductType", Answers::both, [](SweepOutcome &o) { CategoryApi::updateProductType(ApiContext::none(), 1, QStringLiteral("1"), 1, o.onError(), o.onSuccess()); }},
        {"CategoryApi::deleteProductType", Answers::both, [](SweepOutcome &o) { CategoryApi::deleteProductType(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"CategoryApi::sortProductType", Answers::both, [](SweepOutcome &o) { CategoryApi::sortProductType(ApiContext::none(), 1, {1}, 1, o.onError(), o.onSuccess()); }},
        {"CategoryApi::moveTypeByCondition", Answers::both, [](SweepOutcome &o) { CategoryApi::moveTypeByCondition(ApiContext::none(), 1, 1, o.onError(), o.onSuccess()); }},
        {"CategoryApi::moveTypeById", Answers::both, [](SweepOutcome &o) { CategoryApi::moveTypeById(ApiContext::none(), {1}, 1, o.onError(), o.onSuccess()); }},
        {"ChangeShiftsApi::queryNoFinishShiftsRecord", Answers::both, [](SweepOutcome &o) { ChangeShiftsApi::queryNoFinishShiftsRecord(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"ChangeShiftsApi::queryFinishShiftsRecord", Answers::both, [](SweepOutcome &o) { ChangeShiftsApi::queryFinishShiftsRecord(ApiContext::none(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), 1, o.onError(), o.onSuccess()); }},
        {"ChangeShiftsApi::startChangeShifts", Answers::none, [](SweepOutcome &o) { ChangeShiftsApi::startChangeShifts(); }},
        {"ChangeShiftsApi::finishChangeShifts", Answers::both, [](SweepOutcome &o) { ChangeShiftsApi::finishChangeShifts(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"CompanyApi::getCompanyList", Answers::both, [](SweepOutcome &o) { CompanyApi::getCompanyList(ApiContext::none(), CompanyType{}, CompanyListRequest{}, o.onSuccess(), o.onError()); }},
        {"CompanyApi::getCompanyTypeList", Answers::both, [](SweepOutcome &o) { CompanyApi::getCompanyTypeList(ApiContext::none(), CompanyType{}, o.onSuccess(), o.onError()); }},
        {"CompanyApi::getPriceLevelList", Answers::both, [](SweepOutcome &o) { CompanyApi::getPriceLevelList(ApiContext::none(), o.onSuccess(), o.onError()); }},
        {"CompanyApi::getCompanyDetail", Answers::both, [](SweepOutcome &o) { CompanyApi::getCompanyDetail(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"CompanyApi::addCompany", Answers::both, [](SweepOutcome &o) { CompanyApi::addCompany(ApiContext::none(), CompanyType{}, CompanyEditRequest{}, o.onError(), o.onSuccess()); }},
        {"CompanyApi::updateCompany", Answers::both, [](SweepOutcome &o) { CompanyApi::updateCompany(ApiContext::none(), CompanyType{}, CompanyEditRequest{}, o.onError(), o.onSuccess()); }},
        {"CompanyApi::deleteCompany", Answers::both, [](SweepOutcome &o) { CompanyApi::deleteCompany(ApiContext::none(), 1, CompanyType{}, o.onError(), o.onSuccess()); }},
        {"CompanyApi::disableCompany", Answers::both, [](SweepOutcome &o) { CompanyApi::disableCompany(ApiContext::none(), {1}, 1, o.onError(), o.onSuccess()); }},
        {"ExportApi::queryFileCenter", Answers::both, [](SweepOutcome &o) { ExportApi::queryFileCenter(ApiContext::none(), ExportType{}, o.onError(), 1, o.onSuccess()); }},
        {"ExportApi::queryFileCenterByIds", Answers::both, [](SweepOutcome &o) { ExportApi::queryFileCenterByIds(ApiContext::none(), {1}, o.onError(), o.onSuccess()); }},
        {"ExportApi::exportProductTemplate", Answers::both, [](SweepOutcome &o) { ExportApi::exportProductTemplate(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"ExportApi::exportSaleList", Answers::both, [](SweepOutcome &o) { ExportApi::exportSaleList(ApiContext::none(), CommonTransRequest{}, o.onError(), o.onSuccess()); }},
        {"ExportApi::exportSaleReport", Answers::both, [](SweepOutcome &o) { ExportApi::exportSaleReport(ApiContext::none(), Json::object(), o.onError(), o.onSuccess()); }},
        {"ExportApi::exportProductReport", Answers::both, [](SweepOutcome &o) { ExportApi::exportProductReport(ApiContext::none(), Json::object(), o.onError(), o.onSuccess()); }},
        {"ExportApi::exportStockReport", Answers::both, [](SweepOutcome &o) { ExportApi::exportStockReport(ApiContext::none(), Json::object(), o.onError(), o.onSuccess()); }},
        {"ExportApi::exportStockFlow", Answers::both, [](SweepOutcome &o) { ExportApi::exportStockFlow(ApiContext::none(), Json::object(), o.onError(), o.onSuccess()); }},
        {"ExportApi::exportFundReport", Answers::both, [](SweepOutcome &o) { ExportApi::exportFundReport(ApiContext::none(), Json::object(), o.onError(), o.onSuccess()); }},
        {"FileApi::uploadPicture", Answers::both, [](SweepOutcome &o) { FileApi::uploadPicture(ApiContext::none(), sweepFile(), WherePhoto{}, o.onError(), nullptr, o.onSuccess()); }},
        {"FileApi::_getSignedUpUrl", Answers::both, [](SweepOutcome &o) { FileApi::_getSignedUpUrl(ApiContext::none(), o.onError(), sweepFile(), o.onSuccess(), 1); }},
        {"FileApi::downloadFile", Answers::both, [](SweepOutcome &o) { FileApi::downloadFile(ApiContext::none(), sweepDownloadUrl(), sweepDownloadPath(), o.onDownloaded(), o.onError()); }, true},
        {"FuncSettingApi::queryAllSettings", Answers::both, [](SweepOutcome &o) { FuncSettingApi::queryAllSettings(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"FuncSettingApi::modifyProductSettings", Answers::both, [](SweepOutcome &o) { FuncSettingApi::modifyProductSettings(ApiContext::none(), o.onError(), QStringLiteral("1"), o.onSuccess(), 1); }},
        {"FuncSettingApi::modifyBillSettings", Answers::both, [](SweepOutcome &o) { FuncSettingApi::modifyBillSettings(ApiContext::none(), o.onError(), QStringLiteral("1"), o.onSuccess(), 1); }},
        {"FuncSettingApi::modifyCommonSettings", Answers::both, [](SweepOutcome &o) { FuncSettingApi::modifyCommonSettings(ApiContext::none(), o.onError(), QStringLiteral("1"), o.onSuccess(), 1); }},
        {"FuncSettingApi::modifyPreferentialSettings", Answers::both, [](SweepOutcome &o) { FuncSettingApi::modifyPreferentialSettings(ApiContext::none(), Json::object(), Json::object(), o.onError(), o.onSuccess()); }},
        {"HelpApi::fetchHelpInfo", Answers::both, [](SweepOutcome &o) { HelpApi::fetchHelpInfo(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"ImportApi::fetchImportRecords", Answers::both, [](SweepOutcome &o) { ImportApi::fetchImportRecords(ApiContext::none(), ImportType{}, o.onError(), 1, o.onSuccess()); }},
        {"ImportApi::fetchImportTemplate", Answers::both, [](SweepOutcome &o) { ImportApi::fetchImportTemplate(ApiContext::none(), ImportType{}, o.onError(), o.onSuccess()); }},
        {"ImportApi::importData", Answers::both, [](SweepOutcome &o) { ImportApi::importData(ApiContext::none(), ImportType{}, {sweepFile()}, o.onError(), o.onSuccess()); }},
        {"LoginApi::vCodeLogin", Answers::both, [](SweepOutcome &o) { LoginApi::vCodeLogin(ApiContext::none(), UserAcct{}, QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"LoginApi::weiXinLogin", Answers::both, [](SweepOutcome &o) { LoginApi::weiXinLogin(ApiContext::none(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"LoginApi::weiXinRegister", Answers::both, [](SweepOutcome &o) { LoginApi::weiXinRegister(ApiContext::none(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"LoginApi::apiLoginOut", Answers::none, [](SweepOutcome &o) { LoginApi::apiLoginOut(); }},
        {"LoginApi::fetchAuthCode", Answers::both, [](SweepOutcome &o) { LoginApi::fetchAuthCode(ApiContext::none(), o.onError(), o.onText()); }},
        {"LoginApi::usernamePasswordLogin", Answers::both, [](SweepOutcome &o) { LoginApi::usernamePasswordLogin(ApiContext::none(), o.onError(), sweepNc(), o.onSuccess(), UserAcct{}); }},
        {"LoginApi::demoLogin", Answers::both, [](SweepOutcome &o) { LoginApi::demoLogin(ApiContext::none(), o.onError(), QStringLiteral("1"), o.onSuccess()); }},
        {"MOperatorApi::fetchOperatorDetail", Answers::both, [](SweepOutcome &o) { MOperatorApi::fetchOperatorDetail(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"MOperatorApi::fetchOperatorList", Answers::both, [](SweepOutcome &o) { MOperatorApi::fetchOperatorList(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"MOperatorApi::addOperator", Answers::both, [](SweepOutcome &o) { MOperatorApi::addOperator(ApiContext::none(), Operator{}, o.onError(), o.onSuccess()); }},
        {"MOperatorApi::updateOperator", Answers::both, [](SweepOutcome &o) { MOperatorApi::updateOperator(ApiContext::none(), sweepOperator(), o.onError(), o.onSuccess()); }},
        {"MOperatorApi::updateOperatorBaseInfo", Answers::both, [](SweepOutcome &o) { MOperatorApi::updateOperatorBaseInfo(ApiContext::none(), sweepOperator(), o.onError(), o.onSuccess()); }},
        {"MOperatorApi::updateOperatorStatus", Answers::both, [](SweepOutcome &o) { MOperatorApi::updateOperatorStatus(ApiContext::none(), 1, QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"MOperatorApi::sendSmsOperator", Answers::both, [](SweepOutcome &o) { MOperatorApi::sendSmsOperator(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"MPermissionApi::queryRoles", Answers::both, [](SweepOutcome &o) { MPermissionApi::queryRoles(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"MPermissionApi::queryOneUserPermission", Answers::both, [](SweepOutcome &o) { MPermissionApi::queryOneUserPermission(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"MPermissionApi::queryRoleSettingPermission", Answers::both, [](SweepOutcome &o) { MPermissionApi::queryRoleSettingPermission(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"MPermissionApi::insertRole", Answers::both, [](SweepOutcome &o) { MPermissionApi::insertRole(ApiContext::none(), Role{}, o.onError(), o.onSuccess()); }},
        {"MPermissionApi::updateRole", Answers::both, [](SweepOutcome &o) { MPermissionApi::updateRole(ApiContext::none(), Role::fromJson(Json{{"id", 1}, {"name", "收银员"}}), o.onError(), o.onSuccess()); }},
        {"MPermissionApi::setRoleSettingPermission", Answers::both, [](SweepOutcome &o) { MPermissionApi::setRoleSettingPermission(ApiContext::none(), {1}, 1, o.onError(), o.onSuccess()); }},
        {"MPermissionApi::deleteRole", Answers::both, [](SweepOutcome &o) { MPermissionApi::deleteRole(ApiContext::none(), o.onError(), sweepRole(), o.onSuccess()); }},
        {"MarketingApi::createMarketing", Answers::both, [](SweepOutcome &o) { MarketingApi::createMarketing(ApiContext::none(), Marketing{}, o.onError(), o.onSuccess()); }},
        {"MarketingApi::updateActivity", Answers::both, [](SweepOutcome &o) { MarketingApi::updateActivity(ApiContext::none(), Marketing{}, o.onError(), o.onSuccess()); }},
        {"MarketingApi::finishActivity", Answers::both, [](SweepOutcome &o) { MarketingApi::finishActivity(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"MarketingApi::queryActivityDetail", Answers::both, [](SweepOutcome &o) { MarketingApi::queryActivityDetail(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"MarketingApi::queryProductDetailByIds", Answers::both, [](SweepOutcome &o) { MarketingApi::queryProductDetailByIds(ApiContext::none(), {1}, o.onError(), o.onSuccess()); }},
        {"MarketingApi::queryActivityList", Answers::both, [](SweepOutcome &o) { MarketingApi::queryActivityList(ApiContext::none(), MarketingListRequest{}, o.onError(), o.onSuccess()); }},
        {"PayApi::queryHasMerchant", Answers::both, [](SweepOutcome &o) { PayApi::queryHasMerchant(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"PayApi::queryMerchantUrl", Answers::both, [](SweepOutcome &o) { PayApi::queryMerchantUrl(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"PayApi::requestBarcodePay", Answers::both, [](SweepOutcome &o) { PayApi::requestBarcodePay(ApiContext::none(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"PayApi::queryPayResult", Answers::both, [](SweepOutcome &o) { PayApi::queryPayResult(ApiContext::none(), QStringLiteral("1"), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"PddApi::createPddBill", Answers::both, [](SweepOutcome &o) { PddApi::createPddBill(ApiContext::none(), Pdd{}, o.onError(), o.onSuccess()); }},
        {"PddApi::invalidPddBill", Answers::both, [](SweepOutcome &o) { PddApi::invalidPddBill(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"PddApi::queryPddList", Answers::both, [](SweepOutcome &o) { PddApi::queryPddList(ApiContext::none(), PddTransRequest{}, o.onError(), o.onSuccess()); }},
        {"PddApi::queryPddDetail", Answers::both, [](SweepOutcome &o) { PddApi::queryPddDetail(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"PrestoreApi::getBonusRecord", Answers::both, [](SweepOutcome &o) { PrestoreApi::getBonusRecord(ApiContext::none(), 1, 1, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), o.onError(), o.onSuccess()); }},
        {"PrestoreApi::getPrestoreRecord", Answers::both, [](SweepOutcome &o) { PrestoreApi::getPrestoreRecord(ApiContext::none(), 1, 1, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), 1, o.onError(), o.onSuccess()); }},
        {"PrestoreApi::getPrestoreStoredRecord", Answers::both, [](SweepOutcome &o) { PrestoreApi::getPrestoreStoredRecord(ApiContext::none(), QStringLiteral("2026-12-01"), 1, QStringLiteral("2026-12-15"), QStringLiteral("1"), 1, o.onError(), o.onSuccess()); }},
        {"PrestoreApi::addPreStore", Answers::both, [](SweepOutcome &o) { PrestoreApi::addPreStore(ApiContext::none(), o.onError(), PrestoreRechargeRequest{}, o.onSuccess()); }},
        {"PrestoreApi::prepaidRefund", Answers::both, [](SweepOutcome &o) { PrestoreApi::prepaidRefund(ApiContext::none(), o.onError(), PrestoreRefundRequest{}, o.onSuccess()); }},
        {"PrintApi::getbillPrintTast", Answers::both, [](SweepOutcome &o) { PrintApi::getbillPrintTast(ApiContext::none(), o.onError(), Json::object(), o.onSuccess()); }, false, true},
        {"PrintApi::queryCloudPrintTaskStatus", Answers::both, [](SweepOutcome &o) { PrintApi::queryCloudPrintTaskStatus(ApiContext::none(), o.onError(), o.onSuccess(), QStringLiteral("1")); }},
        {"PrivacyApi::fetchPrivacyUpdateNotice", Answers::both, [](SweepOutcome &o) { PrivacyApi::fetchPrivacyUpdateNotice(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"PrivacyApi::agreePrivacyNotice", Answers::none, [](SweepOutcome &o) { PrivacyApi::agreePrivacyNotice(); }},
        {"ProductApi::queryProductList", Answers::both, [](SweepOutcome &o) { ProductApi::queryProductList(ApiContext::none(), ProductTransRequest{}, o.onError(), o.onSuccess()); }},
        {"ProductApi::queryUnitList", Answers::successOnly, [](SweepOutcome &o) { ProductApi::queryUnitList(ApiContext::none(), UnitRequest{}, o.onSuccess()); }},
        {"ProductApi::queryUnitList (with failures)", Answers::both, [](SweepOutcome &o) { ProductApi::queryUnitList(ApiContext::none(), UnitRequest{}, o.onError(), o.onSuccess()); }},
        {"ProductApi::createUnit", Answers::both, [](SweepOutcome &o) { ProductApi::createUnit(ApiContext::none(), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"ProductApi::querySpecList", Answers::successOnly, [](SweepOutcome &o) { ProductApi::querySpecList(ApiContext::none(), SpecRequest{}, o.onSuccess()); }},
        {"ProductApi::querySkuList", Answers::successOnly, [](SweepOutcome &o) { ProductApi::querySkuList(ApiContext::none(), ProductSkuRequest{}, o.onSuccess()); }},
        {"ProductApi::batchSetProductBatchCodeByIds", Answers::both, [](SweepOutcome &o) { ProductApi::batchSetProductBatchCodeByIds(ApiContext::none(), {1}, o.onError(), o.onSuccess()); }},
        {"ProductApi::queryProductDetailRaw", Answers::both, [](SweepOutcome &o) { ProductApi::queryProductDetailRaw(ApiContext::none(), 1, o.onSuccess(), o.onError()); }},
        {"ProductApi::queryProductDetail", Answers::both, [](SweepOutcome &o) { ProductApi::queryProductDetail(ApiContext::none(), 1, false, false, 1, o.onError(), o.onSuccess()); }},
        {"ProductApi::queryProductByCode", Answers::both, [](SweepOutcome &o) { ProductApi::queryProductByCode(ApiContext::none(), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"ProductApi::queryProductFromCloud", Answers::both, [](SweepOutcome &o) { ProductApi::queryProductFromCloud(ApiContext::none(), QStringLiteral("1"), o.onSuccess(), o.onError()); }},
        {"ProductApi::createProduct", Answers::both, [](SweepOutcome &o) { ProductApi::createProduct(ApiContext::none(), ProductDetail{}, o.onError(), o.onSuccess()); }},
        {"ProductApi::updateProduct", Answers::both, [](SweepOutcome &o) { ProductApi::updateProduct(ApiContext::none(), ProductDetail{}, o.onError(), o.onSuccess()); }},
        {"ProductApi::deleteProduct", Answers::both, [](SweepOutcome &o) { ProductApi::deleteProduct(ApiContext::none(), {1}, o.onError(), o.onSuccess()); }},
        {"ProductApi::createStockAdjust", Answers::both, [](SweepOutcome &o) { ProductApi::createStockAdjust(ApiContext::none(), AdjustStock{}, o.onError(), o.onSuccess()); }},
        {"ProductApi::stopProductBatchByCondition", Answers::successOnly, [](SweepOutcome &o) { ProductApi::stopProductBatchByCondition(ApiContext::none(), ProductTransRequest{}, o.onSuccess()); }},
        {"ProductApi::stopProductBatchById", Answers::both, [](SweepOutcome &o) { ProductApi::stopProductBatchById(ApiContext::none(), {1}, o.onSuccess(), o.onError()); }},
        {"ProductApi::recoverProductBatchByCondition", Answers::successOnly, [](SweepOutcome &o) { ProductApi::recoverProductBatchByCondition(ApiContext::none(), ProductTransRequest{}, o.onSuccess()); }},
        {"ProductApi::recoverProductBatchByIds", Answers::both, [](SweepOutcome &o) { ProductApi::recoverProductBatchByIds(ApiContext::none(), {1}, o.onSuccess(), o.onError()); }},
        {"ProductApi::createSpecDetail", Answers::successOnly, [](SweepOutcome &o) { ProductApi::createSpecDetail(ApiContext::none(), AddSpecRequest{}, o.onSuccess()); }},
        {"ProductApi::updateProductPlu", Answers::successOnly, [](SweepOutcome &o) { ProductApi::updateProductPlu(ApiContext::none(), 1, o.onSuccess()); }},
        {"ProductApi::deleteUnit", Answers::both, [](SweepOutcome &o) { ProductApi::deleteUnit(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"ProductApi::updateUnit", Answers::both, [](SweepOutcome &o) { ProductApi::updateUnit(ApiContext::none(), 1, QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"ProductApi::createProductCode", Answers::successOnly, [](SweepOutcome &o) { ProductApi::createProductCode(ApiContext::none(), o.onSuccess()); }},
        {"ProductApi::createProductCodeBatch", Answers::successOnly, [](SweepOutcome &o) { ProductApi::createProductCodeBatch(ApiContext::none(), 1, o.onSuccess()); }},
        {"ProductApi::checkProductCode", Answers::both, [](SweepOutcome &o) { ProductApi::checkProductCode(ApiContext::none(), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"ProductApi::intelligentSearchProduct", Answers::both, [](SweepOutcome &o) { ProductApi::intelligentSearchProduct(ApiContext::none(), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"ProductApi::batchSetProductBatchCodeBySkuId", Answers::successOnly, [](SweepOutcome &o) { ProductApi::batchSetProductBatchCodeBySkuId(ApiContext::none(), QList<Json>{Json{}}, o.onSuccess()); }},
        {"PurApi::createPurBill", Answers::both, [](SweepOutcome &o) { PurApi::createPurBill(ApiContext::none(), BillType{}, o.onError(), Pur{}, o.onSuccess()); }},
        {"PurApi::invalidPurBill", Answers::both, [](SweepOutcome &o) { PurApi::invalidPurBill(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"PurApi::queryPurList", Answers::both, [](SweepOutcome &o) { PurApi::queryPurList(ApiContext::none(), CommonTransRequest{}, o.onError(), o.onSuccess()); }},
        {"PurApi::queryPurDetail", Answers::both, [](SweepOutcome &o) { PurApi::queryPurDetail(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"PurApi::updatePurBill", Answers::both, [](SweepOutcome &o) { PurApi::updatePurBill(ApiContext::none(), Pur{}, o.onError(), o.onSuccess()); }},
        {"RegisterApi::userRegister", Answers::both, [](SweepOutcome &o) { RegisterApi::userRegister(ApiContext::none(), UserAcct{}, QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"ReportApi::querySalesTrend", Answers::both, [](SweepOutcome &o) { ReportApi::querySalesTrend(ApiContext::none(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), 1, o.onError(), o.onSuccess()); }},
        {"ReportApi::queryProductTypeChart", Answers::both, [](SweepOutcome &o) { ReportApi::queryProductTypeChart(ApiContext::none(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), o.onError(), o.onSuccess()); }},
        {"ReportApi::queryProductHotSaleList", Answers::both, [](SweepOutcome &o) { ReportApi::queryProductHotSaleList(ApiContext::none(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), o.onError(), o.onSuccess()); }},
        {"ReportApi::queryProductSaleStatistic", Answers::both, [](SweepOutcome &o) { ReportApi::queryProductSaleStatistic(ApiContext::none(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), 1, QStringLiteral("1"), false, 1, QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"ReportApi::queryProductCensusDetail", Answers::both, [](SweepOutcome &o) { ReportApi::queryProductCensusDetail(ApiContext::none(), SaleCensusRequest{}, o.onError(), o.onSuccess()); }},
        {"ReportApi::queryStockStatistics", Answers::both, [](SweepOutcome &o) { ReportApi::queryStockStatistics(ApiContext::none(), StockStatisticRequest{}, o.onError(), o.onSuccess()); }},
        {"ReportApi::queryStockStatisticQtyList", Answers::both, [](SweepOutcome &o) { ReportApi::queryStockStatisticQtyList(ApiContext::none(), Json::object(), o.onError(), o.onSuccess()); }},
        {"ReportApi::queryAccountFundOverview", Answers::both, [](SweepOutcome &o) { ReportApi::queryAccountFundOverview(ApiContext::none(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), o.onError(), o.onSuccess()); }},
        {"ReportApi::queryAccountAnalysis", Answers::both, [](SweepOutcome &o) { ReportApi::queryAccountAnalysis(ApiContext::none(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"), o.onError(), o.onSuccess()); }},
        {"ReportApi::queryAccountChangeList", Answers::both, [](SweepOutcome &o) { ReportApi::queryAccountChangeList(ApiContext::none(), sweepFundFlow(), o.onError(), o.onSuccess()); }},
        {"ReportApi::createCostAdjust", Answers::both, [](SweepOutcome &o) { ReportApi::createCostAdjust(ApiContext::none(), 1, 1, 1.0, 1.0, o.onError(), o.onSuccess()); }},
        {"SaleApi::createSaleBill", Answers::both, [](SweepOutcome &o) { SaleApi::createSaleBill(ApiContext::none(), o.onError(), Sale{}, o.onSuccess()); }},
        {"SaleApi::fetchSaleDetail", Answers::both, [](SweepOutcome &o) { SaleApi::fetchSaleDetail(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"SaleApi::updateSaleSettle", Answers::both, [](SweepOutcome &o) { SaleApi::updateSaleSettle(ApiContext::none(), Sale{}, o.onError(), o.onSuccess()); }},
        {"SaleApi::querySaleList", Answers::both, [](SweepOutcome &o) { SaleApi::querySaleList(ApiContext::none(), CommonTransRequest{}, o.onError(), o.onSuccess()); }},
        {"SaleApi::saleInvalid", Answers::both, [](SweepOutcome &o) { SaleApi::saleInvalid(ApiContext::none(), 1, o.onError(), o.onSuccess()); }},
        {"ShareApi::fetchShareContent", Answers::both, [](SweepOutcome &o) { ShareApi::fetchShareContent(ApiContext::none(), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"ShopApi::fetchShopList", Answers::both, [](SweepOutcome &o) { ShopApi::fetchShopList(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"ShopApi::fetchBillShopList", Answers::both, [](SweepOutcome &o) { ShopApi::fetchBillShopList(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"ShopHouseApi::queryCorporationList", Answers::successOnly, [](SweepOutcome &o) { ShopHouseApi::queryCorporationList(ApiContext::none(), CorporationListRequest{}, o.onSuccess()); }},
        {"SkuApi::querySkuListByIds", Answers::both, [](SweepOutcome &o) { SkuApi::querySkuListByIds(ApiContext::none(), SkuListByIdsRequest{}, o.onError(), o.onSuccess()); }},
        {"SystemGlobalApi::queryGlobalConfigByKey", Answers::both, [](SweepOutcome &o) { SystemGlobalApi::queryGlobalConfigByKey(ApiContext::none(), SysGlobalCropCfgKey{}, o.onError(), o.onSuccess()); }},
        {"SystemGlobalApi::queryCorpCfgByKey", Answers::both, [](SweepOutcome &o) { SystemGlobalApi::queryCorpCfgByKey(ApiContext::none(), SysGlobalCropCfgKey{}, o.onError(), o.onSuccess()); }},
        {"SystemGlobalApi::setCropCfgByKey", Answers::both, [](SweepOutcome &o) { SystemGlobalApi::setCropCfgByKey(ApiContext::none(), SysGlobalCropCfgKey{}, o.onError(), o.onSuccess(), QStringLiteral("1")); }},
        {"UpgradeApi::fetchUpgradeInfo", Answers::both, [](SweepOutcome &o) { UpgradeApi::fetchUpgradeInfo(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"UserApi::modifyUserPhone", Answers::both, [](SweepOutcome &o) { UserApi::modifyUserPhone(ApiContext::none(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"UserApi::checkAccountExist", Answers::both, [](SweepOutcome &o) { UserApi::checkAccountExist(ApiContext::none(), o.onError(), o.onSuccess(), UserAcct{}); }},
        {"UserApi::verificationCodeRetrievePassword", Answers::both, [](SweepOutcome &o) { UserApi::verificationCodeRetrievePassword(ApiContext::none(), o.onError(), o.onSuccess(), UserAcct{}, QStringLiteral("1")); }},
        {"UserApi::modifyUserPassword", Answers::both, [](SweepOutcome &o) { UserApi::modifyUserPassword(ApiContext::none(), o.onError(), QStringLiteral("1"), QStringLiteral("1"), o.onSuccess()); }},
        {"UserApi::cancelUserAccount", Answers::both, [](SweepOutcome &o) { UserApi::cancelUserAccount(ApiContext::none(), o.onError(), o.onSuccess(), QStringLiteral("1")); }},
        {"UserApi::modifyUserAvatar", Answers::both, [](SweepOutcome &o) { UserApi::modifyUserAvatar(ApiContext::none(), sweepFile(), o.onError(), o.onSuccess()); }},
        {"UserCorpApi::fetchCorporationList", Answers::both, [](SweepOutcome &o) { UserCorpApi::fetchCorporationList(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"UserCorpApi::fetchKeFuCorporationList", Answers::both, [](SweepOutcome &o) { UserCorpApi::fetchKeFuCorporationList(ApiContext::none(), UserAcct{}, o.onError(), o.onSuccess()); }},
        {"UserCorpApi::getIndustryList", Answers::both, [](SweepOutcome &o) { UserCorpApi::getIndustryList(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"UserCorpApi::createCorporation", Answers::both, [](SweepOutcome &o) { UserCorpApi::createCorporation(ApiContext::none(), Corporation{}, o.onError(), o.onSuccess()); }},
        {"UserCorpApi::loginCorporation", Answers::both, [](SweepOutcome &o) { UserCorpApi::loginCorporation(ApiContext::none(), 1, 1, o.onError(), o.onSuccess()); }},
        {"UserCorpApi::verifyLoginStatus", Answers::both, [](SweepOutcome &o) { UserCorpApi::verifyLoginStatus(ApiContext::none(), 1, false, o.onError(), o.onSuccess()); }},
        {"UserCorpApi::fetchCorporationFullInfo", Answers::both, [](SweepOutcome &o) { UserCorpApi::fetchCorporationFullInfo(ApiContext::none(), o.onError(), o.onSuccess()); }},
        {"UserCorpApi::refreshCorporationLoginInfo", Answers::successOnly, [](SweepOutcome &o) { UserCorpApi::refreshCorporationLoginInfo(ApiContext::none(), o.onSuccess()); }},
        {"UserCorpApi::updateCorporationInfo", Answers::both, [](SweepOutcome &o) { UserCorpApi::updateCorporationInfo(ApiContext::none(), Corporation{}, o.onError(), o.onSuccess()); }},
        {"VCodeApi::checkVerificationCode", Answers::both, [](SweepOutcome &o) { VCodeApi::checkVerificationCode(ApiContext::none(), UserAcct{}, QStringLiteral("1"), UserEnterWay{}, o.onError(), o.onSuccess()); }},
        {"VCodeApi::sendVerificationCode", Answers::both, [](SweepOutcome &o) { VCodeApi::sendVerificationCode(ApiContext::none(), o.onError(), sweepNc(), o.onSuccess(), UserAcct{}, UserEnterWay{}); }},
        {"WareHouseApi::fetchWarehouseList", Answers::both, [](SweepOutcome &o) { WareHouseApi::fetchWarehouseList(ApiContext::none(), o.onError(), {1}, o.onSuccess()); }},
        {"WeiXinApi::userAuthWeiXinCheck", Answers::both, [](SweepOutcome &o) { WeiXinApi::userAuthWeiXinCheck(ApiContext::none(), QStringLiteral("1"), o.onError(), o.onSuccess()); }},
        {"WeiXinApi::createWeiXinLoginQrCode", Answers::both, [](SweepOutcome &o) { WeiXinApi::createWeiXinLoginQrCode(ApiContext::none(), o.onError(), std::nullopt, o.onText()); }},
        {"WeiXinApi::checkWeiXinUnionId", Answers::both, [](SweepOutcome &o) { WeiXinApi::checkWeiXinUnionId(ApiContext::none(), o.onError(), QStringLiteral("1"), o.onSuccess(), QStringLiteral("1")); }},
        {"WeiXinApi::updateWeiXinKey", Answers::none, [](SweepOutcome &o) { WeiXinApi::updateWeiXinKey(QStringLiteral("1"), QStringLiteral("1"), 1, QStringLiteral("1")); }},
        {"WeiXinApi::wechatUnBind", Answers::both, [](SweepOutcome &o) { WeiXinApi::wechatUnBind(ApiContext::none(), o.onError(), o.onSuccess()); }},
    };
}

} // namespace faultsweep
