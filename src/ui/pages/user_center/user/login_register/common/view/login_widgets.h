#pragma once
// Small pieces the entry pages share: titles, buttons, the agreement row, the send-code button
// and the back bar of the login navigator.
#include "ui/base/rx.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"

class LoginRegisterLogic;
class PopArguments;

namespace loginui {

QLabel *title(const QString &text, int px, QWidget *parent = nullptr);
QPushButton *primaryButton(const QString &text, const QString &name);
QPushButton *outlinedButton(const QString &text, const QString &name);
QPushButton *textButton(const QString &text, const QString &name, const QString &color, int px = 16);
// "没有账号？去注册" style: plain text then a link in the main colour, one tap target.
QPushButton *linkRow(const QString &plain, const QString &link, const QString &name);
// The tick and the agreement links; tick is the square check box (objectName "agree").
// boxSize: 20 (LoginHelper::checkBoxSize) on the desktop views, the check box's own 22 on phone pages.
QWidget *agreementRow(bool ticked, std::function<void(bool)> onTick, QWidget *trailing = nullptr, int boxSize = 20);
// A tapped agreement run: a "privacy-" tag opens the privacy agreement, a "user-" tag the user agreement.
void openAgreement(const QString &text, const QString &tag);
// The 24 x 24 eye of a password field: "icon_show_password" while shown, else "icon_hide_password".
QPushButton *eyeButton(bool shown, std::function<void()> onTap);
void setEyeShown(QPushButton *eye, bool shown);
// An outlined button with a 24 x 24 picture before its text.
QPushButton *iconButton(const QString &text, const QString &name, const QString &icon, int width = 140);
// "获取验证码" while the countdown is idle, else "N秒后重新发送"; taps only while idle.
QPushButton *sendCodeButton(LoginRegisterLogic *logic, std::function<void()> onSend);
// The same over any countdown (60: idle), e.g. the user centre's.
QPushButton *sendCodeButton(Rx<int> &countDown, std::function<void()> onSend, int px = 16);
// The country-code chooser's answer: a chosen, non-empty code goes to apply.
std::function<void(const PopArguments &)> ccodeChosen(std::function<void(const QString &)> apply);
// Hides the keyboard and opens the country-code panel over owner; the chosen code goes to apply
// while owner lives. isNeedStore: whether the choice is kept for the next start.
void openCCodeChooser(QWidget *owner, bool isNeedStore, std::function<void(const QString &)> apply);
// The six-digit code field ("suffixVCode", number keyboard) with the send-code button as suffix.
LoginTextFieldArgs codeFieldArgs(LoginRegisterLogic *logic, const QString &initialText,
                                 std::function<void(const QString &)> onChange, std::function<void()> onSend);
// The white bar of the login navigator's pages: back pops the login navigator.
QWidget *backBar(std::function<void()> onBack = {});

} // namespace loginui
