/*
 * Runs the import of one kind of data: it pages through the import tasks, uploads a chosen
 * spreadsheet and fetches templates and failure files. Page loads go through loadImportRecords,
 * which shares pageNum, tasks and hasUnfinished with onRefresh, loadMore and the delayed
 * refreshTaskStatus. A product template takes a longer way, as an export task generates it and
 * queryProductTemplate asks for that task until it has a file path; the other downloads start from
 * a URL. They all end in doDownload, which asks for a save path before it fetches.
 */
#include "ui/pages/func_module/import/hd_import_data_logic.h"

#include "api_center/api/export_api.h"
#include "api_center/api/file_api.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/export/file_task_platform.h"
#include "ui/pages/func_module/export/hd_export_data_logic.h"
#include "ui/pages/func_module/import/import_alerts.h"


void HDImportDataLogic::initConstant() { MineLogUtil::log(QStringLiteral("HDImportDataLogic initConstant")); }

void HDImportDataLogic::viewWillAppear() { MineLogUtil::log(QStringLiteral("HDImportDataLogic viewWillAppear")); }

void HDImportDataLogic::onRefresh(bool showLoading)
{
    Q_UNUSED(showLoading)
    pageNum = 1;
    // Cleared before the request because the answer can only raise it; a flag left from the last
    // round would keep the refreshes going after all tasks are done.
    hasUnfinished = false;
    loadImportRecords(true);
}

void HDImportDataLogic::loadMore()
{
    // pageNum stays 1 until the first page has arrived, so a call before that is dropped instead
    // of loading page 1 twice.
    if (pageNum > 1)
        loadImportRecords();
}

void HDImportDataLogic::loadImportRecords(bool isRefresh)
{
    ImportApi::fetchImportRecords(
        this, importType, [](BackCode, const QString &msg) { IToast::showToast(msg); }, pageNum,
        [this, isRefresh](BackCode, const QString &, const Json &result) {
            // Only a refresh judges the tasks: a progress of 99 raises the flag and leads to
            // another refresh, 100 does not, and pages fetched by loadMore leave the flag as it
            // is.
            fileTaskPageArrived<ImportTask>(result, isRefresh, tasks, *refreshController, [this, isRefresh](const ImportTask &task) {
                if (isRefresh && task.task_progress < 100)
                    hasUnfinished = true;
            });
            emit rebuild();
            // Moves on only once a page has answered, so a failed load is asked for again under
            // the same number.
            pageNum += 1;
            schedulePoll();
        });
}

void HDImportDataLogic::schedulePoll()
{
    // Every page load has a cycle of its own; each ends with a refresh that finds all done.
    Helper::delayed(this, [this] { refreshTaskStatus(); }, FileTaskPlatform::delays().pollSeconds);
}

void HDImportDataLogic::refreshTaskStatus()
{
    // Ends the cycle when the last refresh saw no unfinished task; otherwise page 1 is loaded
    // again and its answer schedules the next check.
    if (hasUnfinished)
        onRefresh();
}

void HDImportDataLogic::gotoChooseFile()
{
    const QString path = FileTaskPlatform::chooseOpenFile({QStringLiteral("xls"), QStringLiteral("xlsx")});
    // An empty path leaves the earlier choice standing and signals no change.
    if (path.isEmpty())
        return;
    chosenFile = path;
    emit chosenFileChanged();
}

void HDImportDataLogic::confirmImport()
{
    if (chosenFile.isEmpty()) {
        IToast::showToast(QStringLiteral("请选择文件"));
        return;
    }
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在导入，请稍候..."), .seconds = 60});
    // Copied so that the upload and the notice after it speak of one kind, whatever importType
    // holds when the answer comes.
    const ImportType kind = importType;
    ImportApi::importData(
        this, kind, {chosenFile}, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, kind](BackCode, const QString &, const Json &) {
            LoadingManager::dismiss();
            onRefresh();
            _alertMessageWhenImportApiFinish(kind);
        });
}

void HDImportDataLogic::_alertMessageWhenImportApiFinish(ImportType kind)
{
    if (kind == ImportType::none)
        return;
    // Any kind but member that gets this far is worded as goods.
    const QString w = kind == ImportType::member ? QStringLiteral("会员") : QStringLiteral("商品");
    ImportAlerts::showNotice(QStringLiteral("Saffel提醒"),
                             w + QStringLiteral("导入需要一定时间，请稍后到") + w + QStringLiteral("列表进行手动刷新。"),
                             QStringLiteral("知道了"));
}

void HDImportDataLogic::gotoDownloadTemplate()
{
    if (importType == ImportType::product) {
        downloadProductTemplate();
        return;
    }
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在获取模板，请稍候..."), .seconds = 60});
    ImportApi::fetchImportTemplate(
        this, importType, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            // An answer that is no object or lacks "url" becomes an empty string and ends in the
            // toast below, not in a download.
            const QString url = result.is_object() && result.contains("url") ? Check::checkStringValue(result["url"]) : QString();
            if (url.isEmpty()) {
                IToast::showToast(QStringLiteral("未获取到模板url"));
                return;
            }
            doDownload(url);
        });
}

void HDImportDataLogic::downloadProductTemplate()
{
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在生成模板，请稍候..."), .seconds = 60});
    ExportApi::exportProductTemplate(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            // Starts from a blank task, since a file_path left from an earlier template would make
            // queryProductTemplate download that old file when the new id isn't listed yet.
            templateTask = ExportTask();
            templateTask.id = result.is_object() && result.contains("id") ? Check::checkIntValue(result["id"]) : 0;
            queryProductTemplate();
        });
}

void HDImportDataLogic::queryProductTemplate()
{
    ExportApi::queryFileCenter(
        this, ExportType::productTemplate, [](BackCode, const QString &msg) { IToast::showToast(msg); }, 1,
        [this](BackCode, const QString &, const Json &result) {
            // A missing list counts as empty: no task matches and the query is simply repeated
            // later.
            const Json list = result.is_object() && result.contains("list") ? Check::checkListValue(result["list"]) : Json::array();
            for (const Json &item : list)
                if (item.is_object() && item.contains("id") && Check::checkIntValue(item["id"]) == templateTask.id) {
                    templateTask = ExportTask::fromJson(item);
                    break;
                }
            emit rebuild();
            if (!templateTask.file_path.isEmpty()) {
                doDownload(templateTask.file_path);
                return;
            }
            // The task has no file yet, so the same query runs again after the delay; a filled
            // file_path is what ends the loop.
            Helper::delayed(this, [this] { queryProductTemplate(); }, FileTaskPlatform::delays().templateSeconds);
        });
}

void HDImportDataLogic::gotoDownloadFailedFile(const QString &url)
{
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在下载，请稍候..."), .seconds = 60});
    doDownload(url);
}

QString HDImportDataLogic::gotoChooseSavePath(const QString &fileName) { return HDExportDataLogic::gotoChooseSavePath(fileName); }

void HDImportDataLogic::openFile(const QString &path) { HDExportDataLogic::openFile(path); }

void HDImportDataLogic::doDownload(const QString &url)
{
    const QString fileName = fileTaskNameOfUrl(url);
    // Whatever overlay is up by then ends: the template's, the one before the dialog, or the
    // download's own.
    Helper::delayed(this, [] { LoadingManager::dismiss(); }, FileTaskPlatform::delays().dismissSeconds);
    const QString path = gotoChooseSavePath(fileName);
    MineLogUtil::log(QStringLiteral("savePath savePath   ") + path);
    // Without a save path nothing is requested and no new overlay goes up.
    if (path.isEmpty())
        return;
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在下载，请稍候..."), .seconds = 60});
    FileApi::downloadFile(
        this, url, path,
        [path](qint64 received, qint64 total) {
            MineLogUtil::log(QStringLiteral("下载进度：") + QString::number(received) + QLatin1Char('/') + QString::number(total));
            // A report of 500/500 closes the overlay and opens the file, while 499/500 is only
            // logged. The path is captured by value because the callback runs after this method
            // has returned.
            if (received == total) {
                LoadingManager::dismiss();
                openFile(path);
            }
        },
        [](BackCode, const QString &msg) {
            // Nothing is shown: the overlay ends at its limit.
            MineLogUtil::log(QStringLiteral("下载失败：") + msg, QString(), true);
        });
}
