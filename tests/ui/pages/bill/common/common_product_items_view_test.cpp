/*
 * Checks the product table of a bill: its title, count and sum, its cell texts and heights, and
 * what drags and taps do to its rows. Some tests build a whole view from a list of lines and read
 * its labels, rows and list view; others give a bare cell one line and ask it for texts, height or
 * a painting. Rights and price decimals live in global storage, so they are saved before the texts
 * that depend on them are made. Tap positions come from the row rectangles, so those views are
 * sized and shown first.
 */
#include "ui/pages/bill/common/common_product_items_view.h"

#include "bill_fixture.h"
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/shared/auth_number.h"

#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QTest>
#include "pictures.h"

namespace {

// The amount is passed in and not worked out from qty and oprc, so a test may use figures that do
// not multiply up, such as -3 at 10 with an amount of -36.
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
        // The user is saved as a non-owner, which leaves the permission map to decide. The map is
        // empty, or holds one entry with the right's number as both key (in text) and value.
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
    // Return lines carry negative quantities and amounts, while the labels are expected without a
    // sign: the two "f" lines give -3 - 1, shown as 4, and -36 - 12, shown as 48.00.
    const QList<BillProductItem> pur = {cpiLine("z", 2, 20), cpiLine("f", -3, -36), cpiLine("f", -1, -12)};
    // The last line has flag "f" although the sale cases ask for "z". It still counts there: 0.5 +
    // 2 + 1 = 3.5 pieces, 3 kinds, 35.00 in all.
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
        // A purchase return table shows every line and sums them all; its count keeps to its flag.
        {BillType::purReturn, pur, "f", "退货商品 ", "退货数量共 4", "退货金额  ¥68.00", 3},
        {BillType::sale, sale, "z", "销售商品 (3.5) ", "共3种商品", "合计金额 ¥35.00", 3},
        {BillType::marketing, sale, "z", "活动商品 (3.5) ", "共3种商品", "合计金额 ¥35.00", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The labels are read without showing the view, so the constructor has to fill them.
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
    // The price and the amount are masked, but the quantity stays readable and loses its sign: -2
    // shows as 2.
    EXPECT_EQ(pur.rows().first().columnTexts(), QStringList({QStringLiteral("件"), QStringLiteral("***"), QStringLiteral("2"),
                                                             QStringLiteral("***")}));
    EXPECT_EQ(pur.findChild<QLabel *>(QStringLiteral("billProductSum"))->text(), QStringLiteral("进货金额  ¥***"));
    CommonProductItemsView sale(BillType::sale, {cpiLine("z", 2, 20)});
    EXPECT_EQ(sale.rows().first().columnTexts(), QStringList({QStringLiteral("件"), QStringLiteral("10.00"), QStringLiteral("2"),
                                                              QStringLiteral("20.00")}));
    cpiMaySeeCost(true);
    // A new view is built after the right is granted; the test does not expect the earlier one to
    // update itself.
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
    // The line's own prc_digit wins over the setting: with 3 against a setting of 2, 1234.5678
    // shows as 1,234.568. The amount keeps two decimals even when the setting is 4.
    BillProductItem digits3 = cpiLine("z", 1, 1234.5, 1234.5678);
    digits3.prc_digit = 3;
    BillProductItem digits0 = cpiLine("z", 1, 1234.5, 1234.5678);
    // This line has no unit name, so the first column of the stocktake rows is empty. The other
    // columns are the book quantity, the counted quantity and the signed difference.
    BillProductItem even;
    even.current_qty = 5;
    even.actual_qty = 5;
    even.diff_qty = 0;
    BillProductItem less = even;
    less.actual_qty = 3.5;
    less.diff_qty = -1.5;
    BillProductItem more = even;
    // Three decimals tell the two roundings apart: the counted 6.259 rounds to 6.26, while the
    // difference 1.259 is cut to +1.25.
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
        // Saved for each case before the texts are made, since a row without its own digits reads
        // the setting.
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
    // Drags 80 pixels to the left from the middle of the row. The list is captured by reference,
    // so pointing lv at another table further down makes the same helper drag there.
    auto drag = [&lv](int row) {
        const QRect r = lv->visualRect(lv->model()->index(row, 0));
        QTest::mousePress(lv->viewport(), Qt::LeftButton, {}, r.center());
        // The move event is built by hand so that it reports the left button as held during the
        // move.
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
    // Ten pixels in from the right edge lies on the delete area that the slide uncovered. The
    // callback gets the row index, 0, and the row closes afterwards.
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
    // Uses the line's enable_edit and the cell's markReadOnly together.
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
    // The count runs on from the sale table above: one delete there and one here.
    EXPECT_EQ(removed.size(), 2);
}

// A name cut to two lines in the row is shown whole in the bubble over it.
TEST_F(CommonProductItemsTest, TheNameBubbleShowsTheWholeName)
{
    BillProductItem longName = cpiLine("z", 1, 10);
    longName.product_name = QStringLiteral("特级有机高山乌龙茶叶礼盒装五百克附赠茶具一套限量版本");
    QWidget window;
    window.resize(600, 400);
    auto *view = new CommonProductItemsView(BillType::sale, {longName}, QStringLiteral("z"), {}, 2, &window);
    // The view starts 100 pixels down, which leaves room in the window for the bubble above the
    // first row.
    view->setGeometry(0, 100, 600, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QListView *lv = view->listView();
    const QRect r = lv->visualRect(lv->model()->index(0, 0));
    // The name's rectangle is worked out from the row's rectangle, so both are in viewport
    // coordinates and can be used for taps as they are.
    const QRect name = BillProductItemCell::nameRect(r, BillType::sale);

    // A tap elsewhere on the row shows no bubble; a tap on the name shows it above the name.
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 20, r.center().y()));
    // The follower is not made until a name is tapped, so it is still null here.
    EXPECT_EQ(view->nameFollower(), nullptr);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, name.topLeft() + QPoint(10, 8));
    ASSERT_NE(view->nameFollower(), nullptr);
    QWidget *bubble = view->nameFollower()->bubble();
    ASSERT_NE(bubble, nullptr);
    auto *text = bubble->findChild<ICommonText *>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->plainText(), longName.product_name);
    const QPoint nameTop = lv->viewport()->mapTo(&window, name.topLeft());
    // Compares the bubble's bottom edge with the name's top, both mapped to the window, with one
    // pixel of tolerance.
    EXPECT_LE(bubble->mapTo(&window, QPoint(0, bubble->height())).y(), nameTop.y() + 1);
    // Any tap closes it.
    QTest::mouseClick(bubble->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    // Closing removes the bubble but keeps the follower, which is why it can still be called here.
    EXPECT_EQ(view->nameFollower()->bubble(), nullptr);
}

// The size tag ("550ml罐装") wraps to a second line (the row grows to hold it) and is cut there; the row is
// clear where it is not shaded.
TEST_F(CommonProductItemsTest, SpecTagTakesTwoLinesAndTheRowIsClear)
{
    BillProductItem shortSpec = cpiLine("z", 1, 10), longSpec = shortSpec;
    shortSpec.spec_detail_names = QStringLiteral("330ml罐装");
    longSpec.spec_detail_names = QString(80, QChar(0x7EA2)); // far more than two lines
    BillProductItemCell s, l;
    s.item = shortSpec;
    l.item = longSpec;
    EXPECT_EQ(s.specLines(900), QStringList{shortSpec.spec_detail_names});
    const QStringList lines = l.specLines(900);
    ASSERT_EQ(lines.size(), 2);
    // The second line ends in an ellipsis (U+2026), which shows that text was cut and did not
    // merely happen to fit.
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(s.height(900), BillProductItemCell::kHeight);
    EXPECT_GT(l.height(900), BillProductItemCell::kHeight);

    CommonProductItemsView view(BillType::sale, {shortSpec, longSpec}, QStringLiteral("z"), {});
    view.resize(900, 600);
    view.show();
    QListView *lv = view.listView();
    // The list should become exactly as tall as its two rows together. The heights are asked for
    // at the viewport's width, because the wrapping depends on it, and the wait allows for layout
    // that settles after show.
    EXPECT_TRUE(testkit::waitUntil([&] { return lv->height() == s.height(lv->viewport()->width()) + l.height(lv->viewport()->width()); }));
    EXPECT_EQ(lv->visualRect(lv->model()->index(1, 0)).height(), l.height(lv->viewport()->width()));

    QImage img(900, 200, QImage::Format_ARGB32);
    // Red stands for "not painted": a corner pixel that is still red after painting proves the row
    // drew no background there.
    img.fill(Qt::red);
    {
        // The painter lives in its own block so that it has finished with the image before a pixel
        // is read.
        QPainter p(&img);
        s.paint(p, QRect(0, 0, 900, BillProductItemCell::kHeight), 0);
    }
    EXPECT_EQ(img.pixelColor(3, 3), QColor(Qt::red));
    BillProductItemCell ro = s;
    ro.item.enable_edit = false;
    ro.markReadOnly = true;
    // Filled again so that the first painting cannot affect the second check.
    img.fill(Qt::red);
    {
        QPainter p(&img);
        ro.paint(p, QRect(0, 0, 900, BillProductItemCell::kHeight), 0);
    }
    EXPECT_NE(img.pixelColor(3, 3), QColor(Qt::red));
}

// Pictures for a person to look at, at both window sizes: <build>/pictures/bill_product_items_*.png,
// the name bubble open over the first line.
TEST_F(CommonProductItemsTest, PicturesAtBothWindowSizes)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    BillProductItem tea = cpiLine("z", 2, 199.6, 99.8);
    tea.product_name = QStringLiteral("特级有机高山乌龙茶叶礼盒装五百克附赠茶具一套限量版本纪念款");
    tea.bar_code = QStringLiteral("6901234567892");
    tea.spec_detail_names = QStringLiteral("500g,礼盒装");
    BillProductItem cola = cpiLine("z", 6, 18, 3);
    cola.product_name = QStringLiteral("可口可乐");
    cola.spec_code = QStringLiteral("KL-330");
    cola.spec_detail_names = QStringLiteral("330ml罐装,原味,冰镇,六连包,促销装,节日限定,红色经典款,附赠开瓶器,整箱二十四罐");
    // A return line with the STOP status, to bring a differently marked row into the picture.
    BillProductItem water = cpiLine("f", 1, 2, 2);
    water.product_name = QStringLiteral("矿泉水");
    water.product_status = QStringLiteral("STOP");
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        // The window is made anew for each size and owns the view, so no open bubble carries over
        // from one picture to the next.
        QWidget window;
        window.resize(size);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0xF2, 0xF3, 0xF5));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        auto *view = new CommonProductItemsView(BillType::sale, {tea, cola, water}, QStringLiteral("z"), {}, 2, &window);
        view->setGeometry(16, 16, size.width() - 32, size.height() - 32);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QListView *lv = view->listView();
        const QRect r = lv->visualRect(lv->model()->index(0, 0));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, BillProductItemCell::nameRect(r, BillType::sale).topLeft() + QPoint(10, 8));
        ASSERT_NE(view->nameFollower(), nullptr);
        ASSERT_NE(view->nameFollower()->bubble(), nullptr);
        testkit::spin(100);
        // The bubble lies inside the window, so grabbing the window takes it along. The width goes
        // into the file name, which keeps the two pictures apart: 1366 and 1920.
        const QImage shot = window.grab().toImage();
        EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/bill_product_items_%1.png").arg(size.width())));
    }
}

} // namespace
