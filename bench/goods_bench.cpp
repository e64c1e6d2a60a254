// Reading one goods list page of 1,000 rows, each with units, SKUs and price rows:
// scripts/bench goods_bench
#include "api_center/model/product/product_trans.h"

#include <benchmark/benchmark.h>

namespace {

Json goodsPage(int rows)
{
    Json list = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json units = Json::array();
        for (int u = 0; u < 2; ++u)
            units.push_back(Unit{.id = 10 + u, .name = QStringLiteral("盒"), .ratio_forward = u ? 12.0 : 1.0, .unit_index = u}.toJson());
        Json skus = Json::array();
        Json prcs = Json::array();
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
    page["total"] = rows;
    page["list"] = std::move(list);
    return page;
}

void BM_ReadGoodsPage1000(benchmark::State &state)
{
    const Json page = goodsPage(1000);
    for (auto _ : state) {
        ProductTrans trans = ProductTrans::fromJson(page);
        benchmark::DoNotOptimize(trans);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadGoodsPage1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
