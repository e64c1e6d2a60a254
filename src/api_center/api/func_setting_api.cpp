#include "api_center/api/func_setting_api.h"

#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"

namespace {

Json groupOf(const Json &result, const char *key)
{
    const auto it = result.find(key);
    return it == result.end() ? Json::object() : Json(Check::checkMapValue(*it));
}

Json withKey(Json group, const QString &key, int64_t value)
{
    if (!group.is_object())
        group = Json::object();
    group[toStd(key)] = value;
    return group;
}

// Posts the changed group; the store takes it before the caller hears of the success.
// The store takes the group also when the page that asked has gone.
void postGroup(const ApiContext &context, const QString &path, Json group, void (*save)(const Json &),
               ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(
        context, path, group,
        [group, save, errorCallBack, successCallBack](const ResponseData &r) {
            if (r.code == BackCode::success)
                save(group);
            ApiCall::route(r, errorCallBack, successCallBack);
        },
        [group, save](const ResponseData &r) {
            if (r.code == BackCode::success)
                save(group);
        });
}

} // namespace

void FuncSettingApi::queryAllSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/system/setting/batch/query"), Json::object(),
                  [errorCallBack, successCallBack](const ResponseData &r) {
                      if (r.code == BackCode::success) {
                          const Json product = groupOf(r.result, "product_setting");
                          const Json company = groupOf(r.result, "company_setting");
                          const Json bill = groupOf(r.result, "bill_setting");
                          const Json common = groupOf(r.result, "common_setting");
                          const Json prc = groupOf(r.result, "prc_setting");
                          MineLogUtil::log(QStringLiteral("commonSetting commonSetting: ") + jsonText(common));
                          MineLogUtil::log(QStringLiteral("billSetting billSetting: ") + jsonText(bill));
                          SettingStorage::saveProductSetting(product);
                          SettingStorage::saveCompanySetting(company);
                          SettingStorage::saveBillSetting(bill);
                          SettingStorage::saveCommonSetting(common);
                          SettingStorage::savePrcSetting(prc);
                      }
                      ApiCall::route(r, errorCallBack, successCallBack);
                  });
}

void FuncSettingApi::modifyProductSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                           ApiSuccessCallBack successCallBack, int64_t value)
{
    const Json stored = SettingStorage::getProductSetting();
    MineLogUtil::log(QStringLiteral("商品设置修改前：") + jsonText(stored));
    Json changed = withKey(stored, key, value);
    MineLogUtil::log(QStringLiteral("商品设置修改后：") + jsonText(changed));
    postGroup(context, QStringLiteral("/v1/system/setting/product/update"), std::move(changed),
              &SettingStorage::saveProductSetting, std::move(errorCallBack), std::move(successCallBack));
}

void FuncSettingApi::modifyBillSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                        ApiSuccessCallBack successCallBack, int64_t value)
{
    postGroup(context, QStringLiteral("/v1/system/setting/bill/update"), withKey(SettingStorage::getBillSetting(), key, value),
              &SettingStorage::saveBillSetting, std::move(errorCallBack), std::move(successCallBack));
}

void FuncSettingApi::modifyCommonSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                          ApiSuccessCallBack successCallBack, int64_t value)
{
    postGroup(context, QStringLiteral("/v1/system/setting/common/update"),
              withKey(SettingStorage::getCommonSetting(), key, value), &SettingStorage::saveCommonSetting,
              std::move(errorCallBack), std::move(successCallBack));
}

void FuncSettingApi::modifyPreferentialSettings(const ApiContext &context, const Json &discountValues, const Json &preferentialValues,
                                                ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Json body = Json::object();
    body["bill_discount_values"] = discountValues;
    body["bill_preferential_values"] = preferentialValues;
    ApiCall::post(context, QStringLiteral("/v1/system/setting/bill/preferential/update"), body,
                  [body, errorCallBack, successCallBack](const ResponseData &r) {
                      if (r.code == BackCode::success) {
                          // Read at answer time: other entries of the group may have changed meanwhile.
                          Json bill = SettingStorage::getBillSetting();
                          if (!bill.is_object())
                              bill = Json::object();
                          bill["bill_discount_values"] = body.at("bill_discount_values");
                          bill["bill_preferential_values"] = body.at("bill_preferential_values");
                          SettingStorage::saveBillSetting(bill);
                      }
                      ApiCall::route(r, errorCallBack, successCallBack);
                  });
}
