/*
 * Sends the import calls to the fixture's test cloud and checks the path and body of each request,
 * the multipart upload of a sheet and the callback that gets the answer. importData takes file
 * paths, so the fixture first writes a small file into a temporary directory and hands its path
 * on. A case makes its call with an Outcome's callbacks, waits on that Outcome and only then reads
 * the recorded request or answer. The import type's text ends up in the JSON body for queries and
 * in the URL path for uploads.
 */
#include "api_center/api/import_api.h"
#include "endpoint_rows.h"

#include "api_center/model/other/file_task.h"

#include <QFile>
#include <QTemporaryDir>

using namespace apitest;
using nettest::kMerchantToken;

class ImportApiTest : public EndpointTest {
protected:
    // The directory lives as long as the fixture object of one test and takes its files with it,
    // so an upload has to be waited for inside the test that wrote the sheet.
    QTemporaryDir dir;
    // The local QFile closes when the function returns, which flushes the bytes before the caller
    // can pass the path on for reading.
    QString sheet(const QString &name, const QByteArray &bytes = "PK\x03\x04 sheet")
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

TEST(ImportTypeText, BodyTexts)
{
    EXPECT_EQ(importTypeText(ImportType::member), QStringLiteral("member"));
    EXPECT_EQ(importTypeText(ImportType::product), QStringLiteral("product"));
    EXPECT_EQ(importTypeText(ImportType::none), QString());
    // The count includes `none`, so a new import type fails here and points to the texts listed
    // above.
    EXPECT_EQ(enumCount<ImportType>(), 3u);
}

TEST_F(ImportApiTest, PathsAndBodies)
{
    // The page number goes through as given while the page size of 30 comes from the call itself.
    // For `none` the type is sent as an empty text, not left out.
    expectRows({
        {"fetchImportRecords member",
         [](Outcome &o) { ImportApi::fetchImportRecords(ApiContext::none(), ImportType::member, o.onError(), 3, o.onSuccess()); },
         "/v1/baseinfo/import/query", R"({"type":"member","page_num":3,"page_size":30})"},
        {"fetchImportRecords none",
         [](Outcome &o) { ImportApi::fetchImportRecords(ApiContext::none(), ImportType::none, o.onError(), 1, o.onSuccess()); },
         "/v1/baseinfo/import/query", R"({"type":"","page_num":1,"page_size":30})"},
        {"fetchImportTemplate product",
         [](Outcome &o) { ImportApi::fetchImportTemplate(ApiContext::none(), ImportType::product, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/import/template", R"({"type":"product"})"},
    });
}

TEST_F(ImportApiTest, ImportDataUploadsTheSheetsToTheKindsPath)
{
    const QByteArray bytes = "PK\x03\x04 members of the shop";
    const QString members = sheet("members.xlsx", bytes);
    const std::vector<std::pair<ImportType, std::string>> rows = {
        {ImportType::member, "/v1/baseinfo/import/member/create"},
        {ImportType::product, "/v1/baseinfo/import/product/create"},
    };
    for (const auto &[type, path] : rows) {
        SCOPED_TRACE(path);
        // Requests of the row before are dropped, so the total of 1 below proves that this upload
        // sent one request and nothing else.
        cloud.clearRequests();
        Outcome o;
        ImportApi::importData(ApiContext::none(), type, {members}, o.onError(), o.onSuccess());
        wait(o);
        ASSERT_EQ(o.successes.size(), 1u);
        EXPECT_EQ(cloud.requestCount(), 1u);
        const auto req = cloud.lastRequest(path);
        ASSERT_TRUE(req);
        EXPECT_EQ(req->header("Authorization"), "Bearer " + kMerchantToken.toStdString());
        ASSERT_EQ(req->parts.size(), 1u);
        EXPECT_EQ(req->parts[0].name, "file");
        // Only the last part of the local path is sent as the file name; the temporary directory
        // does not show.
        EXPECT_EQ(req->parts[0].filename, "members.xlsx");
        EXPECT_EQ(req->parts[0].contentType, "text/xlsx");
        EXPECT_EQ(req->parts[0].content, bytes.toStdString());
    }
}

TEST_F(ImportApiTest, ImportFailuresReachTheErrorCallback)
{
    refuse("/v1/baseinfo/import/member/create", "文件格式不正确");
    Outcome o;
    ImportApi::importData(ApiContext::none(), ImportType::member, {sheet("m.xlsx")}, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0].second, QStringLiteral("文件格式不正确"));

    // The flag belongs to the fixture and stays off until it is set back, which the last case
    // needs: its refusal has to come from the cloud.
    online = false;
    Outcome offline;
    ImportApi::importData(ApiContext::none(), ImportType::product, {sheet("p.xlsx")}, offline.onError(), offline.onSuccess());
    wait(offline);
    ASSERT_EQ(offline.errors.size(), 1u);
    EXPECT_EQ(offline.errors[0].second, QStringLiteral("网络不稳定，请检查您的网络"));

    // `none` has no import of its own: its empty text makes the path, which the cloud refuses.
    online = true;
    cloud.clearRequests();
    refuse("/v1/baseinfo/import//create", "导入类型不正确");
    Outcome none;
    ImportApi::importData(ApiContext::none(), ImportType::none, {sheet("n.xlsx")}, none.onError(), none.onSuccess());
    wait(none);
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_EQ(none.errors[0].second, QStringLiteral("导入类型不正确"));
    // The count shows that the request really went out and was not dropped before sending.
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/import//create"), 1u);
}

TEST_F(ImportApiTest, RecordsPageReadsAsTasks)
{
    Outcome o;
    ImportApi::fetchImportRecords(ApiContext::none(), ImportType::member, o.onError(), 1, o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    const ImportTask t = ImportTask::fromJson(o.successes[0]["list"][0]);
    EXPECT_EQ(t.failed_count, 2);
    EXPECT_FALSE(t.fail_file_path.isEmpty());
}
