// The recognised table of a bill picture offscreen on its real dispatcher against the sandbox:
// the header table and the matched-content table, the customer line, corrections typed into the
// cells reaching the matching request, and "下一步" through the task to the goods list.
#include "ai_recognition_v2_page_fixture.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/ai/recognition/ai_result_v2_dispatcher.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_result_v2_page.h"


namespace {

using namespace aibilltest;

// Puts a recognised table on screen, edits cells, presses "下一步" and reads the results back from
// the page texts, the matching request and the page opened last. resultPageOpen packs the table
// and an optional company into the page's argument, and resultPageNext follows one press through
// matching and the scheduled task steps. Corrections have to be typed before that press, since the
// request body is compared with them. Request counts add up within a case, so a second press must
// wait for a second request.
class AiResultV2Page : public AiV2PageFixture {
protected:
    // The raw pointer gets its owner in v2Show, which makes the fixture's window the parent. A
    // case may still delete the page earlier.
    AIRecognitionResultV2Page *resultPageOpen(const AIProductCommon &common, std::optional<Company> company = std::nullopt)
    {
        auto send = std::make_shared<AIRecognitionResultV2Send>();
        send->productCommon = common;
        send->company = company;
        return v2Show(new AIRecognitionResultV2Page(aiPorts, v2Args(QStringLiteral("/ai_recognition_result_v2"), send)));
    }
    AIProductCommon resultPagePicture() { return AIProductCommon::fromJson(demo.answer(kAiPicture, Json::object())["data"]); }
    // Builds a table the demo picture does not offer. Rows may hold fewer cells than the head, and
    // nothing pads them here.
    static AIProductCommon resultPageTable(const QList<QString> &head, const QList<QList<QString>> &body)
    {
        AIProductCommon c;
        c.head = head;
        c.body = body;
        c.type = 2;
        c.result_type = 1;
        c.need_bundle_info = true;
        return c;
    }
    // Passing this system customer does not displace the supplier read from the picture: the first
    // case still expects company_id 201.
    static Company resultPageRetail()
    {
        Company c;
        c.id = 1;
        c.name = c.sys_name = QStringLiteral("零售客户");
        c.is_sys = 1;
        return c;
    }
    static void resultPageType(QWidget *editor, const QString &text) { v2Type(editor, text); }
    // "下一步" through matching and the task to the goods list; the list's argument.
    const AIProductListV2SendPop *resultPageNext(AIRecognitionResultV2Page *page)
    {
        v2Tap(page->nextButton());
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and this
        // method returns a pointer. The count of 1 also limits the helper to the first press of a
        // case.
        EXPECT_TRUE(waitCount(kAiMatch, 1));
        EXPECT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty(); }));
        runAiSteps();
        // The pointer leads into the arguments recorded in aiOpened, so it must not be used after
        // that entry is removed.
        return aiOpened.isEmpty() ? nullptr : aiOpened.last().paramsAs<AIProductListV2SendPop>();
    }
};

TEST_F(AiResultV2Page, PictureTableWithTheRecognisedSupplierKept)
{
    auto *page = resultPageOpen(resultPagePicture(), resultPageRetail());
    EXPECT_EQ(page->captionText(), QStringLiteral("点击对应的信息可修改"));
    ASSERT_NE(page->customerLine(), nullptr);
    EXPECT_EQ(page->customerText(), QStringLiteral("客户: 华东饮品批发"));
    EXPECT_EQ(page->headerTexts(), (QStringList{"序号", "商品", "数量", "单位", "单价", "金额"}));
    ASSERT_EQ(page->rowCount(), 3);
    EXPECT_EQ(page->rowTexts(0), (QStringList{"1", "矿泉水", "24", "瓶", "0.90", "21.60"}));
    EXPECT_EQ(page->rowTexts(2), (QStringList{"3", "进口榴莲糖", "5", "袋", "12.00", "60.00"}));
    v2SavePicture(page, QStringLiteral("ai_recognition_result_v2.png"));
    // The title row heads the table: the first row starts where it ends.
    auto *titles = page->findChild<QWidget *>(QStringLiteral("aiResultV2Titles"));
    ASSERT_NE(titles, nullptr);
    QWidget *first = page->cellEditor(0, TouchRowWhere::name);
    // Climbs from the editor to its row widget; without such an ancestor the loop ends at null,
    // which the next check reports.
    while (first && first->objectName() != QLatin1String("aiResultV2Row"))
        first = first->parentWidget();
    ASSERT_NE(first, nullptr);
    // Both edges are mapped into the page's coordinates, since y values local to different parents
    // cannot be compared.
    EXPECT_EQ(titles->mapTo(page, QPoint(0, titles->height())).y(), first->mapTo(page, QPoint(0, 0)).y());

    // A corrected name reaches the matching request; the kept supplier goes to the goods list.
    resultPageType(page->cellEditor(1, TouchRowWhere::name), QStringLiteral("可口可乐"));
    // The shown sequence number is not part of the body, so the name displayed in column 1 is
    // stored at index 0.
    EXPECT_EQ(page->dispatcher()->productCommon.body[1][0], QStringLiteral("可口可乐"));
    const AIProductListV2SendPop *list = resultPageNext(page);
    const Json match = lastBody(kAiMatch);
    EXPECT_EQ(match["type"], 2);
    EXPECT_EQ(match["company_id"], 201);
    EXPECT_EQ(match["body"][1][0], "可口可乐");
    // The whole list is compared, so a missing or additional progress report fails as well.
    EXPECT_EQ(progressShown, (QList<double>{0.0, 0.4, 0.4}));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(aiOpened.last().routerKey, QStringLiteral("/ai_product_list_v2"));
    EXPECT_EQ(aiOpened.last().transition, ITransition::present);
    // This table has its own price and amount columns; the table without them further down expects
    // true and "PRC" instead.
    EXPECT_FALSE(list->needUpdatePrc);
    EXPECT_EQ(list->trust_column, QStringLiteral("AMT"));
    ASSERT_TRUE(list->company.has_value());
    EXPECT_EQ(list->company->id, 201);
    EXPECT_EQ(list->company->name, QStringLiteral("华东饮品批发"));
    EXPECT_EQ(list->products.size(), 3);
}

TEST_F(AiResultV2Page, AnotherCompanyReplacesTheRecognisedOneWithoutACustomerLine)
{
    // Id 202 differs from the 201 in the picture, so the request shows which of the two companies
    // was used.
    Company member = demoSupplier(202, "鲜丰果蔬配送");
    auto *page = resultPageOpen(resultPagePicture(), member);
    EXPECT_EQ(page->customerLine(), nullptr);
    const AIProductListV2SendPop *list = resultPageNext(page);
    EXPECT_EQ(lastBody(kAiMatch)["company_id"], 202);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->company.has_value());
    EXPECT_EQ(list->company->id, 202);
    EXPECT_EQ(list->company->name, QStringLiteral("鲜丰果蔬配送"));
}

TEST_F(AiResultV2Page, TableWithoutPriceColumnsShowsBlanksAndKeepsTheirCorrectionsLocal)
{
    auto *page = resultPageOpen(resultPageTable({"商品", "数量", "单位"}, {{"可乐", "3", "罐"}, {"矿泉水"}}));
    EXPECT_EQ(page->customerLine(), nullptr);
    EXPECT_EQ(page->rowTexts(0), (QStringList{"1", "可乐", "3", "罐", " ", " "}));
    // The missing quantity is shown as 1, while the missing unit, price and amount are shown as a
    // single blank.
    EXPECT_EQ(page->rowTexts(1), (QStringList{"2", "矿泉水", "1", " ", " ", " "})); // a short row

    resultPageType(page->cellEditor(0, TouchRowWhere::pirce), QStringLiteral("1.7"));
    // The body has no price column, so the typed price is kept only in the dispatcher's rows; the
    // unit typed next has a column and reaches the request.
    EXPECT_EQ(page->dispatcher()->rows[0].price, std::optional<QString>(QStringLiteral("1.7")));
    resultPageType(page->cellEditor(0, TouchRowWhere::unit), QStringLiteral("箱"));
    const AIProductListV2SendPop *list = resultPageNext(page);
    const Json match = lastBody(kAiMatch);
    EXPECT_EQ(match["body"][0], (Json::array({"可乐", "3", "箱"})));
    // The short row is sent with its single cell: the displayed 1 and the blanks are not written
    // back into the body.
    EXPECT_EQ(match["body"][1], (Json::array({"矿泉水"})));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->needUpdatePrc);
    EXPECT_EQ(list->trust_column, QStringLiteral("PRC"));
}

TEST_F(AiResultV2Page, MatchedContentTableShowsOnlyTheColumnsTheCloudRead)
{
    struct Case {
        const char *what;
        bool hasQty, hasUnit;
        QStringList titles;
        QStringList row0;
    };
    // The row sets neither quantity nor unit, so these expectations also fix the defaults: "1" for
    // the quantity and an empty text for the unit.
    const Case cases[] = {
        {"quantities only", true, false, {"序号", "商品", "数量"}, {"1", "薯片", "1"}},
        {"units only", false, true, {"序号", "商品", "单位"}, {"1", "薯片", ""}},
        {"neither", false, false, {"序号", "商品"}, {"1", "薯片"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AIProductCommon plain;
        AIProductFormModel r;
        r.product_name = QStringLiteral("薯片");
        plain.product_detail_list = {r};
        plain.has_qty_data = c.hasQty;
        plain.has_unit_name_data = c.hasUnit;
        auto *page = resultPageOpen(plain);
        EXPECT_EQ(page->captionText(), QStringLiteral("以下为匹配内容："));
        EXPECT_EQ(page->headerTexts(), c.titles);
        EXPECT_EQ(page->rowTexts(0), c.row0);
        EXPECT_EQ(page->cellEditor(0, TouchRowWhere::pirce), nullptr);
        // The pages of all cases share one window, so each is removed before the next is shown.
        delete page;
    }
}

TEST_F(AiResultV2Page, WithoutArgumentTheEmptyResultIsStillSent)
{
    auto *page = v2Show(new AIRecognitionResultV2Page(aiPorts, SendArguments(QStringLiteral("/ai_recognition_result_v2"))));
    EXPECT_EQ(page->captionText(), QStringLiteral("以下为匹配内容："));
    EXPECT_EQ(page->headerTexts(), (QStringList{"序号", "商品"}));
    EXPECT_EQ(page->rowCount(), 0);
    cloud.setData(kAiTask, Json{{"status", "2"}, {"progress", 100}, {"product_detail_list", Json::array()}, {"msg", ""}});
    v2Tap(page->nextButton());
    ASSERT_TRUE(waitCount(kAiMatch, 1));
    EXPECT_EQ(lastBody(kAiMatch)["type"], 2);
    EXPECT_FALSE(lastBody(kAiMatch).contains("company_id"));
    // Either a waiting step or the final toast ends the wait, so the check does not depend on
    // whether the empty result needs another step.
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty() || lastToastShown() == QStringLiteral("未识别到商品"); }));
    runAiSteps();
    EXPECT_EQ(lastToastShown(), QStringLiteral("未识别到商品"));
    EXPECT_TRUE(aiOpened.isEmpty());
}

TEST_F(AiResultV2Page, FailedMatchingKeepsTheCorrectionsAndAPollLeftBehindStillOpensTheList)
{
    auto *page = resultPageOpen(resultPagePicture());
    resultPageType(page->cellEditor(0, TouchRowWhere::name), QStringLiteral("农夫山泉"));
    cloud.setEnvelope(kAiMatch, Json{{"code", "B0003"}, {"msg", "匹配失败"}});
    v2Tap(page->nextButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("匹配失败"); }));
    // Column 0 is the sequence number; value(1) yields an empty text instead of failing on a short
    // row.
    EXPECT_EQ(page->rowTexts(0).value(1), QStringLiteral("农夫山泉"));

    // Pressed again once the cloud is back: the task runs; the user leaves before it ends.
    cloud.clearBehaviours();
    demo.install(cloud);
    // Without this the second tap falls within a second of the first and is held back, so the
    // second request would never come.
    v2PassDebounce();
    v2Tap(page->nextButton());
    ASSERT_TRUE(waitCount(kAiMatch, 2));
    EXPECT_EQ(lastBody(kAiMatch)["body"][0][0], "农夫山泉");
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty(); }));
    QWidget *lead = page->findChild<QWidget *>(QStringLiteral("navLead"));
    v2Tap(lead);
    EXPECT_EQ(aiNavigation, QStringList{QStringLiteral("pop")});
    // The tap on the lead button only recorded "pop", so the case destroys the page itself. The
    // steps run afterwards must therefore work without it.
    delete page;
    runAiSteps();
    EXPECT_EQ(cloud.requestCount(kAiTask), 2u);
    ASSERT_EQ(aiOpened.size(), 1);
    EXPECT_EQ(aiOpened.first().routerKey, QStringLiteral("/ai_product_list_v2"));
    const auto *list = aiOpened.first().paramsAs<AIProductListV2SendPop>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->company.has_value());
    EXPECT_EQ(list->company->type, 2);
}

} // namespace
