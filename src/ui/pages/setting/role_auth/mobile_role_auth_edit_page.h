#pragma once
// The phone role editor: name, description and one arrow row per module; a module's groups and
// rights are switched on the branch page, on the same controller.
#include "router/router_arguments.h"
#include "ui/pages/setting/role_auth/role_auth_edit_logic.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class ISwitcherCell;

class MobileRoleAuthEditPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileRoleAuthEditPage(const SendArguments &arguments, QWidget *parent = nullptr);
    RoleAuthEditLogic *logic() const { return _logic; }
    void rebuildSections();
    // Tapping a module's row.
    void openModule(const RoleAuthLevel &module);

private:
    QPointer<RoleAuthEditLogic> _logic;
    QWidget *_sections = nullptr;
    QVBoxLayout *_sectionsBody = nullptr;
};

class MobileRoleAuthEditFlowPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileRoleAuthEditFlowPage(const SendArguments &arguments, QWidget *parent = nullptr);
    void rebuild();
    QString tailText() const;
    QList<ISwitcherCell *> switches() const { return _switches; }
    void tapOpenOrClose();
    RoleAuthEditLogic *logic() const { return _logic; }

private:
    QPointer<RoleAuthEditLogic> _logic;
    QVBoxLayout *_col = nullptr;
    QWidget *_content = nullptr;
    QList<ISwitcherCell *> _switches;
};
