// The per-unit stock input: the total in the main unit, cut (not rounded) quantities, steps below
// zero, a missing main unit, and "取消"/"确定" as a dialog.
#include "../product_edit_fixture.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"

using namespace productedittest;

// Runs the stock input both embedded, built on the stack, and as a dialog on the router.
// Quantities are kept per unit in inputMap under the unit's unit_index, 0 being the main unit, and
// totalQty is their sum in the main unit.
class StockInputView : public ProductEditFixture {
protected:
    static Unit stockUnit(int64_t index, const char *name, double ratio = 1.0, const char *direction = "FORWARD")
    {
        Unit u;
        u.unit_index = index;
        u.name = QString::fromUtf8(name);
        u.ratio_forward = ratio;
        u.ratio_direction = QString::fromLatin1(direction);
        return u;
    }
    // Ratios chain, each counting in the unit before it: B is 10 A, and C is 5 B, which makes 50
    // A.
    const QList<Unit> abc{stockUnit(0, "A"), stockUnit(1, "B", 10), stockUnit(2, "C", 5)};
};

TEST_F(StockInputView, TheTotalCountsEveryUnitInTheMainUnit)
{
    QList<double> reported;
    HdProductStockInputView v(abc, 0, [&reported](double t) { reported << t; }, false);
    // 2 C are 2 x 5 x 10 = 100, 3 B add 30 and 4 A add 4, which gives the reported totals 100, 130
    // and 134.
    v.updateInputMap(abc[2], 2);
    v.updateInputMap(abc[1], 3);
    v.updateInputMap(abc[0], 4);
    EXPECT_DOUBLE_EQ(v.totalQty.value(), 134);
    EXPECT_EQ(reported, (QList<double>{100, 130, 134})); // embedded: every change, never at start
    // Minus on an auxiliary unit at 0 goes to -1 of it.
    HdProductStockInputView w(abc, 7, {}, false);
    w.minus(abc[1]);
    EXPECT_DOUBLE_EQ(w.inputMap.value().value(1), -1);
    // The start of 7 A stays and one B is taken off: 7 - 10 = -3.
    EXPECT_DOUBLE_EQ(w.totalQty.value(), -3);
    // A reverse ratio divides.
    const QList<Unit> reverse{stockUnit(0, "斤"), stockUnit(1, "两", 10, "BACKWARD")};
    HdProductStockInputView r(reverse, 0, {}, false);
    r.updateInputMap(reverse[1], 5);
    // 5 两 at 10 to the 斤 are 5 / 10 = 0.5.
    EXPECT_DOUBLE_EQ(r.totalQty.value(), 0.5);
}

TEST_F(StockInputView, AQuantityIsCutToTheQuantityDecimals)
{
    HdProductStockInputView v(abc, 1.236, {}, false);
    EXPECT_DOUBLE_EQ(v.inputMap.value().value(0), 1.236); // the start is kept as given
    v.updateInputMap(abc[0], 1.239);
    EXPECT_DOUBLE_EQ(v.inputMap.value().value(0), 1.23);
    // The cut goes towards zero; rounding down would give -1.24.
    v.updateInputMap(abc[0], -1.239);
    EXPECT_DOUBLE_EQ(v.inputMap.value().value(0), -1.23);
    // The double nearest 1.15 lies just below it, and times 100 it becomes 114.99999999999999. A
    // bare multiply and cut would therefore turn 1.15 into 1.14.
    v.updateInputMap(abc[0], 1.15);
    EXPECT_DOUBLE_EQ(v.inputMap.value().value(0), 1.15);
}

TEST_F(StockInputView, WithoutAMainUnitTheTotalHasNoUnitName)
{
    const QList<Unit> noMain{stockUnit(1, "箱", 12)};
    // The starting figure is kept under index 0 although no unit has that index, so the total is
    // still 6.
    HdProductStockInputView v(noMain, 6, {});
    EXPECT_TRUE(v.mainUnit().name.isEmpty());
    EXPECT_DOUBLE_EQ(v.inputMap.value().value(0), 6);
    EXPECT_EQ(v.totalText(), QStringLiteral("6"));
}

TEST_F(StockInputView, TheDialogReportsOnceOnSureAndNothingOnCancel)
{
    QList<double> reported;
    // Without the trailing false the view acts as a dialog, and changes move the total but are not
    // reported until "确定".
    auto *v = new HdProductStockInputView(abc, 4, [&reported](double t) { reported << t; });
    ASSERT_NE(iShowCommonAlert(v), nullptr);
    settle();
    v->updateInputMap(abc[1], 2);
    EXPECT_EQ(v->totalText(), QStringLiteral("24A"));
    EXPECT_TRUE(reported.isEmpty());
    shoot(window.get(), QStringLiteral("product_stock_input_dialog.png"));
    tap(v->cancelButton());
    settle();
    EXPECT_TRUE(reported.isEmpty());

    // "确定" reports while the dialog is still the top route, and then closes it.
    Navigator *stack = IRouter::navigatorOf(NestNavID::appMain);
    ASSERT_NE(stack, nullptr);
    const int below = stack->depth();
    // The callback overwrites this with the depth it sees. A depth of `below + 1` shows that the
    // dialog was still on the stack at that moment.
    int routesAtReport = 0;
    auto *w = new HdProductStockInputView(abc, 4, [&](double t) {
        reported << t;
        routesAtReport = stack->depth();
    });
    ASSERT_NE(iShowCommonAlert(w), nullptr);
    settle();
    ASSERT_EQ(stack->depth(), below + 1);
    w->plus(abc[2]);
    tap(w->sureButton());
    settle();
    // 4 A and one C of 50 A make 54, reported once; the cancelled dialog added nothing to the
    // list.
    EXPECT_EQ(reported, QList<double>{54});
    EXPECT_EQ(routesAtReport, below + 1);
    EXPECT_EQ(stack->depth(), below);
}
