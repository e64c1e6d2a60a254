// Renders a sample page of the bars at the design size, for a person to look at:
// <build>/pictures/bars_sample_<w>x<h>.png
#include "common/style/i_colors.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_bottom_button_bar.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/bar/i_multi_select_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/text/i_common_text_view.h"

#include "test_support.h"
#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The menu type given to the vertical tab bar template. It is an aggregate, so {"收银设置"} fills the
// title directly.
struct Menu {
    QString title;
};

// Sets just the four fields the sample cells differ in; the others keep Filter's defaults. A cell
// that needs more, such as the date with its mark, is changed by the caller afterwards.
Filter barCell(const QString &name, const QString &tag, IconStyle style, FilterState state = FilterState::normal)
{
    Filter f;
    f.name = name;
    f.tag = tag;
    f.iconStyle = style;
    f.state = state;
    return f;
}

// The margins are zeroed so that the spacing of the surrounding layout alone sets the gaps.
QWidget *card(QWidget *child) { return ILayout::constrainedBoxBorderRadius(child, {.margin = QMargins()}); }

QWidget *caption(const QString &text)
{
    return new ICommonText(TextSet::normalSecondary(text), {});
}

// Builds the whole page and returns it without a parent, so the caller owns it. The two search
// bars the test asks about are handed out through the pointers, which are written unconditionally
// and so must not be null. Both bars belong to the page and are valid only as long as it lives.
QWidget *buildPage(ISearchBar **searchOut, ISearchBar **labelOut)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, IColors::c_background());
    page->setPalette(pal);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(IAppBar::navigationBar({}, {.tails = {NavBarItem{"add", QString("新增")},
                                                            NavBarItem{"export", QString("导出"), IColors::c_main_default()}},
                                                  .titleText = "商品列表"}));
    // A page's own title control keeps its size in the middle of the bar; each tail keeps its
    // 50-wide share, a longer text ("完成66") is cut.
    auto *ownTitle = new QLabel("自定义标题");
    ownTitle->setStyleSheet("background: #D8ECFF; padding: 2px 8px;");
    column->addWidget(IAppBar::navigationBar({}, {.appBarStyle = AppBarStyle::onlyNavBar,
                                                  .tails = {NavBarItem{"save", QString("保存")}, NavBarItem{"done66", QString("完成66")}},
                                                  .title = ownTitle}));

    // The two columns share the width 5 to 4. At 1366 wide, the margins (32) and the spacing (16)
    // leave 1318, so about 732 goes to the left and 586 to the right, as far as the minimum widths
    // of the contents allow.
    auto *body = new QHBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->setSpacing(16);

    // Left: the list page's bars.
    auto *left = new QWidget;
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 12);
    lv->setSpacing(10);
    // This bar carries text, and the test later expects its clear mark to be shown.
    auto *search = new ISearchBar({.hintText = "商品名称/条码/拼音", .text = "可口可乐",
                                   .onChanged = [](const QString &) {}, .onSubmitted = [](const QString &) {},
                                   .fillColor = Qt::white, .tailStyle = TailStyle::cancel});
    *searchOut = search;
    lv->addWidget(search);
    // Given labelText and no text, this bar is the one the test expects to be in label mode.
    auto *label = new ISearchBar({.backgroundColor = Qt::white, .labelText = "6901234567890",
                                  .onChanged = [](const QString &) {}, .onSubmitted = [](const QString &) {},
                                  .tailStyle = TailStyle::filter});
    *labelOut = label;
    lv->addWidget(label);
    lv->addWidget(new ISearchBar({.shapeStyle = ShapeStyle::oval, .backgroundColor = Qt::white, .hintText = "搜索会员",
                                  .onChanged = [](const QString &) {}, .onSubmitted = [](const QString &) {}}));
    auto *tabs = new ITabController(3, 1, page);
    auto *tabBar = new ITabBar({.controller = tabs, .tabs = ITextTab::of({"全部", "进行中", "已结束"})});
    lv->addWidget(card(tabBar));
    // Kept in a variable because barCell has no parameter for the mark.
    Filter date = barCell("今日 2024.05.01", "date", IconStyle::arrow);
    date.mark = "今日";
    // The selecting cell has to stay first: the test waits for the arrow at index 0 of this bar to
    // finish turning.
    lv->addWidget(new IFilterBar({.backgroundColor = Qt::white,
                                  .filters = filterRecords({barCell("全部分类", "category", IconStyle::triangle, FilterState::selecting),
                                                            barCell("销售单", "type", IconStyle::triangle), date,
                                                            barCell("筛选", "filter", IconStyle::filter)})}));
    lv->addWidget(new IFilterBar({.backgroundColor = Qt::white, .filters = filterRecords({barCell("批量操作", "batch", IconStyle::batch)})}));

    auto *segRow = new QHBoxLayout;
    segRow->setSpacing(16);
    TextStyleSet selected;
    selected.color = IColors::c_main_default();
    selected.fontWeight = WhatFontWeight::medium;
    ISlidingSegmentArgs<int> seg;
    seg.children = {{0, "进货"}, {1, "退货"}};
    seg.initialValue = 1;
    seg.look = {.selectedTextStyle = selected, .backgroundColor = IColors::c_black(Opa::p5), .thumbShadow = SegmentThumbShadow{}};
    segRow->addWidget(new ISlidingSegmentControl<int>(seg));
    ISlidingSegmentArgs<QString> seg2;
    seg2.children = {{"goods", "选商品"}, {"scan", "扫码"}, {"ai", "AI识别"}};
    seg2.look = {.selectedTextStyle = selected, .padding = QMargins(16, 8, 16, 8), .borderRadius = 18,
                 .backgroundColor = Qt::white, .thumbColor = IColors::c_main_default(Opa::p10), .thumbInset = 3};
    segRow->addWidget(new ISlidingSegmentControl<QString>(seg2));
    // The stretch takes the spare width, so the two segment controls stay at the left and are not
    // pulled apart.
    segRow->addStretch(1);
    lv->addLayout(segRow);

    lv->addWidget(caption("活动日期（每周）"));
    QList<MultiSelectFactor> days;
    const QStringList titles{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // The second value counts from 1 while the list counts from 0. The selected days[0], days[2]
    // and days[5] are thus 周一, 周三 and 周六, with the values "1", "3" and "6".
    for (int i = 0; i < 7; ++i)
        days.append({titles[i], QString::number(i + 1), ""});
    lv->addWidget(new IMultiSelectBar({.factors = days, .selectedFactors = {days[0], days[2], days[5]}}));
    // Takes up the spare height, which grows with the window, so the bars stay packed at the top.
    lv->addStretch(1);
    body->addWidget(left, 5);

    // Right: the settings hub's vertical tabs above three bottom bars.
    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    TextStyleSet tabText;
    tabText.fontSize = IFontSize::s17;
    // Copied after the size is set, so that selected and unselected tabs differ in colour only.
    TextStyleSet tabSelected = tabText;
    tabSelected.color = IColors::c_main_default();
    QList<QWidget *> pages;
    for (const char *t : {"收银设置的内容", "通用设置的内容", "会员设置的内容", "副屏设置的内容"}) {
        auto *p = new ICommonText(TextSet::normal(t), {.textAlign = Qt::AlignCenter});
        // A child widget paints no background of its own by default. Without this fill the white
        // set below would not show and the page's grey would come through.
        p->setAutoFillBackground(true);
        QPalette pp = p->palette();
        pp.setColor(QPalette::Window, Qt::white);
        p->setPalette(pp);
        pages.append(p);
    }
    // Menus and pages are two separate lists of four in the same order, 收银设置 beside 收银设置的内容 and so
    // on. An entry added to one needs its partner at the same place in the other.
    auto *vtabs = new IVerticalTabBar<Menu>({.selectedIndex = 1,
                                             .menus = {{"收银设置"}, {"通用设置"}, {"会员设置"}, {"副屏设置"}},
                                             .pages = pages,
                                             .look = {.selectedTabColor = IColors::c_main_default(Opa::p10),
                                                      .selectedTextStyle = tabSelected, .textStyle = tabText,
                                                      .backgroundColor = IColors::c_background(), .radius = 8}});
    // A fixed height keeps the tabs from taking the room that the three bottom bars below need.
    vtabs->setFixedHeight(240);
    right->addWidget(vtabs);
    // The bottom bars differ on purpose: this one shows two amounts for the sale page, the next an
    // amount with a kind and a quantity for the product page, and the last has no configuration at
    // all.
    BottomConfig sale;
    sale.tag = "bill";
    sale.amt = 1234.5;
    sale.amt1 = 20;
    right->addWidget(new IBottomButtonBar({ButtonSet{"挂单", {Qt::white}, std::nullopt, IColors::c_main_default(), "hold"},
                                           ButtonSet{"结算", {}, std::nullopt, std::nullopt, "pay"}},
                                          {}, {.bottomConfig = sale, .isShadow = false, .where = BottomBarWhere::saleEditPage}));
    BottomConfig cart;
    cart.tag = "bill";
    cart.amt = 86.4;
    cart.kind = 3;
    cart.qty = 120;
    right->addWidget(new IBottomButtonBar({ButtonSet{"选好了", {}, std::nullopt, std::nullopt, "done"}}, {},
                                          {.bottomConfig = cart, .isShadow = false, .where = BottomBarWhere::chooseProductPage}));
    right->addWidget(new IBottomButtonBar({ButtonSet{"预览", {}, std::nullopt, std::nullopt, "preview"}}, {}, {}));
    right->addStretch(1);
    body->addLayout(right, 4);
    // With the only stretch in the column, the body takes all the height left below the two
    // navigation bars.
    column->addLayout(body, 1);
    return page;
}

// Builds a new page for each window size, waits for the filter arrow to settle, checks a few
// states that a picture alone would not prove, and then saves the picture.
TEST(BarsPicture, SamplePageAtBothSizes)
{
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        ISearchBar *search = nullptr, *label = nullptr;
        // The owner frees the page with its children at the end of each round, also when an ASSERT
        // leaves the test early. The search and label pointers must not be used after that.
        std::unique_ptr<QWidget> page(buildPage(&search, &label));
        page->resize(size);
        page->show();
        page->activateWindow();
        // Focus is asked for after the window is shown and activated, because a field has the
        // keyboard focus only in the active window.
        search->field()->setFocus();
        // The page holds two filter bars. The wait below needs the one with the selecting filter,
        // which buildPage adds first.
        IFilterBar *filters = page->findChild<IFilterBar *>();
        ASSERT_NE(filters, nullptr);
        // The selected filter's arrow has turned up.
        EXPECT_TRUE(testkit::waitUntil([&] { return filters->iconTurn(0) == 0.5; }, 2000));
        testkit::spin(100);
        EXPECT_TRUE(search->isClearShown());
        EXPECT_TRUE(label->isLabelMode());
        // buildPage does not hand this label out, so it is looked up by its text. Changing the
        // text there means changing it here too.
        QLabel *ownTitle = nullptr;
        for (QLabel *l : page->findChildren<QLabel *>())
            if (l->text() == "自定义标题")
                ownTitle = l;
        ASSERT_NE(ownTitle, nullptr);
        // The label's centre is mapped into page coordinates and compared with the middle of the
        // window, 683 at 1366 wide and 960 at 1920, give or take 2 pixels for rounding. The
        // navigation bar spans the full page because the column has no margins.
        EXPECT_NEAR(ownTitle->mapTo(page.get(), ownTitle->rect().center()).x(), size.width() / 2, 2);
        const QImage shot = page->grab().toImage();
        // A grab is measured in device pixels, so this holds only at a device pixel ratio of 1.
        EXPECT_EQ(shot.size(), size);
        const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/bars_sample_%1x%2.png").arg(size.width()).arg(size.height())));
    }
}

} // namespace
