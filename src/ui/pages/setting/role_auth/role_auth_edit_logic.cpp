/*
 * Keeps the role being edited with its selected permission ids, and saves both. A load sorts the
 * flat permission list into three level lists and fills auths; each toggle rewrites auths through
 * RoleEditSelection, which carries the choice down to children and, where the siblings agree, up
 * to parents. Saving sends only what differs from the stored state, and inserts a new role before
 * its rights because the rights request needs the role's id. initConstant must run before a load
 * is applied, since it fills knownCodes, which filters the tree.
 */
#include "ui/pages/setting/role_auth/role_auth_edit_logic.h"

#include "api_center/api/m_permission_api.h"
#include "common/utils/check.h"
#include "common/utils/json_types.h"
#include "ui/pages/setting/role_auth/setting_json_field.h"
#include "common/utils/mine_log_util.h"
#include "storage/bill_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/shared/auth_checks.h"

#include <QSet>

namespace {

// Used for the log: ids 1 and 36 become "[1, 36]", an empty list "[]".
QString roleEditIdsText(const QList<int64_t> &ids)
{
    QStringList parts;
    for (const int64_t id : ids)
        parts << QString::number(id);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The level follows from the parent ids, deepest first, because a right may carry both: level1_id
// 1 with level2_id 10 is third, level1_id 1 alone is second, and neither is first.
TreeLevel roleEditLevelOf(const RoleAuthLevel &node)
{
    return node.level2_id >= 1 ? TreeLevel::third : node.level1_id >= 1 ? TreeLevel::second : TreeLevel::first;
}

// One propagation pass over the selected ids.
class RoleEditSelection {
public:
    RoleEditSelection(QList<int64_t> ids, bool select) : _ids(std::move(ids)), _select(select) {}

    bool select() const { return _select; }
    bool holds(int64_t id) const { return _ids.contains(id); }
    // Enters the id on select, removes its first occurrence on cancel.
    void apply(int64_t id)
    {
        // Select may append an id that is already held; distinct drops the repeat at the end of
        // the pass.
        if (_select)
            _ids.append(id);
        else
            _ids.removeOne(id);
    }
    // True when the walk over siblings ends without stopping: on select all are held, on cancel none.
    bool walkEnds(const QList<const RoleAuthLevel *> &siblings) const
    {
        // On select with siblings 11 and 12, holding 11 alone gives false and holding both gives
        // true. An empty sibling list gives true in either direction.
        for (const RoleAuthLevel *s : siblings)
            if (holds(s->permission_id) != _select)
                return false;
        return true;
    }
    // The first occurrence stays in its place: 11, 12, 10, 11 becomes 11, 12, 10.
    QList<int64_t> distinct() const
    {
        QList<int64_t> out;
        QSet<int64_t> seen;
        for (const int64_t id : _ids)
            if (!seen.contains(id)) {
                seen.insert(id);
                out.append(id);
            }
        return out;
    }

private:
    QList<int64_t> _ids;
    bool _select;
};

} // namespace

RoleAuthEditLogic::RoleAuthEditLogic(Role role, QObject *parent) : BaseController(parent), editedRole(std::move(role)) {}

RoleAuthEditLogic *RoleAuthEditLogic::obtain(const SendArguments &arguments)
{
    // A registered editor wins and the arguments are then ignored, which is how the branch page,
    // opened without a role, gets the editor already in use.
    if (DI::isRegistered<RoleAuthEditLogic>())
        return DI::find<RoleAuthEditLogic>();
    // The route's argument is the role to edit (id 0 for a new one).
    const auto *send = arguments.paramsAs<Role>();
    auto *made = new RoleAuthEditLogic(send ? *send : Role());
    RoleAuthEditLogic *got = DI::put<RoleAuthEditLogic>(made);
    // put may hand back another instance than the one just made; the unused one is deleted here.
    if (got != made)
        delete made;
    return got;
}

void RoleAuthEditLogic::initConstant()
{
    // A snapshot for isRoleSame to compare with; later edits of editedRole do not reach it.
    roleAtOpening = Role::fromJson(editedRole.toJson());
    MineLogUtil::log(QStringLiteral("role role: ") + QString::fromStdString(editedRole.toJson().dump()));
    knownCodes.clear();
    for (int i = 0; i < kAuthNumberCount; ++i) {
        const auto right = static_cast<AuthNumber>(i);
        if (right != AuthNumber::none)
            knownCodes.append(authNumberValue(right));
    }
}

void RoleAuthEditLogic::viewWillAppear() { _loadRoleAuthSetting(); }

// A successful load replaces both auths and authsAtLoad with the cloud's selection. A failed one
// keeps the lists as they were and still emits treeLoaded, so the pages lay out in either case.
void RoleAuthEditLogic::_loadRoleAuthSetting()
{
    IToast::showLoading();
    MPermissionApi::queryRoleSettingPermission(
        this, editedRole.id,
        [this](BackCode, const QString &msg) {
            IToast::showToast(msg);
            emit treeLoaded();
        },
        [this](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            _applyTree(result);
        });
}

void RoleAuthEditLogic::_applyTree(const Json &result)
{
    QList<RoleAuthLevel> first, second, third;
    QList<int64_t> selected;
    const QSet<int64_t> known(knownCodes.begin(), knownCodes.end());
    for (const Json &item : Check::checkListValue(settingJsonField(result, "list"))) {
        const RoleAuthLevel node = RoleAuthLevel::fromJson(item);
        if (node.selected)
            selected.append(node.permission_id);
        else
            MineLogUtil::log(QStringLiteral("role role json no selected: ") + QString::fromStdString(item.dump()));
        // Selected ids are collected before this filter. A selected id missing from knownCodes
        // therefore gets no node to show, yet stays in auths and is sent back on save instead of
        // being dropped from the role.
        if (!known.contains(node.permission_id))
            continue;
        switch (roleEditLevelOf(node)) {
        case TreeLevel::first: first.append(node); break;
        case TreeLevel::second: second.append(node); break;
        case TreeLevel::third: third.append(node); break;
        }
    }
    // The node lists are in place before auths changes, so whatever reacts to auths already finds
    // the new tree.
    firstLevelNodes = first;
    secondLevelNodes = second;
    thirdLevelNodes = third;
    MineLogUtil::log(QStringLiteral("allAuths allAuths allAuths: ") + roleEditIdsText(selected));
    authsAtLoad = selected;
    auths.update([&selected](QList<int64_t> &a) { a = selected; });
    emit treeLoaded();
}

// Example: group 10 of module 1 has rights 11 and 12, and auths holds 11. Tapping 12 selects it;
// both rights are now held, so 10 is added, and 1 too if 10 is its only group. Tapping 12 again
// cancels just 12: 11 is still held, so 10 and 1 stay.
void RoleAuthEditLogic::authCancelOrSelectLogic(const RoleAuthLevel &node, TreeLevel level)
{
    const bool select = !auths().contains(node.permission_id);
    // The pass works on its own list, so auths changes once, at the end, with the finished result.
    RoleEditSelection s(auths(), select);
    s.apply(node.permission_id);

    // The groups of a module (in list order) and the rights of a group.
    auto groupsOf = [this](int64_t moduleId) {
        QList<const RoleAuthLevel *> out;
        for (const RoleAuthLevel &g : secondLevelNodes)
            if (g.level1_id == moduleId)
                out.append(&g);
        return out;
    };
    auto rightsOf = [this](int64_t groupId) {
        QList<const RoleAuthLevel *> out;
        for (const RoleAuthLevel &r : thirdLevelNodes)
            if (r.level2_id == groupId)
                out.append(&r);
        return out;
    };
    // The module follows its groups once they are all held (select) or none is (cancel).
    auto moduleFollows = [&](int64_t moduleId) {
        if (!s.walkEnds(groupsOf(moduleId)))
            return;
        for (const RoleAuthLevel &m : firstLevelNodes)
            if (m.permission_id == moduleId)
                s.apply(m.permission_id);
    };

    switch (level) {
    case TreeLevel::first: {
        // A right names its group in level2_id, so the module's group ids are gathered first and
        // the rights are then matched against them.
        QSet<int64_t> groups;
        for (const RoleAuthLevel *g : groupsOf(node.permission_id)) {
            groups.insert(g->permission_id);
            s.apply(g->permission_id);
        }
        for (const RoleAuthLevel &r : thirdLevelNodes)
            if (groups.contains(r.level2_id))
                s.apply(r.permission_id);
        break;
    }
    case TreeLevel::second:
        for (const RoleAuthLevel *r : rightsOf(node.permission_id))
            s.apply(r->permission_id);
        moduleFollows(node.level1_id);
        break;
    case TreeLevel::third: {
        // On select a sibling still off, or on cancel one still on, ends the pass here and leaves
        // group and module as they are.
        if (!s.walkEnds(rightsOf(node.level2_id)))
            break;
        RoleAuthLevel parent;
        for (const RoleAuthLevel &g : secondLevelNodes)
            if (g.permission_id == node.level2_id) {
                s.apply(g.permission_id);
                parent = g;
            }
        moduleFollows(parent.level1_id);
        break;
    }
    }

    const QList<int64_t> next = s.distinct();
    auths.update([&next](QList<int64_t> &a) { a = next; });
    MineLogUtil::log(QStringLiteral("_logic.auths _logic.auths: ") + roleEditIdsText(next));
}

RoleAuthLevel RoleAuthEditLogic::findFirstLevelAuth(int64_t id) const
{
    RoleAuthLevel found;
    for (const RoleAuthLevel &n : firstLevelNodes)
        if (n.permission_id == id) {
            found = n;
            break;
        }
    MineLogUtil::log(QStringLiteral("find find find: ") + QString::fromStdString(found.toJson().dump()));
    return found;
}

QList<RoleAuthLevel> RoleAuthEditLogic::findSecondLevelAuths(const RoleAuthLevel &node) const
{
    QList<RoleAuthLevel> out;
    Json logged = Json::array();
    for (const RoleAuthLevel &n : secondLevelNodes)
        if (n.level1_id == node.permission_id) {
            out.append(n);
            logged.push_back(n.toJson());
        }
    MineLogUtil::log(QStringLiteral("findSecondLevelAuths findSecondLevelAuths: ") + jsonText(logged));
    return out;
}

QList<RoleAuthLevel> RoleAuthEditLogic::findThirdLevelAuths(const RoleAuthLevel &node) const
{
    QList<RoleAuthLevel> out;
    for (const RoleAuthLevel &n : thirdLevelNodes)
        if (n.level2_id == node.permission_id)
            out.append(n);
    return out;
}

bool RoleAuthEditLogic::isRoleSame() const
{
    return editedRole.name == roleAtOpening.name && editedRole.remark == roleAtOpening.remark;
}

bool RoleAuthEditLogic::isAuthsSame() const
{
    // Compared as sets because order carries no meaning: switching 11 off and on again turns 11,
    // 12 into 12, 11, which still counts as unchanged.
    const QSet<int64_t> now(auths().begin(), auths().end());
    const QSet<int64_t> then(authsAtLoad.begin(), authsAtLoad.end());
    return now == then;
}

void RoleAuthEditLogic::saveRoleAuthSetting(std::function<void()> done)
{
    if (editedRole.name.isEmpty()) {
        IToast::showToast(QStringLiteral("角色名称不能为空"));
        return;
    }
    IToast::showLoading({.message = QStringLiteral("正在保存设置")});

    if (isNew()) {
        MPermissionApi::insertRole(
            this, editedRole, [this](BackCode, const QString &msg) { _saveFailed(msg); },
            [this, done](BackCode, const QString &msg, const Json &result) {
                // The role exists now: a retry after a failed rights request sends only that.
                editedRole.id = Check::checkIntValue(settingJsonField(result, "id"));
                _roleInCloud = Role::fromJson(editedRole.toJson());
                _permissionsPending = true;
                _savePermissions(msg, false, done);
            });
        return;
    }
    // The pending flag forces the rights request even when auths equals authsAtLoad, as for a role
    // whose insert succeeded but whose rights, left untouched since, were never stored.
    const bool authsSame = isAuthsSame() && !_permissionsPending;
    // After an insert the cloud holds the role as inserted; the unsaved-change test still compares
    // with the role at opening.
    const bool roleSame = _roleInCloud ? editedRole.name == _roleInCloud->name && editedRole.remark == _roleInCloud->remark
                                       : isRoleSame();
    // Nothing differs, so no request is sent, but the user still sees a success message and done
    // runs.
    if (authsSame && roleSame) {
        _saveSucceeded(QStringLiteral("保存成功"), false, done);
        return;
    }
    if (roleSame) {
        _savePermissions(QString(), true, done);
        return;
    }
    // The rights follow only from the success handler, so a failed role update leaves them unsent.
    MPermissionApi::updateRole(
        this, editedRole, [this](BackCode, const QString &msg) { _saveFailed(msg); },
        [this, authsSame, done](BackCode, const QString &msg, const Json &) {
            if (authsSame)
                _saveSucceeded(msg, false, done);
            else
                _savePermissions(msg, true, done);
        });
}

void RoleAuthEditLogic::_savePermissions(const QString &, bool doneFirst, std::function<void()> done)
{
    // Copied before sending, because auths may change while the request runs. authsAtLoad must
    // take the list that was sent, or toggles made meanwhile would count as saved.
    const QList<int64_t> sent = auths();
    MPermissionApi::setRoleSettingPermission(
        this, sent, editedRole.id, [this](BackCode, const QString &msg) { _saveFailed(msg); },
        [this, sent, doneFirst, done](BackCode, const QString &msg, const Json &) {
            authsAtLoad = sent;
            _permissionsPending = false;
            _saveSucceeded(msg, doneFirst, done);
        });
}

void RoleAuthEditLogic::_saveFailed(const QString &message)
{
    // done is not called, so the caller is not told to close and the edits remain for another try.
    IToast::showToast(message);
}

void RoleAuthEditLogic::_saveSucceeded(const QString &message, bool doneFirst, const std::function<void()> &done)
{
    // done runs at most once, before the toast or after it, as doneFirst says.
    if (doneFirst && done)
        done();
    IToast::showToast(message);
    if (!doneFirst && done)
        done();
}
