/*
 * Builds the phone page as a fixed bar over a scrolling column: a card with the user and merchant,
 * then blocks of rows that open other pages. The constructor assembles it once through rebuild(),
 * which reads the see rights and lays out the blocks. Later changes of the operator or the
 * merchant reach only rebuildCard(), which refills a holder that keeps its place at the top of the
 * column. Changed rights therefore show in the rows only after another rebuild(). The row titles
 * double as object names, which is how item() finds them.
 */
#include "ui/pages/setting/home_mine/mobile_mine_page.h"

#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "router/router_arguments.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/setting/corp/corp_info_logic.h"
#include "ui/pages/setting/corp/corp_info_views.h"
#include "ui/pages/setting/home_mine/home_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pushes the page registered under key. Only the merchant switch passes a where of its own; the
// other jumps leave it at none.
void mineJump(const QString &key, FromWhere where = FromWhere::none)
{
    SendArguments args(key, ITransition::push, where);
    IRouter::jumpToNextPage(args);
}

// A line that reacts to a tap anywhere on it.
class MineTapLine : public QWidget {
public:
    std::function<void()> onTap;
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The tap counts on release and only while the pointer is still inside the line, so
        // dragging off it cancels the tap. An unset onTap makes the line inert.
        if (rect().contains(e->position().toPoint()) && onTap)
            onTap();
    }
};

} // namespace

MobileMinePage::MobileMinePage(std::function<void()> onlineAcctsOpened, QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("MobileMinePage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    UserInfoLogic::obtain();
    // Makes sure the hub's controller exists, with this page's notice if it is made here.
    HomeSettingLogic::obtain(onlineAcctsOpened);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *kefu = new ICustomButton({.text = QStringLiteral("客服"),
                                    .icon = IImage::assetSvg(QStringLiteral("icon_kefu"), {.size = QSizeF(20, 20)}),
                                    .backgroundColors = {Qt::transparent},
                                    .borderColor = QColor(Qt::transparent),
                                    .onTap = [] { openKeFu(); }});
    kefu->setObjectName(QStringLiteral("客服"));
    col->addWidget(BasePageBar::build({.backgroundColor = IColors::c_background(),
                                       .leadIconStyle = QStringLiteral("none"),
                                       .leadTailWidth = 80, // the icon and "客服" side by side
                                       .tailCallback = [](const QString &) { openKeFu(); },
                                       .tails = {kefu},
                                       .titleText = QStringLiteral("我的")},
                                      this));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the viewport's width; without it the body would keep its own preferred
    // size and the rows would not fill the screen.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("MineBody"));
    IWidgetUtil::fillBackground(body, IColors::c_background());
    scroll->setWidget(body);
    // The stretch of 1 gives the scroll area all height left below the bar.
    col->addWidget(scroll, 1);
    _list = new QVBoxLayout(body);
    _list->setContentsMargins(16, 12, 16, 20);
    _list->setSpacing(8);
    // Only the card follows the operator and the merchant; the sections stay as built.
    auto *later = new RebuildLater(this, [this] { rebuildCard(); });
    // Following starts before the first rebuild(), so rebuildCard() has to cope with a holder that
    // does not exist yet.
    if (UserInfoLogic *u = UserInfoLogic::obtain())
        later->follow({&u->curOperator});
    // The merchant's name is the one the merchant information loads and edits.
    if (CorpInfoLogic *corp = obtainCorpInfoLogic())
        later->follow({&corp->corpDetail});
    rebuild();
}

void MobileMinePage::openKeFu()
{
    const auto [info, link] = IAdCenter::instance().getWechatKeFuInfo();
    IAdCenter::toWebView(info.title, link);
}

// Searches the whole widget tree by object name, so it depends on rows, titles and buttons being
// named after their text. A row hidden for lack of a right is never created and gives nullptr.
QWidget *MobileMinePage::item(const QString &text) const { return findChild<QWidget *>(text); }
QStringList MobileMinePage::sectionTitles() const { return _titles; }
QList<QStringList> MobileMinePage::blocks() const { return _blocks; }

void MobileMinePage::rebuildCard()
{
    // The holder is null until rebuild() has made it, and the QPointer turns null again if it is
    // deleted, so a late change notice does no harm.
    if (!_cardHolder)
        return;
    QLayout *holder = _cardHolder->layout();
    // The old card has to leave first, or each change would stack another card in the holder.
    IWidgetUtil::clearLayout(holder);
    QWidget *body = _cardHolder;
    UserInfoLogic *user = UserInfoLogic::obtain();
    // Without a user controller the card is still drawn, from an empty Operator; the merchant name
    // below likewise falls back to an empty string.
    const Operator op = user ? user->curOperator() : Operator{};
    CorpInfoLogic *corp = obtainCorpInfoLogic();
    const QString corpName = corp ? corp->corpDetail().name : QString();

    auto *card = new QWidget(body);
    card->setObjectName(QStringLiteral("MineCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The "#MineCard" selector limits the white box to the card itself; a bare background rule
    // would also be inherited by the avatar, the texts and the button inside it.
    card->setStyleSheet(QStringLiteral("#MineCard { background: white; border-radius: 8px; }"));
    auto *cl = new QHBoxLayout(card);
    cl->setContentsMargins(16, 16, 16, 16);
    auto *avatar = new CircleAvatarCell({.size = 56,
                                         .image = op.avatar,
                                         .onTap = [] { mineJump(QStringLiteral("/mobile_user_info")); }},
                                        card);
    avatar->setObjectName(QStringLiteral("MineAvatar"));
    cl->addWidget(avatar);
    auto *right = new QVBoxLayout;
    auto *nameRow = new IArrowChooseCell({.title = op.operator_name,
                                          .onTap = [] { mineJump(QStringLiteral("/mobile_user_info")); },
                                          .showSeparator = true,
                                          .padding = QMargins(0, 8, 0, 8),
                                          .radius = 0},
                                         card);
    nameRow->setObjectName(QStringLiteral("MineUserName"));
    right->addWidget(nameRow);
    auto *corpLine = new MineTapLine(card);
    corpLine->setObjectName(QStringLiteral("MineCorpLine"));
    corpLine->onTap = [] {
        // Checked again at the tap, since the right may have changed after the card was drawn.
        if (AuthSetting::corpInfoSee())
            mineJump(QStringLiteral("/mobile_corp_info"));
    };
    auto *ll = new QHBoxLayout(corpLine);
    ll->setContentsMargins(0, 8, 0, 0);
    auto *corpText = new ICommonText(TextSet::normal(corpName), {.overflow = TextOverflow::ellipsis, .maxLines = 2}, corpLine);
    corpText->setObjectName(QStringLiteral("MineCorpName"));
    ll->addWidget(corpText, 1);
    // The arrow needs both a name and the right. While the merchant is not loaded the name is
    // empty and there is no arrow; the change of corpDetail then redraws the card with it.
    if (!corpName.isEmpty() && AuthSetting::corpInfoSee()) {
        auto *arrow = IImage::assetSvg(QStringLiteral("icon_arrow_right"), {.size = QSizeF(16, 16)}, corpLine);
        arrow->setObjectName(QStringLiteral("MineCorpArrow"));
        ll->addWidget(arrow);
    }
    auto *sw = new ICustomButton({.text = QStringLiteral("切换"), .width = 56, .height = 28, .onTap = [] {
                                      mineJump(QStringLiteral("/choose_corp"), FromWhere::settingSwitchCorporation);
                                  }},
                                 corpLine);
    sw->setObjectName(QStringLiteral("切换"));
    ll->addWidget(sw);
    right->addWidget(corpLine);
    cl->addLayout(right, 1);
    holder->addWidget(card);
}

// Starts from an empty column and reads the rights afresh. The card holder has to be in place
// before rebuildCard() is called, because that fills the holder's layout.
void MobileMinePage::rebuild()
{
    IWidgetUtil::clearLayout(_list);
    // Emptied together with the column; otherwise sectionTitles() and blocks() would report the
    // old sections in front of the new ones.
    _titles.clear();
    _blocks.clear();
    QWidget *body = _list->parentWidget();
    _cardHolder = new QWidget(body);
    _cardHolder->setObjectName(QStringLiteral("MineCardHolder"));
    auto *hl = new QVBoxLayout(_cardHolder);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    _list->addWidget(_cardHolder);
    rebuildCard();

    // One possible row of a block: shown is settled when the list is written, open runs on the
    // tap.
    struct MineRow {
        const char *title;
        bool shown;
        std::function<void()> open;
    };
    // Appends an optional title and then a block with the shown rows. The block is added even when
    // no row is shown, so blocks() keeps an empty list for it.
    auto section = [&](const QString &title, bool showTitle, const QList<MineRow> &rows) {
        if (showTitle) {
            auto *t = new ICommonText(TextSet::hint(title), {}, body);
            t->setObjectName(title);
            _list->addWidget(t);
            _titles << title;
        }
        auto *block = new QWidget(body);
        block->setObjectName(QStringLiteral("MineBlock"));
        block->setAttribute(Qt::WA_StyledBackground);
        block->setStyleSheet(QStringLiteral("#MineBlock { background: white; border-radius: 8px; }"));
        auto *bl = new QVBoxLayout(block);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(0);
        QStringList names;
        for (int i = 0; i < rows.size(); ++i) {
            if (!rows.at(i).shown)
                continue;
            const QString name = QString::fromUtf8(rows.at(i).title);
            // The separator goes by the position in the given list, hidden rows included: of four
            // rows, i = 2 gives 3 < 4 and a line, i = 3 gives 4 < 4 and none.
            auto *cell = new IArrowChooseCell({.title = name, .onTap = rows.at(i).open, .showSeparator = i + 1 < rows.size(), .radius = 8},
                                              block);
            cell->setObjectName(name);
            bl->addWidget(cell);
            names << name;
        }
        // Added for each block, while _titles grows only for a visible title, so the two lists do
        // not share indexes. With neither staff nor role rights but with the account right,
        // _blocks starts with an empty list and _titles with "账户".
        _blocks << names;
        _list->addWidget(block);
    };
    // Read once, so the title's condition and the rows' shown flags agree.
    const bool staff = AuthSetting::staffSee(), roles = AuthSetting::roleAuthSee();
    section(QStringLiteral("商户管理"), staff || roles,
            {{"员工管理", staff, [] { mineJump(QStringLiteral("/mobile_staff_manage")); }},
             {"角色权限", roles, [] { mineJump(QStringLiteral("/mobile_role_auth")); }}});
    // Without the right this section is skipped whole, block included: blocks() then has three
    // entries instead of four.
    if (AuthSetting::onlineAcctSee())
        section(QStringLiteral("账户"), true, {{"在线账户", true, [] { mineJump(QStringLiteral("/mobile_online_acct")); }}});
    const bool print = AuthSetting::printSetSee(), cashier = AuthSetting::cashierSetSee(),
               member = AuthSetting::memberSetSee(), general = AuthSetting::generalSetSee();
    section(QStringLiteral("设置"), print || cashier || member || general,
            {{"打印设置", print, [] { mineJump(QStringLiteral("/mobile_print_setting")); }},
             {"收银设置", cashier, [] { mineJump(QStringLiteral("/mobile_cashier_setting")); }},
             {"积分储值设置", member, [] { mineJump(QStringLiteral("/mobile_member_setting")); }},
             {"通用设置", general, [] { mineJump(QStringLiteral("/mobile_general_setting")); }}});
    section(QStringLiteral("帮助与支持"), true,
            {{"帮助中心", true,
              [] { CommonWebUrl::jumpToWebView(WebEntrance::helperCenter); }},
             {"关于我们", true, [] { mineJump(QStringLiteral("/about")); }}});
    // Takes the spare height on a tall screen, so the blocks stay together at the top instead of
    // being spread out.
    _list->addStretch(1);
}

void registerMobileMinePage(std::function<void()> onlineAcctsOpened)
{
    // The factory keeps its own copy of the notice, because it runs whenever the route is opened,
    // long after this function has returned.
    IBuildPage::registerPage(QStringLiteral("/mobile_mine"), [onlineAcctsOpened](const SendArguments &) { return new MobileMinePage(onlineAcctsOpened); });
}
