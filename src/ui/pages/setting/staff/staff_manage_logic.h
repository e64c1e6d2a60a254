#pragma once
// The merchant's staff: the list, adding, editing, stopping, enabling, inviting again (the join
// QR) and deleting. Each changing operation asks its own right here, whatever view called it;
// only the owner changes the owner's entry, an owner is never stopped or deleted, and a staff
// member who is not the owner cannot change their own role.
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/user/user.h"
#include "common/enum/shared_enums.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/rx.h"

#include <QList>
#include <functional>
#include <memory>

enum class StaffOperatorStatus { delete_, invocation, stop, reboot, edit };
// "StaffOperatorStatus.delete" ... "StaffOperatorStatus.edit".
QString staffOperatorStatusText(StaffOperatorStatus status);

// The record an edit dialog edits; the warehouse check changes the same record.
using OperatorRef = std::shared_ptr<Operator>;

// How the controller opens its dialogs, each required: the settings' registration hands the real
// ones (staffScreenPorts) to the hub's pane and the staff routes, tests recorders.
struct StaffManagePorts {
    std::function<void(Operation operation, OperatorRef op)> showEditStaff;
    std::function<void(const QString &ticket, std::function<void()> close)> showActivation;
    std::function<void(const QString &title, const QString &message, std::function<void()> onSure)> showConfirm;
};

class StaffManageLogic : public BaseListController<Operator> {
    Q_OBJECT
public:
    explicit StaffManageLogic(StaffManagePorts ports);

    QList<Role> roles;
    QList<Shop> shops;
    // The phone edit page's record.
    Rx<Operator> editOperator;

    void viewWillAppear() override;
    void reLoadApi();
    void loadData(const ListTicket &ticket) override;
    void _loadRoles();
    void toAddOperator();
    void _fetchShopList(std::function<void(const QList<Shop> &)> callback);
    void _loadWarehouseList(OperatorRef op);
    void _showEditStaff(OperatorRef op, Operation operation);
    void loadOperatorDetail(std::function<void(OperatorRef)> callback, const Operator &op);
    // close ends the dialog or page that asked (by default the top route); it runs on success only.
    void saveOperatorInfo(Operation operation, const Operator &op, std::function<void()> close = {});
    void updateOperatorStatus(const Operator &op, StaffOperatorStatus status);

    void _toModifyOperator(const Operator &op);
    void _reActivationOperator(const Operator &op);
    void _toShowActivationQrCode(const QString &ticket);
    void _updateOperatorStatus(const Operator &op, const QString &status);
    void _markReload();

    // The blank staff member of a new entry (and the desktop table's headings).
    static Operator blankOperator();
    // The join page's address of a ticket: the environment's base, the ticket encoded.
    static QString _installActivationUrl(const QString &ticket);
    // The logged-in account's id.
    static int64_t ownId();
    // Whether the viewer may change the role of this staff member.
    static bool canChangeRole(const Operator &op);
    // The status column text.
    static QString statusText(int64_t userStatus);
    // The row actions offered to the viewer, in the desktop's order (edit, status, delete).
    static QList<StaffOperatorStatus> rowActions(const Operator &op);

signals:
    // A record held by a dialog changed in place (the warehouse check).
    void operatorChanged();
    // The roles' answer has come: a dialog opened before it offers them now.
    void rolesLoaded();

private:
    StaffManagePorts _ports;
};
