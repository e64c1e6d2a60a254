#pragma once
// What the cashier's controllers ask of screens, dialogs and devices they do not own: their ports.
// The start-up hands the real ones (the cashier's own screens, the choosers, the member's recharge,
// the devices) to the cashier's registration, whose routes make each controller with a copy of
// them (CashierControllers); a test makes the controller with ports of its own.
// The ports marked required are checked when a controller is made (CashierLogic: all four;
// DiscountLogic: the amount dialog and the close; CollectMoneyLogic: the web page, when it is
// first asked for); every other one is optional and does nothing
// when unset (a question without a port is not answered).
#include "api_center/model/bill/sale.h"
#include "api_center/model/company/company.h"
#include "api_center/model/product/product_detail.h"
#include "common/enum/enum_names.h"
#include "router/router_arguments.h"

#include <QStringList>
#include <functional>

class CollectMoneyLogic;
class DiscountLogic;

// What the amount dialog asks for.
enum class BillInputType { expressAmt, disc, preferentialAmt, purPreferentialAmt };
ORVANE_ENUM_NAMES(BillInputType, "expressAmt", "disc", "preferentialAmt", "purPreferentialAmt");

struct CashierAlert {
    QString title{};
    QString subtitle{};
    QString message{};
    QString confirmText{}; // "" keeps "确定"
    bool onlyConfirm = false;
    std::function<void()> onConfirm{};
};

struct CashierPorts {
    // Dialogs and pop-up routes.
    std::function<void(const CashierAlert &)> showAlert; // required
    std::function<void(const Company &current, std::function<void(const Company &)> chosen)> chooseMember;
    std::function<void(const Company &member, std::function<void(const Company &)> done)> openRecharge;
    std::function<void(const Company &customer, const ProductDetail &, const SaleItem &line,
                       std::function<void(const SaleItem &)> edited)>
        editLine;
    std::function<void(const QString &remark, std::function<void(const QString &)> done)> inputRemark;
    // The amount dialog; it refuses zero and negative values itself. Required.
    std::function<void(BillInputType type, double current, std::function<void(double)> done)> inputAmount;
    // The discount dialog; it renders the registered discount controller.
    std::function<void()> openDiscountView;
    // The collect view over the collection as a dismissible dialog; closed runs when it goes. Required.
    std::function<void(CollectMoneyLogic *logic, std::function<void()> closed)> openCollectView;
    std::function<void()> openWaitFinishSaleList;
    std::function<void()> openCashierSurePage;
    std::function<void(const QString &text)> showSuccessView;
    // The scan-pay wait as a pop-up (a payment code scanned without the collect view).
    std::function<void(CollectMoneyLogic *logic)> showScanPayWaitPopup;
    std::function<void()> showHotkeyHelp;
    std::function<void(int step)> showGuide;
    // Pops the top pop-up route (a list or dialog the cashier opened). Required.
    std::function<void()> closeTopPage;
    std::function<void(int index, int count)> scrollCartTo;
    std::function<void()> hideAiBalance;
    // Opens the in-app web page with its arguments; popped runs when it is closed. Required by the
    // collect step's online-payment application.
    std::function<void(const SendArguments &arguments, std::function<void()> popped)> openWebPage;

    // Devices and other areas.
    std::function<void(bool showToast)> cashDrawerCommand;
    std::function<void(const Sale &sale)> ticketPrint;
    std::function<bool()> isAutoPrint;
    std::function<void(const QString &text)> speak;
    std::function<void(const Sale &sale, const QStringList &activityTips, double freeAmt)> updateCashierHomeData;
    // true: the welcome pictures; false: the cashier's cart.
    std::function<void(bool welcome)> sendDataToSecondScreen;
    std::function<void()> initScale;
    std::function<void()> loadHomeSaleValue;
    // A sale saved: the sale bill lists show it again.
    std::function<void()> salesChanged;
    std::function<bool()> mayRecharge; // optional; unset: AuthMember::chargeRefund
};
