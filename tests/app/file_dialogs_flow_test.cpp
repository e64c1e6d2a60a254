// The export and import sheets' dialogs as the program's start-up gives them to the controllers:
// the desktop's save and open dialogs with the sheet's title, name and filter, and the question
// that offers to open a saved file.
#include "frame_flow_fixture.h"

#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/export/file_task_platform.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using frametest::FrameFlowFixture;

// What a modal file dialog showed; it is cancelled as soon as it is up.
struct SeenDialog {
    bool shown = false;
    QString title;
    QString proposed;
    QStringList filters;
};

// Watches for the modal dialog from inside its own event loop (the call that opens it returns
// only when it closes), notes what it shows and cancels it.
void cancelWhenShown(SeenDialog &seen, QObject *scope)
{
    auto *watch = new QTimer(scope);
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, scope, [&seen, watch] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        seen.shown = true;
        seen.title = dialog->windowTitle();
        const QStringList selected = dialog->selectedFiles();
        seen.proposed = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
        seen.filters = dialog->nameFilters();
        watch->stop();
        watch->deleteLater();
        dialog->reject();
    });
    watch->start();
}

class FileDialogsFlow : public FrameFlowFixture {
protected:
    void SetUp() override
    {
        FrameFlowFixture::SetUp();
        if (HasFatalFailure())
            return;
        FileTaskPlatform::resetForTest();
        openFrame();
    }
    void TearDown() override
    {
        FileTaskPlatform::resetForTest();
        FrameFlowFixture::TearDown();
    }
    ICommonAlertView *question() const { return onTop<ICommonAlertView>(); }
};

TEST_F(FileDialogsFlow, SaveAndOpenAreTheDesktopDialogsAndCancellingGivesNoPath)
{
    QObject scope;
    {
        SeenDialog seen;
        cancelWhenShown(seen, &scope);
        // A name from the cloud with folders: only its last part is proposed.
        EXPECT_EQ(FileTaskPlatform::chooseSavePath(QStringLiteral("exports/2026/销售单据_9.xlsx"), QStringLiteral("xlsx"),
                                                   FileTaskPlatform::kTemplateTitle),
                  QString());
        ASSERT_TRUE(seen.shown) << "no save dialog";
        EXPECT_EQ(seen.title, QStringLiteral("下载模板"));
        EXPECT_EQ(seen.proposed, QStringLiteral("销售单据_9.xlsx"));
        EXPECT_EQ(seen.filters, QStringList{QStringLiteral("(*.xlsx)")});
    }
    {
        SeenDialog seen;
        cancelWhenShown(seen, &scope);
        EXPECT_EQ(FileTaskPlatform::chooseOpenFile({QStringLiteral("xls"), QStringLiteral("xlsx")}), QString());
        ASSERT_TRUE(seen.shown) << "no open dialog";
        EXPECT_EQ(seen.filters, QStringList{QStringLiteral("(*.xls *.xlsx)")});
    }
}

TEST_F(FileDialogsFlow, TheSavedFileQuestionOpensTheFileOnlyOnOpen)
{
    QStringList opened;
    FileTaskPlatform::fileOpenerForTest = [&opened](const QString &path) { opened << path; };
    const QString path = storeDir.filePath(QStringLiteral("销售单据_9.xlsx"));
    struct Case {
        const char *name;
        bool open;
    };
    for (const Case &c : {Case{"取消", false}, Case{"打开", true}}) {
        SCOPED_TRACE(c.name);
        opened.clear();
        FileTaskPlatform::askOpenFile(path);
        ICommonAlertView *alert = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (alert = question()) != nullptr; })) << "no question";
        auto *message = qobject_cast<ICommonText *>(alert->messageView());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->plainText(), QStringLiteral("文件已保存到本地，是否打开？"));
        tap(c.open ? alert->rightButton() : alert->leftButton());
        ASSERT_TRUE(testkit::waitUntil([&] { return question() == nullptr; })) << "the question stays";
        EXPECT_EQ(opened, c.open ? QStringList{path} : QStringList());
    }
}

} // namespace
