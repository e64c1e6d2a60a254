/*
 * Lets chooser tests run without a cloud: product details and customers are put together by hand,
 * and settings go to a temporary folder. Units, codes, prices and stock are tied together by SKU
 * id and unit index, the way the chooser looks them up. The test base sets the folder before
 * storage starts and resets the shared choosers before and after each test.
 */
#pragma once
// Goods built in memory for the chooser, and a private store with the settings the chooser reads.
#include "api_center/model/product/product_detail.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace choosetest {

struct GoodsUnitSpec {
    const char *name;
    double ratio;
    const char *code;
    double retail, member, pur;
    bool weighing = false;
};

// One goods item without attributes: one SKU per unit, stock in the main unit.
inline ProductDetail goods(int64_t id, const char *name, std::initializer_list<GoodsUnitSpec> units, double stock = 100)
{
    ProductDetail d;
    d.base.id = id;
    d.base.name = QString::fromUtf8(name);
    d.base.status = 1;
    // All units share this SKU and differ only by unit index. Goods 3002 gets SKU 30020 and unit
    // ids 300200, 300201 and so on.
    const int64_t sku = id * 10;
    int64_t index = 0;
    for (const GoodsUnitSpec &u : units) {
        Unit unit;
        unit.id = id * 100 + index;
        unit.name = QString::fromUtf8(u.name);
        unit.unit_index = index;
        unit.ratio_forward = u.ratio;
        unit.is_weighing = u.weighing ? 1 : 0;
        d.unit_list.push_back(unit);
        SpecUnitSkuItem s;
        s.code = QString::fromUtf8(u.code);
        s.product_sku_id = sku;
        s.unit_index = index;
        d.spec_unit_sku_list.push_back(s);
        PrcItem p;
        p.product_sku_id = sku;
        p.unit_index = index;
        p.custom_prc1 = u.retail;
        p.custom_prc2 = u.member;
        p.pur_prc = u.pur;
        d.prc_list.push_back(p);
        // The first unit listed is the main one, and its code doubles as the bar code of the
        // goods.
        if (index == 0)
            d.base.bar_code = s.code;
        ++index;
    }
    StockListItem row;
    row.product_sku_id = sku;
    row.cur_stock = stock;
    d.stock_list.push_back(row);
    return d;
}

inline Company member(int64_t isSys)
{
    Company c;
    // Despite its name this also builds the walk-in customer: 1 gives id 1, and 0 gives the member
    // 501.
    c.id = isSys ? 1 : 501;
    c.is_sys = isSys;
    return c;
}

class ChooserStore : public ::testing::Test {
protected:
    QTemporaryDir storeDir;

    void SetUp() override
    {
        // The folder must be set before init(), or the settings would be opened in the usual
        // place.
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        ChooseProductHelper::resetForTest();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
    }
    void TearDown() override
    {
        LoadingManager::dismiss();
        DI::reset();
        ChooseProductHelper::resetForTest();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    static QString toastText()
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
    // The stored flag has the opposite sense, so forbidding writes 0.
    static void forbidZeroStockSale(bool forbid) { SettingStorage::saveBillSetting(Json{{"enable_zero_sale", forbid ? 0 : 1}}); }
};

} // namespace choosetest
