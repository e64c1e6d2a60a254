// AI stock-in in the real frame against the sandbox's demo shop, as the owner works it from a new
// purchase bill: "AI入库", a photo of a supplier's bill, one misread quantity corrected in the
// table the cloud read, "下一步"; in "确认商品" a wrong match replaced, the flavour of the cola
// picked, a line deleted and "录入单据": the purchase editor holds the matched goods and a new
// goods for the rest. The same bill pasted as order text gives the same list. The task polls run
// on the recognition's own test clock: each delay waits in a queue the test runs.
#include "frame_flow_fixture.h"

#include "router/i_router.h"
#include "router/i_router_observer.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/pages/bill/pur/common/pur_edit_logic.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_choose_product_spec_state.h"
#include "ui/pages/ai/recognition/ai_edit_v2_dispatcher.h"
#include "ui/pages/ai/recognition/ai_product_list_v2_logic.h"
#include "ui/pages/ai/recognition/ai_replace_product_dispatcher.h"
#include "ui/pages/ai/recognition/ai_result_v2_dispatcher.h"
#include "ui/pages/ai/recognition/ai_tab_pager.h"
#include "ui/pages/ai/recognition/v2/ai_choose_product_spec_view.h"
#include "ui/pages/ai/recognition/v2/ai_product_list_v2_page.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_edit_v2_page.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_result_v2_page.h"
#include "ui/pages/ai/recognition/v2/ai_replace_product_page.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <deque>
#include <mutex>

namespace {

using frametest::FrameFlowFixture;

const std::string kAiFlowPicture = "/v1/info/recognition/by/common/pic";
const std::string kAiFlowText = "/v1/info/recognition/by/text/v2";
const std::string kAiFlowMatch = "/v1/info/recognition/match/products";
const std::string kAiFlowTask = "/v1/baseinfo/recognition/record/query";
const std::string kAiFlowSkus = "/v1/baseinfo/product/query/skulist/by/ids";
const std::string kAiFlowDetailRaw = "/v1/baseinfo/product/query/detail/raw";
const std::string kAiFlowGoodsList = "/v1/baseinfo/product/query/list";
const std::string kAiFlowCreate = "/v1/baseinfo/product/create";
const std::string kAiFlowDetail = "/v1/baseinfo/product/query/detail";
constexpr int64_t kAiFlowCreatedId = 880003;
constexpr int64_t kAiFlowCola = 3004;

// The list "确认商品" shows for the bill, whether read from the photo or from the text.
struct AiFlowListRow {
    const char *keyword, *goods, *qty, *unit, *tip;
};
const AiFlowListRow kAiFlowList[] = {
    {"矿泉水  24瓶", "矿泉水", "24.0", "瓶", "匹配成功"},
    {"可乐  12罐", "可乐 330ml罐装", "12.0", "罐", "有多个规格商品"},
    {"牛奶  10盒", "纯牛奶", "10.0", "盒", "匹配成功"},
    {"进口榴莲糖  5袋", "进口榴莲糖", "5.0", "袋", "新商品"},
    {"购物袋  1个", "购物袋", "1.0", "个", "新商品"},
};

// The demo's cola as a goods of two flavours: its detail and SKU answers carry both SKUs.
Json aiFlowFlavouredCola(Json goods)
{
    const struct {
        int64_t sku, value;
        const char *name;
    } flavours[] = {{30041, 11, "原味"}, {30042, 12, "无糖"}};
    Json skus = Json::array(), prcs = Json::array();
    for (const auto &f : flavours) {
        for (Json s : goods["spec_unit_sku_list"]) {
            s["product_sku_id"] = f.sku;
            s["spec_detail1st_id"] = f.value;
            s["spec_detail1st_name"] = f.name;
            s["spec_detail_names"] = f.name;
            s["sku_number"] = "SP0004-" + std::to_string(f.value - 10);
            s["status"] = 0;
            skus.push_back(s);
        }
        for (Json p : goods["prc_list"]) {
            p["product_sku_id"] = f.sku;
            prcs.push_back(p);
        }
    }
    goods["spec_unit_sku_list"] = skus;
    goods["prc_list"] = prcs;
    goods["spec_list"] = Json::array({{{"id", 1},
                                       {"name", "口味"},
                                       {"show_picture", 0},
                                       {"spec_details", Json::array({{{"id", 11}, {"name", "原味"}, {"picture", ""}},
                                                                     {{"id", 12}, {"name", "无糖"}, {"picture", ""}}})}}});
    goods["base"]["spec_num"] = 1;
    return goods;
}

class AiRecognitionFlow : public FrameFlowFixture {
protected:
    struct Delay {
        double seconds;
        std::function<void()> step;
    };
    std::deque<Delay> delays;
    QList<double> delaysRun;
    QList<double> progressShown;
    QString billPhoto;
    std::mutex createdLock;
    Json created; // the goods the cloud was asked to create

    void SetUp() override
    {
        FrameFlowFixture::SetUp();
        if (HasFatalFailure())
            return;
        routerObserver().reset();
        // A photo on disk, as the file picker hands it over.
        billPhoto = storeDir.path() + QStringLiteral("/supplier_bill.jpg");
        QImage photo(320, 240, QImage::Format_RGB32);
        photo.fill(Qt::white);
        ASSERT_TRUE(photo.save(billPhoto));
        serveTheBillAndTheFlavouredCola();
    }
    // The file picker hands the photo, the delays run on the test's clock and the overlay is
    // counted.
    void adjustPorts(StartupPorts &ports) override
    {
        FrameFlowFixture::adjustPorts(ports);
        AIBillPorts &h = ports.aiBills;
        h.pickImages = [this] { return QStringList{billPhoto}; };
        h.schedule = [this](double seconds, std::function<void()> step) { delays.push_back({seconds, std::move(step)}); };
        h.showProgress = [this](double fraction, std::function<void()> onEnd) {
            progressShown << fraction;
            IToast::showProgressLoading(fraction, std::move(onEnd));
        };
    }
    void TearDown() override
    {
        FrameFlowFixture::TearDown();
        routerObserver().reset();
        ChooseProductHelper::resetForTest();
    }

    // The photo reads as this bill of a supplier (one quantity misread: 24 as 4). The cloud
    // knows the cola's flavours: its matching finds the goods but not which flavour.
    void serveTheBillAndTheFlavouredCola()
    {
        const Json head = Json::array({"品名", "数量", "单位", "单价", "金额"});
        const Json body = Json::array({Json::array({"矿泉水", "4", "瓶", "0.90", "21.60"}),
                                       Json::array({"可乐", "12", "罐", "1.70", "20.40"}),
                                       Json::array({"牛奶", "10", "盒", "3.60", "36.00"}),
                                       Json::array({"进口榴莲糖", "5", "袋", "12.00", "60.00"}),
                                       Json::array({"购物袋", "1", "个", "0.10", "0.10"})});
        cloud.setHandler(kAiFlowPicture, [this, head, body](const sandbox::RecordedRequest &) {
            Json read = demo.answer(kAiFlowPicture, Json::object());
            read["data"]["head"] = head;
            read["data"]["body"] = body;
            return read;
        });
        cloud.setHandler(kAiFlowTask, [this](const sandbox::RecordedRequest &r) {
            Json answer = demo.answer(kAiFlowTask, r.json());
            for (Json &line : answer["data"]["product_detail_list"])
                if (line.value("product_id", int64_t(0)) == kAiFlowCola) {
                    line["has_product"] = false;
                    line["multiple_spec"] = true;
                    line["product_sku_id"] = 0;
                }
            return answer;
        });
        cloud.setHandler(kAiFlowDetailRaw, [this](const sandbox::RecordedRequest &r) {
            Json answer = demo.answer(kAiFlowDetailRaw, r.json());
            if (r.json().value("id", int64_t(0)) == kAiFlowCola)
                answer["data"] = aiFlowFlavouredCola(answer["data"]);
            return answer;
        });
        // The demo answers a goods creation with a fixed id and keeps nothing: the cloud here
        // keeps the goods it was sent, so reading it back gives what was created.
        cloud.setHandler(kAiFlowCreate, [this](const sandbox::RecordedRequest &r) {
            Json goods = r.json();
            goods["base"]["id"] = kAiFlowCreatedId;
            goods["base"]["status"] = 1;
            for (Json &sku : goods["spec_unit_sku_list"])
                sku["product_sku_id"] = kAiFlowCreatedId * 10;
            for (Json &prc : goods["prc_list"])
                prc["product_sku_id"] = kAiFlowCreatedId * 10;
            std::lock_guard<std::mutex> lock(createdLock);
            created = goods;
            return sandbox::SandboxCloud::ok(Json{{"id", kAiFlowCreatedId}});
        });
        cloud.setHandler(kAiFlowDetail, [this](const sandbox::RecordedRequest &r) {
            if (r.json().value("id", int64_t(0)) == kAiFlowCreatedId) {
                std::lock_guard<std::mutex> lock(createdLock);
                return sandbox::SandboxCloud::ok(created);
            }
            return demo.answer(kAiFlowDetail, r.json());
        });
        cloud.setHandler(kAiFlowSkus, [this](const sandbox::RecordedRequest &r) {
            Json answer = demo.answer(kAiFlowSkus, r.json());
            for (Json &goods : answer["data"]["product_skus"])
                if (goods["base"].value("id", int64_t(0)) == kAiFlowCola)
                    goods = aiFlowFlavouredCola(goods);
            return answer;
        });
    }

    // Runs the queued delays, each moving the clock on by its own length, until done holds.
    bool runDelaysUntil(const std::function<bool()> &done, int ms = 10000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > ms)
                return false;
            if (delays.empty()) {
                testkit::spin(10);
                continue;
            }
            Delay d = std::move(delays.front());
            delays.pop_front();
            now = now.addMSecs(qint64(d.seconds * 1000 + 0.5));
            delaysRun << d.seconds;
            d.step();
        }
        testkit::spin(IBuildPage::kTransitionMs + 60);
        return true;
    }

    // Text as the input method commits it (Chinese included), over what the field holds.
    static void typeInto(QWidget *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        QWidget *editor = qobject_cast<QLineEdit *>(field) ? field : field->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        static_cast<QLineEdit *>(editor)->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(editor, &commit);
        testkit::spin(20);
    }
    void settleRoute() { testkit::spin(IBuildPage::kTransitionMs + 80); }
    // The window at 1366 x 768 and at 1920 x 1080: flow_ai_<name>_<w>x<h>.png; then its own size again.
    void shootBoth(const QString &name)
    {
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window->resize(size);
            savePicture(QStringLiteral("flow_ai_%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        }
        window->resize(kFlowWindow);
        settle();
    }

    // The frame as openFrame builds it, with the overlay host and the route observer the program's
    // start puts around its navigator: the progress bar's fill animation ends there.
    void openFrameWithOverlay()
    {
        window = std::make_unique<QWidget>();
        window->resize(kFlowWindow);
        auto *lay = new QVBoxLayout(window.get());
        lay->setContentsMargins(0, 0, 0, 0);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute);
        main->addObserver(&routerObserver());
        lay->addWidget(LoadingManager::builder(main));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/common_tab"), &error)) << error.toStdString();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_NE(frame(), nullptr);
    }

    // "商品", its sub-tab "进退货", "新增进退货": a new purchase bill; then its "AI入库".
    HDAIRecognitionEditV2Page *openAiFromANewPurchaseBill()
    {
        openFrameWithOverlay();
        if (HasFatalFailure())
            return nullptr;
        openMenu(QStringLiteral("商品"), MenuMark::product);
        if (HasFatalFailure())
            return nullptr;
        ISlidingSegmentBase *tabs = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] {
            tabs = frame()->findChild<ISlidingSegmentBase *>(QStringLiteral("ProductTitleTabs"));
            return tabs && tabs->isVisible();
        }));
        if (!tabs)
            return nullptr;
        int pur = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->labelSet(i).text == QStringLiteral("进退货"))
                pur = i;
        EXPECT_GE(pur, 0);
        tap(tabs, tabs->segmentRect(pur).center().toPoint());
        QWidget *add = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] {
            for (QWidget *w : window->findChildren<QWidget *>(QStringLiteral("purAddButton")))
                if (w->isVisible())
                    add = w;
            return add != nullptr;
        }));
        tap(add);
        HDPurEditPage *editor = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] { return (editor = onTop<HDPurEditPage>()) != nullptr; }));
        if (!editor)
            return nullptr;
        settleRoute();
        EXPECT_EQ(editor->aiEntry()->text(), QStringLiteral("AI入库"));
        tap(editor->aiEntry());
        HDAIRecognitionEditV2Page *page = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] { return (page = onTop<HDAIRecognitionEditV2Page>()) != nullptr; }));
        if (!page)
            return nullptr;
        settleRoute();
        // The bill goes to the shop's retail customer unless the photo names a supplier.
        EXPECT_TRUE(testkit::waitUntil([page] { return page->dispatcher()->request.company.has_value(); }));
        EXPECT_EQ(page->barTitle()->text(), QStringLiteral("AI入库"));
        return page;
    }

    AIProductListV2Page *waitForTheList()
    {
        AIProductListV2Page *list = nullptr;
        EXPECT_TRUE(runDelaysUntil([&] { return (list = onTop<AIProductListV2Page>()) != nullptr; }))
            << toastText().toStdString() << " tasks " << cloud.requestCount(kAiFlowTask) << " progress " << progressShown.size()
            << " delays " << delaysRun.size() << " queued " << delays.size() << " top "
            << (topWidget() ? topWidget()->metaObject()->className() : "none") << " routes " << main->routes().size();
        if (!list)
            return nullptr;
        // The opening goods query has named the matched lines.
        EXPECT_TRUE(testkit::waitUntil([list] { return list->logic()->rows.value(0).name == QStringLiteral("矿泉水"); }));
        settleRoute();
        return list;
    }

    static QString listText(AIProductListV2Page *list, int row, AIProductListV2Page::Column column)
    {
        return list->getItemData(row).items.value(column).text.trimmed();
    }
    static void expectTheBillsList(AIProductListV2Page *list)
    {
        ASSERT_EQ(list->table()->count(), int(std::size(kAiFlowList)));
        for (int i = 0; i < int(std::size(kAiFlowList)); ++i) {
            SCOPED_TRACE(i);
            const AiFlowListRow &want = kAiFlowList[i];
            EXPECT_EQ(listText(list, i, AIProductListV2Page::keyword), QString::fromUtf8(want.keyword).trimmed());
            EXPECT_EQ(listText(list, i, AIProductListV2Page::goods), QString::fromUtf8(want.goods));
            EXPECT_EQ(listText(list, i, AIProductListV2Page::qty), QString::fromUtf8(want.qty));
            EXPECT_EQ(listText(list, i, AIProductListV2Page::unit), QString::fromUtf8(want.unit));
            EXPECT_EQ(AIProductListV2Logic::tipOf(list->logic()->rows.value(i)), QString::fromUtf8(want.tip));
        }
    }
    // A tap on "更换" or "删除" of a row.
    void tapRowAction(AIProductListV2Page *list, int row, bool replace)
    {
        const QRect cell = list->cellRect(row, AIProductListV2Page::actions);
        ASSERT_FALSE(cell.isEmpty()) << row;
        const QRect button =
            (replace ? AIProductListV2Page::replaceRect(cell.size()) : AIProductListV2Page::deleteRect(cell.size())).translated(cell.topLeft());
        tap(list->table()->list()->listView()->viewport(), button.center());
    }
    int rowNamed(AIProductListV2Page *list, const QString &userName) const
    {
        const QList<AIProductModel> &rows = list->logic()->rows;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].user_text && rows[i].user_text->product_name == userName)
                return i;
        return -1;
    }
};

TEST_F(AiRecognitionFlow, BillPhotoCorrectedMatchedAndHandedToTheNewPurchaseBill)
{
    HDAIRecognitionEditV2Page *entry = openAiFromANewPurchaseBill();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->pickButton()->isVisible());
    shootBoth(QStringLiteral("entry_picture"));
    tap(entry->pickButton());
    AIRecognitionResultV2Page *table = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (table = onTop<AIRecognitionResultV2Page>()) != nullptr; })) << toastText().toStdString();
    settleRoute();
    const auto upload = cloud.lastRequest(kAiFlowPicture);
    ASSERT_TRUE(upload.has_value());
    EXPECT_NE(upload->target.find("hand_writing=1"), std::string::npos);
    ASSERT_FALSE(upload->parts.empty());
    EXPECT_EQ(upload->parts.front().name, "file");

    // The table as read, under the supplier the photo names; the owner mends the misread quantity.
    EXPECT_EQ(table->customerText(), QStringLiteral("客户: 华东饮品批发"));
    EXPECT_EQ(table->headerTexts(), (QStringList{"序号", "商品", "数量", "单位", "单价", "金额"}));
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->rowTexts(0), (QStringList{"1", "矿泉水", "4", "瓶", "0.90", "21.60"}));
    typeInto(table->cellEditor(0, TouchRowWhere::qty), QStringLiteral("24"));
    EXPECT_EQ(table->rowTexts(0), (QStringList{"1", "矿泉水", "24", "瓶", "0.90", "21.60"}));
    shootBoth(QStringLiteral("table"));
    tap(table->nextButton());
    ASSERT_TRUE(waitCount(kAiFlowMatch, 1)) << toastText().toStdString();
    const Json match = cloud.lastRequest(kAiFlowMatch)->json();
    EXPECT_EQ(match["body"][0][1], "24");
    EXPECT_EQ(match["company_id"], 201);

    // The task runs once, then is done: the overlay at 0 %, 40 %, and 40 % as it fills.
    AIProductListV2Page *list = waitForTheList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cloud.requestCount(kAiFlowTask), 2u);
    EXPECT_EQ(progressShown, (QList<double>{0.0, 0.4, 0.4}));
    EXPECT_EQ(delaysRun, (QList<double>{0.25, 0.25}));
    EXPECT_EQ(cloud.lastRequest(kAiFlowSkus)->json()["company_id"], 201);
    expectTheBillsList(list);
    // The bill's own prices stand: the table has both a price and an amount column.
    EXPECT_EQ(listText(list, 0, AIProductListV2Page::prc), QStringLiteral("0.90"));
    EXPECT_EQ(listText(list, 0, AIProductListV2Page::amt), QStringLiteral("21.60"));

    // "牛奶" was matched to the shop's milk; it is the yoghurt: searched for and ticked.
    const int milk = rowNamed(list, QStringLiteral("牛奶"));
    ASSERT_GE(milk, 0);
    tapRowAction(list, milk, true);
    AIReplaceProductPage *replace = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (replace = onTop<AIReplaceProductPage>()) != nullptr; }));
    settleRoute();
    ASSERT_TRUE(testkit::waitUntil([&] { return !replace->dispatcher()->rows.isEmpty(); }));
    EXPECT_EQ(cloud.lastRequest(kAiFlowGoodsList)->json()["strcmp"], "牛奶");
    typeInto(replace->searchBar(), QStringLiteral("酸奶"));
    ASSERT_TRUE(testkit::waitUntil([&] {
        const QList<ProductTransItem> &rows = replace->dispatcher()->rows;
        return rows.size() == 1 && rows[0].name == QStringLiteral("酸奶");
    }));
    testkit::spin(30);
    const QRect yoghurt = replace->rowRect(0);
    tap(replace->refresher()->listView()->viewport(), AIReplaceProductCell::checkRect(yoghurt.size()).translated(yoghurt.topLeft()).center());
    ASSERT_EQ(replace->dispatcher()->chosen.id, 3008);
    tap(replace->confirmButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return onTop<AIProductListV2Page>() == list; }));
    settleRoute();
    EXPECT_EQ(toastText(), QStringLiteral("更换成功"));
    EXPECT_EQ(listText(list, milk, AIProductListV2Page::goods), QStringLiteral("酸奶 200g"));

    // The cola's flavour: "原味" is offered first; the bill's is "无糖".
    const int cola = rowNamed(list, QStringLiteral("可乐"));
    tapRowAction(list, cola, true);
    AIChooseProductSpecView *flavours = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (flavours = onTop<AIChooseProductSpecView>()) != nullptr; })) << toastText().toStdString();
    settleRoute();
    ASSERT_EQ(flavours->chips(0).size(), 2);
    EXPECT_TRUE(flavours->chips(0)[0]->isHighlighted());
    tap(flavours->chips(0)[1]);
    EXPECT_EQ(flavours->state().selectedSku.product_sku_id, 30042);
    tap(flavours->confirmButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return onTop<AIProductListV2Page>() == list; }));
    settleRoute();
    EXPECT_EQ(list->logic()->rows[cola].product_sku_id, 30042);
    EXPECT_EQ(listText(list, cola, AIProductListV2Page::goods), QStringLiteral("可乐 无糖"));

    // The shopping bag is not stock: deleted.
    tapRowAction(list, rowNamed(list, QStringLiteral("购物袋")), false);
    ASSERT_EQ(list->table()->count(), 4);
    EXPECT_EQ(rowNamed(list, QStringLiteral("购物袋")), -1);
    shootBoth(QStringLiteral("list"));

    // "录入单据": back to the purchase bill it was opened from, with four lines.
    const size_t created = count(kAiFlowCreate);
    tap(list->confirmButton());
    HDPurEditPage *editor = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (editor = onTop<HDPurEditPage>()) != nullptr; })) << toastText().toStdString();
    EXPECT_EQ(main->routes().size(), 2u); // the frame and the bill
    ASSERT_TRUE(waitCount(kAiFlowCreate, created + 1)) << toastText().toStdString();
    ASSERT_TRUE(testkit::waitUntil([&] { return editor->logic()->purItems().size() == 4; })) << [&] {
        std::string out;
        for (const SaleItem &l : editor->logic()->purItems())
            out += l.product_name.toStdString() + "/" + std::to_string(l.product_sku_id) + "/" + std::to_string(l.qty) + " ";
        out += " | chooser ";
        if (ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(BillType::pur))
            for (const SaleItem &l : c->selectedProducts())
                out += l.product_name.toStdString() + " ";
        return out + toastText().toStdString() + " | " + askedPaths();
    }();
    settle();
    EXPECT_EQ(count(kAiFlowCreate), created + 1); // the new goods is created once
    shootBoth(QStringLiteral("purchase_bill"));
    const Json newGoods = cloud.lastRequest(kAiFlowCreate)->json();
    EXPECT_EQ(newGoods["base"]["name"], "进口榴莲糖");
    EXPECT_EQ(newGoods["unit_list"][0]["name"], "袋");

    struct Want {
        const char *name;
        int64_t productId, skuId;
        double qty, prc;
        const char *unit, *qtyText, *prcText, *amtText;
    };
    const Want wants[] = {
        {"矿泉水", 3001, 30010, 24, 0.90, "瓶", "24", "0.9", "21.6"},
        {"可乐", 3004, 30042, 12, 1.70, "罐", "12", "1.7", "20.4"},
        {"酸奶", 3008, 30080, 10, 3.60, "盒", "10", "3.6", "36"},
        {"进口榴莲糖", 0, 0, 5, 12.00, "袋", "5", "12", "60"},
    };
    const QList<SaleItem> lines = editor->logic()->purItems();
    const PurEditViews views = editor->views();
    const QList<int> shown = views.cartIndexes(false);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(views.payAmtText(), QStringLiteral("138.00")); // 21.60 + 20.40 + 36.00 + 60.00
    for (const Want &w : wants) {
        SCOPED_TRACE(w.name);
        int at = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].product_name == QString::fromUtf8(w.name))
                at = i;
        ASSERT_GE(at, 0);
        const SaleItem &line = lines[at];
        if (w.productId > 0) {
            EXPECT_EQ(line.product_id, w.productId);
            EXPECT_EQ(line.product_sku_id, w.skuId);
        } else {
            EXPECT_EQ(line.product_id, kAiFlowCreatedId); // the goods the bill created
        }
        EXPECT_DOUBLE_EQ(line.qty, w.qty);
        EXPECT_NEAR(line.prc, w.prc, 1e-9);
        const HDCommonListCell row = views.getItemData(line, shown.value(at));
        EXPECT_EQ(line.unit_name, QString::fromUtf8(w.unit)); // the unit the bill counts in
        EXPECT_TRUE(row.items[1].text.startsWith(QString::fromUtf8(w.unit))) << row.items[1].text.toStdString();
        EXPECT_EQ(row.items[2].text, QString::fromUtf8(w.prcText));
        EXPECT_EQ(row.items[3].text, QString::fromUtf8(w.qtyText));
        EXPECT_EQ(row.items[4].text, QString::fromUtf8(w.amtText));
    }
}

TEST_F(AiRecognitionFlow, PastedOrderTextLeadsToTheSameList)
{
    HDAIRecognitionEditV2Page *entry = openAiFromANewPurchaseBill();
    ASSERT_NE(entry, nullptr);
    tap(entry->tabLabels().value(1));
    ASSERT_TRUE(testkit::waitUntil([entry] { return entry->textField()->isVisible() && entry->pager()->position() == 1.0; }));
    EXPECT_FALSE(entry->recognizeButton()->isEnable());
    const QString order = QStringLiteral("矿泉水24瓶\n可乐12罐\n牛奶10盒\n进口榴莲糖5袋\n购物袋1个");
    QGuiApplication::clipboard()->setText(order);
    entry->textField()->setFocus();
    QTest::keyClick(entry->textField(), Qt::Key_V, Qt::ControlModifier);
    testkit::spin(20);
    ASSERT_EQ(entry->textField()->toPlainText(), order);
    ASSERT_TRUE(entry->recognizeButton()->isEnable());
    shootBoth(QStringLiteral("entry_text"));
    tap(entry->recognizeButton());
    ASSERT_TRUE(waitCount(kAiFlowText, 1)) << toastText().toStdString();
    EXPECT_EQ(cloud.lastRequest(kAiFlowText)->json()["text"], order.toStdString());
    ASSERT_TRUE(waitCount(kAiFlowMatch, 1)) << toastText().toStdString();
    const Json match = cloud.lastRequest(kAiFlowMatch)->json();
    EXPECT_EQ(match["type"], 1);
    EXPECT_EQ(match["company_id"], entry->dispatcher()->request.company->id);

    AIProductListV2Page *list = waitForTheList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(progressShown, (QList<double>{0.0, 0.4, 0.4}));
    EXPECT_EQ(delaysRun, (QList<double>{0.1})); // the running task is asked again after 0.1 s
    expectTheBillsList(list);
    // An order names no prices: the matched goods bring their purchase prices.
    EXPECT_EQ(listText(list, 0, AIProductListV2Page::prc), QStringLiteral("0.90"));
    EXPECT_EQ(listText(list, 2, AIProductListV2Page::prc), QStringLiteral("2.60"));
    EXPECT_TRUE(listText(list, 3, AIProductListV2Page::prc).isEmpty());
}

} // namespace
