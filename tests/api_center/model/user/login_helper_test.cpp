/*
 * Checks the input rules of the login forms, the login record handed between pages and the numbers
 * behind the QR code states. Each validator returns a CheckResult whose first part is the verdict
 * and whose second is the message, empty when the input passes. The results depend on shared
 * state, namely the reserved phone list and the current language with its tables, so the tests
 * that change either put it back before they end.
 */
#include "api_center/model/user/login_helper.h"
#include "common/i18n/i18n_text.h"

#include <gtest/gtest.h>

namespace {

// The reserved list is set on LoginHelper itself and would outlive a test, so each case sets it
// afresh and drops it again with std::nullopt.
struct LoginHelperReserved : ::testing::Test {
    void SetUp() override { LoginHelper::setReservedPhonesForTest(QStringList{QStringLiteral("10000000001")}); }
    void TearDown() override { LoginHelper::setReservedPhonesForTest(std::nullopt); }
};

TEST_F(LoginHelperReserved, PhoneRules)
{
    // The length of 11 is asked of country code 86 and not of 852: ten digits fail with the first
    // and pass with the second. A reserved number passes with 86 and is refused with 852.
    const struct {
        const char *phone;
        const char *ccode;
        const char *message; // "" = valid
    } cases[] = {
        {"", "86", "手机号码不能为空"},
        {"", "852", "手机号码不能为空"},
        {"13800000000", "86", ""},
        {"1380000000", "86", "请输入11位手机号码"},
        {"138000000001", "86", "请输入11位手机号码"},
        {"1380000000", "852", ""},
        {"61234567", "852", ""},
        {"10000000001", "86", ""},
        {"10000000001", "852", "请选择正确的国家或地区代码"},
    };
    for (const auto &c : cases) {
        const CheckResult r = LoginHelper::isValidPhone(QString::fromUtf8(c.phone), QString::fromUtf8(c.ccode));
        // An empty message stands for valid: its first character is the terminating zero, so
        // *c.message == 0 gives the expected verdict.
        EXPECT_EQ(r.first, *c.message == 0) << c.phone << " " << c.ccode;
        EXPECT_EQ(r.second, QString::fromUtf8(c.message)) << c.phone << " " << c.ccode;
    }
}

TEST(LoginHelperCheck, CodeRules)
{
    // 12a456 and 12 456 already have the right length of six, so it is their characters that fail
    // them.
    const struct {
        const char *code;
        const char *message;
    } cases[] = {
        {"", "验证码不能为空"},   {"12a456", "验证码只能为数字"}, {"12 456", "验证码只能为数字"},
        {"１２３４５６", "验证码只能为数字"}, // full-width digits are not digits here
        {"12345", "请输入6位验证码"}, {"123456", ""},
    };
    for (const auto &c : cases) {
        const CheckResult r = LoginHelper::isValidVCode(QString::fromUtf8(c.code));
        EXPECT_EQ(r.first, *c.message == 0) << c.code;
        EXPECT_EQ(r.second, QString::fromUtf8(c.message)) << c.code;
    }
}

TEST(LoginHelperCheck, PasswordRules)
{
    // The limits are inclusive: 8 and 18 characters pass, 7 and 19 do not. Login asks only that
    // the password is not empty, so "1" passes there; register_ has its own wording, and forget
    // and modify share the other.
    const QString seven = QStringLiteral("abc1234");
    const QString eight = QStringLiteral("abc12345");
    const QString eighteen = QString(18, QLatin1Char('a'));
    const QString nineteen = QString(19, QLatin1Char('a'));
    const QString reg = QStringLiteral("密码必须是数字和字母的组合，且长度为8-18位");
    const QString other = QStringLiteral("新密码必须是数字和字母的组合，且长度为8-18位");
    const struct {
        QString password;
        CheckPwdFrom from;
        QString message;
    } cases[] = {
        {QString(), CheckPwdFrom::login, QStringLiteral("密码不能为空")},
        {QString(), CheckPwdFrom::register_, QStringLiteral("密码不能为空")},
        {QStringLiteral("1"), CheckPwdFrom::login, QString()},
        {seven, CheckPwdFrom::login, QString()},
        {seven, CheckPwdFrom::register_, reg},
        {seven, CheckPwdFrom::forget, other},
        {eight, CheckPwdFrom::register_, QString()},
        {eighteen, CheckPwdFrom::modify, QString()},
        {nineteen, CheckPwdFrom::register_, reg},
        {nineteen, CheckPwdFrom::forget, other},
        {nineteen, CheckPwdFrom::modify, other},
    };
    for (const auto &c : cases) {
        const CheckResult r = LoginHelper::isValidPassword(c.password, c.from);
        EXPECT_EQ(r.first, c.message.isEmpty()) << c.password.toStdString();
        EXPECT_EQ(r.second, c.message) << c.password.toStdString();
    }
}

// The messages follow the language like every displayed text.
TEST(LoginHelperCheck, MessagesGoThroughTheTranslation)
{
    // The Chinese text itself is the key of the table, so a message without an entry, such as the
    // empty phone one below, stays Chinese.
    I18nText::registerTable("en_US", {{"密码不能为空", "Password required"}, {"验证码只能为数字", "Digits only"}});
    I18nText::setLocale("en", "US");
    EXPECT_EQ(LoginHelper::isValidPassword(QString(), CheckPwdFrom::login).second, QStringLiteral("Password required"));
    EXPECT_EQ(LoginHelper::isValidVCode(QStringLiteral("12a456")).second, QStringLiteral("Digits only"));
    EXPECT_EQ(LoginHelper::isValidPhone(QString(), QStringLiteral("86")).second, QStringLiteral("手机号码不能为空"));
    // Tables and locale are global; left in English they would change the messages that other
    // tests compare.
    I18nText::clearTables();
    I18nText::setLocale("zh", "CN");
}

TEST(UserLoginSendRecord, JsonNeverHoldsThePassword)
{
    UserLoginSend send = UserLoginSend::make(UserEnterWay::loginRegisterOfPhoneVCode, QStringLiteral("86"));
    send.userAcct.phone = QStringLiteral("13800000000");
    send.userAcct.password = QStringLiteral("Pw!4471-secret");
    const Json j = send.toJson();
    EXPECT_EQ(j.dump(), R"({"userAcct":{"phone":"13800000000","email":"","ccode":"86"},"way":"loginRegisterOfPhoneVCode",)"
                        R"("userAcctType":"phone","isCanBack":true,"idToken":"","wechatCode":"","unionId":""})");
    // Searches the whole text, so the password would be found under any key, not just its own.
    EXPECT_EQ(QString::fromStdString(j.dump()).contains(send.userAcct.password), false);
    // The account's own map has all four keys.
    EXPECT_EQ(send.userAcct.toJson().dump(), R"({"phone":"13800000000","email":"","password":"Pw!4471-secret","ccode":"86"})");
    // Handed to a page as its argument, the route's log reads the same form, without the password.
    const IParamsPtr asArgument = std::make_shared<UserLoginSend>(send);
    EXPECT_EQ(asArgument->toJson(), j);
    EXPECT_EQ(asArgument->typeName(), QStringLiteral("UserLoginSend"));
}

TEST(QrCodeStatusNumbers, EachValueCarriesItsNumber)
{
    // The numbers follow no sequence, with -1, a gap at 4 and 9999, so a value's position in the
    // enum cannot stand in for them.
    const std::pair<QRCodeStatus, int> rows[] = {
        {QRCodeStatus::error, 0},        {QRCodeStatus::expire, -1}, {QRCodeStatus::didScan, 1},
        {QRCodeStatus::refuse, 2},       {QRCodeStatus::didBindOther, 3}, {QRCodeStatus::success, 5},
        {QRCodeStatus::none, 9999},
    };
    for (const auto &[status, number] : rows)
        EXPECT_EQ(qrCodeStatusNumber(status), number) << enumName(status).toStdString();
    EXPECT_EQ(enumText(WhereWxAuth::openAppBind), QStringLiteral("WhereWxAuth.openAppBind"));
}

} // namespace
