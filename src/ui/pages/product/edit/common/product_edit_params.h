#pragma once
// Page arguments of the goods editor and its sub-pages, and the editor's price levels.
#include "api_center/model/product/product_detail.h"
#include "router/router_arguments.h"
#include "ui/base/rx.h"

namespace product_edit {

// The value of a reactive field to change in place without telling its observers (the editor
// publishes with refresh() where the screens must follow). The field itself is never const.
template <typename T>
T &mutableValue(Rx<T> &rx)
{
    return const_cast<T &>(rx.value());
}

// The three prices the editor edits (not the merchant's price-level record).
enum class PriceLevel { retail, purchase, member };
QString priceLevelText(PriceLevel level); // "PriceLevel.retail"

// The rebuild key of the views that show the price rows.
inline const QString kPriceBuilderId = QStringLiteral("product_price");

// Same first, second and third attribute value ids: the key that binds SKU, price and
// stock rows to one combination.
template <typename A, typename B>
bool sameSpecIds(const A &a, const B &b)
{
    return a.spec_detail1st_id == b.spec_detail1st_id && a.spec_detail2nd_id == b.spec_detail2nd_id &&
           a.spec_detail3rd_id == b.spec_detail3rd_id;
}
template <typename A, typename B>
bool sameSpecUnit(const A &a, const B &b)
{
    return sameSpecIds(a, b) && a.unit_index == b.unit_index;
}

} // namespace product_edit

// The goods chooser's search without result opens the add page with the searched name.
class ProductAddViewSendPop : public IParams {
public:
    ProductAddViewSendPop(FromWhere where, ProductDetail product) : where(where), product(std::move(product)) {}
    FromWhere where = FromWhere::cashierFromSearchAdd;
    ProductDetail product;
    QString typeName() const override { return QStringLiteral("ProductAddViewSendPop"); }
    Json toJson() const override { return Json{{"where", enumName(where).toStdString()}, {"product", product.toJson()}}; }
};

// The desktop goods detail's "编辑".
class ProductEditViewSendPop : public IParams {
public:
    ProductEditViewSendPop(FromWhere where, ProductDetail product, Operation operation)
        : where(where), product(std::move(product)), operation(operation)
    {
    }
    FromWhere where = FromWhere::productDetailView;
    ProductDetail product;
    Operation operation = Operation::modify;
    QString typeName() const override { return QStringLiteral("ProductEditViewSendPop"); }
    Json toJson() const override
    {
        return Json{{"where", enumName(where).toStdString()}, {"product", product.toJson()}, {"operation", enumName(operation).toStdString()}};
    }
};

// "/mobile_choose_spec": the attribute and the values chosen so far.
class ChooseSpecPageSend : public IParams {
public:
    ChooseSpecPageSend(int64_t id, QList<SpecDetail> chooseSpec) : id(id), chooseSpec(std::move(chooseSpec)) {}
    int64_t id = 0;
    QList<SpecDetail> chooseSpec;
    QString typeName() const override { return QStringLiteral("ChooseSpecPageSend"); }
    Json toJson() const override
    {
        Json list = Json::array();
        for (const SpecDetail &d : chooseSpec)
            list.push_back(d.toJson());
        return Json{{"id", id}, {"chooseSpec", list}};
    }
};

// "/mobile_product_edit" opened from the phone goods detail: the goods to load.
class MobileProductSendArguments : public IParams {
public:
    MobileProductSendArguments(Operation operation, int64_t id) : operation(operation), id(id) {}
    Operation operation = Operation::modify;
    int64_t id = 0;
    QString typeName() const override { return QStringLiteral("MobileProductSendArguments"); }
    Json toJson() const override { return Json{{"operation", enumName(operation).toStdString()}, {"id", id}}; }
};
