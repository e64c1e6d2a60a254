#include "api_center/model/user/login_helper.h"

#include "common/utils/mine_log_util.h"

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
    default: return 0;
    }
}
