#pragma once
// The points, recharge and refund sheet of one member (a right-hand half-screen dialog), its scan
// page for a customer's payment code, and the member editor's desktop page and panel.
#include "api_center/model/company/company.h"
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/member/common/member_ports.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class HDNormalInputCell;
class ISelectiveCell;
class MemberEditLogic;
class MemberOtherEditLogic;
class QLabel;
class QVBoxLayout;
class Route;
enum class Hotkey;

class HDMemberOtherEditPage : public BaseStateless<MemberOtherEditLogic> {
    Q_OBJECT
public:
    explicit HDMemberOtherEditPage(QWidget *parent = nullptr);

    // Registers the sheet's controller, opens the sheet, and removes the controller when it closes.
    static Route *show(const MemberPorts &ports, const Company &member, std::function<void(const Company &)> doneCallback,
                       MemberOperation operation);

    void hotkeyCallBack(Hotkey key);
    HDNormalInputCell *rechargeField() const { return _recharge; }
    HDNormalInputCell *giftField() const { return _gift; }
    HDNormalInputCell *pointsField() const { return _points; }
    QWidget *confirmButton() const { return _confirm; }
    QWidget *wayButton(int way) const;

private:
    void rebuildWays();
    void refreshGift();
    QWidget *_layoutSection(QWidget *parent);

    HDNormalInputCell *_recharge = nullptr;
    HDNormalInputCell *_gift = nullptr;
    HDNormalInputCell *_points = nullptr;
    QWidget *_confirm = nullptr;
    QWidget *_ways = nullptr;
    QList<QPair<int, QPointer<QWidget>>> _wayButtons;
};

class HDMemberStoreScanCodeView : public BaseStateful {
    Q_OBJECT
public:
    HDMemberStoreScanCodeView(const SendArguments &arguments, std::function<void()> closeScanPage, QWidget *parent = nullptr);
    double amount() const { return _amount; }
    void scanCodeCallBack(const QString &code);
    void hotkeyCallBack(Hotkey key);

private:
    double _amount = 0;
    std::function<void()> _closeScanPage;
    QPointer<MemberOtherEditLogic> _logic; // the sheet's controller when this page was made
};

class HDMemberEditPage : public BaseStateless<MemberEditLogic> {
    Q_OBJECT
public:
    explicit HDMemberEditPage(QWidget *parent = nullptr);
    QWidget *saveButton() const { return _save; }
    HDNormalInputCell *phoneField() const { return _phone; }
    HDNormalInputCell *nameField() const { return _name; }
    ISelectiveCell *genderRow() const { return _gender; }
    ISelectiveCell *birthdayRow() const { return _birthday; }
    ISelectiveCell *areaRow() const { return _area; }

private:
    void refresh();
    QWidget *_save = nullptr;
    HDNormalInputCell *_phone = nullptr;
    HDNormalInputCell *_name = nullptr;
    HDNormalInputCell *_address = nullptr;
    ISelectiveCell *_gender = nullptr;
    ISelectiveCell *_birthday = nullptr;
    ISelectiveCell *_area = nullptr;
};

class MemberEditDialog {
public:
    // The editor as a panel over the right 61.8 % of the window; the controller lives while it shows.
    static Route *show(const MemberPorts &ports, const SendArguments &arguments, std::function<void(const CompanyDetail &)> callback);
};

// Registers the member pages, their bindings and the real hooks behind the member controllers.
// The real alerts, sheets, pickers and routes of the member controllers.
MemberPorts memberScreenPorts();
// The member routes and tab; every member controller is made with these ports.
void registerMemberPages(MemberPorts ports);
// The recharge sheet over a member, as the cashier opens it; done gets the member as the sheet left it.
void showMemberRecharge(const MemberPorts &ports, const Company &member, std::function<void(const Company &)> done);
