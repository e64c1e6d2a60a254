/*
 * Puts five kinds of display row on screen and checks what they show and how they answer taps. A
 * test fills in an argument struct, hands the new row to shown(), which sizes it and settles its
 * layout, and then reads child views, geometry and colours or clicks on parts of the row.
 * Callbacks write to local counters and lists, which are declared before the row so that they
 * outlive it.
 */
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/component/cell/i_setting_arrow_cell.h"
#include "ui/component/cell/i_switcher_cell.h"

#include "common/helper_center/process_state.h"
#include "common/style/i_colors.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"

#include "test_support.h"

#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Takes ownership of a row just made with new and returns it shown and laid out. The height is the
// size hint asked for before the new width is set.
template <typename W>
std::unique_ptr<W> shown(W *w, int width = 600)
{
    w->resize(width, w->sizeHint().height());
    w->show();
    // Qt posts layout changes as events. Delivering the pending ones here settles child positions
    // before a test reads geometry or clicks at a point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return std::unique_ptr<W>(w);
}

TEST(IArrowChooseCell, StatusDecidesArrowTapAndPreset)
{
    struct Row {
        CellStatus status;
        const char *content;
        bool arrow;
        bool taps;
        QColor color;
    };
    // Enable and normal share a text colour, so the colour alone does not tell a row that takes
    // taps from one that does not. An enabled row with empty content falls back to the hint in the
    // hint colour and keeps its arrow and its tap.
    const Row rows[] = {
        {CellStatus::enable, "A", true, true, TextSet::enable("A").color.value()},
        {CellStatus::enable, "", true, true, IColors::c_text_hint()},
        {CellStatus::normal, "A", false, false, TextSet::enable("A").color.value()},
        {CellStatus::disable, "A", false, false, TextSet::disable("A").color.value()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(enumName(row.status).toStdString() + " '" + row.content + "'");
        int taps = 0;
        auto cell = shown(new IArrowChooseCell({.title = QStringLiteral("单位"), .content = QString::fromUtf8(row.content),
                                                .hintText = QStringLiteral("查看详情"), .onTap = [&] { ++taps; },
                                                .cellStatus = row.status}));
        EXPECT_EQ(cell->arrow() != nullptr, row.arrow);
        EXPECT_EQ(cell->valueView()->plainText(), *row.content ? QString::fromUtf8(row.content) : QStringLiteral("查看详情"));
        EXPECT_EQ(cell->valueView()->spans()[0].style.color, row.color);
        // Two clicks in different places: one on the box, 5 below its top, the other at the centre
        // of the value view. A total of exactly 2 shows that both places report and that a click
        // on the value is not counted a second time for the box.
        QTest::mouseClick(cell->box(), Qt::LeftButton, {}, QPoint(cell->box()->width() / 2, 5));
        QTest::mouseClick(cell->valueView(), Qt::LeftButton);
        EXPECT_EQ(taps, row.taps ? 2 : 0);
    }
}

TEST(IArrowChooseCell, SeparatorNegativePaddingAndStyles)
{
    auto cell = shown(new IArrowChooseCell({.title = QStringLiteral("分类"), .titleStyle = TextStyleSet{.color = IColors::c_text_red()},
                                            .content = QStringLiteral("水果"), .showSeparator = true,
                                            .padding = QMargins(12, 16, 20, 16)}));
    ASSERT_NE(cell->separator(), nullptr);
    EXPECT_EQ(cell->separator()->lineRect().left(), 12);
    // The line keeps the row's own side padding: a separator 600 wide has its line from 12 to 580.
    EXPECT_EQ(cell->separator()->lineRect().right(), cell->separator()->width() - 20);
    EXPECT_EQ(cell->titleView()->spans()[0].style.color, IColors::c_text_red());
    // checkPadding() returns the fault as text, and an empty string when the margins are
    // acceptable; zero margins pass.
    EXPECT_EQ(IArrowChooseCell::checkPadding(QMargins(-1, 0, 0, 0)), QStringLiteral("padding.left最小为0.0"));
    EXPECT_TRUE(IArrowChooseCell::checkPadding(QMargins()).isEmpty());

    // Made with a negative left padding, the row reports the program's fault.
    QStringList faults;
    // The handler has to be in place before the row is made, because the fault is raised while the
    // row is built and shown. It is cleared straight afterwards, since it writes to a local list
    // that it would otherwise outlive.
    ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
    auto bad = shown(new IArrowChooseCell({.title = QStringLiteral("分类"), .padding = QMargins(-4, 16, 16, 16)}));
    ProcessState::setFaultHandler({});
    EXPECT_EQ(faults, QStringList{QStringLiteral("padding.left最小为0.0")});
}

// A rounded switch row clips what it holds to its shape; square rows clip nothing.
TEST(ISwitcherCell, RoundedRowClipsToItsShape)
{
    for (double radius : {0.0, 12.0}) {
        auto cell = shown(new ISwitcherCell({.title = QStringLiteral("收银抹零"), .value = true, .radius = radius}));
        auto *box = cell->findChild<ICellBox *>();
        ASSERT_NE(box, nullptr);
        // A widget without a mask gives an empty region, which in Qt means that nothing is
        // clipped.
        const QRegion mask = box->mask();
        if (radius == 0) {
            EXPECT_TRUE(mask.isEmpty());
            continue;
        }
        ASSERT_FALSE(mask.isEmpty());
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));                  // the corner is cut away
        EXPECT_TRUE(mask.contains(box->rect().center()));
        EXPECT_FALSE(mask.contains(QPoint(box->width() - 1, 0)));
    }
}

TEST(ISwitcherCell, SwitchRule)
{
    // reported holds the values passed to onChanged, so a case fixes both how many calls come and
    // what they say. In the first case a tap on a switch that is on reports false, yet the switch
    // stays on.
    struct Row {
        bool changeValueNow, enable, value;
        QList<bool> reported;
        bool shownAfterTap;
    };
    const Row rows[] = {
        {false, true, true, {false}, true},  // the owner decides
        {true, true, true, {false}, false},  // flips at once
        {true, false, true, {}, true},       // does not react
        {false, false, false, {}, false},
    };
    for (const Row &row : rows) {
        QList<bool> reported;
        // The arguments are kept in a variable because the same set goes to rebuild() further
        // down. In the second case the switch shows false after the tap, and the rebuild with
        // value true brings it back.
        ISwitcherCellArgs args{.title = QStringLiteral("收银抹零"), .value = row.value, .changeValueNow = row.changeValueNow,
                               .enable = row.enable, .onChanged = [&](bool v) { reported << v; }};
        auto cell = shown(new ISwitcherCell(args));
        EXPECT_EQ(cell->shownValue(), row.value);
        QTest::mouseClick(cell->switcher(), Qt::LeftButton);
        EXPECT_EQ(reported, row.reported);
        EXPECT_EQ(cell->shownValue(), row.shownAfterTap);
        // A rebuild with the owner's (old) value shows it again.
        cell->rebuild(args);
        EXPECT_EQ(cell->shownValue(), row.value);
    }
    // Without enable the switch is drawn as it is with it: it only stops reacting.
    for (const bool on : {true, false}) {
        auto live = shown(new ISwitcherCell({.title = QStringLiteral("收银抹零"), .value = on, .enable = true}));
        auto still = shown(new ISwitcherCell({.title = QStringLiteral("收银抹零"), .value = on, .enable = false}));
        EXPECT_EQ(live->switcher()->grab().toImage(), still->switcher()->grab().toImage()) << on;
    }
}

TEST(ISettingArrowCell, SubtitlePaddingValueAndTap)
{
    int taps = 0;
    auto plain = shown(new ISettingArrowCell({.title = QStringLiteral("小票设置"), .onTap = [&] { ++taps; }}));
    auto described = shown(new ISettingArrowCell({.title = QStringLiteral("小票设置"), .subtitle = QStringLiteral("打印内容"),
                                                  .value = QStringLiteral("80mm")}));
    EXPECT_EQ(plain->subtitleView(), nullptr);
    // The value view exists even without a value and is just empty, while the subtitle view is not
    // made at all.
    EXPECT_TRUE(plain->valueView()->plainText().isEmpty());
    ASSERT_NE(described->subtitleView(), nullptr);
    EXPECT_EQ(described->subtitleView()->spans()[0].style.color, IColors::c_black(Opa::p40));
    EXPECT_EQ(described->valueView()->spans()[0].style.color, IColors::c_black(Opa::p80));
    EXPECT_LE(described->valueView()->maximumWidth(), int(1366 * 0.6));
    EXPECT_EQ(plain->titleView()->y(), 20);
    EXPECT_EQ(described->titleView()->y(), 12);
    QTest::mouseClick(plain->titleView(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST(IOnlyShowTextCell, TitleAndWrappingValue)
{
    auto cell = shown(new IOnlyShowTextCell({.title = QStringLiteral("备注："), .value = QStringLiteral("很长的备注文字").repeated(20),
                                             .valueStyle = TextStyleSet{.fontSize = IFontSize::s16}}), 400);
    EXPECT_EQ(cell->titleView()->plainText(), QStringLiteral("备注："));
    EXPECT_EQ(cell->valueView()->spans()[0].style.fontSize, 16);
    // Seven characters repeated 20 times make 140, far too many for one line of 300, so a wrapping
    // view has to ask for more than two title heights.
    EXPECT_GT(cell->valueView()->heightForWidth(300), cell->titleView()->height() * 2);
}

TEST(ICheckCell, BoxAndTitleReportTheOppositeOnlyWhenEnabled)
{
    // The row starts selected, so a tap reports false. The second tap reports false again rather
    // than true, because the row does not flip its own state: it reports the opposite of the value
    // it was given.
    for (bool enable : {true, false}) {
        QList<bool> reported;
        auto cell = shown(new ICheckCell({.title = QStringLiteral("隐藏作废单据"), .selected = true, .enable = enable,
                                          .onTap = [&](bool v) { reported << v; }}));
        EXPECT_EQ(cell->titleView()->spans()[0].style.fontSize, 17);
        QTest::mouseClick(cell->checkBox(), Qt::LeftButton);
        QTest::mouseClick(cell->titleView(), Qt::LeftButton);
        EXPECT_EQ(reported, enable ? QList<bool>({false, false}) : QList<bool>());
    }
}

// Only the box and the title take taps: the padding and the gap between them do not.
TEST(ICheckCell, PaddingAndGapTakeNoTaps)
{
    QList<bool> reported;
    auto cell = shown(new ICheckCell({.title = QStringLiteral("充值赠送"), .selected = false, .enable = true,
                                      .onTap = [&](bool v) { reported << v; }, .width = 300,
                                      .padding = QMargins(10, 10, 10, 10)}));
    const QPoint gap((cell->checkBox()->geometry().right() + cell->titleView()->geometry().left()) / 2,
                     cell->titleView()->geometry().center().y());
    // QTest delivers these clicks to the cell itself, not to the child under the point, so the
    // cell has to judge the position. The first and last points lie 3 from a corner, inside the
    // padding of 10.
    for (const QPoint at : {QPoint(3, 3), gap, QPoint(cell->width() - 3, cell->height() - 3)})
        QTest::mouseClick(cell.get(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(reported.isEmpty());
    QTest::mouseClick(cell.get(), Qt::LeftButton, {}, cell->titleView()->geometry().center());
    EXPECT_EQ(reported, QList<bool>({true}));
}

} // namespace
