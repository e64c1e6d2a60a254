/*
 * Loads, searches and edits the supplier list for three modes: manage, pick for a bill, and pick
 * for a filter. Every load goes through loadData, which asks for the page given by pageNum and
 * match and hands the parsed rows to the base list controller. Edits and deletes first open an
 * alert through the injected ports, then call CompanyApi, and a success ends in onRefresh rather
 * than a local change of the rows. An id of 0 stands for "no stored supplier" throughout: it marks
 * both a new supplier and the "全部" entry. Callbacks that can outlive the controller hold a
 * QPointer to it.
 */
#include "ui/pages/basic_material/supplier/supplier_list_logic.h"

#include "ui/base/ports.h"
#include "api_center/api/company_api.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>

namespace {

const QString kHiddenPhone = QStringLiteral("****");

// The remark of the arguments the top route of the main navigator was opened with.
QString supplierRouteRemark()
{
    const std::optional<SendArguments> args = IRouter::topSendArguments();
    return args ? args->remark : QString();
}

// Tolerates a malformed answer: a result without "list" gives no rows, and entries that are not
// objects are skipped, so the count may be below what the server sent.
QList<Company> supplierRows(const Json &result)
{
    QList<Company> rows;
    const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
    for (const Json &row : list)
        if (row.is_object())
            rows << Company::fromJson(row);
    return rows;
}

} // namespace

Json CompanySendPop::toJson() const
{
    return Json{{"name", name.toStdString()}, {"id", id.toStdString()}, {"company", company.toJson()}};
}

// Sets all three mode fields in each branch, so a reused controller keeps nothing of its former
// mode. For example "filter_pur" gives select mode with "全部" and no add button, while "edit_pur"
// gives select mode without "全部" and lets the add button show.
void SupplierListLogic::applyMode(const QString &tag)
{
    if (tag == editPurTag()) {
        isSelectMode = true;
        isWithAll = false;
        mayManage = true;
    } else if (tag == filterPurTag()) {
        isSelectMode = true;
        isWithAll = true;
        mayManage = false;
    } else {
        isSelectMode = false;
        isWithAll = false;
        mayManage = true;
    }
}

void SupplierListLogic::applyOrigin(FromWhere where)
{
    if (where == FromWhere::normalToAddPur)
        applyMode(editPurTag());
    else if (where == FromWhere::filterPur)
        applyMode(filterPurTag());
    else
        applyMode(QString());
}

void SupplierListLogic::initConstant()
{
    // The remark carries the id of the supplier already chosen. An empty or non-numeric remark
    // converts to 0.
    companyId = supplierRouteRemark().toLongLong();
    loadCompanyDefaultCategory();
}

void SupplierListLogic::viewWillAppear() { onRefresh(); }

CompanyListRequest SupplierListLogic::request() const
{
    CompanyListRequest r;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.keyword = match();
    r.hide_sys = 0;
    r.order_type = 5;
    return r;
}

void SupplierListLogic::loadData(const ListTicket &ticket)
{
    CompanyApi::getCompanyList(
        this, CompanyType::supplier, request(),
        [this, ticket](BackCode, const QString &, const Json &result) {
            QList<Company> rows = supplierRows(result);
            const int total = int(Check::checkIntValue(result.is_object() && result.contains("total") ? result["total"] : Json()));
            bool withWhole = false;
            // "全部" is put in front on a refresh only, and not above an empty result, so a search
            // without hits stays empty.
            if (ticket.isRefresh && isSelectMode() && isWithAll && !rows.isEmpty()) {
                rows.prepend(wholeEntry());
                withWhole = true;
            } else if (!ticket.isRefresh) {
                // Later pages do not add the entry again but must still count it, so its presence
                // is read from the first row held. With a total of 23, pages of 10, 10 and 3 plus
                // "全部" make 24 rows.
                withWhole = !items().isEmpty() && items().first().id == 0;
            }
            // "全部" is no supplier: the end of the list is reached at total + 1 rows.
            loadSuc(ticket, rows, total, withWhole ? 1 : 0);
        },
        [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); });
}

void SupplierListLogic::searchChanged(const QString &text)
{
    // Set at once although the refresh waits: request() reads match when the load starts, so any
    // load in between already uses the new text.
    match = text;
    QPointer<SupplierListLogic> self(this);
    IDebounce::debounceValueChange([self] {
        // The delayed call can arrive after the list was closed or destroyed.
        if (self && !self->isClosed())
            self->onRefresh();
    });
}

void SupplierListLogic::searchSubmitted(const QString &text)
{
    match = text;
    onRefresh(true);
}

void SupplierListLogic::loadCompanyDefaultCategory()
{
    CompanyApi::getCompanyTypeList(
        this, CompanyType::supplier,
        [this](BackCode, const QString &, const Json &result) {
            const Json types = Check::checkListValue(result.is_object() && result.contains("types") ? result["types"] : Json());
            for (const Json &t : types) {
                // The first type with is_sys 1 wins. If there is none, or the call fails,
                // defaultCategory keeps its earlier value.
                if (t.is_object() && Check::checkIntValue(t.contains("is_sys") ? t["is_sys"] : Json()) == 1) {
                    defaultCategory = ICategory::fromJson(t);
                    return;
                }
            }
        },
        [](BackCode, const QString &msg) { IToast::showToast(msg); });
}

Company SupplierListLogic::wholeEntry()
{
    // Keeps the id 0 of a new supplier. loadData recognises the entry by it, and it also keeps the
    // phone line and the row actions away.
    Company c = newSupplier();
    c.name = QStringLiteral("全部");
    return c;
}

Company SupplierListLogic::newSupplier()
{
    Company c;
    // The 0 makes editForm and submitEdit treat the company as new; any other id leads to an
    // update.
    c.id = 0;
    c.type = 1;
    c.disc = 1.0;
    c.prc_field = 1;
    c.is_sys = 0;
    c.status = 0;
    return c;
}

bool SupplierListLogic::mayEditSuppliers() { return AuthPur::editSupplier(); }

bool SupplierListLogic::maySeePhones() { return AuthOther::supplierSeePhone(); }

bool SupplierListLogic::showsRowActions(const Company &c) const
{
    return !isSelectMode() && c.is_sys != 1 && c.id != 0 && mayEditSuppliers();
}

QString SupplierListLogic::shownPhone(const Company &c) { return maySeePhones() ? c.phone : kHiddenPhone; }

SupplierEditForm SupplierListLogic::editForm(const Company &company) const
{
    const bool isNew = company.id == 0;
    SupplierEditForm f;
    f.title = isNew ? QStringLiteral("新增供应商") : QStringLiteral("编辑供应商");
    f.rightButtonText = isSelectMode() ? QStringLiteral("新增并选中") : QStringLiteral("确定");
    f.name = company.name;
    // A new supplier's phone can be typed even without the right to see phones, as there is no
    // stored number to protect. For an existing one the mask takes the place of the number, so the
    // real phone never reaches the form.
    f.phoneEditable = isNew || maySeePhones();
    f.phone = f.phoneEditable ? company.phone : kHiddenPhone;
    return f;
}

void SupplierListLogic::gotoEdit(const Company &company)
{
    auto &hooks = _ports;
    QPointer<SupplierListLogic> self(this);
    hooks.showEdit(editForm(company), [self, company](const QString &name, const QString &phone, std::function<void()> close) {
        if (self && !self->isClosed())
            self->submitEdit(company, name, phone, std::move(close));
    });
}

// Saves the form and calls close only after the server has accepted it; an empty name or an error
// just shows a toast and leaves the alert open. The name is trimmed first, so "  ABC " is saved as
// "ABC" and a name of blanks is refused.
void SupplierListLogic::submitEdit(const Company &company, const QString &nameText, const QString &phoneText,
                                   std::function<void()> close)
{
    const bool isNew = company.id == 0;
    const QString name = nameText.trimmed();
    // Without the right to see phones the stored phone goes back unchanged.
    const QString phone = (isNew || maySeePhones()) ? phoneText.trimmed() : company.phone;
    if (name.isEmpty()) {
        IToast::showToast(iTr(QStringLiteral("请输入供应商名称")));
        return;
    }
    Company edited = company;
    edited.name = name;
    edited.phone = phone;
    CompanyEditRequest r;
    r.id = edited.id;
    r.name = name;
    r.disc = 1.0;
    r.phone = phone;
    // Only an add sends a category; an update leaves type_id untouched. A null defaultCategory
    // gives 0.
    if (isNew)
        r.type_id = defaultCategory ? defaultCategory->id : 0;
    // Kept for the add callback, which builds the new Company from the data sent and takes only
    // the id from the answer.
    const Json body = ApiCall::withoutNulls(r.toJson());
    QPointer<SupplierListLogic> self(this);
    auto onError = [](BackCode, const QString &msg) { IToast::showToast(msg); };
    if (!isNew) {
        CompanyApi::updateCompany(this, CompanyType::supplier, r, onError,
                                  [self, close](BackCode, const QString &msg, const Json &) {
                                      IToast::showToast(msg);
                                      // Runs before the check of self, so the alert also closes
                                      // when the controller is gone by the time the answer
                                      // arrives.
                                      if (close)
                                          close();
                                      if (self)
                                          self->onRefresh();
                                  });
        return;
    }
    CompanyApi::addCompany(this, CompanyType::supplier, r, onError,
                           [self, close, body](BackCode, const QString &msg, const Json &result) {
                               IToast::showToast(msg);
                               // Has to precede the pop at the end: close acts only while the
                               // alert is the top route, and the later pop is meant for the list
                               // itself.
                               if (close)
                                   close();
                               if (!self)
                                   return;
                               self->onRefresh();
                               // In manage mode adding ends with the refresh. In a choose mode the
                               // new supplier counts as picked: the callback runs, then the list
                               // pops with it.
                               if (!self->isSelectMode())
                                   return;
                               Company added = Company::fromJson(body);
                               added.id = Check::checkIntValue(result.is_object() && result.contains("id") ? result["id"] : Json());
                               if (self->onSelectItem)
                                   self->onSelectItem(added);
                               IRouter::pop(PopArguments::make(std::make_shared<CompanySendPop>(added)));
                           });
}

void SupplierListLogic::deleteSupplier(const Company &company)
{
    auto &hooks = _ports;
    QPointer<SupplierListLogic> self(this);
    QString message = iTr(QStringLiteral("确定删除%s吗"));
    // The name is put in after translation, so the translated sentence must keep its %s. A
    // supplier "ABC" gives "确定删除ABC吗".
    message.replace(QStringLiteral("%s"), company.name);
    hooks.showConfirm(iTr(QStringLiteral("删除供应商")), message, [self, company] {
        if (self && !self->isClosed())
            self->confirmDelete(company);
    });
}

// Deletes without asking; the question is put by deleteSupplier. A failure only shows its message
// and leaves the rows as they are.
void SupplierListLogic::confirmDelete(const Company &company)
{
    QPointer<SupplierListLogic> self(this);
    CompanyApi::deleteCompany(
        this, company.id, CompanyType::supplier, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [self](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            if (self)
                self->onRefresh();
        });
}

// Does nothing in manage mode. It only reports the pick, so popping the page is left to the
// caller.
void SupplierListLogic::pick(const Company &company)
{
    if (!isSelectMode())
        return;
    if (onSelectItem)
        onSelectItem(company);
}

SupplierListLogic::SupplierListLogic(SupplierAlertPorts ports) : _ports(std::move(ports))
{
    // Both alerts are checked at construction because gotoEdit and deleteSupplier call them
    // without testing for an empty function.
    Ports::require("SupplierListLogic", {ORVANE_PORT(_ports, showEdit), ORVANE_PORT(_ports, showConfirm)});
}
