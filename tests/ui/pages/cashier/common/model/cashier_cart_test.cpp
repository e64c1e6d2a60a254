// The cart the chooser hands over, as the cashier holds it: each line as its record form reads
// back, from the shop's one warehouse, and a change of one line that writes no line of the sale out.
#include "cashier_fixture.h"
#include "common/utils/mine_log_util.h"

#include <functional>

using namespace cashiertest;

namespace {

struct CartLineCase {
    const char *name;
    std::function<void(SaleItem &)> shape;
};
void PrintTo(const CartLineCase &c, std::ostream *os) { *os << c.name; }

// Every line record written out or read in, as the console shows it while it is on.
class LineJsonCounter {
public:
    LineJsonCounter() : _wasOn(MineLogUtil::consoleEnabled())
    {
        MineLogUtil::setConsoleSink([this](const QString &line) {
            if (line.contains(QLatin1String("json json json json: ")) || line.contains(QLatin1String("----------- qty: ")))
                ++count;
        });
        MineLogUtil::setConsoleEnabled(true);
    }
    ~LineJsonCounter()
    {
        MineLogUtil::setConsoleEnabled(_wasOn);
        MineLogUtil::setConsoleSink({});
    }
    int count = 0;

private:
    bool _wasOn;
};

} // namespace

class CashierCartLineTest : public CashierFixture, public ::testing::WithParamInterface<CartLineCase> {};

TEST_P(CashierCartLineTest, LineIsHeldAsItsRecordFormReadsBack)
{
    makeCashier();
    SaleItem odd = cashierLine(3001, 2, 4.5);
    GetParam().shape(odd);
    const QList<SaleItem> cart{cashierLine(3002, 1, 3), odd};
    putCart(cart);
    const QList<SaleItem> held = logic->sale().items;
    // The same cart read back from its record form first: what the cashier held before.
    QList<SaleItem> readBack;
    for (const SaleItem &l : cart)
        readBack.append(SaleItem::fromJson(l.toJson()));
    putCart(readBack);
    const QList<SaleItem> &expected = logic->sale().items;
    ASSERT_EQ(held.size(), 2);
    ASSERT_EQ(expected.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(jsonText(held.at(i).toJson()).toStdString(), jsonText(expected.at(i).toJson()).toStdString())
            << GetParam().name;
        EXPECT_EQ(held.at(i).house_id, 1);
        EXPECT_EQ(held.at(i).tax_rate, expected.at(i).tax_rate);
        EXPECT_EQ(held.at(i).is_modify_weight, expected.at(i).is_modify_weight);
        ASSERT_EQ(held.at(i).units.size(), expected.at(i).units.size());
        for (int u = 0; u < held.at(i).units.size(); ++u) {
            EXPECT_EQ(held.at(i).units.at(u).ratio_forward, expected.at(i).units.at(u).ratio_forward);
            EXPECT_EQ(held.at(i).units.at(u).ratio_direction, expected.at(i).units.at(u).ratio_direction);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CashierCartLineTest,
    ::testing::Values(
        CartLineCase{"plain", [](SaleItem &) {}},
        CartLineCase{"return_line_marked_z", [](SaleItem &l) { l.qty = -2; l.amt = -9; }},
        CartLineCase{"empty_flag", [](SaleItem &l) { l.flag.clear(); }},
        CartLineCase{"no_product_type", [](SaleItem &l) { l.product_type = 0; }},
        CartLineCase{"being_weighed", [](SaleItem &l) { l.is_modify_weight = true; }},
        CartLineCase{"tax_rate_read_only", [](SaleItem &l) { l.tax_rate = 0.13; }},
        CartLineCase{"other_warehouse", [](SaleItem &l) { l.house_id = 7; }},
        CartLineCase{"unit_without_rate",
                     [](SaleItem &l) {
                         Unit u;
                         u.name = QStringLiteral("箱");
                         u.ratio_direction.clear();
                         u.ratio_forward = 0;
                         u.unit_index = 1;
                         l.units = {Unit{}, u};
                     }},
        CartLineCase{"prices_without_member_price",
                     [](SaleItem &l) {
                         PrcItem p;
                         p.custom_prc1 = 4.5;
                         l.prcs = {p};
                     }},
        CartLineCase{"activity_detail_without_rules",
                     [](SaleItem &l) {
                         ActivityDetail d;
                         d.activity_id = 9;
                         d.activity_type = 2;
                         l.activity_detail = d;
                     }},
        CartLineCase{"time_limited_detail",
                     [](SaleItem &l) {
                         ActivityDetail d;
                         d.activity_id = 8;
                         d.activity_type = 1;
                         l.activity_detail = d;
                     }},
        CartLineCase{"activity_without_discount",
                     [](SaleItem &l) {
                         cashierActivity(l, 7, {{100, 10}});
                         l.activity->activity_info->activity_base.disc.reset();
                     }},
        CartLineCase{"custom_columns_and_batches",
                     [](SaleItem &l) {
                         CustomHeaderItem c;
                         c.custom_data = QStringLiteral("甲");
                         c.is_show = false;
                         l.custom_header_data_list = {c};
                         l.batches_items = {BatchItem{}};
                         l.bundle_detail = {Json{{"k", 1}}};
                         l.prc_detail = PrcDetail{};
                     }}),
    [](const auto &info) { return std::string(info.param.name); });

// A scan counts up one line of a long cart: no line of the sale goes through its record form
// again (each did, at every scan, so a sale's scans cost more the longer its cart).
TEST_F(CashierFixture, ChangingOneLineOfALongCartWritesNoLineOut)
{
    makeCashier();
    QList<SaleItem> cart;
    for (int i = 0; i < 200; ++i)
        cart.append(cashierLine(4000 + i, 1 + i % 3, 2.5 + i % 7));
    putCart(cart);
    ASSERT_EQ(logic->sale().items.size(), 200);
    const double before = base().total_amt;
    {
        LineJsonCounter counter;
        // The counter sees a line's round trip through its record form.
        SaleItem::fromJson(cart.first().toJson());
        EXPECT_EQ(counter.count, 2);
        counter.count = 0;
        QList<SaleItem> next = logic->saleChooser()->selectedProducts();
        next[100].qty += 1;
        next[100].amt = next[100].qty * next[100].prc;
        logic->saleChooser()->selectedProducts.set(next);
        ChooseProductHelper::sendNormalProductsCallback(BillType::sale, next[100], next);
        EXPECT_EQ(counter.count, 0);
    }
    EXPECT_DOUBLE_EQ(base().total_amt, INumber::toDoubleFromDoubleNumber(2, before + cart[100].prc));
    EXPECT_EQ(logic->currentIndex(), 100);
}
