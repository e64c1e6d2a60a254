/*
 * Loads export tasks page by page, follows the unfinished ones and downloads finished files.
 * onRefresh and loadMore both end in loadExportRecords, which puts unfinished ids into pollingIds
 * and schedules refreshTaskStatus; that updates rows in place and schedules itself again until
 * pollingIds is empty. Views read tasks directly and redraw on the rebuild signal. A download asks
 * for a save path before it requests the file.
 */
#include "ui/pages/func_module/export/hd_export_data_logic.h"

#include "api_center/api/file_api.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/export/file_task_platform.h"

void HDExportDataLogic::onRefresh(bool showLoading)
{
    Q_UNUSED(showLoading)
    pageNum = 1;
    loadExportRecords(true);
}

void HDExportDataLogic::loadMore()
{
    // pageNum leaves 1 only when a page has arrived, so a load-more during the first load or a
    // refresh is ignored.
    if (pageNum > 1)
        loadExportRecords();
}

void HDExportDataLogic::loadExportRecords(bool isRefresh)
{
    ExportApi::queryFileCenter(
        this, exportType, [](BackCode, const QString &msg) { IToast::showToast(msg); }, pageNum,
        [this, isRefresh](BackCode, const QString &, const Json &result) {
            // Cleared on arrival rather than on request: if a refresh fails, the old rows are
            // still followed. Later pages add their ids to those already there.
            if (isRefresh)
                pollingIds.clear();
            fileTaskPageArrived<ExportTask>(result, isRefresh, tasks, *refreshController, [this](const ExportTask &task) {
                // The same test as RowState::inProgress: no file yet and not status 3, which
                // rowState treats as failed.
                if (task.file_path.isEmpty() && task.processing_status != 3)
                    pollingIds.append(task.id);
            });
            emit rebuild();
            // Advanced only on success, so a page that failed to load is the one requested next.
            pageNum += 1;
            schedulePoll();
        });
}

void HDExportDataLogic::schedulePoll()
{
    Helper::delayed(this, [this] { refreshTaskStatus(); }, FileTaskPlatform::delays().pollSeconds);
}

void HDExportDataLogic::stopPolling() { pollingIds.clear(); }

void HDExportDataLogic::refreshTaskStatus()
{
    // The end of a cycle: returning without schedulePoll is what stops the polling.
    if (pollingIds.isEmpty())
        return;
    ExportApi::queryFileCenterByIds(
        this, pollingIds, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            // An answer without a list becomes an empty array, so no row changes and the next turn
            // is still scheduled.
            const Json list = result.is_object() && result.contains("list") ? Check::checkListValue(result["list"]) : Json::array();
            for (const Json &item : list) {
                if (!item.is_object())
                    continue;
                const ExportTask fresh = ExportTask::fromJson(item);
                if (!fresh.file_path.isEmpty() || fresh.processing_status == 3)
                    pollingIds.removeOne(fresh.id);
                // Only the fields that change while a task runs are copied, so the row keeps its
                // place, name and time.
                for (ExportTask &t : tasks)
                    if (t.id == fresh.id) {
                        t.file_path = fresh.file_path;
                        t.task_progress = fresh.task_progress;
                        t.status = fresh.status;
                        t.processing_desc = fresh.processing_desc;
                        t.processing_status = fresh.processing_status;
                        break;
                    }
            }
            emit rebuild();
            schedulePoll();
        });
}

void HDExportDataLogic::gotoDownloadFailedFile(const ExportTask &task)
{
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在下载，请稍候..."), .seconds = 60});
    doDownload(task);
}

QString HDExportDataLogic::gotoChooseSavePath(const QString &fileName)
{
    return FileTaskPlatform::chooseSavePath(fileName, fileTaskExtensionOf(fileName), FileTaskPlatform::kTemplateTitle);
}

void HDExportDataLogic::openFile(const QString &path) { FileTaskPlatform::askOpenFile(path); }

void HDExportDataLogic::doDownload(const ExportTask &task)
{
    // Whatever overlay is up by then ends: the one before the dialog, or the download's own.
    Helper::delayed(this, [] { LoadingManager::dismiss(); }, FileTaskPlatform::delays().dismissSeconds);
    const QString path = gotoChooseSavePath(fileTaskSaveName(task.file_name, task.file_path, task.file_extension));
    if (path.isEmpty())
        return;
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在下载，请稍候..."), .seconds = 60});
    FileApi::downloadFile(
        this, task.file_path, path,
        [path](qint64 received, qint64 total) {
            MineLogUtil::log(QStringLiteral("下载进度：") + QString::number(received) + QLatin1Char('/') + QString::number(total));
            // Completion is read from the progress: 300 of 500 bytes is only logged, 500 of 500
            // ends the overlay and passes the path to openFile.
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

HDExportDataLogic::RowState HDExportDataLogic::rowState(const ExportTask &task)
{
    // Failure is tested first, so status 3 wins even when the task has a file path.
    if (task.processing_status == 3)
        return RowState::failed;
    return task.file_path.isEmpty() ? RowState::inProgress : RowState::done;
}

QString HDExportDataLogic::failedText(const ExportTask &task)
{
    return task.processing_desc.isEmpty() ? QStringLiteral("导出失败") : task.processing_desc;
}
