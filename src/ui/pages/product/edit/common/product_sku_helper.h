#pragma once
// Attributes and SKUs: the merchant's attributes, whether one may be enabled, new values,
// a choice of values, and the SKU rows rebuilt from the chosen values and the units.
#include "api_center/model/product/product_detail.h"

#include <functional>

class ProductEditState;

class ProductSkuHelper {
public:
    explicit ProductSkuHelper(ProductEditState *logic) : logic(logic) {}
    ProductEditState *logic;

    Operation operation() const;
    const QList<SpecItem> &specList() const;
    const QList<SpecListItem> &allSpecList() const;

    void getSpecList();
    bool canAddSpec(const SpecListItem &spec) const;
    void addSpecDetail(int64_t specId, const QString &name, std::function<void()> callback = {});
    void chooseSpec(const QList<SpecDetail> &values, int64_t specId);
    void assembleSpecUnitSkuList();
    void assembleSpecUnitSkuListFromExist();
    void toUpdateSpecUnitSkuList();

    // The cartesian product of the lists, the first list outermost.
    template <typename T>
    static QList<QList<T>> combinationSpec(const QList<QList<T>> &lists)
    {
        QList<QList<T>> out;
        QList<T> current;
        std::function<void(int)> combine = [&](int index) {
            if (index == lists.size()) {
                out.append(current);
                return;
            }
            for (const T &e : lists.at(index)) {
                current.append(e);
                combine(index + 1);
                current.removeLast();
            }
        };
        combine(0);
        return out;
    }
    // The value lists of the attributes that have chosen values, in the attribute list's order.
    static QList<QList<SpecDetail>> chosenValueLists(const ProductDetail &goods);
};
