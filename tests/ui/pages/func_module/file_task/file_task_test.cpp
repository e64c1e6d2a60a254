/*
 * Runs the export and import sheets, their task lists and the download, upload and template flows
 * against a sandboxed cloud. A test first sets what the cloud answers, then opens a sheet or calls
 * its controller, waits for the requests to be counted and checks tasks, toasts, alerts and file
 * names. The system's file dialogs and file opener are replaced by hooks, so a test picks the
 * paths itself and sees what was proposed. Cloud handlers run on the sandbox's thread, so what
 * they count lives in shared atomics. Two tests need no fixture and check the helpers that build
 * file names.
 */
#include "../func_module_fixture.h"
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/report/fund_flow_request.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "api_center/net/open_calls.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/func_module/import/hd_import_home_view.h"

#include <QDir>
#include <atomic>
#include <future>
#include <QFile>
#include <QLabel>
#include "pictures.h"

namespace {

using functest::FuncModuleFixture;

const std::string kListPath = "/v1/baseinfo/filecenter/query/list";
// The status queries go here, so the request count of this path tells whether tasks are still
// being followed.
const std::string kByIdsPath = "/v1/baseinfo/filecenter/query/by/ids";
const std::string kImportListPath = "/v1/baseinfo/import/query";
const std::string kMemberImportPath = "/v1/baseinfo/import/member/create";
const std::string kTemplatePath = "/v1/baseinfo/import/template";
// The goods template is made as a task and then looked for through kListPath; the member template
// is asked for at kTemplatePath, which is expected to answer with its address.
const std::string kProductTemplatePath = "/v1/baseinfo/export/product/import";

// Builds one row of the file centre's answer. As the sheet reads processing_status, 1 is a task
// under way and shows its progress, 2 is done and offers the download, 3 has failed. The separate
// "status" field is 1 in every row and plays no part in these cases.
Json fileTaskRow(int64_t id, const std::string &path, int progress, int status, const std::string &desc = "")
{
    return Json{{"id", id},           {"file_name", "销售单据_" + std::to_string(id) + ".xlsx"},
                {"file_path", path},  {"task_progress", progress},
                {"processing_status", status}, {"processing_desc", desc},
                {"status", 1},        {"create_at", "2026-12-15 09:00:00"}};
}

// Records what the flows hand to the save dialog and the file opener. A save dialog is answered at
// once with savedTo, so a download goes from start to its closing alert with no one at the screen.
class FileTaskTest : public FuncModuleFixture {
protected:
    // File names offered to the save dialog, in the order of the calls. Tests compare the whole
    // list, so a second, unexpected dialog fails them too.
    QStringList proposedNames;
    // The one path each save dialog returns, whatever name was proposed. A test that needs to know
    // whether a later download wrote anything has to remove the file first.
    QString savedTo;
    QStringList opened;

    void SetUp() override
    {
        FuncModuleFixture::SetUp();
        savedTo = files.filePath(QStringLiteral("saved.xlsx"));
        FileTaskPlatform::saveDialogForTest = [this](const QString &name, const QString &) {
            proposedNames << name;
            return savedTo;
        };
        FileTaskPlatform::fileOpenerForTest = [this](const QString &path) { opened << path; };
    }

    // Null while no alert is up; tests wait for it to change and also check that it stays null
    // after a failure.
    ICommonAlertView *alert() const { return find<ICommonAlertView>(); }
    void tapRight(ICommonAlertView *a) { QTest::mouseClick(a->rightButton(), Qt::LeftButton); }
    // The length is set by resize alone and no workbook content is written. That is enough for an
    // upload that is checked by its part's file name.
    QString writeFile(const QString &name, qint64 bytes)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.resize(bytes);
        return path;
    }
};

// One row for each state: 1 is under way, 2 has failed, 3 is done. Only id 1 is followed, so each
// status query must name it alone. The first answer leaves it at 70, the second finishes it, and
// the count must then stay at 2.
TEST_F(FileTaskTest, TheSheetFollowsUnfinishedTasksUntilTheyAreDone)
{
    cloud.setData(kListPath, Json{{"list", Json::array({fileTaskRow(1, "", 40, 1), fileTaskRow(2, "", 0, 3),
                                                        fileTaskRow(3, cloud.baseUrl() + "/files/a.xlsx", 100, 2)})},
                                  {"total", 3}});
    // The sandbox answers on its own thread, and may still answer after the test body returned.
    // The first status query is answered only once the list's own state has been looked at: the
    // poll follows the list at once, and on a busy machine its answer came first.
    auto queries = std::make_shared<std::atomic<int>>(0);
    // Held by the test body and fulfilled once the list's first state has been checked. Should an
    // assertion end the test early, destroying the promise makes the future ready as well, so the
    // sandbox's thread does not sit out the 30 seconds.
    std::promise<void> looked;
    const std::shared_future<void> listSeen = looked.get_future().share();
    cloud.setHandler(kByIdsPath, [queries, listSeen, this](const sandbox::RecordedRequest &r) {
        // The number is taken from the increment itself, so two requests at once could not both
        // count as the first.
        const int n = ++*queries;
        if (n == 1)
            listSeen.wait_for(std::chrono::seconds(30));
        EXPECT_EQ(r.json()["ids"], Json::array({1}));
        const Json row = n < 2 ? fileTaskRow(1, "", 70, 1) : fileTaskRow(1, cloud.baseUrl() + "/files/b.xlsx", 100, 2);
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"list", Json::array({row})}}}};
    });
    ASSERT_TRUE(HDExportHomeView::show(ExportType::sale));
    ASSERT_TRUE(waitCount(kListPath, 1));
    const Json body = cloud.lastRequest(kListPath)->json();
    EXPECT_EQ(body["model_type"], 35);
    EXPECT_EQ(body["content_type"], 1);
    EXPECT_EQ(body["page_num"], 1);
    EXPECT_EQ(body["page_size"], 10);

    HDExportDataLogic *logic = DI::find<HDExportDataLogic>(QStringLiteral("ExportType.sale"));
    ASSERT_TRUE(logic);
    ASSERT_EQ(logic->tasks.size(), 3);
    EXPECT_EQ(logic->pollingIds, QList<int64_t>{1});
    // The shown texts have the state at index 2 and the action at index 3. A task under way shows
    // its percentage, a failed one has "--" for an action, and a finished one offers the download.
    EXPECT_EQ(HDExportTaskListCell::shownTexts(logic->tasks[0])[2], QStringLiteral("40%"));
    EXPECT_EQ(HDExportTaskListCell::shownTexts(logic->tasks[1]).mid(2), (QStringList{QStringLiteral("导出失败"), QStringLiteral("--")}));
    EXPECT_EQ(HDExportTaskListCell::shownTexts(logic->tasks[2]).mid(2), (QStringList{QStringLiteral("导出成功"), QStringLiteral("下载")}));
    // Three rows came and total is 3, so the first page is also the last.
    EXPECT_TRUE(logic->refreshController->isNoMoreData());
    // Lets the first status query be answered. Moved further up, the 40% and the polling ids
    // checked above could already have changed.
    looked.set_value();

    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->pollingIds.isEmpty(); }, 4000));
    EXPECT_EQ(HDExportTaskListCell::shownTexts(logic->tasks[0]).mid(2), (QStringList{QStringLiteral("导出成功"), QStringLiteral("下载")}));
    // Time for a cycle that had wrongly gone on to send a third query before the count is read.
    testkit::spin(200);
    EXPECT_EQ(queries->load(), 2); // no query once every task is done or failed
}

// A tap outside closes the sheet and leaves its tasks followed; the sheet's close button ends the
// following; a show again reuses the kind's controller.
TEST_F(FileTaskTest, OnlyTheCloseButtonEndsTheFollowingAndAShowReusesTheController)
{
    // The status answers stay at 20 and under way, so the task never finishes by itself and only
    // closing the sheet can end the following.
    cloud.setData(kListPath, Json{{"list", Json::array({fileTaskRow(1, "", 10, 1)})}, {"total", 1}});
    cloud.setData(kByIdsPath, Json{{"list", Json::array({fileTaskRow(1, "", 20, 1)})}});
    ASSERT_TRUE(HDExportHomeView::show(ExportType::saleReport));
    ASSERT_TRUE(waitCount(kByIdsPath, 1));
    HDExportDataLogic *logic = find<HDExportHomeView>()->controller();
    auto *layer = find<ICommonAlertLayer>();
    ASSERT_TRUE(layer);
    // A point 20 pixels from the layer's left edge at half its height, beside the sheet and not on
    // it.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(20, layer->height() / 2));
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDExportHomeView>() == nullptr; }, 3000));
    // Counted once the sheet is gone. Two further queries are awaited because one may already have
    // been on its way; the second shows that the cycle still turns.
    const size_t outside = cloud.requestCount(kByIdsPath);
    EXPECT_TRUE(waitCount(kByIdsPath, outside + 2)) << "the tasks are still followed";
    EXPECT_EQ(logic->pollingIds, QList<int64_t>{1});

    ASSERT_TRUE(HDExportHomeView::show(ExportType::saleReport));
    ASSERT_TRUE(waitCount(kListPath, 2));
    EXPECT_EQ(DI::find<HDExportDataLogic>(QStringLiteral("ExportType.saleReport")), logic);
    // One task and not two: the list loaded by the second show replaces the rows kept in the
    // reused controller.
    EXPECT_EQ(logic->tasks.size(), 1);
    find<HDExportHomeView>()->close();
    settle();
    EXPECT_TRUE(logic->pollingIds.isEmpty());
    // The queries already sent are answered; no cycle asks again after its next turn.
    ASSERT_TRUE(testkit::waitUntil([] { return HttpCalls::open() == 0; }, 3000));
    const size_t closed = cloud.requestCount(kByIdsPath);
    testkit::spin(300);
    EXPECT_EQ(cloud.requestCount(kByIdsPath), closed);
}

// Every page that loads starts a cycle of its own: after a refresh and a further page, two status
// queries are out at once.
TEST_F(FileTaskTest, EachPageLoadFollowsTheTasksInACycleOfItsOwn)
{
    // One row of a total of 2 leaves a further page to load, which loadMore below needs.
    cloud.setData(kListPath, Json{{"list", Json::array({fileTaskRow(1, "", 10, 1)})}, {"total", 2}});
    auto inFlight = std::make_shared<std::atomic<int>>(0);
    // The highest number of status queries seen open at one time.
    auto most = std::make_shared<std::atomic<int>>(0);
    std::promise<void> open;
    const std::shared_future<void> gate = open.get_future().share();
    cloud.setHandler(kByIdsPath, [inFlight, most, gate](const sandbox::RecordedRequest &) {
        const int now = ++*inFlight;
        int seen = most->load();
        // Raises most to now unless it is already as high. With most at 1 and now at 2, the
        // exchange stores 2; if another thread changed it first, seen is reloaded and compared
        // again, so a higher value is never overwritten by a lower one.
        while (now > seen && !most->compare_exchange_weak(seen, now)) {
        }
        // Keeps the query open until the gate is released. With immediate answers, two cycles
        // could take turns and never be seen together.
        gate.wait_for(std::chrono::seconds(10));
        --*inFlight;
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"list", Json::array({fileTaskRow(1, "", 20, 1)})}}}};
    });
    ASSERT_TRUE(HDExportHomeView::show(ExportType::sale));
    ASSERT_TRUE(waitCount(kListPath, 1));
    HDExportDataLogic *logic = find<HDExportHomeView>()->controller();
    logic->loadMore();
    ASSERT_TRUE(waitCount(kListPath, 2));
    EXPECT_TRUE(testkit::waitUntil([most] { return most->load() >= 2; }, 5000)) << "one cycle only";
    // The gate opens before the wait for open calls; otherwise the held queries would use up that
    // wait. Closing the sheet ends the following, so the number of open calls can reach 0.
    open.set_value();
    find<HDExportHomeView>()->close();
    ASSERT_TRUE(testkit::waitUntil([] { return HttpCalls::open() == 0; }, 5000));
}

// A start the cloud accepts opens the sheet by itself; a refused one shows the cloud's own message
// and opens nothing.
TEST_F(FileTaskTest, ExportStartsOpenTheSheetAndFailuresToastTheMessage)
{
    cloud.setData("/v1/bill/export/retail/sale", Json::object());
    cloud.setData(kListPath, Json{{"list", Json::array()}, {"total", 0}});
    CommonTransRequest request;
    ExportHelper::_exportSaleList(request);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDExportHomeView>() != nullptr; }, 3000));
    // The first sheet must be gone here, or the check at the end could not tell whether the
    // refused export had opened one.
    IRouter::pop();
    settle();

    // The whole envelope is given because the refusal lies in its code and msg, not in the data.
    cloud.setEnvelope("/v1/report/export/fund/retail/flow", Json{{"code", "B0001"}, {"msg", "没有可导出的数据"}, {"data", nullptr}});
    ExportHelper::_exportFundReport(FundFlowRequest());
    EXPECT_TRUE(waitBox(QStringLiteral("没有可导出的数据")));
    EXPECT_FALSE(find<HDExportHomeView>());
}

// Calls the controllers directly, with no sheet on screen. A good download must save each byte and
// offer to open the file; a failed one must leave no file and no alert.
TEST_F(FileTaskTest, AFinishedFileDownloadsAndOffersToOpen)
{
    const std::string bytes(70'000, 'x');
    cloud.setFile("/files/report.xlsx", bytes);
    ExportTask task;
    task.id = 9;
    task.file_name = QStringLiteral("销售单据_9.xlsx");
    task.file_path = QString::fromStdString(cloud.baseUrl() + "/files/report.xlsx");
    auto *logic = DI::put<HDExportDataLogic>(new HDExportDataLogic(), QStringLiteral("ExportType.sale"));
    // Downloads the file_path of the task it is given, here that of a finished export.
    logic->gotoDownloadFailedFile(task);
    // Read straight after the call, with no wait: the overlay has to be up before control returns
    // to the event loop.
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_FALSE(LoadingManager::currentBox()->passThrough) << "the download's overlay blocks touches";
    ASSERT_TRUE(testkit::waitUntil([this] { return alert() != nullptr; }, 5000));
    EXPECT_EQ(proposedNames, QStringList{QStringLiteral("销售单据_9.xlsx")});
    QFile saved(savedTo);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), qint64(bytes.size()));
    tapRight(alert());
    EXPECT_EQ(opened, QStringList{savedTo});

    // A failed download, of either sheet, shows nothing and offers nothing to open.
    auto logged = std::make_shared<QStringList>(); // outlives the test should an assertion end it early
    MineLogUtil::setRecordSink([logged](const QDateTime &, qint64, const QString &line) { *logged << line; });
    // Removes the file of the good download, so that one found after a failure could only come
    // from the failed attempt.
    QFile::remove(savedTo);
    task.file_path = QString::fromStdString(cloud.baseUrl() + "/files/missing.xlsx");
    cloud.setHttpStatus("/files/missing.xlsx", 404, "");
    auto *imports = DI::put<HDImportDataLogic>(new HDImportDataLogic(), QStringLiteral("ImportType.member"));
    const std::function<void()> downloads[] = {[&] { logic->doDownload(task); }, [&] { imports->doDownload(task.file_path); }};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "export" : "import");
        downloads[i]();
        // The log is kept across both rounds, so the first expects 1 failure line in all and the
        // second 2.
        const bool failed = testkit::waitUntil(
            [&logged, i] { return logged->filter(QStringLiteral("下载失败：")).size() == i + 1; }, 5000);
        ASSERT_TRUE(failed);
        // The loading text may still be standing at this moment; any other text would be a message
        // the failure is not to show.
        EXPECT_TRUE(loadingText().isEmpty() || loadingText() == QStringLiteral("正在下载，请稍候...")) << loadingText().toStdString();
        EXPECT_EQ(alert(), nullptr);
        EXPECT_FALSE(QFile::exists(savedTo));
    }
    MineLogUtil::setRecordSink({});
}

// The proposed name is the address's last part as written; a signed address's query or a fragment
// is no part of it (no Windows name holds "?").
TEST(FileTaskNameOfUrl, TheLastPartAsWrittenWithoutQueryOrFragment)
{
    // The fourth address has a "/" inside its query: the query must be cut off before the last "/"
    // is looked for, or the name would be "d.csv" and not "b.xlsx". Percent escapes and blanks
    // stay as written, and an address ending in "/" gives an empty name.
    const struct {
        const char *url, *expected;
    } cases[] = {
        {"https://f.example/a/%E6%A8%A1%E6%9D%BF.xlsx?sig=1", "%E6%A8%A1%E6%9D%BF.xlsx"},
        {"https://f.example/a/模板 1.xlsx", "模板 1.xlsx"},
        {"https://f.example/a/b.xlsx#part", "b.xlsx"},
        {"https://f.example/a/b.xlsx?next=/c/d.csv", "b.xlsx"},
        {"https://f.example/a/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileTaskNameOfUrl(QString::fromUtf8(c.url)).toStdString(), std::string(c.expected)) << c.url;
}

// The cloud names an export without its type; the proposed name takes it from the file itself.
TEST(FileTaskSaveName, TheNameCarriesTheTypeOfTheFileTheCloudMade)
{
    // The order is: a type already in the name, then the address's, then the recorded one, else
    // none. So "a.csv" in the address beats a recorded "xlsx", and "报表.XLSX" stays as it is,
    // capitals included. A recorded type may come with or without its dot: ".csv" and "xlsx" each
    // give a single dot.
    const struct {
        const char *name, *url, *recorded, *expected;
    } cases[] = {
        {"销售单据_20261214", "https://f.example/export/9/%E9%94%80.xlsx?sig=1", "", "销售单据_20261214.xlsx"},
        {"销售单据_20261214", "https://f.example/export/9/file", "xlsx", "销售单据_20261214.xlsx"},
        {"销售单据_20261214", "https://f.example/export/9/a.csv", "xlsx", "销售单据_20261214.csv"}, // the file wins
        {"销售单据_20261214", "", ".csv", "销售单据_20261214.csv"},
        {"报表.XLSX", "https://f.example/a/b.xlsx", "", "报表.XLSX"},
        {"销售单据_20261214", "", "", "销售单据_20261214"},
        {"销售单据_20261214", "https://f.example/export/9/file", "", "销售单据_20261214"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QString name = fileTaskSaveName(QString::fromUtf8(c.name), QString::fromUtf8(c.url), QString::fromUtf8(c.recorded));
        EXPECT_EQ(name, QString::fromUtf8(c.expected));
    }
    // The type is offered as the only one; a name without a "." is its own type.
    QStringList asked;
    // With this hook empty, chooseSavePath goes on to dialogs().saveFile, where the filter can be
    // seen.
    FileTaskPlatform::saveDialogForTest = {};
    FileTaskPlatform::dialogs().saveFile = [&asked](const QString &, const QString &, const QString &filter) {
        asked << filter;
        return QString();
    };
    FileTaskPlatform::chooseSavePath(QStringLiteral("销售单据_1.xlsx"), fileTaskExtensionOf(QStringLiteral("销售单据_1.xlsx")),
                                     FileTaskPlatform::kTemplateTitle);
    FileTaskPlatform::chooseSavePath(QStringLiteral("销售单据_1"), fileTaskExtensionOf(QStringLiteral("销售单据_1")),
                                     FileTaskPlatform::kTemplateTitle);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("(*.xlsx)"), QStringLiteral("(*.销售单据_1)")}));
    // The replacement refers to the local list asked, so it must not stay installed after this
    // test.
    FileTaskPlatform::dialogs() = FileTaskPlatform::Dialogs();
}

// "确定" without a file asks for one; any file the picker gives is uploaded as it is.
TEST_F(FileTaskTest, AnImportNeedsAChosenFileOnly)
{
    cloud.setData(kMemberImportPath, Json::object());
    ASSERT_TRUE(HDImportHomeView::show(ImportType::member));
    ASSERT_TRUE(waitCount(kImportListPath, 1));
    HDImportHomeView *view = find<HDImportHomeView>();
    ASSERT_TRUE(view);
    HDImportDataLogic *logic = view->controller();
    // The whole body is compared, so a field too many fails as well. Imports are asked for in
    // pages of 30, exports in pages of 10.
    EXPECT_EQ(cloud.lastRequest(kImportListPath)->json(), (Json{{"type", "member"}, {"page_num", 1}, {"page_size", 30}}));

    logic->confirmImport();
    EXPECT_TRUE(waitBox(QStringLiteral("请选择文件")));
    EXPECT_EQ(cloud.requestCount(kMemberImportPath), 0u);

    // A .csv although the picker is asked for xls and xlsx: the type of the chosen file is not
    // checked again before the upload.
    const QString path = writeFile(QStringLiteral("members.csv"), 100);
    FileTaskPlatform::openDialogForTest = [path](const QStringList &) { return path; };
    // Clears the "请选择文件" toast, so the box read after the confirm click is the import's own.
    LoadingManager::dismiss();
    QTest::mouseClick(view->fileCell()->valueBox(), Qt::LeftButton);
    EXPECT_EQ(logic->chosenFile, path);
    QTest::mouseClick(view->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("正在导入，请稍候..."));
    EXPECT_FALSE(LoadingManager::currentBox()->passThrough) << "the import's overlay blocks touches";
    ASSERT_TRUE(waitCount(kMemberImportPath, 1));
    EXPECT_EQ(cloud.lastRequest(kMemberImportPath)->parts.at(0).filename, "members.csv");
}

TEST_F(FileTaskTest, AMemberImportUploadsTheBaseNameAndRefreshesUntilDone)
{
    auto lists = std::make_shared<std::atomic<int>>(0); // shared with the sandbox's thread
    // The first two lists show the task at 60 and the third at 100, so a cycle that refreshes
    // until all is done needs exactly three requests.
    cloud.setHandler(kImportListPath, [lists](const sandbox::RecordedRequest &) {
        const int n = ++*lists;
        Json row{{"id", 7}, {"import_file_name", "会员.xlsx"}, {"success_count", 3}, {"failed_count", 0},
                 {"operator_name", "店长"}, {"task_progress", n < 3 ? 60 : 100}, {"fail_file_path", ""}};
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"list", Json::array({row})}, {"total", 1}}}};
    });
    cloud.setData(kMemberImportPath, Json::object());
    auto *logic = DI::put<HDImportDataLogic>(new HDImportDataLogic(), QStringLiteral("ImportType.member"));
    // A choice left from an earlier visit; the show has to clear it, or the next confirm would
    // upload an old file.
    logic->chosenFile = QStringLiteral("/old/pick.xlsx");
    ASSERT_TRUE(HDImportHomeView::show(ImportType::member));
    HDImportHomeView *view = find<HDImportHomeView>();
    ASSERT_TRUE(view);
    // The selection cell titled "请选择导入的文件", emptied by the show.
    EXPECT_TRUE(view->fileCell()->shownText().isEmpty());
    ASSERT_TRUE(testkit::waitUntil([lists] { return *lists >= 3; }, 4000));
    // Time for a fourth request, should the refreshing not have ended.
    testkit::spin(250);
    EXPECT_EQ(lists->load(), 3); // the refreshes end with every task at 100
    // Closing the sheet leaves a running cycle alone: it ends when the tasks are done.
    *lists = 0;
    logic->onRefresh();
    // Leaves while the restarted cycle is still running. The count starts at 0 again, so reaching
    // 3 means the cycle went from 60 to 100 without the sheet.
    IRouter::pop();
    EXPECT_TRUE(testkit::waitUntil([lists] { return *lists >= 3; }, 4000));
    ASSERT_TRUE(HDImportHomeView::show(ImportType::member));
    view = find<HDImportHomeView>();
    ASSERT_TRUE(view);
    // With an empty fail_file_path there is no list of failures to fetch, so the last column shows
    // "--".
    EXPECT_EQ(HDImportTaskListCell::shownTexts(logic->tasks[0]).last(), QStringLiteral("--"));

    const QString path = writeFile(QStringLiteral("会员名单.xlsx"), 2048);
    FileTaskPlatform::openDialogForTest = [path](const QStringList &exts) {
        EXPECT_EQ(exts, (QStringList{QStringLiteral("xls"), QStringLiteral("xlsx")}));
        return path;
    };
    QTest::mouseClick(view->fileCell()->valueBox(), Qt::LeftButton);
    EXPECT_TRUE(testkit::waitUntil([view, &path] { return view->fileCell()->shownText() == path; }));
    QTest::mouseClick(view->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitCount(kMemberImportPath, 1));
    const auto upload = cloud.lastRequest(kMemberImportPath);
    // The upload is one part that carries the file's name without its folder.
    ASSERT_EQ(upload->parts.size(), 1u);
    EXPECT_EQ(upload->parts[0].filename, "会员名单.xlsx");
    ASSERT_TRUE(testkit::waitUntil([this] { return alert() != nullptr; }, 3000));
    ICommonAlertView *a = alert();
    ASSERT_TRUE(a->titleView());
    EXPECT_EQ(a->titleView()->plainText(), QStringLiteral("Saffel提醒"));
    auto *msg = qobject_cast<ICommonText *>(a->messageView());
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->plainText(), QStringLiteral("会员导入需要一定时间，请稍后到会员列表进行手动刷新。"));
    EXPECT_FALSE(a->leftButton());
    ASSERT_TRUE(a->rightButton());
    EXPECT_EQ(a->rightButton()->label().text, QStringLiteral("知道了"));
    EXPECT_TRUE(loadingText().isEmpty());
    // The choice survives a finished upload; it is the next show that clears it.
    EXPECT_EQ(logic->chosenFile, path);
}


// The goods template is looked up every 2 s until its file is there, however long that takes and
// whatever the task's status; only a failed look-up ends the search.
TEST_F(FileTaskTest, TemplatesAreSearchedUntilReadyOrTheLookUpFails)
{
    // The same file is set under the escaped and the plain form of its path, so it is found
    // whichever form the request is matched by.
    cloud.setFile("/files/tpl/%E5%95%86%E5%93%81%E6%A8%A1%E6%9D%BF.xlsx", std::string(900, 't'));
    cloud.setFile("/files/tpl/商品模板.xlsx", std::string(900, 't'));
    auto lookups = std::make_shared<std::atomic<int>>(0);
    // The handler below plays the file centre, so the template's start names its task.
    cloud.setData(kProductTemplatePath, Json{{"id", 90020}});
    const std::string base = cloud.baseUrl();
    cloud.setHandler(kListPath, [lookups, base](const sandbox::RecordedRequest &r) {
        const int n = ++*lookups;
        EXPECT_EQ(r.json()["model_type"], 33);
        EXPECT_EQ(r.json()["content_type"], 5);
        // Failed at first, then in progress for a long while, then ready.
        Json row = n < 3 ? fileTaskRow(90020, "", 0, 3, "模板生成失败") : fileTaskRow(90020, "", 50, 1);
        // From the 40th look-up on the row has an address. Neither the failed status of the first
        // two answers nor the long stretch at 50 may end the search before that.
        if (n >= 40)
            row = fileTaskRow(90020, base + "/files/tpl/%E5%95%86%E5%93%81%E6%A8%A1%E6%9D%BF.xlsx?sig=9", 100, 2);
        // Another task stands first in the list, so the template has to be picked by its id 90020
        // and not by its place.
        return Json{{"code", "00000"}, {"msg", "成功"},
                    {"data", {{"list", Json::array({fileTaskRow(1, "", 0, 1), row})}, {"total", 2}}}};
    });
    auto *logic = DI::put<HDImportDataLogic>(new HDImportDataLogic(), QStringLiteral("ImportType.product"));
    logic->importType = ImportType::product;
    logic->gotoDownloadTemplate();
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("正在生成模板，请稍候..."));
    EXPECT_FALSE(LoadingManager::currentBox()->passThrough);
    // 40 look-ups within 15000 ms leave 375 ms for each, so this limit holds only with a turn far
    // shorter than the 2 s of normal use.
    ASSERT_TRUE(testkit::waitUntil([this] { return alert() != nullptr; }, 15000));
    // Exactly 40: the search stops at the first answer that has the file.
    EXPECT_EQ(lookups->load(), 40);
    EXPECT_EQ(cloud.lastRequest(kProductTemplatePath)->json(), (Json{{"type", 5}}));
    // The text after the address's last "/" as it stands, without the query.
    EXPECT_EQ(proposedNames, QStringList{QStringLiteral("%E5%95%86%E5%93%81%E6%A8%A1%E6%9D%BF.xlsx")});
    IRouter::pop();
    settle();

    cloud.setEnvelope(kListPath, Json{{"code", "B0001"}, {"msg", "文件中心繁忙"}, {"data", nullptr}});
    *lookups = 0;
    LoadingManager::dismiss();
    // The refusal is told as a toast; heard as it is shown, whether or not it still stands when looked at.
    QStringList told;
    const QMetaObject::Connection hear = QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown,
                                                          [&told](const QString &t) { told << t; });
    logic->gotoDownloadTemplate();
    EXPECT_TRUE(testkit::waitUntil([&told] { return told.contains(QStringLiteral("文件中心繁忙")); }, 15000));
    QObject::disconnect(hear);
    // Counted after the refusal was heard; a search that went on would raise it during the spin.
    const size_t failed = cloud.requestCount(kListPath);
    testkit::spin(200);
    EXPECT_EQ(cloud.requestCount(kListPath), failed);

    // The answer is accepted but has no address in it, which must end in a message and not in a
    // download.
    cloud.setData(kTemplatePath, Json::object());
    logic->importType = ImportType::member;
    logic->gotoDownloadTemplate();
    EXPECT_TRUE(waitBox(QStringLiteral("未获取到模板url")));
    EXPECT_EQ(cloud.lastRequest(kTemplatePath)->json(), (Json{{"type", "member"}}));
}

// Saves a picture of each sheet at two window sizes, with texts long enough to show how the rows
// wrap or cut them. Beyond the files being written, nothing about the look is asserted.
TEST_F(FileTaskTest, PicturesOfBothSheets)
{
    Json longRow = fileTaskRow(4, "", 0, 3, std::string(6, 'x') + "导出失败，数据量超过上限，请缩小时间范围后重新导出，或分多次导出，每次不超过十万条记录，谢谢");
    longRow["file_name"] = "销售单据_按门店按日期按收银员汇总的销售明细与支付方式统计以及会员消费记录_2026年12月全月_第一批次.xlsx";
    longRow["create_at"] = "2026-12-15 09:00:00 星期二 上午";
    cloud.setData(kListPath, Json{{"list", Json::array({fileTaskRow(1, "", 40, 1), fileTaskRow(2, "", 0, 3, "数据过多，导出失败"),
                                                        fileTaskRow(3, cloud.baseUrl() + "/files/a.xlsx", 100, 2), longRow})},
                                  {"total", 4}});
    // The task stays at 40 and under way, so the picture is the same however many status queries
    // have been answered.
    cloud.setData(kByIdsPath, Json{{"list", Json::array({fileTaskRow(1, "", 40, 1)})}});
    Json importRow{{"id", 7}, {"import_file_name", "会员名单_二零二六年十二月_门店甲乙丙丁戊己庚辛壬癸全部会员资料汇总表格最终版本.xlsx"},
                   {"start_at", "2026-12-15 09:00:00"}, {"success_count", 120}, {"failed_count", 3},
                   {"operator_name", "店长"}, {"task_progress", 100}, {"fail_file_path", cloud.baseUrl() + "/files/f.xlsx"}};
    cloud.setData(kImportListPath, Json{{"list", Json::array({importRow})}, {"total", 1}});
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(pictures);
    // The 1366 pass writes the plain file names, the 1920 pass adds "_1920", so neither overwrites
    // the other.
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        const QString suffix = size.width() == 1366 ? QString() : QStringLiteral("_1920");
        // Request counts run on through both passes, so each wait is for one more than the count
        // before its own show.
        const size_t lists = cloud.requestCount(kListPath);
        ASSERT_TRUE(HDExportHomeView::show(ExportType::sale));
        ASSERT_TRUE(waitCount(kListPath, lists + 1));
        testkit::spin(400);
        EXPECT_TRUE(testkit::savePicture(window->grab(), pictures + QStringLiteral("/export_sheet") + suffix + QStringLiteral(".png")));
        // Closed through the sheet itself, which ends the following; a tap outside would leave
        // this pass polling during the next one.
        find<HDExportHomeView>()->close();
        settle();
        testkit::spin(300);

        const size_t imports = cloud.requestCount(kImportListPath);
        ASSERT_TRUE(HDImportHomeView::show(ImportType::member));
        ASSERT_TRUE(waitCount(kImportListPath, imports + 1));
        testkit::spin(400);
        EXPECT_TRUE(testkit::savePicture(window->grab(), pictures + QStringLiteral("/import_sheet") + suffix + QStringLiteral(".png")));
        find<HDImportHomeView>()->close();
        settle();
        testkit::spin(300);
    }
}

} // namespace
