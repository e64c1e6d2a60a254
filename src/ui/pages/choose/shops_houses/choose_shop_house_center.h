#pragma once
// The merchant's shop lists in the process-wide basic-data cache, and the default shop.
#include "api_center/api/api_call.h"
#include "api_center/model/corporation/corporation.h"

#include <QList>
#include <functional>

// One shop with its warehouses.
struct SingleChooseShop {
    int64_t id = 0;
    QString name;
    int64_t status = 1;
    QList<House> houses;

    // Never throws: a warehouse entry that does not read as House is left out.
    static SingleChooseShop fromJson(const Json &map);
    Json toJson() const;
    static SingleChooseShop empty() { return SingleChooseShop(); }
};

class SingleShopHouseHelper {
public:
    // The usable shops (status 1) of the all-shops cache.
    QList<SingleChooseShop> transferToSingleShopAndHouseFromJson() const;
    // The usable shops of the bill-shops cache: the shops the operator may make bills in.
    QList<SingleChooseShop> transferBillShopsFromJson() const;
    // The default shop, chosen among the operator's bill shops; the empty shop when there is none.
    SingleChooseShop findDefaultSingleShopForNormal() const;
    // The rule itself: one shop is the default; of several the first with id 0, else the first.
    static SingleChooseShop pickDefault(const QList<SingleChooseShop> &shops);
};

class ChooseShopHouseCenter {
public:
    SingleShopHouseHelper helper;

    // Refreshes the all-shops cache (a non-empty one stays without reload); silent on failure.
    void loadShopList(bool reload = false, const ApiContext &context = ApiContext::none());
    // Loads the bill shops into their cache; done runs on success.
    void loadBillShopList(ApiErrorCallBack onFail, std::function<void()> done, const ApiContext &context = ApiContext::none());
};
