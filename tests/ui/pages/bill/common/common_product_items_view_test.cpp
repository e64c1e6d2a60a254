#include <QHelpEvent>
#include <QToolTip>
#include "ui/pages/bill/common/common_product_items_view.h"

#include "bill_fixture.h"
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/auth_number.h"

#include <QLabel>
#include <QListView>
#include <QTest>

namespace {

BillProductItem cpiLine(const char *flag, double qty, double amt, double oprc = 10)
{
    BillProductItem l;
    l.product_name = QStringLiteral("测试商品");
    l.flag = QString::fromUtf8(flag);
    l.qty = qty;
    l.amt = amt;
    l.oprc = oprc;
    l.unit_name = QStringLiteral("件");
    return l;
}

class CommonProductItemsTest : public billtest::BillSettingsFixture {
protected:
    // A clerk who may or may not see purchase costs.
    static void cpiMaySeeCost(bool may)
    {
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "t"}, {"is_owner", 0}, {"corp_id", 1}});
        Json map = Json::object();
        if (may)
            map[std::to_string(authNumberValue(AuthNumber::pricePurCost))] = authNumberValue(AuthNumber::pricePurCost);
        AuthStorage::savePermissionInfo(map);
    }
};

TEST_F(CommonProductItemsTest, TitleCountAndSumPerBillTypeAndFlag)
{
    cpiMaySeeCost(true);
    const QList<BillProductItem> pur = {cpiLine("z", 2, 20), cpiLine("f", -3, -36), cpiLine("f", -1, -12)};
    const QList<BillProductItem> sale = {cpiLine("z", 0.5, 5), cpiLine("z", 2, 20), cpiLine("f", 1, 10)};
    struct Case {
        BillType type;
        QList<BillProductItem> items;
        const char *flag;
        QString title, count, sum;
        int rows;
    };
    const QList<Case> cases = {
        {BillType::pur, pur, "f", "退货商品 ", "退货数量共 4", "退货金额  ¥48.00", 2},
        {BillType::pur, pur, "z", "进货商品 ", "进货数量共 2", "进货金额  ¥20.00", 1},
        {BillType::sale, sale, "z", "销售商品 (3.5) ", "共3种商品", "合计金额 ¥35.00", 3},
        {BillType::marketing, sale, "z", "活动商品 (3.5) ", "共3种商品", "合计金额 ¥35.00", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        CommonProductItemsView view(c.type, c.items, QString::fromUtf8(c.flag));
        EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("billProductTitle"))->text(), c.title);
        EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("billProductCount"))->text(), c.count);
        EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("billProductSum"))->text(), c.sum);
        EXPECT_EQ(view.rows().size(), c.rows);
    }
}

TEST_F(CommonProductItemsTest, PurchaseCostsAreMaskedWithoutTheRightButSalesNever)
{
    cpiMaySeeCost(false);
    CommonProductItemsView pur(BillType::pur, {cpiLine("z", -2, -20)});
    EXPECT_EQ(pur.rows().first().columnTexts(), QStringList({QStringLiteral("件"), QStringLiteral("***"), QStringLiteral("2"),
                                                             QStringLiteral("***")}));
    EXPECT_EQ(pur.findChild<QLabel *>(QStringLiteral("billProductSum"))->text(), QStringLiteral("进货金额  ¥***"));
    CommonProductItemsView sale(BillType::sale, {cpiLine("z", 2, 20)});
    EXPECT_EQ(sale.rows().first().columnTexts(), QStringList({QStringLiteral("件"), QStringLiteral("10.00"), QStringLiteral("2"),
                                                              QStringLiteral("20.00")}));
    cpiMaySeeCost(true);
    CommonProductItemsView seen(BillType::pur, {cpiLine("z", -2, -20)});
    EXPECT_EQ(seen.rows().first().columnTexts().value(3), QStringLiteral("20.00")); // shown as absolute values
}

TEST_F(CommonProductItemsTest, RowTextsForPriceDigitsAndStocktakeDifferences)
{
    struct Case {
        BillType type;
        BillProductItem line;
        int settingDigits;
        QStringList texts;
        bool negative;
    };
    BillProductItem digits3 = cpiLine("z", 1, 1234.5, 1234.5678);
    digits3.prc_digit = 3;
    BillProductItem digits0 = cpiLine("z", 1, 1234.5, 1234.5678);
    BillProductItem even;
    even.current_qty = 5;
    even.actual_qty = 5;
    even.diff_qty = 0;
    BillProductItem less = even;
    less.actual_qty = 3.5;
    less.diff_qty = -1.5;
    BillProductItem more = even;
    more.actual_qty = 6.259;
    more.diff_qty = 1.259;
    const QList<Case> cases = {
        {BillType::sale, digits3, 2, {"件", "1,234.568", "1", "1,234.50"}, false},
        {BillType::sale, digits0, 2, {"件", "1,234.57", "1", "1,234.50"}, false}, // 0: the setting's decimals
        {BillType::sale, digits0, 4, {"件", "1,234.5678", "1", "1,234.50"}, false},
        {BillType::pdd, even, 2, {"", "5", "5", "+0"}, false},
        {BillType::pdd, less, 2, {"", "5", "3.5", "-1.5"}, true},
        {BillType::pdd, more, 2, {"", "5", "6.26", "+1.25"}, false}, // the difference rounds down
    };
    for (const Case &c : cases) {
        setPriceDigits(c.settingDigits);
        BillProductItemCell cell;
        cell.billType = c.type;
        cell.item = c.line;
        EXPECT_EQ(cell.columnTexts(), c.texts);
        EXPECT_EQ(cell.isDiffNegative(), c.negative);
    }
}

TEST_F(CommonProductItemsTest, OnlyDeletableLinesSlideOpenAndDeleteCallsBack)
{
    BillProductItem fixed = cpiLine("z", 1, 10);
    fixed.enable_delete = false;
    QList<std::pair<QString, int>> removed;
    CommonProductItemsView view(BillType::sale, {cpiLine("z", 1, 10), fixed},
                                QStringLiteral("z"), [&removed](const BillProductItem &l, int i) {
                                    removed.append({l.product_name, i});
                                });
    view.resize(900, 400);
    view.show();
    QListView *lv = view.listView();
    auto drag = [&lv](int row) {
        const QRect r = lv->visualRect(lv->model()->index(row, 0));
        QTest::mousePress(lv->viewport(), Qt::LeftButton, {}, r.center());
        QMouseEvent move(QEvent::MouseMove, QPointF(r.center() - QPoint(80, 0)), lv->viewport()->mapToGlobal(QPointF(r.center() - QPoint(80, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(lv->viewport(), &move);
        QTest::mouseRelease(lv->viewport(), Qt::LeftButton, {}, r.center() - QPoint(80, 0));
    };
    drag(1);
    EXPECT_EQ(view.openRow(), -1); // may not be deleted
    drag(0);
    EXPECT_EQ(view.openRow(), 0);
    const QRect r0 = lv->visualRect(lv->model()->index(0, 0));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, QPoint(r0.right() - 10, r0.center().y()));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.first().second, 0);
    EXPECT_EQ(view.openRow(), -1);
    // A tap elsewhere on an open row only closes it.
    drag(0);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, QPoint(r0.left() + 200, r0.center().y()));
    EXPECT_EQ(view.openRow(), -1);
    EXPECT_EQ(removed.size(), 1);
    BillProductItemCell ro;
    ro.item = fixed;
    ro.item.enable_edit = false;
    ro.markReadOnly = true;
    EXPECT_TRUE(ro.isShadedReadOnly());

    // A stocktake table's deletable line slides open the same way.
    CommonProductItemsView pdd(BillType::pdd, {cpiLine("z", 1, 10)}, QStringLiteral("z"),
                               [&removed](const BillProductItem &l, int i) { removed.append({l.product_name, i}); });
    pdd.resize(900, 400);
    pdd.show();
    lv = pdd.listView();
    drag(0);
    EXPECT_EQ(pdd.openRow(), 0);
    const QRect p0 = lv->visualRect(lv->model()->index(0, 0));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, QPoint(p0.right() - 10, p0.center().y()));
    EXPECT_EQ(removed.size(), 2);
}

// A name cut to two lines in the row is shown whole in the bubble over it.
TEST_F(CommonProductItemsTest, TheNameBubbleShowsTheWholeName)
{
    BillProductItem longName = cpiLine("z", 1, 10);
    longName.product_name = QStringLiteral("特级有机高山乌龙茶叶礼盒装五百克附赠茶具一套限量版本");
    CommonProductItemsView view(BillType::sale, {longName}, QStringLiteral("z"), {});
    view.resize(600, 400);
    view.show();
    QListView *lv = view.listView();
    const QRect r = lv->visualRect(lv->model()->index(0, 0));
    const QPoint onName = BillProductItemCell::nameRect(r, BillType::sale).topLeft() + QPoint(10, 8);
    QHelpEvent help(QEvent::ToolTip, onName, lv->viewport()->mapToGlobal(onName));
    QCoreApplication::sendEvent(lv->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), longName.product_name);
    const QPoint onPrice(r.right() - 20, r.center().y());
    QHelpEvent away(QEvent::ToolTip, onPrice, lv->viewport()->mapToGlobal(onPrice));
    QCoreApplication::sendEvent(lv->viewport(), &away);
    EXPECT_TRUE(testkit::waitUntil([] { return !QToolTip::isVisible(); })) << "only the name has a bubble";
    QToolTip::hideText();
}

} // namespace
