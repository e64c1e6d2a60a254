/*
 * Lists the roles as a desktop table and as a phone list, both working on the RoleAuthLogic that
 * the DI container holds. A row is not a widget: the list control asks a callback for the row at
 * an index, and the callback reads the role from the controller and returns what to paint and how
 * to handle a tap. Taps are matched by position, to an action slot on the desktop and to the dots
 * on the phone. Both ways lead to the controller for editing and to confirmDeleteRole for
 * deleting.
 */
#include "ui/pages/setting/role_auth/hd_role_auth_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QPainter>
#include <QVBoxLayout>

// A controller that is already registered is reused, so the desktop view and the phone page see
// the same list; a new one is put in when there is none.
RoleAuthLogic *obtainRoleAuthLogic()
{
    if (DI::isRegistered<RoleAuthLogic>())
        return DI::find<RoleAuthLogic>();
    return DI::put<RoleAuthLogic>();
}

// The permission is tested before the question is shown, for the desktop and the phone alike, so
// callers need not test it themselves. The role is deleted when the right button is tapped.
void confirmDeleteRole(RoleAuthLogic *logic, const Role &role)
{
    if (!AuthSetting::roleAuthDelete()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    // The dialog's callback runs later, so it holds the controller weakly and the role as a copy;
    // the caller's reference may be gone by then.
    QPointer<RoleAuthLogic> l(logic);
    ICommonAlertViewArgs a;
    a.title = QStringLiteral("删除角色");
    a.message = QStringLiteral("确定要删除角色【") + role.name + QStringLiteral("】吗？");
    a.rightOnTap = [l, role] {
        if (l)
            l->deleteRole(role);
    };
    ICommonAlertView::show(a);
}

namespace {

// Gives the heading for a null role and a table row otherwise. Using one list for both keeps
// titles and columns in step.
QList<CommonListItem> roleColumns(const Role *role)
{
    const auto col = settingkit::tableColumn;
    QList<CommonListItem> out{col(QStringLiteral("角色"), role ? role->name : QString(), 2),
                              col(QStringLiteral("角色描述"), role ? role->remark : QString(), 3),
                              col(QStringLiteral("员工数量"), role ? QString::number(role->operator_count) : QString(), 2),
                              col(QStringLiteral("操作"), QString(), 3)};
    if (role) {
        // The labels are worked out now and captured by value, because the role pointer refers to
        // a local of the caller that no longer exists when the cell is painted. Index 3 is the
        // action column, which the tap handler of the row also tests for.
        const QStringList labels = HDRoleAuthView::actionLabels(*role);
        out[3].cellView = [labels](QPainter &p, const QRect &r) { settingkit::ActionSlots::paint(p, r, labels); };
    }
    return out;
}

} // namespace

// The position is the meaning: slot 1 edits, slot 2 deletes and slot 0 stays empty. A role with
// is_sys equal to 1 gives an empty text in slot 2, and tapAction ignores slots with an empty text.
QStringList HDRoleAuthView::actionLabels(const Role &role)
{
    return {QString(), QStringLiteral("修改"), role.is_sys == 1 ? QString() : QStringLiteral("删除")};
}

HDRoleAuthView::HDRoleAuthView(QWidget *parent) : QWidget(parent), _logic(obtainRoleAuthLogic())
{
    setObjectName(QStringLiteral("HDRoleAuthView"));
    QVBoxLayout *col = settingkit::tablePanel(this, QStringLiteral("roleAuthPanel"), 16);
    QWidget *panel = col->parentWidget();
    QPointer<RoleAuthLogic> lp = _logic;
    auto *addButton = settingkit::addButton(QStringLiteral("新增角色"), [lp] {
        // The permission is tested on the tap, so the button is there for everyone; the phone page
        // leaves its add item out instead.
        if (!AuthSetting::roleAuthAdd()) {
            AuthOther::showNoPermissionToast();
            return;
        }
        if (lp)
            lp->toEditRoleAuthPage(RoleAuthLogic::newRole(), QStringLiteral("/hd_role_auth_edit"));
    }, QStringLiteral("roleAdd"), panel);
    col->addWidget(addButton, 0, Qt::AlignLeft);
    QPointer<HDRoleAuthView> self(this);
    _table = CommonListView::forList(_logic.data(), roleColumns(nullptr), [lp, self](int i) {
        HDCommonListCell row;
        row.index = i;
        // For an index outside the list, or once the controller is gone, a row with no cells is
        // returned.
        if (!lp || i < 0 || i >= lp->items().size())
            return row;
        const Role role = lp->items().at(i);
        row.items = roleColumns(&role);
        // Columns other than the action column return false. The action column returns true even
        // when the tap hits no slot.
        row.onCellTap = [self, i](int column, const QPoint &pos, const QPoint &) {
            if (column != 3)
                return false;
            const int slot = settingkit::ActionSlots::hit(pos, 3);
            if (self && slot >= 0)
                self->tapAction(i, slot);
            return true;
        };
        return row;
    }, {}, panel);
    col->addWidget(_table, 1);
}

// The index is checked again because the list may have become shorter since the row was made.
void HDRoleAuthView::tapAction(int index, int slot)
{
    if (!_logic || index < 0 || index >= _logic->items().size())
        return;
    const Role role = _logic->items().at(index);
    // value() gives an empty string for a slot out of range, so such a slot ends here like an
    // unlabelled one.
    if (actionLabels(role).value(slot).isEmpty())
        return;
    if (slot == 1) {
        if (!AuthSetting::roleAuthModify()) {
            AuthOther::showNoPermissionToast();
            return;
        }
        _logic->toEditRoleAuthPage(role, QStringLiteral("/hd_role_auth_edit"));
    } else if (slot == 2)
        confirmDeleteRole(_logic, role);
}

// A role with 3 employees and the remark "Sales" reads "3名  |  Sales".
QString MobileRoleAuthCell::secondLine(const Role &role)
{
    return QString::number(role.operator_count) + QStringLiteral("名  |  ") + role.remark;
}

// For a cell at 0, 0 that is 375 wide, right() is 374, so the area covers x from 326 to 365 and y
// from 36 to 67.
QRect MobileRoleAuthCell::dotsRect(const QRect &r) { return QRect(r.right() - 48, r.top() + 36, 40, 32); }

// Editing is offered only with the permission for it. Deleting is offered for each role whose
// is_sys is not 1, and its permission is tested after the choice, in confirmDeleteRole.
QStringList MobileRoleAuthCell::menuTags(const Role &role)
{
    QStringList tags;
    if (AuthSetting::roleAuthModify())
        tags << QStringLiteral("modify");
    if (role.is_sys != 1)
        tags << QStringLiteral("delete");
    return tags;
}

void MobileRoleAuthCell::showMenu(RoleAuthLogic *logic, const Role &role)
{
    QList<TextSet> menus;
    // A tag other than "modify" is shown as the red delete entry, so a new tag in menuTags needs
    // its own case here and in the callback below.
    for (const QString &tag : menuTags(role))
        menus << (tag == QStringLiteral("modify") ? TextSet::normal(QStringLiteral("修改"), {.tag = tag})
                                                   : TextSet::normal(QStringLiteral("删除"), {.tag = tag, .color = IColors::c_text_red()}));
    QPointer<RoleAuthLogic> l(logic);
    ICommonSheetMenus::show([l, role](const TextSet &menu) {
        if (!l)
            return;
        if (menu.tag == QStringLiteral("modify"))
            l->toEditRoleAuthPage(role, QStringLiteral("/mobile_role_auth_edit"));
        else if (menu.tag == QStringLiteral("delete"))
            confirmDeleteRole(l, role);
    }, menus);
}

void MobileRoleAuthCell::paint(QPainter &p, const QRect &r, const Role &role, QWidget *dots)
{
    p.fillRect(r, Qt::white);
    QFont f = p.font();
    f.setPixelSize(16);
    f.setWeight(QFont::Medium);
    p.setFont(f);
    p.setPen(IColors::c_text_title());
    const QRect first(r.left() + 16, r.top() + 8, r.width() - 32, 28);
    p.drawText(first, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(role.name, Qt::ElideRight, first.width()));
    f.setPixelSize(14);
    f.setWeight(QFont::Normal);
    p.setFont(f);
    p.setPen(IColors::c_text_gray());
    // The width leaves room for the dots: in a cell 375 wide the text ends at 16 + 295 = 311, and
    // the dots area starts at 326. The name above has no dots beside it and may run wider.
    const QRect second(r.left() + 16, r.top() + 38, r.width() - 80, 28);
    p.drawText(second, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(secondLine(role), Qt::ElideRight, second.width()));
    if (dots) {
        const QRect area = dotsRect(r);
        const QSize size = dots->size();
        // grab() renders the widget into a pixmap even while it is hidden, so one dots widget
        // serves all the rows.
        p.drawPixmap(QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), dots->grab());
    }
    p.fillRect(QRect(r.left() + 16, r.bottom(), r.width() - 16, 1), IColors::c_line());
}

MobileRoleAuthPage::MobileRoleAuthPage(QWidget *parent) : QWidget(parent), _logic(obtainRoleAuthLogic())
{
    setObjectName(QStringLiteral("MobileRoleAuthPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = QStringLiteral("角色权限");
    // The permission is read once, when the page is made; without it there is no add item to tap.
    if (AuthSetting::roleAuthAdd())
        bar.tails = {NavBarItem{QStringLiteral("add"), static_cast<QWidget *>(IImage::assetSvg(QStringLiteral("icon_add"), {.size = QSizeF(22, 22)}))}};
    QPointer<RoleAuthLogic> lp = _logic;
    bar.tailCallback = [lp](const QString &tag) {
        if (lp && tag == QStringLiteral("add"))
            lp->toEditRoleAuthPage(RoleAuthLogic::newRole(), QStringLiteral("/mobile_role_auth_edit"));
    };
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    // The desktop's list control without headings: one painted cell per row, whose dots open
    // the menu; the one dots picture is drawn into each row.
    _dots = IImage::mine3PointHorizontal(this);
    _dots->setObjectName(QStringLiteral("roleDots"));
    // No layout manages the dots, so the size that paint() centres them by is set here.
    _dots->setFixedSize(24, 24);
    _dots->hide();
    QPointer<QWidget> dots = _dots;
    _list = CommonListView::forList(_logic.data(), {}, [lp, dots](int i) {
        HDCommonListCell row;
        row.index = i;
        row.padding = QMargins(0, 0, 0, 0);
        if (!lp || i < 0 || i >= lp->items().size())
            return row;
        const Role role = lp->items().at(i);
        CommonListItem cell;
        cell.cellView = [role, dots](QPainter &p, const QRect &r) { MobileRoleAuthCell::paint(p, r, role, dots); };
        cell.cellTap = [lp, role](const QPoint &pos, const QRect &content) {
            // The dots react 8 beyond their area on each side, so 40 by 32 becomes 56 by 48. A tap
            // elsewhere in the cell returns false.
            if (!MobileRoleAuthCell::dotsRect(content).adjusted(-8, -8, 8, 8).contains(pos))
                return false;
            if (lp)
                MobileRoleAuthCell::showMenu(lp, role);
            return true;
        };
        row.items = {cell};
        return row;
    }, {.rowHeight = MobileRoleAuthCell::kHeight}, this);
    col->addWidget(_list, 1);
}
