#pragma once
// Pieces the user-centre dialogs and pages share: the inset dialog page, the white panel with its
// close bar, the buttons, the caption rows and the SMS-code field over the shared countdown.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

class LoginTextField;
class Navigator;
class UserInfoLogic;
enum class NestNavID;

namespace ucui {

// A transparent page holding content between insets of `inset` of its width on both sides,
// vertically centred (or stretched to the page's height with fill).
class InsetPage : public QWidget {
    Q_OBJECT
public:
    InsetPage(QWidget *content, double inset, bool fill = false, QWidget *parent = nullptr);
    QWidget *content() const { return _content; }

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QWidget *_content;
    double _inset;
    bool _fill;
};

// Fills host with a nested navigator of `height` (objectName name) started on firstRoute, centred
// between insets of 0.2 of the width: the frame of the desktop step dialogs.
Navigator *stepDialogNavigator(QWidget *host, NestNavID id, const QString &name, const QString &firstRoute, int height);

// A white panel with rounded corners (its objectName is name).
QWidget *panel(const QString &name, QWidget *parent = nullptr);
// The close icon of a dialog bar (objectName "close").
QPushButton *closeButton(std::function<void()> onTap);
// A bar with an optional title at the left and, with onClose, the close icon at the right.
QWidget *closeBar(const QString &title, std::function<void()> onClose);
QLabel *title(const QString &text, int px = 20);
QLabel *caption(const QString &text, int px = 15, bool medium = false);
QPushButton *mainButton(const QString &text, const QString &name, int width, int height);
QPushButton *whiteButton(const QString &text, const QString &name, int width, int height);
QPushButton *redTextButton(const QString &text, const QString &name, int width, int height);
// The resend control over the controller's countdown (taps only while it reads 60).
QPushButton *vCodeSuffix(UserInfoLogic *logic, std::function<void()> onSend);
// The SMS-code field: digits, at most 6, with the resend control as its 150-wide suffix; it shows
// and keeps (trimmed) the controller's code text `code`.
LoginTextField *vCodeField(UserInfoLogic *logic, QString UserInfoLogic::*code, QWidget *suffix, int horizontalMargin = 0);
LoginTextField *vCodeField(UserInfoLogic *logic, QString UserInfoLogic::*code, std::function<void()> onSend,
                           int horizontalMargin = 0);
// The eye of a password field ("old", "new" or "sure"; objectName "eye_" + which): a tap toggles
// the controller's flag of that kind, and the icon follows the flag.
QPushButton *passwordSuffix(UserInfoLogic *logic, const QString &which);
// A password field of the change form (objectName "field_" + which) over the controller's text of
// that kind, stored trimmed; obscured while its flag is false, with suffix at its end.
LoginTextField *passwordField(UserInfoLogic *logic, const QString &which, QWidget *suffix);
// "手机号：" and the controller's showPhone, following curOperator.
QLabel *phoneLine(UserInfoLogic *logic, const QString &caption, int px, QWidget *parent = nullptr);

} // namespace ucui
