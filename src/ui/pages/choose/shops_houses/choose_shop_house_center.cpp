/*
 * Turns cached shop JSON into SingleChooseShop values, picks a default among them, and starts the
 * API calls that load the lists. The helper reads whatever the global cache holds at that moment
 * and starts no load itself. A caller that needs current bill shops therefore reads them from the
 * done callback of loadBillShopList.
 */
#include "ui/pages/choose/shops_houses/choose_shop_house_center.h"

#include "api_center/api/shop_api.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

namespace {

QList<SingleChooseShop> usableShopsOf(const Json &cached)
{
    QList<SingleChooseShop> shops;
    for (const Json &entry : Check::checkListValue(cached)) {
        if (!entry.is_object())
            continue;
        const SingleChooseShop shop = SingleChooseShop::fromJson(entry);
        // The member default of 1 does not help an entry without a status: fromJson overwrites it
        // with what checkIntValue makes of a null.
        if (shop.status != 1) {
            MineLogUtil::log(QStringLiteral("不添加"));
            continue;
        }
        shops << shop;
    }
    return shops;
}

} // namespace

SingleChooseShop SingleChooseShop::fromJson(const Json &map)
{
    SingleChooseShop s;
    const Json m = Check::checkMapValue(map);
    // The map is const, so [] cannot add a missing key; contains is asked first and a null Json
    // goes to the check instead.
    s.id = Check::checkIntValue(m.contains("id") ? m["id"] : Json());
    s.name = Check::checkStringValue(m.contains("name") ? m["name"] : Json());
    s.status = Check::checkIntValue(m.contains("status") ? m["status"] : Json());
    const Json houses = Check::checkListValue(m.contains("houses") ? m["houses"] : Json());
    for (const Json &h : houses) {
        if (!h.is_object())
            continue;
        // The try sits inside the loop, so one unreadable warehouse costs only itself and the shop
        // keeps the others.
        try {
            s.houses << House::fromJson(h);
        } catch (const std::exception &) {
            MineLogUtil::log(QStringLiteral("warehouse entry left out: ") + QString::fromStdString(h.dump()));
        }
    }
    return s;
}

Json SingleChooseShop::toJson() const
{
    Json houseList = Json::array();
    for (const House &h : houses)
        houseList.push_back(h.toJson());
    return Json{{"id", id}, {"name", name.toStdString()}, {"status", status}, {"houses", houseList}};
}

QList<SingleChooseShop> SingleShopHouseHelper::transferToSingleShopAndHouseFromJson() const
{
    return usableShopsOf(Global::instance().getBasicJson(WhatJson::shop));
}

QList<SingleChooseShop> SingleShopHouseHelper::transferBillShopsFromJson() const
{
    return usableShopsOf(Global::instance().getBasicJson(WhatJson::makeBillShopHouse));
}

SingleChooseShop SingleShopHouseHelper::pickDefault(const QList<SingleChooseShop> &shops)
{
    // With ids 5, 0, 7 the shop with id 0 wins; with 5, 7 the result is 5. The empty shop also has
    // id 0, so the id alone does not tell "no shop" from a real shop 0.
    if (shops.isEmpty())
        return SingleChooseShop::empty();
    if (shops.size() == 1)
        return shops.first();
    for (const SingleChooseShop &s : shops)
        if (s.id == 0)
            return s;
    return shops.first();
}

SingleChooseShop SingleShopHouseHelper::findDefaultSingleShopForNormal() const
{
    MineLogUtil::log(QStringLiteral("Normal查找到的店铺的shopId: 0"));
    // Among the shops the operator may make bills in: a clerk allowed only shop 5 must not get
    // the head shop from the merchant's full list.
    const SingleChooseShop shop = pickDefault(transferBillShopsFromJson());
    MineLogUtil::log(QStringLiteral("Normal查找到的店铺: ") + shop.name);
    return shop;
}

void ChooseShopHouseCenter::loadShopList(bool reload, const ApiContext &context)
{
    ShopApi::fetchShopList(context, nullptr, [](BackCode, const QString &, const Json &) {}, reload);
}

void ChooseShopHouseCenter::loadBillShopList(ApiErrorCallBack onFail, std::function<void()> done, const ApiContext &context)
{
    ShopApi::fetchBillShopList(
        context,
        [onFail](BackCode code, const QString &msg) {
            if (onFail)
                onFail(code, msg);
        },
        [done](BackCode, const QString &, const Json &) {
            // The payload is not passed on; a caller reads the result with
            // transferBillShopsFromJson.
            if (done)
                done();
        });
}
