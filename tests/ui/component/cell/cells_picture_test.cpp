// Renders the form rows on a settings-like page, with a choice row's card open, for a person to
// look at: <build>/pictures/cells_sample.png
#include "common/style/i_colors.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/cell/i_setting_arrow_cell.h"
#include "ui/component/cell/i_switcher_cell.h"

#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include "pictures.h"

namespace {

// Takes UTF-8 literals and sets the text and tag only; the other fields keep their defaults.
FilterChecker option(const char *text, const char *tag)
{
    FilterChecker c;
    c.text = QString::fromUtf8(text);
    c.tag = QString::fromUtf8(tag);
    return c;
}

// Declared ahead because the test that calls it comes before the definition.
void drawRows(QSize size, const QString &file);

// At both window sizes: the rows, the choice card open, a caret in the goods-name field.
TEST(CellsPicture, RowsOnAPage)
{
    struct Size {
        QSize size;
        const char *file;
    } sizes[] = {{{1366, 768}, "cells_sample.png"}, {{1920, 1080}, "cells_sample_1920x1080.png"}};
    for (const Size &sz : sizes)
        drawRows(sz.size, QString::fromLatin1(sz.file));
}

// Builds the page, opens the choice card with a real click, puts the caret in the goods-name field
// and saves what is then on the page. The order matters, since the click needs a finished layout
// and the picture needs both the card and the caret.
void drawRows(QSize size, const QString &file)
{
    // The hooks are shared by the whole process, so this replacement stays in force until the last
    // line of the function puts them back.
    FrameworkHooks::instance().hideKeyboard = [] {};
    // The page lives on the stack, and the rows created with new become its children through the
    // layouts, so they are freed when the function returns.
    QWidget page;
    page.resize(size);
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, IColors::c_background());
    page.setPalette(pal);
    auto *h = new QHBoxLayout(&page);
    h->setContentsMargins(16, 16, 16, 16);
    h->setSpacing(16);

    auto *left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(new INormalInputCell({.title = QStringLiteral("手机号"), .showRedStar = true, .showSeparator = true,
                                          .hintText = QStringLiteral("请输入手机号")}));
    left->addWidget(new INumberInputCell({.title = QStringLiteral("初始余额"),
                                          .field = {.text = QStringLiteral("100.00"), .hintSymbol = QStringLiteral("￥"),
                                                    .textAlign = Qt::AlignRight}}));
    left->addWidget(new IAddSubInputCell({.title = QStringLiteral("默认打印份数"), .leadWidth = 160,
                                          .field = {.text = QStringLiteral("1")}}));
    left->addWidget(new IArrowChooseCell({.title = QStringLiteral("单位"), .content = QStringLiteral("斤")}));
    left->addWidget(new IArrowChooseCell({.title = QStringLiteral("分类"), .hintText = QStringLiteral("请选择分类")}));
    left->addWidget(new ISwitcherCell({.title = QStringLiteral("收银抹零"), .value = true}));
    left->addWidget(new ISwitcherCell({.title = QStringLiteral("开启收款语音播报"), .value = false}));
    left->addWidget(new ISettingArrowCell({.title = QStringLiteral("小票设置"), .subtitle = QStringLiteral("纸张宽度、打印内容"),
                                           .value = QStringLiteral("80mm")}));
    left->addWidget(new IOnlyShowTextCell({.title = QStringLiteral("收银员："), .value = QStringLiteral("张三"),
                                           .padding = QMargins(16, 8, 16, 8)}));
    left->addWidget(new ICheckCell({.title = QStringLiteral("隐藏作废单据"), .selected = true}));
    left->addStretch(1);
    // Both columns have a stretch of 1. At 1366 wide, the margins and the spacing take 48, which
    // leaves 659 for each if the contents allow it.
    h->addLayout(left, 1);

    // A widget and not a bare layout like the left column, because a layout cannot paint the white
    // ground. The left rows stand on the page's own colour.
    auto *right = new QWidget;
    right->setAutoFillBackground(true);
    QPalette white = right->palette();
    white.setColor(QPalette::Window, Qt::white);
    right->setPalette(white);
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(16, 16, 16, 16);
    rv->setSpacing(16);
    rv->addWidget(new HDNormalInputCell({.title = QStringLiteral("会员名称"), .showRedStar = true,
                                         .hintText = QStringLiteral("请输入会员名称")}));
    rv->addWidget(new HDNumberInputCell(QMargins(), QMargins(), {}, {.title = QStringLiteral("零售价"),
                                                                    .text = QStringLiteral("12.50")}));
    // The chosen option is built anew with the same text and tag as the second checker; it is not
    // the same object.
    auto *choice = new ISelectiveCell({option("按重量", "weight")},
                                      {.title = QStringLiteral("计价方式"), .showRedStar = true,
                                       .checkers = {option("按数量", "count"), option("按重量", "weight"),
                                                    option("按箱", "box")},
                                       .onTapAdd = [] {}});
    rv->addWidget(choice);
    auto *goodsName = new HDInputDropdownCell({}, 400, 400, false, QStringLiteral("红富士苹果"), {}, {});
    rv->addWidget(goodsName);
    rv->addStretch(1);
    h->addWidget(right, 1);

    page.show();
    // Delivers the pending layout requests at once, so the rows have their final places before the
    // click is aimed at the value box.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testkit::spin(250);
    QTest::mouseClick(choice->valueBox(), Qt::LeftButton);
    testkit::spin(300);
    EXPECT_TRUE(choice->isCardOpen());
    // The flash time is a setting of the whole application, so the old value is kept to be
    // restored after the picture.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of 0 stops the blinking. Otherwise the caret would be in the picture or not,
    // depending on the moment of the grab.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    page.activateWindow();
    // Done after the click on the choice row, which could otherwise take the focus away again.
    goodsName->editor()->setFocus(Qt::OtherFocusReason);
    // Lets the activation and focus events arrive before the page is drawn.
    QCoreApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    // An EXPECT and not an ASSERT, so that a failed save still reaches the two lines that restore
    // the shared settings. The grab draws the page and its child widgets only, so a card in a
    // window of its own would be absent from the picture.
    EXPECT_TRUE(testkit::savePicture(page.grab().toImage(), dir + "/" + file));
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
    // Resets every hook to its default, not just the one replaced above.
    FrameworkHooks::instance() = FrameworkHooks();
}

} // namespace
