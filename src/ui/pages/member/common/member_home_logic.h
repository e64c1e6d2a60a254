#pragma once
// The one controller behind the member list, the member detail and the phone member list: pages
// of 10 members with the stored-value total of the search, the detail of the member shown, and
// the actions on a member (enable, disable, delete, edit, recharge, refund, points, records).
//
// Actions of the detail act on the member shown (detailId), found again by id among the rows;
// never on whatever row happens to sit at selectedIndex after a search or a reload.
#include "api_center/api/api_call.h"
#include "api_center/model/company/company.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/rx.h"
#include "ui/pages/member/common/member_ports.h"

#include <QString>
#include <optional>

class MemberHomeLogic : public BaseListDetailController<Company> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit MemberHomeLogic(MemberPorts ports, QObject *parent = nullptr);
    // The shared list controller, registered at its first use with ports.
    static MemberHomeLogic *obtain(const MemberPorts &ports);
    // What the list's pages ask of screens they do not own, the controller's own.
    const MemberPorts &ports() const { return _ports; }

    Rx<double> sumPrepaidAmt{0.0};
    Rx<std::optional<CompanyDetail>> memberDetail{std::nullopt};
    CompanyType companyType = CompanyType::customer;
    Rx<QString> areaText{};
    QString keyword;
    // The member whose detail memberDetail holds (0: none).
    int64_t detailId = 0;

    void viewDidAppear() override;
    void onReloadData();
    CompanyListRequest requestBody() const;
    void loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket) override;
    void loadOnlyPrepaidAmt();
    void loadDetailApi(int64_t id, std::function<void()> done) override;
    void createSuc(int64_t id);

    // Search fields: typing refreshes 300 ms after the last change, submitting at once.
    void searchChanged(const QString &text);
    void searchSubmitted(const QString &text);

    // Row actions ("delete", "status", "modify", "recharge"; any other key does nothing).
    void onHandleItem(const Company &company, int index, const QString &action);
    static bool isShowMoreMenu();
    void updateCompanyStatus(const Company &company, int index, int64_t status);
    void deleteItem(const Company &company);

    // The row at index (list buttons); out of range does nothing.
    void jumperRechargePage(int index);
    // The detail's buttons: the member shown.
    void jumperRechargeShown();
    void jumperRefundPage();
    void jumperBounsPage();
    void jumperAmtListDetail();
    void jumperBounsListDetail();
    void jumperEditShown();
    void jumperEditPage(const Company &company);
    void jumperAddPage();
    void jumperMobileDetailPage(const Company &company);

    // The member shown: its row when it is loaded, with the detail's fresher figures.
    std::optional<Company> shownMember() const;
    // The row of a member id, -1 when it is not loaded.
    int indexOfId(int64_t id) const;

private:
    void _openSheet(const Company &member, MemberOperation operation);
    void _afterMoneyDone(const Company &updated);
    void _replaceRow(const Company &row);

    CancelTokenPtr _detailToken = std::make_shared<CancelToken>();
    MemberPorts _ports;
};
