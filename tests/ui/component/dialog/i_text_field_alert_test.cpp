/*
 * Drives the text field alert on the fixture's navigator: a test opens it with open(), types or
 * taps, then checks what the callbacks received. Depth 2 means the alert lies over the page, depth
 * 1 that it has closed. The confirm callback fills confirmed and depthAtConfirm, which tells
 * whether the alert closed before or after handing over its text.
 */
#include "ui/component/dialog/i_text_field_alert_view.h"

#include "dialog_fixture.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QLineEdit>

namespace {

class TextFieldAlert : public DialogFixture {
protected:
    void TearDown() override
    {
        // The loading box is reached through static calls, so a toast left here would outlive this
        // fixture and could be read by a later test.
        LoadingManager::dismiss();
        DialogFixture::TearDown();
    }
    ITextFieldAlertView *open(const QString &hint, ITextFieldAlertArgs args = {}, const QString &title = QStringLiteral("修改名称"))
    {
        // The alert is looked up below the returned route's widget, after layout(); the result is
        // null if it is not there.
        Route *r = ITextFieldAlertView::show(hint, [this](const QString &t) {
            confirmed << t;
            depthAtConfirm = main->depth();
        }, title, std::move(args));
        layout();
        return r->widget()->findChild<ITextFieldAlertView *>();
    }
    // Goes through normalField(), which is null in an alert with a number field, so use it only
    // with the plain field.
    QWidget *editor(ITextFieldAlertView *v) { return v->normalField()->editor(); }
    static QString toast()
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
    QStringList confirmed;
    // -1 means no confirm has come yet.
    int depthAtConfirm = -1;
};

TEST_F(TextFieldAlert, EntryIsTrimmedAndBlankIsRefusedWithHintToast)
{
    struct Row {
        const char *hint;
        const char *typed;
        // The text the callback must receive, already trimmed.
        const char *handed; // nullptr: refused
        const char *toast;
    };
    const Row rows[] = {
        {"请输入名称", "  apple pie  ", "apple pie", ""},
        {"请输入名称", "   ", nullptr, "请输入名称"},
        {"", "", nullptr, "请输入内容"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        confirmed.clear();
        // Clears the toast of the row before, so that toast() cannot read an old message.
        LoadingManager::dismiss();
        ITextFieldAlertView *v = open(QString::fromUtf8(row.hint));
        ASSERT_NE(v->normalField(), nullptr);
        QWidget *e = editor(v);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        QTest::keyClicks(e, QString::fromUtf8(row.typed));
        tap(v->rightButton());
        if (row.handed) {
            EXPECT_EQ(confirmed, QStringList{QString::fromUtf8(row.handed)});
            // The alert has left the navigator before the callback runs, hence 1 and not 2.
            EXPECT_EQ(depthAtConfirm, 1);
        } else {
            EXPECT_TRUE(confirmed.isEmpty());
            EXPECT_EQ(main->depth(), 2);
            EXPECT_EQ(toast(), QString::fromUtf8(row.toast));
            // A refused entry leaves the alert open. Without this pop the next row would start one
            // level deeper and its depth check would fail.
            IRouter::pop();
        }
        settle();
    }
}

TEST_F(TextFieldAlert, InitialTextSubtitleRightTextAndManualDismiss)
{
    ITextFieldAlertView *v = open(QStringLiteral("请输入实际库存"),
                                  {.text = QStringLiteral("12"), .subtitleSet = TextSet::hint(QStringLiteral("当前库存 10")),
                                   .rightText = QStringLiteral("件"), .rightTapAutoDismiss = false});
    ASSERT_NE(v->subtitleView(), nullptr); // subtitle "" but a set given
    EXPECT_EQ(v->subtitleView()->plainText(), QStringLiteral("当前库存 10"));
    ASSERT_NE(v->findChild<ICommonText *>(QStringLiteral("alertRightText")), nullptr);
    EXPECT_EQ(v->currentText(), QStringLiteral("12"));
    EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("确定"));
    tap(v->rightButton());
    EXPECT_EQ(confirmed, QStringList{QStringLiteral("12")});
    EXPECT_EQ(depthAtConfirm, 2); // the caller checks and closes it
    // Enter in the field does nothing here.
    QTest::keyClick(editor(v), Qt::Key_Return);
    EXPECT_EQ(confirmed.size(), 1);
    EXPECT_EQ(main->depth(), 2);
}

TEST_F(TextFieldAlert, CancelClosesThenCallsLeftAndOutsideTapKeepsIt)
{
    int left = 0, depthAtLeft = -1;
    ITextFieldAlertView *v = open(QStringLiteral("请输入"), {.leftOnTap = [&] {
                                                           ++left;
                                                           depthAtLeft = main->depth();
                                                       }});
    // A point near the window's corner, outside the alert.
    tapWindowAt(QPoint(5, 5));
    EXPECT_EQ(main->depth(), 2);
    tap(v->leftButton());
    EXPECT_EQ(left, 1);
    // Cancel closes first and calls back afterwards, so the callback already sees depth 1.
    EXPECT_EQ(depthAtLeft, 1);
    EXPECT_TRUE(confirmed.isEmpty());
}

TEST_F(TextFieldAlert, NumberFieldTakesTheFormatterAndIgnoresPlainOptions)
{
    auto formatter = std::make_shared<InputNumberFormatter>();
    ITextFieldAlertView *v = open(QStringLiteral("请输入数量"),
                                  {.text = QStringLiteral("3"), .textFieldType = QStringLiteral("numberTextField"),
                                   .inputFormatter = formatter, .maxLength = 1});
    EXPECT_EQ(v->normalField(), nullptr);
    ASSERT_NE(v->numberField(), nullptr);
    // Compares addresses: the field must use the very formatter passed in, not a copy.
    EXPECT_EQ(&v->numberField()->effectiveFormatter(), formatter.get());
    EXPECT_EQ(v->currentText(), QStringLiteral("3"));
    tap(v->rightButton());
    EXPECT_EQ(confirmed, QStringList{QStringLiteral("3")});
}

} // namespace
