/*
 * Turns goods data from several sources into the editor's state: the goods record plus the
 * barcode, picture, price, category and unit fields that the screens observe. Each source has its
 * own rule for what it may overwrite, from a full record that replaces everything to a cloud entry
 * that leaves an entered name alone. Price rows live both in the goods and in currentPrcList, so a
 * change to one is followed by a sync to the other. Units and categories given by name are handed
 * to other helpers through the shared state.
 */
#include "ui/pages/product/edit/common/product_detail_helper.h"

#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/product/edit/common/product_edit_state.h"
#include "ui/pages/product/edit/common/product_price_helper.h"

#include <QPointer>
#include <QUrl>

namespace {

// Empty slots are dropped and the rest move up: with only picture1 and picture3 set, the list has
// two entries, and a save then writes the second one to picture2.
QStringList detailPictures(const Base &b)
{
    QStringList out;
    for (const QString &p : {b.picture1, b.picture2, b.picture3, b.picture4, b.picture5})
        if (!p.isEmpty())
            out << p;
    return out;
}

} // namespace

// A blank code sends no request and does not run finish.
void ProductDetailHelper::queryProductFromCloud(const QString &code, std::function<void()> finish)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return;
    QPointer<ProductEditState> lp(logic);
    ProductApi::queryProductFromCloud(logic, trimmed, [this, lp, trimmed, finish](BackCode, const QString &, const Json &result) {
        if (!lp)
            return;
        // A reply that is not an object becomes an empty one, which transferProductDetail handles
        // as "no entry for this code".
        transferProductDetail(result.is_object() ? result : Json::object(), trimmed);
        // Runs before the rebuild, so what finish changes is shown by it too.
        if (finish)
            finish();
        lp->toUpdate();
    });
}

// Only the first row decides. With rows 0 and 5 and a price of 8, both become 8; with rows 3 and
// 0, nothing changes.
void ProductDetailHelper::fillRetailPrice(double price)
{
    const QList<PrcItem> &rows = logic->currentPrcList.value();
    if (rows.isEmpty() || !ProductPriceHelper::isZero(rows.first().custom_prc1))
        return;
    logic->currentPrcList.update([price](QList<PrcItem> &list) {
        for (PrcItem &p : list)
            p.custom_prc1 = price;
    });
    logic->syncPrcList();
}

void ProductDetailHelper::transferProductDetail(const Json &map, const QString &code)
{
    ProductDetail &g = logic->goods();
    // Without an entry only the scanned code is kept; name, picture, price and unit stay as the
    // user left them.
    if (map.empty()) {
        logic->barcode.set(code);
        MineLogUtil::log(QStringLiteral("云商品库无此条码：") + code);
        logic->product.refresh();
        return;
    }
    const QString name = Check::checkStringValue(map.value("name", Json()));
    // A name already entered wins over the library's, and the found flag is then left as it was,
    // although the picture, price and unit below may still be taken over.
    if (g.base.name.isEmpty()) {
        g.base.name = name;
        logic->isCloudProductFound.set(true);
    }
    logic->barcode.set(code);
    // The entry's picture replaces what the user picked, even when it has none.
    const QString picture = Check::checkStringValue(map.value("picture", Json()));
    g.base.picture1 = picture;
    logic->pictureList.set(picture.isEmpty() ? QStringList() : QStringList{picture});
    const double price = Check::checkDoubleValue(map.value("price", Json()));
    MineLogUtil::log(QStringLiteral("云商品库价格：") + QString::number(price));
    fillRetailPrice(price);
    const QString unit = Check::checkStringValue(map.value("unit", Json()));
    // The library's unit is used only while the goods have no named first unit. The unit may
    // arrive after this method has returned, so the callback refreshes the product again.
    if ((g.unit_list.isEmpty() || g.unit_list.first().name.isEmpty()) && !unit.isEmpty()) {
        QPointer<ProductEditState> lp(logic);
        logic->findUnit(
            [lp](bool) {
                if (lp)
                    lp->product.refresh();
            },
            unit, true);
    }
    IToast::showToast(QStringLiteral("已自动填入云商品库信息"));
    logic->product.refresh();
}

// Unlike a cloud library entry, a hit replaces the name and barcode even when they are filled in.
// A hit without a name counts as no hit and leaves the goods alone.
void ProductDetailHelper::transferIntelligentProductDetail(const ProductSearch &hit)
{
    if (hit.name.isEmpty()) {
        MineLogUtil::log(QStringLiteral("智能商品为空 "));
        logic->toUpdate();
        return;
    }
    logic->isCloudProductFound.set(false);
    ProductDetail &g = logic->goods();
    g.base.name = hit.name;
    g.base.bar_code = hit.code;
    logic->barcode.set(hit.code);
    g.base.picture1 = hit.picture;
    logic->pictureList.set(hit.picture.isEmpty() ? QStringList() : QStringList{hit.picture});
    // The hit's price is text, so it is wrapped as a JSON string for the checker to read as a
    // number.
    fillRetailPrice(Check::checkDoubleValue(Json(hit.price.toStdString())));
    if (!hit.unit.isEmpty())
        logic->findUnit([](bool) {}, hit.unit, false);
    // With createNow false, an unknown category is only noted by name with id 0; it is created
    // when the goods are saved.
    if (!hit.cate1.isEmpty())
        logic->findCategory(false, [](bool) {}, hit.cate1);
    logic->product.refresh();
    logic->toUpdate();
}

void ProductDetailHelper::receiveFromSearchNoProduct(const std::optional<ProductDetail> &sendProduct)
{
    // This origin makes afterAdd hand the new id to the caller's callback instead of popping a
    // page.
    logic->fromWhere = FromWhere::cashierFromSearchAdd;
    if (sendProduct)
        logic->goods().base.name = sendProduct->base.name;
    logic->product.refresh();
    logic->toUpdate();
}

// Starts the price rows afresh, then settles the unit, then builds the SKU rows, because SKU rows
// depend on the units. Only the name, barcode, first picture, first unit and retail price are
// used.
void ProductDetailHelper::receiveProductDetailFromNewProduct(const ProductDetail &record)
{
    MineLogUtil::log(QStringLiteral("传入传入 扫码参数  ") + QString::fromStdString(record.toJson().dump()));
    logic->fromWhere = FromWhere::cashierView;
    ProductDetail &g = logic->goods();
    g.base.name = record.base.name;
    logic->barcode.set(record.base.bar_code);
    PrcItem first;
    if (!record.prc_list.isEmpty())
        first.custom_prc1 = record.prc_list.first().custom_prc1;
    g.prc_list = {first};
    logic->currentPrcList.set(g.prc_list);
    g.base.picture1 = record.base.picture1;
    logic->pictureList.set(detailPictures(g.base));
    if (!record.unit_list.isEmpty() && !record.unit_list.first().name.isEmpty())
        logic->chooseUnit({record.unit_list.first()});
    else
        logic->assembleUnitList();
    logic->assembleSpecUnitSkuList();
    // The retail price is written once more, so the first row holds it whatever the unit and SKU
    // steps did to the price rows.
    if (!record.prc_list.isEmpty() && !logic->currentPrcList.value().isEmpty()) {
        const double retail = record.prc_list.first().custom_prc1;
        logic->currentPrcList.update([retail](QList<PrcItem> &l) { l.first().custom_prc1 = retail; });
        logic->syncPrcList();
    }
    logic->product.refresh();
    logic->toUpdate();
}

void ProductDetailHelper::receiveProductDetail(const Json &map)
{
    MineLogUtil::log(map, QStringLiteral("编辑商品"));
    ProductDetail record = ProductDetail::fromJson(Check::checkMapValue(map));
    logic->barcode.set(record.base.bar_code);
    logic->pictureList.set(detailPictures(record.base));
    // When modifying, the category comes from the nested product_type, not from the base fields;
    // without one it becomes id 0 with an empty name. The checkers are set here so the form shows
    // the loaded choices.
    if (logic->operation == Operation::modify) {
        const int64_t typeId = record.product_type ? record.product_type->id : 0;
        const QString typeName = record.product_type ? record.product_type->name : QString();
        record.base.product_type_id = typeId;
        record.base.product_type_name = typeName;
        FilterChecker category;
        category.text = typeName;
        category.id = typeId;
        logic->categoryChecker.set(category);
        const Unit first = record.unit_list.isEmpty() ? Unit() : record.unit_list.first();
        FilterChecker unit;
        unit.text = first.name;
        unit.id = first.id;
        logic->unitChecker.set(unit);
    }
    // The price form edits rows by index, so there has to be at least one.
    if (record.prc_list.isEmpty())
        record.prc_list.append(PrcItem());
    // A stored member price of 0 is treated as unset; validate would otherwise refuse to save
    // goods the user has not touched.
    for (PrcItem &p : record.prc_list)
        if (p.custom_prc2 && ProductPriceHelper::isZero(*p.custom_prc2))
            p.custom_prc2.reset();
    // The record must be complete by now, since the goods and currentPrcList both take their rows
    // from it. The SKU step below comes after, as it works on the goods.
    logic->goods() = record;
    logic->currentPrcList.set(record.prc_list);
    if (logic->operation == Operation::modify)
        logic->assembleSpecUnitSkuListFromExist();
    logic->product.refresh();
    logic->toUpdate();
}

void ProductDetailHelper::queryProductDetailRaw(int64_t id)
{
    IToastLoadingArgs loading;
    loading.message = QStringLiteral("加载中...");
    IToast::showLoading(loading);
    QPointer<ProductEditState> lp(logic);
    ProductApi::queryProductDetailRaw(logic, id, [this, lp](BackCode, const QString &, const Json &result) {
        // Comes before the editor check, so that the early return cannot leave the loading overlay
        // up.
        LoadingManager::dismiss();
        if (!lp)
            return;
        MineLogUtil::log(QStringLiteral("接受接受 ") + QString::fromStdString(result.dump()));
        receiveProductDetail(result);
    });
}
