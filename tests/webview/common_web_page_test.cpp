// The in-app web page offscreen, on a test page the sandbox serves on loopback.
#include "webview/common_web_page.h"

#include "../ui/pages/func_module/func_module_fixture.h"
#include "../ui/pages/page_window.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/pages/func_module/web/common_web_url.h"

#include "webview/web_view_plugin.h"

#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include "pictures.h"

namespace {

// Runs during static initialisation, so the variable is in the environment before main() and
// before the engine starts. SetUp() asserts the constant, which also keeps it in use.
const bool kWebNoSandbox = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Asks for the shop on load and keeps every answer; a link leads to a second page.
const char *kBridgePage = R"HTML(<!doctype html><html><head><meta charset="utf-8"><title>桥接测试</title>
<script>
window.answers = [];
function getCorpUserInfo(json) { window.answers.push(JSON.parse(json)); }
window.addEventListener('load', function () { onReceiveWebMessage('orvaneh5://getCorpUserInfo/1'); });
</script></head><body><a id="next" href="second.html">next</a></body></html>)HTML";
// Has no script, so it sends no bridge messages of its own; its title is what tells waitLoaded()
// that it has replaced the first page.
const char *kSecondPage = R"HTML(<!doctype html><html><head><meta charset="utf-8"><title>第二页</title></head><body>2</body></html>)HTML";

// Tests run from build/tests, the program and its plug-ins from build/bin.
QString builtWebViewPlugin()
{
    // Only the file name is taken from pluginPath(); the folder is replaced by the bin folder
    // beside the tests' own.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).filePath(QFileInfo(WebViewPlugin::pluginPath()).fileName());
}

// Runs the real web page against two pages served by the sandbox cloud. The plug-in, the loopback
// permission and the bar builder are static state, so they are set up before a page opens, and
// TearDown() puts the last two back.
class CommonWebPageTest : public functest::FuncModuleFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kWebNoSandbox);
        FuncModuleFixture::SetUp();
        QString error;
        // Must come before any page is opened: a page created without the plug-in has no web view,
        // as the last test shows.
        ASSERT_TRUE(WebViewPlugin::load(builtWebViewPlugin(), &error)) << error.toStdString();
        CommonWebPage::install(CommonWebPorts()); // no other area's pop-ups or pickers here
        IAppBar::installPageBarBuilder(); // the program's bar, as its start-up installs it
        // The test pages live on loopback, which the bridge would otherwise treat as foreign and
        // refuse the shop's details.
        CommonWebUrl::setLoopbackAllowed(true);
        servePage("/h5/bridge.html", kBridgePage);
        servePage("/h5/second.html", kSecondPage);
        // A quote, a backslash and a line break would each end or alter a script string if the
        // answer were pasted into the page unescaped.
        UserStorage::saveFullCorpInfo(Json{{"name", "小林's \\店\n二号"}});
    }
    void TearDown() override
    {
        CommonWebUrl::setLoopbackAllowed(false);
        BasePageBar::setBuilder({});
        FuncModuleFixture::TearDown();
    }
    void servePage(const std::string &path, const char *html)
    {
        sandbox::Behaviour b;
        b.rawBody = html;
        b.contentType = "text/html; charset=utf-8";
        cloud.setBehaviour(path, b);
    }
    // Goes through the router as the program does and waits up to three seconds for the page to be
    // on top. Returns null if it never gets there, so callers check the result before using it.
    CommonWebPage *open(WebEntrance entrance, const QString &address, const QString &title = QStringLiteral("标题"))
    {
        auto send = std::make_shared<CommonWebSend>();
        send->entrance = entrance;
        send->url = address;
        send->title = title;
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/common_web"), ITransition::push, FromWhere::none, QString(), QString(), send));
        testkit::waitUntil([this] { return qobject_cast<CommonWebPage *>(topWidget()) != nullptr; }, 3000);
        return qobject_cast<CommonWebPage *>(topWidget());
    }
    // runJavaScript() answers later, so this waits up to five seconds for the callback. Scripts
    // wrap their value in JSON.stringify to bring it back as text. Parsing has exceptions turned
    // off, so a missing or malformed answer gives a discarded value that matches no expected
    // number instead of throwing.
    static Json evaluate(CommonWebPage *page, const QString &script)
    {
        std::optional<QVariant> result;
        page->webView()->runJavaScript(script, [&result](const QVariant &v) { result = v; });
        testkit::waitUntil([&result] { return result.has_value(); }, 5000);
        const QString text = result ? result->toString() : QString();
        return Json::parse(text.toStdString(), nullptr, false);
    }
    // The title stands in for a load signal, which works because the two test pages have different
    // titles.
    static bool waitLoaded(CommonWebPage *page, const QString &title)
    {
        return testkit::waitUntil([&] { return page->webView()->title() == title; }, 15000);
    }
};

TEST_F(CommonWebPageTest, TheBridgeAnswersOnTheAllowedPageWithTheNameIntact)
{
    CommonWebPage *page = open(WebEntrance::none, url("/h5/bridge.html"));
    ASSERT_TRUE(page && page->webView());
    ASSERT_TRUE(waitLoaded(page, QStringLiteral("桥接测试")));
    // The title is known before the page's load event fires, and the script asks for the shop only
    // in that event, so the answer needs a wait of its own.
    ASSERT_TRUE(testkit::waitUntil([&] { return evaluate(page, QStringLiteral("JSON.stringify(window.answers.length)")) == 1; }, 5000));
    const Json answers = evaluate(page, QStringLiteral("JSON.stringify(window.answers)"));
    ASSERT_EQ(answers.size(), 1u);
    // The expected value is the name exactly as SetUp() stored it, after its trip through the
    // bridge and the page's JSON.parse.
    EXPECT_EQ(answers[0]["name"], "小林's \\店\n二号");
    EXPECT_EQ(answers[0]["token"], "demo-corp-token");
    EXPECT_EQ(page->shownTitle(), QStringLiteral("桥接测试")); // a free page names itself
}

// A page off the service's sites is not handed the access token, and is served otherwise.
TEST_F(CommonWebPageTest, AForeignPageGetsNoTokenButItsOtherCalls)
{
    CommonWebPage *page = open(WebEntrance::none, url("/h5/bridge.html"));
    ASSERT_TRUE(page && page->webView());
    ASSERT_TRUE(waitLoaded(page, QStringLiteral("桥接测试")));
    // The first answer has to arrive while loopback is still allowed, so that the count of 1 is a
    // fixed starting point for the check below.
    ASSERT_TRUE(testkit::waitUntil([&] { return evaluate(page, QStringLiteral("JSON.stringify(window.answers.length)")) == 1; }, 5000));
    CommonWebUrl::setLoopbackAllowed(false); // the loopback host now counts as foreign
    evaluate(page, QStringLiteral("JSON.stringify(onReceiveWebMessage('orvaneh5://getCorpUserInfo/2'))"));
    // Nothing signals that an answer was withheld, so the test gives a wrong one time to arrive
    // before it counts again.
    testkit::spin(300);
    EXPECT_EQ(evaluate(page, QStringLiteral("JSON.stringify(window.answers.length)")), 1);
    // Its other calls are served: it names itself in the bar.
    evaluate(page, QStringLiteral("JSON.stringify(onReceiveWebMessage('orvaneh5://pageTitle/3?title=%E5%B8%AE%E5%8A%A9'))"));
    // The title in the message is percent-encoded UTF-8 and decodes to 帮助.
    EXPECT_TRUE(testkit::waitUntil([page] { return page->shownTitle() == QStringLiteral("帮助"); }, 3000)) << page->shownTitle().toStdString();
}

// Any first address goes to the web view, a local file's included.
TEST_F(CommonWebPageTest, AFileAddressIsLoadedInThePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("local.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSecondPage);
    // Closed before the page opens, so the whole text is on disk when the engine reads it. The
    // folder is removed when dir goes out of scope at the end of the test.
    file.close();
    CommonWebPage *page = open(WebEntrance::none, QUrl::fromLocalFile(file.fileName()).toString());
    ASSERT_TRUE(page && page->webView());
    EXPECT_TRUE(waitLoaded(page, QStringLiteral("第二页")));
}

// Goes back twice from the same history. The first time the view returns to the bridge page inside
// the same route; the second time the page has marked itself to close, so the route is left
// although history remains.
TEST_F(CommonWebPageTest, BackFollowsHistoryUnlessThePageMarkedCloseAndTheDemoBarShows)
{
    CommonWebPage *page = open(WebEntrance::aiActivityDemo, url("/h5/bridge.html"), QStringLiteral("AI生意助理"));
    ASSERT_TRUE(page && page->webView());
    EXPECT_TRUE(page->showsDemoMark());
    ASSERT_TRUE(waitLoaded(page, QStringLiteral("桥接测试")));
    EXPECT_EQ(page->shownTitle(), QStringLiteral("AI生意助理")); // AI entries keep their title
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(pictures);
    // The transition has to be over before the window is grabbed, or the picture and the colour
    // check would catch it half way.
    pagetest::settlePages();
    testkit::savePicture(window->grab(), pictures + QStringLiteral("/web_demo_bar.png"));
    const QImage bar = page->bar()->grab().toImage();
    // Sampled four pixels in from the right edge at half height.
    EXPECT_EQ(bar.pixelColor(bar.width() - 4, bar.height() / 2).rgb(), CommonWebPage::kBlueAccent.rgb());
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("web_demo_bar"), 600);

    // A load the browser starts: the engine skips script-made history entries on back.
    page->webView()->load(QUrl(url("/h5/second.html")));
    ASSERT_TRUE(waitLoaded(page, QStringLiteral("第二页")));
    ASSERT_TRUE(page->webView()->canGoBack());
    page->back();
    ASSERT_TRUE(waitLoaded(page, QStringLiteral("桥接测试")));
    // Still the same page object, so back moved the web view's history and not the router.
    EXPECT_EQ(qobject_cast<CommonWebPage *>(topWidget()), page);

    // A load the browser starts: the engine skips script-made history entries on back.
    page->webView()->load(QUrl(url("/h5/second.html")));
    ASSERT_TRUE(waitLoaded(page, QStringLiteral("第二页")));
    // The second page sends no messages, so the mark is handed straight to the logic, with its
    // current address first set to the page on show.
    page->logic()->currentUrl = page->webView()->url().toString();
    page->logic()->onReceiveWebMessage(QStringLiteral("orvaneh5://webOnceActionMark/1?action=closeWeb&mark=1"));
    // Shows that there is history to go back to, so leaving the page below is due to the mark.
    ASSERT_TRUE(page->webView()->canGoBack());
    page->back();
    EXPECT_TRUE(testkit::waitUntil([this] { return !qobject_cast<CommonWebPage *>(topWidget()); }, 3000));
}

// Without the engine the page keeps its bar and says why in place of the web view.
TEST_F(CommonWebPageTest, WithoutThePlugInThePageSaysSoAndStillGoesBack)
{
    // One path leads to no file and the other names the plug-in for the serial port, so neither
    // can supply the web view.
    for (const QString &plugin : {QDir::temp().filePath(QStringLiteral("no-such-webview.so")),
                                  QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).filePath(QStringLiteral("serial_port.so"))}) {
        SCOPED_TRACE(plugin.toStdString());
        QString error;
        // SetUp() has already loaded the real plug-in; after this refused load, pages open without
        // a web view all the same.
        EXPECT_FALSE(WebViewPlugin::load(plugin, &error));
        EXPECT_FALSE(error.isEmpty());
        CommonWebPage *page = open(WebEntrance::none, url("/h5/bridge.html"), QStringLiteral("帮助中心"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->webView(), nullptr);
        ASSERT_NE(page->unavailableNotice(), nullptr);
        const auto *notice = qobject_cast<QLabel *>(page->unavailableNotice());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), WebViewPlugin::unavailableText());
        EXPECT_TRUE(notice->text().contains(QStringLiteral("网页组件未能加载")));
        EXPECT_EQ(page->shownTitle(), QStringLiteral("帮助中心"));
        page->back();
        // The page must be gone before the next pass, or open() could take the old page for the
        // new one.
        EXPECT_TRUE(testkit::waitUntil([this] { return qobject_cast<CommonWebPage *>(topWidget()) == nullptr; }, 3000));
    }
}

} // namespace
