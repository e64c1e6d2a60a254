#pragma once
// What the goods editor's helpers work on: the goods being edited, the editor's view state, and
// the steps one helper asks of another. The controller owns the helpers and implements the steps;
// a helper sees only this.
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/product/adjust_stock.h"
#include "api_center/model/product/product_detail.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/photos/i_photos_controller.h"
#include "ui/pages/product/edit/common/product_edit_params.h"
#include "ui/pages/shared/i_category.h"

#include "ui/base/refresh_controller.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class HDNewerGuideCenter;
class ProductDetailViewLogic;

// What the goods editor tells the features above it; unset, nobody is told.
struct ProductEditPorts {
    // Goods changed from the editor were saved.
    std::function<void()> goodsSaved;
};

class ProductEditState : public BaseController {
    Q_OBJECT
public:
    // The goods-detail controller registered without a tag (one is registered when none is); a
    // modification reloads it.
    QPointer<ProductDetailViewLogic> detailViewLogic;
    // The phone form's pull-to-refresh state.
    std::shared_ptr<RefreshController> refreshController = std::make_shared<RefreshController>();
    // The goods guide's overlay on the desktop form; the form makes it (a widget part) the first
    // time, owned by this controller.
    QPointer<HDNewerGuideCenter> guideCenter;
    Rx<ProductDetail> product;
    FromWhere fromWhere = FromWhere::productListView;
    Operation operation = Operation::add;
    Rx<QList<SpecItem>> specList;
    Rx<QList<SpecListItem>> allSpecList;
    Rx<QList<House>> houseList;
    Rx<QString> barcode;
    Rx<QList<StockListItem>> tempStockList;
    Rx<QList<SpecUnitSkuItem>> tempSpecUnitSkuList;
    Rx<bool> isCloudProductFound{false};
    Rx<QStringList> pictureList;
    // The picture grid's handle; shared so the grid, which may outlive this, lets go of it safely.
    std::shared_ptr<IPhotosController> photosController = std::make_shared<IPhotosController>();
    // The price rows the screens edit; the goods' prc_list always holds the same rows.
    Rx<QList<PrcItem>> currentPrcList;
    ICategoryPtr currentCategory = ICategory::create();
    Rx<FilterChecker> categoryChecker;
    Rx<FilterChecker> unitChecker;
    // Where a successful modification pops: the edit sheet's nested navigator, or the main one
    // on the phone.
    NestNavID savedPopNavigator = NestNavID::goldenDivide;

    // The goods record to change in place; callers publish with product.refresh() when they must.
    ProductDetail &goods() { return product_edit::mutableValue(product); }
    const ProductDetail &goods() const { return product.value(); }
    // Makes the goods' prc_list the rows the screens edit.
    void syncPrcList() { goods().prc_list = currentPrcList.value(); }
    bool isUseSpec() const;

    void toUpdate() { emit rebuild(); }
    void toUpdatePrice() { update(product_edit::kPriceBuilderId); }
    void toUpdateSpec();
    // Rebuilds only the views registered under the key.
    void update(const QString &key) { emit rebuildKey(key); }
    // What the editor's controller was made with.
    const ProductEditPorts &ports() const { return _ports; }

    // Steps that belong to another helper.
    virtual void assemblePrcList(bool refresh = false) = 0;
    virtual void assembleUnitList() = 0;
    virtual void chooseUnit(const QList<Unit> &units) = 0;
    virtual void findUnit(std::function<void(bool ok)> done, const QString &name, bool createNow = true) = 0;
    // done runs on every outcome; false when the look-up itself failed (its message shown).
    virtual void findCategory(bool createNow, std::function<void(bool ok)> done, const QString &name) = 0;
    virtual void assembleSpecUnitSkuList() = 0;
    virtual void assembleSpecUnitSkuListFromExist() = 0;
    virtual void assembleStockList() = 0;

signals:
    // Views registered under a rebuild key ("product_price", "product_stock_builder_id").
    void rebuildKey(const QString &key);

protected:
    ProductEditPorts _ports;
};
