/*
 * Checks the calls that share text and pictures to WeChat and open mini programs, without a real
 * WeChat. A fake bridge stands where the platform one would, notes what it is asked and answers at
 * once, so a test can read both the answer and the requests that led to it. A share or an opening
 * first asks whether WeChat is installed and goes on only if it is. Toasts, picture download and
 * compression are hooks that the tests replace. Bridge, hooks and storage are static state, so the
 * fixture sets them up before each test and clears them after it.
 */
#include "common/utils/wx_util.h"

#include "storage/storage.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A bridge that answers as told and records what it was asked.
class FakeBridge : public WxBridge {
public:
    // Three states: true and false are answers, and no value makes the bridge itself fail with
    // "bridge down".
    std::optional<bool> installed = true;
    QStringList calls;
    QString sharedText, sharedTitle, sharedDescription, miniUser, miniPath;
    QByteArray sharedImage;
    // Stays empty until a share comes in, so a missing call cannot pass for one with a default
    // scene.
    std::optional<WxScene> scene;
    std::optional<WxMiniProgramType> miniType;

    void isWeChatInstalled(WxDone done) override
    {
        // Each method notes its name before answering, so the list gives the order of requests
        // even when the answer is an error.
        calls << "isWeChatInstalled";
        done(installed ? WxAnswer::of(*installed) : WxAnswer::fail("bridge down"));
    }
    void shareText(const QString &text, const QString &title, const QString &description, WxScene s, WxDone done) override
    {
        calls << "shareText";
        sharedText = text;
        sharedTitle = title;
        sharedDescription = description;
        scene = s;
        done(WxAnswer::of(true));
    }
    void shareImage(const QByteArray &image, const QString &title, WxScene s, WxDone done) override
    {
        calls << "shareImage";
        sharedImage = image;
        sharedTitle = title;
        scene = s;
        done(WxAnswer::of(true));
    }
    void openMiniProgram(const QString &userName, const QString &path, WxMiniProgramType type, WxDone done) override
    {
        calls << "openMiniProgram";
        miniUser = userName;
        miniPath = path;
        miniType = type;
        done(WxAnswer::of(true));
    }
};

// Gives each test its own storage folder and collects toasts. WxApi keeps the bridge and hooks
// between tests, and what one test leaves behind would change the next.
class WxApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        Storage::resetForTest();
        // The folder has to be set before init, so that the storage starts in the temporary
        // directory.
        Storage::setFolderForTest(_dir.path());
        Storage::init();
        // The hook captures this fixture, which is destroyed after the test; TearDown has to clear
        // it before then.
        WxApi::setToastHook([this](const QString &t) { toasts << t; });
    }
    void TearDown() override
    {
        // Takes the fake away again. The test of the desktop bridge relies on none being
        // installed.
        WxApi::setBridge(nullptr);
        WxApi::setToastHook({});
        WxApi::setImageFetcher({});
        WxApi::setImageCompressor({});
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    // Installs a new fake and hands it back. The test and WxApi share the same object, so changing
    // its fields later changes the next answer.
    std::shared_ptr<FakeBridge> fake()
    {
        auto b = std::make_shared<FakeBridge>();
        WxApi::setBridge(b);
        return b;
    }
    // Runs one call and waits for its answer.
    template <typename Call>
    WxAnswer answerOf(Call call)
    {
        // Works for an answer given inside the call as well as for one that comes later. If none
        // arrives, the expectation fails and the caller gets a failed answer to go on with, not an
        // empty optional.
        std::optional<WxAnswer> got;
        call([&](const WxAnswer &a) { got = a; });
        EXPECT_TRUE(testkit::waitUntil([&] { return got.has_value(); }));
        return got.value_or(WxAnswer::fail("no answer"));
    }

    QTemporaryDir _dir;
    QStringList toasts;
};

TEST_F(WxApiTest, DesktopBridgeAnswersAsMissingWithoutToast)
{
    // No fake is installed here, so the built-in bridge answers. Its failures go back to the
    // caller and must not raise a toast.
    const WxAnswer installed = answerOf([](const WxDone &d) { WxApi::checkIsInstallWechat(d); });
    EXPECT_TRUE(installed.failed());
    EXPECT_TRUE(installed.error.contains("not implemented"));
    EXPECT_TRUE(answerOf([](const WxDone &d) { WxApi::shareTextToWeChat("hi", d); }).failed());
    EXPECT_TRUE(answerOf([](const WxDone &d) { WxApi::shareBillImageToWeChat({}, d); }).failed());
    EXPECT_TRUE(answerOf([](const WxDone &d) { WxApi::openMiniProgram("gh_1", "/p", d); }).failed());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(WxApiTest, NotInstalledAsksToInstallAndSharesNothing)
{
    auto b = fake();
    b->installed = false;
    const WxAnswer a = answerOf([](const WxDone &d) { WxApi::shareTextToWeChat("hi", d); });
    // Not installed is a valid answer with the value false, not an error. The user gets the toast,
    // and the list of calls shows that the share never reached the bridge.
    EXPECT_FALSE(a.failed());
    EXPECT_FALSE(a.value);
    EXPECT_EQ(toasts, QStringList({"请安装微信"}));
    EXPECT_EQ(b->calls, QStringList({"isWeChatInstalled"}));

    // A broken bridge is an error for the caller, not a toast.
    toasts.clear();
    // With no value set, the fake fails the installation check, and its error text must reach the
    // caller unchanged.
    b->installed.reset();
    EXPECT_EQ(answerOf([](const WxDone &d) { WxApi::openMiniProgram("gh_1", "/p", d); }).error, "bridge down");
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(WxApiTest, ShareTextAndPictureScenes)
{
    auto b = fake();
    EXPECT_TRUE(answerOf([](const WxDone &d) { WxApi::shareTextToWeChat("单据", d); }).value);
    // The one text given is also used as title and description.
    EXPECT_EQ(b->sharedText, "单据");
    EXPECT_EQ(b->sharedTitle, "单据");
    EXPECT_EQ(b->sharedDescription, "单据");
    EXPECT_EQ(b->scene, WxScene::session);

    struct Row {
        const char *type;
        WxScene scene;
    };
    // Type "2" alone selects the timeline; "3" and the empty type fall back to the session.
    for (const Row &r : {Row{"1", WxScene::session}, Row{"2", WxScene::timeline}, Row{"3", WxScene::session}, Row{"", WxScene::session}}) {
        ShareBillImageOptions o;
        // The bytes differ from row to row, so a picture left over from the row before would not
        // match.
        o.source = QByteArray("bytes-") + r.type;
        o.type = r.type;
        EXPECT_TRUE(answerOf([&](const WxDone &d) { WxApi::shareBillImageToWeChat(o, d); }).value) << r.type;
        EXPECT_EQ(b->scene, r.scene) << r.type;
        EXPECT_EQ(b->sharedImage, o.source);
        EXPECT_EQ(b->sharedTitle, "");
    }
}

TEST_F(WxApiTest, MiniProgramKindFollowsTheEnvironment)
{
    auto b = fake();
    // An empty id is refused before anything is asked.
    const WxAnswer empty = answerOf([](const WxDone &d) { WxApi::openMiniProgram("", "/p", d); });
    EXPECT_FALSE(empty.value);
    EXPECT_EQ(toasts, QStringList({"小程序ID不能为空"}));
    EXPECT_TRUE(b->calls.isEmpty());

    struct Row {
        const char *env;
        WxMiniProgramType type;
    };
    for (const Row &r : {Row{"", WxMiniProgramType::release}, Row{"kfDistribution", WxMiniProgramType::release},
                         Row{"mock", WxMiniProgramType::preview}, Row{"kfMock", WxMiniProgramType::preview}}) {
        // The environment is read on each call: the rows change it while the same bridge stays in
        // place.
        Storage::setString("cur_env", r.env);
        EXPECT_TRUE(answerOf([](const WxDone &d) { WxApi::openMiniProgram("gh_1", "pages/auth?x=1", d); }).value);
        EXPECT_EQ(b->miniType, r.type) << r.env;
        EXPECT_EQ(b->miniUser, "gh_1");
        EXPECT_EQ(b->miniPath, "pages/auth?x=1");
    }
}

// A picture by address is downloaded first, then goes through the compressor with its maxLength;
// without a download installed the share fails and nothing is sent.
TEST_F(WxApiTest, PictureFromAnAddressIsDownloadedThenCompressed)
{
    auto b = fake();
    QStringList steps;
    double lengthSeen = 0;
    // Stands in for the download. An address ending in gone.png gives no bytes and a reason, any
    // other gives a small fixed picture.
    WxApi::setImageFetcher([&](const QString &url, WxApi::FetchDone done) {
        steps << "fetch " + url;
        if (url.endsWith("gone.png"))
            done(std::nullopt, "404");
        else
            done(QByteArray("\x89PNG-bill", 9), QString());
    });
    // Returns the bytes unchanged, so the picture that reaches the bridge can be compared with the
    // one that went in.
    WxApi::setImageCompressor([&](const QByteArray &bytes, double maxLength, std::function<void(QByteArray)> done) {
        steps << "compress";
        lengthSeen = maxLength;
        done(bytes);
    });

    ShareBillImageOptions o;
    // With both an address and bytes set, the address wins and these bytes are not sent.
    o.source = "unused";
    o.maxLength = 250.0;
    o.url = QStringLiteral("http://pics/bill.png");
    EXPECT_TRUE(answerOf([&](const WxDone &d) { WxApi::shareBillImageToWeChat(o, d); }).value);
    EXPECT_EQ(b->sharedImage, QByteArray("\x89PNG-bill", 9));
    EXPECT_EQ(steps, QStringList({"fetch http://pics/bill.png", "compress"}));
    EXPECT_EQ(lengthSeen, 250.0);

    // Bytes given directly skip the download but not the compressor.
    steps.clear();
    ShareBillImageOptions direct;
    direct.source = "raw";
    EXPECT_TRUE(answerOf([&](const WxDone &d) { WxApi::shareBillImageToWeChat(direct, d); }).value);
    EXPECT_EQ(steps, QStringList({"compress"}));
    // No maxLength was set in these options, so this is their default.
    EXPECT_EQ(lengthSeen, 400.0);
    EXPECT_EQ(b->sharedImage, QByteArray("raw"));

    b->calls.clear();
    o.url = QStringLiteral("http://pics/gone.png");
    const WxAnswer failed = answerOf([&](const WxDone &d) { WxApi::shareBillImageToWeChat(o, d); });
    EXPECT_TRUE(failed.failed());
    // The installation check comes before the download. When the download fails, the bridge has
    // therefore been asked once and has received no picture.
    EXPECT_EQ(b->calls, QStringList({"isWeChatInstalled"}));

    b->calls.clear();
    // With no fetcher, an address that worked above now fails in the same way as a download error.
    WxApi::setImageFetcher({});
    o.url = QStringLiteral("http://pics/bill.png");
    EXPECT_TRUE(answerOf([&](const WxDone &d) { WxApi::shareBillImageToWeChat(o, d); }).failed());
    EXPECT_EQ(b->calls, QStringList({"isWeChatInstalled"}));
}

} // namespace
