/*
 * Checks the bill recognition calls against the sandbox from both ends: what they send and what
 * their answers parse into. Calls with a JSON body go through the shared row table, while picture
 * uploads have their own loop, because they are judged by multipart part and query string. The
 * last test feeds an answer to the model and then turns the same path into a refusal. Pictures are
 * made on demand in a temporary folder.
 */
#include "api_center/api/ai_bill_api.h"
#include "endpoint_rows.h"

#include "api_center/model/ai/ai_recognition.h"
#include "api_center/model/other/task_records.h"

#include <QFile>
#include <QTemporaryDir>

using namespace apitest;
using nettest::kMerchantToken;

class AIBillApiTest : public EndpointTest {
protected:
    // Lives as long as one test's fixture and is deleted with it, so an upload has to finish
    // within its test.
    QTemporaryDir dir;
    // The 2048 bytes of 'j' are no real image, so the image/jpeg expected of an upload cannot come
    // from the content.
    QString picture(const QString &name)
    {
        const QString path = dir.filePath(name);
        // Closed and flushed when f goes out of scope, so the file is complete before a caller
        // uploads it by path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(2048, 'j'));
        return path;
    }
};

TEST_F(AIBillApiTest, PathsAndBodies)
{
    AIPictureModel line;
    line.code = QStringLiteral("6901234567892");
    line.product_name = QStringLiteral("农夫山泉550ml");
    line.qty = 24;
    line.unit_name = QStringLiteral("瓶");
    AIProductCommon noCompany;
    noCompany.head = {QStringLiteral("商品名称"), QStringLiteral("数量")};
    noCompany.body = {{QStringLiteral("可乐"), QStringLiteral("6")}};
    // The expected bodies reuse the models' own toJson, so these rows check how a call wraps the
    // data, not the field names: two lines must become {"ptext":[line,line]}.
    const std::string lineJson = line.toJson().dump();
    const std::string commonJson = noCompany.toJson().dump();
    // A stray company_id would stand in both the expected and the sent body and go unnoticed in
    // the row below, so its absence is checked here.
    ASSERT_EQ(commonJson.find("company_id"), std::string::npos);
    expectRows({
        {"queryRecognitionText", [](Outcome &o) { AIBillApi::queryRecognitionText(ApiContext::none(), o.onError(), false, o.onSuccess(), "可乐6瓶"); },
         "/v1/info/recognition/by/text", R"({"product_recognition":true,"text":"可乐6瓶","need_bundle_info":true})"},
        {"queryRecognitionText v2", [](Outcome &o) { AIBillApi::queryRecognitionText(ApiContext::none(), o.onError(), true, o.onSuccess(), "雪碧"); },
         "/v1/info/recognition/by/text/v2", R"({"product_recognition":true,"text":"雪碧","need_bundle_info":true})"},
        {"queryRecognitionText2product",
         [&](Outcome &o) { AIBillApi::queryRecognitionText2product(ApiContext::none(), o.onError(), {line, line}, o.onSuccess()); },
         "/v1/info/recognition/text2product", R"({"ptext":[)" + lineJson + "," + lineJson + "]}"},
        {"queryMatchProducts", [&](Outcome &o) { AIBillApi::queryMatchProducts(ApiContext::none(), o.onError(), noCompany, o.onSuccess()); },
         "/v1/info/recognition/match/products", commonJson},
        {"queryTaskStatus", [](Outcome &o) { AIBillApi::queryTaskStatus(ApiContext::none(), o.onError(), o.onSuccess(), 880021); },
         "/v1/baseinfo/recognition/record/query", R"({"task_id":880021})"},
        {"getAiSpeechTransToken", [](Outcome &o) { AIBillApi::getAiSpeechTransToken(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/dify/voice/analysis/query/token", "{}"},
    });
}

TEST_F(AIBillApiTest, PictureRecognitionUploads)
{
    // The upper-case extension must still give image/jpeg, and the name must arrive with its case
    // unchanged.
    const QString pic = picture("BILL.JPG");
    struct Row {
        std::string label;
        std::function<void(Outcome &)> call;
        std::string path;
        std::string query;
    };
    const std::vector<Row> rows = {
        {"by pic, from a purchase bill",
         [&](Outcome &o) { AIBillApi::queryRecognitionImage(ApiContext::none(), o.onError(), pic, "1", o.onSuccess()); },
         "/v1/info/recognition/by/pic", "pictype=1"},
        {"by pic, the other kind",
         [&](Outcome &o) { AIBillApi::queryRecognitionImage(ApiContext::none(), o.onError(), pic, "2", o.onSuccess()); },
         "/v1/info/recognition/by/pic", "pictype=2"},
        {"handwritten", [&](Outcome &o) { AIBillApi::queryRecognitionCommonPic(ApiContext::none(), o.onError(), pic, o.onSuccess()); },
         "/v1/info/recognition/by/common/pic", "hand_writing=1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // The first two rows share a path, so a request left from one could pass for the next
        // row's.
        cloud.clearRequests();
        Outcome o;
        row.call(o);
        wait(o);
        ASSERT_EQ(o.successes.size(), 1u);
        const auto req = cloud.lastRequest(row.path);
        ASSERT_TRUE(req);
        EXPECT_EQ(req->header("Authorization"), "Bearer " + kMerchantToken.toStdString());
        ASSERT_EQ(req->parts.size(), 1u);
        EXPECT_EQ(req->parts[0].name, "file");
        EXPECT_EQ(req->parts[0].filename, "BILL.JPG");
        EXPECT_EQ(req->parts[0].contentType, "image/jpeg");
        EXPECT_EQ(req->parts[0].content.size(), 2048u);
        // Compares what follows the '?', such as pictype=1. Without a '?', npos + 1 wraps to 0 and
        // the whole target is compared, which fails the row.
        EXPECT_EQ(req->target.substr(req->target.find('?') + 1), row.query);
    }
}

TEST_F(AIBillApiTest, RecognitionAnswersReadAsRecords)
{
    Outcome o;
    AIBillApi::queryRecognitionCommonPic(ApiContext::none(), o.onError(), picture("hand.png"), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    const AIProductCommon common = AIProductCommon::fromJson(o.successes[0]);
    // This test sets no answer of its own: the values expected here come from the one the fixture
    // already serves.
    EXPECT_EQ(common.company_id, 3001);
    ASSERT_EQ(common.product_detail_list.size(), 2);
    // The quantity is text in this model, unlike the numeric qty of AIPictureModel above.
    EXPECT_EQ(common.product_detail_list[0].qty, QStringLiteral("24"));

    // From here the same path refuses. The second call gets a fresh Outcome, so its error is
    // counted apart from the first call's result.
    refuse("/v1/info/recognition/by/common/pic", "图片无法识别");
    Outcome bad;
    AIBillApi::queryRecognitionCommonPic(ApiContext::none(), bad.onError(), picture("blur.png"), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0].second, QStringLiteral("图片无法识别"));
}
