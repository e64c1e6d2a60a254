/*
 * Checks the bottom button bar at a fixed width of 600: how the room is shared between summary and
 * buttons, which texts each page gets, and when the cart and its badge appear. Small helpers build
 * the button and summary records, and a wrapper shows the bar and collects the tags of tapped
 * buttons. The tag in the summary record and the page passed beside it together decide what is
 * shown. The remaining cases check the order of the JSON keys and the shadow, the latter by
 * sampling pixels around the bar.
 */
#include "ui/component/bar/i_bottom_button_bar.h"

#include "common/utils/i_date_time.h"
#include "test_support.h"
#include "ui/component/button/i_custom_button.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

ButtonSet button(const QString &text, const QString &tag) { return ButtonSet{text, {}, std::nullopt, std::nullopt, tag}; }

// Sets a tag because a default record carries "none", and with that tag the bar shows no summary
// at all.
BottomConfig config(double amt, double amt1 = 0, double kind = 0, double qty = 0)
{
    BottomConfig c;
    c.tag = QStringLiteral("bill");
    c.amt = amt;
    c.amt1 = amt1;
    c.kind = kind;
    c.qty = qty;
    return c;
}

// The tap callback captures this object, so a Bar has to stay where it was built; moving it would
// leave the callback writing to the old address.
struct Bar {
    std::unique_ptr<IBottomButtonBar> bar;
    QStringList taps;
    Bar(QList<ButtonSet> buttons, IBottomButtonBarArgs args = {})
    {
        bar = std::make_unique<IBottomButtonBar>(buttons, [this](const ButtonSet &b) { taps << b.tag; }, args);
        bar->resize(600, bar->height());
        bar->show();
    }
};

TEST(IBottomButtonBar, ButtonsOnlyWithoutASummary)
{
    Bar preview({button("预览", "preview")});
    ASSERT_EQ(preview.bar->buttons().size(), 1);
    EXPECT_EQ(preview.bar->height(), 78);
    // The button fills the width between margins of 16, so it is 568 wide. Its height of 50 under
    // the top margin of 16 leaves 12 below it in a bar of 78.
    EXPECT_EQ(preview.bar->buttons()[0]->geometry(), QRect(16, 16, 600 - 32, 50));
    QTest::mouseClick(preview.bar->buttons()[0], Qt::LeftButton);
    EXPECT_EQ(preview.taps, QStringList{"preview"});

    BottomConfig none = config(10);
    none.tag = QStringLiteral("none");
    Bar hidden({button("保存", "save")}, {.bottomConfig = none, .where = BottomBarWhere::saleEditPage});
    EXPECT_FALSE(hidden.bar->showsSummary());
    EXPECT_EQ(hidden.bar->buttons()[0]->width(), 600 - 32);
}

TEST(IBottomButtonBar, SummaryShareBesideOneOrTwoButtons)
{
    Bar one({button("结算", "pay")}, {.bottomConfig = config(1), .where = BottomBarWhere::saleEditPage});
    // The margins take 32 and the gap between summary and buttons 8, which leaves 560. Beside one
    // button the summary gets two thirds, 373 after integer division; beside two it gets half,
    // 280, and the buttons share the other 280 with a gap of 8, 136 each.
    const int room = 600 - 32 - 8;
    EXPECT_EQ(one.bar->summaryRect().width(), room * 2 / 3);
    EXPECT_EQ(one.bar->buttons()[0]->geometry().right(), 600 - 16 - 1);

    Bar two({button("挂单", "hold"), button("结算", "pay")}, {.bottomConfig = config(1), .where = BottomBarWhere::saleEditPage});
    EXPECT_EQ(two.bar->summaryRect().width(), room / 2);
    const QRect a = two.bar->buttons()[0]->geometry(), b = two.bar->buttons()[1]->geometry();
    EXPECT_EQ(b.left() - a.right() - 1, 8);
    EXPECT_NEAR(a.width(), b.width(), 1);
    // Taps: each button hands back its own record (different tags are not debounced together).
    IDateTime::setClockForTest({});
    QTest::mouseClick(two.bar->buttons()[0], Qt::LeftButton);
    QTest::mouseClick(two.bar->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(two.taps, (QStringList{"hold", "pay"}));
}

TEST(IBottomButtonBar, LinesByPage)
{
    // The page selects the labels, and the same two amounts read differently on each. On the
    // purchase page -3 is shown as 3.00, without its sign. Amounts get two decimals and thousands
    // separators, while a quantity drops trailing zeros, so 2.50 reads 2.5. The last row has empty
    // lines, yet its summary still counts as shown.
    const struct {
        BottomBarWhere where;
        BottomConfig cfg;
        const char *first, *second;
    } rows[] = {
        {BottomBarWhere::purEditPage, config(1234.5, 99), "应付: ￥ 1,234.50", "本次实付: ￥99.00"},
        {BottomBarWhere::purEditPage, config(-3), "应付: ￥ 3.00", "本次实付: ￥0.00"},
        {BottomBarWhere::saleEditPage, config(12, 1234567.891), "￥ 12.00", "已优惠￥1,234,567.89"},
        {BottomBarWhere::sorderEditPage, config(1, 5), "￥ 1.00", "订金: ￥5.00"},
        {BottomBarWhere::quoteEditPage, config(8), "报价: ￥ 8.00", ""},
        {BottomBarWhere::saleReturnPage, config(8), "￥ 8.00", ""},
        {BottomBarWhere::didChooseProductPage, config(8, 0, 3, 2.50), "￥ 8.00", "种类 3，数量 2.5"},
        {BottomBarWhere::purViaCodeProductPage, config(8), "", ""},
    };
    for (const auto &r : rows) {
        Bar b({button("保存", "save")}, {.bottomConfig = r.cfg, .where = r.where});
        EXPECT_EQ(b.bar->firstLineText(), QString::fromUtf8(r.first)) << enumName(r.where).toStdString();
        EXPECT_EQ(b.bar->secondLineText(), QString::fromUtf8(r.second)) << enumName(r.where).toStdString();
        EXPECT_TRUE(b.bar->showsSummary());
    }
    // On this page the sign is kept and extra decimals are cut, not rounded: -2.456 reads -2.45
    // and 8.059 reads 8.05.
    BottomConfig batch = config(-2.456);
    batch.qty = 10.5;
    batch.qty1 = 8.059;
    Bar pdd({button("确定", "ok")}, {.bottomConfig = batch, .where = BottomBarWhere::setPddBatchPage});
    EXPECT_EQ(pdd.bar->firstLineText(), "盈亏数量: -2.45");
    EXPECT_EQ(pdd.bar->secondLineText(), "库存数量 10.5，实际库存 8.05");
    // The first line's integer and decimals are separate runs at size 20.
    Bar pur({button("保存", "save")}, {.bottomConfig = config(1234.5), .where = BottomBarWhere::purEditPage});
    const QList<TextSet> &runs = pur.bar->firstLineRuns();
    // The runs are indexed next, so a wrong count has to stop the test here. The integer run
    // carries the leading space, and joined together the runs give the full first line.
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[2].text, " 1,234");
    EXPECT_EQ(runs[3].text, ".50");
    EXPECT_EQ(runs[3].fontSize, IFontSize::s20);
    EXPECT_EQ(runs[1].color->rgba(), IColors::c_assist_orange(Opa::p80).rgba());
}

TEST(IBottomButtonBar, CartBadge)
{
    const struct {
        double count;
        const char *badge;
    } rows[] = {{0, "0"}, {7, "7"}, {99, "99"}, {100, "99+"}, {1000, "99+"}};
    // 99 is the last count shown as it is; from 100 on the badge stays at "99+".
    for (const auto &r : rows)
        EXPECT_EQ(IBottomButtonBar::badgeOf(r.count), QString::fromUtf8(r.badge)) << r.count;
    // The badge comes from the quantity of 100 and not from the 2 kinds. The same record on
    // another page shows no cart, so the page alone decides that.
    Bar cart({button("选好了", "done")}, {.bottomConfig = config(5, 0, 2, 100), .where = BottomBarWhere::chooseProductPage});
    EXPECT_TRUE(cart.bar->showsCart());
    EXPECT_EQ(cart.bar->badgeText(), "99+");
    Bar noCart({button("选好了", "done")}, {.bottomConfig = config(5, 0, 2, 100), .where = BottomBarWhere::didChooseProductPage});
    EXPECT_FALSE(noCart.bar->showsCart());
}

TEST(IBottomButtonBar, RecordsWriteTheirKeysInOrder)
{
    const Json c = BottomConfig().toJson();
    std::vector<std::string> keys;
    for (auto it = c.begin(); it != c.end(); ++it)
        keys.push_back(it.key());
    // Compared as a list, so the order counts as well as the names. A JSON type that sorts its
    // keys would fail here, as "key" stands before "amt".
    EXPECT_EQ(keys, (std::vector<std::string>{"key", "amt", "amt1", "qty", "qty1", "kind", "amtPlace", "qtyPlace", "flag",
                                              "canSeePrice", "otherChild", "fullCustomChild", "tag", "currency"}));
    EXPECT_EQ(c["tag"], "none");
    const Json b = button("预览", "preview").toJson();
    // An unset key is written as null and not left out.
    EXPECT_TRUE(b["key"].is_null());
    EXPECT_EQ(b["tag"], "preview");
}

} // namespace

namespace {
// The bar's shadow falls to its lower right, outside the bar, and fades out.
TEST(IBottomButtonBar, ShadowFallsToTheLowerRight)
{
    struct Case {
        const char *name;
        bool isShadow;
    } cases[] = {{"shadow", true}, {"no_shadow", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        // On a white page any shadow shows as darkening, so the distance of a pixel's grey from
        // 255 measures its strength, and 0 means no shadow.
        pal.setColor(QPalette::Window, Qt::white);
        page.setPalette(pal);
        page.resize(700, 200);
        auto *bar = new IBottomButtonBar({button("保存", "save")}, {}, {.isShadow = c.isShadow}, &page);
        // Leaves free page around the bar on all sides; without it the shadow would fall outside
        // the grabbed picture.
        bar->setGeometry(40, 40, 600, bar->height());
        page.show();
        testkit::spin(1);
        const QImage shot = page.grab().toImage();
        const int below = 40 + bar->height();
        const auto dark = [&](int x, int y) { return 255 - qGray(shot.pixel(x, y)); };
        if (!c.isShadow) {
            EXPECT_EQ(dark(340, below + 4), 0);
            continue;
        }
        EXPECT_GT(dark(340, below + 4), dark(340, below + 12)); // fades with the distance
        EXPECT_GT(dark(340, below + 4), 0);
        EXPECT_GT(dark(40 + 600 + 4, 120), 0); // the right side too
        EXPECT_EQ(dark(340, below + 40), 0);
    }
}
} // namespace
