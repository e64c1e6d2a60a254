#pragma once
// The cashier: the sale being rung up, its member, its amounts (activities, whole-bill discount,
// other cost, cash rounding), its collection and the suspended sales. One instance serves every
// cashier screen; the screens and devices are reached through the ports it is made with
// (the cashier's registration hands it the start-up's).
#include "api_center/api/api_call.h"
#include "api_center/model/bill/sale.h"
#include "api_center/model/company/company.h"
#include "common/enum/shared_enums.h"
#include "common/utils/i_hotkey.h"
#include "ui/base/base_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/discount_logic.h"
#include "ui/pages/shared/bill_common_dispatcher.h"
#include "ui/pages/shared/preferential_helper.h"
#include "storage/storage.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class ChooseProductLogic;
class CollectMoneyLogic;
class HDNewerGuideCenter;
struct Skus;

class CashierLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kMaxWaitFinishSales = 50;

    explicit CashierLogic(CashierPorts ports, QObject *parent = nullptr);
    ~CashierLogic() override;

    int guideStep = 0;
    Rx<Company> company;
    Company retailCompany;
    Rx<Sale> sale;
    Rx<QList<Sale>> waitFinishSales{};
    DiscountLogic *discountLogic = nullptr;
    CollectMoneyLogic *collectMoneyLogic = nullptr;
    Rx<bool> isDoSmallChange{false};
    Rx<int> currentIndex{-1};
    QHash<int64_t, double> activityAmtMap{};
    QHash<int64_t, ActivityDetail> activityDetailMap{};
    QHash<int64_t, ActivityFullDiscRules> activityRuleMap{};
    QStringList activityTips{};
    QList<Preferential> preferentials{};
    ScrollController scrollController;
    Rx<double> sumQty{0.0};
    Rx<int> *guideStepValue = nullptr;
    // The desktop guide overlay's builder, a child of this controller; the desktop cashier page
    // makes it when it first needs one (its overlays are widgets, which a controller never makes).
    QPointer<HDNewerGuideCenter> guideCenter;
    // What the guide bubbles point at: the phone page's goods / scan switch and the first cart
    // row; set by the pages that show them, gone with them.
    QPointer<QObject> guideScanAnchor;
    QPointer<QObject> guideListAnchor;
    // The phone's chosen-lines rows record guideListAnchor once per cashier, and step 1 is asked
    // for then; a later view (the sheet opened again) records nothing, even once that one is gone.
    bool guideListAnchorRecorded = false;

    // The empty customer record; the walk-in variant has is_sys 1.
    static Company emptyCompany(int64_t isSys);

    // The screens and devices this cashier was made with.
    const CashierPorts &ports() const { return _ports; }
    // Whether the clerk may top up the member's stored value here (unset port: the member right).
    bool mayRecharge() const;

    // --- lifecycle ---
    void initConstant() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void onInactive() override;
    void onPaused() override;
    void onResumed() override;
    void onHidden() override;

    // --- the current sale ---
    void initSaleDetail(bool reloadProducts = true);
    void gotoChooseCompany();
    void clearCompany(bool reloadProducts = true);
    void refreshCompany(int64_t companyId);
    void gotoRecharge();
    void deleteProduct(int index);
    void gotoModifySaleItem(int index);
    void refreshSaleItems(int64_t productId);
    void gotoInputRemark();
    void clearProducts();
    void clearAll();
    void leavePage(std::function<void()> onLeave);
    void openScanView(bool show);
    void hotkeyCallBack(Hotkey hotkey);
    void scanCodeCallBack(const QString &code, bool needChooseProduct = true);
    void showNewerGuidePopup(int step = 0);
    // The guide bubbles' buttons: "去扫码", "不了,自己选商品" and step 1's "完成".
    void guideChooseScan();
    void guideChooseNoScan();
    void guideComplete();
    void gotoCashierSurePage();
    void retryLoadCompanyAndAccts();
    // The chooser's cart changed (registered with the sale chooser at creation).
    void onCartChanged(const QList<SaleItem> &cart, const SaleItem &touched);

    // --- amounts ---
    std::pair<double, double> _doCalculateBillAmount() const;
    void _handleActivity();
    void _recalculateValue(WhereEntry entry);
    void doSmallChange();
    void removeSmallChange();
    void inputOtherCost();
    void removeExpressAmt();
    void gotoSetDiscount();
    void removeDiscount();
    void removePreferentialAmt();
    bool hasAdditional() const;
    // Every amount from the lines again: activities, bill amount, header amounts, chooser cart.
    void _modifyChooseItems();
    // The same without the chooser and the copies: activities, bill amount and header amounts.
    void recomputeAmounts();

    // --- finishing ---
    bool checkSale(const QString &where = QString());
    void gotoCollectMoney(const std::optional<QString> &payAuthCode = std::nullopt, bool showCollectView = true);
    void openCashDrawer(bool afterSale);
    void _handleCollectMoneyResult();
    void _showCollectView();
    void _speak(bool success);
    void _todoPrint(int64_t billId);
    void _refreshSaleList();
    // The spoken text of a finished collection ("" when receipt voice is off).
    QString speechText(bool success) const;
    // An amount as speech reads it: at most 2 decimals, at least one ("12.0", "0.3").
    static QString speechAmount(double amount);

    // --- suspended sales ---
    void addWaitFinishSale();
    bool canGetWaitFinishSale() const;
    void gotoFinishLastSale();
    void restoreLastSale(int index);
    void deleteWaitFinishSale(int index);
    void toLoadSkusAndUpdateItems(const QList<SaleItem> &items, std::function<void(const QList<SaleItem> &)> done);
    void fetchProductSkus(const QList<SaleItem> &items, std::function<void(const QList<Skus> &)> callback);
    void _initWaitFinishSale();
    StoreWrite _cacheWaitFinishSale();

    ChooseProductLogic *saleChooser() const;

private:
    void _initCompany();
    void _modifyCompany(const Company &customer, bool needRefreshPrc = true, bool reloadProducts = true);
    void _loadMemberDetail(int64_t id);
    void _resetChooseProducts();
    void _sendDataToSecondScreen();
    void _offScanPage();
    void _alert(const QString &title, const QString &message, std::function<void()> onConfirm,
                const QString &confirmText = QString(), bool onlyConfirm = false, const QString &subtitle = QString());
    void _refresh();

    // Pure steps on a sale (the amount pipeline).
    void _handleActivityOn(Sale &s);
    void _recalculateOn(Sale &s, WhereEntry entry);
    void _smallChangeOn(Sale &s) const;

    // A sale may have been saved by an earlier run of the program: told once when the cashier shows.
    void _tellMaybeSavedFromEarlierRun();

    const CashierPorts _ports;
    BillCommonDispatcher _dispatcher{};
    // The sale was collected and the next one has not started yet: nothing collects it again.
    bool _saleDone = false;
    bool _toldMaybeSaved = false;
    // The cart line the list scrolls to after the next frame, and whether that frame is awaited.
    std::pair<int, int> _scrollTo{-1, 0};
    bool _scrollAsked = false;
};
