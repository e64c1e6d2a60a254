// The second-generation recognition entry against the sandbox: the default customer, the title,
// the text road through matching and the task poll, the picture road, and the poll's endings.
#include "ai_bill_fixture.h"

#include "ui/pages/ai/recognition/ai_edit_v2_dispatcher.h"
#include "ui/pages/ai/recognition/ai_task_poll.h"

#include <QFile>

namespace {

using aibilltest::AiBillFixture;
using namespace aibilltest;

// Adds the dispatcher under test to the purchase recognition fixture. The dispatcher works through
// the recording ports in aiPorts, so its delays land in aiSteps and its page openings in aiOpened
// instead of on screen.
class AiEditV2 : public AiBillFixture {
protected:
    std::unique_ptr<AIEditV2Dispatcher> editV2;

    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's own function, so the result is
        // checked before a dispatcher is made on ports that may not be set up.
        AiBillFixture::SetUp();
        if (!HasFatalFailure())
            editV2 = std::make_unique<AIEditV2Dispatcher>(aiPorts);
    }

    void TearDown() override
    {
        // The dispatcher goes first, while the cloud and the ports it was made with still stand.
        editV2.reset();
        AiBillFixture::TearDown();
    }
    // The text road up to the first poll.
    void editV2StartText(const QString &text)
    {
        // The ASSERTs below end only this helper and not the calling case, which goes on with its
        // own checks.
        editV2->queryRecognitionText(text);
        ASSERT_TRUE(waitCount(kAiMatch, 1));
        // Either sign will do: the first poll still waits as a queued step, or it has already gone
        // to the cloud.
        ASSERT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty() || cloud.requestCount(kAiTask) > 0; }));
        // A first poll already sent: its answer, not the count at the cloud, schedules the next one.
        waitStepAnswered(5000);
    }
    // Builds an answer of the task query. In these cases "1" is a running task, "2" a finished
    // one, and "3" ends the poll with msg as the toast.
    static Json editV2Status(const char *status, int progress, Json list = Json::array(), const char *msg = "")
    {
        return sandbox::SandboxCloud::ok(Json{{"status", status}, {"progress", progress}, {"product_detail_list", list}, {"msg", msg}});
    }
};

TEST_F(AiEditV2, DefaultCustomerIsTheRetailCustomerAmongFiveRows)
{
    editV2->loadInitialCompany();
    ASSERT_TRUE(testkit::waitUntil([this] { return editV2->request.company.has_value(); }));
    EXPECT_EQ(editV2->request.company->sys_name, QStringLiteral("零售客户"));
    EXPECT_EQ(editV2->request.company->id, 1);
    // The whole body is compared, so an added or missing field fails too, not just a wrong value.
    EXPECT_EQ(lastBody(kAiCustomers),
              (Json{{"page_num", 1}, {"page_size", 5}, {"keyword", ""}, {"enable_double_role", 0}, {"hide_stopped", 1}, {"hide_sys", 0}}));

    // A record that has its company already asks nothing.
    cloud.clearRequests();
    editV2->loadInitialCompany();
    // A request that should not come cannot be waited for; the short spin gives it time to show up
    // before the count is read.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kAiCustomers), 0u);
}

TEST_F(AiEditV2, OpeningFetchesTheCustomerAndTheSpeechToken)
{
    editV2->open(SendArguments(QStringLiteral("/ai_recognition_edit_v2")));
    ASSERT_TRUE(testkit::waitUntil([this] { return editV2->request.company.has_value(); }));
    ASSERT_TRUE(waitCount("/v1/dify/voice/analysis/query/token", 1));
    // No record was passed with the arguments, so the flag is "z", the one the title case below
    // uses for stock-in.
    EXPECT_EQ(editV2->request.flag, QStringLiteral("z"));
}

TEST_F(AiEditV2, WithoutRetailCustomerTheMatchingCarriesNoCompany)
{
    Json rows = Json::array();
    // Five ordinary members fill the page of five that is asked for, each with is_sys 0 and an
    // empty sys_name, so no row can serve as the default.
    for (int i = 0; i < 5; ++i)
        rows.push_back({{"id", 101 + i}, {"name", "会员" + std::to_string(i)}, {"sys_name", ""}, {"is_sys", 0}});
    cloud.setData(kAiCustomers, Json{{"total", 5}, {"list", rows}});
    editV2->loadInitialCompany();
    ASSERT_TRUE(waitCount(kAiCustomers, 1));
    EXPECT_FALSE(editV2->request.company.has_value());

    editV2StartText(QStringLiteral("可乐3"));
    const Json body = lastBody(kAiMatch);
    // The key must be absent altogether; a null or 0 under company_id would fail here.
    EXPECT_FALSE(body.contains("company_id")) << body.dump();
    EXPECT_EQ(body["type"], 1);
}

TEST_F(AiEditV2, FailedCustomerListToastsAndKeepsNoCompany)
{
    cloud.setEnvelope(kAiCustomers, Json{{"code", "B0001"}, {"msg", "客户查询失败"}});
    editV2->loadInitialCompany();
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("客户查询失败"); }));
    EXPECT_FALSE(editV2->request.company.has_value());
}

// Tab 0 takes its badge from ocr_free_to_use and tab 1 from text_free_to_use. A tab with a badge
// reads "AI入库" whatever the flag; without one, flag "f" gives "AI退货". In the row with only the
// picture free, flag "f" therefore yields two different titles.
TEST_F(AiEditV2, TitleFollowsTheFlagAndTheFreeBadges)
{
    struct Case {
        const char *what;
        Json settings; // null: nothing stored
        SendArguments arguments;
        bool badge0, badge1;
        const char *title0, *title1;
    };
    auto send = [](const char *flag) {
        auto s = std::make_shared<AIRecognitionEditV2Send>();
        s->flag = QString::fromLatin1(flag);
        return SendArguments(QStringLiteral("/ai_recognition_edit_v2"), ITransition::push, FromWhere::none, {}, {}, s);
    };
    // This record carries the flag inside the Json of a bill record. The title ignores it, so even
    // "f" leaves "AI入库".
    auto otherRecord = [](const char *flag) {
        return SendArguments(QStringLiteral("/ai_recognition_edit_v2"), ITransition::push, FromWhere::none, {}, {},
                             std::make_shared<BillSendPop>(BillType::pur, 0, Operation::add,
                                                           Json{{"source", "txt"}, {"content", ""}, {"flag", flag}}));
    };
    // In the last row both the text "yes" and the number 0 give a badge; of the stored values here
    // only a real false gives none.
    const Case cases[] = {
        {"nothing stored, stock-in", Json(), send("z"), false, false, "AI入库", "AI入库"},
        {"nothing stored, return", Json(), send("f"), false, false, "AI退货", "AI退货"},
        {"another kind of argument is not the request", Json(), otherRecord("f"), false, false, "AI入库", "AI入库"},
        {"plain arguments", Json(), SendArguments(QStringLiteral("/ai_recognition_edit_v2")), false, false, "AI入库", "AI入库"},
        {"picture free only", Json{{"ocr_free_to_use", true}, {"text_free_to_use", false}}, send("f"), true, false, "AI入库", "AI退货"},
        {"text values count as true", Json{{"ocr_free_to_use", "yes"}, {"text_free_to_use", 0}}, send("f"), true, true, "AI入库", "AI入库"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The setting lives in the storage and not in the dispatcher, so the row without settings
        // must remove what an earlier row may have saved.
        if (c.settings.is_null())
            Storage::remove(storeKey(AICfgKey::infoSetting).bound());
        else
            saveAiSetting(c.settings);
        AIEditV2Dispatcher d(aiPorts);
        d.setArguments(c.arguments);
        d.initFree();
        EXPECT_EQ(d.titleHasBadge(0), c.badge0);
        EXPECT_EQ(d.titleHasBadge(1), c.badge1);
        // There are only tabs 0 and 1; an index beyond them answers false.
        EXPECT_FALSE(d.titleHasBadge(2));
        EXPECT_EQ(d.titleText(0), QString::fromUtf8(c.title0));
        EXPECT_EQ(d.titleText(1), QString::fromUtf8(c.title1));
    }
    AIEditV2Dispatcher fresh(aiPorts);
    EXPECT_EQ(fresh.tabTitles, (std::map<int, QString>{{0, QStringLiteral("图片识别")}, {1, QStringLiteral("文本识别")}}));
}

// Follows one text through its three requests: recognition, matching, then the task query until it
// is done. Each hands its result to the next, and the last one opens the goods list through the
// openPage port.
TEST_F(AiEditV2, TextIsRecognisedMatchedPolledAndOpensTheGoodsList)
{
    editV2->loadInitialCompany();
    ASSERT_TRUE(testkit::waitUntil([this] { return editV2->request.company.has_value(); }));
    const QString text = QStringLiteral("可乐3\n矿泉水 24瓶\n进口榴莲糖5袋");
    editV2StartText(text);
    EXPECT_EQ(lastBody(kAiText), (Json{{"product_recognition", true}, {"text", text.toStdString()}, {"need_bundle_info", true}}));
    const Json match = lastBody(kAiMatch);
    EXPECT_EQ(match["type"], 1);
    EXPECT_EQ(match["company_id"], 1);
    // One entry for each line of the text, the sweets included, although no goods will be found
    // for them.
    EXPECT_EQ(match["product_detail_list"].size(), 3u);

    runAiSteps();
    // The running answer at 40 %, then done: 0 %, 40 %, and 40 % again for the last fill.
    EXPECT_EQ(progressShown, (QList<double>{0.0, 0.4, 0.4}));
    // One poll met the running task and one the finished task; nothing is asked after that.
    EXPECT_EQ(cloud.requestCount(kAiTask), 2u);
    ASSERT_EQ(aiOpened.size(), 1);
    const SendArguments &opened = aiOpened.first();
    EXPECT_EQ(opened.routerKey, QStringLiteral("/ai_product_list_v2"));
    EXPECT_EQ(opened.transition, ITransition::present);
    const auto *list = opened.paramsAs<AIProductListV2SendPop>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->needUpdatePrc);
    EXPECT_EQ(list->trust_column, QStringLiteral("PRC"));
    // The company went out with the matching as company_id 1, but the record for the list does not
    // carry it on.
    EXPECT_FALSE(list->company.has_value());
    ASSERT_EQ(list->products.size(), 3);
    // The lines keep the order of the text: cola, water, sweets. The sweets have no goods and keep
    // what was read in user_text.
    EXPECT_EQ(list->products[0].product_id, 3004);
    EXPECT_TRUE(list->products[0].has_product);
    EXPECT_EQ(list->products[1].product_id, 3001);
    EXPECT_EQ(list->products[1].qty, 24.0);
    EXPECT_FALSE(list->products[2].has_product);
    EXPECT_EQ(list->products[2].user_text->product_name, QStringLiteral("进口榴莲糖"));
}

TEST_F(AiEditV2, TextWithoutGoodsAndFailedRecognitionToast)
{
    editV2->queryRecognitionText(QStringLiteral("   "));
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("未识别到商品"); }));
    EXPECT_EQ(lastBody(kAiText)["text"], "   "); // sent as typed
    // An answer without goods ends the road here, before any matching.
    EXPECT_EQ(cloud.requestCount(kAiMatch), 0u);

    cloud.setEnvelope(kAiText, Json{{"code", "B0002"}, {"msg", "识别服务繁忙"}});
    editV2->queryRecognitionText(QStringLiteral("可乐3"));
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("识别服务繁忙"); }));
    EXPECT_EQ(cloud.requestCount(kAiMatch), 0u);
}

TEST_F(AiEditV2, FailedMatchingOnlyDismissesTheOverlay)
{
    cloud.setEnvelope(kAiMatch, Json{{"code", "B0003"}, {"msg", "匹配失败"}});
    editV2->queryRecognitionText(QStringLiteral("可乐3"));
    // The overlay stands from the request until its answer; then nothing is shown.
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount(kAiMatch) == 1 && aiToast().isEmpty(); }));
    // The condition above can hold the moment the overlay goes; the spin leaves time for a late
    // toast or a first poll to appear.
    testkit::spin(50);
    EXPECT_EQ(aiToast(), QString());
    EXPECT_TRUE(progressShown.isEmpty());
    EXPECT_EQ(cloud.requestCount(kAiTask), 0u);
}

// Each row ends the task on its very first answer: a toast, no page, and no further poll.
TEST_F(AiEditV2, PollEndingsOtherThanDone)
{
    struct Case {
        const char *what;
        Json envelope;
        const char *toast;
    };
    const Case cases[] = {
        {"another status shows msg", editV2Status("3", 0, Json::array(), "识别失败，请重新上传"), "识别失败，请重新上传"},
        {"a failed request shows the server's message", Json{{"code", "B0004"}, {"msg", "任务查询失败"}}, "任务查询失败"},
        {"done without lines", editV2Status("2", 100), "未识别到商品"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The toast, the request counts and the opened pages are shared by the rows. Left over,
        // the old toast could satisfy the wait below and the old matching request the one in
        // editV2StartText.
        LoadingManager::dismiss();
        cloud.clearRequests();
        aiOpened.clear();
        cloud.setEnvelope(kAiTask, c.envelope);
        editV2StartText(QStringLiteral("可乐3"));
        ASSERT_TRUE(testkit::waitUntil([&] { return aiToast() == QString::fromUtf8(c.toast); }));
        // Runs whatever might still be queued, so that a poll wrongly scheduled after the ending
        // would raise the count to 2.
        runAiSteps();
        EXPECT_EQ(cloud.requestCount(kAiTask), 1u);
        EXPECT_TRUE(aiOpened.isEmpty());
    }
}

TEST_F(AiEditV2, ASlowTaskIsPolledUntilItEnds)
{
    // The fixed answer stands for every poll, so the task stays at 40 % until the demo's answers
    // are put back.
    cloud.setEnvelope(kAiTask, editV2Status("1", 40));
    const QDateTime start = now;
    editV2StartText(QStringLiteral("可乐3"));
    // Past the minute of "running": one poll every 0.1 s, none given up.
    runAiSteps(700);
    // The first poll goes out without a step and each of the 700 steps sends one more, which makes
    // 701. The steps move the clock by 700 x 0.1 s = 70 s.
    EXPECT_EQ(cloud.requestCount(kAiTask), 701u);
    EXPECT_EQ(start.secsTo(now), 70);
    EXPECT_TRUE(aiOpened.isEmpty());
    // The fixed answer has to be cleared before the demo's own answers are installed again; the
    // step still in the queue then finds the task moving to its end.
    cloud.clearBehaviours();
    demo.install(cloud);
    runAiSteps();
    ASSERT_EQ(aiOpened.size(), 1);
    EXPECT_EQ(aiOpened.first().routerKey, QStringLiteral("/ai_product_list_v2"));
}

TEST_F(AiEditV2, LeavingThePageLetsThePollOpenTheList)
{
    editV2StartText(QStringLiteral("可乐3"));
    // A step must be waiting when the dispatcher is destroyed, or the case would not show that the
    // poll outlives it.
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty(); }));
    editV2.reset(); // the page goes while the task runs
    runAiSteps();
    // One poll from before the page went and one after it, the same two as with the page still
    // there.
    EXPECT_EQ(cloud.requestCount(kAiTask), 2u);
    ASSERT_EQ(aiOpened.size(), 1);
    EXPECT_EQ(aiOpened.first().routerKey, QStringLiteral("/ai_product_list_v2"));
    EXPECT_EQ(aiOpened.first().paramsAs<AIProductListV2SendPop>()->products.size(), 1); // "可乐3" is one line
}

TEST_F(AiEditV2, PictureGoesToTheResultPageWithTheRequestsCompany)
{
    const QString file = storeDir.filePath(QStringLiteral("bill.jpg"));
    {
        // The block closes the file, so its bytes are on disk before the upload reads them.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0 picture");
    }
    pickedImages.clear();
    editV2->pickImage(); // cancelled: nothing
    testkit::spin(30);
    EXPECT_EQ(cloud.requestCount(kAiPicture), 0u);

    Company supplier = demoSupplier();
    editV2->request.company = supplier;
    // Taken from the end, the empty path is passed over and bill.jpg is used. other.jpg was never
    // written, so taking the first path could not give this result.
    pickedImages = QStringList{storeDir.filePath(QStringLiteral("other.jpg")), file, QString()};
    editV2->pickImage();
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiOpened.isEmpty(); }));
    const auto request = cloud.lastRequest(kAiPicture);
    ASSERT_TRUE(request.has_value());
    EXPECT_NE(request->target.find("hand_writing=1"), std::string::npos);
    ASSERT_FALSE(request->parts.empty());
    EXPECT_EQ(request->parts.front().filename, "bill.jpg"); // the last usable path
    EXPECT_EQ(aiOpened.first().routerKey, QStringLiteral("/ai_recognition_result_v2"));
    const auto *send = aiOpened.first().paramsAs<AIRecognitionResultV2Send>();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->productCommon.head.size(), 6);
    EXPECT_EQ(send->productCommon.body.size(), 3);
    // Unlike the text road, the picture road hands the request's company on to the next page.
    ASSERT_TRUE(send->company.has_value());
    EXPECT_EQ(send->company->id, supplier.id);
}

} // namespace
