#include "api_center/model/record_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    const E inOrder = {{"id", 42}, {"name", "可乐"}, {"prc", "3.5"}, {"on", 0}, {"ids", Json::array({1, "2"})}};
    const FieldsProbe full{.id = 42, .name = QStringLiteral("可乐"), .prc = 3.5, .on = false, .ids = {1, 2}};
    E reversed(inOrder.rbegin(), inOrder.rend());
    E mixed = {{"x", 1}, {"prc", "3.5"}, {"id", 42}, {"y", 2}, {"ids", Json::array({1, "2"})}, {"on", 0}, {"name", "可乐"}};
    const struct {
        const char *what;
        Json map;
        FieldsProbe want;
    } cases[] = {
        {"table order", fieldsObject(inOrder), full},
        {"reversed", fieldsObject(reversed), full},
        {"mixed with unknown keys", fieldsObject(mixed), full},
        {"missing rows read as null", fieldsObject({{"prc", 2}, {"zzz", 1}}), FieldsProbe{.id = 0, .name = {}, .prc = 2, .on = false}},
        {"a repeated key: the last one", fieldsObject({{"id", 1}, {"name", "a"}, {"id", 5}}),
         FieldsProbe{.id = 5, .name = QStringLiteral("a"), .prc = 0, .on = false}},
        {"not an object", Json::array({1, 2}), FieldsProbe{.id = 0, .name = {}, .prc = 0, .on = false}},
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
