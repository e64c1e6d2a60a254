/*
 * Loads the staff list and carries out the changes to a staff member, from the checks before
 * sending to the reload after the answer. A dialog and the warehouse check share one Operator
 * record through OperatorRef, and operatorChanged tells the dialog that the record was altered
 * under it. Dialogs are opened through the ports handed to the constructor. A successful save,
 * status change or delete loads the list again and marks the role list for refresh; a failed one
 * shows the message and leaves the list alone.
 */
#include "ui/pages/setting/staff/staff_manage_logic.h"

#include "api_center/api/m_operator_api.h"
#include "api_center/api/m_permission_api.h"
#include "api_center/api/shop_api.h"
#include "api_center/api/ware_house_api.h"
#include "api_center/model/user/login_helper.h"
#include "common/config_center/i_environment.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/base_helper.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/setting/role_auth/role_auth_logic.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Returns a reference into the map, or to one shared null, so the map must outlive the result. The
// key is tested first because a const map cannot be given a missing entry by the lookup.
const Json &staffField(const Json &map, const char *key)
{
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

// This text is both shown and compared: _loadWarehouseList recognises a record for all shops by
// it, so both places must take it from here.
QString staffAllShops() { return iTr(QStringLiteral("全部门店")); }

QUrl staffJoinUrl(const QString &ticket)
{
    QUrl url(IEnvironment::domain() + QStringLiteral("/join-corp/index.html"));
    QUrlQuery query;
    // Encoded first: a ticket holding "&", "=" or "+" must not split or change the query.
    query.addQueryItem(QStringLiteral("ticket"), QString::fromLatin1(QUrl::toPercentEncoding(ticket)));
    query.addQueryItem(QStringLiteral("from"), QStringLiteral("retail"));
    url.setQuery(query);
    return url;
}

} // namespace

// The text for delete_ has no underscore, which the enum name carries only because delete is a C++
// keyword. A value outside the enum gives an empty string.
QString staffOperatorStatusText(StaffOperatorStatus status)
{
    switch (status) {
    case StaffOperatorStatus::delete_: return QStringLiteral("StaffOperatorStatus.delete");
    case StaffOperatorStatus::invocation: return QStringLiteral("StaffOperatorStatus.invocation");
    case StaffOperatorStatus::stop: return QStringLiteral("StaffOperatorStatus.stop");
    case StaffOperatorStatus::reboot: return QStringLiteral("StaffOperatorStatus.reboot");
    case StaffOperatorStatus::edit: return QStringLiteral("StaffOperatorStatus.edit");
    }
    return QString();
}

StaffManageLogic::StaffManageLogic(StaffManagePorts ports) : editOperator(blankOperator()), _ports(std::move(ports))
{
    // Reads _ports, since the parameter has already been moved from. The three dialogs are named
    // here because later calls use them without testing for an empty function.
    Ports::require("StaffManageLogic", {ORVANE_PORT(_ports, showEditStaff), ORVANE_PORT(_ports, showActivation),
                                        ORVANE_PORT(_ports, showConfirm)});
}

// Status 1 is the one statusText shows as enabled, so a new entry starts as an active member.
Operator StaffManageLogic::blankOperator()
{
    Operator op;
    op.user_status = 1;
    op.type = 1;
    return op;
}

// The operator id comes first; the user's uid stands in when no positive operator id is stored.
int64_t StaffManageLogic::ownId()
{
    const int64_t id = UserStorage::getOperator().operator_id;
    return id > 0 ? id : UserStorage::getUser().uid;
}

// The owner's entry is refused first, even to a manager. After that a manager may change any role,
// their own included, and others any role but their own.
bool StaffManageLogic::canChangeRole(const Operator &op)
{
    if (op.is_owner == 1)
        return false;
    return AuthUser::isManager() || op.operator_id != ownId();
}

QString StaffManageLogic::statusText(int64_t userStatus)
{
    switch (userStatus) {
    case 4: return QStringLiteral("未激活");
    case 2: return QStringLiteral("停用");
    // Status 1 lands here, and so does any value not listed above.
    default: return QStringLiteral("启用");
    }
}

// For a stopped member (status 2), a viewer with both rights gets edit, invocation and delete_.
// The owner's row offers edit at most, and a status other than 1, 2 or 4 gets no status action.
QList<StaffOperatorStatus> StaffManageLogic::rowActions(const Operator &op)
{
    QList<StaffOperatorStatus> out;
    const bool ownerRow = op.is_owner == 1;
    const bool modify = AuthSetting::staffModify();
    if (modify)
        out << StaffOperatorStatus::edit;
    if (!ownerRow && modify) {
        if (op.user_status == 1)
            out << StaffOperatorStatus::stop;
        else if (op.user_status == 2)
            out << StaffOperatorStatus::invocation;
        else if (op.user_status == 4)
            out << StaffOperatorStatus::reboot;
    }
    if (!ownerRow && AuthSetting::staffDelete())
        out << StaffOperatorStatus::delete_;
    return out;
}

// The list and the roles are asked for separately and neither waits for the other, so they may
// arrive in either order.
void StaffManageLogic::viewWillAppear()
{
    reLoadApi();
    _loadRoles();
}

void StaffManageLogic::reLoadApi() { onRefresh(false); }

// The ticket travels with the request and goes back through loadSuc or loadFail, which ties the
// answer to the load that asked for it.
void StaffManageLogic::loadData(const ListTicket &ticket)
{
    // Every load asks page 1: the whole staff list is one page.
    MOperatorApi::fetchOperatorList(
        this, UserStorage::getBaseCorp().corp_id, [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); },
        [this, ticket](BackCode, const QString &, const Json &result) {
            if (!ticket.isRefresh) {
                // A load-more answered with page 1 holds the rows already shown: the list ends.
                loadSuc(ticket, {}, int(items().size()));
                return;
            }
            QList<Operator> rows;
            // Entries that are no objects are skipped instead of becoming empty rows; the total is
            // still the server's own number.
            for (const Json &item : Check::checkListValue(staffField(result, "list")))
                if (item.is_object())
                    rows << Operator::fromJson(item);
            loadSuc(ticket, rows, int(Check::checkIntValue(staffField(result, "total"))));
        });
}

void StaffManageLogic::_loadRoles()
{
    MPermissionApi::queryRoles(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            // Cleared only once an answer is here, so a failed request keeps the roles loaded
            // before. Both signals follow the complete list, so their receivers see the new roles.
            roles.clear();
            for (const Json &item : Check::checkListValue(staffField(result, "list")))
                if (item.is_object())
                    roles << Role::fromJson(item);
            emit rebuild();
            emit rolesLoaded();
        },
        1, 100);
}

// The right is asked before anything is loaded. The shops must come first, because both the new
// record and the warehouse request are built from them.
void StaffManageLogic::toAddOperator()
{
    if (!AuthSetting::staffAdd()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    _fetchShopList([this](const QList<Shop> &list) {
        auto op = std::make_shared<Operator>(blankOperator());
        op->ccode = UserStorage::getCCode();
        // A single shop is shown by its own name. With three shops the record gets all three ids
        // and the one text for all shops.
        if (list.size() == 1) {
            op->shop_ids = {list.first().id};
            op->shop_names = list.first().name;
        } else {
            for (const Shop &s : list)
                op->shop_ids << s.id;
            op->shop_names = staffAllShops();
        }
        // The dialog does not wait for the warehouses: their answer fills this same shared record
        // later, and operatorChanged announces it.
        _loadWarehouseList(op);
        _showEditStaff(op, Operation::add);
    });
}

// The callback runs after a failure too, with the shops of the last successful request, so a
// failed request does not stop the adding. On success shops is replaced before the callback runs.
void StaffManageLogic::_fetchShopList(std::function<void(const QList<Shop> &)> callback)
{
    IToast::showLoading();
    ShopApi::fetchShopList(
        this,
        [this, callback](BackCode, const QString &) {
            LoadingManager::dismiss();
            callback(shops);
        },
        [this, callback](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            QList<Shop> list;
            for (const Json &item : Check::checkListValue(staffField(result, "list")))
                if (item.is_object())
                    list << Shop::fromJson(item);
            shops = list;
            callback(shops);
        });
}

// Fits the record's warehouses to its shops: only enabled ones (status 1) stay. With house_ids 3
// and 5 chosen and 3 and 4 enabled, only 3 is left.
void StaffManageLogic::_loadWarehouseList(OperatorRef op)
{
    IToast::showLoading();
    WareHouseApi::fetchWarehouseList(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, op->shop_ids,
        [this, op](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            QList<House> enabled;
            for (const Json &item : Check::checkListValue(staffField(result, "list")))
                if (item.is_object()) {
                    const House h = House::fromJson(item);
                    if (h.status == 1)
                        enabled << h;
                }
            // Taken when the answer arrives, so a choice made in the dialog meanwhile counts, and
            // before house_ids is overwritten below. An empty set means nothing was chosen, and
            // then each enabled warehouse is taken.
            const QSet<int64_t> named(op->house_ids.begin(), op->house_ids.end());
            QList<int64_t> ids;
            QStringList names;
            for (const House &h : enabled)
                if (named.isEmpty() || named.contains(h.id)) {
                    ids << h.id;
                    // A warehouse with a blank name keeps its id but adds no name, which avoids a
                    // stray comma; there can be fewer names than ids.
                    if (!h.name.trimmed().isEmpty())
                        names << h.name.trimmed();
                }
            op->house_ids = ids;
            op->house_names = names.join(QLatin1Char(','));
            // The short text needs both conditions: a record for one named shop lists its
            // warehouses by name even when all of them are chosen.
            if (ids.size() == enabled.size() && op->shop_names == staffAllShops())
                op->house_names = iTr(QStringLiteral("全部仓库"));
            emit operatorChanged();
        });
}

void StaffManageLogic::_showEditStaff(OperatorRef op, Operation operation)
{
    _ports.showEditStaff(operation, std::move(op));
}

// Builds a new record from the reply and leaves op untouched. The callback gets it without waiting
// for the warehouse answer, so the receiver has to follow operatorChanged. On failure only the
// message is shown and the callback does not run.
void StaffManageLogic::loadOperatorDetail(std::function<void(OperatorRef)> callback, const Operator &op)
{
    IToast::showLoading();
    MOperatorApi::fetchOperatorDetail(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, callback](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            auto fresh = std::make_shared<Operator>(Operator::fromJson(result));
            _loadWarehouseList(fresh);
            if (callback)
                callback(fresh);
        },
        op.operator_id);
}

// Checks the right, name, phone and role in that order. The first one that fails shows its message
// and ends the save with nothing sent and the form still open.
void StaffManageLogic::saveOperatorInfo(Operation operation, const Operator &op, std::function<void()> close)
{
    const bool modify = operation == Operation::modify;
    // Adding passed the add right before the dialog opened.
    if (modify && !AuthSetting::staffModify()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    // Counts code points, not QString units: a single emoji outside the basic plane counts as 1
    // and is refused, where size() would say 2.
    const int nameLength = int(op.operator_name.toUcs4().size());
    if (nameLength < 2 || nameLength > 20) {
        IToast::showToast(iTr(QStringLiteral("名称为2-20个字")));
        return;
    }
    const CheckResult phone = LoginHelper::isValidPhone(op.phone, op.ccode);
    if (!phone.first) {
        IToast::showToast(phone.second);
        return;
    }
    // The owner may be saved without a role; anyone else needs a positive role id.
    if (op.is_owner != 1 && op.role_id <= 0) {
        IToast::showToast(iTr(QStringLiteral("请选择所属角色")));
        return;
    }
    IToast::showLoading({.message = QStringLiteral("正在保存...")});
    // Holds its own copy of close, because it runs when the answer comes, long after this function
    // has returned.
    auto closeIt = [close] {
        if (close)
            close();
        else
            IRouter::pop();
    };
    auto failed = [](BackCode, const QString &msg) { IToast::showToast(msg); };
    if (modify) {
        MOperatorApi::updateOperator(this, op, failed, [this, closeIt](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            closeIt();
            reLoadApi();
            _markReload();
        });
        return;
    }
    MOperatorApi::addOperator(this, op, failed, [this, closeIt](BackCode, const QString &, const Json &result) {
        LoadingManager::dismiss();
        const QString ticket = Check::checkStringValue(staffField(result, "ticket"));
        // The form has to close before the activation dialog opens: the default close pops the top
        // route, which would otherwise be the new dialog.
        closeIt();
        reLoadApi();
        _toShowActivationQrCode(ticket);
        _markReload();
    });
}

void StaffManageLogic::updateOperatorStatus(const Operator &op, StaffOperatorStatus status)
{
    MineLogUtil::log(QStringLiteral("updateOperatorStatus: ") + staffOperatorStatusText(status));
    // Editing changes nothing yet, so it only opens the form; saveOperatorInfo asks for the modify
    // right when the form is saved.
    if (status == StaffOperatorStatus::edit) {
        _toModifyOperator(op);
        return;
    }
    if (status != StaffOperatorStatus::delete_ && !AuthSetting::staffModify()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    switch (status) {
    case StaffOperatorStatus::delete_: {
        const QString message = iTr(QStringLiteral("确定删除【") + op.operator_name + QStringLiteral("】员工吗"));
        // The question may be answered after this controller is gone; the pointer is null by then
        // and nothing is sent. The record is captured by copy, so a reload of the list meanwhile
        // does not change who is deleted.
        QPointer<StaffManageLogic> self(this);
        auto onSure = [self, op] {
            if (self)
                self->_updateOperatorStatus(op, QStringLiteral("3"));
        };
        _ports.showConfirm(iTr(QStringLiteral("删除员工")), message, onSure);
        break;
    }
    // The codes 1 and 2 sent here are the same numbers rowActions reads from user_status: 1
    // enabled, 2 stopped.
    case StaffOperatorStatus::invocation: _updateOperatorStatus(op, QStringLiteral("1")); break;
    case StaffOperatorStatus::stop: _updateOperatorStatus(op, QStringLiteral("2")); break;
    case StaffOperatorStatus::reboot: _reActivationOperator(op); break;
    case StaffOperatorStatus::edit: break;
    }
}

// The form gets a copy, so its edits do not show in the list until a save reloads it, and closing
// without saving leaves the row as it was.
void StaffManageLogic::_toModifyOperator(const Operator &op) { _showEditStaff(std::make_shared<Operator>(op), Operation::modify); }

// Ends in the same dialog as adding a member, with the new ticket from the reply. The list is not
// reloaded here but when that dialog closes.
void StaffManageLogic::_reActivationOperator(const Operator &op)
{
    MOperatorApi::sendSmsOperator(
        this, op.operator_id, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            _toShowActivationQrCode(Check::checkStringValue(staffField(result, "ticket")));
        });
}

// The full encoding keeps the ticket's escapes in the text: a ticket "a&b" stays a%26b and remains
// one parameter.
QString StaffManageLogic::_installActivationUrl(const QString &ticket) { return staffJoinUrl(ticket).toString(QUrl::FullyEncoded); }

// An empty ticket gives a message and no dialog, since the join address would lead nowhere without
// it.
void StaffManageLogic::_toShowActivationQrCode(const QString &ticket)
{
    if (ticket.isEmpty()) {
        IToast::showToast(iTr(QStringLiteral("凭证不能为空")));
        return;
    }
    QPointer<StaffManageLogic> self(this);
    // Closes the dialog even when the controller is gone; only the reload needs it alive. The
    // member's status may have changed while the code was on show, so the list is loaded again.
    auto close = [self] {
        MineLogUtil::log(QStringLiteral("邀请营业员弹窗关闭了"));
        IRouter::pop();
        if (self)
            self->reLoadApi();
    };
    _ports.showActivation(ticket, close);
}

// The row is not altered here: the new status shows once the reload brings it from the server, so
// a refused change leaves the old one in view.
void StaffManageLogic::_updateOperatorStatus(const Operator &op, const QString &status)
{
    MOperatorApi::updateOperatorStatus(
        this, op.operator_id, status, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            reLoadApi();
            _markReload();
        });
}

// The mark is set by type, so no role controller has to be at hand here.
void StaffManageLogic::_markReload() { BaseHelper::setNeedRefreshMark<RoleAuthLogic>(); }
