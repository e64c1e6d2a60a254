/*
 * Holds the state the sheet shows and the actions its controls call. importType has to be set
 * before the first onRefresh, because each request passes it on. Changes go out by two signals:
 * chosenFileChanged for the path, and the inherited rebuild for the tasks and the template task.
 */
#pragma once
// The import sheet's controller, one per import kind: the chosen spreadsheet, its upload, the
// kind's import tasks, the templates and the failure files.
#include "api_center/api/import_api.h"
#include "api_center/model/other/file_task.h"
#include "ui/base/base_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/pages/func_module/export/file_task_platform.h"

#include <QList>
#include <memory>

class HDImportDataLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;

    QString chosenFile;
    ImportType importType = ImportType::none;
    QList<ImportTask> tasks;
    ExportTask templateTask;
    std::shared_ptr<RefreshController> refreshController = std::make_shared<RefreshController>();
    // The next page to ask for; 1 means that no page has arrived since the last refresh.
    int pageNum = 1;
    // Set when a refreshed page holds a task below 100; the delayed check reads it.
    bool hasUnfinished = false;

    void initConstant() override;
    void viewWillAppear() override;

    void onRefresh(bool showLoading = false);
    void loadMore();
    void loadImportRecords(bool isRefresh = false);
    void refreshTaskStatus();

    void gotoChooseFile();
    void confirmImport();
    void gotoDownloadTemplate();
    void downloadProductTemplate();
    void queryProductTemplate();
    void gotoDownloadFailedFile(const QString &url);
    void doDownload(const QString &url);
    static QString gotoChooseSavePath(const QString &fileName);
    static void openFile(const QString &path);
    static void _alertMessageWhenImportApiFinish(ImportType kind);

signals:
    void chosenFileChanged();

private:
    void schedulePoll();
};
