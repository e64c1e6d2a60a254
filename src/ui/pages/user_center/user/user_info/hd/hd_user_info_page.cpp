/*
 * Builds the desktop account page: a card with avatar and nickname, a card with phone, password
 * and WeChat state, and a bottom bar for deleting the account. The constructor creates the widgets
 * once; rebuild() then fills in the values from the logic's current operator, at the start and
 * after each change signal. The first show also starts one load of the operator's details, whose
 * result comes back by that same signal. Edits are not made here: the buttons pass the logic on to
 * the shared entry functions.
 */
#include "ui/pages/user_center/user/user_info/hd/hd_user_info_page.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "storage/user_storage.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_photos.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/user_center/user/user_info/common/user_info_entries.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/pages/user_center/user/user_info/common/user_info_widgets.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *userInfoEditIcon(const QString &name)
{
    auto *b = new QPushButton;
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // Rendered at 40 pixels but shown at 20, so the icon stays sharp on a screen with a scale
    // factor of 2.
    b->setIcon(QIcon(IImage::renderedSvg(QStringLiteral("icon_edit"), QSize(40, 40), IColors::c_text_gray())));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(32, 32);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return b;
}

// Starts empty: rebuild() supplies the changing values, so a new label of that kind needs a line
// there as well.
QLabel *userInfoValue(const QString &name)
{
    auto *l = new QLabel;
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: black; font-size: 15px;"));
    return l;
}

// A card with its heading.
QVBoxLayout *userInfoCard(QVBoxLayout *into, const QString &heading)
{
    QWidget *card = ucui::panel(QStringLiteral("userInfoCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 18, 24, 18);
    col->setSpacing(14);
    col->addWidget(ucui::title(heading, 17));
    into->addWidget(card);
    // Returns the column inside the card, not the card, so that callers add their rows below the
    // heading.
    return col;
}

// "caption   value ... trailing" in one row.
QHBoxLayout *userInfoRow(QVBoxLayout *into, const QString &caption, QLabel *value, QWidget *trailing)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel *c = ucui::caption(caption, 15);
    c->setFixedWidth(72);
    // setStyleSheet() replaces the whole text, so the colour is appended to what the caption
    // helper had set. The later colour wins and the other settings stay.
    c->setStyleSheet(c->styleSheet() + QStringLiteral(" color: rgba(0,0,0,0.6);"));
    row->addWidget(c);
    row->addWidget(value);
    // A row without a button may pass null here. The stretch that follows takes the spare width,
    // which keeps the value and its button next to the caption.
    if (trailing)
        row->addWidget(trailing);
    row->addStretch();
    into->addLayout(row);
    return row;
}

} // namespace

HDUserInfoPage::HDUserInfoPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDUserInfoPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    _logic = UserInfoLogic::obtain();
    // The logic opens the file picker through this hook, so the page has to set it before an
    // upload can start. The lambda captures nothing and stays callable after the page is gone.
    _logic->chooseAvatarFiles = [] { return IPhotoPicker::openFile(QStringLiteral("图片 (*.jpg *.png *.jpeg)")); };

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.titleText = QStringLiteral("账号信息");
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 20, 24, 20);
    body->setSpacing(16);

    QVBoxLayout *basic = userInfoCard(body, QStringLiteral("基本信息"));
    auto *basicRow = new QHBoxLayout;
    basicRow->setSpacing(48);
    auto *avatarCol = new QVBoxLayout;
    avatarCol->setSpacing(8);
    avatarCol->addWidget(ucui::caption(QStringLiteral("头像"), 15));
    // A holder of fixed size: rebuild() swaps the avatar inside it, and the layout around it does
    // not move.
    _avatarBox = new QWidget;
    _avatarBox->setFixedSize(56, 56);
    avatarCol->addWidget(_avatarBox);
    auto *upload = ucui::whiteButton(QStringLiteral("上传头像"), QStringLiteral("uploadAvatar"), 96, 32);
    connect(upload, &QPushButton::clicked, this, [this] {
        if (_logic)
            _logic->toModifyAvatar();
    });
    avatarCol->addWidget(upload);
    basicRow->addLayout(avatarCol);
    auto *nickCol = new QVBoxLayout;
    _nickname = userInfoValue(QStringLiteral("nickname"));
    auto *editNick = userInfoEditIcon(QStringLiteral("editNickname"));
    connect(editNick, &QPushButton::clicked, this, &HDUserInfoPage::_toModifyNickname);
    // This stretch and the one after the row share the spare height, which centres the nickname
    // beside the avatar column.
    nickCol->addStretch();
    auto *nickHolder = new QVBoxLayout;
    userInfoRow(nickHolder, QStringLiteral("昵称"), _nickname, editNick);
    nickCol->addLayout(nickHolder);
    nickCol->addStretch();
    basicRow->addLayout(nickCol);
    basicRow->addStretch();
    basic->addLayout(basicRow);

    QVBoxLayout *acct = userInfoCard(body, QStringLiteral("账号密码"));
    _phone = userInfoValue(QStringLiteral("phone"));
    auto *editPhone = userInfoEditIcon(QStringLiteral("editPhone"));
    connect(editPhone, &QPushButton::clicked, this, &HDUserInfoPage::_toModifyPhone);
    userInfoRow(acct, QStringLiteral("手机号"), _phone, editPhone);
    QLabel *stars = userInfoValue(QStringLiteral("password"));
    // The count is a constant, so the stars give no hint of the real password's length, and
    // rebuild() leaves this label alone.
    stars->setText(Helper::showStars(6));
    auto *editPwd = userInfoEditIcon(QStringLiteral("editPassword"));
    connect(editPwd, &QPushButton::clicked, this, &HDUserInfoPage::_toModifyPassword);
    userInfoRow(acct, QStringLiteral("密码"), stars, editPwd);
    _weiXin = userInfoValue(QStringLiteral("weiXin"));
    // Created without text, as the caption depends on the binding state and is set in rebuild().
    _wxButton = ucui::whiteButton(QString(), QStringLiteral("weiXinButton"), 88, 30);
    connect(_wxButton, &QPushButton::clicked, this, &HDUserInfoPage::_toHandleWeiXin);
    userInfoRow(acct, QStringLiteral("微信"), _weiXin, _wxButton);

    body->addStretch();
    col->addLayout(body, 1);

    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("userInfoBottom"));
    IWidgetUtil::fillBackground(bottom, Qt::white);
    bottom->setFixedHeight(64);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(24, 0, 24, 0);
    bottomRow->addStretch();
    _destroy = ucui::redTextButton(QStringLiteral("账号注销"), QStringLiteral("destroyAccount"), 112, 40);
    connect(_destroy, &QPushButton::clicked, this, &HDUserInfoPage::_destroyUserAccount);
    bottomRow->addWidget(_destroy);
    col->addWidget(bottom);
    // Must come after the bar was added to the page's layout: making a widget visible while it has
    // no parent would open it as a window of its own. For the demo login the bar is hidden, and
    // with it the way to delete the account.
    bottom->setVisible(!UserStorage::isDemo());

    // At once: only the texts and the picture change, the buttons stay.
    connect(&_logic->curOperator, &RxBase::changed, this, &HDUserInfoPage::rebuild);
    _logic->installOpenWeiXinAppOnTap();
    // The signal reports later changes only, so the first fill has to be called directly.
    rebuild();
}

void HDUserInfoPage::showEvent(QShowEvent *)
{
    // Qt sends a show event each time a hidden page comes back. The flag limits the load to the
    // first one in the page's lifetime.
    if (_shown)
        return;
    _shown = true;
    // After the first frame, as the shown operator may be older than the interval.
    QTimer::singleShot(0, this, [this] {
        // The timer has this as its context, so it does not fire for a destroyed page. The logic
        // can go separately and is checked when the timer fires.
        if (_logic)
            _logic->loadOperatorDetailInfo(false);
    });
}

void HDUserInfoPage::rebuild()
{
    if (!_logic)
        return;
    const Operator &op = _logic->curOperator();
    // The avatar is replaced, not updated. Deleting a child also takes it out of its parent, so
    // the box never holds two. The first call relies on the pointer being null.
    delete _avatar;
    CircleAvatarCellArgs a;
    a.size = 56;
    a.image = op.avatar;
    _avatar = new CircleAvatarCell(a, _avatarBox);
    // The box has no layout, so the position is set by hand; the 56 has to agree with the cell
    // size above and the box size in the constructor.
    _avatar->setGeometry(0, 0, 56, 56);
    // A child added to a parent that is already visible stays hidden until it is shown, which is
    // the case for each rebuild after the first show.
    _avatar->show();
    _nickname->setText(op.operator_name);
    _phone->setText(_logic->showPhone());
    // Label and button read the same flag and must stay opposite: when bound, the label says 已绑定
    // and the button offers 解除绑定; otherwise they say 未绑定 and 绑定.
    _weiXin->setText(op.bind_weixin ? QStringLiteral("已绑定") : QStringLiteral("未绑定"));
    _wxButton->setText(op.bind_weixin ? QStringLiteral("解除绑定") : QStringLiteral("绑定"));
}

QString HDUserInfoPage::nicknameText() const { return _nickname->text(); }
QString HDUserInfoPage::phoneText() const { return _phone->text(); }
QString HDUserInfoPage::weiXinText() const { return _weiXin->text(); }

void HDUserInfoPage::_toModifyNickname() { userinfoentry::toModifyNickname(_logic); }
void HDUserInfoPage::_toModifyPhone() { userinfoentry::toModifyPhone(_logic, false); }
void HDUserInfoPage::_toModifyPassword() { userinfoentry::toModifyPassword(_logic, false); }
// One handler serves both captions of the button, so the choice between binding and unbinding is
// not made on this page but in the entry function.
void HDUserInfoPage::_toHandleWeiXin() { userinfoentry::toHandleWeiXin(_logic, false); }
void HDUserInfoPage::_destroyUserAccount() { userinfoentry::destroyUserAccount(_logic, false); }
