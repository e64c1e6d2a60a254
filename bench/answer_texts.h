/*
 * Builds answer texts of a chosen size out of the client's own model types, so the basic keys are
 * the ones toJson writes. saleOf and goodsPage give a Json tree, envelope wraps a tree with a code
 * and a message and turns it into bytes, and saleDetailAnswer and goodsListAnswer join the two
 * steps. The values depend only on the row and key numbers, so the same size gives the same
 * content in every run.
 */
#pragma once
// The large answers the benchmarks read: a sale detail and a goods list page as the cloud sends
// them (shared by sale_bench and answer_bench).
#include "api_center/model/bill/sale.h"
#include "api_center/model/product/product_trans.h"

#include <QByteArray>

namespace bench_answers {

inline Json saleOf(int lines)
{
    Sale s;
    s.base.id = 1;
    s.base.code = QStringLiteral("XS20261215001");
    // A fixed figure, not the sum of the lines.
    s.base.total_amt = 1234.56;
    for (int i = 0; i < lines; ++i) {
        // qty and amt both follow i % 7, so the amount stays price times quantity: i = 8 gives 2
        // at 11.25, which makes 22.5.
        SaleItem item{.id = i, .product_id = 1000 + i, .product_name = QStringLiteral("商品%1").arg(i),
                      .product_sku_id = 5000 + i, .unit_name = QStringLiteral("个"), .oprc = 12.5, .prc = 11.25,
                      .qty = 1.0 + i % 7, .amt = 11.25 * (1 + i % 7), .bar_code = QStringLiteral("690123456%1").arg(i)};
        item.units = {Unit{.id = 1, .name = QStringLiteral("个")},
                      Unit{.id = 2, .name = QStringLiteral("箱"), .ratio_forward = 12, .unit_index = 1}};
        // The price row carries the line's own SKU id, 5000 + i.
        item.prcs = {PrcItem{.custom_prc1 = 12.5, .custom_prc2 = 11.0, .product_sku_id = 5000 + i}};
        s.items.append(item);
    }
    return s.toJson();
}

inline QByteArray envelope(Json data)
{
    // Each inner pair starts with a string, which makes the braces an object and not an array.
    const Json envelope = {{"code", "00000"}, {"msg", "成功"}, {"data", std::move(data)}};
    return QByteArray::fromStdString(envelope.dump());
}

// A sale detail of `lines` lines: the cloud's lines carry more than the client writes back,
// about twice the keys.
inline QByteArray saleDetailAnswer(int lines)
{
    Json sale = saleOf(lines);
    // Taken by reference, so the keys go into the tree itself. k picks the type: of the 20 keys, 7
    // are decimals (k = 3 gives 4.5), 7 are texts and 6 are whole numbers.
    for (Json &item : sale["items"]) {
        for (int k = 0; k < 20; ++k)
            item["extra_" + std::to_string(k)] = k % 3 == 0 ? Json(k * 1.5) : k % 3 == 1 ? Json("文本" + std::to_string(k)) : Json(k);
    }
    return envelope(std::move(sale));
}

// One goods list page of `rows` rows, each with units, SKUs and price rows.
inline Json goodsPage(int rows)
{
    Json list = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json units = Json::array();
        for (int u = 0; u < 2; ++u)
            units.push_back(Unit{.id = 10 + u, .name = QStringLiteral("盒"), .ratio_forward = u ? 12.0 : 1.0, .unit_index = u}.toJson());
        Json skus = Json::array();
        Json prcs = Json::array();
        // SKU ids are i * 10 + s with s below 3, so no two rows share one: i = 4 has 40, 41 and
        // 42, and its price rows and product_sku_ids use the same ids.
        for (int s = 0; s < 3; ++s) {
            skus.push_back(SpecUnitSkuItem{.code = QString::number(6900000 + i * 10 + s), .product_sku_id = i * 10 + s,
                                           .spec_detail1st_id = s + 1, .spec_detail1st_name = QStringLiteral("红色"),
                                           .unit_id = 10, .sku_number = QStringLiteral("A-%1").arg(s),
                                           .spec1st_name = QStringLiteral("颜色"), .spec_detail_names = QStringLiteral("红色")}
                               .toJson());
            prcs.push_back(PrcItem{.pur_prc = 3.5, .custom_prc1 = 5.0, .custom_prc2 = 4.5, .product_sku_id = i * 10 + s}.toJson());
        }
        ProductTransItem row{.id = i + 1, .name = QStringLiteral("商品%1").arg(i), .type_name = QStringLiteral("水果"),
                             .unit_name = QStringLiteral("个"), .status = 1, .picture1 = QStringLiteral("https://img/p%1.png").arg(i),
                             .sum_stock = 12.5, .spec_num = 1, .bar_code = QString::number(6900000 + i),
                             .min_custom_prc1 = 4.5, .max_custom_prc1 = 5.0, .product_sku_ids = {i * 10, i * 10 + 1, i * 10 + 2},
                             .spec_base_name_list = {QStringLiteral("颜色")}};
        Json j = row.toJson();
        j["unit_list"] = units;
        j["spec_unit_sku_list"] = skus;
        j["prc_list"] = prcs;
        list.push_back(std::move(j));
    }
    Json page = Json::object();
    // The total equals the rows on the page, so this one page is the whole list.
    page["total"] = rows;
    page["list"] = std::move(list);
    return page;
}

inline QByteArray goodsListAnswer(int rows) { return envelope(goodsPage(rows)); }

} // namespace bench_answers
