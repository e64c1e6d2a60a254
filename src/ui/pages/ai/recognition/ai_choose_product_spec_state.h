#pragma once
// What the attribute chooser of a recognised line shows and holds: the goods' attributes and
// SKUs, which values only stopped SKUs use, the chosen value of the first three
// attributes, the header picture and the SKU those values name.
#include "api_center/model/product/product_detail.h"

#include <map>

class AIChooseProductSpecState {
public:
    // The goods' raw detail map; a missing list counts as empty.
    explicit AIChooseProductSpecState(const Json &detail);

    Base base;
    QList<SpecUnitSkuItem> skus;
    QList<SpecItem> specs;
    std::map<int64_t, bool> stopped; // value id -> used by stopped SKUs only
    int64_t selectedIds[3] = {0, 0, 0};
    QString currentPicture;
    SpecUnitSkuItem selectedSku;

    // A tap on a value of the attribute at specIndex.
    void choose(int specIndex, const SpecDetail &value);
    bool isSelected(int specIndex, int64_t valueId) const;
    bool isStopped(int64_t valueId) const;
    // "确定更换": not for a stopped SKU, nor while the values name no SKU of the goods (a line
    // would get SKU id 0).
    bool canConfirm() const { return selectedSku.product_sku_id != 0 && selectedSku.status != 1; }
    QString headerPicture() const { return currentPicture.isEmpty() ? base.picture1 : currentPicture; }

private:
    void _findSku();
};
