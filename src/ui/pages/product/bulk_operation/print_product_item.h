#pragma once
// Records of bulk label printing: one SKU-unit row, the summary of a print request, and the
// code-generation request and reply items.
#include "api_center/model/product/product_trans.h"
#include "api_center/model/product/skus.h"
#include "router/router_arguments.h"

#include <QList>
#include <QString>
#include <optional>

// One kind of label: a SKU in one of its units. Keyed by "<sku id>_<unit index>".
struct PrintProductItem {
    QString bar_code{};
    QString name{};
    QString picture1{};
    QString sku_number{};
    QList<QString> spec_base_name_list{};
    QString spec_detail_names{};
    int64_t product_sku_id = 0;
    int64_t unit_index = 0;
    QString unit_name{};
    double qty = 0.0;
    int64_t default_print_count = 1;
    bool isSelect = false;
    double custom_prc1 = 0.0;
    double custom_prc2 = 0.0;
    QList<SpecUnitSkuItem> spec_unit_sku_list{};

    Json toJson() const;
    QString key() const { return keyOf(product_sku_id, unit_index); }
    static QString keyOf(int64_t skuId, int64_t unitIndex);
    // The SKU id and unit index of a key (0, 0 for a key that does not read).
    static std::pair<int64_t, int64_t> splitKey(const QString &key);
    // The rows of one goods bundle, one per SKU entry, in order.
    static QList<PrintProductItem> rowsOf(const Skus &bundle);
    // The goods-list row the label preview takes.
    ProductTransItem toTransItem() const;
};

struct PrintProductInItem {
    int64_t product_sku_id = 0;
    int64_t unit_index = 0;
    int64_t print_num = 0;
    Json toJson() const { return Json{{"product_sku_id", product_sku_id}, {"unit_index", unit_index}, {"print_num", print_num}}; }
};

struct PrintProductRequest {
    QList<PrintProductInItem> product_in{};
    Json toJson() const;
};

struct PrintProducts {
    PrintProductRequest printProductRequest{};
    int64_t selectCount = 0;
    int64_t printCount = 0;
    std::optional<bool> isSingle{};
    Json toJson() const;
};

struct PrintProductGencodeRequest {
    int64_t product_sku_id = 0;
    int64_t unit_index = 0;
    Json toJson() const { return Json{{"product_sku_id", product_sku_id}, {"unit_index", unit_index}}; }
};

struct PrintProductGencodeResponse {
    int64_t product_sku_id = 0;
    int64_t unit_index = 0;
    QString code{};
    static PrintProductGencodeResponse fromJson(const Json &map);
};

// The page's payload: a search text to start with.
class BulkPrintProductSend : public IParams {
public:
    int64_t id = 0;
    QString match;
    Json toJson() const override { return Json{{"id", id}, {"match", match.toStdString()}}; }
    QString typeName() const override { return QStringLiteral("BulkPrintProductSend"); }
};
