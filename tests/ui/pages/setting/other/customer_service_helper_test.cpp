// Saving the exchange group's QR picture with a fake save dialog against the sandbox cloud, the
// QR picture's two sources, and the diagnostic pane's hiding of secrets.
#include "../setting_fixture.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/setting/other/customer_service_helper.h"
#include "ui/pages/setting/other/hd_screen_data_view.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "storage/storage.h"
#include "ui/pages/setting/other/mobile_customer_interact_page.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using namespace settingtest;

class CustomerService : public SettingFixture {
protected:
    QTemporaryDir saveDir;
    QStringList asked; // "name|extension" per dialog
    QString answer;    // the path the fake dialog gives ("" cancels)

    void SetUp() override
    {
        SettingFixture::SetUp();
        CustomerServiceHelper::setSaveDialogForTest([this](const QString &name, const QString &ext) {
            asked << name + QLatin1Char('|') + ext;
            return answer;
        });
    }
    void TearDown() override
    {
        CustomerServiceHelper::setSaveDialogForTest({});
        SettingFixture::TearDown();
    }
    QString base() const { return QString::fromStdString(cloud.baseUrl()); }
};

TEST_F(CustomerService, AddressesAndProposedNames)
{
    struct Row {
        const char *url;
        bool accepted;
        const char *asked; // what the dialog is asked, "" when it does not open
    };
    const Row rows[] = {
        {"https://cdn.example.com/qr/group.png", true, "group.png|png"},
        {"http://cdn.example.com/qr/group", true, "group|group"},
        {"http://cdn.example.com/a\\..\\b:c*d\".png", true, "a..bcd.png|png"},
        // The query and the fragment are no part of the name.
        {"https://cdn.example.com/qr/group.png?v=2&x=/etc#top", true, "group.png|png"},
        {"https://cdn.example.com/qr/group.png#a/b", true, "group.png|png"},
        // Only the first four letters count.
        {"httpx://cdn.example.com/qr.png", true, "qr.png|png"},
        {"http:qr.png", true, "httpqr.png|png"},
        {"HTTP://cdn.example.com/a/b.jpeg", false, ""},
        {"ftp://cdn.example.com/qr.png", false, ""},
        {"", false, ""},
        {"icon_group_qr", false, ""},
    };
    answer.clear(); // cancel: nothing is downloaded and nothing is said
    for (const Row &r : rows) {
        SCOPED_TRACE(r.url);
        asked.clear();
        LoadingManager::dismiss();
        CustomerServiceHelper helper;
        helper.saveImageToPhotoFromNetwork(QString::fromUtf8(r.url));
        settle(5);
        if (r.accepted) {
            EXPECT_EQ(asked, QStringList{QString::fromUtf8(r.asked)});
            EXPECT_TRUE(toast().isEmpty());
        } else {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(toast(), QStringLiteral("url协议格式错误"));
        }
    }
    EXPECT_EQ(cloud.requestCount(), 0u);
}

TEST_F(CustomerService, DownloadLandsAtTheChosenPathAndAFailureLeavesNoFile)
{
    cloud.setFile("/files/qr.png", std::string("\x89PNG-picture-bytes", 19));
    answer = saveDir.filePath(QStringLiteral("saved.png"));
    CustomerServiceHelper helper;
    QSignalSpy saved(&helper, &CustomerServiceHelper::saved);
    helper.saveImageToPhotoFromNetwork(base() + QStringLiteral("/files/qr.png"));
    ASSERT_TRUE(testkit::waitUntil([&] { return saved.count() == 1; }));
    EXPECT_EQ(saved.at(0).at(0).toString(), answer);
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x89PNG-picture-bytes", 19));

    cloud.setHttpStatus("/files/missing.png", 404, "gone");
    answer = saveDir.filePath(QStringLiteral("missing.png"));
    helper.saveImageToPhotoFromNetwork(base() + QStringLiteral("/files/missing.png"));
    ASSERT_TRUE(testkit::waitUntil([&] { return saved.count() == 2; }));
    EXPECT_TRUE(saved.at(1).at(0).toString().isEmpty());
    EXPECT_FALSE(QFile::exists(answer));
    // A failed download shows no message: at most the overlay, until its limit.
    EXPECT_TRUE(toast().isEmpty() || toast() == QStringLiteral("正在下载，请稍候...")) << toast().toStdString();
}

TEST_F(CustomerService, QrIsAWebPictureForAnAddressElseAPackagedOne)
{
    using K = ImageSource::Kind;
    struct Row {
        const char *qrcode;
        bool picture; // false: an empty box
        K kind;
    };
    for (const Row &r : {Row{"https://cdn.example.com/q.png", true, K::network}, Row{"http://cdn.example.com/q.png", true, K::network},
                         Row{"icon_group_qr", true, K::raster}, Row{"", false, K::empty}}) {
        SCOPED_TRACE(r.qrcode);
        std::unique_ptr<QWidget> qr(CustomerServiceHelper::qrPicture(QString::fromUtf8(r.qrcode), QSize(130, 130)));
        EXPECT_EQ(qr->size(), QSize(130, 130));
        auto *view = qobject_cast<IImageView *>(qr.get());
        ASSERT_EQ(view != nullptr, r.picture);
        if (view) {
            EXPECT_EQ(view->source().kind, r.kind);
            if (r.kind == K::network) {
                EXPECT_EQ(view->source().path, QString::fromUtf8(r.qrcode));
            }
        }
    }
}

TEST_F(CustomerService, PhoneGroupPageSavesThroughTheHelper)
{
    InteractGroupInfo info;
    info.main_title = QStringLiteral("加入用户交流群");
    info.user_qrcode = QString();
    auto *page = new MobileCustomerInteractPage(new CustomerServiceHelper(), info, window.get());
    shoot(page, QStringLiteral("mobile_customer_interact.png"), QSize(390, 844));
    // The picture's parts stand where they are measured from, at any width.
    for (const QSize size : {QSize(390, 844), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        shoot(page, QStringLiteral("mobile_customer_interact_%1x%2.png").arg(size.width()).arg(size.height()), size);
        auto *top = page->findChild<QWidget *>(QStringLiteral("InteractTop"));
        auto *qr = page->findChild<QWidget *>(QStringLiteral("InteractQr"));
        ASSERT_NE(top, nullptr);
        ASSERT_NE(qr, nullptr);
        EXPECT_EQ(top->size(), QSize(page->width(), 386));
        EXPECT_EQ(qr->geometry().center(), top->rect().center());
        EXPECT_EQ(top->height() - page->saveButton()->geometry().bottom() - 1, 34);
        EXPECT_EQ(page->saveButton()->label().fontSize, std::optional<IFontSize>(IFontSize::s14));
    }
    click(page->saveButton());
    EXPECT_EQ(toast(), QStringLiteral("url协议格式错误"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(CustomerService, ScreenDataHidesOnlyTheValuesOfSecrets)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ACCESS_TOKEN"), QStringLiteral("t0k"));
    env.insert(QStringLiteral("api_key"), QStringLiteral("k3y"));
    env.insert(QStringLiteral("DB_PASSWORD"), QStringLiteral("pw"));
    env.insert(QStringLiteral("SESSION_COOKIE"), QStringLiteral("c"));
    env.insert(QStringLiteral("AUTH_HEADER"), QStringLiteral("a"));
    env.insert(QStringLiteral("CLIENT_SECRET"), QStringLiteral("s"));
    env.insert(QStringLiteral("HTTPS_PROXY"), QStringLiteral("http://bob:hunter2@proxy.local:8080/"));
    env.insert(QStringLiteral("HOME"), QStringLiteral("/home/shop"));
    // Names that only hold a secret word inside another word are not secrets.
    env.insert(QStringLiteral("XAUTHORITY"), QStringLiteral("/run/user/1000/xauth"));
    env.insert(QStringLiteral("KEYBOARD_LAYOUT"), QStringLiteral("us"));
    env.insert(QStringLiteral("PASSENGER_MODE"), QStringLiteral("on"));
    const QString text = HdScreenDataView::environmentText(env);
    for (const char *secret : {"t0k", "k3y", "pw", "hunter2", "bob:"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << secret;
    EXPECT_TRUE(text.contains(QStringLiteral("ACCESS_TOKEN: ***")));
    EXPECT_TRUE(text.contains(QStringLiteral("HTTPS_PROXY: http://***@proxy.local:8080/")));
    for (const char *plain : {"HOME: /home/shop", "XAUTHORITY: /run/user/1000/xauth", "KEYBOARD_LAYOUT: us", "PASSENGER_MODE: on"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(plain))) << plain;
}

TEST_F(CustomerService, ScreenDataRows)
{
    Storage::setString(QStringLiteral("userAgent"), QStringLiteral("Mozilla/5.0 (Shop PC)"));
    const QList<ScreenDataRow> rows = HdScreenDataView::dataRows(QSize(1366, 768));
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows.at(15).at(0).value, WebUserAgent::httpUserAgent());
    EXPECT_TRUE(rows.at(15).at(0).value.startsWith(QStringLiteral("Mozilla/5.0 (Shop PC) ")));
    EXPECT_EQ(rows.at(0).at(0).value, QStringLiteral("1366.0"));
    EXPECT_EQ(rows.at(0).at(0).value, rows.at(1).at(0).value);
    EXPECT_EQ(rows.at(2).at(0).value, QStringLiteral("700"));
    EXPECT_EQ(rows.at(3).at(0).value, QStringLiteral("1.0"));
    EXPECT_EQ(rows.at(8).at(1).value, QStringLiteral("windows"));
    // Another window: rows 1 and 5 follow it, the adapter's factors and results stay its own.
    const QList<ScreenDataRow> half = HdScreenDataView::dataRows(QSize(683, 384));
    EXPECT_EQ(half.at(0).at(0).value, QStringLiteral("683.0"));
    EXPECT_EQ(half.at(4).at(0).value, QStringLiteral("683.0"));
    EXPECT_EQ(half.at(4).at(1).value, QStringLiteral("384.0"));
    for (const int row : {3, 7})
        EXPECT_EQ(half.at(row).at(1).value, QStringLiteral("1.0")) << row;
    EXPECT_EQ(half.at(5).at(0).value, QStringLiteral("100.0"));
    EXPECT_EQ(half.at(6).at(1).value, QStringLiteral("100.0"));
    EXPECT_EQ(half.at(7).at(0).value, QStringLiteral("17.0"));
    struct Row {
        double v;
        const char *text;
    };
    for (const Row &r : {Row{1366, "1366.0"}, Row{0.1, "0.1"}, Row{1.25, "1.25"}, Row{1.0 / 3, "0.3333333333333333"},
                         Row{100000, "100000.0"}, Row{2560000, "2560000.0"}})
        EXPECT_EQ(HdScreenDataView::numberText(r.v), QString::fromLatin1(r.text));
}


// The two pairs of a row take equal halves: every second pair starts at the same x, half way.
TEST_F(CustomerService, ScreenDataPairsShareTheirRowInEqualHalves)
{
    auto *view = new HdScreenDataView(window.get());
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        shoot(view, QStringLiteral("screen_data_view_%1x%2.png").arg(size.width()).arg(size.height()), size);
        auto xOf = [view](const char *label) {
            auto *pair = view->findChild<QWidget *>(QStringLiteral("pair:") + QString::fromUtf8(label));
            return pair ? pair->mapTo(view, QPoint(0, 0)).x() : -1;
        };
        const int first = xOf("设备W：");
        const int second = xOf("设备H：");
        ASSERT_GE(first, 0);
        const int rowWidth = view->findChild<QWidget *>(QStringLiteral("pair:设备W："))->parentWidget()->width();
        EXPECT_NEAR(second - first, rowWidth / 2, 1);
        for (const char *label : {"设计稿H：", "实际H与UI设计的比例：", "设置1.sh结果为：", "设置100.h结果为：",
                                  "设置100.spMin结果为：", "scaleText结果为：", "operatingSystem：", "environment："})
            EXPECT_EQ(xOf(label), second) << label;
        // The environment, many lines at that width, stands whole.
        auto *env = view->findChild<QLabel *>(QStringLiteral("environment："));
        ASSERT_NE(env, nullptr);
        const int whole = env->heightForWidth(env->width());
        EXPECT_GT(whole, 4 * env->fontMetrics().height());
        EXPECT_GE(env->height(), whole);
    }
}

} // namespace
