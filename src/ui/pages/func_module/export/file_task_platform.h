#pragma once
// What the export and import sheets need of the desktop: the save and open file dialogs, opening a
// file with its default application and the timings of their cycles. Plain functions the sheets'
// controllers call; tests replace the dialogs.
#include <QString>
#include <QStringList>
#include <functional>

struct FileTaskDelays {
    double pollSeconds = 3;          // export status queries and import list refreshes
    double dismissSeconds = 2;       // the overlay that the save dialog replaces
    double templateSeconds = 2;      // the goods template look-ups
    int templateLookups = 30;        // look-ups before the template search gives up
};

class FileTaskPlatform {
public:
    static FileTaskDelays &delays();

    // The save dialog titled "下载模板" proposing fileName and allowing only the extension; "" when
    // cancelled.
    static QString chooseSavePath(const QString &fileName, const QString &extension);
    // The open dialog for one file of the given extensions; "" when cancelled.
    static QString chooseOpenFile(const QStringList &extensions);
    // The question "文件已保存到本地，是否打开？"; "打开" opens the file with its default application.
    static void askOpenFile(const QString &path);

    // Replacements (tests); empty: the real dialogs.
    static std::function<QString(const QString &fileName, const QString &extension)> saveDialogForTest;
    static std::function<QString(const QStringList &extensions)> openDialogForTest;
    static std::function<void(const QString &path)> fileOpenerForTest;
    static void resetForTest();
};

// The file name a download proposes: the last segment of the address's path, decoded, without query.
QString fileTaskNameOfUrl(const QString &url);
// The text after the last "." of a name, or the whole name when it has none.
QString fileTaskExtensionOf(const QString &fileName);
