/*
 * Drives the recognition dispatcher, its on/off switch and the camera view's state against a stub
 * of the native side. A case puts a stub on the channel named by the prefix plus a view id, then
 * passes the same id to onPlatformViewCreated so that both ends meet. It sets the conditions, asks
 * for a recognition or sends feedback, and waits on the event loop for what comes back. Captured
 * log lines tell which condition stopped a run, since a stopped run answers with an empty list and
 * not with an error.
 */
#include "../../home_ai/home_ai_fixture.h"
#include "../../../../bridge/work/native_stub.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_state.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_view.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_dispatcher.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_native_camera.h"

#include <QDir>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace {

// dispatcher and logic are plain pointers into what state built, so they hold only until state is
// reset or replaced; newState refreshes all three together.
class AiFreshTest : public homeaitest::HomeAiFixture {
protected:
    std::unique_ptr<AIFreshCameraViewState> state;
    AiFreshDispatcher *dispatcher = nullptr;
    AiFreshLogic *logic = nullptr;
    QStringList logs;
    // The console setting found before the case, put back in TearDown because it is global to the
    // process.
    bool freshConsoleWas = false;
    // Read at the moment of each ask, so a case may change it after newState.
    bool permission = true;
    int permissionAsks = 0;

    void SetUp() override
    {
        HomeAiFixture::SetUp();
        freshConsoleWas = MineLogUtil::consoleEnabled();
        MineLogUtil::setConsoleEnabled(true);
        // Installed before newState, so lines logged while the state is built are captured too.
        MineLogUtil::setConsoleSink([this](const QString &line) { logs << line; });
        newState();
    }
    // A camera view's state with its own dispatcher and switch; the permission answers are the case's.
    void newState()
    {
        // The new state is built before the assignment destroys the old one, so for a moment two
        // dispatchers exist side by side.
        state = std::make_unique<AIFreshCameraViewState>();
        dispatcher = state->dispatcher;
        logic = dispatcher->aiFreshLogic;
        // Answers inside the call itself, so a permission check needs no waiting.
        logic->requestPermission = [this](std::function<void(bool)> done) {
            ++permissionAsks;
            done(permission);
        };
    }
    void TearDown() override
    {
        // The state goes while the sink and the base fixture still stand, so whatever it logs or
        // uses on its way out is still there.
        state.reset();
        // The sink captured this fixture; left in place it would write into a destroyed logs list.
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(freshConsoleWas);
        HomeAiFixture::TearDown();
    }

    // answered is kept apart from the two values so that the wait ends on whichever callback comes
    // first, even one with an empty list.
    struct FreshOutcome {
        bool answered = false;
        std::optional<AiFreshDispatcher::Results> results;
        QString error;
    };
    // Turns the two-callback call into a plain return value. Both callbacks write into the local
    // out by reference, which is why it waits for one of them before returning.
    FreshOutcome freshRecognize()
    {
        FreshOutcome out;
        dispatcher->recognize(
            [&out](const AiFreshDispatcher::Results &r) {
                out.results = r;
                out.answered = true;
            },
            [&out](const QString &e) {
                out.error = e;
                out.answered = true;
            });
        // EXPECT and not ASSERT: a fatal googletest assertion may only be used in a function
        // returning void.
        EXPECT_TRUE(testkit::waitUntil([&out] { return out.answered; }));
        return out;
    }
    bool freshLogged(const QString &part) const
    {
        for (const QString &l : logs)
            if (l.contains(part))
                return true;
        return false;
    }
};

TEST_F(AiFreshTest, RecognizeRunsOnlyWhenEveryConditionHolds)
{
    // The first row has all five conditions and must run; each later row takes away exactly one,
    // so the logged reason can only come from that one.
    const struct {
        bool open, channel, view, permitted, ready;
        const char *why; // the log of the failing condition, "" when it runs
    } rows[] = {
        {true, true, true, true, true, ""},
        {false, true, true, true, true, "开关未开启"},
        {true, false, true, true, true, "没有channel"},
        {true, true, false, true, true, "没有摄像头页面"},
        {true, true, true, false, true, "没有权限"},
        {true, true, true, true, false, "摄像头未就绪"},
    };
    // Counts up per row, 501 to 506, so that no row shares a channel name with an earlier one.
    int viewId = 500;
    for (const auto &r : rows) {
        newState();
        logic->isOpenAiFresh = r.open;
        permission = r.permitted;
        NativeStub native(AiFreshDispatcher::channelPrefix + QString::number(++viewId));
        native.answer = [](const MethodCall &) { return MethodResult::success(QStringLiteral(R"([{"code":"0007","score":0.8}])")); };
        if (r.channel)
            state->onPlatformViewCreated(viewId);
        if (r.view)
            dispatcher->cameraView = state.get();
        // Set by hand in place of the native onViewChanged call, and after the switch, because
        // turning the switch on can clear readiness.
        dispatcher->isCameraReady = r.ready;
        // Only lines written by the recognition itself may count, not those from setting the row
        // up.
        logs.clear();
        const FreshOutcome out = freshRecognize();
        ASSERT_TRUE(out.results.has_value()) << r.why;
        const bool runs = QString::fromUtf8(r.why).isEmpty();
        // The stub's call count shows that a failing condition stops the run before the native
        // side is asked.
        EXPECT_EQ(native.calls.size(), runs ? 1u : 0u) << r.why;
        EXPECT_EQ(out.results->size(), runs ? 1 : 0) << r.why;
        if (!runs) {
            EXPECT_TRUE(freshLogged(QString::fromUtf8(r.why))) << r.why;
        }
        // Expected in the stopped rows too: the start is logged whether or not the run goes
        // through.
        EXPECT_TRUE(freshLogged(QStringLiteral("识别开始"))) << r.why;
    }
}

TEST_F(AiFreshTest, RecognizeRepliesAreReadOrFailLoudly)
{
    // One stub and one linked view serve all the rows; only the stub's answer changes between
    // them.
    NativeStub native(AiFreshDispatcher::channelPrefix + QStringLiteral("41"));
    state->onPlatformViewCreated(41);
    dispatcher->cameraView = state.get();
    logic->isOpenAiFresh = true;
    dispatcher->isCameraReady = true;
    // Loose entries are read and not refused: a missing code becomes an empty text, a missing
    // score 0.0, the number 12 the code "12" and the text "0.25" the score 0.25. A reply that is
    // no text, no JSON, no list or no list of objects goes to the error callback.
    const struct {
        const char *what;
        EncodableValue reply;
        bool fails;
        QList<QPair<QString, double>> results;
    } rows[] = {
        {"empty list", QStringLiteral("[]"), false, {}},
        {"missing keys", QStringLiteral(R"([{"code":"0001","score":0.9},{"score":0.5},{"code":"0003"}])"), false,
         {{"0001", 0.9}, {"", 0.5}, {"0003", 0.0}}},
        {"number code", QStringLiteral(R"([{"code":12,"score":"0.25"}])"), false, {{"12", 0.25}}},
        {"not a text", EncodableValue(int32_t(3)), true, {}},
        {"not json", QStringLiteral("oops"), true, {}},
        {"not a list", QStringLiteral(R"({"code":"1"})"), true, {}},
        {"list of numbers", QStringLiteral("[1,2]"), true, {}},
    };
    for (const auto &r : rows) {
        // Holds the row by reference, which is enough because the answer is replaced before the
        // next row is used.
        native.answer = [&r](const MethodCall &) { return MethodResult::success(r.reply); };
        const FreshOutcome out = freshRecognize();
        EXPECT_EQ(!out.error.isEmpty(), r.fails) << r.what;
        if (r.fails)
            continue;
        ASSERT_TRUE(out.results.has_value()) << r.what;
        // Plain pairs let one comparison check the count, the order and both fields.
        QList<QPair<QString, double>> got;
        for (const AIRecognizeResult &x : *out.results)
            got.push_back({x.code, x.score});
        EXPECT_EQ(got, r.results) << r.what;
    }
}

TEST_F(AiFreshTest, FeedbackGoesOverTheChannelAsItsMap)
{
    AIFreshFeedbackProduct product{QStringLiteral("0008"), QStringLiteral("西红柿"), 0, 0, 1.25};
    dispatcher->feedback(product); // no channel yet: dropped
    NativeStub native(AiFreshDispatcher::channelPrefix + QStringLiteral("42"));
    state->onPlatformViewCreated(42);
    dispatcher->feedback(product);
    ASSERT_TRUE(testkit::waitUntil([&] { return native.calls.size() == 1; }));
    EXPECT_EQ(native.calls[0].method, "feedback");
    // The whole map is compared, so the zero pluNo and price must be sent and not left out.
    EXPECT_EQ(native.calls[0].arguments.toJson(),
              (Json{{"code", "0008"}, {"name", "西红柿"}, {"pluNo", 0}, {"price", 0.0}, {"weight", 1.25}}));
}

TEST_F(AiFreshTest, PermissionAsksTwiceOnlyAfterAGrant)
{
    for (bool granted : {true, false}) {
        permission = granted;
        permissionAsks = 0;
        std::optional<bool> answer;
        // The stubbed request answers at once, so the result is already set when this returns. A
        // grant leads to a second ask, giving two in all; a refusal ends after the first.
        logic->checkPermission([&answer](bool ok) { answer = ok; });
        EXPECT_EQ(answer, granted);
        EXPECT_EQ(permissionAsks, granted ? 2 : 1);
    }
}

TEST_F(AiFreshTest, SwitchingOnRestartsTheCameraUntilItIsReadyAgain)
{
    logic->isOpenAiFresh = true;
    NativeStub native(AiFreshDispatcher::channelPrefix + QStringLiteral("43"));
    state->start();
    EXPECT_TRUE(native.calls.empty()); // no channel yet: the camera starts once the view exists
    state->onPlatformViewCreated(43);
    // Plays the native end: a channel of the same name on the native side's messenger, calling
    // towards the view.
    auto viewChanged = [] {
        MethodChannel(AiFreshDispatcher::channelPrefix + QStringLiteral("43"), &ChannelHost::instance().nativeSide())
            .invokeMethod(QStringLiteral("onViewChanged"), [](const MethodResult &) {});
    };
    viewChanged();
    ASSERT_TRUE(testkit::waitUntil([&] { return dispatcher->isCameraReady(); }));
    EXPECT_FALSE(LoadingManager::currentBox().has_value());

    logic->isOpenAiFresh = false;
    // Switching off leaves readiness alone; only the change back to on clears it and sends
    // initAiFreshView.
    EXPECT_TRUE(dispatcher->isCameraReady());
    logic->isOpenAiFresh = true;
    EXPECT_FALSE(dispatcher->isCameraReady());
    ASSERT_TRUE(testkit::waitUntil([&] { return native.calls.size() == 1; }));
    EXPECT_EQ(native.calls[0].method, "initAiFreshView");
    EXPECT_TRUE(freshLogged(QStringLiteral("AI电子秤的开关改变了，isOpen =true")));
    viewChanged();
    EXPECT_TRUE(testkit::waitUntil([&] { return dispatcher->isCameraReady(); }));
}

// Every dispatcher makes its own switch controller and registers it. One registered before stays
// alive with whoever holds it (the settings page) and goes with its route; each dispatcher reads
// only its own, and its own goes with it, so the registry never names a deleted one.
TEST_F(AiFreshTest, EachDispatcherRegistersASwitchOfItsOwn)
{
    EXPECT_EQ(DI::find<AiFreshLogic>(), logic);
    state.reset();
    // A deletion queued by deleteLater waits for its event to be delivered; this delivers it now,
    // so the lookup below sees the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DI::find<AiFreshLogic>(), nullptr);
    // A QPointer turns null when its object is deleted, which is how this case tells the living
    // controllers from the gone ones.
    QPointer<AiFreshLogic> settings;
    {
        DI::RouteScope scope(9101); // the settings page's route: it registers one when none is
        settings = DI::put<AiFreshLogic>(new AiFreshLogic());
    }
    ASSERT_FALSE(settings.isNull());

    newState();
    QPointer<AiFreshLogic> first = logic;
    EXPECT_NE(first.data(), settings.data());
    EXPECT_EQ(DI::find<AiFreshLogic>(), first.data());
    auto second = std::make_unique<AIFreshCameraViewState>();
    QPointer<AiFreshLogic> other = second->dispatcher->aiFreshLogic.data();
    ASSERT_FALSE(other.isNull());
    EXPECT_NE(other.data(), first.data());
    EXPECT_EQ(DI::find<AiFreshLogic>(), other.data()); // the newest
    // Carries out any deletion that registering the second switch might have queued for the
    // earlier ones, before they are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dispatcher->aiFreshLogic.data(), first.data()); // the first view's switch lives on
    ASSERT_FALSE(settings.isNull());
    EXPECT_FALSE(settings->isClosed());

    // The two switches are set to opposite values, so a dispatcher that read the newest registered
    // one would run past the switch check.
    other->isOpenAiFresh = true;
    first->isOpenAiFresh = false;
    const FreshOutcome off = freshRecognize();
    ASSERT_TRUE(off.results.has_value());
    EXPECT_TRUE(off.results->isEmpty());
    EXPECT_TRUE(freshLogged(QStringLiteral("开关未开启")));
    logs.clear();
    first->isOpenAiFresh = true; // its own switch on: the next condition (no channel yet) is the one told
    EXPECT_TRUE(freshRecognize().results.has_value());
    EXPECT_FALSE(freshLogged(QStringLiteral("开关未开启")));
    EXPECT_TRUE(freshLogged(QStringLiteral("没有channel")));

    second.reset(); // its switch goes with it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.isNull());
    // The registry does not fall back to an older controller once the newest is gone, though two
    // are still alive.
    EXPECT_EQ(DI::find<AiFreshLogic>(), nullptr);
    EXPECT_EQ(dispatcher->aiFreshLogic.data(), first.data());
    DI::removeRoute(9101);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(settings.isNull()); // went with its page
    EXPECT_FALSE(first.isNull());
}

// The dialog is at most 480 x 400, centred; a window smaller than that gets a smaller one.
TEST_F(AiFreshTest, TheCameraDialogFitsItsWindowUpToItsMost)
{
    // The first two sizes give the full 480 x 400 card; 440 x 360 is under both limits, so the
    // card shrinks to 440 x 360.
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080), QSize(440, 360)}) {
        QWidget window;
        window.resize(size);
        auto *dialog = new AIFreshCameraView(&window);
        dialog->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        testkit::spin(20);
        const QSize card(std::min(480, size.width()), std::min(400, size.height()));
        EXPECT_EQ(dialog->card()->size(), card) << size.width();
        EXPECT_EQ(dialog->card()->geometry().center(), dialog->rect().center()) << size.width();
        // The camera area keeps its fixed size in all three windows, even where the card shrinks.
        EXPECT_EQ(dialog->cameraArea()->size(), AIFreshCameraViewState::cameraSize());
        if (size.width() >= 1366) {
            const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
            QDir().mkpath(dir);
            EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/ai_fresh_camera_%1.png").arg(size.width())));
        }
        // Deleting the dialog takes it out of its parent, so the window does not delete it again;
        // the loading box is then dismissed so the next size starts without one.
        delete dialog;
        LoadingManager::dismiss();
    }
}

TEST_F(AiFreshTest, TheStandInCameraAnswersFromItsList)
{
    // The candidates and the feedback list are static and outlive the case, so the feedbacks are
    // cleared here and the candidates emptied at the end.
    AIFreshNativeCamera::setCandidates({{QStringLiteral("0002"), 0.7}, {QStringLiteral("0005"), 0.2}});
    AIFreshNativeCamera::feedbacks().clear();
    logic->isOpenAiFresh = true;
    state->start();
    AIFreshNativeCamera camera;
    state->onPlatformViewCreated(camera.viewId());
    ASSERT_TRUE(testkit::waitUntil([&] { return dispatcher->isCameraReady(); }));
    const FreshOutcome out = freshRecognize();
    ASSERT_TRUE(out.results.has_value());
    ASSERT_EQ(out.results->size(), 2);
    EXPECT_EQ(out.results->at(1).code, "0005");
    dispatcher->feedback({QStringLiteral("0002"), QStringLiteral("土豆"), 0, 0, 2.0});
    EXPECT_TRUE(testkit::waitUntil([] { return AIFreshNativeCamera::feedbacks().size() == 1; }));
    AIFreshNativeCamera::setCandidates({});
}

} // namespace
