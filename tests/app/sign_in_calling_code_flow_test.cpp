// A shop owner whose phone is not a mainland one (+852) signs in by password on the real sign-in
// page against the demo sandbox: the code chosen on the code page is kept, and the login sends
// the kept code, so the cloud finds the account.
#include "../ui/pages/user_center/sign_in_fixture.h"
#include "pictures.h"

#include "api_center/net/open_calls.h"
#include "common/utils/i_encrypt.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/picker/address/index_code_list.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/hd/hd_login_view.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Plays one password sign-in from the chosen code to the main frame, at two window sizes. The
// account is first made by direct HTTP calls to the test cloud; after that signInAt works through
// the widgets, as a user would. Each step waits for what the step before it leaves behind: the
// stored code, the closed code page, the prefix text, then the route. The outcome is read from the
// login request that the cloud recorded, not only from the page that shows.
const QString kHkPhone = QStringLiteral("61234567");
const QString kHkPassword = QStringLiteral("Hk-pass-852");

class SignInCallingCodeFlow : public signintest::SignInFixture {
protected:
    void SetUp() override
    {
        SignInFixture::SetUp();
        installDialogViews(); // the code page opens as a half-screen dialog, as the start-up has it
    }

    // The account as the cloud holds it after its owner registered with +852.
    void registerHongKongAccount()
    {
        // The captcha is issued for this key, here "852-61234567", and the SMS request carries the
        // same string as bind_key.
        const std::string bind = "852-" + kHkPhone.toStdString();
        const std::string captcha = demo.issueCaptcha(bind);
        // Both callbacks append here, so the size tells which answer has come: 1 after the SMS
        // call, 2 after the registration. The second request starts only after the first answer,
        // which keeps got[0] and got[1] in that order.
        std::vector<ResponseData> got;
        const QString base = QString::fromStdString(cloud.baseUrl());
        Http().request(base + "/v1/user/sms/vcode/send", [&](const ResponseData &r) { got.push_back(r); },
                       {.data = Json{{"ccode", "852"}, {"phone", toStd(kHkPhone)}, {"type", 1}, {"bind_key", bind},
                                     {"captcha_id", captcha}}});
        ASSERT_TRUE(testkit::waitUntil([&] { return got.size() == 1; }));
        ASSERT_EQ(got[0].code, BackCode::success) << got[0].msg.toStdString();
        Http().request(base + "/v1/user/account/register", [&](const ResponseData &r) { got.push_back(r); },
                       {.data = Json{{"ccode", "852"},
                                     {"phone", toStd(kHkPhone)},
                                     {"password", toStd(IEncrypt::encryptAesEncode(kHkPassword, kHkPhone))},
                                     {"vcode", toStd(signintest::kDemoSms)}}});
        ASSERT_TRUE(testkit::waitUntil([&] { return got.size() == 2; }));
        ASSERT_EQ(got[1].code, BackCode::success) << got[1].msg.toStdString();
        // The record read at the end starts after the registration calls.
        cloud.clearRequests();
    }

    // Looks the view up afresh on each call and gives null when the window holds none, so callers
    // wait for it first.
    HDLoginView *login() const { return window->findChild<HDLoginView *>(); }
    // Clicks at a point in the widget's own coordinates; the code list needs this because its rows
    // are found by position, not as child widgets.
    void press(QWidget *w, QPoint at)
    {
        advance(10);
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        testkit::spin(20);
    }
    void typeInto(LoginTextField *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        tap(field->edit());
        QTest::keyClicks(field->edit(), text);
        testkit::spin(20);
    }
    // Lets a page transition finish before the grab. The width in the name keeps the two tests'
    // pictures apart, as in sign_in_calling_code_1366_1_code_page.png.
    void shoot(const QString &step)
    {
        testkit::spin(IBuildPage::kTransitionMs + 50);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        const QString file = QStringLiteral("sign_in_calling_code_%1_%2.png").arg(window->width()).arg(step);
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + QLatin1Char('/') + file)) << file.toStdString();
    }

    void signInAt(QSize size);
};

void SignInCallingCodeFlow::signInAt(QSize size)
{
    registerHongKongAccount();
    // A failed ASSERT returns only from the helper it stands in, so the caller has to stop by
    // itself.
    if (HasFatalFailure())
        return;
    window->resize(size);
    main->setGeometry(QRect(QPoint(0, 0), size));
    ASSERT_TRUE(waitRoute(QStringLiteral("/login_register")));
    ASSERT_TRUE(testkit::waitUntil([&] { return login() != nullptr && login()->isVisible(); }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    if (QPushButton *way = login()->findChild<QPushButton *>(QStringLiteral("wayPassword")); way && way->isVisible())
        tap(way);

    // The code page, opened from the phone field's prefix; the owner looks for 852 and taps it.
    ASSERT_NE(login()->phoneField()->prefix(), nullptr);
    tap(login()->phoneField()->prefix());
    ChooseCCodePage *codes = nullptr;
    // The predicate also stores the page it finds, for the lookups below.
    ASSERT_TRUE(testkit::waitUntil([&] { return (codes = window->findChild<ChooseCCodePage *>()) && codes->isVisible(); }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    auto *search = codes->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    tap(search);
    QTest::keyClicks(search, QStringLiteral("852"));
    testkit::spin(50);
    auto *list = codes->findChild<IndexCodeList *>(QStringLiteral("ccodeList"));
    ASSERT_NE(list, nullptr);
    // Stays -1 when nothing matches. Comparing the end of the code accepts both "852" and "+852";
    // with several matches the last one wins.
    int row = -1;
    for (int i = 0; i < list->rows().size(); ++i)
        if (list->rows()[i].code.endsWith(QStringLiteral("852")))
            row = i;
    ASSERT_GE(row, 0) << "852 is among the codes found";
    shoot(QStringLiteral("1_code_page"));
    int first = -1, last = -1; // the row's band on screen, below its section's header
    for (int y = 0; y < list->viewport()->height(); ++y)
        if (list->rowAt(y) == row) {
            first = first < 0 ? y : first;
            last = y;
        }
    ASSERT_GE(first, 0);
    press(list->viewport(), QPoint(list->viewport()->width() / 2, (first + last) / 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return UserStorage::getCCode() == QStringLiteral("852"); }))
        << "the chosen code is kept before the sign-in";
    // A page already destroyed and one merely hidden both count as closed.
    ASSERT_TRUE(testkit::waitUntil([&] {
        auto *page = window->findChild<ChooseCCodePage *>();
        return !page || !page->isVisible();
    }));
    settle();
    // Typing starts only once the field shows the new code, which is checked apart from the stored
    // value.
    ASSERT_TRUE(testkit::waitUntil([&] { return login() && login()->phoneField()->prefix()->text() == QStringLiteral("+852"); }));

    typeInto(login()->phoneField(), kHkPhone);
    typeInto(login()->passwordField(), kHkPassword);
    auto *agree = login()->findChild<ICheckBox *>(QStringLiteral("agree"));
    ASSERT_NE(agree, nullptr);
    if (!agree->isSelected())
        tap(agree);
    agree = login()->findChild<ICheckBox *>(QStringLiteral("agree")); // the tick builds the box again
    ASSERT_TRUE(agree && agree->isSelected());
    shoot(QStringLiteral("2_typed"));
    tap(login()->findChild<QPushButton *>(QStringLiteral("login")));
    ASSERT_TRUE(waitRoute(QStringLiteral("/common_tab"), 15000)) << toast().toStdString();
    const auto sent = cloud.lastRequest("/v1/user/auth/login");
    ASSERT_TRUE(sent);
    // Code and phone travel as separate fields: "852" without a plus, and the number without its
    // prefix.
    EXPECT_EQ(sent->json()["ccode"], "852");
    EXPECT_EQ(sent->json()["phone"], toStd(kHkPhone));
    // A second login request, such as a repeat, would fail here even if the sign-in succeeded.
    EXPECT_EQ(cloud.requestCount("/v1/user/auth/login"), 1u);
    const QString base = QString::fromStdString(cloud.baseUrl());
    // Waits until no call to this cloud is open, so the last picture is not taken while answers
    // are pending.
    ASSERT_TRUE(testkit::waitUntil([&base] { return HttpCalls::open(base) == 0; }, 8000));
    shoot(QStringLiteral("3_signed_in"));
}

// GoogleTest builds a new fixture object for each test, so each size registers the account and
// signs in from the start.
TEST_F(SignInCallingCodeFlow, AHongKongPhoneSignsInWithTheCodeChosenOnThePage) { signInAt({1366, 768}); }

TEST_F(SignInCallingCodeFlow, AHongKongPhoneSignsInOnALargeScreen) { signInAt({1920, 1080}); }

} // namespace
