// Renders a sample page of the controls at the design size, for a person to look at:
// <build>/pictures/controls_sample.png
#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/toast_view.h"
#include "ui/component/toast/loading/loading_manager.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <gtest/gtest.h>
#include "pictures.h"

namespace {

// Builds one list row 56 high. The name carries the only stretch factor, so it takes the width
// that the check box, mark and price leave over.
QWidget *goodsRow(const QString &name, const QString &price, MarkStyle mark, bool selected, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 0, 16, 0);
    h->setSpacing(10);
    h->addWidget(new ICheckBox({.selected = selected}, row));
    // One line with an ellipsis is asked for because names vary in length; the third sample row
    // has a name long enough to try this out.
    h->addWidget(new ICommonText(TextSet::normal(name), {.overflow = TextOverflow::ellipsis, .maxLines = 1}, row), 1);
    h->addWidget(new IMark({.markStyle = mark}, row));
    h->addWidget(new ICommonText(TextSet::medium(price, {.color = IColors::c_text_red()}), {}, row));
    row->setFixedHeight(56);
    return row;
}

// Returns a page without a parent, so the caller has to take ownership. Its three columns have
// stretch 5, 4 and 3. At 1366 wide, 32 of margins and 32 of gaps leave 1302, or 108.5 per share:
// about 542, 434 and 325, as long as no column's minimum size asks for more.
QWidget *buildSamplePage()
{
    auto *page = new QWidget;
    // A plain widget inside another one does not paint its palette's Window colour unless auto
    // fill is on, so the palette change below depends on this.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, IColors::c_background());
    page->setPalette(pal);
    auto *grid = new QHBoxLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);

    // Left card: a list with title, search highlight, rows, marks and lines.
    auto *list = new QWidget;
    auto *lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 8, 0, 8);
    lv->setSpacing(0);
    lv->addWidget(new ICommonText(TextSet::navigationTitle("商品列表"), {.textAlign = Qt::AlignHCenter}));
    lv->addSpacing(8);
    OnlyRichSet rich;
    // The highlighted word occurs twice in the text below, inside a longer name and at the start
    // of another, so the picture shows how repeated matches are treated.
    rich.highLights = {HighLightSet::highLight("苹果")};
    auto *hl = new ICommonText(TextSet::normal("搜索结果：红富士苹果 5 斤装，苹果汁"), {.whatText = WhatText::rich, .onlyRichSet = rich});
    hl->setContentsMargins(16, 0, 16, 0);
    auto *hlBox = new QHBoxLayout;
    hlBox->setContentsMargins(16, 0, 16, 0);
    hlBox->addWidget(hl);
    lv->addLayout(hlBox);
    lv->addSpacing(8);
    // Each row has a different mark, and the first and fifth are selected, so both check box
    // states appear. The texts are plain UTF-8 literals that become QString when passed to
    // goodsRow.
    const struct {
        const char *name, *price;
        MarkStyle mark;
        bool selected;
    } rows[] = {{"农夫山泉饮用天然水 550ml", "￥2.00", MarkStyle::newCreate, true},
                {"红富士苹果（特级）", "￥12.80", MarkStyle::memberPrc, false},
                {"蒙牛纯牛奶 250ml×24 盒整箱装 限时特惠超长名称测试省略号", "￥65.00", MarkStyle::batch, false},
                {"康师傅红烧牛肉面", "￥4.50", MarkStyle::stop, false},
                {"可口可乐 330ml", "￥3.00", MarkStyle::current, true},
                {"百岁山矿泉水", "￥3.50", MarkStyle::shelf, false}};
    for (const auto &r : rows) {
        lv->addWidget(goodsRow(r.name, r.price, r.mark, r.selected, list));
        // The indents of 16 match the side margins of goodsRow, so a line starts and ends level
        // with the row's contents. The last row gets a line as well.
        lv->addWidget(new ILineSolid({.lineSet = {.indent = 16, .endIndent = 16}}, list));
    }
    auto *hintRow = new QHBoxLayout;
    hintRow->setContentsMargins(16, 8, 16, 0);
    hintRow->addWidget(new ICommonText(TextSet::hint("提示文字 hint")));
    hintRow->addWidget(new ICommonText(TextSet::disable("不可用 disable")));
    hintRow->addWidget(new ICommonText(TextSet::readOnly("只读 readOnly")));
    hintRow->addWidget(new ICommonText(TextSet::normalSecondary("次要文字")));
    lv->addLayout(hintRow);
    // Takes up the spare height, so the rows stay packed at the top and are not spread over the
    // card.
    lv->addStretch(1);
    // With zero margins passed for the card, the gap to the next column comes from the page
    // layout's spacing of 16.
    grid->addWidget(ILayout::constrainedBoxBorderRadius(list, {.margin = QMargins()}), 5);

    // Middle card: buttons.
    auto *buttons = new QWidget;
    auto *bv = new QGridLayout(buttons);
    bv->setContentsMargins(16, 16, 16, 16);
    bv->setHorizontalSpacing(12);
    bv->setVerticalSpacing(12);
    // The last four numbers are row, column, row span and column span: the title covers both
    // columns of row 0, and the buttons fill rows 1 to 4 in pairs.
    bv->addWidget(new ICommonText(TextSet::medium("按钮", {.fontSize = IFontSize::title})), 0, 0, 1, 2);
    // Designated initialisers have to follow the order in which the fields are declared. Fields
    // left out keep their defaults, so each button names only what differs.
    bv->addWidget(new ICustomButton({.text = "收款"}), 1, 0);
    bv->addWidget(new ICustomButton({.text = "取消", .backgroundColors = {Qt::white}}), 1, 1);
    bv->addWidget(new ICustomButton({.text = "确定", .enable = false}), 2, 0);
    bv->addWidget(new ICustomButton({.text = "停用", .backgroundColors = {Qt::white}, .enable = false}), 2, 1);
    bv->addWidget(new ICustomButton({.text = "返回", .icon = IImage::mineBack(Qt::white), .corner = ICorner::onlyLeft}), 3, 0);
    bv->addWidget(new ICustomButton({.text = "更多", .icon = IImage::mine3PointHorizontal(), .iconPosition = IconPosition::right,
                                     .backgroundColors = {Qt::white}, .borderColor = IColors::c_border_color()}),
                  3, 1);
    // The label's colour is set apart from the icon's, which goes to mineClose directly; to
    // recolour this button, change both.
    TextStyleSet whiteLabel;
    whiteLabel.color = IColors::c_white();
    whiteLabel.fontSize = IFontSize::button;
    // With the icon above the label the content is two lines tall, hence the explicit height of
    // 72.
    bv->addWidget(new ICustomButton({.text = "关闭", .textStyleSet = whiteLabel, .icon = IImage::mineClose(Qt::white),
                                     .iconPosition = IconPosition::top,
                                     .backgroundColors = {IColors::c_assist_orange(), IColors::c_assist_orange(Opa::p60)},
                                     .height = 72}),
                  4, 0);
    bv->addWidget(new ICustomButton({.text = "选择", .icon = IImage::assetSvg("icon_drop_down_shap", {.iconSize = QSizeF(16, 16)}),
                                     .iconPosition = IconPosition::fixedEnd, .backgroundColors = {Qt::white},
                                     .borderColor = IColors::c_border_color(), .padding = QMargins(12, 0, 12, 0)}),
                  4, 1);
    // Selected and unselected boxes come in pairs, first as circles and then disabled in the
    // default icon style, followed by three marks.
    auto *checks = new QHBoxLayout;
    checks->addWidget(new ICheckBox({.selected = true, .iconStyle = CheckIconStyle::circle}));
    checks->addWidget(new ICheckBox({.selected = false, .iconStyle = CheckIconStyle::circle}));
    checks->addWidget(new ICheckBox({.selected = true, .enable = false}));
    checks->addWidget(new ICheckBox({.selected = false, .enable = false}));
    // The custom style gets its colours, font size and text from here, while the disc mark below
    // passes only its text and the noActive mark passes nothing but its style.
    MarkSet ms;
    ms.backgroundColor = IColors::c_assist_orange(Opa::p10);
    ms.borderColor = IColors::c_assist_orange();
    ms.textColor = IColors::c_assist_orange();
    ms.fontSize = IFontSize::s12;
    checks->addWidget(new IMark({.markStyle = MarkStyle::custom, .text = "自定义", .markSet = ms}));
    checks->addWidget(new IMark({.markStyle = MarkStyle::disc, .text = "8.8折"}));
    checks->addWidget(new IMark({.markStyle = MarkStyle::noActive}));
    checks->addStretch(1);
    bv->addLayout(checks, 5, 0, 1, 2);
    // Row 6 holds no widget; as the only row with stretch it absorbs the spare height and keeps
    // the rows above together.
    bv->setRowStretch(6, 1);
    grid->addWidget(ILayout::constrainedBoxBorderRadius(buttons, {.margin = QMargins()}), 4);

    // Right column: empty and failure views.
    auto *right = new QVBoxLayout;
    right->setSpacing(16);
    // Both views have stretch 1, so they share the height equally: 768 less 32 of margins and 16
    // of spacing leaves 720, or 360 each.
    right->addWidget(ILayout::constrainedBoxBorderRadius(new IEmptyView({.icon = "icon_none_product"}), {.margin = QMargins()}), 1);
    // The retry callback does nothing, since the page is only drawn and nothing here presses the
    // button.
    right->addWidget(ILayout::constrainedBoxBorderRadius(new IBadNetworkView({.onRetry = [] {}}), {.margin = QMargins()}), 1);
    grid->addLayout(right, 3);
    return page;
}

// Takes two pictures of one page, first with a toast and then with the loading view. Only the
// first picture's size and the success of both saves are checked; how the controls look is left to
// the viewer.
TEST(ControlsPicture, SamplePageAt1366x768)
{
    installToastViews(); // as the start-up does: this area does not link it
    // The test owns the returned root, which is destroyed when the scope ends.
    std::unique_ptr<QWidget> root(LoadingManager::builder(buildSamplePage()));
    root->resize(1366, 768);
    root->show();
    IToast::showToast("保存成功");
    // Gives the event loop a turn so that layout and the toast are in place before the grab.
    testkit::spin(50);
    const QImage shot = root->grab().toImage();
    // grab() returns device pixels, so this equality holds at a device pixel ratio of 1.
    EXPECT_EQ(shot.size(), QSize(1366, 768));
    // The folder sits beside the one holding the test program: run from build/bin, it is
    // build/pictures. mkpath creates missing parents and accepts a folder that already exists.
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(shot, dir + "/controls_sample.png"));

    IToast::showLoading();
    testkit::spin(50);
    EXPECT_TRUE(testkit::savePicture(root->grab().toImage(), dir + "/controls_loading.png"));
    // Takes the loading view down while root still exists.
    LoadingManager::dismiss();
}

} // namespace
