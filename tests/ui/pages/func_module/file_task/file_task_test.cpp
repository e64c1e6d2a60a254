#include "../func_module_fixture.h"
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/report/fund_flow_request.h"
#include "ui/component/button/i_custom_button.h"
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

namespace {

using functest::FuncModuleFixture;

const std::string kListPath = "/v1/baseinfo/filecenter/query/list";
const std::string kByIdsPath = "/v1/baseinfo/filecenter/query/by/ids";
const std::string kImportListPath = "/v1/baseinfo/import/query";
const std::string kMemberImportPath = "/v1/baseinfo/import/member/create";
const std::string kTemplatePath = "/v1/baseinfo/import/template";
const std::string kProductTemplatePath = "/v1/baseinfo/export/product/import";

Json fileTaskRow(int64_t id, const std::string &path, int progress, int status, const std::string &desc = "")
{
    return Json{{"id", id},           {"file_name", "销售单据_" + std::to_string(id) + ".xlsx"},
                {"file_path", path},  {"task_progress", progress},
                {"processing_status", status}, {"processing_desc", desc},
                {"status", 1},        {"create_at", "2026-12-15 09:00:00"}};
}

class FileTaskTest : public FuncModuleFixture {
protected:
    QStringList proposedNames;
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

    ICommonAlertView *alert() const { return find<ICommonAlertView>(); }
    void tapRight(ICommonAlertView *a) { QTest::mouseClick(a->rightButton(), Qt::LeftButton); }
    QString writeFile(const QString &name, qint64 bytes)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.resize(bytes);
        return path;
    }
};

TEST_F(FileTaskTest, TheSheetFollowsUnfinishedTasksUntilTheyAreDone)
{
    cloud.setData(kListPath, Json{{"list", Json::array({fileTaskRow(1, "", 40, 1), fileTaskRow(2, "", 0, 3),
                                                        fileTaskRow(3, cloud.baseUrl() + "/files/a.xlsx", 100, 2)})},
                                  {"total", 3}});
    // The sandbox answers on its own thread, and may still answer after the test body returned.
    // The first status query is answered only once the list's own state has been looked at: the
    // poll follows the list at once, and on a busy machine its answer came first.
    auto queries = std::make_shared<std::atomic<int>>(0);
    std::promise<void> looked;
    const std::shared_future<void> listSeen = looked.get_future().share();
    cloud.setHandler(kByIdsPath, [queries, listSeen, this](const sandbox::RecordedRequest &r) {
        const int n = ++*queries;
        if (n == 1)
            listSeen.wait_for(std::chrono::seconds(30));
        EXPECT_EQ(r.json()["ids"], Json::array({1}));
        const Json row = n < 2 ? fileTaskRow(1, "", 70, 1) : fileTaskRow(1, cloud.baseUrl() + "/files/b.xlsx", 100, 2);
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", Json::array({row})}};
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
    EXPECT_EQ(HDExportTaskListCell::shownTexts(logic->tasks[0])[2], QStringLiteral("40%"));
    EXPECT_EQ(HDExportTaskListCell::shownTexts(logic->tasks[1]).mid(2), (QStringList{QStringLiteral("导出失败"), QStringLiteral("--")}));
    EXPECT_EQ(HDExportTaskListCell::shownTexts(logic->tasks[2]).mid(2), (QStringList{QStringLiteral("导出成功"), QStringLiteral("下载")}));
    EXPECT_TRUE(logic->refreshController->isNoMoreData());
    looked.set_value();

    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->pollingIds.isEmpty(); }, 4000));
    EXPECT_EQ(HDExportTaskListCell::shownTexts(logic->tasks[0]).mid(2), (QStringList{QStringLiteral("导出成功"), QStringLiteral("下载")}));
    testkit::spin(200);
    EXPECT_EQ(queries->load(), 2); // no query once every task is done or failed
    EXPECT_FALSE(logic->isPolling());
}

TEST_F(FileTaskTest, ClosingTheSheetStopsThePollingAndAShowReusesTheController)
{
    cloud.setData(kListPath, Json{{"list", Json::array({fileTaskRow(1, "", 10, 1)})}, {"total", 1}});
    cloud.setData(kByIdsPath, Json::array({fileTaskRow(1, "", 20, 1)}));
    ASSERT_TRUE(HDExportHomeView::show(ExportType::saleReport));
    ASSERT_TRUE(waitCount(kByIdsPath, 2));
    HDExportHomeView *view = find<HDExportHomeView>();
    ASSERT_TRUE(view);
    HDExportDataLogic *logic = view->controller();
    view->close();
    settle();
    const size_t after = cloud.requestCount(kByIdsPath);
    testkit::spin(300);
    EXPECT_LE(cloud.requestCount(kByIdsPath), after + 1); // at most the query already in flight
    EXPECT_TRUE(logic->pollingIds.isEmpty());

    ASSERT_TRUE(HDExportHomeView::show(ExportType::saleReport));
    ASSERT_TRUE(waitCount(kListPath, 2));
    EXPECT_EQ(DI::find<HDExportDataLogic>(QStringLiteral("ExportType.saleReport")), logic);
    EXPECT_EQ(logic->tasks.size(), 1);
    // One cycle per controller, however many pages loaded.
    logic->loadExportRecords();
    ASSERT_TRUE(waitCount(kListPath, 3));
    const size_t base = cloud.requestCount(kByIdsPath);
    testkit::spin(260);
    EXPECT_LE(cloud.requestCount(kByIdsPath) - base, 6u);
}

TEST_F(FileTaskTest, ExportStartsOpenTheSheetAndFailuresToastTheMessage)
{
    cloud.setData("/v1/bill/export/retail/sale", Json::object());
    cloud.setData(kListPath, Json{{"list", Json::array()}, {"total", 0}});
    CommonTransRequest request;
    ExportHelper::_exportSaleList(request);
    ASSERT_TRUE(testkit::waitUntil([this] { return find<HDExportHomeView>() != nullptr; }, 3000));
    IRouter::pop();
    settle();

    cloud.setEnvelope("/v1/report/export/fund/retail/flow", Json{{"code", "B0001"}, {"msg", "没有可导出的数据"}, {"data", nullptr}});
    ExportHelper::_exportFundReport(FundFlowRequest());
    EXPECT_TRUE(waitBox(QStringLiteral("没有可导出的数据")));
    EXPECT_FALSE(find<HDExportHomeView>());
}

TEST_F(FileTaskTest, AFinishedFileDownloadsAndOffersToOpen)
{
    const std::string bytes(70'000, 'x');
    cloud.setFile("/files/report.xlsx", bytes);
    ExportTask task;
    task.id = 9;
    task.file_name = QStringLiteral("销售单据_9.xlsx");
    task.file_path = QString::fromStdString(cloud.baseUrl() + "/files/report.xlsx");
    auto *logic = DI::put<HDExportDataLogic>(new HDExportDataLogic(), QStringLiteral("ExportType.sale"));
    logic->gotoDownloadFailedFile(task);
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
    QFile::remove(savedTo);
    task.file_path = QString::fromStdString(cloud.baseUrl() + "/files/missing.xlsx");
    cloud.setHttpStatus("/files/missing.xlsx", 404, "");
    auto *imports = DI::put<HDImportDataLogic>(new HDImportDataLogic(), QStringLiteral("ImportType.member"));
    const std::function<void()> downloads[] = {[&] { logic->doDownload(task); }, [&] { imports->doDownload(task.file_path); }};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "export" : "import");
        downloads[i]();
        const bool failed = testkit::waitUntil(
            [&logged, i] { return logged->filter(QStringLiteral("下载失败：")).size() == i + 1; }, 5000);
        ASSERT_TRUE(failed);
        EXPECT_TRUE(loadingText().isEmpty() || loadingText() == QStringLiteral("正在下载，请稍候...")) << loadingText().toStdString();
        EXPECT_EQ(alert(), nullptr);
        EXPECT_FALSE(QFile::exists(savedTo));
    }
    MineLogUtil::setRecordSink({});
    EXPECT_TRUE(fileTaskNameOfUrl(QStringLiteral("https://f.example/a/%E6%A8%A1%E6%9D%BF.xlsx?sig=1")) == QStringLiteral("模板.xlsx"));
    EXPECT_EQ(fileTaskExtensionOf(QStringLiteral("report")), QString());
}

// The cloud names an export without its type; the proposed name takes it from the file itself.
TEST(FileTaskSaveName, TheNameCarriesTheTypeOfTheFileTheCloudMade)
{
    const struct {
        const char *name, *url, *recorded, *expected;
    } cases[] = {
        {"销售单据_20261214", "https://f.example/export/9/%E9%94%80.xlsx?sig=1", "", "销售单据_20261214.xlsx"},
        {"销售单据_20261214", "https://f.example/export/9/file", "xlsx", "销售单据_20261214.xlsx"},
        {"销售单据_20261214", "https://f.example/export/9/a.csv", "xlsx", "销售单据_20261214.csv"}, // the file wins
        {"销售单据_20261214", "", ".csv", "销售单据_20261214.csv"},
        {"报表.XLSX", "https://f.example/a/b.xlsx", "", "报表.XLSX"},
        {"销售单据_20261214", "", "", "销售单据_20261214"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QString name = fileTaskSaveName(QString::fromUtf8(c.name), QString::fromUtf8(c.url), QString::fromUtf8(c.recorded));
        EXPECT_EQ(name, QString::fromUtf8(c.expected));
    }
    // A type offered only as itself, and no filter that matches nothing for a name without one.
    QStringList asked;
    FileTaskPlatform::saveDialogForTest = {};
    FileTaskPlatform::dialogs().saveFile = [&asked](const QString &, const QString &, const QString &filter) {
        asked << filter;
        return QString();
    };
    FileTaskPlatform::chooseSavePath(QStringLiteral("销售单据_1.xlsx"), fileTaskExtensionOf(QStringLiteral("销售单据_1.xlsx")));
    FileTaskPlatform::chooseSavePath(QStringLiteral("销售单据_1"), fileTaskExtensionOf(QStringLiteral("销售单据_1")));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("(*.xlsx)"), QStringLiteral("(*)")}));
    FileTaskPlatform::dialogs() = FileTaskPlatform::Dialogs();
}

TEST_F(FileTaskTest, RefusedFilesNeverReachTheCloud)
{
    ASSERT_TRUE(HDImportHomeView::show(ImportType::member));
    ASSERT_TRUE(waitCount(kImportListPath, 1));
    HDImportHomeView *view = find<HDImportHomeView>();
    ASSERT_TRUE(view);
    HDImportDataLogic *logic = view->controller();
    EXPECT_EQ(cloud.lastRequest(kImportListPath)->json(), (Json{{"type", "member"}, {"page_num", 1}, {"page_size", 30}}));

    QTest::mouseClick(view->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitBox(QStringLiteral("请选择文件")));

    const struct {
        QString name;
        qint64 size;
        QString toast;
    } rows[] = {
        {QStringLiteral("members.csv"), 100, QStringLiteral("仅支持xls、xlsx格式的文件")},
        {QStringLiteral("members.xlsx.exe"), 100, QStringLiteral("仅支持xls、xlsx格式的文件")},
        {QStringLiteral("big.xlsx"), 10 * 1024 * 1024 + 1, QStringLiteral("最多支持10MB的文件")},
    };
    for (const auto &r : rows) {
        const QString path = writeFile(r.name, r.size);
        FileTaskPlatform::openDialogForTest = [path](const QStringList &) { return path; };
        LoadingManager::dismiss();
        QTest::mouseClick(view->fileCell(), Qt::LeftButton);
        EXPECT_TRUE(waitBox(r.toast)) << r.name.toStdString();
        EXPECT_TRUE(logic->chosenFile.isEmpty());
        // A file that grew after it was picked is refused on "确定" as well.
        logic->chosenFile = path;
        LoadingManager::dismiss();
        logic->confirmImport();
        EXPECT_TRUE(waitBox(r.toast)) << r.name.toStdString();
        logic->chosenFile.clear();
    }
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kMemberImportPath), 0u);
}

TEST_F(FileTaskTest, AMemberImportUploadsTheBaseNameAndRefreshesUntilDone)
{
    auto lists = std::make_shared<std::atomic<int>>(0); // shared with the sandbox's thread
    cloud.setHandler(kImportListPath, [lists](const sandbox::RecordedRequest &) {
        const int n = ++*lists;
        Json row{{"id", 7}, {"import_file_name", "会员.xlsx"}, {"success_count", 3}, {"failed_count", 0},
                 {"operator_name", "店长"}, {"task_progress", n < 3 ? 60 : 100}, {"fail_file_path", ""}};
        return Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"list", Json::array({row})}, {"total", 1}}}};
    });
    cloud.setData(kMemberImportPath, Json::object());
    auto *logic = DI::put<HDImportDataLogic>(new HDImportDataLogic(), QStringLiteral("ImportType.member"));
    logic->chosenFile = QStringLiteral("/old/pick.xlsx");
    ASSERT_TRUE(HDImportHomeView::show(ImportType::member));
    HDImportHomeView *view = find<HDImportHomeView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->fileText()->text().isEmpty());
    ASSERT_TRUE(testkit::waitUntil([lists] { return *lists >= 3; }, 4000));
    testkit::spin(250);
    EXPECT_EQ(lists->load(), 3); // the refreshes end with every task at 100
    EXPECT_EQ(HDImportTaskListCell::shownTexts(logic->tasks[0]).last(), QStringLiteral("--"));

    const QString path = writeFile(QStringLiteral("会员名单.xlsx"), 2048);
    FileTaskPlatform::openDialogForTest = [path](const QStringList &exts) {
        EXPECT_EQ(exts, (QStringList{QStringLiteral("xls"), QStringLiteral("xlsx")}));
        return path;
    };
    QTest::mouseClick(view->fileCell(), Qt::LeftButton);
    EXPECT_EQ(view->fileText()->text(), path);
    QTest::mouseClick(view->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitCount(kMemberImportPath, 1));
    const auto upload = cloud.lastRequest(kMemberImportPath);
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
    EXPECT_EQ(logic->chosenFile, path);
}


TEST_F(FileTaskTest, TemplatesAreSearchedUntilReadyFailedOrTimedOut)
{
    cloud.setFile("/files/tpl/%E5%95%86%E5%93%81%E6%A8%A1%E6%9D%BF.xlsx", std::string(900, 't'));
    cloud.setFile("/files/tpl/商品模板.xlsx", std::string(900, 't'));
    int lookups = 0;
    int readyAt = 3;
    int failAt = 0;
    // The handler below plays the file centre, so the template's start names its task.
    cloud.setData(kProductTemplatePath, Json{{"id", 90020}});
    cloud.setHandler(kListPath, [&, this](const sandbox::RecordedRequest &r) {
        ++lookups;
        EXPECT_EQ(r.json()["model_type"], 33);
        EXPECT_EQ(r.json()["content_type"], 5);
        Json row = fileTaskRow(90020, "", 50, 1);
        if (readyAt && lookups >= readyAt)
            row = fileTaskRow(90020, cloud.baseUrl() + "/files/tpl/%E5%95%86%E5%93%81%E6%A8%A1%E6%9D%BF.xlsx?sig=9", 100, 2);
        if (failAt && lookups >= failAt)
            row = fileTaskRow(90020, "", 0, 3, "模板生成失败");
        return Json{{"code", "00000"}, {"msg", "成功"},
                    {"data", {{"list", Json::array({fileTaskRow(1, "", 0, 1), row})}, {"total", 2}}}};
    });
    auto *logic = DI::put<HDImportDataLogic>(new HDImportDataLogic(), QStringLiteral("ImportType.product"));
    logic->importType = ImportType::product;
    logic->gotoDownloadTemplate();
    ASSERT_TRUE(testkit::waitUntil([this] { return alert() != nullptr; }, 5000));
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(cloud.lastRequest(kProductTemplatePath)->json(), (Json{{"type", 5}}));
    EXPECT_EQ(proposedNames, QStringList{QStringLiteral("商品模板.xlsx")});
    IRouter::pop();
    settle();

    const struct {
        int readyAt;
        int failAt;
        int lookups;
        QString toast;
    } rows[] = {
        {0, 2, 2, QStringLiteral("模板生成失败")},
        {0, 0, 30, QStringLiteral("模板生成超时，请稍后重试")},
    };
    for (const auto &r : rows) {
        lookups = 0;
        readyAt = r.readyAt;
        failAt = r.failAt;
        logic->gotoDownloadTemplate();
        EXPECT_TRUE(waitBox(r.toast, 8000)) << r.toast.toStdString();
        testkit::spin(100);
        EXPECT_EQ(lookups, r.lookups);
    }

    cloud.setData(kTemplatePath, Json::object());
    logic->importType = ImportType::member;
    logic->gotoDownloadTemplate();
    EXPECT_TRUE(waitBox(QStringLiteral("未获取到模板url")));
    EXPECT_EQ(cloud.lastRequest(kTemplatePath)->json(), (Json{{"type", "member"}}));
}


TEST_F(FileTaskTest, PicturesOfBothSheets)
{
    cloud.setData(kListPath, Json{{"list", Json::array({fileTaskRow(1, "", 40, 1), fileTaskRow(2, "", 0, 3, "数据过多，导出失败"),
                                                        fileTaskRow(3, cloud.baseUrl() + "/files/a.xlsx", 100, 2)})},
                                  {"total", 3}});
    cloud.setData(kByIdsPath, Json::array({fileTaskRow(1, "", 40, 1)}));
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(pictures);
    ASSERT_TRUE(HDExportHomeView::show(ExportType::sale));
    ASSERT_TRUE(waitCount(kListPath, 1));
    testkit::spin(400);
    EXPECT_TRUE(window->grab().save(pictures + QStringLiteral("/export_sheet.png")));
    find<HDExportHomeView>()->close();
    settle();
    testkit::spin(300);

    ASSERT_TRUE(HDImportHomeView::show(ImportType::member));
    ASSERT_TRUE(waitCount(kImportListPath, 1));
    testkit::spin(400);
    EXPECT_TRUE(window->grab().save(pictures + QStringLiteral("/import_sheet.png")));
}

} // namespace
