#pragma once
// The role editor: the role's name and description, its rights on the cloud's three-level
// permission tree (module, group, single right) with select and cancel propagation, the
// unsaved-change test and the save road. The desktop page and both phone pages share one.
#include "api_center/model/user/user.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <optional>

#include <QList>
#include <functional>

enum class TreeLevel { first, second, third };

class RoleAuthEditLogic : public BaseController {
    Q_OBJECT
public:
    explicit RoleAuthEditLogic(Role role = Role(), QObject *parent = nullptr);

    Role editedRole;
    Role roleAtOpening;
    Rx<QList<int64_t>> auths;
    QList<int64_t> authsAtLoad;
    QList<int64_t> knownCodes;
    QList<RoleAuthLevel> firstLevelNodes;
    QList<RoleAuthLevel> secondLevelNodes;
    QList<RoleAuthLevel> thirdLevelNodes;
    RoleAuthLevel currentFirstLevelNode;

    void initConstant() override;
    void viewWillAppear() override;

    void _loadRoleAuthSetting();
    // The tree query's result: the node lists by level and the selected ids.
    void _applyTree(const Json &result);
    // Toggles the node and propagates.
    void authCancelOrSelectLogic(const RoleAuthLevel &node, TreeLevel level);

    RoleAuthLevel findFirstLevelAuth(int64_t id) const;
    QList<RoleAuthLevel> findSecondLevelAuths(const RoleAuthLevel &node) const;
    QList<RoleAuthLevel> findThirdLevelAuths(const RoleAuthLevel &node) const;

    bool isRoleSame() const;
    bool isAuthsSame() const;
    bool isUnchanged() const { return isAuthsSame() && isRoleSame(); }
    bool isSelected(const RoleAuthLevel &node) const { return auths().contains(node.permission_id); }
    bool isNew() const { return editedRole.id < 1; }
    // The modules each section shows, in order (功能权限, 敏感数据).
    static QList<int64_t> functionModules() { return {1, 36, 410, 420, 426, 83, 457}; }
    static QList<int64_t> sensitiveModules() { return {214, 239, 243}; }
    // The registered editor, or one made for the route's role.
    static RoleAuthEditLogic *obtain(const SendArguments &arguments);

    // The name and description fields store their text trimmed.
    void setRoleName(const QString &text) { editedRole.name = text.trimmed(); }
    void setRoleRemark(const QString &text) { editedRole.remark = text.trimmed(); }

    // done runs after a successful save (the pages close the editor with a result).
    void saveRoleAuthSetting(std::function<void()> done);

signals:
    // The phone branch page rebuilds on this ("roleAuthEditFlow").
    void updateId(const QString &id);
    // The tree was loaded (or failed to load): the pages lay out their sections again.
    void treeLoaded();

private:
    void _savePermissions(const QString &message, bool doneFirst, std::function<void()> done);
    void _saveFailed(const QString &message);
    void _saveSucceeded(const QString &message, bool doneFirst, const std::function<void()> &done);

    // A role inserted whose rights did not reach the cloud yet: the next save sends them.
    bool _permissionsPending = false;
    std::optional<Role> _roleInCloud; // the role as inserted, once an insert succeeded
};
