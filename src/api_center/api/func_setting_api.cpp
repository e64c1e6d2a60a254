#include "api_center/api/func_setting_api.h"

#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "common/helper_center/process_state.h"
#include "storage/setting_storage.h"

#include <deque>
#include <map>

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

// Saves of one group run one after the other: each reads the stored group when it starts, after
// the previous one has landed, so a quick second change does not post the group without the first.
struct GroupQueue {
    bool busy = false;
    std::deque<std::function<void()>> waiting;
};

GroupQueue &queueOf(const QString &path)
{
    static std::map<QString, GroupQueue> queues;
    ProcessState::addReset("funcSettingQueues", [] { queues.clear(); });
    return queues[path];
}

void startNext(const QString &path)
{
    GroupQueue &q = queueOf(path);
    if (q.waiting.empty()) {
        q.busy = false;
        return;
    }
    q.busy = true;
    std::function<void()> next = std::move(q.waiting.front());
    q.waiting.pop_front();
    next();
}

// Posts the group as changed from the stored copy at its turn, also when the page that asked has
// gone by then; the store takes it before the caller hears of the success.
void postGroup(const ApiContext &context, const QString &path, const char *logName, Json (*read)(),
               void (*save)(const Json &), const QString &key, int64_t value, ApiErrorCallBack errorCallBack,
               ApiSuccessCallBack successCallBack, std::function<void()> afterSuccess)
{
    // A saving tap whose slot is taken sends nothing; the queue holds the slot until its answer.
    std::optional<SaveSlot> slot = context.slot();
    if (slot && !slot->tryTake())
        return;
    const CallContext owner = context.call();
    auto run = [=]() mutable {
        const Json stored = read();
        if (logName)
            MineLogUtil::log(QString::fromUtf8(logName) + QStringLiteral("修改前：") + jsonText(stored));
        const Json group = withKey(stored, key, value);
        if (logName)
            MineLogUtil::log(QString::fromUtf8(logName) + QStringLiteral("修改后：") + jsonText(group));
        ApiCall::post(ApiContext::none(), path, group, [=](const ResponseData &r) mutable {
            if (r.code == BackCode::success) {
                save(group);
                if (afterSuccess)
                    afterSuccess();
            }
            if (slot)
                slot->release();
            if (owner.isAlive())
                ApiCall::route(r, errorCallBack, successCallBack);
            startNext(path);
        });
    };
    GroupQueue &q = queueOf(path);
    q.waiting.push_back(run);
    if (!q.busy)
        startNext(path);
}

} // namespace

void FuncSettingApi::queryAllSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The five groups are stored whoever asked: a page closed before the answer still leaves them fresh.
    auto store = [](const ResponseData &r) {
        if (r.code != BackCode::success)
            return;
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
    };
    ApiCall::post(
        context, QStringLiteral("/v1/system/setting/batch/query"), Json::object(),
        [store, errorCallBack, successCallBack](const ResponseData &r) {
            store(r);
            ApiCall::route(r, errorCallBack, successCallBack);
        },
        store);
}

void FuncSettingApi::modifyProductSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                           ApiSuccessCallBack successCallBack, int64_t value, std::function<void()> afterSuccess)
{
    postGroup(context, QStringLiteral("/v1/system/setting/product/update"), "商品设置", &SettingStorage::getProductSetting,
              &SettingStorage::saveProductSetting, key, value, std::move(errorCallBack), std::move(successCallBack),
              std::move(afterSuccess));
}

void FuncSettingApi::modifyBillSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                        ApiSuccessCallBack successCallBack, int64_t value, std::function<void()> afterSuccess)
{
    postGroup(context, QStringLiteral("/v1/system/setting/bill/update"), "单据设置", &SettingStorage::getBillSetting,
              &SettingStorage::saveBillSetting, key, value, std::move(errorCallBack), std::move(successCallBack),
              std::move(afterSuccess));
}

void FuncSettingApi::modifyCommonSettings(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                          ApiSuccessCallBack successCallBack, int64_t value, std::function<void()> afterSuccess)
{
    postGroup(context, QStringLiteral("/v1/system/setting/common/update"), "通用设置", &SettingStorage::getCommonSetting,
              &SettingStorage::saveCommonSetting, key, value, std::move(errorCallBack), std::move(successCallBack),
              std::move(afterSuccess));
}

void FuncSettingApi::modifyPreferentialSettings(const ApiContext &context, const Json &discountValues, const Json &preferentialValues,
                                                ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Json body = Json::object();
    body["bill_discount_values"] = discountValues;
    body["bill_preferential_values"] = preferentialValues;
    // The two lists replace their entries whoever asked: the cloud has taken them.
    auto store = [body](const ResponseData &r) {
        if (r.code != BackCode::success)
            return;
        // Read at answer time: other entries of the group may have changed meanwhile.
        Json bill = SettingStorage::getBillSetting();
        if (!bill.is_object())
            bill = Json::object();
        bill["bill_discount_values"] = body.at("bill_discount_values");
        bill["bill_preferential_values"] = body.at("bill_preferential_values");
        SettingStorage::saveBillSetting(bill);
    };
    ApiCall::post(
        context, QStringLiteral("/v1/system/setting/bill/preferential/update"), body,
        [store, errorCallBack, successCallBack](const ResponseData &r) {
            store(r);
            ApiCall::route(r, errorCallBack, successCallBack);
        },
        store);
}
