/*
 * Sends the requests that refresh user, merchant, permission, settings and print data. Most loads
 * first ask isDue(), which lets a forced call through and otherwise consults the interval entry of
 * that load; the reply then arrives in a callback. A load that is not due may still call its
 * success callback at once, so callers cannot take that call as proof of a request. The industry
 * list is the state held here: it is filled by a successful load and then served from memory.
 */
#include "ui/mainstay/common_tab_helper.h"

#include "api_center/api/func_setting_api.h"
#include "api_center/api/m_operator_api.h"
#include "api_center/api/m_permission_api.h"
#include "api_center/api/system_global_api.h"
#include "api_center/api/user_corp_api.h"
#include "common/helper_center/global.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/base/time_interval_cfg.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/choose/shops_houses/choose_shop_house_center.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "storage/print_storage.h"
#include "ui/pages/shared/auth_checks.h"

namespace {

// Forced loads neither read nor renew the recorded time.
bool isDue(bool once, const TimeIntervalCfg &cfg) { return once || IDateTime::isOverLimitTime(cfg); }

// A print configuration's "value": empty text an empty map, else the JSON object it holds.
Json printConfigMap(const Json &result)
{
    const auto it = result.find("value");
    const QString text = it == result.end() ? QString() : Check::checkStringValue(*it);
    if (text.trimmed().isEmpty())
        return Json::object();
    // Text that does not parse, or that holds something other than an object, also becomes an
    // empty object, so callers need only test for empty().
    const Json decoded = parseJson(text).value_or(Json());
    return decoded.is_object() ? decoded : Json::object();
}

} // namespace

void CommonTabHelper::install()
{
    Global::setCommonTabHelperFactory([] { return std::make_shared<CommonTabHelper>(); });
    // Between test cases the process's loader starts without industries again.
    ProcessState::addReset("CommonTabHelper.industries", [] {
        // The instance is looked up when the reset runs, and may not exist then. With the list
        // cleared, the next loadIndustryInfo() sends a request again.
        if (CommonTabHelper *h = ICommonTabHelper())
            h->_industries.clear();
    });
}

void CommonTabHelper::loadOperatorDetailInfo(const ApiContext &context, bool once, std::function<void(const Operator &)> callback)
{
    if (!isDue(once, TimeIntervalCfgs::operatorInfo())) {
        if (callback)
            callback(UserStorage::getOperator<Operator>());
        return;
    }
    // Every forced or due call asks; no failure callback: on failure nobody is called back and the
    // stored operator stays.
    MOperatorApi::fetchOperatorDetail(context, nullptr, [callback](BackCode, const QString &, const Json &result) {
        // The callback gets the operator parsed from this reply, whereas the branch above hands
        // out the stored one.
        if (callback)
            callback(Operator::fromJson(result));
    });
}

void CommonTabHelper::loadAllOperators(const ApiContext &context, bool once)
{
    if (!isDue(once, TimeIntervalCfgs::operators()))
        return;
    // The shop is the one stored at the moment of the call; a later change does not affect the
    // running request.
    const int64_t shopId = UserStorage::getBaseCorp<BaseCorporation>().corp_id;
    MOperatorApi::fetchOperatorList(context, shopId, nullptr, [](BackCode, const QString &, const Json &result) {
        LoadingManager::dismiss();
        const auto it = result.find("list");
        // A reply without "list" goes through checkListValue() as a null Json. The cache is
        // written before the sale list is told, and that happens only if its logic is registered.
        Global::instance().cacheBasicJson(WhatJson::operator_, Check::checkListValue(it == result.end() ? Json() : *it));
        if (DI::isRegistered<SaleListDetailLogic>())
            DI::find<SaleListDetailLogic>()->_fillOperators();
    });
}

void CommonTabHelper::loadCorpFullDetailInfo(const ApiContext &context, bool once, ApiErrorCallBack errorCallBack,
                                             Done successCallBack)
{
    // When not due, the success callback runs before this method returns and the error callback is
    // dropped. Callers must be ready for it to run either at once or later.
    if (!isDue(once, TimeIntervalCfgs::fullCorpInfo())) {
        if (successCallBack)
            successCallBack();
        return;
    }
    UserCorpApi::fetchCorporationFullInfo(context, std::move(errorCallBack), [successCallBack](BackCode, const QString &, const Json &) {
        if (successCallBack)
            successCallBack();
    });
}

// Has no interval entry and cannot be forced: the stored refresh date decides. The date is saved
// in the reply callback, so a request that never gets there leaves the next call free to try
// again.
void CommonTabHelper::refreshCorporationToken(const ApiContext &context)
{
    if (!UserStorage::isNeedRefreshToken())
        return;
    UserCorpApi::refreshCorporationLoginInfo(context, [](BackCode, const QString &, const Json &) {
        UserStorage::saveLastRefreshTokenDate();
    });
}

void CommonTabHelper::loadAllSettings(const ApiContext &context, bool once, ApiErrorCallBack errorCallBack, Done successCallBack)
{
    // Works like loadCorpFullDetailInfo(), with an interval entry of its own.
    if (!isDue(once, TimeIntervalCfgs::setting())) {
        if (successCallBack)
            successCallBack();
        return;
    }
    FuncSettingApi::queryAllSettings(context, std::move(errorCallBack), [successCallBack](BackCode, const QString &, const Json &) {
        if (successCallBack)
            successCallBack();
    });
}

void CommonTabHelper::loadOneUserPermission(const ApiContext &context, bool once, Done callback, ApiErrorCallBack errorCallBack)
{
    if (!isDue(once, TimeIntervalCfgs::userAuth())) {
        if (callback)
            callback();
        return;
    }
    // Comes after the interval check, so an unforced call for a manager also renews the entry
    // although no request goes out. loadPrintSettingInfo() shares that entry and then finds it
    // renewed.
    if (AuthUser::isManager()) {
        MineLogUtil::log(QStringLiteral("管理员没有权限这个说法"));
        if (callback)
            callback();
        return;
    }
    // A failure keeps the stored ids: the rights of the last successful load stay in force.
    MPermissionApi::queryOneUserPermission(context, std::move(errorCallBack), [callback](BackCode, const QString &, const Json &) {
        if (callback)
            callback();
    });
}

void CommonTabHelper::loadPrintSettingInfo(const ApiContext &context, bool once)
{
    // The same entry as the permissions: right after the frame's permission load an unforced
    // print load finds it renewed and leaves the contents to the forced loads.
    if (!isDue(once, TimeIntervalCfgs::userAuth()))
        return;
    // Receipt and label contents are asked for separately, so one can be stored when the other
    // fails. A failure is not reported to the caller.
    SystemGlobalApi::queryCorpCfgByKey(context, SysGlobalCropCfgKey::receiptPrintSetting, nullptr,
                                       [](BackCode, const QString &, const Json &result) {
                                           const Json map = printConfigMap(result);
                                           // An empty map means there is no usable configuration
                                           // in the reply. Saving it would replace the stored
                                           // contents with defaults, so it is skipped.
                                           if (!map.empty())
                                               SmallTicketSetContent::fromJson(map).savePrintStorage();
                                       });
    SystemGlobalApi::queryCorpCfgByKey(context, SysGlobalCropCfgKey::labelPrintSetting, nullptr,
                                       [](BackCode, const QString &, const Json &result) {
                                           const Json map = printConfigMap(result);
                                           if (!map.empty())
                                               LabelSetContent::fromJson(map).savePrintStorage();
                                       });
}

void CommonTabHelper::loadShopList(const ApiContext &context, bool once)
{
    // No interval is checked at this point; once is handed on, and here it goes before the
    // context.
    ChooseShopHouseCenter().loadShopList(once, context);
}

void CommonTabHelper::loadAiPackOrigin(const ApiContext &context, ApiErrorCallBack errorCallBack, Done successCallBack)
{
    // Takes no once argument, so this load cannot be forced and always keeps to its interval.
    if (!IDateTime::isOverLimitTime(TimeIntervalCfgs::aiPackInfo())) {
        if (successCallBack)
            successCallBack();
        return;
    }
    SystemGlobalApi::queryGlobalConfigByKey(context, SysGlobalCropCfgKey::disabledAiPackOrigin, std::move(errorCallBack),
                                            [successCallBack](BackCode, const QString &, const Json &) {
                                                if (successCallBack)
                                                    successCallBack();
                                            });
}

void CommonTabHelper::loadIndustryInfo(const ApiContext &context, IndustriesDone completion, bool showLoading)
{
    // Memory decides here, not time. If a reply held no usable rows the list is still empty, and
    // the next call asks again.
    if (!_industries.isEmpty()) {
        if (completion)
            completion(BackCode::success, _industries);
        return;
    }
    if (showLoading)
        IToast::showLoading();
    UserCorpApi::getIndustryList(
        context,
        [this, completion, showLoading](BackCode, const QString &msg) {
            if (showLoading)
                IToast::showToast(msg);
            if (completion)
                completion(BackCode::fail, _industries);
        },
        [this, completion, showLoading](BackCode, const QString &, const Json &result) {
            if (showLoading)
                LoadingManager::dismiss();
            QList<Industry> list;
            // Set aside while the other rows keep their order; if several rows bear this name the
            // last one counts. Rows 其他 (id 9), A, B end as A, B, 其他, and with id 0 as A, B.
            std::optional<Industry> other;
            const auto it = result.find("list");
            for (const Json &row : Check::checkListValue(it == result.end() ? Json() : *it)) {
                const Industry i = Industry::fromJson(row);
                if (i.name == QStringLiteral("其他"))
                    other = i;
                else
                    list << i;
            }
            if (other && other->id > 0)
                list << *other;
            _industries = list;
            // This array only feeds the log line; the list itself lives in _industries.
            Json cache = Json::array();
            for (const Industry &i : _industries)
                cache.push_back(i.toJson());
            MineLogUtil::log(QStringLiteral("industry list: ") + jsonText(cache));
            // Runs after _industries is set, so industries() already gives the new list inside the
            // callback.
            if (completion)
                completion(BackCode::success, _industries);
        });
}
