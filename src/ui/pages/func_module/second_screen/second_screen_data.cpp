#include "ui/pages/func_module/second_screen/second_screen_data.h"

#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"

#include <cmath>
#include <utility>

namespace {

const Json &secondScreenField(const Json &map, const char *key)
{
    static const Json missing;
    const auto it = map.find(key);
    return it == map.end() ? missing : *it;
}

// An amount the page can show: anything not finite reads as 0.
double secondScreenFinite(const Json &value)
{
    const double x = Check::checkDoubleValue(value);
    return std::isfinite(x) ? x : 0.0;
}

} // namespace

namespace {

// The sale of a message; its lines that stand as in `before` are taken from `shown`.
Sale secondScreenSale(const Json &sale, const Json *before, const Sale *shown)
{
    const Json &items = secondScreenField(sale, "items");
    const Json *was = before && before->is_object() ? &secondScreenField(*before, "items") : nullptr;
    if (!was || !shown || !items.is_array() || !was->is_array() || was->size() != size_t(shown->items.size()))
        return Sale::fromJson(sale);
    // The sale without its lines (a few keys), then the lines one by one as a sale reads them.
    Json head = Json::object();
    for (auto it = sale.begin(); it != sale.end(); ++it)
        if (it.key() != "items")
            head[it.key()] = it.value();
    head["items"] = Json::array();
    Sale out = Sale::fromJson(head);
    out.items.reserve(qsizetype(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        if (i < was->size() && items[i] == (*was)[i]) {
            out.items.append(shown->items.at(qsizetype(i)));
            continue;
        }
        if (!items[i].is_object())
            record_detail::typeError("items", "list element is not a JSON object");
        out.items.append(SaleItem::fromJson(items[i]));
    }
    return out;
}

SecondScreenData secondScreenRead(const Json &map, const Json *before, const SecondScreenData *shown)
{
    const Json &m = Check::checkMapValue(map);
    SecondScreenData d;
    d.secondScreenType = Check::checkStringValue(secondScreenField(m, "secondScreenType"));
    try {
        const Json &sale = Check::checkMapValue(secondScreenField(m, "sale"));
        const Json *saleBefore = before && before->is_object() ? &secondScreenField(*before, "sale") : nullptr;
        d.sale = secondScreenSale(sale, saleBefore, shown ? &shown->sale : nullptr);
    } catch (const std::exception &e) {
        MineLogUtil::log(QStringLiteral("副屏数据 sale 解析失败: ") + QString::fromUtf8(e.what()));
        d.sale = Sale();
    }
    d.payAmt = secondScreenFinite(secondScreenField(m, "payAmt"));
    d.diffAmt = secondScreenFinite(secondScreenField(m, "diffAmt"));
    d.freeAmt = secondScreenFinite(secondScreenField(m, "freeAmt"));
    for (const Json &tip : Check::checkListValue(secondScreenField(m, "activityTip")))
        d.activityTip << Check::checkStringValue(tip);
    d.imageSet = ViceImageSet::fromJson(secondScreenField(m, "imageSet"));
    return d;
}

} // namespace

SecondScreenData SecondScreenData::fromJson(const Json &map) { return secondScreenRead(map, nullptr, nullptr); }

SecondScreenData SecondScreenData::fromJson(const Json &map, const Json &before, const SecondScreenData &shown)
{
    return secondScreenRead(map, &before, &shown);
}

Json SecondScreenData::toJson() const
{
    Json tips = Json::array();
    for (const QString &t : activityTip)
        tips.push_back(toStd(t));
    return Json{{"secondScreenType", toStd(secondScreenType)},
                {"sale", sale.toJson()},
                {"payAmt", payAmt},
                {"diffAmt", diffAmt},
                {"freeAmt", freeAmt},
                {"activityTip", std::move(tips)},
                {"imageSet", imageSet.toJson()}};
}

SecondScreenData &SendDataController::sendData()
{
    static SecondScreenData data = SecondScreenData::fromJson(Json::object());
    static const bool registered = (ProcessState::addReset("SendDataController", [] { SendDataController::reset(); }), true);
    Q_UNUSED(registered)
    return data;
}

void SendDataController::updateCashierHomeData(const Sale &sale, const QStringList &activityTip, double freeAmt)
{
    SecondScreenData &d = sendData();
    d.sale = sale;
    d.activityTip = activityTip;
    d.freeAmt = freeAmt;
}

void SendDataController::updateCashierCollectViewData(double payAmt, double diffAmt)
{
    SecondScreenData &d = sendData();
    d.payAmt = payAmt;
    d.diffAmt = diffAmt;
}

Json SendDataController::installSendData(SecondScreenType type)
{
    if (type == SecondScreenType::welcome)
        sendData() = SecondScreenData::fromJson(Json::object());
    SecondScreenData &d = sendData();
    d.imageSet = SettingStorage::getViceImageSet<ViceImageSet>();
    d.secondScreenType = enumName(type);
    return d.toJson();
}

void SendDataController::reset() { sendData() = SecondScreenData::fromJson(Json::object()); }
