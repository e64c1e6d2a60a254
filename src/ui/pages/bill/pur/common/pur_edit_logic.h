#pragma once
// The controller of the purchase bill editor ("/pur_edit"): one bill of purchase lines ("z") and
// lines sent back to the supplier ("f"), whose lines are the cart of the purchase goods chooser
// (tag "pur"). It keeps the supplier, account, date, remark and preferential amount, recomputes
// the amounts after every change, and checks and saves the bill.
#include "api_center/model/acct/acct.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "api_center/model/bill/pur.h"
#include "api_center/model/company/company.h"
#include "api_center/model/product/skus.h"
#include "api_center/model/product/spec_prc_batch.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "common/enum/shared_enums.h"
#include "ui/base/list_view_helper.h"
#include "ui/base/maybe_saved_guard.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"
#include "ui/component/polling/i_load_change_notifier.h"
#include "ui/pages/shared/bill_common_dispatcher.h"
#include "ui/pages/bill/common/bill_product_stock_dispatcher.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <QPointer>

class ChooseAcctLogic;
class ChooseProductLogic;

struct PurHouse {
    int64_t id = 1;
    int64_t shop_id = 1;
    int64_t status = 1;
    int64_t is_default = 0;
    QString name{};
};

class PurEditLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr double kMaxQty = 99999999.99999;
    static constexpr int kRemarkMax = 200;
    static constexpr int kReturnTabDelayMs = 200;

    explicit PurEditLogic(StockBillPorts ports, SendArguments arguments = SendArguments(), QObject *parent = nullptr);
    ~PurEditLogic() override;
    // What the editor's page asks of the dialogs and the navigation, the editor's own.
    const StockBillPorts &ports() const { return _ports; }

    const QStringList tabs{QStringLiteral("进货"), QStringLiteral("退货")};
    // The page's tab bar follows tabIndex; set when the page starts.
    std::function<void(int index)> tabController;
    Rx<int> tabIndex{0};
    Rx<QString> supplierName;
    Rx<QString> billDate;
    Rx<double> preferentialAmt{0.0};
    Rx<double> totalAmt{0.0};
    Rx<double> payAmount{0.0};
    Rx<QString> remark;
    Rx<QString> acctName{QStringLiteral("现金")};
    Operation operation = Operation::add;
    BillType billType = BillType::pur;
    const PurHouse defaultHouse{};
    ILoadChangeNotifier loadNotifier;
    Company supplier{};
    Pur originPur{};
    Pur pur{};
    Json originJson = Json::object();
    Rx<QList<SaleItem>> purItems;
    Rx<QList<SaleItem>> returnItems;
    BillProductStockDispatcher stockDispatcher;
    double billAmount = 0.0;
    QList<PriceLevel> priceLevels;
    BillCommonDispatcher commonDispatcher;
    ChooseAcctLogic *acctLogic = nullptr;
    ScrollController purScrollController;
    ScrollController returnScrollController;
    Rx<int> purSelectedIndex{-1};
    Rx<int> returnSelectedIndex{-1};
    // Start-up has ended (all three loads reported).
    Rx<bool> isInitFinished{false};

    void initConstant() override;

    // The purchase chooser and its cart.
    ChooseProductLogic *chooser() const;
    QList<SaleItem> products() const;
    QString flag() const { return tabIndex() != 0 ? QStringLiteral("f") : QStringLiteral("z"); }

    void changeTab(int index);
    void changeCompany(const Company &company);
    void changeAcct(const Acct &acct);
    void changeTime(const QString &year, const QString &month, const QString &day);
    void gotoInputRemark();
    void inputPreferentialAmt();
    void changeItemQty(int index, double qty, bool isTextChange = false);
    void changeItemPrc(int index, double price);
    void changeItemAmt(int index, double amount);
    // The chosen unit of the line at the cart index.
    void changeUnit(int index, int64_t unitIndex);
    void deleteItem(int index);
    void clear();
    void recalculateTotal();
    void toParseSaleItems();
    static std::pair<double, double> doCalculateBillAmount(const QList<SaleItem> &lines);
    void doOperationAfterNeedToReCalculateValue(WhereEntry entry, double value = 0);
    void setBillPayAmount(bool isSysCompany, Operation op, double paid);
    void toLoadSkusAndUpdateItems(const QList<SaleItem> &lines, std::function<void()> completion);
    void fetchProductSkus(const QList<SaleItem> &lines, std::function<void(const QString &message)> failure,
                          std::function<void(const QList<Skus> &skus)> success);

    // ---- checks and saving ----
    void saveBill();
    bool isSaving() const { return _saving; }
    // A new bill whose save got no answer may be stored: the next save asks first.
    bool mayBeSavedAlready() const { return _maybeSaved.isOpen(); }
    bool checkInfoIsRightful();
    void _toCheckBillStock(std::function<void(bool ok)> done);
    void toCheckSkuStock(std::function<void(const QString &message)> failure, std::function<void()> completion);
    void installBillStock(const QList<Skus> &skus);
    void checkBillStock();
    void installMsg(const SaleItem &line);
    void _toCheckCompany(std::function<void(bool ok)> done);
    Pur installRequestPur() const;
    void _updateProductDate();
    static QString lineName(const SaleItem &line);

private:
    void _initPurInfo();
    void _listenerLoadChangeNotifier();
    void _loadInitialFromNetwork();
    void _loadPrcLevels();
    void _loadInitialCompany();
    void _initChooseProductCallBack();
    void _onCart(const QList<SaleItem> &cart, const SaleItem &touched);
    void _calculateTotalValuesWhenInitFinish();
    void _resetZero();
    void _later(int ms, std::function<void()> f);
    void _finishSave();
    void _afterSaved(bool isUpdate, const Json &result);

    SendArguments _arguments;
    QPointer<ChooseProductLogic> _chooser;
    bool _saving = false;
    bool _startupEnded = false;
    MaybeSavedGuard _maybeSaved{QStringLiteral("进货单"), QStringLiteral("进货"), QStringLiteral("purchase")};
    StockBillPorts _ports;
};
