#pragma once
// "/login_register": under a bar of the window's own buttons, the intro picture on the left and
// the login navigator on the right.
#include <QWidget>

class Navigator;

class LoginRegisterPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginRegisterPage(QWidget *parent = nullptr);
    Navigator *loginNavigator() const { return _nav; }
    QWidget *appBar() const { return _bar; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *_bar;
    QWidget *_intro;
    Navigator *_nav;
};

// Puts the real pages of the sign-in road (and the account pages built so far) in the route table.
void registerLoginRegisterPages();
