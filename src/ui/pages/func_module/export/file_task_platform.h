#pragma once
// What the export and import sheets need of the desktop: the save and open file dialogs, opening a
// file with its default application and the timings of their cycles. Plain functions the sheets'
// controllers call; tests replace the dialogs.
#include "common/utils/check.h"
#include "common/utils/json_types.h"
#include "ui/base/base_controller.h"
#include "ui/base/refresh_controller.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct FileTaskDelays {
    double pollSeconds = 3;          // export status queries and import list refreshes
    double dismissSeconds = 2;       // the overlay that the save dialog replaces
    double templateSeconds = 2;      // the goods template look-ups
};

class FileTaskPlatform {
public:
    static FileTaskDelays &delays();

    // The save dialog proposing fileName and allowing only the extension; "" when cancelled. The
    // file-task sheets title it kTemplateTitle; an empty title leaves the platform's own.
    static inline const QString kTemplateTitle = QStringLiteral("下载模板");
    static QString chooseSavePath(const QString &fileName, const QString &extension, const QString &title);
    // The open dialog for one file of the given extensions; "" when cancelled.
    static QString chooseOpenFile(const QStringList &extensions);
    // The question "文件已保存到本地，是否打开？"; "打开" opens the file with its default application.
    static void askOpenFile(const QString &path);

    // The desktop's side: the dialogs themselves and the question, filled at start-up
    // (installFileTaskDialogs, file_task_platform_view.h). Unset, a dialog answers "" and no
    // question is asked.
    struct Dialogs {
        std::function<QString(const QString &title, const QString &proposed, const QString &filter)> saveFile;
        std::function<QString(const QString &filter)> openFile;
        std::function<void(const QString &message, const QString &cancelText, const QString &okText,
                           std::function<void()> onOk)>
            confirm;
    };
    static Dialogs &dialogs();

    // Replacements (tests); empty: the real dialogs.
    static std::function<QString(const QString &fileName, const QString &extension)> saveDialogForTest;
    static std::function<QString(const QStringList &extensions)> openDialogForTest;
    static std::function<void(const QString &path)> fileOpenerForTest;
    static void resetForTest();
};

// The file name a download proposes: the last segment of the address's path, decoded, without query.
QString fileTaskNameOfUrl(const QString &url);
// The text after the last "." of a name; the whole name when it has none.
QString fileTaskExtensionOf(const QString &fileName);
// The name a download proposes for a file the cloud made: its name, ending in the type of the file
// itself (the extension of its address, else the one the cloud recorded).
QString fileTaskSaveName(const QString &fileName, const QString &fileUrl, const QString &recordedExtension);

// A page of a file-task list arrived: its rows are read into tasks (emptied first on a refresh)
// and each is shown to onRow; the refresh state learns the outcome.
template <typename Task>
void fileTaskPageArrived(const Json &result, bool isRefresh, QList<Task> &tasks, RefreshController &refresh,
                         const std::function<void(const Task &)> &onRow)
{
    const Json list = result.is_object() && result.contains("list") ? Check::checkListValue(result["list"]) : Json::array();
    const int64_t total = result.is_object() && result.contains("total") ? Check::checkIntValue(result["total"]) : 0;
    if (isRefresh)
        tasks.clear();
    for (const Json &item : list) {
        if (!item.is_object())
            continue;
        const Task task = Task::fromJson(item);
        tasks.append(task);
        onRow(task);
    }
    refresh.loadComplete();
    if (isRefresh)
        refresh.refreshCompleted();
    if (tasks.size() >= total)
        refresh.loadNoData();
}
