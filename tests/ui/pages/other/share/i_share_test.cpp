// Share codes: which links open in the in-app web page, the cloud lookup of other codes and the
// decoding of the share content, against the sandbox.
#include "../popup_fixture.h"

#include "common/config_center/app_settings.h"
#include "common/utils/wx_util.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/other/share/i_share.h"

#include <QClipboard>
#include <QGuiApplication>
#include <vector>

using namespace popuptest;

namespace {

// Path of the cloud lookup: serveShare sets its answer, and the cases count the requests that
// reach it.
const std::string kSharePath = "/v1/chuangkit/content/share/query";

// WeChat as installed: records what was shared.
class ShareRecordingWx : public WxBridge {
public:
    QStringList texts;
    QList<WxScene> imageScenes;
    // The answer is given inside the call, so sharing goes on at once as if the app were there.
    void isWeChatInstalled(WxDone done) override { done(WxAnswer::of(true)); }
    void shareText(const QString &text, const QString &, const QString &, WxScene, WxDone done) override
    {
        // Recorded before done runs, since done may carry straight on with whatever follows the
        // share.
        texts << text;
        done(WxAnswer::of(true));
    }
    void shareImage(const QByteArray &, const QString &, WxScene scene, WxDone done) override
    {
        // Only the scene is kept: session is a chat, timeline is the moments feed. The image bytes
        // are ignored.
        imageScenes << scene;
        done(WxAnswer::of(true));
    }
    void openMiniProgram(const QString &, const QString &, WxMiniProgramType, WxDone done) override { done(WxAnswer::of(true)); }
};

// Replaces what a share code touches outside the cloud: the WeChat bridge, the poster download and
// the list of notes hosts. Reported events are collected, so a case can compare shares, events,
// toast, clipboard and the top route after one call of dealScanResult.
class ShareCodes : public PopupFixture {
protected:
    // Shared with WxApi, so the case can read the records while the bridge is in use.
    std::shared_ptr<ShareRecordingWx> wx = std::make_shared<ShareRecordingWx>();
    // In the order reported; an event without values is held with a null Json.
    QList<std::pair<GrowingIOEvent, Json>> events;

    void SetUp() override
    {
        PopupFixture::SetUp();
        // Starts from a copy of the settings in force, so only the notes hosts differ and every
        // other setting keeps its value.
        Json settings = AppSettings::all();
        settings["notebook_hosts"] = Json::array({"allowed.com"});
        AppSettings::overrideForTest(settings);
        WxApi::setBridge(wx);
        // Answers at once with three bytes that are no real picture. That is enough, as the
        // recording bridge never decodes them, and it keeps the poster addresses in the rows from
        // being fetched here.
        WxApi::setImageFetcher([](const QString &, WxApi::FetchDone done) { done(QByteArray("png"), QString()); });
        GrowingIOCenter::setListener([this](GrowingIOEvent e, const std::optional<Json> &v) { events.push_back({e, v.value_or(Json())}); });
    }
    void TearDown() override
    {
        // These replacements are global and would otherwise carry over into the next case, so they
        // are taken back before the base tears down the rest.
        WxApi::setBridge(nullptr);
        WxApi::setImageFetcher({});
        AppSettings::overrideForTest(std::nullopt);
        PopupFixture::TearDown();
    }
    // Title handed to the web page on top, or an empty string when another route is there; the
    // cases use the empty string to mean that no web page opened.
    QString webTitle() const
    {
        Route *r = main->topRoute();
        // The name is checked before the cast, because any_cast by value throws when a route
        // carries arguments of another type.
        if (!r || r->name() != QLatin1String("/common_web"))
            return QString();
        const auto *send = std::any_cast<SendArguments>(r->settings().arguments).paramsAs<CommonWebSend>();
        return send ? send->title : QString();
    }
    // Address the web page was opened with, not what a web view has loaded; empty under the same
    // conditions as webTitle.
    QString webUrl() const
    {
        Route *r = main->topRoute();
        if (!r || r->name() != QLatin1String("/common_web"))
            return QString();
        const auto *send = std::any_cast<SendArguments>(r->settings().arguments).paramsAs<CommonWebSend>();
        return send ? send->url : QString();
    }
    // The content is a string that holds JSON of its own, decoded apart from the answer around it.
    // That lets a row send broken content inside a well-formed answer.
    void serveShare(const QString &content) { cloud.setData(kSharePath, Json{{"share_content", content.toStdString()}}); }
};

// A code naming the notes site opens, URL-decoded, in the in-app web page asking for a login
// code, and is never looked up; any other code, a link or not, is looked up at the cloud.
TEST_F(ShareCodes, NotesLinksOpenInTheWebPageOtherCodesAreLookedUp)
{
    struct Row {
        const char *code;
        QString opened; // "" when looked up
    };
    // The first code arrives percent-encoded: "explore%2F9" must reach the page as "explore/9".
    // The two notes rows also show that the single listed host admits both the bare name and its
    // www form.
    const Row rows[] = {
        {"https%3A%2F%2Fwww.allowed.com%2Fexplore%2F9", QStringLiteral("https://www.allowed.com/explore/9")},
        {"https://allowed.com/discovery/item/1", QStringLiteral("https://allowed.com/discovery/item/1")},
        {"https://evil.net/x", QString()},
        {"task-20240501", QString()},
    };
    // Platform 3 leads to no share, event or page, so a looked-up code leaves nothing behind for
    // the next row.
    serveShare(R"({"platform":"3","content":"x"})");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        // Closes the web page of the row before, whose title would otherwise satisfy this row's
        // wait. The loop ends at the placeholder the navigator started on.
        while (main->topRoute()->name() == QLatin1String("/common_web"))
            IRouter::pop();
        settle();
        events.clear();
        cloud.clearRequests();
        LoadingManager::dismiss();
        IShare::dealScanResult(QString::fromUtf8(r.code), QStringLiteral("marketingplan"));
        if (r.opened.isEmpty()) {
            ASSERT_TRUE(waitCount(kSharePath, 1));
            // The code is sent exactly as scanned, also when it is a link to a host that is not
            // listed.
            EXPECT_EQ(cloud.requests().back().json().value("share_task_id", std::string()), r.code);
            EXPECT_TRUE(webTitle().isEmpty());
            continue;
        }
        ASSERT_TRUE(testkit::waitUntil([&] { return !webTitle().isEmpty(); }));
        // Gives a stray lookup time to reach the cloud before the count is expected to be zero.
        testkit::spin(50);
        EXPECT_EQ(count(kSharePath), 0u) << "a notes link is never looked up";
        EXPECT_EQ(webTitle(), QStringLiteral("小红书"));
        EXPECT_EQ(webUrl(), r.opened);
        const auto *send = std::any_cast<SendArguments>(main->topRoute()->settings().arguments).paramsAs<CommonWebSend>();
        ASSERT_NE(send, nullptr);
        EXPECT_TRUE(send->needApiLoadAuthCode);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].first, GrowingIOEvent::aiPlanRedBookLastClick);
        // The source is the second argument of dealScanResult, passed through unchanged.
        EXPECT_EQ(events[0].second, (Json{{"log_source", "marketingplan"}}));
    }
}

TEST_F(ShareCodes, CodesAreLookedUpAndDecoded)
{
    struct Row {
        const char *name;
        QString content;
        QStringList texts;
        QList<WxScene> images;
        // Empty when no event may be reported.
        std::optional<GrowingIOEvent> event;
        QString toastText;
        QString clipboard;
    };
    // Platform 1 goes to the moments feed, 2 to the notes page and 3 nowhere; 0 and an unknown 7
    // go to a chat. With a poster the image is shared and any text goes to the clipboard instead
    // of being sent. The two line-break rows are the reverse of strict JSON, which forbids a raw
    // break inside a string and allows one between tokens; they use ordinary literals so that \n
    // is a real break.
    const Row rows[] = {
        {"moments without poster: text to a chat", R"({"platform":"1","content":"年末八八折"})", {"年末八八折"}, {},
         GrowingIOEvent::aiPlanMomentsLastClick, "", "unchanged"},
        {"unknown platform counts as a chat", R"({"platform":"7","content":"hi"})", {"hi"}, {}, GrowingIOEvent::aiPlanWechatLastClick,
         "", "unchanged"},
        {"poster with text: image, text on the clipboard",
         R"({"platform":"0","poster_url":"https://img.example/p.png","content":"海报文案"})", {}, {WxScene::session},
         GrowingIOEvent::aiPlanWechatLastClick, "", "海报文案"},
        {"poster without text leaves the clipboard", R"({"platform":"1","poster_url":"https://img.example/p.png","content":""})",
         {}, {WxScene::timeline}, GrowingIOEvent::aiPlanMomentsLastClick, "", "unchanged"},
        {"raw line break inside a string decodes", "{\"platform\":\"0\",\"content\":\"第一行\n第二行\"}", {"第一行\n第二行"}, {},
         GrowingIOEvent::aiPlanWechatLastClick, "", "unchanged"},
        {"line break between tokens fails", "{\"platform\":\"0\",\n\"content\":\"x\"}", {}, {}, std::nullopt, "分享失败", "unchanged"},
        {"not an object", "[1,2]", {}, {}, std::nullopt, "分享失败", "unchanged"},
        {"notes site", R"({"platform":"2","content":"x"})", {}, {}, GrowingIOEvent::aiPlanRedBookLastClick, "", "unchanged"},
        {"tk: nothing", R"({"platform":"3","content":"x"})", {}, {}, std::nullopt, "", "unchanged"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        while (main->topRoute()->name() == QLatin1String("/common_web"))
            IRouter::pop();
        settle();
        wx->texts.clear();
        wx->imageScenes.clear();
        events.clear();
        // Drops the toast of the row before, as most rows expect none.
        LoadingManager::dismiss();
        // A known text tells a clipboard left alone from one overwritten with an empty string.
        QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
        serveShare(r.content);
        cloud.clearRequests();
        IShare::dealScanResult(QStringLiteral("task-6601"), QStringLiteral("promotion"));
        ASSERT_TRUE(waitCount(kSharePath, 1));
        // The wait above ends when the request reaches the cloud; this leaves time for the answer
        // to be decoded and acted on, and for an unwanted share to show up.
        testkit::spin(100);
        // Compares the whole body, so an extra field would fail as well.
        EXPECT_EQ(cloud.lastRequest(kSharePath)->json(), (Json{{"share_task_id", "task-6601"}}));
        EXPECT_EQ(wx->texts, r.texts);
        // As vectors: Qt 6.4 compares two empty lists of plain values through memcmp on null.
        EXPECT_EQ(std::vector<WxScene>(wx->imageScenes.begin(), wx->imageScenes.end()),
                  std::vector<WxScene>(r.images.begin(), r.images.end()));
        EXPECT_EQ(events.isEmpty() ? std::nullopt : std::optional(events[0].first), r.event);
        EXPECT_EQ(toast(), r.toastText);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), r.clipboard);
        // An empty optional never equals a value, so rows without an event skip this check.
        if (r.event == GrowingIOEvent::aiPlanRedBookLastClick) {
            EXPECT_EQ(webTitle(), QStringLiteral("小红书"));
        }
    }
}

TEST_F(ShareCodes, FailedLookupShowsTheServersMessage)
{
    // Replaces the whole answer, not just its data as serveShare does, so that the code can report
    // a refusal.
    cloud.setEnvelope(kSharePath, Json{{"code", "A0400"}, {"msg", "分享任务不存在"}, {"data", nullptr}});
    IShare::dealScanResult(QStringLiteral("task-404"), QString());
    EXPECT_TRUE(waitToast(QStringLiteral("分享任务不存在")));
    // Checked after the toast, when the refusal has already been handled.
    EXPECT_TRUE(wx->texts.isEmpty());
}

} // namespace
