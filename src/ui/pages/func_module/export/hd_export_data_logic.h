#pragma once
// The export-record sheet's controller, one per export kind: the file centre's tasks of the kind,
// the following of unfinished tasks and the download of finished files.
#include "api_center/api/export_api.h"
#include "api_center/model/other/file_task.h"
#include "ui/base/base_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/pages/func_module/export/file_task_platform.h"

#include <QList>
#include <memory>

class HDExportDataLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    ExportType exportType = ExportType::none;
    int pageNum = 1;
    QList<ExportTask> tasks;
    std::shared_ptr<RefreshController> refreshController = std::make_shared<RefreshController>();
    QList<int64_t> pollingIds;

    void onRefresh(bool showLoading = false);
    void loadMore();
    void loadExportRecords(bool isRefresh = false);
    void refreshTaskStatus();
    // Empties pollingIds: every running cycle ends at its next turn (the sheet's close button).
    void stopPolling();

    void gotoDownloadFailedFile(const ExportTask &task);
    void doDownload(const ExportTask &task);
    static QString gotoChooseSavePath(const QString &fileName);
    static void openFile(const QString &path);

    // Display state of a row, in the order the sheet decides it.
    enum class RowState { failed, inProgress, done };
    static RowState rowState(const ExportTask &task);
    static QString failedText(const ExportTask &task);

private:
    void schedulePoll();
};
