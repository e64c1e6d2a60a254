/*
 * Drives the sign-in widgets and their captcha helper directly, without a login page or a server.
 * Captcha tests feed page messages as URLs into one helper and watch its two callbacks, its closed
 * flag and the toast; the remaining tests check built addresses, the QR panel's states, a step row
 * rendered to an image, and a text field under simulated keys and clicks. Several tests replace
 * process-wide hooks (the HTTP domain, the log sink, the keyboard bridge) and must put them back
 * before they end, or later tests would inherit them.
 */
#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"

#include "api_center/net/http_context.h"
#include "common/config_center/i_environment.h"
#include "common/utils/i_keyboard.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/user_center/user/login_register/common/auth3rd_helper.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/wei_xin_auth_qr_code.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Holds one helper whose callbacks write into the fixture's own fields, so a test posts a message
// and then reads what came out. GoogleTest builds a new fixture for each test, so the counts start
// from zero every time.
class CaptchaMessages : public ::testing::Test {
protected:
    SafeAuthHelper helper;
    // Results handed over by resultCallBack, in order of arrival; the size tells how many messages
    // were accepted.
    std::vector<NCLogin> passes;
    int retries = 0;
    QString shownUrl;

    // The order matters: the domain and bindKey both end up in the address, so they are set before
    // installCaptchaUrl() builds it.
    void SetUp() override
    {
        HttpContext::current().domain = [] { return QStringLiteral("http://127.0.0.1:18765"); };
        helper.bindKey = QStringLiteral("86-13900001111");
        helper.resultCallBack = [this](const NCLogin &p) { passes.push_back(p); };
        helper.retryCallBack = [this] { ++retries; };
        shownUrl = helper.installCaptchaUrl();
    }
    // The domain set in SetUp sits in the shared HttpContext and outlives the fixture, so it is
    // reset here.
    void TearDown() override { HttpContext::restoreDefaults(); }
    // As the cloud's page posts: the parameters as one JSON text.
    static QString json(const QString &parameters)
    {
        // The JSON is percent-encoded whole, so its quotes, braces and colons cannot be taken for
        // URL syntax.
        return QStringLiteral("orvaneh5://json-captcha/1?") + QString::fromUtf8(QUrl::toPercentEncoding(parameters));
    }
    void message(const QString &status, const QString &data = QStringLiteral("{}"))
    {
        helper.onInterceptOrvaneProtocolUrl(json(QStringLiteral("{\"status\":\"%1\",\"msg\":\"\",\"data\":%2}").arg(status, data)));
    }
    // Text of the box now on screen, or an empty string when there is none. A box with an
    // indicator is a loading ring, not a toast, and also counts as empty.
    static QString toast()
    {
        const auto &box = LoadingManager::currentBox();
        return box && !box->indicator ? box->text : QString();
    }
};

TEST_F(CaptchaMessages, AddressCarriesLanguageAndBindKey)
{
    // The host comes from the domain set in SetUp and the last parameter from the helper's
    // bindKey; the page path and the locale are added by installCaptchaUrl().
    EXPECT_EQ(shownUrl, QStringLiteral("http://127.0.0.1:18765/qtx-captcha/captcha.html?locale=zh-CN&bindKey=86-13900001111"));
}

// Sends the messages one after another to the same helper, so the order of the rows is part of the
// test.
TEST_F(CaptchaMessages, EachMessageGoesThroughTheSharedParser)
{
    struct Case {
        const char *name;
        QString text;
        // Running totals, not counts per row: after "success" the row expects 1 pass and still 1
        // retry, that retry coming from the row before it. A row inserted in the middle shifts the
        // totals of those below.
        size_t passes;
        int retries;
        bool shown;
        bool closed;
        QString toast;
    };
    // A success without a usable id asks for a retry and shows a toast, and so does data that
    // arrives as plain text instead of a map. Addresses with no callback id or another scheme
    // change nothing, even though they say cancel. Only a real cancel sets isClosed, and
    // captchaShown() stays true even then.
    const Case cases[] = {
        {"loading", json(QStringLiteral("{\"status\":\"loading\"}")), 0, 0, true, false, QString()},
        {"success without an id", json(QStringLiteral("{\"status\":\"success\",\"data\":{}}")), 0, 1, true, false,
         QStringLiteral("请重新进行滑动验证")},
        {"success", json(QStringLiteral("{\"status\":\"success\",\"msg\":\"ok\",\"data\":{\"id\":\"cap-9\"}}")), 1, 1, true, false,
         QString()},
        {"a second success counts too", json(QStringLiteral("{\"status\":\"success\",\"data\":{\"id\":\"cap-10\"}}")), 2, 1, true,
         false, QString()},
        {"data not a map", QStringLiteral("orvaneh5://captcha/1?status=success&data=%7B%22id%22%3A%22x%22%7D"), 2, 2, true, false,
         QStringLiteral("请重新进行滑动验证")},
        {"another function", QStringLiteral("orvaneh5://json-share/1?%7B%7D"), 2, 2, true, false, QStringLiteral("此功能入口暂未开放")},
        {"no callback id", QStringLiteral("orvaneh5://captcha?status=cancel"), 2, 2, true, false, QString()},
        {"another scheme", QStringLiteral("https://127.0.0.1:18765/captcha/1?status=cancel"), 2, 2, true, false, QString()},
        {"cancel", json(QStringLiteral("{\"status\":\"cancel\"}")), 2, 2, true, true, QString()},
        {"a second cancel", json(QStringLiteral("{\"status\":\"cancel\"}")), 2, 2, true, true, QString()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the toast of the row before; otherwise a row that expects none would read the old
        // text.
        LoadingManager::dismiss();
        helper.onInterceptOrvaneProtocolUrl(k.text);
        EXPECT_EQ(passes.size(), k.passes);
        EXPECT_EQ(retries, k.retries);
        EXPECT_EQ(helper.captchaShown(), k.shown);
        EXPECT_EQ(helper.isClosed, k.closed);
        EXPECT_EQ(toast(), k.toast);
    }
    // Stops here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(passes.size(), 2u);
    // The message carried only the id; the bind key was filled in from the helper.
    EXPECT_EQ(passes[0].bind_key, QStringLiteral("86-13900001111"));
    EXPECT_EQ(passes[0].captcha_id, QStringLiteral("cap-9"));
    EXPECT_EQ(passes[1].captcha_id, QStringLiteral("cap-10"));
    LoadingManager::dismiss();
}

// The same key gives a different address for each purpose: the scan links carry the key as code
// and end in the type or the environment, while the in-app case starts with a bare page path and
// has no host.
TEST(WeiXinAddresses, ScanLinksAndAppPaths)
{
    const QString bind = Auth3rdHelper::weiXinAuthUrlOrPath(QStringLiteral("k1"), WhereWxAuth::scanQrCodeBind);
    EXPECT_TRUE(bind.endsWith(QStringLiteral("&type=bind")));
    EXPECT_TRUE(bind.contains(QStringLiteral("/miniprogram-config/orvane-bind?code=k1&env=")));
    const QString login = Auth3rdHelper::weiXinAuthUrlOrPath(QStringLiteral("k1"), WhereWxAuth::scanQrCodeLoginRegister);
    // Ending in the environment value also proves that no type parameter follows it on the login
    // link, unlike the bind link.
    EXPECT_TRUE(login.endsWith(QStringLiteral("&env=") + IEnvironment::getWebEnvParam()));
    const QString reg = Auth3rdHelper::weiXinAuthUrlOrPath(QStringLiteral("k1"), WhereWxAuth::openAppRegisterIntl);
    EXPECT_TRUE(reg.startsWith(QStringLiteral("/pages/index/index?code=k1")));
    EXPECT_TRUE(reg.contains(QStringLiteral("&type=global_app_register")));
    EXPECT_TRUE(reg.endsWith(QStringLiteral("&app_type=retail")));
}

TEST(WeiXinQrPanel, CoversAndTipsByStatus)
{
    int refreshes = 0;
    // Starts with an empty key and status none, the state before any key has arrived.
    WeiXinAuthQRCode panel(WhereWxAuth::scanQrCodeLoginRegister, QString(), QRCodeStatus::none, [&] { ++refreshes; });
    EXPECT_FALSE(panel.showsQrImage());
    EXPECT_TRUE(panel.isSpinning()); // the loading ring turns until a key comes
    panel.setState(QStringLiteral("wx-key-1"), QRCodeStatus::success);
    EXPECT_TRUE(panel.showsQrImage());
    EXPECT_FALSE(panel.isSpinning());
    EXPECT_FALSE(panel.hasCover());
    // The panel's own address must be encodable as a QR picture, so an empty or unusable one fails
    // here.
    EXPECT_FALSE(WeiXinAuthQRCode::qrImage(panel._qrCodeUrl(), 200).isNull());
    panel.setState(QStringLiteral("wx-key-1"), QRCodeStatus::refuse);
    EXPECT_EQ(panel.coverTexts(), (QStringList{"验证失败", "请重新扫码"}));
    EXPECT_EQ(panel.tip(), QStringLiteral("您已取消此次授权"));
    panel.show();
    // The same point is clicked in both states, so only the status decides: after a refusal the
    // click refreshes (0 to 1), after a scan the count stays at 1.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_EQ(refreshes, 1);
    panel.setState(QStringLiteral("wx-key-1"), QRCodeStatus::didScan);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_EQ(refreshes, 1);
    // A bind panel reports an account already bound elsewhere through its own cover and tip. No
    // click follows, so it gets an empty refresh callback.
    WeiXinAuthQRCode bindPanel(WhereWxAuth::scanQrCodeBind, QStringLiteral("k"), QRCodeStatus::didBindOther, {});
    EXPECT_EQ(bindPanel.coverTexts().first(), QStringLiteral("绑定失败"));
    EXPECT_EQ(bindPanel.tip(), QStringLiteral("该微信已绑定其他账号，请登录该账号解绑后重新绑定"));
}

// The two-step row drawn at each step: the colour of the drawn lines, marker 1's check when done,
// marker 2's grey while ahead, and the labels by the dialog it tops.
TEST(StepIndicatorRow, MarkersLinesAndLabelsByStep)
{
    const QColor main = IColors::c_main_default();
    // Compares channel by channel, because antialiased edges blend the drawn colour with the white
    // behind it.
    const auto near = [](QColor a, QColor b, int tol) {
        return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol && std::abs(a.blue() - b.blue()) <= tol;
    };
    // Drawn on white, as in the dialogs.
    const auto draw = [](int step) {
        StepIndicator row(step, FromWhere::bindWeiXin);
        QImage img(row.size(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it must be filled before the render; the white
        // counts below also rely on this background.
        img.fill(Qt::white);
        row.render(&img);
        return img;
    };
    // Counts the pixels of a rectangle near a colour. QRect's right() and bottom() are the last
    // pixels inside, hence the <= bounds: a 25 by 25 marker gives 625 pixels.
    const auto count = [&](const QImage &img, const QRect &r, const QColor &c, int tol) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += near(img.pixelColor(x, y), c, tol) ? 1 : 0;
        return n;
    };
    const QImage one = draw(1);
    const QImage two = draw(2);
    ASSERT_EQ(one.size(), QSize(340, 60));
    // Fixed places in the 340 by 60 row, which is why the size is asserted first. The strip
    // between the markers is 7 high, so it catches the thin line without depending on its exact
    // row.
    const QRect marker1(38, 0, 25, 25), marker2(258, 0, 25, 25), between(120, 9, 60, 7);
    // Marker 1: the current step (white, main-colour digit) and then done (filled, white check).
    EXPECT_GT(count(one, marker1, main, 30), 0);
    // Of 625 pixels, a lone digit colours fewer than 150 while a filled disc colours more than
    // 250; the gap keeps the test clear of font differences.
    EXPECT_LT(count(one, marker1, main, 30), 150);
    EXPECT_GT(count(two, marker1, main, 30), 250);
    // Trimming 6 pixels from each side leaves the 13 by 13 middle, so the white corners outside
    // the disc are not mistaken for the check.
    EXPECT_GT(count(two, marker1.adjusted(6, 6, -6, -6), Qt::white, 30), 0) << "the check";
    // Marker 2: grey while ahead, main colour when current.
    EXPECT_EQ(count(one, marker2, main, 30), 0);
    EXPECT_GT(count(one, marker2, QColor(128, 128, 128), 30), 0);
    EXPECT_GT(count(two, marker2, main, 30), 0);
    // The lines between: grey at step 1, the main colour at step 2 (0.6 thick: compare their hue).
    const auto darkest = [](const QImage &img, const QRect &r) {
        // A line thinner than a pixel is mixed with white, so the darkest pixel found is the
        // closest to its real colour.
        QColor best = Qt::white;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y).lightness() < best.lightness())
                    best = img.pixelColor(x, y);
        return best;
    };
    const QColor lineOne = darkest(one, between), lineTwo = darkest(two, between);
    // White has equal channels too and would pass the grey test below, so a missing line has to be
    // ruled out first.
    EXPECT_NE(lineOne, QColor(Qt::white));
    EXPECT_LE(std::abs(lineOne.red() - lineOne.blue()), 8) << "grey";
    // Blending with white shrinks the differences between channels but leaves a hue; pure grey or
    // white would sum to about 0.
    EXPECT_GT(std::abs(lineTwo.red() - lineTwo.blue()) + std::abs(lineTwo.green() - lineTwo.blue()), 20) << "coloured";
    // Nothing left of marker 1 or right of marker 2.
    EXPECT_EQ(count(two, QRect(0, 9, 30, 7), Qt::white, 2), 30 * 7);
    EXPECT_EQ(count(two, QRect(300, 9, 40, 7), Qt::white, 2), 40 * 7);

    EXPECT_EQ(StepIndicator(1, FromWhere::bindWeiXin).secondLabel(), QStringLiteral("微信扫码绑定"));
    EXPECT_EQ(StepIndicator(2, FromWhere::userAcctLogOff).secondLabel(), QStringLiteral("注销完成"));
    // Without a known dialog the second label is empty.
    EXPECT_EQ(StepIndicator(1, FromWhere::none).secondLabel(), QString());
}

TEST(LoginTextFieldInput, FiltersByKeyboardAndLength)
{
    // The phone keyboard keeps digits only, while the password one keeps letters, space and
    // punctuation but drops the Chinese characters.
    EXPECT_EQ(LoginTextField::filtered(QStringLiteral("12a3b"), LoginKeyboard::phone), QStringLiteral("123"));
    EXPECT_EQ(LoginTextField::filtered(QStringLiteral("Ab 1!中文"), LoginKeyboard::visiblePassword), QStringLiteral("Ab 1!"));
    QString changed;
    LoginTextFieldArgs a;
    a.keyboard = LoginKeyboard::phone;
    a.maxLength = 15;
    a.onChange = [&](const QString &t) { changed = t; };
    LoginTextField phone(a);
    phone.show();
    phone.edit()->setFocus();
    QTest::keyClicks(phone.edit(), QStringLiteral("1234567890123456x"));
    EXPECT_EQ(phone.edit()->text(), QStringLiteral("123456789012345")); // a 16th digit is refused
    // The last reported text equals the field's text, so the refused keys left no longer value
    // with the listener.
    EXPECT_EQ(changed, QStringLiteral("123456789012345"));
    LoginTextFieldArgs c;
    c.key = QStringLiteral("suffixVCode");
    c.keyboard = LoginKeyboard::number;
    c.maxLength = 6;
    LoginTextField code(c);
    code.show();
    code.edit()->setFocus();
    QTest::keyClicks(code.edit(), QStringLiteral("12"));
    testkit::spin(5);
    EXPECT_FALSE(code.clearShown());
}

// The clear button: the grey circled cancel mark of 20 in a 42-wide box of the field's height, shown
// only while the field has focus and text (never on a code field); after use a password field has
// the focus again 0.1 s later.
TEST(LoginTextFieldInput, ClearButtonShowsWithFocusAndTextOnly)
{
    // The last column says whether the button may appear at all; the code field is the one that
    // never offers it.
    const struct {
        const char *key;
        LoginKeyboard keyboard;
        bool obscure;
        bool offered;
    } cases[] = {{"login_pwd", LoginKeyboard::visiblePassword, true, true},
                 {"prefixCCode", LoginKeyboard::phone, false, true},
                 {"suffixVCode", LoginKeyboard::number, false, false}};
    for (const auto &c : cases) {
        QWidget window;
        // A second widget to move the focus to, for the state with text but no focus.
        auto *away = new QLineEdit(&window);
        LoginTextFieldArgs a;
        a.key = QString::fromLatin1(c.key);
        a.keyboard = c.keyboard;
        a.obscure = c.obscure;
        a.maxLength = 18;
        // A marker that is not empty, so the later check for an empty string proves that clearing
        // really called onChange.
        QString changed = QStringLiteral("unset");
        a.onChange = [&changed](const QString &t) { changed = t; };
        auto *field = new LoginTextField(a, &window);
        field->move(0, 40);
        window.resize(400, 120);
        window.show();
        // hasFocus() is true only inside the active window, so the window is activated before the
        // focus is set.
        QApplication::setActiveWindow(&window);
        field->edit()->setFocus();
        testkit::spin(5);
        EXPECT_FALSE(field->clearShown()) << c.key; // focus, no text
        // Where the keyboard filters out letters, "12" remains, so the field has text in every
        // case.
        QTest::keyClicks(field->edit(), QStringLiteral("12ab"));
        testkit::spin(5);
        EXPECT_EQ(field->clearShown(), c.offered) << c.key;
        away->setFocus();
        testkit::spin(5);
        EXPECT_FALSE(field->clearShown()) << c.key; // text, no focus
        if (!c.offered)
            continue;
        field->edit()->setFocus();
        testkit::spin(5);
        QPushButton *clear = field->clearButton();
        ASSERT_TRUE(clear->isVisible()) << c.key;
        EXPECT_EQ(clear->width(), 42) << c.key;
        EXPECT_EQ(clear->height(), 56) << c.key;
        EXPECT_EQ(clear->iconSize(), QSize(20, 20)) << c.key;
        EXPECT_FALSE(clear->icon().isNull()) << c.key;
        QTest::mouseClick(clear, Qt::LeftButton);
        EXPECT_EQ(field->edit()->text(), QString()) << c.key;
        EXPECT_EQ(changed, QString()) << c.key;
        // Waits past the 0.1 s delay before the focus is checked.
        testkit::spin(150);
        EXPECT_TRUE(field->edit()->hasFocus()) << c.key;
        // The focus is back but the text is gone, so the button stays hidden.
        EXPECT_FALSE(field->clearShown()) << c.key;
    }
}

// A tap on the text logs, takes the focus 0.1 s later and asks for the touch keyboard again, the
// last only while the field can be edited.
TEST(LoginTextFieldInput, TapOnTheTextFocusesAndBringsTheKeyboardBack)
{
    // Kept so that the shared bridge can be given its own function back at the end.
    const auto keptRestore = KeyboardBridge::instance().restoreKeyboard;
    int restores = 0;
    // Stands in for the real keyboard call: counts the request and runs the continuation at once,
    // if there is one.
    KeyboardBridge::instance().restoreKeyboard = [&restores](const QString &, KeyboardBridge::Next next) {
        ++restores;
        if (next)
            next(0);
    };
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logs](const QString &line) { logs << line; });
    const struct {
        const char *name;
        bool readOnly;
        int restores;
    } cases[] = {{"editable", false, 1}, {"read-only", true, 0}};
    for (const auto &c : cases) {
        restores = 0;
        logs.clear();
        QWidget other;
        auto *away = new QLineEdit(&other);
        LoginTextFieldArgs a;
        a.keyboard = LoginKeyboard::phone;
        a.maxLength = 15;
        a.cellStatus = c.readOnly ? CellStatus::disable : CellStatus::enable;
        auto *field = new LoginTextField(a, &other);
        field->move(0, 40);
        other.resize(400, 120);
        other.show();
        QApplication::setActiveWindow(&other);
        // Puts the focus elsewhere first, so that focus on the field afterwards can only come from
        // the tap.
        away->setFocus();
        testkit::spin(5);
        QTest::mouseClick(field->edit(), Qt::LeftButton, {}, field->edit()->rect().center());
        testkit::spin(150);
        EXPECT_TRUE(logs.join(QLatin1Char('\n')).contains(QStringLiteral("提交:  onTap"))) << c.name;
        // A read-only field takes the focus as well; only the keyboard request is left out.
        EXPECT_TRUE(field->edit()->hasFocus()) << c.name;
        EXPECT_EQ(restores, c.restores) << c.name;
    }
    // The sink and the keyboard stub hold references to locals of this test, so both must be
    // replaced before it returns. The loop uses only EXPECT checks, which do not return early, so
    // these lines are reached even after a failure.
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(!qEnvironmentVariableIsEmpty("ORVANE_TEST_CONSOLE"));
    KeyboardBridge::instance().restoreKeyboard = keptRestore;
}

} // namespace
