/*
 * Lays out the phone's role editor and the branch page that switches one module's rights. Both
 * pages obtain the same RoleAuthEditLogic, so the tree, the selected ids and the module in
 * currentFirstLevelNode pass between them through it, not through route arguments. The editor page
 * writes name and description straight into the logic and lays out its module rows again when the
 * tree arrives or auths changes. The branch page toggles a node first and then has updateId
 * emitted, on which it rebuilds its whole content from the logic.
 */
#include "ui/pages/setting/role_auth/mobile_role_auth_edit_page.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/pages/setting/role_auth/hd_role_auth_edit_page.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"
#include "ui/view/base/rebuild_later.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// setWidget makes the scroll area the owner of body, which the callers create without a parent.
// setWidgetResizable lets body follow the viewport's width; without it the rows would not stretch
// with the screen.
QScrollArea *mobileRoleScroll(QWidget *body, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    return scroll;
}

} // namespace

MobileRoleAuthEditPage::MobileRoleAuthEditPage(const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _logic(RoleAuthEditLogic::obtain(arguments))
{
    setObjectName(QStringLiteral("MobileRoleAuthEditPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = _logic->isNew() ? QStringLiteral("新增权限") : QStringLiteral("修改权限");
    bar.tails = {NavBarItem{QStringLiteral("save"), QStringLiteral("保存")}};
    bar.tailCallback = [this](const QString &tag) {
        if (tag == QStringLiteral("save"))
            roleauthedit::save(_logic);
    };
    col->addWidget(IAppBar::navigationBar([this](const QString &) { roleauthedit::back(_logic, false); }, bar, this));

    auto *body = new QWidget;
    auto *b = new QVBoxLayout(body);
    b->setContentsMargins(12, 12, 12, 12);
    b->setSpacing(10);
    INormalInputCellArgs name;
    name.title = QStringLiteral("角色名称");
    name.showRedStar = true;
    name.hintText = QStringLiteral("输入角色名称");
    name.maxLength = 50;
    name.text = _logic->editedRole.name;
    name.textAlign = Qt::AlignRight;
    name.showSeparator = true;
    // A role with is_sys 1 gets a disabled name field, while its description below stays editable.
    name.cellStatus = _logic->editedRole.is_sys == 1 ? CellStatus::disable : CellStatus::enable;
    // The logic trims the text, so typing only spaces stores an empty name, which
    // saveRoleAuthSetting refuses.
    name.textDidChange = [this](const QString &t) {
        if (_logic)
            _logic->setRoleName(t);
    };
    auto *nameCell = new INormalInputCell(name, body);
    nameCell->setObjectName(QStringLiteral("roleNameCell"));
    b->addWidget(nameCell);
    INormalInputCellArgs remark;
    remark.title = QStringLiteral("角色描述");
    remark.hintText = QStringLiteral("输入角色描述");
    remark.maxLength = 200;
    remark.text = _logic->editedRole.remark;
    remark.textAlign = Qt::AlignRight;
    remark.textDidChange = [this](const QString &t) {
        if (_logic)
            _logic->setRoleRemark(t);
    };
    auto *remarkCell = new INormalInputCell(remark, body);
    remarkCell->setObjectName(QStringLiteral("roleRemarkCell"));
    b->addWidget(remarkCell);
    // The module rows have a container of their own so that rebuildSections can clear them without
    // touching the two input cells, which would otherwise lose focus and cursor while the user
    // types.
    _sections = new QWidget(body);
    _sectionsBody = new QVBoxLayout(_sections);
    _sectionsBody->setContentsMargins(0, 0, 0, 0);
    _sectionsBody->setSpacing(0);
    b->addWidget(_sections);
    b->addStretch(1);
    col->addWidget(mobileRoleScroll(body, this), 1);

    connect(_logic, &RoleAuthEditLogic::treeLoaded, this, &MobileRoleAuthEditPage::rebuildSections);
    new RebuildLater(this, {&_logic->auths}, [this] { rebuildSections(); });
    // An editor that was already registered may hold a loaded tree, whose rows then show at once;
    // with an empty tree this call adds nothing.
    rebuildSections();
}

void MobileRoleAuthEditPage::rebuildSections()
{
    if (!_logic)
        return;
    IWidgetUtil::clearLayout(_sectionsBody);
    // The headings wait for first-level nodes, so a tree that is not there yet shows no bare
    // titles.
    const bool loaded = !_logic->firstLevelNodes.isEmpty();
    // lastWithoutLine is the id whose row drops its separator. The calls below pass the last id of
    // each module list, 457 and 243, so a change at the end of functionModules or sensitiveModules
    // needs the same change here.
    auto section = [&](const QString &heading, const QList<int64_t> &modules, int64_t lastWithoutLine) {
        if (loaded)
            _sectionsBody->addWidget(settingkit::label(heading, 18, IColors::c_text_title(), 500, _sections));
        for (const int64_t id : modules) {
            const RoleAuthLevel m = _logic->findFirstLevelAuth(id);
            // findFirstLevelAuth returns a default node for an id the tree lacks, and that module
            // gets no row.
            if (m.permission_id == 0)
                continue;
            IArrowChooseCellArgs a;
            a.title = m.label;
            a.showSeparator = id != lastWithoutLine;
            a.onTap = [this, m] { openModule(m); };
            auto *row = new IArrowChooseCell(a, _sections);
            row->setObjectName(QStringLiteral("roleModuleRow_") + QString::number(id));
            _sectionsBody->addWidget(row);
        }
    };
    section(QStringLiteral("功能权限"), RoleAuthEditLogic::functionModules(), 457);
    section(QStringLiteral("敏感数据"), RoleAuthEditLogic::sensitiveModules(), 243);
}

void MobileRoleAuthEditPage::openModule(const RoleAuthLevel &module)
{
    if (!_logic)
        return;
    // Must precede the jump: the branch page reads currentFirstLevelNode as soon as its
    // constructor calls rebuild.
    _logic->currentFirstLevelNode = module;
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_role_auth_edit_flow")));
}

MobileRoleAuthEditFlowPage::MobileRoleAuthEditFlowPage(const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _logic(RoleAuthEditLogic::obtain(arguments))
{
    setObjectName(QStringLiteral("MobileRoleAuthEditFlowPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    if (_logic)
        connect(_logic, &RoleAuthEditLogic::updateId, this, [this](const QString &id) {
            if (id == QStringLiteral("roleAuthEditFlow"))
                rebuild();
        });
    rebuild();
}

// The text names what a tap will do, not the present state: a module whose id is in auths offers
// 全关闭, since the toggle would then cancel it.
QString MobileRoleAuthEditFlowPage::tailText() const
{
    if (!_logic)
        return QString();
    return _logic->isSelected(_logic->currentFirstLevelNode) ? QStringLiteral("全关闭") : QStringLiteral("全开启");
}

void MobileRoleAuthEditFlowPage::tapOpenOrClose()
{
    if (!_logic)
        return;
    MineLogUtil::log(QStringLiteral("tag tag tag: openOrClose"));
    // The direction depends on the module's own id, so a module with some rights on but its own id
    // missing from auths is switched fully on. Emitting updateId then runs rebuild within this
    // call.
    _logic->authCancelOrSelectLogic(_logic->currentFirstLevelNode, TreeLevel::first);
    emit _logic->updateId(QStringLiteral("roleAuthEditFlow"));
}

void MobileRoleAuthEditFlowPage::rebuild()
{
    // The list holds plain pointers into the old content, so it is emptied before that content
    // goes.
    _switches.clear();
    if (_content) {
        // deleteLater keeps the old widgets alive until control is back in the event loop; hiding
        // them keeps them from showing beside the new content until then.
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto *c = new QVBoxLayout(_content);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = _logic ? _logic->currentFirstLevelNode.label : QString();
    bar.tails = {NavBarItem{QStringLiteral("openOrClose"), tailText()}};
    bar.leadTailWidth = 80;
    bar.tailDebounce = false;
    // tapOpenOrClose ends in a rebuild that discards this very bar, so the call is queued until
    // the bar's callback has returned. With the page as context object, Qt drops the call if the
    // page is destroyed first.
    bar.tailCallback = [this](const QString &tag) {
        if (tag == QStringLiteral("openOrClose"))
            QMetaObject::invokeMethod(this, [this] { tapOpenOrClose(); }, Qt::QueuedConnection);
    };
    c->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, _content));
    auto *body = new QWidget;
    auto *b = new QVBoxLayout(body);
    b->setContentsMargins(12, 12, 12, 12);
    b->setSpacing(0);
    if (_logic) {
        const QList<RoleAuthLevel> groups = _logic->findSecondLevelAuths(_logic->currentFirstLevelNode);
        for (const RoleAuthLevel &g : groups) {
            // A sole group gets no heading; its rights follow directly under the bar.
            if (groups.size() > 1) {
                auto *h = settingkit::label(g.label, 16, IColors::c_text_title(), 500, body);
                h->setContentsMargins(4, 12, 4, 8);
                b->addWidget(h);
            }
            const QList<RoleAuthLevel> rights = _logic->findThirdLevelAuths(g);
            for (int i = 0; i < rights.size(); ++i) {
                const RoleAuthLevel r = rights.at(i);
                ISwitcherCellArgs a;
                a.title = r.label;
                a.value = _logic->isSelected(r);
                QPointer<RoleAuthEditLogic> logic = _logic;
                QPointer<MobileRoleAuthEditFlowPage> self(this);
                // The cell's new value is ignored, because authCancelOrSelectLogic derives the
                // direction from auths. The toggle happens at once and only the signal is queued,
                // so the rebuild that discards this cell starts after its callback has returned.
                a.onChanged = [logic, self, r](bool) {
                    if (!logic)
                        return;
                    logic->authCancelOrSelectLogic(r, TreeLevel::third);
                    QMetaObject::invokeMethod(
                        logic, [logic] { emit logic->updateId(QStringLiteral("roleAuthEditFlow")); }, Qt::QueuedConnection);
                };
                auto *cell = new ISwitcherCell(a, body);
                cell->setProperty("permissionId", qlonglong(r.permission_id));
                _switches << cell;
                b->addWidget(cell);
                if (i + 1 < rights.size()) {
                    auto *line = new QWidget(body);
                    line->setFixedHeight(1);
                    line->setAttribute(Qt::WA_StyledBackground);
                    line->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_line().name()));
                    b->addWidget(line);
                }
            }
        }
    }
    b->addSpacing(int(ISize::bottomSafeAreaHeight(this)) + 20);
    b->addStretch(1);
    c->addWidget(mobileRoleScroll(body, _content), 1);
    _col->addWidget(_content);
}
