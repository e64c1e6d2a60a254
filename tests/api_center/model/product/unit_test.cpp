/*
 * Covers the Unit record, its list, request and stock forms, and the conversion of quantities
 * along a chain of units. Reading and writing treat defaults differently: fromJson leaves zeros
 * and empty texts where keys are absent, and toJson then fills in a usable rate and direction. The
 * rate is also changed in the object itself, so toJson has a side effect and the tests look at the
 * object after calling it.
 */
#include "api_center/model/product/unit.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(Unit, ReadsWithoutConstructorDefaults)
{
    // An absent key overwrites the member's initial value: a read unit has direction "" and rate
    // 0, a constructed one FORWARD and 1.
    const Unit empty = Unit::fromJson(j("{}"));
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.ratio_direction, "");
    EXPECT_DOUBLE_EQ(empty.ratio_forward, 0.0);
    EXPECT_EQ(Unit{}.ratio_direction, "FORWARD");
    EXPECT_DOUBLE_EQ(Unit{}.ratio_forward, 1.0);

    const Unit texts = Unit::fromJson(j(R"({"id":"12","ratio_forward":"2.5","unit_index":1.9,"is_weighing":null,"name":5})"));
    EXPECT_EQ(texts.id, 12);
    EXPECT_DOUBLE_EQ(texts.ratio_forward, 2.5);
    // 1.9 is cut towards zero, not rounded to 2.
    EXPECT_EQ(texts.unit_index, 1);
    EXPECT_EQ(texts.is_weighing, 0);
    EXPECT_EQ(texts.name, "5");
}

TEST(Unit, WritingRepairsAMissingRateInPlace)
{
    // A rate that is negative or within a small margin of zero is replaced by 1; 0.00000005 falls
    // inside that margin and 0.5 does not.
    const struct {
        double rate;
        double written;
    } cases[] = {{0.0, 1.0}, {-2.0, 1.0}, {0.00000005, 1.0}, {-0.00000005, 1.0}, {0.5, 0.5}, {12.0, 12.0}};
    for (const auto &c : cases) {
        Unit u{.name = QStringLiteral("box"), .ratio_forward = c.rate};
        const Json out = u.toJson();
        EXPECT_TRUE(out["ratio_forward"].is_number_float());
        EXPECT_DOUBLE_EQ(out["ratio_forward"].get<double>(), c.written) << c.rate;
        EXPECT_DOUBLE_EQ(u.ratio_forward, c.written) << c.rate;
    }
}

TEST(Unit, EmptyDirectionIsWrittenForwardButKept)
{
    Unit u = Unit::fromJson(j("{}"));
    const Json out = u.toJson();
    EXPECT_EQ(out["ratio_direction"], "FORWARD");
    EXPECT_EQ(out["ratio_forward"], 1.0);
    // Only the JSON gets the replacement direction; the rate is replaced in both places.
    EXPECT_EQ(u.ratio_direction, "");
    EXPECT_DOUBLE_EQ(u.ratio_forward, 1.0);
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "name", "ratio_direction", "ratio_forward", "unit_index",
                                                     "bind_bundle", "has_bill", "is_sys", "has_product", "is_weighing"}));
    const Unit full{.id = 3, .name = QStringLiteral("箱"), .ratio_direction = QStringLiteral("BACKWARD"), .ratio_forward = 6,
                    .unit_index = 1, .bind_bundle = 1, .has_bill = 1, .is_sys = 1, .has_product = 1, .is_weighing = 1};
    EXPECT_EQ(reread(full), full.toJson());
}

TEST(Unit, ThreeUnitChainConvertsBothWays)
{
    const Unit piece{.id = 1, .name = QStringLiteral("个")};
    const Unit box{.id = 2, .name = QStringLiteral("盒"), .ratio_forward = 12, .unit_index = 1};
    const Unit carton{.id = 3, .name = QStringLiteral("箱"), .ratio_forward = 10, .unit_index = 2};
    const QList<Unit> forward{piece, box, carton};
    // Each rate counts how many of the previous unit make this one, so 1 carton is 1 * 10 * 12 =
    // 120 pieces. Going the other way divides: 240 / 12 / 10 = 2.
    EXPECT_DOUBLE_EQ(Unit::convertQty(forward, 1, 2, 0), 120.0);
    EXPECT_DOUBLE_EQ(Unit::convertQty(forward, 240, 0, 2), 2.0);
    EXPECT_DOUBLE_EQ(Unit::convertQty(forward, 3, 2, 1), 30.0);

    // Carton in the other direction: one box is 10 cartons.
    Unit reverseCarton = carton;
    reverseCarton.ratio_direction = QStringLiteral("REVERSE");
    const QList<Unit> reverse{piece, box, reverseCarton};
    EXPECT_DOUBLE_EQ(Unit::convertQty(reverse, 10, 2, 1), 1.0);
    EXPECT_DOUBLE_EQ(Unit::convertQty(reverse, 1, 1, 2), 10.0);
    // Each step follows the direction of its own unit: 12 pieces / 12 = 1 box, then 1 * 10 = 10
    // cartons.
    EXPECT_DOUBLE_EQ(Unit::convertQty(reverse, 12, 0, 2), 10.0);
}

TEST(UnitList, ReadsTotalAndStopsOnANonObjectUnit)
{
    const UnitList l = UnitList::fromJson(j(R"({"total":"7"})"));
    // The total is taken from the JSON and not counted from the list, which is empty here.
    EXPECT_EQ(l.total, 7);
    EXPECT_TRUE(l.list.isEmpty());

    const UnitList two = UnitList::fromJson(j(R"({"list":[{"id":1},{"id":2,"name":"kg"}],"total":2})"));
    ASSERT_EQ(two.list.size(), 2);
    EXPECT_EQ(two.list[1].name, "kg");
    EXPECT_EQ(keysOf(two.toJson()), (std::vector<std::string>{"total", "list"}));

    EXPECT_THROW(UnitList::fromJson(j(R"({"list":[{"id":1},"kg"],"total":2})")), RecordReadError);
    QString error;
    // readRecord reports a bad element as an empty optional and a message naming the key, where
    // fromJson throws.
    EXPECT_FALSE(readRecord<UnitList>(j(R"({"list":[3]})"), &error).has_value());
    EXPECT_TRUE(error.contains(QLatin1String("list"))) << error.toStdString();
    EXPECT_TRUE(readRecord<UnitList>(j(R"({"list":null})")).has_value());
}

TEST(UnitRequestAndStocks, WriteTheirKeysInOrder)
{
    const UnitRequest r{.page_num = 1, .page_size = 20, .fuzzy_name = QString()};
    // A null QString is written as an empty text, not as a JSON null.
    EXPECT_EQ(r.toJson().dump(), R"({"page_num":1,"page_size":20,"fuzzy_name":""})");
    const UnitStocks s = UnitStocks::fromJson(j(R"({"unit_index":"2","cur_stock":"1.5","sub_stock":2,"unit_name":"箱"})"));
    EXPECT_EQ(s.unit_index, 2);
    EXPECT_DOUBLE_EQ(s.cur_stock, 1.5);
    EXPECT_EQ(keysOf(s.toJson()), (std::vector<std::string>{"unit_index", "cur_stock", "sub_stock", "unit_name"}));
    EXPECT_EQ(reread(s), s.toJson());
}
