/*
 * Opens two bottom sheets, a chooser with a current item and a menu with a cancel row, and checks
 * height, highlighting and what a tap reports. Each sheet is shown as a route, laid out, then
 * found under the route's widget. A tap pops the sheet first and calls back afterwards, so
 * callbacks record the navigator depth to prove the order. Tests settle before they conclude that
 * a callback did not come.
 */
#include "ui/component/dialog/i_common_sheet_chooser.h"
#include "ui/component/dialog/i_common_sheet_menus.h"

#include "common/style/i_colors.h"
#include "dialog_fixture.h"
#include "ui/component/text/i_common_text_view.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

class Sheets : public DialogFixture {};

// Ids are the row numbers as text, so items(3) yields "0", "1" and "2". Separate calls build equal
// but distinct lists.
QList<Chooser> items(int n)
{
    QList<Chooser> list;
    for (int i = 0; i < n; ++i)
        list << Chooser{QString::number(i), QStringLiteral("选项%1").arg(i)};
    return list;
}

TEST_F(Sheets, ChooserCallsBackOnlyForAnotherItemAfterClosing)
{
    // Row 1 is the current item and row 2 is another one; both close the sheet, but the callback
    // is due for row 2 alone.
    for (int pick : {1, 2}) {
        SCOPED_TRACE(pick);
        QList<QString> chosen;
        int depthAtCall = -1, closed = 0;
        Route *r = ICommonSheetChooser::show(items(3)[1], items(3),
                                             [&](const Chooser &c) {
                                                 chosen << c.id;
                                                 depthAtCall = main->depth();
                                             },
                                             QStringLiteral("选择纸张"), std::nullopt, [&] { ++closed; });
        layout();
        auto *sheet = r->widget()->findChild<ICommonSheetChooser *>();
        ASSERT_NE(sheet, nullptr);
        // A 50 pixel bar, three rows of 56 and 20 at the bottom make 238, below the half-window
        // limit.
        EXPECT_EQ(sheet->height(), 50 + 3 * 56 + 20);
        tap(sheet->rows()[pick]);
        EXPECT_EQ(main->depth(), 1);
        settle();
        EXPECT_EQ(closed, 1);
        if (pick == 1) {
            EXPECT_TRUE(chosen.isEmpty());
        } else {
            EXPECT_EQ(chosen, QList<QString>{QStringLiteral("2")});
            EXPECT_EQ(depthAtCall, 1);
        }
    }
}

TEST_F(Sheets, ChooserHighlightsByIdAndColour)
{
    QList<Chooser> list = items(3);
    // Names stay different while the ids match, so the test shows that the id alone decides what
    // counts as current.
    list[2].id = QStringLiteral("1"); // same id as the current one
    int calls = 0;
    Route *r = ICommonSheetChooser::show(list[1], list, [&](const Chooser &) { ++calls; }, QStringLiteral("t"),
                                         QColor(0xFA, 0x64, 0x00));
    layout();
    auto *sheet = r->widget()->findChild<ICommonSheetChooser *>();
    const QColor orange(0xFA, 0x64, 0x00);
    EXPECT_EQ(sheet->rowTexts()[0]->spans()[0].style.color, IColors::c_text_black());
    for (int i : {1, 2}) {
        EXPECT_EQ(sheet->rowTexts()[i]->spans()[0].style.color, orange);
        // rgb() leaves out transparency, so the hue is compared here and the faint 5 % alpha
        // separately, with a tolerance for rounding.
        EXPECT_EQ(sheet->rows()[i]->background.rgb(), orange.rgb());
        EXPECT_NEAR(sheet->rows()[i]->background.alphaF(), 0.05, 0.01);
    }
    // Row 2 carries the current id, so choosing it is no change and the callback stays silent.
    tap(sheet->rows()[2]);
    settle();
    EXPECT_EQ(calls, 0);
}

TEST_F(Sheets, ChooserHeightLimitsAndTitleBarClose)
{
    Route *r = ICommonSheetChooser::show(Chooser{}, items(30), {}, QStringLiteral("很多"));
    layout();
    auto *sheet = r->widget()->findChild<ICommonSheetChooser *>();
    // Thirty rows would need 50 + 30 * 56 + 20 = 1750 pixels; the sheet stops at half the window,
    // 384, and its list scrolls.
    EXPECT_EQ(sheet->height(), 768 / 2);
    auto *scroll = sheet->findChild<QScrollArea *>(QStringLiteral("sheetChooserScroll"));
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // The bar's lead closes the sheet.
    QWidget *lead = sheet->findChild<QWidget *>(QStringLiteral("navLead"));
    ASSERT_NE(lead, nullptr);
    tap(lead);
    EXPECT_EQ(main->depth(), 1);

    r = ICommonSheetChooser::show(Chooser{}, {}, {}, QStringLiteral("空"));
    layout();
    // With no items the bar and the bottom space remain, 70 pixels in all, with no minimum height
    // for the list.
    EXPECT_EQ(r->widget()->findChild<ICommonSheetChooser *>()->height(), 50 + 20);
}

// A long row text is not cut to one line: the rows give their texts no line limit.
TEST_F(Sheets, ChooserRowTextsHaveNoLineLimit)
{
    QList<Chooser> list = items(1);
    list[0].name = QString(200, QChar(0x5546));
    Route *r = ICommonSheetChooser::show(Chooser{}, list, {}, QStringLiteral("长"));
    layout();
    auto *sheet = r->widget()->findChild<ICommonSheetChooser *>();
    ASSERT_NE(sheet, nullptr);
    auto *text = sheet->rows()[0]->findChild<ICommonText *>();
    ASSERT_NE(text, nullptr);
    // More than twice the font height at the given width means the 200 characters wrap onto at
    // least a third line.
    EXPECT_GT(text->heightForWidth(text->width()), 2 * text->fontMetrics().height());
    IRouter::pop();
    settle();
}

TEST_F(Sheets, MenusSelectCancelAndDimmedArea)
{
    const QList<TextSet> menus = {TextSet::normal(QStringLiteral("编辑"), {.tag = QStringLiteral("edit")}),
                                  TextSet::normal(QStringLiteral("删除"), {.tag = QStringLiteral("delete"),
                                                                          .color = IColors::c_text_red()})};
    QList<QString> chosen;
    int depthAtCall = -1;
    // All three sheets below share this callback, so the final size of chosen also covers the
    // cancel tap and the tap on the dimmed area.
    auto onSelect = [&](const TextSet &t) {
        chosen << t.tag;
        depthAtCall = main->depth();
    };
    Route *r = ICommonSheetMenus::show(onSelect, menus);
    layout();
    auto *sheet = r->widget()->findChild<ICommonSheetMenus *>();
    // Two menu rows and the cancel row at 56 each, plus 8 and 6, give 182. With no menus the
    // cancel row alone leaves 70.
    EXPECT_EQ(sheet->height(), 3 * 56 + 8 + 6);
    EXPECT_EQ(sheet->cancel().tag, QStringLiteral("cancel"));
    EXPECT_EQ(sheet->cancel().text, QStringLiteral("取消"));
    tap(sheet->menuRows()[1]);
    settle();
    // The whole TextSet comes back to the caller, which tells the rows apart by tag.
    EXPECT_EQ(chosen, QList<QString>{QStringLiteral("delete")});
    EXPECT_EQ(depthAtCall, 1);

    r = ICommonSheetMenus::show(onSelect, menus);
    layout();
    tap(r->widget()->findChild<ICommonSheetMenus *>()->cancelRow());
    EXPECT_EQ(main->depth(), 1);
    r = ICommonSheetMenus::show(onSelect, {});
    layout();
    sheet = r->widget()->findChild<ICommonSheetMenus *>();
    EXPECT_TRUE(sheet->menuRows().isEmpty());
    EXPECT_EQ(sheet->height(), 56 + 8 + 6);
    tapWindowAt(QPoint(5, 5));
    EXPECT_EQ(main->depth(), 1);
    settle();
    // Still the single "delete" from the first sheet: neither cancelling nor tapping outside
    // reports a choice.
    EXPECT_EQ(chosen.size(), 1);
}

} // namespace
