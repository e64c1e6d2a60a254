// The first-generation AI recognition controllers against the sandbox: the entry's tabs, titles
// and three roads by opener, the recognised table and its matching, the row editor's copy and
// rules, and the matched goods list with its replacements.
#include "ai_v1_fixture.h"

#include "common/utils/mine_log_util.h"

#include "ui/component/textfield/input_number_formatter.h"
#include "ui/pages/ai/recognition/v1/ai_edit_provider.h"
#include "ui/pages/ai/recognition/v1/ai_modify_info_state.h"
#include "ui/pages/ai/recognition/v1/ai_product_list_dispatcher.h"
#include "ui/pages/ai/recognition/v1/ai_result_dispatcher.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"

#include <QSignalSpy>

namespace {

using namespace aiv1test;
using aibilltest::kAiDetailRaw;

// Exercises the older recognition's controllers directly, without showing pages, and reads the
// outcome from requests, opened pages, toasts and signals. AIEditProvider turns text, pictures and
// scans into requests or pages, AIResultDispatcher holds the recognised table and sends it for
// matching, and AIModifyInfoState edits a copy of one row. Text and matched tables both lead to
// the goods list, which the second fixture drives through AIProductListDispatcher. Network answers
// have to be awaited, whereas delayed steps stay in aiSteps until the case runs them, and pop or
// chooser callbacks are called by hand.
class AiV1Logic : public AiV1Fixture {
protected:
    // Held by pointer so that it can be built after the ports are ready and destroyed in the
    // middle of a case.
    std::unique_ptr<AIEditProvider> v1Edit;

    void SetUp() override
    {
        AiV1Fixture::SetUp();
        // A fatal failure only leaves the base SetUp, not this one, hence the check. gtest then
        // skips the test body, so no case meets a null v1Edit.
        if (!HasFatalFailure())
            v1Edit = std::make_unique<AIEditProvider>(aiPorts, v1Ports);
    }

    void TearDown() override
    {
        // The controller goes first because it was built on ports that the base fixture sets up
        // and tears down.
        v1Edit.reset();
        AiV1Fixture::TearDown();
    }
    void v1Open(FromWhere where) { v1Edit->open(v1Args("/ai_recognition_edit", where)); }
};

TEST_F(AiV1Logic, TabsTitlesAndBadgesFollowTheOpener)
{
    // badges has three entries even for openers with two tabs, because all three flags are
    // checked; titles has one entry for each tab that exists.
    struct Case {
        const char *what;
        FromWhere where;
        Json settings; // null: nothing stored
        std::vector<const char *> tabs;
        std::vector<bool> badges;             // tabs 0, 1, 2
        std::vector<const char *> titles;     // the bar title on each tab
    };
    const std::vector<const char *> purTabs{"文字识别", "单据识别", "扫码入库"};
    const std::vector<const char *> otherTabs{"文字识别", "手写单识别"};
    // A stored value counts as set unless it is false: 0 and "no" both give a badge, while false
    // or a missing key gives none. The badge changes the title to "智能开单" only for the editor
    // openers; elsewhere the title stays "AI入库" even with a badge.
    const Case cases[] = {
        {"editor adding, nothing stored", FromWhere::normalToAddPur, Json(), purTabs, {false, false, false}, {"AI入库", "AI入库", "AI入库"}},
        {"editor changing, picture free", FromWhere::normalToModifyPur, Json{{"ocr_free_to_use", true}}, purTabs, {false, true, false},
         {"AI入库", "智能开单", "AI入库"}},
        {"editor, values that are not booleans", FromWhere::normalToAddPur,
         Json{{"text_free_to_use", 0}, {"ocr_free_to_use", false}, {"scan_free_to_use", "no"}}, purTabs, {true, false, true},
         {"智能开单", "AI入库", "智能开单"}},
        {"voiding a bill is not the editor", FromWhere::normalToInvalidPur, Json{{"text_free_to_use", true}}, otherTabs,
         {true, false, false}, {"AI入库", "AI入库"}},
        {"anywhere else", FromWhere::none, Json{{"text_free_to_use", true}, {"ocr_free_to_use", true}}, otherTabs, {true, true, false},
         {"AI入库", "AI入库"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the key has to be removed here or the "nothing stored"
        // case could read an earlier value.
        if (c.settings.is_null())
            Storage::remove(storeKey(AICfgKey::infoSetting).bound());
        else
            saveAiSetting(c.settings);
        // Built after the settings are stored and separately for each case, so no flags or tab
        // index carry over from the case before.
        AIEditProvider p(aiPorts, v1Ports);
        p.open(v1Args("/ai_recognition_edit", c.where));
        ASSERT_EQ(p.tabTitles.size(), c.tabs.size());
        for (size_t i = 0; i < c.tabs.size(); ++i)
            EXPECT_EQ(p.tabTitles.at(int(i)), QString::fromUtf8(c.tabs[i]));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p.badges.at(i), c.badges[size_t(i)]) << "tab " << i;
        for (size_t i = 0; i < c.titles.size(); ++i) {
            p.setIndex(int(i));
            EXPECT_EQ(p.titleHasBadge(), c.badges[i]) << "tab " << i;
            EXPECT_EQ(p.titleText(), QString::fromUtf8(c.titles[i])) << "tab " << i;
        }
    }
}

TEST_F(AiV1Logic, SameTabAndUnchangedStartFlagAnnounceNothing)
{
    QSignalSpy tab(v1Edit.get(), &AIEditProvider::changed);
    QSignalSpy start(v1Edit.get(), &AIEditProvider::startFlagChanged);
    // Tab 0 is already the current one, so selecting it is no change and sends no signal.
    v1Edit->setIndex(0);
    EXPECT_EQ(tab.count(), 0);
    v1Edit->setIndex(1);
    v1Edit->setIndex(1);
    EXPECT_EQ(tab.count(), 1);
    EXPECT_EQ(v1Edit->index(), 1);

    EXPECT_FALSE(v1Edit->startFlag);
    v1Edit->setText(QStringLiteral(" ")); // a blank is enough
    EXPECT_TRUE(v1Edit->startFlag);
    v1Edit->setText(QStringLiteral(" 可乐"));
    v1Edit->setText(QString());
    EXPECT_FALSE(v1Edit->startFlag);
    // Four calls give two signals: the blank raises the flag, " 可乐" leaves it raised, and the
    // empty text lowers it again.
    EXPECT_EQ(start.count(), 2);
}

TEST_F(AiV1Logic, TextGoesToTheEndpointOfItsOpenerAndOpensTheGoodsList)
{
    struct Case {
        const char *what;
        FromWhere where;
        const std::string &path;
        const std::string &other;
        bool matched; // the older path answers with matched goods, the newer one with read lines
    };
    // The opener alone picks the endpoint. Both answers must end in the same goods list, but only
    // the first kind is checked for matched goods.
    const Case cases[] = {
        {"from the editor", FromWhere::normalToAddPur, kV1TextPur, kV1TextOther, true},
        {"from elsewhere", FromWhere::none, kV1TextOther, kV1TextPur, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The second case expects no request on the path the first case used, so old requests must
        // go; old pages would end the wait below at once.
        cloud.clearRequests();
        aiOpened.clear();
        v1Open(c.where);
        const QString text = QStringLiteral(" 可乐3\n矿泉水 24瓶 "); // sent untrimmed
        v1Edit->recognizeText(text);
        // Read before anything is awaited, so the overlay has to be up by the time recognizeText
        // returns.
        EXPECT_EQ(aiToast(), QStringLiteral("AI识别中"));
        ASSERT_TRUE(testkit::waitUntil([this] { return !aiOpened.isEmpty(); }));
        EXPECT_EQ(cloud.requestCount(c.other), 0u);
        // The whole body is compared, so an additional field fails, and so would trimming the
        // leading or trailing blank or the line break.
        EXPECT_EQ(lastBody(c.path), (Json{{"product_recognition", true}, {"text", text.toStdString()}, {"need_bundle_info", true}}));
        EXPECT_EQ(aiToast(), QString()); // the overlay went
        const SendArguments &opened = aiOpened.first();
        EXPECT_EQ(opened.routerKey, QStringLiteral("/ai_product_list"));
        EXPECT_EQ(opened.transition, ITransition::present);
        EXPECT_EQ(opened.where, c.where);
        const auto *send = opened.paramsAs<AIProductListSendPop>();
        ASSERT_NE(send, nullptr);
        ASSERT_EQ(send->products.size(), 2);
        EXPECT_EQ(send->products[1].qty, 24.0);
        // For matched goods the words that were read stay in user_text, beside the name of the
        // product found for them.
        if (c.matched) {
            ASSERT_TRUE(send->products[0].user_text.has_value());
            EXPECT_EQ(send->products[0].user_text->product_name, QStringLiteral("可乐"));
            EXPECT_TRUE(send->products[0].has_product);
            EXPECT_EQ(send->products[0].name, QStringLiteral("可乐"));
        }
    }
}

TEST_F(AiV1Logic, TextWithoutGoodsOrWithAFailureToastsAndStays)
{
    v1Open(FromWhere::none);
    // A string where the list should be is handled as no goods at all: the user gets the ordinary
    // toast instead of an error.
    cloud.setData(kV1TextOther, Json{{"product_detail_list", "not a list"}});
    v1Edit->recognizeText(QStringLiteral("你好"));
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("未识别到商品"); }));

    // A failure envelope shows the cloud's own message, not the text for an empty result.
    cloud.setEnvelope(kV1TextOther, Json{{"code", "B0002"}, {"msg", "识别服务繁忙"}});
    v1Edit->recognizeText(QStringLiteral("可乐3"));
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("识别服务繁忙"); }));
    EXPECT_TRUE(aiOpened.isEmpty());
}

TEST_F(AiV1Logic, BillPictureIsCroppedUploadedAndOpensTheTable)
{
    v1Open(FromWhere::normalToModifyPur);
    // The two files have different names, so the uploaded part's file name proves that the cropped
    // picture was sent and not the raw one.
    v1Picked = v1PictureFile("raw.jpg");
    v1Cropped = v1PictureFile("cropped.jpg");
    v1Edit->getPicture(QStringLiteral("camera"));
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiOpened.isEmpty(); }));
    EXPECT_EQ(v1Asked, (QStringList{QStringLiteral("pick:camera"), QStringLiteral("crop:raw.jpg")}));
    EXPECT_EQ(cloud.requestCount(kV1HandPicture), 0u);
    const auto request = cloud.lastRequest(kV1BillPicture);
    ASSERT_TRUE(request.has_value());
    // The marker is looked for in the request target, so it has to travel in the address and not
    // among the uploaded parts.
    EXPECT_NE(request->target.find("pictype=1"), std::string::npos) << request->target;
    ASSERT_FALSE(request->parts.empty());
    EXPECT_EQ(request->parts.front().filename, "cropped.jpg");
    const SendArguments &opened = aiOpened.first();
    EXPECT_EQ(opened.routerKey, QStringLiteral("/ai_recognition_result"));
    EXPECT_EQ(opened.transition, ITransition::push);
    EXPECT_EQ(opened.where, FromWhere::normalToModifyPur);
    const auto *send = opened.paramsAs<AIRecognitionResultSend>();
    ASSERT_NE(send, nullptr);
    ASSERT_EQ(send->ptext.size(), 2);
    EXPECT_EQ(send->ptext[0].product_name, QStringLiteral("矿泉水"));
    EXPECT_EQ(send->ptext[0].qty, 24.0);

    // No recognised line still opens the (empty) table.
    aiOpened.clear();
    // Unlike the text road, which only shows a toast when nothing was found, an empty picture
    // result still opens the next page.
    cloud.setData(kV1BillPicture, Json{{"ptext", Json::array()}});
    // Goes straight to recognition, without the picker and the cropper, so only the new answer
    // differs.
    v1Edit->recognizePicture(*v1Cropped);
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiOpened.isEmpty(); }));
    ASSERT_NE(aiOpened.first().paramsAs<AIRecognitionResultSend>(), nullptr);
    EXPECT_TRUE(aiOpened.first().paramsAs<AIRecognitionResultSend>()->ptext.isEmpty());
}

TEST_F(AiV1Logic, HandwritingIsOnlyReadAndCancelledStepsDoNothing)
{
    v1Open(FromWhere::none);
    // Cancelled pick, then a cancelled crop: no request.
    v1Edit->getPicture(QStringLiteral("gallery"));
    v1Picked = v1PictureFile("list.jpg");
    v1Edit->getPicture(QStringLiteral("gallery"));
    // A request that must not happen cannot be waited for, so the event loop gets 50 ms in which a
    // wrong one would show up.
    testkit::spin(50);
    // The first pick returned nothing, so no crop was asked for; the second reached the crop,
    // which was cancelled because v1Cropped is still unset.
    EXPECT_EQ(v1Asked, (QStringList{QStringLiteral("pick:gallery"), QStringLiteral("pick:gallery"), QStringLiteral("crop:list.jpg")}));
    EXPECT_EQ(cloud.requestCount(kV1HandPicture) + cloud.requestCount(kV1BillPicture), 0u);

    v1Cropped = v1Picked;
    v1Edit->getPicture(QStringLiteral("gallery"));
    ASSERT_TRUE(waitCount(kV1HandPicture, 1));
    const auto request = cloud.lastRequest(kV1HandPicture);
    EXPECT_NE(request->target.find("hand_writing=1"), std::string::npos) << request->target;
    // The overlay disappears once the answer is handled; only after that does an empty list of
    // opened pages say anything.
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast().isEmpty(); }));
    testkit::spin(50);
    EXPECT_TRUE(aiOpened.isEmpty()); // the answer leads nowhere
    EXPECT_EQ(cloud.requestCount(kV1BillPicture), 0u);

    cloud.setEnvelope(kV1HandPicture, Json{{"code", "B0005"}, {"msg", "图片无法识别"}});
    v1Edit->recognizePicture(*v1Cropped);
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("图片无法识别"); }));
}

TEST_F(AiV1Logic, ScanWaitsAsksForTheCameraAndKeepsTheCode)
{
    v1Open(FromWhere::normalToAddPur);
    v1CameraGranted = false;
    v1Edit->scan();
    // scan() itself only schedules a step; the permission question and the scanner page belong to
    // that step.
    ASSERT_EQ(aiSteps.size(), 1u);
    EXPECT_DOUBLE_EQ(aiSteps.front().seconds, 0.2);
    EXPECT_TRUE(v1Asked.isEmpty()); // nothing before the delay
    runAiSteps(1, 0);
    EXPECT_EQ(v1Asked, QStringList{QStringLiteral("camera")});
    EXPECT_TRUE(aiOpened.isEmpty());

    v1CameraGranted = true;
    v1Edit->scan();
    runAiSteps(1, 0);
    ASSERT_EQ(aiOpened.size(), 1);
    EXPECT_EQ(aiOpened.first().routerKey, QStringLiteral("/scan_code"));
    EXPECT_EQ(aiOpened.first().transition, ITransition::present);
    // The provider was opened from the editor, but its opener is not handed on to the scanner
    // page.
    EXPECT_EQ(aiOpened.first().where, FromWhere::none);
    ASSERT_TRUE(v1PopCallbacks.first());
    // No real page is there to close, so the case calls the recorded callback itself. An empty
    // result has to leave the code unset.
    v1PopCallbacks.first()(PopArguments::emptyResult());
    EXPECT_FALSE(v1Edit->scannedCode.has_value());
    v1PopCallbacks.first()(PopArguments::make(std::make_shared<IScanCodePop>(QStringLiteral("TS20261215001"))));
    EXPECT_EQ(v1Edit->scannedCode, QStringLiteral("TS20261215001"));

    // The page gone before the delay ran: nothing is asked.
    v1Asked.clear();
    v1Edit->scan();
    // The order matters: the step is scheduled, its owner is destroyed, and only then does the
    // step run. It must notice that the provider is gone before it asks for the camera.
    v1Edit.reset();
    runAiSteps(1, 0);
    EXPECT_TRUE(v1Asked.isEmpty());
}

// ---- the recognised table ----

TEST_F(AiV1Logic, TableRowsAreReplacedInPlaceAndMatchedAsShown)
{
    auto send = std::make_shared<AIRecognitionResultSend>();
    // Three distinct names, so that a replacement at the wrong index or a changed order would
    // show.
    send->ptext = {v1Row("矿泉水", 24, "瓶"), v1Row("进口榴莲糖", 5, "袋"), v1Row("可乐", 2, "罐")};
    AIResultDispatcher d(aiPorts);
    d.setArguments(v1Args("/ai_recognition_result", FromWhere::normalToAddPur, send));
    ASSERT_EQ(d.rows.size(), 3);
    QSignalSpy changed(&d, &AIResultDispatcher::rowsChanged);
    AIPictureModel edited = d.rows[1];
    edited.product_name = QStringLiteral("榴莲糖");
    edited.qty = 6;
    d.replaceRow(1, edited);
    // With three rows the last index is 2, so 3 is just past the end: the call is ignored and
    // sends no signal, which leaves the count at 1.
    d.replaceRow(3, edited); // outside the table
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(d.rows[0].product_name, QStringLiteral("矿泉水"));
    EXPECT_EQ(d.rows[1].product_name, QStringLiteral("榴莲糖"));
    EXPECT_EQ(d.rows[2].product_name, QStringLiteral("可乐"));
    EXPECT_EQ(send->ptext[1].product_name, QStringLiteral("进口榴莲糖")); // the payload stays

    d.next();
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiOpened.isEmpty(); }));
    const Json body = lastBody(kV1Text2Product);
    ASSERT_EQ(body["ptext"].size(), 3u);
    // The request carries the row as edited, in the model's own JSON form.
    EXPECT_EQ(body["ptext"][1], d.rows[1].toJson());
    const SendArguments &opened = aiOpened.first();
    EXPECT_EQ(opened.routerKey, QStringLiteral("/ai_product_list"));
    EXPECT_EQ(opened.transition, ITransition::present);
    EXPECT_EQ(opened.where, FromWhere::normalToAddPur);
    const auto *list = opened.paramsAs<AIProductListSendPop>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->products.size(), 3);
    EXPECT_TRUE(list->products[0].has_product);
    // The 6 typed by the user comes back from matching, not the 5 that was first recognised.
    EXPECT_EQ(list->products[1].qty, 6.0);

    // Used again after coming back: the current rows are sent again.
    d.next();
    ASSERT_TRUE(waitCount(kV1Text2Product, 2));
}

TEST_F(AiV1Logic, EmptyTableFailedAndEmptyMatchingToastAndKeepTheRows)
{
    AIResultDispatcher empty(aiPorts);
    // The payload has a type the dispatcher does not expect, which has to act like an empty table.
    empty.setArguments(v1Args("/ai_recognition_result", FromWhere::none, std::make_shared<IScanCodePop>()));
    EXPECT_TRUE(empty.rows.isEmpty()); // another payload: no rows
    empty.next();
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("未识别到商品"); }));
    // The empty table is not stopped locally: a request with an empty ptext goes out, and the
    // toast follows its answer.
    EXPECT_EQ(lastBody(kV1Text2Product), (Json{{"ptext", Json::array()}}));

    auto send = std::make_shared<AIRecognitionResultSend>();
    send->ptext = {v1Row("矿泉水", 24, "瓶")};
    AIResultDispatcher d(aiPorts);
    d.setArguments(v1Args("/ai_recognition_result", FromWhere::none, send));
    // Set only after the empty table's request was answered, so the failure meets the second
    // dispatcher alone.
    cloud.setEnvelope(kV1Text2Product, Json{{"code", "B0006"}, {"msg", "匹配服务异常"}});
    d.next();
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("匹配服务异常"); }));
    // The rows survive the failure, so the same table can be sent again.
    ASSERT_EQ(d.rows.size(), 1);
    EXPECT_EQ(d.rows[0].product_name, QStringLiteral("矿泉水"));
    EXPECT_TRUE(aiOpened.isEmpty());
}

TEST_F(AiV1Logic, QuantitiesShowTheQuantityDecimalsWithoutTrailingZeros)
{
    struct Case {
        Json setting; // qty_float_num; null: absent
        double qty;
        const char *text;
    };
    // Rounding follows the setting and trailing zeros go: with 2 decimals 1.236 becomes 1.24 and 3
    // stays "3", with 3 decimals 1.2346 becomes 1.235. A setting of 0 still gives two decimals, so
    // 1.23456 becomes 1.23.
    const Case cases[] = {
        {2, 2.5, "2.5"}, {2, 1234, "1234"}, {2, 3, "3"}, {2, 1.236, "1.24"}, {0, 1.23456, "1.23"}, {Json(), 0.5, "0.5"}, {3, 1.2346, "1.235"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.qty);
        Json common{{"price_float_num", 2}};
        // An absent key and a stored null are different inputs; the null case is meant to test the
        // absent key.
        if (!c.setting.is_null())
            common["qty_float_num"] = c.setting;
        SettingStorage::saveCommonSetting(common);
        EXPECT_EQ(AIResultDispatcher::qtyText(c.qty), QString::fromLatin1(c.text));
    }
}

// ---- the row editor ----

TEST_F(AiV1Logic, RowEditorWorksOnATrimmedCopyAndBlocksAnEmptyName)
{
    AIPictureModel row = v1Row("矿泉水", 3, "瓶");
    // The code and the SKU number are never edited here, yet they must come through unchanged, or
    // a confirmed edit would lose them.
    row.code = QStringLiteral("6901");
    row.sku_number = QStringLiteral("SKU-1");
    AIModifyInfoState s(row, TouchRowWhere::unit);
    EXPECT_EQ(s.touched, TouchRowWhere::unit);
    EXPECT_EQ(s.qtyText(), QStringLiteral("3"));
    s.setName(QStringLiteral("  农夫山泉  "));
    s.setUnit(QStringLiteral(" 箱 "));
    s.setQty(QStringLiteral("2.75"));
    EXPECT_EQ(s.copy.product_name, QStringLiteral("农夫山泉"));
    EXPECT_EQ(s.copy.unit_name, QStringLiteral("箱"));
    EXPECT_EQ(s.copy.qty, 2.75);
    EXPECT_EQ(s.copy.code, QStringLiteral("6901")); // passed through
    EXPECT_EQ(s.copy.sku_number, QStringLiteral("SKU-1"));
    EXPECT_TRUE(s.canConfirm());
    // The state works on its own copy, so leaving the editor without confirming leaves the table's
    // row as it was.
    EXPECT_EQ(row.product_name, QStringLiteral("矿泉水")); // the given row stays
    EXPECT_EQ(row.qty, 3.0);

    // Clearing the field sets the quantity to 0; the earlier 2.75 is not kept.
    s.setQty(QString());
    EXPECT_EQ(s.copy.qty, 0.0);
    s.setName(QStringLiteral("   "));
    // The blanks are trimmed to an empty name, which blocks confirming. canConfirm() also raises
    // the toast, so it is not a silent query and should be called only when the user confirms.
    EXPECT_FALSE(s.canConfirm());
    EXPECT_EQ(aiToast(), QStringLiteral("请输入商品名称"));
}

TEST_F(AiV1Logic, QuantityRuleRefusesSignsExtraDecimalsAndANinthDigit)
{
    struct Case {
        const char *text;
        bool taken;
    };
    // The limit of eight digits applies before the decimal point: 12345678.99 passes, 123456789
    // does not. The empty text has to pass, or the field could not be cleared.
    const Case cases[] = {
        {"12345678", true}, {"123456789", false}, {"1.25", true},  {"1.255", false}, {"-1", false},
        {"0", true},        {"12345678.99", true}, {"", true},     {"+1", false},
    };
    const auto rule = AIModifyInfoState::qtyFormatter();
    for (const Case &c : cases)
        EXPECT_EQ(rule->accepts(QString::fromLatin1(c.text)), c.taken) << c.text;
    SettingStorage::saveCommonSetting(Json{{"qty_float_num", 3}});
    // The formatter is fetched again after the setting changed to 3 decimals, and the 1.255
    // refused above is now accepted.
    EXPECT_TRUE(AIModifyInfoState::qtyFormatter()->accepts(QStringLiteral("1.255")));
}

// ---- the matched goods list ----

class AiV1List : public AiV1Fixture {
protected:
    std::unique_ptr<AIProductListDispatcher> v1List;

    void SetUp() override
    {
        AiV1Fixture::SetUp();
        // The same guard as in the other fixture: the dispatcher is not built on ports whose setup
        // failed.
        if (!HasFatalFailure())
            v1List = std::make_unique<AIProductListDispatcher>(aiPorts, v1Ports);
    }

    // The list is taken by value and moved into the payload, so a case can still compare its own
    // models with the rows afterwards.
    void v1ListOpen(QList<AIProductModel> products)
    {
        auto send = std::make_shared<AIProductListSendPop>();
        send->products = std::move(products);
        v1List->setArguments(v1Args("/ai_product_list", FromWhere::none, send, ITransition::present));
    }
};

TEST_F(AiV1List, CountsAndCellTexts)
{
    AIProductModel spec = aiLine(3001, "矿泉水", 24, 0.9);
    // The doubled and the trailing slash produce empty pieces, which specTags must drop: "红//XL/"
    // gives two tags, not four.
    spec.spec_detail_names = QStringLiteral("红//XL/");
    spec.user_text->spec_name = QStringLiteral("550ml");
    AIProductModel noKeyword = aiLine(3004, "", 2.1234567, 1.7);
    AIProductModel missing = aiLine(0, "进口榴莲糖", 5, 12, false);
    // Without user_text there is no keyword at all; the line before has one with an empty name.
    // Both must give an empty text.
    missing.user_text.reset();
    v1ListOpen({spec, noKeyword, missing});
    // Only two of the three lines have a product, so this count is 2, while the total also
    // includes the unmatched line.
    EXPECT_EQ(v1List->matchedText(), QStringLiteral("识别成功：2"));
    EXPECT_EQ(v1List->totalText(), QStringLiteral("共3个商品"));
    EXPECT_EQ(AIProductListDispatcher::keywordText(v1List->rows[0]), QStringLiteral("关键字：矿泉水 550ml 24瓶"));
    EXPECT_EQ(AIProductListDispatcher::keywordText(v1List->rows[1]), QString());
    EXPECT_EQ(AIProductListDispatcher::keywordText(v1List->rows[2]), QString());
    EXPECT_EQ(AIProductListDispatcher::specTags(v1List->rows[0]), (QStringList{QStringLiteral("红"), QStringLiteral("XL")}));
    EXPECT_TRUE(AIProductListDispatcher::specTags(v1List->rows[1]).isEmpty());
    // The quantity is rounded to six decimals here, 2.1234567 to 2.123457, unlike the recognised
    // table, which follows the quantity setting.
    EXPECT_EQ(AIProductListDispatcher::qtyText(v1List->rows[1]), QStringLiteral("2.123457瓶"));
    EXPECT_EQ(AIProductListDispatcher::qtyText(aiLine(1, "x", 12000, 1)), QStringLiteral("12000瓶"));

    struct Case {
        bool product, spec;
        const char *text;
    };
    // The similar-goods text wins when both flags are set; with neither flag there is no text to
    // show.
    const Case cases[] = {{true, true, "有多个类似商品"}, {true, false, "有多个类似商品"}, {false, true, "有多个规格商品"}, {false, false, ""}};
    for (const Case &c : cases) {
        AIProductModel m;
        m.multiple_product = c.product;
        m.multiple_spec = c.spec;
        EXPECT_EQ(AIProductListDispatcher::replaceText(m), QString::fromUtf8(c.text));
    }
    AIProductModel pics;
    pics.picture2 = QStringLiteral("b.png");
    pics.picture5 = QStringLiteral("e.png");
    // The unset pictures 1, 3 and 4 leave no gaps, and the order of the fields is kept.
    EXPECT_EQ(AIProductListDispatcher::pictures(pics), (QStringList{QStringLiteral("b.png"), QStringLiteral("e.png")}));
}

TEST_F(AiV1List, SimilarGoodsAreReplacedThroughTheReplacePage)
{
    AIProductModel similar = aiLine(3001, "矿泉", 24, 0.9);
    similar.multiple_product = true;
    similar.multiple_spec = true; // similar goods win
    // The line to replace stands second, so a replacement that ignored the index would hit the
    // wrong row.
    v1ListOpen({aiLine(3004, "可乐", 2, 1.7), similar});
    v1List->replace(1);
    ASSERT_EQ(aiOpened.size(), 1);
    EXPECT_EQ(aiOpened.first().routerKey, QStringLiteral("/ai_replace_product"));
    EXPECT_EQ(aiOpened.first().transition, ITransition::present);
    const auto *asked = aiOpened.first().paramsAs<AIReplaceProductSendPop>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->product.product_id, 3001);
    EXPECT_TRUE(v1Asked.isEmpty()); // no attribute chooser

    // Left without choosing, or another payload: nothing changes.
    QSignalSpy changed(v1List.get(), &AIProductListDispatcher::rowsChanged);
    v1PopCallbacks.first()(PopArguments::emptyResult());
    // A payload of another type is handled like leaving without a choice: no row changes, no
    // signal and no toast.
    v1PopCallbacks.first()(PopArguments::make(std::make_shared<IScanCodePop>(QStringLiteral("x"))));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(aiToast(), QString());

    AIProductModel chosen = aiLine(3002, "矿泉水大瓶", 24, 2.5);
    // The callback has to remember which row was asked about, because the answer carries only the
    // chosen product.
    v1PopCallbacks.first()(PopArguments::make(std::make_shared<AIReplaceProductSendPop>(chosen)));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(v1List->rows.size(), 2);
    EXPECT_EQ(v1List->rows[0].product_id, 3004);
    EXPECT_EQ(v1List->rows[1].product_id, 3002);
    EXPECT_EQ(v1List->matchedCount, 2); // not recounted
    EXPECT_EQ(aiToast(), QStringLiteral("更换成功"));
}

TEST_F(AiV1List, EveryTapOnReplaceIsLoggedAndOnlyTheFirstWithinASecondActs)
{
    AIProductModel similar = aiLine(3001, "矿泉", 24, 0.9);
    similar.multiple_product = true;
    v1ListOpen({similar});
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    // The sink holds a reference to the local list, so it has to be taken out again before this
    // case returns.
    MineLogUtil::setConsoleSink([&logs](const QString &line) { logs << line; });
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    v1List->replace(0);
    v1List->replace(0); // the same second: held back, but logged
    MineLogUtil::setConsoleSink({});
    // Puts the console back to what the environment variable asks for, so the following cases do
    // not inherit the enabled state.
    MineLogUtil::setConsoleEnabled(!qEnvironmentVariableIsEmpty("ORVANE_TEST_CONSOLE"));
    // Logging comes before the one-second guard: two taps leave two lines, though only one page
    // opens.
    EXPECT_EQ(logs.filter(QStringLiteral("点击更换")).size(), 2);
    EXPECT_EQ(aiOpened.size(), 1);
}

TEST_F(AiV1List, AnotherSpecIsChosenFromTheGoodsDetail)
{
    AIProductModel multi = aiLine(3001, "矿泉水", 24, 0.9);
    multi.multiple_spec = true;
    multi.picture1 = QStringLiteral("first.png");
    multi.picture2 = QStringLiteral("second.png");
    multi.spec_detail_names = QStringLiteral("550ml");
    v1ListOpen({multi, aiLine(3004, "可乐", 2, 1.7)});
    // With only the spec flag set there is no replace page: the goods detail is fetched first and
    // then handed to the attribute chooser.
    v1List->replace(0);
    ASSERT_TRUE(testkit::waitUntil([this] { return !v1Asked.isEmpty(); }));
    EXPECT_EQ(v1Asked, QStringList{QStringLiteral("attributes")});
    EXPECT_TRUE(aiOpened.isEmpty());
    EXPECT_EQ(lastBody(kAiDetailRaw), (Json{{"id", 3001}}));
    EXPECT_TRUE(v1SpecDetail.is_object());

    struct Case {
        const char *what;
        const char *picture, *first, *second, *third;
        const char *picture1, *names;
    };
    // The names are joined with "/" and empty ones are skipped, so "红", "" and "大" give "红/大". The
    // first case has no picture and must leave first.png for the second to replace.
    const Case cases[] = {
        {"a SKU without picture keeps the first picture", "", "红", "", "大", "first.png", "红/大"},
        {"a SKU picture replaces it", "sku.png", "蓝", "M", "", "sku.png", "蓝/M"},
    };
    int64_t skuId = 90;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SpecUnitSkuItem sku;
        sku.product_sku_id = ++skuId;
        sku.sku_number = QStringLiteral("SKU-%1").arg(skuId);
        sku.picture = QString::fromUtf8(c.picture);
        sku.spec_detail1st_name = QString::fromUtf8(c.first);
        sku.spec_detail2nd_name = QString::fromUtf8(c.second);
        sku.spec_detail3rd_name = QString::fromUtf8(c.third);
        // A fourth name is filled in on purpose: the expected texts use only the first three.
        sku.spec_detail4th_name = QStringLiteral("不用");
        // Calls the callback kept from the single chooser request; using it again stands for
        // another choice on the same row.
        v1SpecChosen(sku);
        // Fetched anew after each choice, since the choice may have put another model in the row.
        const AIProductModel &row = v1List->rows[0];
        EXPECT_EQ(row.product_sku_id, skuId);
        EXPECT_EQ(row.sku_number, sku.sku_number);
        EXPECT_EQ(row.picture1, QString::fromUtf8(c.picture1));
        EXPECT_EQ(row.picture2, QStringLiteral("second.png"));
        EXPECT_EQ(row.spec_detail_names, QString::fromUtf8(c.names));
        EXPECT_EQ(row.qty, 24.0);
        // The row can be replaced again later, because choosing a spec does not clear the flag
        // that offers the replacement.
        EXPECT_TRUE(row.multiple_spec); // the flags stay
        EXPECT_EQ(aiToast(), QStringLiteral("更换成功"));
    }
    EXPECT_EQ(v1List->rows[1].product_id, 3004);
}

TEST_F(AiV1List, FailedDetailToastsAndLinesWithoutFlagsDoNothing)
{
    AIProductModel multi = aiLine(3001, "矿泉水", 24, 0.9);
    multi.multiple_spec = true;
    v1ListOpen({multi, aiLine(3004, "可乐", 2, 1.7)});
    cloud.setEnvelope(kAiDetailRaw, Json{{"code", "B0007"}, {"msg", "商品不存在"}});
    v1List->replace(0);
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("商品不存在"); }));
    EXPECT_TRUE(v1Asked.isEmpty());
    // Comparing the JSON covers all the fields it contains, so a replacement left half done by the
    // failure would show.
    EXPECT_EQ(v1List->rows[0].toJson(), aiCopyProduct(multi).toJson());

    // The failed attempt above already counted one detail request, so the zero expected below
    // needs a fresh start.
    cloud.clearRequests();
    v1List->replace(1);
    v1List->replace(7);
    // Gives a wrongly sent request time to arrive before the zero is checked.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kAiDetailRaw), 0u);
    EXPECT_TRUE(aiOpened.isEmpty());
}

} // namespace
