#pragma once
// What the cashier's controllers ask of screens, dialogs and devices they do not own: their ports.
// The start-up hands the real ones (the cashier's own screens, the choosers, the member's recharge,
// the devices) to the cashier's registration, whose routes make each controller with a copy of
// them (CashierControllers); a test makes the controller with ports of its own.
// The ports marked required are checked when a controller is made: a screen a clerk's road opens
// and that would otherwise do nothing (CashierLogic: the alert, member chooser, recharge, line
// editor, remark, amount, discount, collect view, suspended list, success view, hot-key help and
// the close; DiscountLogic: the amount dialog and the close; CollectMoneyLogic: the scan-pay wait
// pop-up and the web page). Optional by design:
// - the phone layout's own roads (showGuide, openCashierSurePage) and the desktop cart's scroll
//   (scrollCartTo): the other layout has no such screen;
// - hideAiBalance: only a shop with the AI scale's panel has one to hide;
// - mayRecharge: unset, the member right decides;
// - CollectMoneyLogic's showAlert: unset, the clerk gets the same words as a toast;
// - the devices and other areas (drawer, printer, speech, scale, second screen, home figures, the
//   sale lists' notice): a till without them sells all the same.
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
    std::function<void(const Company &current, std::function<void(const Company &)> chosen)> chooseMember; // required
    std::function<void(const Company &member, std::function<void(const Company &)> done)> openRecharge; // required
    // Required.
    std::function<void(const Company &customer, const ProductDetail &, const SaleItem &line,
                       std::function<void(const SaleItem &)> edited)>
        editLine;
    std::function<void(const QString &remark, std::function<void(const QString &)> done)> inputRemark; // required
    // The amount dialog; it refuses zero and negative values itself. Required.
    std::function<void(BillInputType type, double current, std::function<void(double)> done)> inputAmount;
    // The discount dialog; it renders the registered discount controller. Required.
    std::function<void()> openDiscountView;
    // The collect view over the collection as a dismissible dialog; closed runs when it goes. Required.
    std::function<void(CollectMoneyLogic *logic, std::function<void()> closed)> openCollectView;
    std::function<void()> openWaitFinishSaleList; // required
    std::function<void()> openCashierSurePage;
    std::function<void(const QString &text)> showSuccessView; // required
    // The scan-pay wait as a pop-up (a payment code scanned without the collect view). Required.
    std::function<void(CollectMoneyLogic *logic)> showScanPayWaitPopup;
    std::function<void()> showHotkeyHelp; // required
    std::function<void(int step)> showGuide;
    // Pops the top pop-up route (a list or dialog the cashier opened). Required.
    std::function<void()> closeTopPage;
    std::function<void(int index, int count)> scrollCartTo;
    std::function<void()> hideAiBalance;
    // Opens the in-app web page with its arguments; popped runs when it is closed. Required (the
    // collect step's online-payment application).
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
