/*
 * Loads pages of members, loads the detail of the one shown, and carries out the actions started
 * from either. Page answers are matched to a ticket and detail requests share a cancel token, so a
 * slow old answer does not replace a newer one. The shown member lives in detailId and
 * memberDetail together; shownMember merges them with the loaded row and feeds the detail's
 * recharge, refund, points and edit actions. Other screens are reached through the ports, and
 * their callbacks find the row again by id, because the list may have been reloaded meanwhile.
 */
#include "ui/pages/member/common/member_home_logic.h"

#include "ui/base/ports.h"
#include "api_center/api/company_api.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "router/router_arguments.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/picker/address/address.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/member/common/member_send.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>
#include <algorithm>
#include <QSet>

namespace {

// Gives back a reference into map, so the answer must outlive its use. The static null stands in
// for a missing key or a map that is not an object.
const Json &memberHomeAt(const Json &map, const char *key)
{
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

// Entries that are not objects are skipped, so the result can be shorter than the list received.
QList<Company> memberHomeRows(const Json &result)
{
    QList<Company> rows;
    for (const Json &row : Check::checkListValue(memberHomeAt(result, "list")))
        if (row.is_object())
            rows << Company::fromJson(row);
    return rows;
}

} // namespace

// The ports count only at the first call: once a controller is registered it is returned with the
// ports it was made with, and those passed here are ignored.
MemberHomeLogic *MemberHomeLogic::obtain(const MemberPorts &ports)
{
    if (auto *found = DI::find<MemberHomeLogic>())
        return found;
    return DI::put(new MemberHomeLogic(ports));
}

MemberHomeLogic::MemberHomeLogic(MemberPorts ports, QObject *parent)
    : BaseListDetailController<Company>(false, 0, parent), _ports(std::move(ports))
{
    // The check reads _ports, as the parameter has been moved from by now.
    Ports::require("MemberHomeLogic", {ORVANE_PORT(_ports, showAlert), ORVANE_PORT(_ports, openOtherEdit),
                                       ORVANE_PORT(_ports, openEditDialog), ORVANE_PORT(_ports, openPage)});
    billType = BillType::none;
}

void MemberHomeLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("MemberHomeLogic viewDidAppear isNeedRefresh: ") + (isNeedRefresh ? QStringLiteral("true") : QStringLiteral("false")));
    if (isNeedRefresh)
        onReloadData();
}

void MemberHomeLogic::onReloadData()
{
    onRefresh();
    // The detail of the member shown, by its id: the rows may have moved meanwhile.
    if (isFullList() && memberDetail().has_value() && detailId > 0)
        loadDetail(detailId);
}

// Built at the moment of the call, so it carries the current pageNum and keyword. Page loads and
// loadOnlyPrepaidAmt share it, which keeps the stored-value sum on the same filter as the rows.
CompanyListRequest MemberHomeLogic::requestBody() const
{
    CompanyListRequest r;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.keyword = keyword;
    r.hide_sys = 1;
    r.order_type = 5;
    return r;
}

void MemberHomeLogic::loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket)
{
    CompanyApi::getCompanyList(
        this, companyType, requestBody(),
        [this, ticket, goToDetailId](BackCode, const QString &, const Json &result) {
            // Only the newest request's answer lands: an older search's rows must not replace it.
            if (!isCurrent(ticket))
                return;
            const int totalCount = int(Check::checkIntValue(memberHomeAt(result, "total")));
            sumPrepaidAmt = Check::checkDoubleValue(memberHomeAt(result, "sum_prepaid_amt"));
            loadSuc(ticket, memberHomeRows(result), totalCount);
            if (ticket.isRefresh && detailId > 0) {
                // The selection follows the member shown, or is cleared when the rows lost it.
                selectedIndex = indexOfId(detailId);
            }
            // An id given here opens that member's detail if he is among the loaded rows. If he is
            // not, nothing opens and no further page is asked for.
            if (goToDetailId) {
                const int at = indexOfId(*goToDetailId);
                if (at >= 0)
                    goToDetail(items()[at], at, true);
            }
        },
        [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); });
}

// Asks for an ordinary page but takes only the sum from it, leaving rows, paging and selection as
// they are.
void MemberHomeLogic::loadOnlyPrepaidAmt()
{
    CompanyApi::getCompanyList(this, companyType, requestBody(), [this](BackCode, const QString &, const Json &result) {
        sumPrepaidAmt = Check::checkDoubleValue(memberHomeAt(result, "sum_prepaid_amt"));
    });
}

// Makes the member with this id the one shown. detailId and memberDetail change only when the
// answer arrives, so a failed request leaves the former member in place. For id 0 nothing is sent
// and done is not called.
void MemberHomeLogic::loadDetailApi(int64_t id, std::function<void()> done)
{
    if (id == 0)
        return;
    // Quick clicks on several rows could otherwise let a slow answer for an earlier member replace
    // the later one. The cancelled token is spent, so the new request gets its own.
    _detailToken->cancel();
    _detailToken = std::make_shared<CancelToken>();
    QPointer<MemberHomeLogic> self(this);
    CompanyApi::getCompanyDetail(
        ApiContext(this, _detailToken), id,
        [done](BackCode, const QString &msg) {
            IToast::showToast(msg);
            // The loading placeholder must not stay up after a failed detail.
            if (done)
                done();
        },
        [self, id, done](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            const CompanyDetail detail = CompanyDetail::fromJson(Check::checkMapValue(result));
            // Written as a pair: shownMember takes the id from one and the figures from the other.
            self->detailId = id;
            self->memberDetail = detail;
            // The names come from a second lookup by code and are joined without a separator. It
            // runs under the current detail token, so asking for another member cancels it too.
            // Without a province code the text is cleared, or the former member's area would
            // remain.
            if (!detail.province_code.isEmpty()) {
                AddressPickerDispatcher().findProvinceCityRegionCode(
                    ApiContext(self.data(), self->_detailToken), detail.city_code, detail.province_code, detail.region_code,
                    AreaTransferWay::codeToName, [self](const AddressInfo &info) {
                        if (self)
                            self->areaText = info.province.name + info.city.name + info.region.name;
                    });
            } else {
                self->areaText = QString();
            }
            // Does not wait for the area names, which may arrive later.
            if (done)
                done();
        });
}

// Clears the shown member before the reload: with detailId still set, the refresh would look for
// the old member and select his row again. When isFullList holds, no id is passed on and the new
// member's detail is not opened.
void MemberHomeLogic::createSuc(int64_t id)
{
    memberDetail = std::nullopt;
    detailId = 0;
    // No row until the new member is found among the first page's rows.
    selectedIndex = -1;
    loadData(isFullList() ? std::nullopt : std::optional<int64_t>(id), true);
}

void MemberHomeLogic::searchChanged(const QString &text)
{
    // Stored at once, not after the pause, so a load started meanwhile already searches for the
    // new text.
    keyword = text;
    QPointer<MemberHomeLogic> self(this);
    IDebounce::debounceValueChange([self] {
        // The pause can outlast the page: the pointer covers a deleted controller, isClosed one
        // that is closed but still exists.
        if (self && !self->isClosed())
            self->onRefresh();
    });
}

void MemberHomeLogic::searchSubmitted(const QString &text)
{
    keyword = text;
    onRefresh();
}

// Status switches between two values: 1 becomes 2, anything else becomes 1. Recharge looks the row
// up by id first, since jumperRechargePage takes only an index: a member drawn at row 3 and now at
// row 5 is opened from row 5. The passed index serves only when the id is not loaded.
void MemberHomeLogic::onHandleItem(const Company &company, int index, const QString &action)
{
    if (action == QLatin1String("delete"))
        deleteItem(company);
    else if (action == QLatin1String("status"))
        updateCompanyStatus(company, index, company.status == 1 ? 2 : 1);
    else if (action == QLatin1String("modify"))
        jumperEditPage(company);
    else if (action == QLatin1String("recharge"))
        jumperRechargePage(indexOfId(company.id) >= 0 ? indexOfId(company.id) : index);
}

bool MemberHomeLogic::isShowMoreMenu()
{
    return AuthMember::chargeRefund() || AuthMember::modify() || AuthMember::stop() || AuthMember::delete_();
}

void MemberHomeLogic::updateCompanyStatus(const Company &company, int, int64_t status)
{
    const MemberPorts &hooks = _ports;
    if (!hooks.showAlert)
        return;
    // The placeholder stays in while the text is translated, so the text looked up does not depend
    // on the member. Status 2 gives 确定要停用%s吗, and the name goes in afterwards.
    QString message = iTr(QStringLiteral("确定要") + (status == 1 ? QStringLiteral("启用") : QStringLiteral("停用")) + QStringLiteral("%s吗"));
    message.replace(QStringLiteral("%s"), company.name);
    QPointer<MemberHomeLogic> self(this);
    // Copied, because the company reference need not live until the alert is answered.
    const int64_t id = company.id;
    hooks.showAlert(MemberAlert{.title = iTr(QStringLiteral("温馨提示")), .message = message, .rightOnTap = [self, id, status] {
                                    if (!self || self->isClosed())
                                        return;
                                    CompanyApi::disableCompany(
                                        self.data(), {id}, status,
                                        [](BackCode, const QString &msg) { IToast::showToast(msg); },
                                        [self, id, status](BackCode, const QString &msg, const Json &) {
                                            IToast::showToast(msg);
                                            // Looked up now rather than taken from the index
                                            // parameter, since rows may have moved between the tap
                                            // and the answer.
                                            const int at = self->indexOfId(id);
                                            if (at < 0)
                                                return;
                                            self->items.update([at, status](QList<Company> &l) { l[at].status = status; });
                                        });
                                }});
}

void MemberHomeLogic::deleteItem(const Company &company)
{
    const MemberPorts &hooks = _ports;
    if (!hooks.showAlert)
        return;
    QString message = iTr(QStringLiteral("确定删除%s吗"));
    message.replace(QStringLiteral("%s"), company.name);
    QPointer<MemberHomeLogic> self(this);
    const int64_t id = company.id;
    hooks.showAlert(MemberAlert{.title = iTr(QStringLiteral("删除会员")), .message = message, .rightOnTap = [self, id] {
                                    if (!self || self->isClosed())
                                        return;
                                    CompanyApi::deleteCompany(
                                        self.data(), id, self->companyType,
                                        [](BackCode, const QString &msg) { IToast::showToast(msg); },
                                        [self, id](BackCode, const QString &msg, const Json &) {
                                            IToast::showToast(msg);
                                            const int at = self->indexOfId(id);
                                            if (at >= 0)
                                                self->items.update([at](QList<Company> &l) { l.removeAt(at); });
                                            // The sum covers the whole search, not just the loaded
                                            // rows, so it is asked for again instead of being
                                            // worked out here, even if the row had already gone.
                                            self->loadOnlyPrepaidAmt();
                                        });
                                }});
}

// Searches the loaded rows only, so -1 does not mean that the member does not exist.
int MemberHomeLogic::indexOfId(int64_t id) const
{
    const QList<Company> &rows = items();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return i;
    return -1;
}

// Starts from the row, so that fields not taken from the detail keep their values. If the row is
// not loaded, for example after another search, those fields have the defaults of Company. Callers
// take an empty result as nothing to act on.
std::optional<Company> MemberHomeLogic::shownMember() const
{
    if (detailId <= 0 || !memberDetail().has_value())
        return std::nullopt;
    const CompanyDetail &d = *memberDetail();
    const int at = indexOfId(detailId);
    Company c = at >= 0 ? items()[at] : Company();
    c.id = detailId;
    c.name = d.name;
    c.phone = d.phone;
    c.remark = d.remark;
    c.status = d.status;
    c.cur_bonus = d.cur_bonus;
    c.prepaid_amt = d.prepaid_amt;
    c.prepaid_gift_amt = d.prepaid_gift_amt;
    c.disc = d.disc;
    c.price_level_id = d.price_level_id;
    return c;
}

void MemberHomeLogic::_replaceRow(const Company &row)
{
    const int at = indexOfId(row.id);
    if (at >= 0)
        items.update([at, row](QList<Company> &l) { l[at] = row; });
}

void MemberHomeLogic::_openSheet(const Company &member, MemberOperation operation)
{
    const MemberPorts &hooks = _ports;
    if (!hooks.openOtherEdit)
        return;
    QPointer<MemberHomeLogic> self(this);
    hooks.openOtherEdit(member, operation, [self, operation](const Company &updated) {
        if (!self || self->isClosed())
            return;
        // A points change is complete in the sheet's answer and is patched in without a request;
        // recharge and refund also move the total of the search and go through _afterMoneyDone.
        if (operation != MemberOperation::points) {
            self->_afterMoneyDone(updated);
            return;
        }
        // Another member may have been opened while the sheet was up, and his record must not
        // receive these points.
        if (self->memberDetail().has_value() && self->detailId == updated.id) {
            CompanyDetail copy = CompanyDetail::fromJson(self->memberDetail()->toJson());
            copy.cur_bonus = updated.cur_bonus;
            self->memberDetail = copy;
        }
        self->_replaceRow(updated);
    });
}

// The row gets the balance worked out by the sheet, while the detail and the total are fetched
// again.
void MemberHomeLogic::_afterMoneyDone(const Company &updated)
{
    loadDetail(updated.id);
    _replaceRow(updated);
    loadOnlyPrepaidAmt();
}

void MemberHomeLogic::jumperRechargePage(int index)
{
    if (index < 0 || index >= items().size())
        return;
    const Company member = items()[index];
    // Judged by the row's status here; jumperRechargeShown applies the same rule to the status in
    // the detail.
    if (member.status == 2) {
        IToast::showToast(iTr(QStringLiteral("该会员已停用，不能充值")));
        return;
    }
    _openSheet(member, MemberOperation::recharge);
}

void MemberHomeLogic::jumperRechargeShown()
{
    const std::optional<Company> member = shownMember();
    if (!member)
        return;
    if (member->status == 2) {
        IToast::showToast(iTr(QStringLiteral("该会员已停用，不能充值")));
        return;
    }
    _openSheet(*member, MemberOperation::recharge);
}

void MemberHomeLogic::jumperRefundPage()
{
    const std::optional<Company> member = shownMember();
    const double refundable = memberDetail().has_value() ? memberDetail()->prepaid_amt : 0.0;
    // No member shown and a balance of zero or less end in the same toast.
    if (!member || INumber::isLessThanOrEqualZero(refundable)) {
        IToast::showToast(iTr(QStringLiteral("无可退款金额")));
        return;
    }
    _openSheet(*member, MemberOperation::refund);
}

void MemberHomeLogic::jumperBounsPage()
{
    if (const std::optional<Company> member = shownMember())
        _openSheet(*member, MemberOperation::points);
}

void MemberHomeLogic::jumperAmtListDetail()
{
    if (detailId <= 0 || !memberDetail().has_value() || !_ports.openPage)
        return;
    _ports.openPage(SendArguments(QStringLiteral("/hd_store_record_detail"), ITransition::push, FromWhere::none,
                                                   QString(), QString(),
                                                   std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, detailId)),
                                     {});
}

void MemberHomeLogic::jumperBounsListDetail()
{
    if (detailId <= 0 || !memberDetail().has_value() || !_ports.openPage)
        return;
    _ports.openPage(SendArguments(QStringLiteral("/hd_points_detail"), ITransition::push, FromWhere::none, QString(),
                                                   QString(), std::make_shared<CompanyPreStoreDetailSend>(CompanyType::customer, detailId)),
                                     {});
}

void MemberHomeLogic::jumperEditShown()
{
    if (const std::optional<Company> member = shownMember())
        jumperEditPage(*member);
}

// After a save only the row's name and phone are rewritten; its other fields keep their values. A
// row that is no longer loaded is left out.
void MemberHomeLogic::jumperEditPage(const Company &company)
{
    const MemberPorts &hooks = _ports;
    if (!hooks.openEditDialog)
        return;
    QPointer<MemberHomeLogic> self(this);
    const int64_t id = company.id;
    const QString oldPhone = company.phone;
    hooks.openEditDialog(SendArguments(QStringLiteral("/hd_member_edit"), ITransition::push, FromWhere::none, QString(), QString(),
                                       std::make_shared<MemberEditSendPop>(CompanyType::customer, Operation::modify, id)),
                         [self, id, oldPhone](const CompanyDetail &saved) {
                             if (!self || self->isClosed())
                                 return;
                             const int at = self->indexOfId(id);
                             if (at < 0)
                                 return;
                             self->items.update([at, saved, oldPhone](QList<Company> &l) {
                                 l[at].name = saved.name.isEmpty() ? oldPhone : saved.name;
                                 l[at].phone = saved.phone;
                             });
                         });
}

void MemberHomeLogic::jumperAddPage()
{
    const MemberPorts &hooks = _ports;
    if (!hooks.openPage)
        return;
    QPointer<MemberHomeLogic> self(this);
    hooks.openPage(SendArguments(QStringLiteral("/hd_member_edit"), ITransition::push, FromWhere::none, QString(), QString(),
                                 MemberEditSendPop::addNew()),
                   [self] {
                       // Coming back costs no request by itself: the list is loaded again only
                       // when it has been flagged for it.
                       if (self && !self->isClosed() && self->isNeedRefresh)
                           self->onRefresh();
                   });
}

void MemberHomeLogic::jumperMobileDetailPage(const Company &company)
{
    const MemberPorts &hooks = _ports;
    QPointer<MemberHomeLogic> self(this);
    if (hooks.openPage)
        hooks.openPage(SendArguments(QStringLiteral("/mobile_member_detail")), [self] {
            if (self && !self->isClosed() && self->isNeedRefresh)
                self->onRefresh();
        });
    // The overlay is taken down through done, which loadDetailApi also calls after a failed
    // request, so an error does not leave it standing.
    FrameworkHooks::callShowLoading();
    loadDetailApi(company.id, [] { FrameworkHooks::callDismissLoading(); });
}
