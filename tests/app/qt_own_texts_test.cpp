// What Qt itself draws speaks Chinese once the start-up has put in Qt's translations: the file
// dialog's labels, a text field's right-click menu and the buttons of a message box.
#include "common/utils/qt_own_texts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The translations are installed before each test body and taken out after it, so no test leaves
// Chinese texts behind for later ones. The assertion is fatal: when the .qm file is not found the
// body is skipped, while the TearDown still runs.
class QtOwnTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QtOwnTexts::install()) << "qtbase_zh_CN.qm (qt6-translations-l10n)"; }
    void TearDown() override { QtOwnTexts::uninstall(); }
};

// The menu belongs to the caller, hence the unique_ptr. An action's text may carry its shortcut
// after a tab, which is cut off: "复制(&C)\tCtrl+C" gives "复制(&C)".
QStringList menuTexts(QLineEdit &field)
{
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

TEST_F(QtOwnTextsTest, QtsOwnWordsAreChinese)
{
    QFileDialog dialog;
    // A native dialog would bring the system's own labels; this option makes Qt draw the dialog
    // and take its words from Qt's translations.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QLineEdit field(QStringLiteral("6901234567892"));
    field.selectAll();
    QMessageBox box(QMessageBox::Information, QStringLiteral("VelmoraAI零售"), QStringLiteral("已在运行"), QMessageBox::Ok);

    const struct {
        const char *where;
        QString shown;
        QString chinese;
    } cases[] = {
        {"file dialog: look in", dialog.labelText(QFileDialog::LookIn), QStringLiteral("查找范围：")},
        {"file dialog: file name", dialog.labelText(QFileDialog::FileName), QStringLiteral("文件名称(&N)：")},
        {"file dialog: open", dialog.labelText(QFileDialog::Accept), QStringLiteral("打开(&O)")},
        {"message box: OK", box.button(QMessageBox::Ok)->text(), QStringLiteral("确定")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, c.chinese) << c.where;

    const QStringList menu = menuTexts(field);
    EXPECT_TRUE(menu.contains(QStringLiteral("复制(&C)"))) << menu.join(u'|').toStdString();
    // One Han character is enough for an entry, so an entry left in English fails here without its
    // exact wording being listed.
    for (const QString &t : menu)
        EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.script() == QChar::Script_Han; }))
            << t.toStdString();
}

TEST_F(QtOwnTextsTest, TakenOffTheWordsAreQtsEnglishAgain)
{
    // This comes before the box is built, because a button takes its text when it is made. The
    // TearDown then uninstalls a second time.
    QtOwnTexts::uninstall();
    QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

} // namespace
