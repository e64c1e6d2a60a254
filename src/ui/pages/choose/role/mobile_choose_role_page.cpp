/*
 * Lets a phone user pick one role from a paged list. The page owns a ChooseRoleLogic and paints
 * the rows straight from its data; a tap only changes the chosen id, and the change signal makes
 * the list redraw with the check mark moved. The confirm button in the bar pops the page with the
 * chosen role as its result, while the leading button pops it without one.
 */
#include "ui/pages/choose/role/mobile_choose_role_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// At most two lines, the second cut with an ellipsis.
void drawRoleName(QPainter &p, const QRect &r, const QString &text)
{
    TextBlock::rowText(TextSet::normal(text, {.color = IColors::c_text_title()}), QString(), 2).paint(p, QRectF(r), true);
}

} // namespace

MobileChooseRolePage::MobileChooseRolePage(const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _logic(new ChooseRoleLogic(arguments, this))
{
    setObjectName(QStringLiteral("MobileChooseRolePage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileChooseRolePage { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("选择角色"));
    bar.leadIconStyle = arguments.transition == ITransition::present ? LeadIconStyle::close : LeadIconStyle::back;
    bar.tails = {NavBarItem{QStringLiteral("sure"), iTr(QStringLiteral("确定"))}};
    bar.tailCallback = [this](const QString &tag) {
        if (tag == QStringLiteral("sure"))
            sure();
    };
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));

    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    ra.itemExtent = kRowHeight;
    ra.emptyWidget = [] { return new IEmptyView(); };
    ra.onRefresh = [this] { _logic->load(true); };
    ra.onLoading = [this] { _logic->loadMore(); };
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        // The painter may be asked for an index that the current rows no longer have, for instance
        // after a reload brought fewer.
        if (i < 0 || i >= _logic->roles().size())
            return;
        const Json &role = _logic->roles()[i];
        p.fillRect(r, Qt::white);
        // The 56 pixels on the right keep the name clear of the check icon: in a row 360 wide
        // starting at x 0, the name ends at 303 and the icon takes 319 to 342.
        drawRoleName(p, r.adjusted(16, 2, -56, -2), ChooseRoleLogic::shownName(role));
        const int64_t id = Check::checkIntValue(role.contains("id") ? role["id"] : Json());
        if (id == _logic->chosenRoleId())
            p.drawPixmap(QRect(r.right() - 40, r.center().y() - 12, 24, 24),
                         IImage::renderedSvg(QStringLiteral("icon_check"), QSize(24, 24), IColors::c_main_default()));
        p.fillRect(QRect(r.left() + 16, r.bottom(), r.width() - 16, 1), IColors::c_line());
    };
    ra.onItemTap = [this](int i) { tapRow(i); };
    _list = new ICommonRefresher(_logic->refreshController, true, 0, std::move(ra), this);
    col->addWidget(_list, 1);
    connect(&_logic->roles, &RxBase::changed, this, [this] {
        // The logic has already raised pageNum when this runs, so page and row count belong
        // together.
        _list->setIndexPage(_logic->pageNum);
        _list->setItemCount(int(_logic->roles().size()));
    });
    connect(&_logic->chosenRoleId, &RxBase::changed, this, [this] { _list->reloadItems(); });
    // Comes last, so that the list and the connections above are in place before rows can arrive.
    _logic->start();
}

void MobileChooseRolePage::tapRow(int index)
{
    if (index < 0 || index >= _logic->roles().size())
        return;
    const Json &role = _logic->roles()[index];
    // Tapping the chosen row again keeps it chosen, and the page stays open until it is confirmed
    // or left.
    _logic->choose(Check::checkIntValue(role.contains("id") ? role["id"] : Json()));
}

void MobileChooseRolePage::sure()
{
    // A result is sent even when no loaded row matches, with id 0 and an empty name; leaving by
    // the leading button sends none.
    IRouter::pop(PopArguments::make(std::make_shared<ChooseRoleSendPop>(_logic->result())));
}
