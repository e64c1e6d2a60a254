/*
 * Puts the file-task sheets in touch with the desktop's dialogs and works out the names under
 * which downloads are saved. A request goes to a test replacement if one is set, otherwise to the
 * function installed in dialogs(). The name helpers build on each other: fileTaskSaveName cuts the
 * file name out of the address, then takes its extension. Dialogs, delays and test replacements
 * are shared by the whole process.
 */
#include "ui/pages/func_module/export/file_task_platform.h"

#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

std::function<QString(const QString &, const QString &)> FileTaskPlatform::saveDialogForTest;
std::function<QString(const QStringList &)> FileTaskPlatform::openDialogForTest;
std::function<void(const QString &)> FileTaskPlatform::fileOpenerForTest;

FileTaskPlatform::Dialogs &FileTaskPlatform::dialogs()
{
    static Dialogs dialogs;
    // The static's initializer runs once, so the reset is registered on the first call only; the
    // comma expression merely supplies a value.
    static const bool registered = (ProcessState::addReset("FileTaskPlatform dialogs", [] { dialogs = Dialogs(); }), true);
    Q_UNUSED(registered);
    return dialogs;
}

// Returned by reference, so a caller can change the waits in place; resetForTest restores the
// defaults.
FileTaskDelays &FileTaskPlatform::delays()
{
    static FileTaskDelays d;
    return d;
}

// Leaves dialogs() alone; those are emptied by the reset registered there.
void FileTaskPlatform::resetForTest()
{
    saveDialogForTest = {};
    openDialogForTest = {};
    fileOpenerForTest = {};
    delays() = FileTaskDelays();
}

QString fileTaskNameOfUrl(const QString &url)
{
    // The name stands as the address writes it; only a query or fragment is cut (no Windows name holds "?").
    QString path = url;
    // Cut before looking for the last "/", since a query may hold one: "a/list.xlsx?p=x/y" gives
    // "list.xlsx".
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        path.truncate(cut);
    // Without a "/" the index is -1 and the whole text is kept; a path ending in "/" gives an
    // empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString fileTaskExtensionOf(const QString &fileName)
{
    return fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1); // the whole name without a "."
}

QString fileTaskSaveName(const QString &fileName, const QString &fileUrl, const QString &recordedExtension)
{
    // The cloud names an export without its type ("销售单据_20261214"); the file it made has one.
    const QString fileOfUrl = fileTaskNameOfUrl(fileUrl);
    // The test for a point is needed because fileTaskExtensionOf returns the whole name when there
    // is none.
    QString extension = fileOfUrl.contains(QLatin1Char('.')) ? fileTaskExtensionOf(fileOfUrl) : QString();
    if (extension.isEmpty())
        extension = recordedExtension.trimmed();
    // A recorded type may be written ".xlsx"; its point goes, as one is added below.
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    // With type xlsx, "report.XLSX" stays as it is, while "report" becomes "report.xlsx".
    if (extension.isEmpty() || fileName.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

QString FileTaskPlatform::chooseSavePath(const QString &fileName, const QString &extension, const QString &title)
{
    // A name from the cloud never picks the folder: only its last part is proposed.
    const QString proposed = fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (saveDialogForTest)
        return saveDialogForTest(proposed, extension);
    const QString filter = QStringLiteral("(*.") + extension + QLatin1Char(')');
    const auto &save = dialogs().saveFile;
    return save ? save(title, proposed, filter) : QString();
}

QString FileTaskPlatform::chooseOpenFile(const QStringList &extensions)
{
    if (openDialogForTest)
        return openDialogForTest(extensions);
    // The extensions xls and xlsx give the filter "(*.xls *.xlsx)".
    QStringList patterns;
    for (const QString &e : extensions)
        patterns << QStringLiteral("*.") + e;
    const auto &open = dialogs().openFile;
    return open ? open(QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')) : QString();
}

void FileTaskPlatform::askOpenFile(const QString &path)
{
    const auto &confirm = dialogs().confirm;
    if (!confirm)
        return;
    // The path is captured by value because the answer may come after this call has returned.
    confirm(QStringLiteral("文件已保存到本地，是否打开？"), QStringLiteral("取消"), QStringLiteral("打开"), [path] {
        if (fileOpenerForTest) {
            fileOpenerForTest(path);
            return;
        }
        // fromLocalFile escapes characters such as "#" that would otherwise be read as part of an
        // address.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            MineLogUtil::log(QStringLiteral("打开文件失败：") + path);
    });
}
