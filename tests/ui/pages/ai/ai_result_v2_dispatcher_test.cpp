// The picture's recognised table of the second generation: columns from the header, corrections
// written back, the company kept or replaced, and "下一步" through matching to the goods list.
#include "ai_bill_fixture.h"

#include "ui/pages/ai/recognition/ai_result_v2_dispatcher.h"

namespace {

using aibilltest::AiBillFixture;
using namespace aibilltest;

// Cells of a body row belong to the header text at the same position. A row may hold fewer cells
// than head, and the corrections case below depends on that.
AIProductCommon resultV2Table(const QList<QString> &head, const QList<QList<QString>> &body)
{
    AIProductCommon c;
    c.head = head;
    c.body = body;
    c.type = 2;
    c.result_type = 1;
    c.need_bundle_info = true;
    return c;
}

// Packs the table the way the route carries it. Leaving company out means the opener chose nobody,
// so the company recognised in the table is the only one the dispatcher can use.
SendArguments resultV2Args(const AIProductCommon &common, std::optional<Company> company = std::nullopt)
{
    auto send = std::make_shared<AIRecognitionResultV2Send>();
    send->productCommon = common;
    send->company = company;
    return SendArguments(QStringLiteral("/ai_recognition_result_v2"), ITransition::push, FromWhere::none, {}, {}, send);
}

using AiResultV2 = AiBillFixture;

// The table's columns and corrections ask no screen: the controllers below have the program's
// ports and never use them.

TEST(AiResultV2Columns, HeaderTextsGiveTheColumns)
{
    struct Case {
        QList<QString> head;
        std::map<QString, int> columns;
        bool needUpdatePrc;
    };
    // The expected indexes count every header cell, mapped or not: 规格 at 1 gives no column, so 数量
    // is still qty at 2. 产品单价 contains both a goods word and a price word and becomes the name, so
    // its case has an amount but no price. needUpdatePrc is expected true just where neither price
    // nor amount was found, as with 商品, 数量, 单位.
    const Case cases[] = {
        {{"品名", "规格", "数量", "单价", "金额"}, {{"name", 0}, {"qty", 2}, {"price", 3}, {"amount", 4}}, false},
        {{"商品", "数量", "单位"}, {{"name", 0}, {"qty", 1}, {"unit", 2}}, true},
        {{"名称", "商品名称"}, {{"name", 1}}, true},                       // the later column wins
        {{"产品单价", "金额"}, {{"name", 0}, {"amount", 1}}, false},       // a name before a price
        {{"商品单位", "价格"}, {{"name", 0}, {"price", 1}}, false},
        {{"备注"}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringList(c.head).join(QLatin1Char(',')).toStdString());
        AIResultV2Dispatcher d(aiBillScreenPorts());
        // One body row with x under each header makes a mapped column visible by its value.
        // _initConstant fills columns and rows together, so both can be checked right after it.
        d._initConstant(resultV2Args(resultV2Table(c.head, {QList<QString>(c.head.size(), QStringLiteral("x"))})));
        EXPECT_EQ(d.columns, c.columns);
        EXPECT_EQ(d.needUpdatePrc(), c.needUpdatePrc);
        ASSERT_EQ(d.rows.size(), 1);
        // An unmapped name and an unmapped price differ: the name is present but empty, while the
        // price has no value at all. Code reading the rows has to handle both forms.
        EXPECT_EQ(d.rows[0].product_name, c.columns.count(QStringLiteral("name")) ? std::optional<QString>(QStringLiteral("x"))
                                                                                 : std::optional<QString>(QString()));
        EXPECT_EQ(d.rows[0].price.has_value(), c.columns.count(QStringLiteral("price")) == 1);
    }
}

TEST(AiResultV2Columns, CorrectionsAreWrittenBackOnlyToMappedColumns)
{
    AIResultV2Dispatcher d(aiBillScreenPorts());
    // The second row has two cells under three headers, so its unit, column 2, lies beyond its
    // end.
    d._initConstant(resultV2Args(resultV2Table({"商品", "数量", "单位"}, {{"可乐", "3", "罐"}, {"矿泉水", "24"}})));
    d.editCell(0, TouchRowWhere::name, QStringLiteral("可口可乐"));
    d.editCell(0, TouchRowWhere::pirce, QStringLiteral("1.7")); // no price column
    // The price correction is held in rows alone. The body keeps its three cells, and so does the
    // JSON made from it, because a cell without a header would shift the table's meaning.
    EXPECT_EQ(d.productCommon.body[0], (QList<QString>{"可口可乐", "3", "罐"}));
    EXPECT_EQ(d.rows[0].price, std::optional<QString>(QStringLiteral("1.7")));
    EXPECT_EQ(d.productCommon.toJson()["body"][0], (Json::array({"可口可乐", "3", "罐"})));

    // A short row reads its missing cell as absent and gains no cell from a correction.
    EXPECT_FALSE(d.rows[1].unit_name.has_value());
    d.editCell(1, TouchRowWhere::unit, QStringLiteral("瓶"));
    EXPECT_EQ(d.productCommon.body[1], (QList<QString>{"矿泉水", "24"}));
    // Clearing a cell is a correction too. Column 1 exists even in the short row, so the empty
    // text replaces 24 there.
    d.editCell(1, TouchRowWhere::qty, QString());
    EXPECT_EQ(d.productCommon.body[1][1], QString());

    // Without a body the detail rows are the table.
    AIProductCommon plain;
    // This table has neither head nor body, so the row can only come from product_detail_list and
    // a correction has no column to look up. It must go back to the detail entry of the same
    // index.
    AIProductFormModel r;
    r.product_name = QStringLiteral("薯片");
    plain.product_detail_list = {r};
    plain.has_qty_data = true;
    AIResultV2Dispatcher e(aiBillScreenPorts());
    e._initConstant(resultV2Args(plain));
    EXPECT_TRUE(e.columns.empty());
    ASSERT_EQ(e.rows.size(), 1);
    e.editCell(0, TouchRowWhere::qty, QStringLiteral("5"));
    EXPECT_EQ(e.productCommon.product_detail_list[0].qty, std::optional<QString>(QStringLiteral("5")));
}

TEST(AiResultV2Columns, CompanyIsKeptOrReplaced)
{
    AIProductCommon recognised = resultV2Table({"商品"}, {{"可乐"}});
    recognised.company_id = 201;
    recognised.company_name = QStringLiteral("华东饮品批发");
    Company retail;
    retail.id = 1;
    retail.name = QStringLiteral("零售客户");
    retail.is_sys = 1;
    Company other;
    other.id = 202;
    other.name = QStringLiteral("鲜丰果蔬配送");

    AIResultV2Dispatcher kept(aiBillScreenPorts());
    // The handed company has is_sys set, and such a company gives way to the one read from the
    // picture: 201 stays and 1 is ignored.
    kept._initConstant(resultV2Args(recognised, retail));
    EXPECT_TRUE(kept.keepRecognisedCompany);
    EXPECT_EQ(kept.productCommon.company_id, 201);

    AIResultV2Dispatcher replaced(aiBillScreenPorts());
    // An ordinary company chosen by the user wins over the picture, and id and name must change
    // together so that they don't describe two different companies.
    replaced._initConstant(resultV2Args(recognised, other));
    EXPECT_FALSE(replaced.keepRecognisedCompany);
    EXPECT_EQ(replaced.productCommon.company_id, 202);
    EXPECT_EQ(replaced.productCommon.company_name, QStringLiteral("鲜丰果蔬配送"));

    AIProductCommon none = recognised;
    // Zero stands for no recognised company. The name is still filled in here, so it is the id
    // that decides, and the system customer 1 is taken after all.
    none.company_id = 0;
    AIResultV2Dispatcher sysWithoutRecognised(aiBillScreenPorts());
    sysWithoutRecognised._initConstant(resultV2Args(none, retail));
    EXPECT_FALSE(sysWithoutRecognised.keepRecognisedCompany);
    EXPECT_EQ(sysWithoutRecognised.productCommon.company_id, 1);

    AIResultV2Dispatcher empty(aiBillScreenPorts());
    // Opening the route without its send object must still give a usable state: no rows, and a
    // type of 2.
    empty._initConstant(SendArguments(QStringLiteral("/ai_recognition_result_v2")));
    EXPECT_FALSE(empty.hasBody());
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.productCommon.type, 2);
}

TEST_F(AiResultV2, NextSendsTheCorrectionsPollsAndOpensTheList)
{
    const Json picture = demo.answer(kAiPicture, Json::object())["data"];
    AIResultV2Dispatcher d(aiPorts);
    d._initConstant(resultV2Args(AIProductCommon::fromJson(picture), std::nullopt));
    // The correction is made before next(), and the check of body[1][0] below proves that the
    // matching request is built from the corrected body and not from the recognised original.
    d.editCell(1, TouchRowWhere::name, QStringLiteral("可乐"));
    d.next();
    ASSERT_TRUE(waitCount(kAiMatch, 1));
    const Json body = lastBody(kAiMatch);
    EXPECT_EQ(body["type"], 2);
    EXPECT_EQ(body["company_id"], 201);
    EXPECT_EQ(body["body"][1][0], "可乐");
    // Polling waits in aiSteps and does not run by itself. The first step is queued only after the
    // matching answer arrives, so running the steps earlier would find nothing to do.
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty(); }));
    runAiSteps();
    // The whole sequence is compared, so an extra or missing progress call fails here even when
    // the list opens correctly.
    EXPECT_EQ(progressShown, (QList<double>{0.0, 0.4, 0.4}));
    ASSERT_EQ(aiOpened.size(), 1);
    const auto *list = aiOpened.first().paramsAs<AIProductListV2SendPop>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->needUpdatePrc);
    EXPECT_EQ(list->trust_column, QStringLiteral("AMT"));
    // No company was handed over, so the list's company has to be put together from the id and
    // name recognised in the picture.
    ASSERT_TRUE(list->company.has_value());
    EXPECT_EQ(list->company->id, 201);
    EXPECT_EQ(list->company->type, 2);
    EXPECT_EQ(list->company->name, QStringLiteral("华东饮品批发"));
    ASSERT_EQ(list->products.size(), 3);
    EXPECT_EQ(list->products[0].product_id, 3001);
    EXPECT_DOUBLE_EQ(list->products[0].amt, 21.6);
    EXPECT_EQ(list->products[1].product_id, 3004);
    // A line without a match is still sent to the list, marked by has_product, so the user can
    // replace it there.
    EXPECT_FALSE(list->products[2].has_product);
}

TEST_F(AiResultV2, FailedMatchingKeepsTheRowsForAnotherTry)
{
    cloud.setEnvelope(kAiMatch, Json{{"code", "B0003"}, {"msg", "匹配失败"}});
    AIResultV2Dispatcher d(aiPorts);
    d._initConstant(resultV2Args(resultV2Table({"商品", "数量"}, {{"可乐", "3"}})));
    // Matching is asked directly here, both times, which leaves next() out of the case.
    d._queryText2product();
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("匹配失败"); }));
    EXPECT_EQ(d.rows.size(), 1);
    cloud.clearBehaviours();
    // Clearing removes the failing envelope, and installing the demo again gives the second try
    // its normal answer.
    demo.install(cloud);
    d._queryText2product();
    // The count includes the failed request, so 2 means exactly one new attempt.
    ASSERT_TRUE(waitCount(kAiMatch, 2));
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty(); }));
    runAiSteps();
    EXPECT_EQ(aiOpened.size(), 1);
}

} // namespace
