// The upgrade check, the reminder's rules and the installer's download, check and hand-off,
// against the sandbox over real HTTP.
#include "../popup_fixture.h"
#include "code_signing_kit.h"

#include "common/config_center/app_settings.h"
#include "storage/other_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/app_popup/upgrade_alert_view.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace popuptest;

namespace {

// Receives the addresses the system would open (QDesktopServices url handler).
class UpgradeUrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

const QString kUpgradePublisher = QStringLiteral("VelmoraAI Test Publisher");
const QString kSignatureRefusedText = QStringLiteral("升级包签名校验失败，已停止安装");

class UpgradeHelper : public PopupFixture {
protected:
    QStringList openedFiles;
    QTemporaryDir signing;
    QByteArray installer;         // signed by the configured publisher
    QByteArray unsignedInstaller; // the same program without a signature
    QByteArray otherInstaller;    // signed by someone else

    void SetUp() override
    {
        PopupFixture::SetUp();
        AppUpgradeHelper::setFileOpener([this](const QString &path) {
            openedFiles << path;
            return true;
        });
        // Throw-away certificates: ours names the publisher of the settings, theirs another.
        const QDir d(signing.path());
        ASSERT_TRUE(signkit::makeCertificate(d, QStringLiteral("ours"), kUpgradePublisher));
        ASSERT_TRUE(signkit::makeCertificate(d, QStringLiteral("theirs"), QStringLiteral("Someone Else")));
        unsignedInstaller = signkit::minimalExe('x');
        ASSERT_TRUE(signkit::writeFile(d.filePath("plain.exe"), unsignedInstaller));
        ASSERT_TRUE(signkit::signFile(d, QStringLiteral("ours"), d.filePath("plain.exe"), d.filePath("ours.exe")));
        ASSERT_TRUE(signkit::signFile(d, QStringLiteral("theirs"), d.filePath("plain.exe"), d.filePath("theirs.exe")));
        installer = signkit::readFile(d.filePath("ours.exe"));
        otherInstaller = signkit::readFile(d.filePath("theirs.exe"));
        ASSERT_TRUE(signkit::writeFile(d.filePath("anchors.pem"), signkit::readFile(d.filePath("ours.pem")) +
                                                                     signkit::readFile(d.filePath("theirs.pem"))));
        configurePublisher(kUpgradePublisher);
    }
    void TearDown() override
    {
        AppSettings::overrideForTest(std::nullopt);
        PopupFixture::TearDown();
    }
    // The settings beside the executable name the publisher; the test's certificates are trusted.
    void configurePublisher(const QString &publisher)
    {
        Json settings = AppSettings::all();
        settings["upgrade_publisher"] = publisher.toStdString();
        settings["upgrade_ca_file"] = QDir(signing.path()).filePath("anchors.pem").toStdString();
        AppSettings::overrideForTest(settings);
    }
    QString fileUrl(const char *name) const { return QString::fromStdString(cloud.baseUrl()) + QLatin1String(name); }
    ICommonAlertView *alertTitled(const QString &title)
    {
        auto *a = top<ICommonAlertView>();
        return a && a->titleView() && a->titleView()->plainText() == title ? a : nullptr;
    }
    ICommonAlertView *waitAlertTitled(const QString &title, int ms = 8000)
    {
        testkit::waitUntil([&] { return alertTitled(title) != nullptr; }, ms);
        return alertTitled(title);
    }
};

// Versions compare as numbers part by part, so the program never offers an older installer.
TEST(UpgradeVersion, NumericPartByPart)
{
    struct Row {
        const char *onlineName, *onlineCode, *currentName, *currentCode;
        bool newer;
    };
    const Row rows[] = {
        {"2.3", "1", "2.3.0", "1", false},         // missing parts are 0
        {"1.2.150", "1", "1.3.0", "1", false},     // 150 does not spill into the next part
        {"1.2.100", "1", "1.3.0", "1", false},
        {"1.3.0", "1", "1.2.150", "1", true},
        {"1.10.0", "1", "1.9.9", "1", true},       // 10 > 9 as numbers
        {"2.0.0", "1", "1.99.99.99", "1", true},
        {"1.2.3.4", "1", "1.2.3.3", "1", true},
        {"1.2.3.4.9", "1", "1.2.3.4", "1", true},  // a fifth part decides after four equal ones
        {"1.2.3.4", "1", "1.2.3.4.9", "1", false},
        {"1.2.3.4.0", "1", "1.2.3.4", "1", false},
        {"1.2.0", "10", "1.2.0", "9", true},       // same name: build 10 is newer than 9
        {"1.2.0", "9", "1.2.0", "10", false},
        {"1.2.0", "10", "1.2.0", "10", false},
        {"", "", "1.2.0", "10", false},            // nothing online
        {"x.y", "1", "0.0.1", "1", false},         // not numbers count as 0
        {"2.0", "", "1.9.9", "1", true},
    };
    for (const Row &r : rows)
        EXPECT_EQ(AppUpgradeHelper::checkVersionCode(r.onlineCode, r.onlineName, r.currentName, r.currentCode), r.newer)
            << r.onlineName << "/" << r.onlineCode << " vs " << r.currentName << "/" << r.currentCode;
}

TEST_F(UpgradeHelper, WhereTheReminderShows)
{
    struct Row {
        const char *name;
        QString from;
        QString tipDate;
        int force;
        bool newer;
        bool dialog;
        QString toastText;
    };
    const Row rows[] = {
        {"frame, not answered today", "/common_tab", "2026-12-14", 0, true, true, ""},
        {"frame, answered today", "/common_tab", "2026-12-15", 0, true, false, ""},
        {"frame, forced although answered", "/common_tab", "2026-12-15", 1, true, true, ""},
        {"frame, unknown force value", "/common_tab", "2026-12-14", 2, true, false, ""},
        {"about, answered today", "/about", "2026-12-15", 0, true, true, ""},
        {"about, nothing newer", "/about", "", 0, false, false, "当前已经是最新版本"},
        {"frame, nothing newer", "/common_tab", "", 0, false, false, ""},
        {"other caller", "/somewhere", "", 0, true, false, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        LoadingManager::dismiss();
        OtherStorage::saveUpgradeTipDate(r.tipDate);
        serveUpgrade(r.newer ? "1.3.0" : "1.2.0", r.newer ? "10300" : "10200", r.force);
        IUpgradeHelper()._startOver();
        bool dismissed = false;
        IUpgradeHelper().checkUpgrade(r.from, [&] { dismissed = true; });
        if (r.dialog) {
            ASSERT_NE(waitTop<UpgradeAlertView>(), nullptr);
            EXPECT_FALSE(dismissed);
            EXPECT_TRUE(IUpgradeHelper().hasUpgrade());
            IRouter::pop();
            ASSERT_TRUE(testkit::waitUntil([&] { return dismissed; }));
        } else {
            ASSERT_TRUE(testkit::waitUntil([&] { return dismissed; }));
            EXPECT_EQ(dialogCount(), 0);
            EXPECT_EQ(toast(), r.toastText);
        }
    }
}

TEST_F(UpgradeHelper, FailedRequestAndNeverRemindedAccounts)
{
    cloud.setEnvelope(kUpgradePath, Json{{"code", "00024"}, {"msg", "暂无版本"}, {"data", nullptr}});
    bool dismissed = false;
    IUpgradeHelper().checkUpgrade(QStringLiteral("/about"), [&] { dismissed = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return dismissed; }));
    EXPECT_EQ(toast(), QStringLiteral("当前已经是最新版本"));

    cloud.setEnvelope(kUpgradePath, Json{{"code", "A0500"}, {"msg", "服务繁忙"}, {"data", nullptr}});
    dismissed = false;
    IUpgradeHelper().checkUpgrade(QStringLiteral("/about"), [&] { dismissed = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return dismissed; }));
    EXPECT_EQ(toast(), QStringLiteral("服务繁忙"));

    // The stored phone is looked up in the list as it stands, an empty one too.
    struct Row {
        const char *name;
        const char *storedPhone;
        Json list;
        bool reminded;
    };
    const Row rows[] = {
        {"listed phone", "13800000000", Json::array({"13800000000"}), false},
        {"empty phone, empty entry", "", Json::array({"13900000000", ""}), false},
        {"phone not listed", "13800000000", Json::array({"13900000000", ""}), true},
        {"empty phone, no empty entry", "", Json::array({"13800000000"}), true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", r.storedPhone}});
        Json settings = AppSettings::all();
        settings["upgrade_never_remind_phones"] = r.list;
        AppSettings::overrideForTest(settings);
        IUpgradeHelper()._startOver();
        serveUpgrade("1.2.0", "10200"); // nothing newer: a reminded user's check ends after the request
        cloud.clearRequests();
        dismissed = false;
        IUpgradeHelper().checkUpgrade(QStringLiteral("/common_tab"), [&] { dismissed = true; });
        if (r.reminded) {
            EXPECT_FALSE(dismissed) << "the check goes on to the cloud";
            ASSERT_TRUE(testkit::waitUntil([&] { return dismissed; }));
            EXPECT_EQ(count(kUpgradePath), 1u);
        } else {
            EXPECT_TRUE(dismissed) << "at once";
            testkit::spin(200);
            EXPECT_EQ(count(kUpgradePath), 0u);
        }
    }
    AppSettings::overrideForTest(std::nullopt);
}

// A body without a length is offered once it is whole; the overlay goes with the offer.
// An installer sent without its length is not taken: nothing is offered to install, and the
// address goes to the browser as for any failed download.
TEST_F(UpgradeHelper, DownloadWithoutLengthIsNotTaken)
{
    UpgradeUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    cloud.setFile("/files/setup.exe", installer.toStdString(), /*chunked=*/true);
    IUpgradeHelper().upgradeInfo.url = fileUrl("/files/setup.exe");
    IUpgradeHelper().toAppStoreUpgrade();
    ASSERT_TRUE(testkit::waitUntil([] { return !IUpgradeHelper().isDownloading(); }, 10000));
    EXPECT_EQ(catcher.opened, QStringList{fileUrl("/files/setup.exe")});
    EXPECT_EQ(alertTitled(QStringLiteral("Saffel提醒")), nullptr);
    EXPECT_FALSE(QFile::exists(exeDir.file(QStringLiteral("upgrade/setup.exe"))));
    EXPECT_TRUE(openedFiles.isEmpty());
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// Once the overlay has gone (a stalled download), "立即更新" starts the download again: each start
// fetches the installer.
TEST_F(UpgradeHelper, EachStartFetchesTheInstaller)
{
    sandbox::Behaviour slow;
    slow.rawBody = installer.toStdString();
    slow.contentType = "application/octet-stream";
    slow.delayMs = 600;
    cloud.setBehaviour("/files/slow.exe", slow);
    IUpgradeHelper().upgradeInfo.url = fileUrl("/files/slow.exe");
    IUpgradeHelper().toAppStoreUpgrade();
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount("/files/slow.exe") == 1; }));
    LoadingManager::dismiss(); // as the overlay's own time-out would
    IUpgradeHelper().toAppStoreUpgrade();
    ASSERT_TRUE(testkit::waitUntil([this] { return cloud.requestCount("/files/slow.exe") == 2; }));
    ASSERT_TRUE(testkit::waitUntil([] { return !IUpgradeHelper().isDownloading(); }, 10000));
    EXPECT_NE(waitAlertTitled(QStringLiteral("Saffel提醒")), nullptr);
}

// Only an installer signed by the publisher of the settings is opened; any other is refused and
// the user told so.
TEST_F(UpgradeHelper, TheCodeSignatureDecidesTheInstall)
{
    struct Row {
        const char *name;
        QByteArray file;
        QString publisher; // of the settings
        bool opened;
    };
    const Row rows[] = {
        {"signed by the publisher", installer, kUpgradePublisher, true},
        {"unsigned", unsignedInstaller, kUpgradePublisher, false},
        {"signed by another", otherInstaller, kUpgradePublisher, false},
        {"the settings name another publisher", installer, QStringLiteral("Someone Else Again"), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        LoadingManager::dismiss();
        openedFiles.clear();
        configurePublisher(r.publisher);
        cloud.setFile("/files/setup.exe", r.file.toStdString(), false);
        IUpgradeHelper()._startOver();
        serveUpgrade("1.3.0", "10300", 0, fileUrl("/files/setup.exe"));
        IUpgradeHelper().loadUpgradeInfo([](const Json &map) { IUpgradeHelper().upgradeInfo = UpgradeInfo::fromJson(map); });
        ASSERT_TRUE(testkit::waitUntil([] { return !IUpgradeHelper().upgradeInfo.url.isEmpty(); }));
        IUpgradeHelper().toAppStoreUpgrade();
        ICommonAlertView *install = waitAlertTitled(QStringLiteral("Saffel提醒"));
        ASSERT_NE(install, nullptr);
        tap(install->rightButton());
        if (r.opened) {
            ASSERT_TRUE(testkit::waitUntil([this] { return !openedFiles.isEmpty(); }, 30000));
            EXPECT_EQ(openedFiles, QStringList{exeDir.file(QStringLiteral("upgrade/setup.exe"))});
            continue;
        }
        ASSERT_TRUE(waitToast(kSignatureRefusedText, 30000));
        testkit::spin(50);
        EXPECT_TRUE(openedFiles.isEmpty());
    }
}

// A failed download takes the overlay down and hands the address to the system's link launcher,
// which opens the kinds of link it takes and keeps file and other links away from the system.
TEST_F(UpgradeHelper, FailedDownloadOpensWebAddressesInTheBrowser)
{
    UpgradeUrlCatcher catcher;
    const char *schemes[] = {"https", "http", "weixin", "ftp", "file"};
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    struct Row {
        const char *name;
        QString url;
        bool browser;
    };
    const Row rows[] = {
        {"http address", fileUrl("/files/missing.exe"), true},
        {"https address", QStringLiteral("https://127.0.0.1:1/setup.exe"), true},
        {"another link the launcher takes", QStringLiteral("weixin://dl/setup"), true},
        {"a scheme the launcher refuses", QStringLiteral("ftp://127.0.0.1:1/setup.exe"), false},
        {"a file link", QStringLiteral("file:///nonexistent/upgrade/setup.exe"), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        catcher.opened.clear();
        LoadingManager::dismiss();
        cloud.setHttpStatus("/files/missing.exe", 404, "no");
        IUpgradeHelper().upgradeInfo.url = r.url;
        IUpgradeHelper().toAppStoreUpgrade();
        ASSERT_TRUE(testkit::waitUntil([] { return !IUpgradeHelper().isDownloading(); }, 10000));
        EXPECT_EQ(catcher.opened, r.browser ? QStringList{r.url} : QStringList{});
        EXPECT_FALSE(LoadingManager::currentBox().has_value()) << "the overlay is down";
        EXPECT_EQ(alertTitled(QStringLiteral("Saffel提醒")), nullptr);
    }
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace

#include "app_upgrade_helper_test.moc"
