#pragma once
// The one controller of the supplier list: manage suppliers, pick one for a bill, or pick one (or
// "全部") for a list filter. Pages of 10 from the cloud; the panel and the phone page only show it.
#include "api_center/api/api_call.h"
#include "api_center/model/company/company.h"
#include "router/router_arguments.h"
#include "ui/base/base_list_controller.h"
#include "ui/pages/shared/i_category.h"

#include <functional>

// The phone page's result: the picked supplier.
class CompanySendPop : public IParams {
public:
    explicit CompanySendPop(Company company = Company()) : company(std::move(company)) {}
    QString name;
    QString id;
    Company company;
    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("CompanySendPop"); }
};

// What the edit alert shows and what its right button hands back.
struct SupplierEditForm {
    QString title;
    QString rightButtonText;
    QString name;
    QString phone;
    bool phoneEditable = true;
};

// The edit and delete alerts the list opens (the real ones: supplierAlertPorts, supplier_alerts.h).
struct SupplierAlertPorts {
    std::function<void(const SupplierEditForm &form,
                       std::function<void(const QString &name, const QString &phone, std::function<void()> close)> onSure)>
        showEdit;
    std::function<void(const QString &title, const QString &message, std::function<void()> onSure)> showConfirm;
};

class SupplierListLogic : public BaseListController<Company> {
    Q_OBJECT
public:
    explicit SupplierListLogic(SupplierAlertPorts ports);
    static constexpr int kPageSize = 10;
    // The tags of the bill and filter modes.
    static QString editPurTag() { return QStringLiteral("edit_pur"); }
    static QString filterPurTag() { return QStringLiteral("filter_pur"); }


    Rx<QString> match;
    Rx<bool> isSelectMode{false};
    bool isWithAll = false;
    bool mayManage = true;
    // The supplier category new suppliers go to: the merchant's system category, as a tree node.
    ICategoryPtr defaultCategory = ICategory::create();
    int64_t companyId = 0;
    std::function<void(const Company &)> onSelectItem;

    // The row of the mode table for a tag ("" or an unknown text: manage mode).
    void applyMode(const QString &tag);
    void applyOrigin(FromWhere where);

    void initConstant() override;
    void viewWillAppear() override;
    void loadData(const ListTicket &ticket) override;
    CompanyListRequest request() const;
    Json requestBody() const { return request().toJson(); }

    // Search: typing refreshes 300 ms after the last change, submitting at once with the overlay.
    void searchChanged(const QString &text);
    void searchSubmitted(const QString &text);

    void loadCompanyDefaultCategory();

    // "全部" in filter mode; a new supplier to edit.
    static Company wholeEntry();
    static Company newSupplier();
    // May the user add, edit and delete suppliers; may the user see their phones.
    static bool mayEditSuppliers();
    static bool maySeePhones();
    bool showsAddButton() const { return mayManage && mayEditSuppliers(); }
    // Edit and delete are offered for a real, non-system supplier in manage mode.
    bool showsRowActions(const Company &c) const;
    // The shown phone: the phone, or "****" without the right to see it.
    static QString shownPhone(const Company &c);

    // Opens the edit alert; a new supplier when its id is 0.
    void gotoEdit(const Company &company);
    SupplierEditForm editForm(const Company &company) const;
    // The right button of the edit alert: checks, saves, and on success calls close.
    void submitEdit(const Company &company, const QString &nameText, const QString &phoneText,
                    std::function<void()> close);
    // Asks, then deletes.
    void deleteSupplier(const Company &company);
    void confirmDelete(const Company &company);

    // A pick of a row in a choose mode (the caller closes the list).
    void pick(const Company &company);

private:
    SupplierAlertPorts _ports;
};

