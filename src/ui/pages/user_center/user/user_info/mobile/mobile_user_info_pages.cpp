/*
 * Builds the phone pages of the account area from a few shared helpers: a column with a back bar,
 * a scrolling list and full-width buttons. Each page obtains the UserInfoLogic controller first,
 * since its fields and labels are made from it, and holds it through a QPointer that is tested
 * before later use. Taps run from a button to a small page method and on to the controller, which
 * is handed a callback for the page's next step, such as popping the route. The account page
 * instead redraws its rows whenever the controller's operator changes. Nothing can be opened by
 * route until registerMobileUserInfoPages has run.
 */
#include "ui/pages/user_center/user/user_info/mobile/mobile_user_info_pages.h"

#include "common/helper_center/call_context.h"
#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/wx_util.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "storage/user_storage.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/login_widgets.h"
#include "ui/pages/user_center/user/user_info/common/user_info_entries.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/pages/user_center/user/user_info/common/user_info_widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A drag on the list hides the keyboard, once per press.
class DragHidesKeyboard : public QObject {
public:
    using QObject::QObject;

protected:
    // Only watches: the result comes from the base class, so presses, moves and wheel turns still
    // reach the list. Movement is measured from the press as horizontal plus vertical distance.
    // With a start distance of 10, a press at (100, 200) moved to (104, 207) gives 4 + 7 = 11 and
    // counts as a drag.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            _pressedAt = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            // A new press arms the filter again, otherwise only the first drag would hide the
            // keyboard.
            _dragging = false;
        } else if (event->type() == QEvent::MouseMove && !_dragging) {
            auto *move = static_cast<QMouseEvent *>(event);
            if ((move->buttons() & Qt::LeftButton) &&
                (move->globalPosition().toPoint() - _pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
                _dragging = true;
                IKeyboard::hide();
            }
        } else if (event->type() == QEvent::Wheel) {
            // A wheel turn has no press before it, so it hides the keyboard without the distance
            // test or the once-per-press flag.
            IKeyboard::hide();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPoint _pressedAt;
    bool _dragging = false;
};

// The page's background and its column (bar over list).
QVBoxLayout *mobileUcColumn(QWidget *page, const QString &name)
{
    // The name is also the style sheet's selector, which keeps the background from spreading to
    // the page's child widgets.
    page->setObjectName(name);
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(name, IColors::c_background().name()));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    return col;
}

// The page bar with the back arrow and the title.
QWidget *mobileUcBar(const QString &title, std::optional<QColor> barBackground, QWidget *page)
{
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = title;
    bar.backgroundColor = barBackground;
    return IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, page);
}

// The scrolling list of a page; content receives the column its rows go in.
QScrollArea *mobileUcList(bool dragHidesKeyboard, QVBoxLayout **content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("mobileUcList"));
    // The body follows the viewport's width; without this it would keep its own size and the rows
    // would not stretch across the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("mobileUcBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#mobileUcBody { background: transparent; }"));
    scroll->setWidget(body);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    if (dragHidesKeyboard) {
        // The body covers the viewport: its presses and moves are the list's drags.
        auto *filter = new DragHidesKeyboard(scroll);
        scroll->viewport()->installEventFilter(filter);
        body->installEventFilter(filter);
    }
    auto *col = new QVBoxLayout(body);
    // Only top and bottom are padded here, so rows that need side margins bring their own 20.
    col->setContentsMargins(0, 20, 0, 20);
    col->setSpacing(16);
    *content = col;
    return scroll;
}

// The standard phone page: the page bar with the back arrow and the title over a scrolling body.
QVBoxLayout *mobileUcPage(QWidget *page, const QString &name, const QString &title, bool dragHidesKeyboard = false,
                          std::optional<QColor> barBackground = std::nullopt)
{
    QVBoxLayout *col = mobileUcColumn(page, name);
    col->addWidget(mobileUcBar(title, barBackground, page));
    QVBoxLayout *content = nullptr;
    // The stretch of 1 gives the list the height left under the bar.
    col->addWidget(mobileUcList(dragHidesKeyboard, &content), 1);
    return content;
}

// Starts from the 200 by 46 main button and lifts its width limits, so the layout can stretch it
// across the page while the height stays as made.
QPushButton *mobileUcWideButton(const QString &text, const QString &name)
{
    QPushButton *b = ucui::mainButton(text, name, 200, 46);
    b->setMinimumWidth(0);
    b->setMaximumWidth(QWIDGETSIZE_MAX);
    return b;
}

// Puts the button in a row of its own to give it margins. In a column with the usual spacing of
// 16, the row's top margin of 20 leaves 16 + 20 = 36 above the button.
void mobileUcAddButton(QVBoxLayout *content, QWidget *b)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 20, 20, 0);
    row->addWidget(b);
    content->addLayout(row);
}

// Debounced as the phone pages' buttons are, with the keyboard hidden first.
void mobileUcOnTap(QPushButton *b, const QString &mark, std::function<void()> action)
{
    // The button is the connection's context, so the connection ends with it. The mark and the
    // action are copied into the handler because both outlive this call.
    QObject::connect(b, &QPushButton::clicked, b, [mark, action] {
        IDebounce::debounce(
            [action] {
                IKeyboard::hide();
                action();
            },
            mark);
    });
}

// The 20 at the sides lines the text up with the code field and the button below it.
QLabel *mobileUcPhoneLine(UserInfoLogic *logic)
{
    QLabel *l = ucui::phoneLine(logic, QStringLiteral("手机号："), 16);
    l->setContentsMargins(20, 0, 20, 0);
    return l;
}

} // namespace

// ---- account page ----

MobileUserInfoPage::MobileUserInfoPage(QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *col = mobileUcColumn(this, QStringLiteral("MobileUserInfoPage"));
    col->addWidget(mobileUcBar(QStringLiteral("账号信息"), std::nullopt, this));
    QVBoxLayout *content = nullptr;
    col->addWidget(mobileUcList(false, &content), 1);
    _logic = UserInfoLogic::obtain();
    // The controller has no file dialog of its own here; the page supplies one limited to jpg, png
    // and jpeg, for use when the avatar is changed.
    _logic->chooseAvatarFiles = [] { return IPhotoPicker::openFile(QStringLiteral("图片 (*.jpg *.png *.jpeg)")); };
    // Each row sits in a holder of its caption's name; rebuild puts a new row in it.
    const QList<QStringList> groups = {{QStringLiteral("昵称"), QStringLiteral("头像")},
                                       {QStringLiteral("手机号"), QStringLiteral("密码"), QStringLiteral("微信")},
                                       {QStringLiteral("账号注销")}};
    // Rows inside a group touch, as the box has no spacing, while the groups stand 16 apart
    // through the content column's spacing.
    for (const QStringList &group : groups) {
        // A demo login gets no deletion holder. rebuild() still asks for that row, finds no holder
        // and skips it, so the condition is needed only here.
        if (group.first() == QLatin1String("账号注销") && UserStorage::isDemo())
            continue;
        auto *box = new QVBoxLayout;
        box->setSpacing(0);
        for (const QString &caption : group) {
            auto *holder = new QWidget;
            // This name is the key by which row() and rebuild() find the holder, for example
            // "row_微信". The raw caption is used, not its translation, so a caption changed here
            // must be changed in rebuild() as well.
            holder->setObjectName(QStringLiteral("row_") + caption);
            auto *one = new QVBoxLayout(holder);
            one->setContentsMargins(0, 0, 0, 0);
            box->addWidget(holder);
        }
        content->addLayout(box);
    }
    content->addStretch();
    auto *logout = ucui::redTextButton(iTr(QStringLiteral("退出登录")), QStringLiteral("logout"), 200, 46);
    logout->setMaximumWidth(QWIDGETSIZE_MAX);
    connect(logout, &QPushButton::clicked, this, [] {
        ICommonAlertViewArgs a;
        a.title = iTr(QStringLiteral("温馨提醒"));
        a.message = iTr(QStringLiteral("确定退出登录吗"));
        // The logout runs from the alert's right button; tapping the page's own button only asks.
        a.rightOnTap = [] { LoginCenter::instance().loginReminder.logout(); };
        ICommonAlertView::show(a);
    });
    // Fixed under the list: it stays at the bottom however long the list grows.
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 0, 20, 20);
    bottom->addWidget(logout);
    col->addLayout(bottom);

    // At once: the rows follow the operator.
    connect(&_logic->curOperator, &RxBase::changed, this, &MobileUserInfoPage::rebuild);
    _logic->installOpenWeiXinAppOnTap();
    // The connection above reports later changes only, so the first set of rows is made by hand.
    rebuild();
}

// Loads the details on the first show only; coming back from a pushed page does not load again.
// The zero timer puts the request off until control is back in the event loop, and with the page
// as its context it is dropped if the page goes first.
void MobileUserInfoPage::showEvent(QShowEvent *)
{
    if (_shown)
        return;
    _shown = true;
    QTimer::singleShot(0, this, [this] {
        if (_logic)
            _logic->loadOperatorDetailInfo(false);
    });
}

// The empty name matches any cell, and only the holder's direct children are searched. The result
// is null when the holder does not exist, as for deletion in a demo login. Don't keep the pointer,
// because rebuild() replaces the cell.
IArrowChooseCell *MobileUserInfoPage::row(const QString &caption) const
{
    QWidget *holder = findChild<QWidget *>(QStringLiteral("row_") + caption);
    return holder ? holder->findChild<IArrowChooseCell *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// A missing row and a cell without a value view both give an empty string, so the caller cannot
// tell them apart.
QString MobileUserInfoPage::rowText(const QString &caption) const
{
    IArrowChooseCell *cell = row(caption);
    return cell && cell->valueView() ? cell->valueView()->plainText() : QString();
}

// Searches the cell at any depth, because the picture is handed over as the cell's mark and need
// not be its direct child.
CircleAvatarCell *MobileUserInfoPage::avatar() const
{
    IArrowChooseCell *cell = row(QStringLiteral("头像"));
    return cell ? cell->findChild<CircleAvatarCell *>() : nullptr;
}

// Makes new cells for the rows instead of updating the old ones. The holders stay, so the order
// and grouping set up by the constructor are kept however often this runs.
void MobileUserInfoPage::rebuild()
{
    if (!_logic)
        return;
    const Operator &op = _logic->curOperator();
    // The tap handlers capture this guarded pointer and not the page, so they can tell when the
    // controller is gone.
    QPointer<UserInfoLogic> logic = _logic;
    const auto place = [this](const QString &caption, IArrowChooseCellArgs a) {
        QWidget *holder = findChild<QWidget *>(QStringLiteral("row_") + caption);
        if (!holder)
            return;
        if (IArrowChooseCell *old = row(caption)) {
            // It may be delivering the tap that led here.
            old->hide();
            // Detached at once, so that row() finds only the new cell, while the deletion itself
            // waits for the event loop and lets a running tap handler finish.
            old->setParent(nullptr);
            old->deleteLater();
        }
        // Square corners let the touching rows of a group read as one block.
        a.radius = 0;
        auto *cell = new IArrowChooseCell(std::move(a), holder);
        holder->layout()->addWidget(cell);
    };
    // The separator is asked for only on rows with another below them in the group: nickname,
    // phone and password. The last row of each group goes without.
    place(QStringLiteral("昵称"), {.title = QStringLiteral("昵称"), .content = op.operator_name,
                                 .onTap = [logic] { userinfoentry::toModifyNickname(logic); }, .showSeparator = true});
    CircleAvatarCellArgs picture;
    picture.size = 40;
    picture.image = op.avatar;
    place(QStringLiteral("头像"), {.title = QStringLiteral("头像"), .mark = new CircleAvatarCell(picture),
                                 .onTap = [logic] { if (logic) logic->toModifyAvatar(); }});
    // The number is passed as content and "未绑定" as the hint, which stands in when showPhone()
    // gives nothing.
    place(QStringLiteral("手机号"), {.title = iTr(QStringLiteral("手机号")),
                                  .content = _logic->showPhone(),
                                  .hintText = iTr(QStringLiteral("未绑定")),
                                  .onTap = [logic] { userinfoentry::toModifyPhone(logic, true); }, .showSeparator = true});
    // No content is ever passed, so this row shows its hint whether or not a password exists.
    place(QStringLiteral("密码"), {.title = iTr(QStringLiteral("密码")), .hintText = iTr(QStringLiteral("去设置")),
                                 .onTap = [logic] { userinfoentry::toModifyPassword(logic, true); }, .showSeparator = true});
    // The binding state travels as the hint and not as content: bind_weixin true gives "已绑定",
    // false gives "未绑定".
    place(QStringLiteral("微信"), {.title = iTr(QStringLiteral("微信")),
                                 .hintText = op.bind_weixin ? QStringLiteral("已绑定") : QStringLiteral("未绑定"),
                                 .onTap = [logic] { userinfoentry::toHandleWeiXin(logic, true); }});
    place(QStringLiteral("账号注销"), {.title = QStringLiteral("账号注销"),
                                   .onTap = [logic] { userinfoentry::destroyUserAccount(logic, true); }});
}

// ---- password ----

MobileModifyPasswordPage::MobileModifyPasswordPage(QWidget *parent) : QWidget(parent)
{
    // Must come before _layoutBody(), which builds the three fields and their suffix buttons from
    // the controller.
    _logic = UserInfoLogic::obtain();
    QVBoxLayout *col = mobileUcColumn(this, QStringLiteral("MobileModifyPasswordPage"));
    col->addWidget(_layoutTitle());
    col->addWidget(_layoutBody(), 1);
}

// The bar is painted white here; the other pages in this group pass no colour for theirs.
QWidget *MobileModifyPasswordPage::_layoutTitle() { return mobileUcBar(QStringLiteral("修改密码"), QColor(Qt::white), this); }

QWidget *MobileModifyPasswordPage::_layoutBody()
{
    QVBoxLayout *content = nullptr;
    QScrollArea *list = mobileUcList(true, &content);
    // 36 above the rows (with the body's 20), 10 between them, 36 more before the button.
    content->setSpacing(0);
    content->addSpacing(16);
    // Building this array creates the three fields, and its order is the order on screen.
    const std::pair<QString, LoginTextField *> rows[] = {
        {QStringLiteral("原密码"), _layoutOldPassword()},
        {QStringLiteral("新密码"), _layoutNewPassword()},
        {QStringLiteral("确认密码"), _layoutSurePassword()},
    };
    bool first = true;
    for (const auto &[caption, field] : rows) {
        // The gap goes before each row but the first, so three rows get two gaps and nothing is
        // added to the space above or below them.
        if (!first)
            content->addSpacing(10);
        first = false;
        auto *line = new QHBoxLayout;
        line->setContentsMargins(20, 0, 20, 0);
        line->setSpacing(10);
        // Caption and field share the width 3 to 8. On a page 360 wide, 360 - 40 of margins - 10
        // of spacing leaves 310, so about 85 goes to the caption and 225 to the field, as far as
        // their own size limits allow.
        line->addWidget(ucui::caption(caption, 16, true), 3);
        line->addWidget(field, 8);
        content->addLayout(line);
    }
    content->addSpacing(36);
    auto *buttonRow = new QHBoxLayout;
    // No top margin, unlike mobileUcAddButton(): the 36 added just above is already the whole gap.
    buttonRow->setContentsMargins(20, 0, 20, 0);
    buttonRow->addWidget(_layoutButton());
    content->addLayout(buttonRow);
    content->addStretch();
    return list;
}

LoginTextField *MobileModifyPasswordPage::_layoutOldPassword()
{
    return ucui::passwordField(_logic, QStringLiteral("old"), _passwordSuffix(QStringLiteral("old")));
}

LoginTextField *MobileModifyPasswordPage::_layoutNewPassword()
{
    return ucui::passwordField(_logic, QStringLiteral("new"), _passwordSuffix(QStringLiteral("new")));
}

LoginTextField *MobileModifyPasswordPage::_layoutSurePassword()
{
    return ucui::passwordField(_logic, QStringLiteral("sure"), _passwordSuffix(QStringLiteral("sure")));
}

// The suffix button gets the same key as the field it sits in ("old", "new" or "sure"); a
// different key would tie it to another field.
QPushButton *MobileModifyPasswordPage::_passwordSuffix(const QString &which) { return ucui::passwordSuffix(_logic, which); }

QPushButton *MobileModifyPasswordPage::_layoutButton()
{
    QPushButton *sure = mobileUcWideButton(iTr(QStringLiteral("确定")), QStringLiteral("sure"));
    // Works by matching text: if the main button's style stops containing exactly "border-radius:
    // 6px", nothing is replaced and the corners keep their old radius.
    sure->setStyleSheet(sure->styleSheet().replace(QStringLiteral("border-radius: 6px"), QStringLiteral("border-radius: 8px")));
    mobileUcOnTap(sure, QString(), [this] { _onTapSure(); });
    return sure;
}

// Looks the field up by object name, "field_" plus the key, so "old" is found as "field_old". An
// unknown key gives null.
LoginTextField *MobileModifyPasswordPage::field(const QString &which) const
{
    return findChild<LoginTextField *>(QStringLiteral("field_") + which);
}

// The page does not pop by itself; the pop is handed to the controller as a callback, so the page
// stays open until that is called.
void MobileModifyPasswordPage::_onTapSure()
{
    if (_logic)
        _logic->toModifyPassword([] { IRouter::pop(); });
}

// ---- phone ----

MobileModifyPhonePage::MobileModifyPhonePage(QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *content = mobileUcPage(this, QStringLiteral("MobileModifyPhonePage"), QStringLiteral("更换手机号"), true);
    // Needed before _layoutPhone(), which reads the current country code for its prefix.
    _logic = UserInfoLogic::obtain();
    _phone = _layoutPhone();
    content->addWidget(_phone);
    _code = _layoutVCode();
    content->addWidget(_code);
    // Debounced as the bind page's button is: by the standard button's own debounce.
    QPointer<MobileModifyPhonePage> self(this);
    _sure = new ICustomButton({.text = QStringLiteral("确定"), .height = 46, .onTap = [self] {
                                   IKeyboard::hide();
                                   if (self)
                                       self->_onTapSure();
                               }});
    _sure->setObjectName(QStringLiteral("sure"));
    mobileUcAddButton(content, _sure);
    content->addStretch();
    // Keeps the shown prefix in step with the controller's code, so the picker's callback need not
    // touch the field.
    connect(&_logic->ccode, &RxBase::changed, this, [this] {
        if (_logic)
            _phone->setPrefixText(QStringLiteral("+") + _logic->ccode());
    });
}

LoginTextField *MobileModifyPhonePage::_layoutPhone()
{
    QPointer<UserInfoLogic> logic = _logic;
    LoginTextFieldArgs phone;
    phone.key = QStringLiteral("prefixCCode");
    // Only the starting text: a code of 86 shows as "+86", and later changes arrive through the
    // constructor's connection.
    phone.prefixText = QStringLiteral("+") + _logic->ccode();
    phone.keyboard = LoginKeyboard::phone;
    phone.maxLength = 15;
    phone.hint = iTr(QStringLiteral("请输入手机号"));
    phone.margin = QMargins(20, 0, 20, 0);
    // Each edit is written to the controller without the spaces around it, so the number is
    // already there when the code is requested or the change confirmed.
    phone.onChange = [logic](const QString &t) {
        if (logic)
            logic->bindLoginSend.userAcct.phone = t.trimmed();
    };
    phone.prefixTap = [this, logic] {
        MineLogUtil::log(QStringLiteral("点击切换地区代码"));
        IKeyboard::hide();
        // A page of its own from the bottom, which also stores the code as the default.
        IRouter::jumpToNextPage(ChooseCCodePage::arguments(true, ITransition::present), NestNavID::appMain,
                                CallContext::guard(this, [logic](const PopArguments &r) {
                                    // The picker can close without a choice, and then the result
                                    // is empty; the typed pointer is tested too before the code is
                                    // read from it.
                                    const auto *pop = r.paramsAs<ChooseCCodeSendPop>();
                                    if (logic && !r.isEmpty && pop)
                                        logic->chooseModifyPhoneCCode(pop->ccode);
                                }));
    };
    return new LoginTextField(phone);
}

LoginTextField *MobileModifyPhonePage::_layoutVCode() { return ucui::vCodeField(_logic, &UserInfoLogic::vCode, _vCodeSuffix(), 20); }

QPushButton *MobileModifyPhonePage::_vCodeSuffix() { return ucui::vCodeSuffix(_logic, [this] { _toSendVCode(); }); }

// Goes straight to the controller, without the registration check that the deletion page makes
// first.
void MobileModifyPhonePage::_toSendVCode()
{
    if (_logic)
        _logic->sendModifyPhoneVCode();
}

void MobileModifyPhonePage::_onTapSure()
{
    if (_logic)
        _logic->toModifyPhone([] { IRouter::pop(); });
}

// ---- WeChat binding ----

MobileBindWxPage::MobileBindWxPage(QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *content = mobileUcPage(this, QStringLiteral("MobileBindWxPage"), QStringLiteral("绑定微信"));
    // The phone line and the code field below are both made from the controller, so it is obtained
    // before them.
    _logic = UserInfoLogic::obtain();
    content->addWidget(mobileUcPhoneLine(_logic));
    _code = _layoutVCode();
    content->addWidget(_code);
    // The standard button's own debounce (mark "绑定") is what holds a second tap within the
    // second; a default-mark debounce inside it would record a mark of its own over the
    // button's, so that each layer let the next tap through and a double tap asked for two keys.
    QPointer<MobileBindWxPage> self(this);
    _bind = new ICustomButton({.text = QStringLiteral("绑定"), .height = 46, .onTap = [self] {
                                   IKeyboard::hide();
                                   if (self)
                                       self->_toNextBind();
                               }});
    _bind->setObjectName(QStringLiteral("bind"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 20, 20, 0);
    row->addWidget(_bind);
    content->addLayout(row);
    content->addStretch();
}

LoginTextField *MobileBindWxPage::_layoutVCode()
{
    return ucui::vCodeField(_logic, &UserInfoLogic::vCode, _vCodeSuffix(), 20);
}

QPushButton *MobileBindWxPage::_vCodeSuffix()
{
    return ucui::vCodeSuffix(_logic, [this] { _toSendVCode(); });
}

void MobileBindWxPage::_toSendVCode()
{
    if (_logic)
        _logic->sendBindVCode();
}

// The callback holds a guarded pointer because the page may have closed by the time the controller
// calls it; the authorisation step is then skipped.
void MobileBindWxPage::_toNextBind()
{
    if (!_logic)
        return;
    QPointer<MobileBindWxPage> self(this);
    _logic->toNextBind([self] {
        if (self)
            self->_toOpenWeiXinAuth();
    });
}

// Asks whether WeChat is installed before leaving the page. A failed query counts the same as a
// missing WeChat: nothing is popped and nothing is sent.
void MobileBindWxPage::_toOpenWeiXinAuth()
{
    QPointer<UserInfoLogic> logic = _logic;
    QPointer<MobileBindWxPage> self(this);
    WxApi::checkIsInstallWechat([logic, self](const WxAnswer &installed) {
        // Without WeChat the page stays and the key is kept.
        if (installed.failed() || !installed.value || !logic)
            return;
        // Pops only while this page still exists; if it had closed during the query, the pop would
        // take some other page off.
        if (self)
            IRouter::pop();
        // Runs even when the page has gone, since it needs only the controller and the key stored
        // there.
        logic->sendOpenWeiXinAppOnTap(logic->qrCodeKey);
    });
}

// ---- deletion ----

MobileLogOffPage::MobileLogOffPage(QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *content = mobileUcPage(this, QStringLiteral("MobileLogOffPage"), QStringLiteral("注销账号"));
    _logic = UserInfoLogic::obtain();
    content->addWidget(mobileUcPhoneLine(_logic));
    _code = _layoutVCode();
    content->addWidget(_code);
    // Debounced as the bind page's button is: by the standard button's own debounce.
    QPointer<MobileLogOffPage> self(this);
    _logOff = new ICustomButton({.text = QStringLiteral("注销"), .height = 46, .onTap = [self] {
                                     IKeyboard::hide();
                                     if (self)
                                         self->_toLogOffAccount();
                                 }});
    _logOff->setObjectName(QStringLiteral("logOff"));
    mobileUcAddButton(content, _logOff);
    content->addStretch();
}

// Bound to logOffVCode, while the phone and WeChat pages share vCode, so a code typed there does
// not turn up here.
LoginTextField *MobileLogOffPage::_layoutVCode() { return ucui::vCodeField(_logic, &UserInfoLogic::logOffVCode, _vCodeSuffix(), 20); }

QPushButton *MobileLogOffPage::_vCodeSuffix()
{
    // takeVCodeTap() decides whether this tap counts; when it returns false, not even the
    // registration check starts.
    return ucui::vCodeSuffix(_logic, [this] {
        if (_logic && _logic->takeVCodeTap())
            _toSendVCode();
    });
}

void MobileLogOffPage::_toSendVCode()
{
    // Captures the controller and not the page, so a check that ends after the page has closed can
    // still go on to send the code.
    QPointer<UserInfoLogic> logic = _logic;
    _checkAccountPhoneExist([logic] {
        if (logic)
            logic->sendLogOffVCode();
    });
}

void MobileLogOffPage::_checkAccountPhoneExist(std::function<void()> registered)
{
    if (_logic)
        _logic->checkAccountPhoneExist(std::move(registered));
}

// The input check is the gate: cancelUserAccount() is reached only when checkLogOffInput() returns
// true.
void MobileLogOffPage::_toLogOffAccount()
{
    if (_logic && _logic->checkLogOffInput())
        _todoCancelAccount();
}

void MobileLogOffPage::_todoCancelAccount()
{
    // A static method is passed, so the callback carries no pointer to the page and needs no
    // guard.
    if (_logic)
        _logic->cancelUserAccount(&MobileLogOffPage::_logOffSuccess);
}

void MobileLogOffPage::_logOffSuccess()
{
    // The stored login is cleared before the view opens, so it is already gone if the program is
    // quit from there.
    UserStorage::clearLoginInfo();
    MobileLogOffSuccessView::show();
}

MobileLogOffSuccessView::MobileLogOffSuccessView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileLogOffSuccessView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileLogOffSuccessView { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 40);
    col->setSpacing(16);
    col->addWidget(ucui::closeBar(QStringLiteral("注销账号"), {}));
    // This stretch and the equal one below the text share the spare height, which centres the
    // picture and its line between the bar and the exit button.
    col->addStretch();
    auto *picture = new QLabel;
    picture->setPixmap(IImage::renderedSvg(QStringLiteral("icon_logoff"), QSize(96, 96)));
    col->addWidget(picture, 0, Qt::AlignHCenter);
    auto *done = new QLabel(QStringLiteral("申请注销成功"));
    done->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.6); font-size: 16px;"));
    col->addWidget(done, 0, Qt::AlignHCenter);
    col->addStretch();
    QPushButton *exit = ucui::redTextButton(QStringLiteral("退出软件"), QStringLiteral("exit"), 220, 44);
    connect(exit, &QPushButton::clicked, this, [] { Helper::manualExit(); });
    col->addWidget(exit, 0, Qt::AlignHCenter);
}

// The view is made without a parent and handed to the alert helper, whose route is returned to the
// caller.
Route *MobileLogOffSuccessView::show() { return iShowCommonAlert(new MobileLogOffSuccessView); }

// Each factory ignores its arguments and returns a new page without a parent. The strings are the
// keys these pages are opened by, so a renamed route must be changed at its callers too.
void registerMobileUserInfoPages()
{
    IBuildPage::registerPage(QStringLiteral("/mobile_user_info"), [](const SendArguments &) { return new MobileUserInfoPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_modify_password"),
                             [](const SendArguments &) { return new MobileModifyPasswordPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_modify_phone"), [](const SendArguments &) { return new MobileModifyPhonePage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_bind_wx"), [](const SendArguments &) { return new MobileBindWxPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_logOff"), [](const SendArguments &) { return new MobileLogOffPage(); });
}
