#pragma once
// The list state of the replace page ("更换商品"): the merchant's goods page by page, filtered by
// the search text, the ticked goods, and the recognised line rebuilt around the chosen goods
// or SKU.
#include "api_center/model/product/product_trans.h"
#include "router/router_arguments.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"

#include <QObject>
#include <functional>

class AIReplaceProductDispatcher : public QObject {
    Q_OBJECT
public:
    explicit AIReplaceProductDispatcher(QObject *parent = nullptr);

    int64_t pageNum = 1;
    int64_t total = 0;
    QString searchText;
    QList<ProductTransItem> rows;
    ProductTransItem chosen; // id 0: nothing chosen
    AIProductModel line;
    bool noMoreData = false;

    // The page shows the attribute chooser; it pops with the rebuilt line.
    std::function<void(const Json &detail, std::function<void(const SpecUnitSkuItem &)> chosen)> showSpecChooser;
    std::function<void(const AIProductModel &line)> finished;

    void setArguments(const SendArguments &arguments);
    void refresh(bool showLoading);
    void loadMore();
    void select(const ProductTransItem &goods);
    void chooseSpec(const ProductTransItem &goods);
    // "确定更换": the toast "请选择要更换的商品" while nothing is chosen.
    void confirm();

    AIProductModel lineFromGoods(const ProductTransItem &goods) const;
    AIProductModel lineFromSku(const ProductTransItem &goods, const SpecUnitSkuItem &sku) const;
    bool isChosen(const ProductTransItem &goods) const { return chosen.id != 0 && goods.id == chosen.id; }

signals:
    void rowsChanged();
    void loadEnded();

private:
    void _load(bool isRefresh, bool showLoading);
};
