/*
 * Checks what a user types on the sign-in and account pages and picks the type of verification
 * code to ask for. Each check returns at the first condition that fails, so the order of the
 * conditions decides which message is shown. The phone check relies on the reserved numbers, which
 * are read from the app settings on each call unless a test has put its own list in place.
 */
#include "api_center/model/user/login_helper.h"

#include "common/config_center/app_settings.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

namespace {

// Returned by reference so that the test setter can assign to the same object reservedPhones
// reads.
std::optional<QStringList> &reservedOverride()
{
    static std::optional<QStringList> phones;
    return phones;
}

} // namespace

QStringList LoginHelper::reservedPhones()
{
    // A set but empty list still wins over the setting and reserves no number; nullopt brings the
    // setting back.
    if (reservedOverride())
        return *reservedOverride();
    QStringList out;
    const Json phones = Check::checkListValue(AppSettings::value("reserved_phones"));
    for (const Json &p : phones)
        out << Check::checkStringValue(p);
    return out;
}

void LoginHelper::setReservedPhonesForTest(const std::optional<QStringList> &phones) { reservedOverride() = phones; }

CheckResult LoginHelper::isValidPhone(const QString &phone, const QString &ccode)
{
    if (phone.isEmpty())
        return {false, iTr(QStringLiteral("手机号码不能为空"))};
    // The length rule belongs to code 86 alone: a number of 10 characters fails with "86" and
    // passes this line with "1".
    if (ccode == QLatin1String("86") && phone.size() != 11)
        return {false, iTr(QStringLiteral("请输入11位手机号码"))};
    if (reservedPhones().contains(phone) && ccode != QLatin1String("86"))
        return {false, iTr(QStringLiteral("请选择正确的国家或地区代码"))};
    return {true, QString()};
}

CheckResult LoginHelper::isValidVCode(const QString &code)
{
    if (code.isEmpty())
        return {false, iTr(QStringLiteral("验证码不能为空"))};
    // Comparing with '0' to '9' keeps out digits of other scripts, which QChar::isDigit would
    // accept.
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {false, iTr(QStringLiteral("验证码只能为数字"))};
    // Comes after the digit test, so "12a" is told about digits and "123" about the length.
    if (code.size() < 6)
        return {false, iTr(QStringLiteral("请输入6位验证码"))};
    return {true, QString()};
}

CheckResult LoginHelper::isValidPassword(const QString &password, CheckPwdFrom from)
{
    if (password.isEmpty())
        return {false, iTr(QStringLiteral("密码不能为空"))};
    if (from == CheckPwdFrom::login)
        return {true, QString()};
    if (password.size() >= 8 && password.size() <= 18)
        return {true, QString()};
    // The password is refused either way from here on; from only picks the wording.
    if (from == CheckPwdFrom::register_)
        return {false, iTr(QStringLiteral("密码必须是数字和字母的组合，且长度为8-18位"))};
    return {false, iTr(QStringLiteral("新密码必须是数字和字母的组合，且长度为8-18位"))};
}

int LoginHelper::fetchType(UserEnterWay way)
{
    const auto logged = [](const char *line, int type) {
        MineLogUtil::log(QString::fromUtf8(line) + QString::number(type));
        return type;
    };
    switch (way) {
    case UserEnterWay::loginRegisterOfPhoneVCode: return logged("发送登录/注册的验证码：", 4);
    case UserEnterWay::registerOfPhone: return logged("发送注册的验证码：", 1);
    case UserEnterWay::bindWechat: return logged("发送绑定三方账号的验证码：", 0);
    case UserEnterWay::exModifyPhone: return logged("发送修改手机/邮箱的验证码：", 3);
    case UserEnterWay::exForgetPassword: return logged("发送忘记密码/设置密码的验证码：", 2);
    case UserEnterWay::exLogoff: return logged("发送注销账号的验证码：", 5);
    // Ways not listed share the number 0 with bindWechat but leave no log line.
    default: return 0;
    }
}
