// The web-view runtime offer as the clerk meets it: the standard alert over the main navigator,
// "取消" only closes it, "快速安装" opens the installer beside the program or, without it, the
// download page.
#include "ui/view/helper_center/web_view_runtime_view.h"

#include "../../component/dialog/dialog_fixture.h"
#include "common/helper_center/web_view_runtime.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "pictures.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/text/i_common_text_view.h"

#include <QAbstractAnimation>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>

namespace {

// QDesktopServices calls its handler by slot name through the meta-object, so this type needs
// Q_OBJECT and the moc include at the end of the file. Addresses are kept in the order they were
// opened.
class RuntimeUrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

// Sends every file, http and https address to the catcher for the length of a test, so a tap on
// the install button is recorded as a URL instead of starting a program or a browser.
class WebViewRuntimeAlert : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        WebViewRuntimeView::install();
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    }
    void TearDown() override
    {
        // The handlers are global and point at a member of this fixture, so they are removed
        // before the fixture is destroyed.
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        WebViewRuntime::setPresenter({});
        DialogFixture::TearDown();
    }
    // Searches only below the top route, so the result is null when that route holds no alert.
    ICommonAlertView *alert() const { return main->topRoute()->widget()->findChild<ICommonAlertView *>(); }

    RuntimeUrlCatcher catcher;
};

TEST_F(WebViewRuntimeAlert, TheStandardAlertOffersTheInstaller)
{
    // Each row picks the button to tap and whether the installer file exists. Cancel is tried with
    // the installer present, so an empty result there comes from the button and not from a missing
    // file.
    const struct {
        const char *name;
        bool tapInstall;
        bool installerBeside;
        const char *opened; // "" nothing, "setup" the installer, "web" the download page
    } cases[] = {
        {"cancel", false, true, ""},
        {"install beside the program", true, true, "setup"},
        {"install without the installer", true, false, "web"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::ExeDirScope exe;
        if (c.installerBeside)
            exe.write(QStringLiteral("Webview2Setup.exe"), "MZ");
        // The catcher is shared by the three passes; without clearing it the "web" case would
        // still hold the setup address.
        catcher.opened.clear();
        // Taken before the alert opens, so an equal count after the tap shows that the alert's
        // route has gone and nothing else was pushed.
        const int routes = main->routeNames().size();
        WindowsCfgHelper::gotoInstallWebview2();
        layout();
        ICommonAlertView *v = alert();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->titleView()->plainText(), QStringLiteral("Saffel提醒"));
        // The text view keeps its line breaks as Unicode separators.
        QString message = qobject_cast<ICommonText *>(v->messageView())->plainText();
        message.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
        EXPECT_EQ(message, QStringLiteral("当前计算机系统缺少Webview2运行环境，您需要安装相关工具才能使用。\n\n安装结束后重新运行程序即可"))
            << message.toStdString();
        EXPECT_EQ(v->leftButton()->label().text, QStringLiteral("取消"));
        EXPECT_EQ(v->rightButton()->label().text, QStringLiteral("快速安装"));
        // Only the cancel case takes the picture. The wait is skipped when no "alertEntry"
        // animation is found, and otherwise the test fails if it has not finished within ten
        // seconds.
        if (!c.tapInstall) { // for a person to look at, once the alert has faded in
            if (auto *entry = main->topRoute()->widget()->findChild<QAbstractAnimation *>(QStringLiteral("alertEntry"))) {
                QSignalSpy entered(entry, &QAbstractAnimation::finished);
                ASSERT_TRUE(entered.wait(10000));
            }
            testkit::savePicture(window->grab(), QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures/webview2_alert.png"));
        }
        tap(c.tapInstall ? v->rightButton() : v->leftButton());
        settle();
        EXPECT_EQ(main->routeNames().size(), routes) << "the alert closes";
        // Wrapped in QLatin1String to compare the characters; == on two plain char pointers would
        // compare addresses.
        if (QLatin1String(c.opened) == QLatin1String("setup")) {
            EXPECT_EQ(catcher.opened, QStringList({QUrl::fromLocalFile(exe.file("Webview2Setup.exe")).toString()}));
        } else if (QLatin1String(c.opened) == QLatin1String("web")) {
            // Asserted rather than expected, because front() on an empty list is undefined.
            ASSERT_EQ(catcher.opened.size(), 1);
            EXPECT_TRUE(catcher.opened.front().startsWith(QStringLiteral("https://"))) << catcher.opened.front().toStdString();
        } else {
            EXPECT_TRUE(catcher.opened.isEmpty());
        }
    }
}

} // namespace

#include "web_view_runtime_view_test.moc"
#include "pictures.h"
