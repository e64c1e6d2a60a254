/*
 * Shows a role's name, description and permission tree for editing, with the edited state held in
 * a RoleAuthEditLogic and not in the widgets. A tap on a check cell goes to the controller; when
 * its auths report a change, refreshCells sets the cells from it again without rebuilding them.
 * When the controller signals treeLoaded, buildTables throws both tables away and makes new ones.
 * Each new cell is recorded in _index, through which it is later refreshed or found by its id.
 * Leaving and saving are free functions that need just the controller.
 */
#include "ui/pages/setting/role_auth/hd_role_auth_edit_page.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/i_widgets/i_wrap_layout.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace roleauthedit {

// Closes the page at once when nothing was edited; otherwise it asks first and closes when the
// right button is tapped. No result is passed to the router in either case, unlike in save(). The
// translated flag affects the two button texts, while the title and message stay as written.
// Without a controller nothing happens and the page stays open.
void back(RoleAuthEditLogic *logic, bool translated)
{
    if (!logic)
        return;
    const bool same = logic->isUnchanged();
    MineLogUtil::log(QStringLiteral("isSame isSame isSame: ") + (same ? QStringLiteral("true") : QStringLiteral("false")));
    if (same) {
        IRouter::pop();
        return;
    }
    ICommonAlertViewArgs a;
    a.title = QStringLiteral("Saffel提醒");
    a.message = QStringLiteral("修改的权限未保存，是否放弃？");
    a.leftButtonText = translated ? iTr(QStringLiteral("取消")) : QStringLiteral("取消");
    a.rightButtonText = translated ? iTr(QStringLiteral("放弃")) : QStringLiteral("放弃");
    a.rightOnTap = [] { IRouter::pop(); };
    ICommonAlertView::show(a);
}

// The page is not closed here but in the callback, so it stays open with its edits until the
// controller runs that callback.
void save(RoleAuthEditLogic *logic)
{
    if (!logic)
        return;
    MineLogUtil::log(QStringLiteral("点击了保存"));
    logic->saveRoleAuthSetting([] {
        // A result marked as not empty lets the opener tell a save from a plain return, where
        // back() pops without one.
        PopArguments result;
        result.isEmpty = false;
        IRouter::pop(result);
    });
}

// The cells are held weakly, so one that has been deleted reads as null and is skipped. The
// controller is used without a check and must not be null.
void CellIndex::refresh(const RoleAuthEditLogic *logic) const
{
    for (const auto &[cell, node] : cells)
        if (cell)
            cell->setState(logic->isSelected(node), true);
}

} // namespace roleauthedit

namespace {

constexpr int kRoleColumnWidth = 170;

// Just the thickness is fixed; the length comes from the layout the line is put into. The colour
// is written with its alpha, since the default form of QColor::name() would drop it and draw the
// line opaque.
QWidget *roleLine(Qt::Orientation o, QWidget *parent)
{
    auto *l = new QWidget(parent);
    l->setAttribute(Qt::WA_StyledBackground);
    l->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_border_color(Opa::p30).name(QColor::HexArgb)));
    if (o == Qt::Horizontal)
        l->setFixedHeight(1);
    else
        l->setFixedWidth(1);
    return l;
}

} // namespace

// The controller must exist when this runs, as it is used here without a check; the handlers that
// run later test the QPointer first. Both table layouts have to be created before buildTables is
// called at the end.
HDRoleAuthEditPage::HDRoleAuthEditPage(const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _logic(RoleAuthEditLogic::obtain(arguments))
{
    setObjectName(QStringLiteral("HDRoleAuthEditPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.titleText = _logic->isNew() ? QStringLiteral("新增权限") : QStringLiteral("修改权限");
    col->addWidget(IAppBar::navigationBar([this](const QString &) { roleauthedit::back(_logic, true); }, bar, this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("roleEditBody"));
    auto *b = new QVBoxLayout(body);
    b->setContentsMargins(24, 16, 24, 16);
    b->setSpacing(10);
    b->addWidget(settingkit::label(QStringLiteral("基本信息"), 18, IColors::c_text_title(), 500, body));

    HDNormalInputCellArgs name;
    name.title = QStringLiteral("角色名称");
    name.showRedStar = true;
    name.text = _logic->editedRole.name;
    name.maxLength = 50;
    // A role with is_sys equal to 1 has its name locked, but its description can still be edited.
    name.cellStatus = _logic->editedRole.is_sys == 1 ? CellStatus::disable : CellStatus::enable;
    name.textDidChange = [this](const QString &t) {
        if (_logic)
            _logic->setRoleName(t);
    };
    auto *nameCell = new HDNormalInputCell(name, body);
    nameCell->setObjectName(QStringLiteral("roleNameCell"));
    b->addWidget(nameCell);
    HDNormalInputCellArgs remark;
    remark.title = QStringLiteral("角色描述");
    remark.text = _logic->editedRole.remark;
    remark.maxLength = 200;
    remark.textDidChange = [this](const QString &t) {
        if (_logic)
            _logic->setRoleRemark(t);
    };
    auto *remarkCell = new HDNormalInputCell(remark, body);
    remarkCell->setObjectName(QStringLiteral("roleRemarkCell"));
    b->addWidget(remarkCell);

    b->addWidget(settingkit::label(QStringLiteral("功能权限"), 16, IColors::c_text_title(), 400, body));
    _function = new QWidget(body);
    _function->setObjectName(QStringLiteral("roleFunctionTable"));
    _functionBody = new QVBoxLayout(_function);
    _functionBody->setContentsMargins(0, 0, 0, 0);
    _functionBody->setSpacing(0);
    b->addWidget(_function);
    b->addWidget(settingkit::label(QStringLiteral("敏感数据"), 16, IColors::c_text_title(), 400, body));
    _sensitive = new QWidget(body);
    _sensitive->setObjectName(QStringLiteral("roleSensitiveTable"));
    _sensitiveBody = new QVBoxLayout(_sensitive);
    _sensitiveBody->setContentsMargins(0, 0, 0, 0);
    _sensitiveBody->setSpacing(0);
    b->addWidget(_sensitive);
    b->addStretch(1);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);

    auto *bottom = settingkit::panel(QStringLiteral("roleEditBottom"), this);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(24, 10, 24, 10);
    bottomRow->addStretch(1);
    bottomRow->addWidget(settingkit::button(QStringLiteral("保存"), [this] { roleauthedit::save(_logic); },
                                            QStringLiteral("roleEditSave"), true, 16, bottom));
    col->addWidget(roleLine(Qt::Horizontal, this));
    col->addWidget(bottom);

    // The tables are built again whenever the tree is loaded. The direct call below shows the
    // nodes that the controller already has, without waiting for that signal.
    connect(_logic, &RoleAuthEditLogic::treeLoaded, this, &HDRoleAuthEditPage::buildTables);
    connect(&_logic->auths, &RxBase::changed, this, &HDRoleAuthEditPage::refreshCells);
    buildTables();
}

// Makes the check cell for one node and records it in _index. No parent is given here; the cell
// gets one when the caller adds it to a layout. Its state is not set yet, which is why buildTables
// ends with refreshCells.
SettingCheckCell *HDRoleAuthEditPage::cell(const RoleAuthLevel &node, TreeLevel level)
{
    QPointer<RoleAuthEditLogic> logic = _logic;
    // The closure keeps its own copy of the node, so it does not depend on the list the node came
    // from. The level tells the controller which tier of the tree was tapped.
    auto *c = new SettingCheckCell(node.label, [logic, node, level] {
        if (logic)
            logic->authCancelOrSelectLogic(node, level);
    });
    c->setProperty("permissionId", qlonglong(node.permission_id));
    _index.cells.append({c, node});
    return c;
}

// One second-level node with its third-level rights beside it. A group without rights still gets
// its row, with the right side empty.
QWidget *HDRoleAuthEditPage::groupRow(const RoleAuthLevel &group)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto *groupBox = new QWidget(row);
    groupBox->setFixedWidth(kRoleColumnWidth);
    auto *gl = new QHBoxLayout(groupBox);
    gl->setContentsMargins(12, 6, 6, 6);
    gl->addWidget(cell(group, TreeLevel::second));
    gl->addStretch(1);
    h->addWidget(groupBox);
    h->addWidget(roleLine(Qt::Vertical, row));
    auto *rights = new QWidget(row);
    rights->setObjectName(QStringLiteral("roleGroupRights"));
    // The rights flow onto further lines when the column is too narrow for them, so the row's
    // height depends on the width.
    auto *flow = new IWrapLayout(rights, 16, 2);
    flow->setContentsMargins(12, 6, 6, 6);
    for (const RoleAuthLevel &r : _logic->findThirdLevelAuths(group))
        flow->addWidget(cell(r, TreeLevel::third));
    h->addWidget(rights, 1);
    return row;
}

// Without the module column no cell is made for the module itself, so cellOf does not find a
// module that appears in the sensitive table alone. Its groups and rights get cells in both forms.
QWidget *HDRoleAuthEditPage::moduleBlock(const RoleAuthLevel &module, bool withModuleColumn)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("roleModuleBlock"));
    block->setProperty("permissionId", qlonglong(module.permission_id));
    block->setMinimumHeight(50);
    // Framed: the line under the block runs under the module column too, between two modules.
    auto *frame = new QVBoxLayout(block);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // The stretch gives the row any height beyond its need, for example up to the minimum of 50,
    // and the closing line stays at the bottom edge.
    frame->addLayout(h, 1);
    h->addWidget(roleLine(Qt::Vertical, block));
    if (withModuleColumn) {
        auto *moduleBox = new QWidget(block);
        moduleBox->setFixedWidth(kRoleColumnWidth);
        auto *ml = new QHBoxLayout(moduleBox);
        ml->setContentsMargins(12, 6, 6, 6);
        ml->addWidget(cell(module, TreeLevel::first));
        ml->addStretch(1);
        h->addWidget(moduleBox);
        h->addWidget(roleLine(Qt::Vertical, block));
    }
    auto *groups = new QWidget(block);
    auto *gv = new QVBoxLayout(groups);
    gv->setContentsMargins(0, 0, 0, 0);
    gv->setSpacing(0);
    const QList<RoleAuthLevel> list = _logic->findSecondLevelAuths(module);
    for (int i = 0; i < list.size(); ++i) {
        gv->addWidget(groupRow(list.at(i)));
        // The last group's line is the block's own bottom line.
        if (i + 1 < list.size())
            gv->addWidget(roleLine(Qt::Horizontal, groups));
    }
    h->addWidget(groups, 1);
    h->addWidget(roleLine(Qt::Vertical, block));
    auto *bottomLine = roleLine(Qt::Horizontal, block);
    bottomLine->setObjectName(QStringLiteral("roleModuleLine"));
    frame->addWidget(bottomLine);
    return block;
}

// Can be called again at any time: it empties both tables before filling them. The index is
// cleared first because the cells it points to are deleted next.
void HDRoleAuthEditPage::buildTables()
{
    if (!_logic)
        return;
    _index.cells.clear();
    // takeAt hands over the layout item, and deleting an item does not delete the widget it
    // manages, so both are deleted. Deleting the row widget takes its cells and lines with it.
    for (QVBoxLayout *body : {_functionBody, _sensitiveBody})
        while (QLayoutItem *item = body->takeAt(0)) {
            if (item->widget())
                delete item->widget();
            delete item;
        }
    // The heading row of the function table.
    auto *head = new QWidget(_function);
    auto *hh = new QHBoxLayout(head);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->setSpacing(0);
    hh->addWidget(roleLine(Qt::Vertical, head));
    for (const QString &t : {QStringLiteral("一级"), QStringLiteral("二级")}) {
        auto *l = settingkit::label(t, 15, IColors::c_text_black(), 500, head);
        l->setFixedWidth(kRoleColumnWidth);
        l->setAlignment(Qt::AlignCenter);
        hh->addWidget(l);
        hh->addWidget(roleLine(Qt::Vertical, head));
    }
    auto *third = settingkit::label(QStringLiteral("功能"), 15, IColors::c_text_black(), 500, head);
    third->setAlignment(Qt::AlignCenter);
    hh->addWidget(third, 1);
    hh->addWidget(roleLine(Qt::Vertical, head));
    head->setFixedHeight(40);
    head->setAttribute(Qt::WA_StyledBackground);
    head->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_sub_background().name()));
    // The table's top edge and the line under the heading are drawn here; below them each block
    // brings its own bottom line, so no line is doubled.
    _functionBody->addWidget(roleLine(Qt::Horizontal, _function));
    _functionBody->addWidget(head);
    _functionBody->addWidget(roleLine(Qt::Horizontal, _function));
    // The order of the blocks follows this list of ids and not the order in which the nodes
    // arrived.
    for (const int64_t id : RoleAuthEditLogic::functionModules()) {
        const RoleAuthLevel m = _logic->findFirstLevelAuth(id);
        if (m.permission_id == 0)
            continue; // a module the cloud does not send has no block
        _functionBody->addWidget(moduleBlock(m, true));
    }
    _sensitiveBody->addWidget(roleLine(Qt::Horizontal, _sensitive));
    for (const int64_t id : RoleAuthEditLogic::sensitiveModules()) {
        const RoleAuthLevel m = _logic->findFirstLevelAuth(id);
        if (m.permission_id == 0)
            continue;
        _sensitiveBody->addWidget(moduleBlock(m, false));
    }
    // The new cells have their labels but not yet their states.
    refreshCells();
}

// Goes over the whole index, since it is not told which node changed.
void HDRoleAuthEditPage::refreshCells()
{
    if (_logic)
        _index.refresh(_logic);
}

// Searches in the order the cells were made. If an id appears in both tables, the cell of the
// function table is returned, because that table is built first.
SettingCheckCell *HDRoleAuthEditPage::cellOf(int64_t id) const
{
    for (const auto &[c, node] : _index.cells)
        if (c && node.permission_id == id)
            return c;
    return nullptr;
}
