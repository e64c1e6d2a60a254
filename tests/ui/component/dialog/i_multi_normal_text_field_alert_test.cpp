/*
 * Checks a dialog built from a list of factors, one row for each, that hands back a list of id,
 * value and tag when its right button is tapped. Input factors become text cells and select
 * factors become cells with a drop-down of options. The factors are shared pointers, so typing in
 * the dialog also changes the caller's records. The two helpers build such factors, and the tests
 * follow them from initial values through editing to the reported results.
 */
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"

#include "dialog_fixture.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"

#include <QPlainTextEdit>

namespace {

// No id is set, so an input row reports id 0 in its result.
NormalAlertFactorPtr input(const QString &tag, const QString &value)
{
    auto f = std::make_shared<NormalAlertFactor>();
    f->title = QStringLiteral("名称");
    f->tag = tag;
    f->value = value;
    f->hint = QStringLiteral("请输入");
    return f;
}

// Builds a select factor with two options, ids 7 and 9. The value is a text that matches neither
// option, which lets a test see whether a result came from the factor or from a chosen option.
NormalAlertFactorPtr select(const QString &tag, QList<FilterChecker> def)
{
    auto f = std::make_shared<NormalAlertFactor>();
    f->factorType = FactorType::select;
    f->tag = tag;
    f->value = QStringLiteral("默认");
    FilterChecker a;
    a.text = QStringLiteral("甲");
    a.tag = QStringLiteral("a");
    a.id = 7;
    FilterChecker b;
    b.text = QStringLiteral("乙");
    b.tag = QStringLiteral("b");
    b.id = 9;
    f->factors = {a, b};
    // Callers may pass a checker holding just id 7; it is swapped for the complete first option so
    // that text and tag are filled in too. Other defaults are stored as given.
    if (!def.isEmpty() && def.first().id == 7)
        def = {a};
    f->defFactors = def;
    return f;
}

class MultiAlert : public DialogFixture {};

TEST_F(MultiAlert, InitialResultsInRowOrder)
{
    FilterChecker seven;
    seven.id = 7;
    const QList<NormalAlertFactorPtr> rows = {input("cell1", "x"), select("cell2", {}), select("cell3", {seven}),
                                              input("cell4", "")};
    QList<NormalAlertValue> got;
    int depthAtCall = -1;
    Route *r = IMultiNormalTextFieldAlert::show(rows, QStringLiteral("编辑"), {.rightOnTap = [&](const QList<NormalAlertValue> &v) {
                                                    got = v;
                                                    depthAtCall = main->depth();
                                                }});
    layout();
    auto *v = r->widget()->findChild<IMultiNormalTextFieldAlert *>();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(qobject_cast<HDNormalInputCell *>(v->rowViews()[0]), nullptr);
    EXPECT_NE(qobject_cast<ISelectiveCell *>(v->rowViews()[1]), nullptr);
    tap(v->rightButton());
    // Untouched rows report what the factors came with. cell3 takes id 7 from its default option
    // yet keeps the factor's own value, not that option's text; cell2 has no default and so gets
    // id 0. An empty input is reported as well, not skipped.
    const QList<NormalAlertValue> expected = {{0, "x", "cell1"}, {0, "默认", "cell2"}, {7, "默认", "cell3"}, {0, "", "cell4"}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(depthAtCall, 1);
    EXPECT_EQ(rows[0]->toJson()["factorType"], "input");
    // Comparing the raw string also fixes the key order id, value, tag, which is not alphabetical.
    EXPECT_EQ(got[2].toJson().dump(), R"({"id":7,"value":"默认","tag":"cell3"})");
}

TEST_F(MultiAlert, TypingAndChoosingUpdateResultsAndFactors)
{
    const QList<NormalAlertFactorPtr> rows = {input("cell1", ""), select("cell2", {})};
    QList<NormalAlertValue> got;
    Route *r = IMultiNormalTextFieldAlert::show(rows, QString(), {.rightButtonText = QStringLiteral("保存"),
                                                                  .rightOnTap = [&](const QList<NormalAlertValue> &v) { got = v; },
                                                                  .rightTapAutoDismiss = false});
    layout();
    auto *v = r->widget()->findChild<IMultiNormalTextFieldAlert *>();
    EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("保存"));
    QWidget *editor = static_cast<HDNormalInputCell *>(v->rowViews()[0])->field()->editor();
    // The key events are sent to the editor itself, and it takes focus first as it would when a
    // user types.
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("abc"));
    auto *sel = static_cast<ISelectiveCell *>(v->rowViews()[1]);
    QTest::mouseClick(sel->valueBox(), Qt::LeftButton);
    // The option rows are clicked next, so a card that failed to open must stop the test here.
    ASSERT_TRUE(sel->isCardOpen());
    // The second option is the one with id 9; the point lies near the row's left end.
    QTest::mouseClick(sel->optionRows()[1], Qt::LeftButton, {}, QPoint(20, 25));
    tap(v->rightButton());
    EXPECT_EQ(main->depth(), 2); // the caller closes it
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].value, QStringLiteral("abc"));
    // After a choice both id and value come from the option, unlike the initial result, where the
    // value was the factor's own.
    EXPECT_EQ(got[1].id, 9);
    EXPECT_EQ(got[1].value, QStringLiteral("乙"));
    EXPECT_EQ(rows[0]->value, QStringLiteral("abc")); // the caller's record keeps the typed text
    // Turning off auto-dismiss for the right button does not affect the left one, which still
    // closes the dialog.
    tap(v->leftButton());
    EXPECT_EQ(main->depth(), 1);
}

TEST_F(MultiAlert, InputRowStatusFollowsCellStyle)
{
    struct Row {
        CellStyle style;
        bool editable;
    };
    // Of these three styles bold alone gives an editable field; normal and grey show the value
    // without letting it be changed.
    for (const Row row : {Row{CellStyle::bold, true}, Row{CellStyle::normal, false}, Row{CellStyle::grey, false}}) {
        auto f = input("cell1", "x");
        f->cellStyle = row.style;
        Route *r = IMultiNormalTextFieldAlert::show({f}, QString());
        layout();
        auto *v = r->widget()->findChild<IMultiNormalTextFieldAlert *>();
        // The cast is unchecked and relies on an input factor producing this cell type, which the
        // first test verifies with qobject_cast.
        auto *cell = static_cast<HDNormalInputCell *>(v->rowViews()[0]);
        EXPECT_EQ(cell->field()->isEditable(), row.editable) << enumName(row.style).toStdString();
        IRouter::pop();
    }
}

} // namespace
