#include "api_center/model/record_fields.h"
#include "api_center/model/bill/sale.h"
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/company/prepaid_bonus.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/spec_prc_batch.h"
#include "api_center/model/report/chart_detail.h"
#include "common/utils/mine_log_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>

namespace {

struct FieldsProbe {
    int64_t id = 7;
    QString name = QStringLiteral("preset");
    double prc = 1.5;
    bool on = true;
    QList<int64_t> ids;
    bool operator==(const FieldsProbe &) const = default;
};

const RecordFields<FieldsProbe> &fieldsProbeTable()
{
    static const RecordFields<FieldsProbe> f{
        {"id", &FieldsProbe::id}, {"name", &FieldsProbe::name}, {"prc", &FieldsProbe::prc},
        {"on", &FieldsProbe::on}, {"ids", &FieldsProbe::ids},
    };
    return f;
}

Json fieldsObject(const std::vector<std::pair<std::string, Json>> &entries)
{
    Json out = Json::object();
    record_detail::reserveKeys(out, entries.size());
    for (const auto &[k, v] : entries)
        record_detail::appendKey(out, k, v); // keeps a repeated key, as no parser would
    return out;
}

// Whatever the order of the keys, and with keys the table does not know in between, every row is
// read from its own key and a missing one as null.
TEST(RecordFields, ReadsEachRowFromItsKeyInAnyOrder)
{
    using E = std::vector<std::pair<std::string, Json>>;
    const E inOrder = {{"id", 42}, {"name", "可乐"}, {"prc", "3.5"}, {"on", false}, {"ids", Json::array({1, "2"})}};
    const FieldsProbe full{.id = 42, .name = QStringLiteral("可乐"), .prc = 3.5, .on = false, .ids = {1, 2}};
    E reversed(inOrder.rbegin(), inOrder.rend());
    E mixed = {{"x", 1}, {"prc", "3.5"}, {"id", 42}, {"y", 2}, {"ids", Json::array({1, "2"})}, {"on", false}, {"name", "可乐"}};
    const struct {
        const char *what;
        Json map;
        FieldsProbe want;
    } cases[] = {
        {"table order", fieldsObject(inOrder), full},
        {"reversed", fieldsObject(reversed), full},
        {"mixed with unknown keys", fieldsObject(mixed), full},
        {"missing rows read as null", fieldsObject({{"prc", 2}, {"zzz", 1}}), FieldsProbe{.id = 0, .name = {}, .prc = 2, .on = false, .ids = {}}},
        {"a repeated key: the last one", fieldsObject({{"id", 1}, {"name", "a"}, {"id", 5}}),
         FieldsProbe{.id = 5, .name = QStringLiteral("a"), .prc = 0, .on = false, .ids = {}}},
        {"not an object", Json::array({1, 2}), FieldsProbe{.id = 0, .name = {}, .prc = 0, .on = false, .ids = {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fieldsProbeTable().read(c.map), c.want);
    }
}

// A key of the text is the row's only when every byte is: whatever its length, a key one byte
// off (at its start, middle or end) is not read into the row.
TEST(RecordFields, AKeyOneByteOffIsNotTheRows)
{
    struct One {
        int64_t value = -1;
    };
    for (size_t length = 1; length <= 40; ++length) {
        std::string key;
        for (size_t i = 0; i < length; ++i)
            key += char('a' + i % 26);
        const RecordFields<One> table{custom<One>(
            key.c_str(), [](One &o, const Json &v) { o.value = Check::checkIntValue(v); },
            [](const One &o, WhatJson) { return Json(o.value); })};
        EXPECT_EQ(table.read(fieldsObject({{key, 5}})).value, 5) << key;
        for (const size_t at : {size_t(0), length / 2, length - 1}) {
            std::string off = key;
            off[at] = 'Z';
            EXPECT_EQ(table.read(fieldsObject({{off, 5}})).value, 0) << off;
        }
    }
}

// A table longer than the rows kept on the stack reads the same way.
TEST(RecordFields, LongTablesReadEveryRow)
{
    struct Wide {
        std::vector<int64_t> values = std::vector<int64_t>(300, -1);
    };
    static const RecordFields<Wide> table = [] {
        std::vector<Field<Wide>> rows;
        for (int i = 0; i < 300; ++i)
            rows.push_back(custom<Wide>(
                ("k" + std::to_string(i)).c_str(), [i](Wide &w, const Json &v) { w.values[size_t(i)] = Check::checkIntValue(v); },
                [i](const Wide &w, WhatJson) { return Json(w.values[size_t(i)]); }));
        return RecordFields<Wide>(rows);
    }();
    std::vector<std::pair<std::string, Json>> entries;
    for (int i = 0; i < 300; i += 2)
        entries.emplace_back("k" + std::to_string(i), i * 10);
    std::shuffle(entries.begin(), entries.end(), std::mt19937(60));
    const Wide w = table.read(fieldsObject(entries));
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(w.values[size_t(i)], i % 2 == 0 ? i * 10 : 0) << i;
}

} // namespace

// A real key that is no sound number stops the read as a wrong type does: "NaN", the infinities
// and, in an answer of the cloud, a number beyond a bill (read as 0 it would be a price or a total
// of 0); a copy of our own keeps a large number as it is. A text that is no number and a value of
// another kind read 0.
TEST(RecordFields, RealKeysThatAreNoSoundNumberStopTheRead)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::optional<double> stops;
    const struct {
        const char *form;
        Json value;
        std::optional<double> ownCopy; // none: the read stops
        std::optional<double> fromCloud;
    } forms[] = {
        {"text NaN", Json("NaN"), stops, stops},
        {"text nan", Json("nan"), stops, stops},
        {"text Infinity", Json("Infinity"), stops, stops},
        {"text -Infinity", Json("-Infinity"), stops, stops},
        {"text 1e400", Json("1e400"), stops, stops},
        {"number inf", Json(inf), stops, stops},
        {"number nan", Json(nan), stops, stops},
        {"number 1e308", Json(1e308), 1e308, stops},
        {"text 1e308", Json("1e308"), 1e308, stops},
        {"beyond a bill", Json(1000000000000.5), 1000000000000.5, stops},
        {"integer beyond a bill", Json(int64_t(1000000000000)), 1e12, stops},
        {"a bill's bound", Json(999999999999.99), 999999999999.99, 999999999999.99},
        {"negative bound", Json(-999999999999.99), -999999999999.99, -999999999999.99},
        {"text 3.5", Json("3.5"), 3.5, 3.5},
        {"text abc", Json("abc"), 0.0, 0.0},
        {"boolean", Json(true), 0.0, 0.0},
        {"list", Json::array({1}), 0.0, 0.0},
        {"null", Json(), 0.0, 0.0},
        {"number 0", Json(0), 0.0, 0.0},
        {"price 12.5", Json(12.5), 12.5, 12.5},
    };
    using ReadAs = std::function<double(const Json &)>;
    const struct {
        const char *field;
        ReadAs read;
    } fields[] = {
        {"SaleItem.prc", [](const Json &v) { return SaleItem::fromJson(Json{{"prc", v}}).prc; }},
        {"SaleItem.qty", [](const Json &v) { return SaleItem::fromJson(Json{{"qty", v}}).qty; }},
        {"Sale.base.total_amt", [](const Json &v) { return Sale::fromJson(Json{{"base", {{"total_amt", v}}}}).base.total_amt; }},
        {"Sale.sum_qty", [](const Json &v) { return Sale::fromJson(Json{{"items", Json::array()}, {"sum_qty", v}}).sum_qty; }},
        {"Prc.pur_prc", [](const Json &v) { return Prc::fromJson(Json{{"pur_prc", v}}).pur_prc; }},
        {"PrcItem.custom_prc1", [](const Json &v) { return PrcItem::fromJson(Json{{"custom_prc1", v}}).custom_prc1; }},
        {"ChartDetail.sale_num", [](const Json &v) { return ChartDetail::fromJson(Json{{"sale_num", v}}).sale_num; }},
        {"StockListItem.init_prc", [](const Json &v) { return StockListItem::fromJson(Json{{"init_prc", v}}).init_prc.value_or(-3); }},
        {"ProductDetail.stock_list.qty",
         [](const Json &v) { return ProductDetail::fromJson(Json{{"stock_list", Json::array({Json{{"qty", v}}})}}).stock_list.value(0).qty; }},
    };
    for (const auto &f : fields) {
        for (const auto &form : forms) {
            SCOPED_TRACE(std::string(f.field) + ", " + form.form);
            for (const bool fromCloud : {false, true}) {
                std::optional<CloudNumbers> cloud;
                if (fromCloud)
                    cloud.emplace();
                const std::optional<double> expected = fromCloud ? form.fromCloud : form.ownCopy;
                if (!expected) {
                    EXPECT_THROW(f.read(form.value), RecordReadError) << fromCloud;
                    continue;
                }
                double read = -2;
                EXPECT_NO_THROW(read = f.read(form.value));
                EXPECT_EQ(read, *expected) << fromCloud;
            }
        }
    }
    // A payment code is carried, no amount: any size, but a number.
    {
        const CloudNumbers cloud;
        EXPECT_EQ(PrepaidRecord::fromJson(Json{{"pay_code", "4200001234567890123"}}).pay_code, 4200001234567890123.0);
        EXPECT_EQ(PrepaidRecord::fromJson(Json{{"pay_code", 1e308}}).pay_code, 1e308);
        EXPECT_THROW(PrepaidRecord::fromJson(Json{{"pay_code", "NaN"}}), RecordReadError);
        EXPECT_THROW(PrepaidRecord::fromJson(Json{{"pay_code", inf}}), RecordReadError);
    }
    // A last price is a JSON number or nothing; the number reads as any real does.
    EXPECT_EQ(Prc::fromJson(Json{{"last_prc", 0}}).last_prc, std::optional<double>(0.0));
    EXPECT_EQ(Prc::fromJson(Json{{"last_prc", 1e308}}).last_prc, std::optional<double>(1e308));
    EXPECT_THROW(Prc::fromJson(Json{{"last_prc", inf}}), RecordReadError);
    {
        const CloudNumbers cloud;
        EXPECT_THROW(Prc::fromJson(Json{{"last_prc", 1e308}}), RecordReadError);
    }
    EXPECT_THROW(Prc::fromJson(Json{{"last_prc", "1.5"}}), RecordReadError);
    // Counts and ids: a real is cut towards zero, one beyond the range held at its end.
    EXPECT_EQ(SaleItem::fromJson(Json{{"product_sku_id", 12.9}}).product_sku_id, 12);
    EXPECT_EQ(SaleItem::fromJson(Json{{"product_sku_id", 1e300}}).product_sku_id, std::numeric_limits<int64_t>::max());
    EXPECT_THROW(SaleItem::fromJson(Json{{"product_sku_id", inf}}), RecordReadError); // no count to clamp
    EXPECT_EQ(SaleItem::fromJson(Json{{"product_sku_id", "NaN"}}).product_sku_id, 0);
}

namespace {

// A sale line with one of everything it can hold, so that every key is written.
SaleItem fullSaleLine()
{
    SaleItem s;
    s.product_name = QStringLiteral("红富士苹果");
    s.prc = 5;
    s.qty = 1.5;
    s.amt = 7.5;
    SpecItem spec;
    spec.spec_details = {SpecDetail()};
    s.spec_list = {spec};
    s.units = {Unit(), Unit()};
    s.prcs = {PrcItem()};
    s.prcs[0].pur_prc = 1;
    s.prcs[0].custom_prc2 = 2;
    s.batches_items = {BatchItem()};
    s.custom_header_data_list = {CustomHeaderItem()};
    s.custom_header_data_list[0].custom_data = QStringLiteral("x");
    s.bundle_detail = {Json{{"sku", 1}, {"qty", 2.5}}};
    ActivityDetail detail;
    detail.activity_disc = 90;
    detail.activity_full_disc_rules = QList<ActivityFullDiscRules>{ActivityFullDiscRules()};
    s.activity_detail = detail;
    s.prc_detail = PrcDetail();
    MarketingProductDetail activity;
    activity.activity_id = 3;
    activity.activity_info = Marketing();
    activity.activity_info->activity_base.disc = 80;
    activity.activity_info->activity_full_disc_rules = {ActivityFullDiscRules()};
    activity.activity_info->activity_products = {ActivityProducts(), ActivityProducts()};
    s.activity = activity;
    return s;
}

// Every leaf of a written value, each changed on its own (a number by one, a text and a flag to
// another), with where it is.
void eachLeafChanged(const Json &value, const std::string &at,
                     const std::function<void(const std::string &, const Json &)> &visit,
                     const std::function<Json(const Json &)> &rebuild)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            eachLeafChanged(*it, at + "/" + it.key(), visit, [&, key = it.key()](const Json &leaf) {
                Json copy = value;
                copy[key] = leaf;
                return rebuild(copy);
            });
        return;
    }
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            eachLeafChanged(value[i], at + "/" + std::to_string(i), visit, [&, i](const Json &leaf) {
                Json copy = value;
                copy[i] = leaf;
                return rebuild(copy);
            });
        return;
    }
    Json changed;
    if (value.is_boolean())
        changed = !value.get<bool>();
    else if (value.is_number_integer())
        changed = value.get<int64_t>() + 1;
    else if (value.is_number_float())
        changed = value.get<double>() + 0.5;
    else if (value.is_string())
        changed = value.get<std::string>() + "x";
    else
        changed = 1.0; // an unset value set
    visit(at, rebuild(changed));
}

} // namespace

// Two lines are the same exactly when they write alike: a change of any value a line writes, at
// any depth, makes it another line, and so does a real that only its sign tells apart.
TEST(RecordFields, SameRecordsAreThoseThatWriteAlike)
{
    const SaleItem line = fullSaleLine();
    const Json written = line.toJson();
    EXPECT_TRUE(SaleItem::same(line, line));
    EXPECT_TRUE(SaleItem::same(line, SaleItem(line))) << "a copy";
    EXPECT_TRUE(SaleItem::same(line, SaleItem::fromJson(written))) << "read again from what it wrote";
    int told = 0;
    eachLeafChanged(
        written, "",
        [&](const std::string &at, const Json &changedJson) {
            const SaleItem changed = SaleItem::fromJson(changedJson);
            if (record_detail::sameJson(changed.toJson(), written))
                return; // a value the line does not read back (written only)
            ++told;
            EXPECT_FALSE(SaleItem::same(line, changed)) << at;
        },
        [](const Json &whole) { return whole; });
    EXPECT_GT(told, 120) << "every kind of value was changed somewhere";

    SaleItem minusZero = line;
    minusZero.amt = 0;
    SaleItem zero = minusZero;
    minusZero.amt = -0.0;
    EXPECT_FALSE(SaleItem::same(zero, minusZero)) << "-0.0 is written apart from 0.0";
    SaleItem shared = line;
    shared.units[1].ratio_forward = 12; // its list no longer shared with the line's
    EXPECT_FALSE(SaleItem::same(line, shared));
}
