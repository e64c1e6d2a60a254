/*
 * Checks the chooser that turns recognised codes into goods, and the panel that shows them. Codes
 * travel from the native stub through the dispatcher to the chooser, which asks the cloud's goods
 * list for them and puts the matching rows into products; a text search takes the same cloud path
 * with a text instead of codes. Choosing a row sends its code and the shown weight back over the
 * channel as feedback. A case sets the served page and links the recogniser before it acts, then
 * waits, because cloud and channel answers arrive later.
 */
#include "../../home_ai/home_ai_fixture.h"
#include "../../../../bridge/work/native_stub.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_state.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_dispatcher.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/hd/hd_ai_balance_product_view.h"
#include "common/utils/i_debounce.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/file_image/i_image.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QWidget>
#include <memory>
#include <mutex>
#include <thread>
#include <QInputMethodEvent>

namespace {

// Recognition and text search both ask this path; the request body tells them apart, with
// plu_codes filled for the one and null for the other.
const std::string kAiGoodsList = "/v1/baseinfo/product/query/list";
// Asked when goods without a PLU code are chosen, to get them one.
const std::string kAiPluUpsert = "/v1/baseinfo/product/plu/upsert";

// A weighed goods row of the list with its PLU code.
ProductTransItem aiGoods(int64_t id, const char *name, const char *plu, const char *unit = "斤", int64_t specNum = 0)
{
    ProductTransItem row;
    row.id = id;
    row.name = QString::fromUtf8(name);
    row.plu_code = QString::fromUtf8(plu);
    row.unit_name = QString::fromUtf8(unit);
    row.spec_num = specNum;
    // The sku id is ten times the goods id, and the price row below must name the same sku and
    // unit index to belong to it.
    row.product_sku_ids = {id * 10};
    row.max_custom_prc1 = row.min_custom_prc1 = 6.5;
    row.sum_stock = 40;
    Unit u;
    u.name = row.unit_name;
    u.unit_index = 0;
    u.ratio_forward = 1;
    u.is_weighing = 1;
    row.unit_list = {u};
    PrcItem p;
    p.product_sku_id = id * 10;
    p.unit_index = 0;
    p.custom_prc1 = 6.5;
    row.prc_list = {p};
    return row;
}

// A negative total stands for the number of rows, meaning a single complete page. A larger one
// announces more pages: 30 rows with a total of 31 leave one row for page two.
sandbox::Json aiPage(const QList<ProductTransItem> &rows, int64_t total = -1)
{
    // Built through the model's own toJson, so the served keys are the ones the model writes.
    ProductTrans page;
    page.list = rows;
    page.total = total < 0 ? rows.size() : total;
    return page.toJson();
}

// ai is fetched from its class and not owned here, while camera and native belong to the fixture.
// ai also keeps a pointer to the camera's dispatcher, so linkRecogniser has to set that pointer
// anew whenever it replaces the camera.
class ChooseAiBalanceTest : public homeaitest::HomeAiFixture {
protected:
    ChooseAiBalanceProductLogic *ai = nullptr;
    std::unique_ptr<AIFreshCameraViewState> camera;
    std::unique_ptr<NativeStub> native;
    // Guards page: the cloud's handler reads it while a case may be replacing it through
    // servePage.
    std::mutex pageLock;
    sandbox::Json page = aiPage({});

    void SetUp() override
    {
        HomeAiFixture::SetUp();
        ai = ChooseAiBalanceProductLogic::of(BillType::sale);
        cloud.setHandler(kAiGoodsList, [this](const sandbox::RecordedRequest &) {
            std::lock_guard<std::mutex> g(pageLock);
            return sandbox::SandboxCloud::ok(page);
        });
    }
    void TearDown() override
    {
        // The native stub goes before the view it talks to, and both before the base fixture they
        // were built on.
        native.reset();
        camera.reset();
        HomeAiFixture::TearDown();
    }
    void servePage(const sandbox::Json &p)
    {
        std::lock_guard<std::mutex> g(pageLock);
        page = p;
    }
    // A linked recogniser naming codes, switched on and ready.
    void linkRecogniser(const QStringList &codes)
    {
        // The old native side and view go first: they share the channel's name.
        native.reset();
        camera.reset();
        camera = std::make_unique<AIFreshCameraViewState>();
        AiFreshDispatcher *d = camera->dispatcher;
        // Switched on before isCameraReady is set below, since turning the switch on can clear
        // readiness.
        d->aiFreshLogic->isOpenAiFresh = true;
        d->aiFreshLogic->requestPermission = [](std::function<void(bool)> done) { done(true); };
        native = std::make_unique<NativeStub>(AiFreshDispatcher::channelPrefix + QStringLiteral("9"));
        // Every code gets the same score of 0.5, so any order seen in the results comes from the
        // list and not from the scores.
        Json list = Json::array();
        for (const QString &c : codes)
            list.push_back(Json{{"code", c.toStdString()}, {"score", 0.5}});
        // The list is captured by value because it is a local that ends with this function.
        // Recognition is answered with JSON text, not with a list value; other methods, feedback
        // among them, get a bare success.
        native->answer = [list](const MethodCall &call) {
            if (call.method == QLatin1String("recognize"))
                return MethodResult::success(QString::fromStdString(list.dump()));
            return MethodResult::success();
        };
        // The id must match the 9 in the stub's channel name, or the two ends never meet.
        camera->onPlatformViewCreated(9);
        d->cameraView = camera.get();
        d->isCameraReady = true;
        ai->aiFreshDispatcher = d;
    }
    QStringList aiNames() const
    {
        QStringList out;
        for (const ProductTransItem &r : ai->products())
            out << r.name;
        return out;
    }
};

TEST_F(ChooseAiBalanceTest, RecognisedCodesListTheirGoodsInTheRecognisersOrder)
{
    // Seven codes, one of them blank: the first five non-blank ones count, 0099 has no goods.
    linkRecogniser({"0006", "", "0003", "0099", "0001", "0002", "0004", "0005"});
    // The handler serves the whole page whatever was asked, so the chooser has to leave out 0004
    // and the goods without a code. It must also reorder the rest: served as 1, 2, 3, 6, they are
    // to appear as 6, 3, 1, 2, following the codes.
    servePage(aiPage({aiGoods(1, "白菜", "0001"), aiGoods(2, "土豆", "0002"), aiGoods(3, "西红柿", "0003"),
                      aiGoods(4, "黄瓜", "0004"), aiGoods(6, "苹果", "0006"), aiGoods(9, "无码香蕉", "")}));
    int rebuilds = 0;
    QObject::connect(ai, &BaseController::rebuild, ai, [&rebuilds] { ++rebuilds; });
    ai->recognizeAiProduct();
    // Waits for a rebuild as well as for rows, so the list is known to be announced to its views
    // and not just filled.
    ASSERT_TRUE(testkit::waitUntil([&] { return rebuilds > 0 && !ai->products().isEmpty(); }));
    EXPECT_EQ(aiNames(), (QStringList{"苹果", "西红柿", "白菜", "土豆"}));
    // 0099 stays among the recognised codes although no goods carry it; only the shown list skips
    // it.
    EXPECT_EQ(ai->recognizedCodes, (QList<QString>{"0006", "0003", "0099", "0001", "0002"}));
    const Json body = cloud.lastRequest(kAiGoodsList)->json();
    EXPECT_EQ(body["plu_codes"], (Json{"0006", "0003", "0099", "0001", "0002"}));
    EXPECT_EQ(body["only_weight_unit"], true);
    EXPECT_EQ(body["page_size"], 30);
    EXPECT_EQ(body["strcmp"], "");
    EXPECT_EQ(body["hide_stop"], true);
    EXPECT_EQ(body["need_stock"], true);

    // A recognition that names nothing empties the list without asking the cloud.
    linkRecogniser({"", ""});
    // Counted after the new recogniser is linked, so the comparison below covers the recognition
    // alone.
    const size_t asked = cloud.requestCount(kAiGoodsList);
    ai->recognizeAiProduct();
    ASSERT_TRUE(testkit::waitUntil([&] { return ai->products().isEmpty(); }));
    EXPECT_EQ(cloud.requestCount(kAiGoodsList), asked);
}

TEST_F(ChooseAiBalanceTest, RecognitionRefusesWithoutRecogniserOrSwitch)
{
    // Nothing has linked a dispatcher yet, so the chooser answers with the message that the scale
    // is still starting.
    ai->recognizeAiProduct(true);
    EXPECT_EQ(toasts, QStringList{"AI秤初始化中，请稍候再试"});
    linkRecogniser({"0001"});
    // This is the chooser's own switch; the dispatcher's was turned on by linkRecogniser. The zero
    // calls checked below show that the chooser refuses before the native side is asked.
    ai->isOpenAiFresh = false;
    ai->recognizeAiProduct(true);
    EXPECT_EQ(toasts.last(), "请开启AI智能收银");
    EXPECT_EQ(native->calls.size(), 0u);
}

TEST_F(ChooseAiBalanceTest, TextSearchAppendsPagesAndOfflineAsksNothing)
{
    // Thirty rows fill exactly one page of the size the chooser asks for, and the total of 31
    // tells it that another follows.
    QList<ProductTransItem> first;
    for (int i = 1; i <= 30; ++i)
        first.append(aiGoods(i, "称重品", ""));
    servePage(aiPage(first, 31));
    ai->searchText = QStringLiteral("称重");
    ai->manualRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return ai->products().size() == 30; }));
    EXPECT_FALSE(ai->isAiRecognize);
    const Json body = cloud.lastRequest(kAiGoodsList)->json();
    EXPECT_EQ(body["strcmp"], "称重");
    EXPECT_TRUE(body["plu_codes"].is_null());
    servePage(aiPage({aiGoods(31, "尾页", "")}, 31));
    ai->loadMore();
    // The second page is added to the first, 30 + 1 = 31 rows, and does not replace it.
    ASSERT_TRUE(testkit::waitUntil([&] { return ai->products().size() == 31; }));
    EXPECT_EQ(cloud.lastRequest(kAiGoodsList)->json()["page_num"], 2);

    // Reports the network as down straight away, so the refresh below must end without a request.
    FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
    const size_t asked = cloud.requestCount(kAiGoodsList);
    ai->manualRefresh();
    testkit::spin(0);
    EXPECT_EQ(cloud.requestCount(kAiGoodsList), asked);
}

// A recognition's page that lands after the clerk's newer text search would put the recognised
// goods back over the search results: the older answer is dropped.
TEST_F(ChooseAiBalanceTest, AnOlderPageLandingAfterANewerSearchIsDropped)
{
    linkRecogniser({"0001"});
    cloud.setHandler(kAiGoodsList, [](const sandbox::RecordedRequest &r) {
        if (!r.json()["plu_codes"].is_null()) {
            // Holds the recognition's answer back for 400 ms, long enough for the later text
            // search to be answered first.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            return sandbox::SandboxCloud::ok(aiPage({aiGoods(1, "白菜", "0001")}));
        }
        return sandbox::SandboxCloud::ok(aiPage({aiGoods(2, "土豆", "")}));
    });
    ai->recognizeAiProduct();
    // The text search may start only after the recognition's request has reached the cloud;
    // otherwise there would be no older page under way to arrive late.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kAiGoodsList) == 1u; }));
    ai->searchText = QStringLiteral("土豆");
    ai->manualRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] { return aiNames() == QStringList{"土豆"}; }));
    // Waits until the delayed answer has come in too. Without this the last checks would pass
    // before the old page had a chance to overwrite the list.
    ASSERT_TRUE(testkit::waitAnswered(5000, kAiGoodsList));
    EXPECT_EQ(aiNames(), QStringList{"土豆"});
    EXPECT_FALSE(ai->isAiRecognize);
}

TEST_F(ChooseAiBalanceTest, QuantityConvertsTheShownWeightIntoTheGoodsUnit)
{
    // kg tells whether the shown weight is in kg or in 斤, which is half a kilogram, and qtyDigits
    // how many decimals are kept. So 1 斤 is 0.5 kg or 0.0005 吨, which three digits round up to
    // 0.001. A unit that is no weight, such as 个, takes the number unconverted: 0.25 becomes 0.3
    // with one digit.
    const struct {
        bool kg;
        double weight;
        const char *unit;
        int qtyDigits;
        double qty;
    } rows[] = {
        {false, 3.0, "两", 2, 30.0},   // 3 斤 = 1.5 kg = 30 两
        {false, 3.0, "斤", 2, 3.0},
        {true, 1.2345, "G", 2, 1234.5},
        {true, 1.2345, "g", 2, 1234.5}, // the scale's conversion reads the unit in any case
        {true, 1.2345, "kg", 2, 1.23},
        {true, 1.2345, "kg", 3, 1.235},
        {false, 1.0, "吨", 3, 0.001},
        {true, 0.25, "个", 1, 0.3},
    };
    for (const auto &r : rows) {
        // Saved before each row because the quantity is rounded by the stored number of digits,
        // not by an argument.
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", r.qtyDigits}});
        ai->isUnitKg = r.kg;
        ai->weight = r.weight;
        EXPECT_DOUBLE_EQ(ai->getProductQty(QString::fromUtf8(r.unit)), r.qty) << r.unit << " " << r.weight;
    }
}

TEST_F(ChooseAiBalanceTest, ChoosingFeedsTheShownWeightBackAfterFetchingAMissingPlu)
{
    linkRecogniser({"0001"});
    ai->isShowAiBalance = true;
    ai->isUnitKg = false;
    ai->weight = 2.4;
    // Filled by hand so that the emptying caused by the choice can be seen.
    ai->products.set({aiGoods(1, "白菜", "0001")});
    ai->updateProductPlu(aiGoods(1, "白菜", "0001"));
    ASSERT_TRUE(testkit::waitUntil([&] { return native->calls.size() == 1; }));
    // The weight goes out as shown, 2.4 in 斤 and not 1.2 kg, and the price stays 0.0 although the
    // goods cost 6.5.
    EXPECT_EQ(native->calls[0].arguments.toJson(),
              (Json{{"code", "0001"}, {"name", "白菜"}, {"pluNo", 0}, {"price", 0.0}, {"weight", 2.4}}));
    EXPECT_EQ(cloud.requestCount(kAiPluUpsert), 0u);
    // One choice does three things to the panel: it closes it, marks the product as confirmed and
    // clears the list.
    EXPECT_FALSE(ai->isShowAiBalance());
    EXPECT_TRUE(ai->isConfirmProduct());
    EXPECT_TRUE(ai->products().isEmpty());

    // These goods have no code, so the upsert must come first; the 0003 in the feedback below can
    // only be the code from its answer.
    ai->updateProductPlu(aiGoods(880003, "香蕉", ""));
    ASSERT_TRUE(testkit::waitUntil([&] { return native->calls.size() == 2; }));
    EXPECT_EQ(cloud.lastRequest(kAiPluUpsert)->json()["product_id"], 880003);
    EXPECT_EQ(native->calls[1].arguments.toJson()["code"], "0003");

    // A refused request sends nothing.
    cloud.setEnvelope(kAiPluUpsert, {{"code", "A0400"}, {"msg", "失败"}, {"data", nullptr}});
    ai->updateProductPlu(aiGoods(5, "梨", ""));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kAiPluUpsert) == 2u; }));
    ai->updateProductPlu(aiGoods(6, "桃", "0006")); // answered at once, after the refusal
    // The third call carries 0006, the goods chosen after the refusal, which shows that nothing
    // was sent for the refused ones.
    ASSERT_TRUE(testkit::waitUntil([&] { return native->calls.size() == 3; }));
    EXPECT_EQ(native->calls[2].arguments.toJson()["code"], "0006");
}

TEST_F(ChooseAiBalanceTest, TileTapAddsTheWeighedQuantityWhileThePanelIsOpen)
{
    ChooseProductLogic *chooser = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    ASSERT_EQ(chooser->chooseAiProductLogic, ai); // the chooser holds the AI-scale chooser of its bill type
    int weighs = 0;
    // Replaces the weighing pop-up with a counter, so that a tap which would open it can be told
    // from one that takes the scale's weight.
    chooser->openWeighPopup = [&](const ProductDetail &, std::optional<int64_t>) { ++weighs; };
    linkRecogniser({"0001"});
    ai->isShowAiBalance = true;
    ai->isUnitKg = true;
    ai->weight = 1.5;
    chooser->handleSelectProduct(3001, aiGoods(3001, "白菜", "0001"));
    // The selection is filled some time after the tap, so it is waited for and not read at once.
    ASSERT_TRUE(testkit::waitUntil([&] { return !chooser->selectedProducts().isEmpty(); }));
    EXPECT_DOUBLE_EQ(chooser->selectedProducts().first().qty, 3.0); // 1.5 kg in 斤
    EXPECT_EQ(weighs, 0);
    EXPECT_TRUE(testkit::waitUntil([&] { return native->calls.size() == 1; }));
    EXPECT_TRUE(ai->isConfirmProduct());

    // Once the choice is confirmed the same weighed goods go to the weighing pop-up again.
    chooser->handleSelectProduct(3001, aiGoods(3001, "白菜", "0001"));
    // Checked without waiting: this time the tap reaches the pop-up within the call, and the
    // quantity already selected stays at 3.0.
    EXPECT_EQ(weighs, 1);
    EXPECT_DOUBLE_EQ(chooser->selectedProducts().first().qty, 3.0);
}

TEST_F(ChooseAiBalanceTest, ATapOnThePanelsTileAddsTheGoodsOnce)
{
    ChooseProductLogic *chooser = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    int weighs = 0;
    chooser->openWeighPopup = [&](const ProductDetail &, std::optional<int64_t>) { ++weighs; };
    linkRecogniser({"0001"});
    ai->isShowAiBalance = true;
    ai->isUnitKg = true;
    ai->weight = 1.5;
    ai->products.set({aiGoods(3001, "白菜", "0001")});
    // Declared on the stack and made the view's parent, so the view is deleted with it at the end
    // of the case.
    QWidget host;
    host.resize(int(1366 * 0.618), 700);
    auto *view = new HDAiBalanceProductView(BillType::sale);
    view->setParent(&host);
    view->setGeometry(0, 0, host.width(), host.height());
    host.show();
    // Follows show() with no wait between, because the listing the panel asks for on opening is
    // answered with an empty page and could clear the tile.
    view->tapTile(0);
    ASSERT_TRUE(testkit::waitUntil([&] { return !chooser->selectedProducts().isEmpty(); }));
    // Gives a second, unwanted addition time to arrive; checking at once would miss it.
    testkit::waitAnswered();
    testkit::spin(50);
    ASSERT_EQ(chooser->selectedProducts().size(), 1);
    EXPECT_DOUBLE_EQ(chooser->selectedProducts().first().qty, 3.0); // the scale's 1.5 kg in 斤, once
    EXPECT_EQ(weighs, 0) << "the tile's tap reaches the chooser once: no weighing pop-up after the scale's weight";
}

// A tile painted before its web picture has loaded is painted again, with the picture, once it
// lands: nothing else repaints the grid once the panel has settled.
TEST_F(ChooseAiBalanceTest, ThePanelsTileShowsItsWebPictureOnceLoaded)
{
    ChooseProductHelper::putChooseProductLogic(BillType::sale);
    // One plain colour lets the painted tile be recognised by counting pixels, and PNG keeps that
    // colour exact.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    cloud.setFile("/pictures/cabbage.png", png.toStdString());
    ProductTransItem row = aiGoods(3001, "白菜", "0001");
    row.picture1 = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/pictures/cabbage.png");
    QWidget host;
    host.resize(int(1366 * 0.618), 700);
    auto *view = new HDAiBalanceProductView(BillType::sale);
    view->setParent(&host);
    view->setGeometry(0, 0, host.width(), host.height());
    host.show();
    // The panel's first listing (empty) is answered and laid out before the goods arrive.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kAiGoodsList) >= 1u; }));
    ASSERT_TRUE(testkit::waitAnswered(5000, kAiGoodsList));
    // Waits out the refresher's delayed first rebuild, so that it cannot supply the repaint the
    // case is looking for.
    testkit::spin(ICommonRefresher::kFirstRefreshRebuildMs + 100);

    // Counts the grid's paints that find the picture's bytes already in.
    struct PaintsWithPicture : QObject {
        HDAiBalanceProductView *view = nullptr;
        QString url;
        int count = 0;
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            const QListView *list = view->grid()->listView();
            // The list view may not exist yet, hence the null check. A paint counts only if the
            // picture can already be had, so paints made before it loaded are left out.
            if (e->type() == QEvent::Paint && list && watched == list->viewport() &&
                !IImage::networkImage(url, nullptr).isNull())
                ++count;
            // Watches only: returning false lets every event go on to its receiver.
            return false;
        }
    } watch;
    watch.view = view;
    watch.url = row.picture1;
    // On the application object the filter sees events for all widgets, so it can be installed
    // before the grid has a list view.
    qApp->installEventFilter(&watch);
    // Removes the filter even when a failed ASSERT leaves the case early. Declared after watch, it
    // is destroyed first, while the filter still exists.
    struct Uninstall {
        QObject *filter;
        ~Uninstall() { qApp->removeEventFilter(filter); }
    } uninstall{&watch};
    ai->products.set({row});
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/pictures/cabbage.png") == 1u; }));
    // Must be checked before the grab below, since grabbing paints the viewport itself and would
    // show the picture even if nothing had repainted it.
    EXPECT_TRUE(testkit::waitUntil([&] { return watch.count > 0; })) << "the grid is not repainted when the picture lands";
    ASSERT_NE(view->grid()->listView(), nullptr);
    QWidget *viewport = view->grid()->listView()->viewport();
    // The tile shows it: a red square of about the tile's height at its left.
    const QImage shown = viewport->grab().toImage();
    int redPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            redPixels += shown.pixelColor(x, y) == QColor(Qt::red);
    // The grabbed image is in device pixels, so the tile's height is scaled by the same ratio.
    // Four fifths of the square is enough, for example 8000 red pixels for a side of 100.
    const double side = view->gridDelegate().mainAxisExtent * shown.devicePixelRatio();
    EXPECT_GT(redPixels, int(side * side * 0.8));
}

// The panel works on the controller of its chooser: typing searches 300 ms after the last key;
// submitting searches at once and leaves that pending search to run too. The bar is the one the
// controller's search-bar slots reach.
TEST_F(ChooseAiBalanceTest, TheSearchBarSearchesAfterAPauseAndAtOnceWhenSubmitted)
{
    ChooseProductLogic *chooser = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    ASSERT_EQ(chooser->chooseAiProductLogic, ai);
    servePage(aiPage({aiGoods(2, "土豆", "")}));
    QWidget host;
    host.resize(int(1366 * 0.618), 700);
    auto *view = new HDAiBalanceProductView(BillType::sale);
    view->setParent(&host);
    view->setGeometry(0, 0, host.width(), host.height());
    host.show();
    auto *bar = view->findChild<ISearchBar *>();
    ASSERT_NE(bar, nullptr);
    // The panel lists the goods once when it opens; the typing is counted from there.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kAiGoodsList) >= 1u; }));
    ASSERT_TRUE(testkit::waitAnswered(5000, kAiGoodsList));
    // Lets any search still pending from the opening run out, so that the count taken next stays
    // still until the typing.
    testkit::spin(IDebounce::kValueChangeDelayMs + 100);
    const size_t opened = cloud.requestCount(kAiGoodsList);
    bar->field()->setFocus();
    // Chinese text reaches a field through the input method, not as key presses.
    const auto commit = [](QWidget *field, const QString &text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(field, &e);
    };
    commit(bar->field(), QStringLiteral("土豆"));
    // The text reaches the controller at once; only the request waits for the pause.
    EXPECT_EQ(ai->searchText, "土豆");
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kAiGoodsList) == opened + 1; }));
    EXPECT_EQ(cloud.lastRequest(kAiGoodsList)->json()["strcmp"], "土豆");
    ASSERT_TRUE(testkit::waitUntil([&] { return aiNames() == QStringList{"土豆"}; }));
    EXPECT_FALSE(ai->isAiRecognize);

    // Committed after the text already there, so the field now holds 土豆片.
    commit(bar->field(), QStringLiteral("片"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    // One request from the first typing and two from this one, the submitted search and the
    // pending search: opened + 3 in all.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kAiGoodsList) == opened + 3; }));
    ASSERT_TRUE(testkit::waitAnswered(5000, kAiGoodsList));
    // Waits past one more pause so that a surplus request would show up in the exact count below.
    testkit::spin(IDebounce::kValueChangeDelayMs + 100);
    const auto sent = cloud.requestsTo(kAiGoodsList);
    ASSERT_EQ(sent.size(), opened + 3);
    // Index opened is the search for 土豆, so the two after it are the ones that must carry the
    // longer text.
    for (size_t i = opened + 1; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].json()["strcmp"], "土豆片") << i;
    EXPECT_EQ(aiNames(), QStringList{"土豆"});

    // The bar fills this slot; calling an empty std::function would throw, so the case stops here
    // if it is not set.
    ASSERT_TRUE(bool(ai->searchBarController.setText));
    ai->searchBarController.setText(QStringLiteral("白菜"));
    EXPECT_EQ(bar->text(), "白菜");
}

TEST_F(ChooseAiBalanceTest, TheTipStaysHiddenForTheDayOrForGood)
{
    EXPECT_TRUE(ai->isShowTip());
    ai->closeTip();
    EXPECT_FALSE(ai->isShowTip());
    // Closing the tip stores the current day, and initSet compares it with the clock: hidden on
    // the same day, shown again on the next.
    EXPECT_EQ(BillStorage::getCashierAIBalanceTip(), "2026-12-15");
    ai->initSet();
    EXPECT_FALSE(ai->isShowTip());
    now = now.addDays(1);
    ai->initSet();
    EXPECT_TRUE(ai->isShowTip());
    // With true, the word never is stored in place of a day, so moving the clock on no longer
    // brings the tip back.
    ai->closeTip(true);
    now = now.addDays(3);
    ai->initSet();
    EXPECT_FALSE(ai->isShowTip());
    EXPECT_EQ(BillStorage::getCashierAIBalanceTip(), "never");
}

TEST_F(ChooseAiBalanceTest, SettingsFollowTheStoreAndTheFreshSwitch)
{
    EXPECT_EQ(ai->unitLabel(), "斤");
    SettingStorage::saveAiFreshUnitKG(true);
    // A separate controller, not the one of any dispatcher here. Its reset makes the chooser take
    // up the stored unit, so the label changes without touching ai directly.
    AiFreshLogic fresh;
    fresh.resetCashierAiBalance();
    EXPECT_EQ(ai->unitLabel(), "kg");
    EXPECT_TRUE(ai->isUnitKg());
}

} // namespace
