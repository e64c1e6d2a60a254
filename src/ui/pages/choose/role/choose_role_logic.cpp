/*
 * Loads the merchant's roles page by page and remembers which one is chosen. A reload through
 * load(true) goes back to page 1, checks the network and replaces the rows, while loadMore() uses
 * load(false) to append the next page. pageNum is the page to ask for next and moves on only after
 * a successful answer. Each load takes a new serial, and answers that carry an older one are
 * dropped.
 */
#include "ui/pages/choose/role/choose_role_logic.h"

#include "api_center/api/m_permission_api.h"
#include "common/i18n/system_def_tr_helper.h"
#include "common/utils/check.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"

#include <QPointer>

namespace {

int64_t roleIdOf(const Json &role) { return Check::checkIntValue(role.is_object() && role.contains("id") ? role["id"] : Json()); }

QString roleNameOf(const Json &role)
{
    return Check::checkStringValue(role.is_object() && role.contains("name") ? role["name"] : Json());
}

} // namespace

ChooseRoleLogic::ChooseRoleLogic(const SendArguments &arguments, QObject *parent) : BaseController(parent)
{
    if (const auto *sent = arguments.paramsAs<ChooseRoleSendPop>())
        chosenRoleId = sent->id;
}

void ChooseRoleLogic::start() { load(true, true); }

void ChooseRoleLogic::loadMore()
{
    // While pageNum is 1 no first page has arrived since the last reload, so there is nothing to
    // append to and the pull just ends.
    if (pageNum > 1)
        load(false);
    else
        refreshController->loadComplete();
}

void ChooseRoleLogic::load(bool isReload, bool showLoading)
{
    if (showLoading)
        FrameworkHooks::callShowLoading();
    const quint64 serial = ++_serial;
    QPointer<ChooseRoleLogic> self(this);
    auto ask = [self, isReload, serial] {
        MPermissionApi::queryRoles(
            self.data(),
            [self, isReload, serial](BackCode, const QString &msg) {
                if (!self || serial != self->_serial)
                    return;
                // pageNum is left as it was, so a failed page is not skipped.
                IToast::showToast(msg);
                if (isReload)
                    self->refreshController->refreshCompleted();
                else
                    self->refreshController->loadComplete();
                emit self->rebuild();
            },
            [self, isReload, serial](BackCode, const QString &, const Json &result) {
                if (!self || serial != self->_serial)
                    return;
                FrameworkHooks::callDismissLoading();
                const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
                const int64_t total = Check::checkIntValue(result.is_object() && result.contains("total") ? result["total"] : Json());
                QList<Json> rows = isReload ? QList<Json>() : self->roles();
                // Raised before roles is assigned, because a listener of roles may read pageNum as
                // soon as the change arrives.
                self->pageNum += 1;
                for (const Json &r : list)
                    if (r.is_object())
                        rows << r;
                self->roles = rows;
                // With 250 roles the third page brings the rows to 250 and marks the end. A reload
                // does not mark it, even when one page holds everything: with 80 roles the next
                // pull adds nothing, and 80 >= 80 then ends the list.
                if (!isReload && rows.size() >= total)
                    self->refreshController->loadNoData();
                if (isReload)
                    self->refreshController->refreshCompleted();
                else if (!self->refreshController->isNoMoreData())
                    self->refreshController->loadComplete();
                emit self->rebuild();
            },
            self->pageNum, kPageSize);
    };
    if (!isReload) {
        ask();
        return;
    }
    pageNum = 1;
    refreshController->resetNoData();
    FrameworkHooks::callCheckNetwork([self, serial, ask](bool available) {
        if (!self || serial != self->_serial)
            return;
        if (!available) {
            self->refreshController->refreshCompleted();
            emit self->rebuild();
            return;
        }
        ask();
    });
}

ChooseRoleSendPop ChooseRoleLogic::result() const
{
    // Searches the rows loaded so far and returns the name as the row holds it, not the translated
    // one from shownName().
    for (const Json &r : roles())
        if (roleIdOf(r) == chosenRoleId())
            return ChooseRoleSendPop(roleIdOf(r), roleNameOf(r));
    return ChooseRoleSendPop(0, QString());
}

QString ChooseRoleLogic::shownName(const Json &role) { return SystemDefTrHelper::iTrRoleName(roleNameOf(role)); }
