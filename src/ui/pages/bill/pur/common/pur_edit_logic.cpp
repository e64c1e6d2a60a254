/*
 * Runs the editor of a purchase or purchase-return bill, from loading through line edits to
 * saving. The chooser's cart is the one source for the lines: edits go into it, toParseSaleItems
 * splits it into the purchase and return tabs, and doOperationAfterNeedToReCalculateValue works
 * the bill's amounts out again. Returns carry the flag "f" and positive numbers while edited, and
 * turn negative only in the request. initConstant has to run first, and three start-up loads must
 * report before the editor counts as ready. Saving passes the local checks, the stock check and
 * the supplier check in that order before anything is sent.
 */
#include "ui/pages/bill/pur/common/pur_edit_logic.h"

#include "api_center/api/company_api.h"
#include "api_center/api/pur_api.h"
#include "api_center/api/sku_api.h"
#include "api_center/model/user/user.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/choose/acct/choose_acct_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <cmath>

namespace {

// Amounts within the tolerance count as zero, so leftovers of floating-point sums do not pass for
// money.
bool purEditIsZero(double x) { return std::abs(x) <= INumber::kTolerance; }
double purEditMoney(double x) { return INumber::toDoubleFromDoubleNumber(2, x); }
// A divisor of nearly zero gives 0 instead of infinity or NaN, which would otherwise spread into
// the discount rate and from there into later totals.
double purEditDivide(double a, double b) { return purEditIsZero(b) ? 0.0 : a / b; }
// Cart lines and the lines of the bill as it was opened must both be keyed through here, or their
// quantities would land under different keys in the stock check.
QString purEditKey(const SaleItem &l)
{
    return BillProductStockDispatcher::stockKey(l.product_id, l.product_sku_id, l.house_id, l.production_date, l.batch_name);
}
// What a line puts into the stock check: a purchase adds to the stock, a return takes from it.
double purEditStockQty(const SaleItem &l) { return l.flag == QLatin1String("f") ? l.qty : -l.qty; }

} // namespace

PurEditLogic::PurEditLogic(StockBillPorts ports, SendArguments arguments, QObject *parent)
    : BaseController(parent), _arguments(std::move(arguments)), _ports(std::move(ports))
{
    // Only these two ports are named as required; the remark, amount and confirm ports are tested
    // where they are used, and their action does nothing when they are not set.
    Ports::require("PurEditLogic", {ORVANE_PORT(_ports, alert), ORVANE_PORT(_ports, closePage)});
    supplier.id = 0;
    supplier.type = 1;
    supplier.disc = 1;
    supplier.prc_field = 1;
}

PurEditLogic::~PurEditLogic() = default;

ChooseProductLogic *PurEditLogic::chooser() const { return _chooser; }

QList<SaleItem> PurEditLogic::products() const { return _chooser ? _chooser->selectedProducts() : QList<SaleItem>(); }

void PurEditLogic::_later(int ms, std::function<void()> f)
{
    // The timer is bound to the scope object, so Qt drops the call if that object is destroyed
    // first. Without a scope nothing is scheduled.
    if (QObject *scope = callScope())
        QTimer::singleShot(ms, scope, std::move(f));
}

// ---- start-up ----

void PurEditLogic::initConstant()
{
    // Comes before everything else because the steps below already read and fill the chooser's
    // cart.
    _chooser = ChooseProductHelper::putChooseProductLogic(BillType::pur);
    if (const auto *send = _arguments.paramsAs<BillSendPop>()) {
        operation = send->operation;
        billType = send->billType;
        if (!send->object.is_null()) {
            // The handed bill carries its discount as the cloud does (a percentage).
            originPur = Pur::fromJson(send->object);
            pur = originPur;
        }
        toParseSaleItems();
    }
    acctLogic = ChooseAcctLogicHelper::chooseAcct();
    // Must precede the network loads: it settles the company id, and _loadInitialCompany looks up
    // a default supplier only when that id is still 0.
    _initPurInfo();
    // Connected before the loads start, because the supplier and account steps can report at once
    // without waiting for the network, and their signal would be missed.
    _listenerLoadChangeNotifier();
    _loadInitialFromNetwork();
    _initChooseProductCallBack();
}

void PurEditLogic::_initPurInfo()
{
    // A new bill takes the default warehouse and the current quantity digits. A modified one is
    // rebuilt from the handed bill, and its lines are moved into the chooser's cart.
    if (operation == Operation::add) {
        pur.base.house_id = defaultHouse.id;
        pur.base.qty_float_num = FuncSettingCenter::qtyDigit();
    } else {
        // A modified bill keeps its own warehouse.
        pur = Pur::fromJson(originPur.toJson());
        pur.base.disc = originPur.base.disc; // the plain copy reads its fraction as a percentage
        Acct a;
        a.account_id = pur.base.acct_id;
        a.account_name = pur.base.acct_name;
        changeAcct(a);
        bool sawPurchase = false;
        // The bill's lines go after whatever the chooser's cart already holds.
        QList<SaleItem> cart = _chooser ? _chooser->selectedProducts() : QList<SaleItem>();
        for (SaleItem &line : pur.items) {
            // The cloud marks a return by its sign, the editor by its flag: a line of -3 pieces
            // for -45 becomes flag "f", 3 pieces for 45. _finishSave turns the signs back.
            if (line.qty < -INumber::kTolerance) {
                line.flag = QStringLiteral("f");
                line.qty = std::abs(line.qty) + 0.0;
                line.amt = std::abs(line.amt) + 0.0;
                // The return tab is opened only when no purchase line came before this one. The
                // change is delayed and so has to check that the editor still exists.
                if (!sawPurchase) {
                    QPointer<PurEditLogic> self(this);
                    _later(kReturnTabDelayMs, [self] {
                        if (self)
                            self->changeTab(1);
                    });
                }
            } else {
                sawPurchase = true;
            }
            cart << line;
        }
        if (_chooser) {
            _chooser->selectedProducts.set(cart);
            _chooser->selectedProducts.refresh();
        }
        toParseSaleItems();
    }
    // Clears the date a handed bill may bring along, so that a new bill falls through to the
    // default date below instead of inheriting the old one.
    if (operation == Operation::add)
        pur.base.bill_date = QString();
    if (pur.base.company_id != 0) {
        supplier.id = pur.base.company_id;
        supplier.name = pur.base.company_name;
        supplier.is_sys = pur.base.is_sys_company ? 1 : 0;
    }
    supplierName = pur.base.company_name;
    if (pur.base.bill_date.isEmpty())
        pur.base.bill_date = IDateTime::commonFormatDateTime();
    billDate = pur.base.bill_date;
    remark = pur.base.remark;
    // A bill that names no operator gets the one from the user storage; a modified bill keeps the
    // one it has.
    if (pur.base.operator_id == 0) {
        const Operator op = UserStorage::getOperator<Operator>();
        pur.base.operator_id = op.operator_id;
        pur.base.operator_name = op.operator_name;
    }
    // The lines need their batch and shelf-life flags before saving, since checkInfoIsRightful
    // decides by them which lines must have a batch or production date.
    toLoadSkusAndUpdateItems(products(), {});
}

void PurEditLogic::_listenerLoadChangeNotifier()
{
    connect(&loadNotifier, &ILoadChangeNotifier::changed, this, [this] {
        // Start-up is closed once. A later signal must not run this again, as it would replace
        // originJson with an already edited bill and recalculate the amounts.
        if (_startupEnded || !loadNotifier.isDone())
            return;
        _startupEnded = true;
        LoadingManager::dismiss();
        _calculateTotalValuesWhenInitFinish();
        pur.init_finish = true;
        // The recalculation above goes through the same call with the bill's own paid amount; it
        // returns early for a bill without lines, and this call covers that case.
        if (operation == Operation::modify)
            setBillPayAmount(pur.base.is_sys_company, operation, pur.base.bill_pay_amt);
        // Taken after the amounts have settled. Edits here change the chooser's cart and not
        // pur.items, so the snapshot still gives installBillStock the quantities the bill had on
        // opening.
        originJson = pur.toJson();
        isInitFinished = true;
    });
}

void PurEditLogic::_calculateTotalValuesWhenInitFinish()
{
    if (pur.items.isEmpty())
        return;
    billAmount = doCalculateBillAmount(products()).first;
    pur.base.bill_amt = billAmount;
    // Applies the stored rate to the fresh sum: 200 at a discount of 0.9 gives 180 after discount
    // and a preferential amount of 20.
    doOperationAfterNeedToReCalculateValue(WhereEntry::initTakeProductAdd);
}

void PurEditLogic::_loadInitialFromNetwork()
{
    // Three reports are expected: price levels, supplier and account. Every path through the first
    // two must call loadNext once, on failure too, or the loading box would stay. A further load
    // needs this number raised.
    loadNotifier.needLoadApis(3);
    pur.base.shop_id = 1;
    IToast::showLoading();
    _loadPrcLevels();
    _loadInitialCompany();
    QPointer<PurEditLogic> self(this);
    if (acctLogic)
        acctLogic->onLoaded = [self](bool) {
            if (!self)
                return;
            // A new bill starts on the cash account; a modified one keeps the account set in
            // _initPurInfo.
            if (self->operation == Operation::add) {
                self->pur.base.acct_id = self->acctLogic->cashAcctId();
                self->pur.base.acct_name = QStringLiteral("现金");
            }
            self->loadNotifier.loadNext(QStringLiteral("结算账户"));
        };
    else
        loadNotifier.loadNext(QStringLiteral("结算账户"));
}

void PurEditLogic::_loadPrcLevels()
{
    CompanyApi::getPriceLevelList(
        this,
        [this](BackCode, const QString &, const Json &result) {
            priceLevels.clear();
            const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
            for (const Json &row : list)
                if (row.is_object())
                    priceLevels << PriceLevel::fromJson(row);
            loadNotifier.loadNext(QStringLiteral("价格等级"));
        },
        // Start-up must end also when the levels cannot be read.
        [this](BackCode, const QString &msg) {
            MineLogUtil::log(QStringLiteral("price levels not loaded: ") + msg);
            loadNotifier.loadNext(QStringLiteral("价格等级"));
        });
}

void PurEditLogic::_loadInitialCompany()
{
    // Shared by all ways out of this method, so the supplier step is reported whether the supplier
    // was known, found, absent or not loaded.
    auto finish = [this] {
        supplierName = pur.base.company_name;
        loadNotifier.loadNext(QStringLiteral("客户"));
    };
    if (pur.base.company_id != 0) {
        finish();
        return;
    }
    // With no supplier on the bill, a short first page of suppliers is read and searched for the
    // preset one for occasional purchases.
    CompanyListRequest r;
    r.page_num = 1;
    r.page_size = 5;
    r.keyword = QString();
    r.enable_double_role = 0;
    r.hide_stopped = 1;
    r.hide_sys = 0;
    CompanyApi::getCompanyList(
        this, CompanyType::supplier, r,
        [this, finish](BackCode, const QString &, const Json &result) {
            const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
            if (list.empty()) {
                IToast::showToast(QStringLiteral("没有客户先去新增吧"));
            } else {
                for (const Json &row : list) {
                    if (!row.is_object())
                        continue;
                    const Company c = Company::fromJson(row);
                    // Compared by the system name, not the display name. If no row matches, the
                    // bill keeps company id 0 and checkInfoIsRightful refuses to save until one is
                    // chosen.
                    if (c.sys_name != QStringLiteral("零散供应商"))
                        continue;
                    supplier = c;
                    pur.base.company_id = c.id;
                    pur.base.company_name = c.name;
                    pur.base.is_sys_company = true;
                    pur.base.disc = c.disc;
                    break;
                }
            }
            finish();
        },
        [finish](BackCode, const QString &msg) {
            IToast::showToast(msg);
            finish();
        });
}

void PurEditLogic::_initChooseProductCallBack()
{
    QPointer<PurEditLogic> self(this);
    ChooseProductHelper::acceptNormalProductsCallback(BillType::pur, [self](const QList<SaleItem> &cart, const SaleItem &touched) {
        if (self)
            self->_onCart(cart, touched);
    });
}

void PurEditLogic::_onCart(const QList<SaleItem> &, const SaleItem &touched)
{
    // The tabs are split again first, because the search below needs the touched line's position
    // in its own tab and not in the cart.
    toParseSaleItems();
    const bool isReturn = touched.flag == QLatin1String("f");
    const QList<SaleItem> &list = isReturn ? returnItems() : purItems();
    int at = -1;
    // Product, line id and SKU must all agree, since the same product can stand on several lines.
    // If none match, the selection becomes -1 and the list does not scroll.
    for (int i = 0; i < list.size() && at < 0; ++i)
        if (list[i].product_id == touched.product_id && list[i].id == touched.id && list[i].product_sku_id == touched.product_sku_id)
            at = i;
    if (at >= 0)
        ListViewHelper::jumpTo(at, isReturn ? &returnScrollController : &purScrollController, int(list.size()));
    (isReturn ? returnSelectedIndex : purSelectedIndex) = at;
    doOperationAfterNeedToReCalculateValue(WhereEntry::modifyItem);
    totalAmt = pur.base.total_amt;
}

void PurEditLogic::toParseSaleItems()
{
    // Both tabs receive copies of the cart lines. A change made to purItems or returnItems would
    // be lost at the next split, so edits must go into the cart.
    QList<SaleItem> purchases;
    QList<SaleItem> returns;
    if (_chooser) {
        _chooser->selectedProducts.update([&](QList<SaleItem> &cart) {
            for (SaleItem &line : cart) {
                // Puts the default warehouse on every cart line at each split. Code that needs the
                // bill's own warehouse has to write it after this call, as checkInfoIsRightful and
                // _finishSave do.
                line.house_id = defaultHouse.id;
                (line.flag == QLatin1String("f") ? returns : purchases) << line;
            }
        });
    }
    purItems.set(purchases);
    returnItems.set(returns);
}

void PurEditLogic::changeTab(int index)
{
    if (tabController)
        tabController(index);
    // The chooser's flag follows the tab: "f" on the return tab and "z" on the purchase tab.
    if (_chooser)
        _chooser->flag = index != 0 ? QStringLiteral("f") : QStringLiteral("z");
    tabIndex = index;
}

void PurEditLogic::toLoadSkusAndUpdateItems(const QList<SaleItem> &lines, std::function<void()> completion)
{
    // Nothing to ask for: the completion runs at once, before this method returns. After a failed
    // request it does not run.
    if (lines.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    IToast::showLoading();
    QPointer<PurEditLogic> self(this);
    // The flags are the handed lines' goods': a line added while the answer was out keeps its own.
    QSet<int64_t> handed;
    for (const SaleItem &line : lines)
        handed.insert(line.product_id);
    fetchProductSkus(
        lines,
        [](const QString &msg) {
            LoadingManager::dismissLoading(); // also when the message is empty
            IToast::showToast(msg);
        },
        [self, completion, handed](const QList<Skus> &skus) {
            if (!self)
                return;
            // Only its own loading box: a toast shown meanwhile (a save's answer) stays up.
            LoadingManager::dismissLoading();
            QHash<int64_t, std::pair<bool, bool>> flags;
            for (const Skus &s : skus)
                flags.insert(s.base.id, {s.base.use_batch, s.base.use_shelf_life});
            if (self->_chooser)
                self->_chooser->selectedProducts.update([&](QList<SaleItem> &cart) {
                    for (SaleItem &line : cart) {
                        if (!handed.contains(line.product_id))
                            continue;
                        // A handed product missing from the answer gets false for both flags, so
                        // it will not be asked for a batch or a production date.
                        const auto f = flags.value(line.product_id, {false, false});
                        line.use_batch = f.first;
                        line.use_shelf_life = f.second;
                    }
                });
            self->toParseSaleItems();
            if (completion)
                completion();
        });
}

void PurEditLogic::fetchProductSkus(const QList<SaleItem> &lines, std::function<void(const QString &)> failure,
                                    std::function<void(const QList<Skus> &)> success)
{
    // Sends one entry per line without merging, so two lines of the same SKU are asked for twice.
    // Rows of the answer that are not objects are skipped.
    SkuListByIdsRequest r;
    for (const SaleItem &line : lines)
        r.sku_list << SkuItemRequest{line.product_id, line.product_sku_id};
    r.company_id = supplier.id;
    r.shop_id = pur.base.shop_id;
    r.need_stock_prc = true;
    SkuApi::querySkuListByIds(
        this, r, [failure](BackCode, const QString &msg) { if (failure) failure(msg); },
        [success](BackCode, const QString &, const Json &result) {
            QList<Skus> skus;
            const Json list = Check::checkListValue(result.is_object() && result.contains("product_skus") ? result["product_skus"] : Json());
            for (const Json &row : list)
                if (row.is_object())
                    skus << Skus::fromJson(row);
            if (success)
                success(skus);
        });
}

// ---- supplier, account, date, remark, preferential amount ----

void PurEditLogic::changeCompany(const Company &company)
{
    // Choosing the same supplier again changes nothing, so a preferential amount typed by hand
    // survives it.
    if (company.id == pur.base.company_id)
        return;
    supplierName = company.name;
    pur.base.company_name = company.name;
    pur.base.company_id = company.id;
    pur.base.is_sys_company = company.is_sys == 1;
    // The bill buys at the new supplier's discount (full price when it has none), and the
    // preferential amount is worked out again from it: the old supplier's terms do not carry over.
    const double disc = company.disc > INumber::kTolerance ? company.disc : 1.0;
    doOperationAfterNeedToReCalculateValue(WhereEntry::changeCompanyOfDisc, disc);
}

void PurEditLogic::changeAcct(const Acct &acct)
{
    // An account without an id or a name is ignored, and the one already on the bill stays.
    if (acct.account_id == 0 || acct.account_name.isEmpty())
        return;
    pur.base.acct_id = acct.account_id;
    pur.base.acct_name = acct.account_name;
    acctName = acct.account_name;
}

void PurEditLogic::changeTime(const QString &year, const QString &month, const QString &day)
{
    // The parts are joined as they come, without padding, so the caller must hand them in the form
    // the bill's date uses for the comparison below to recognise the same day.
    const QString date = year + QLatin1Char('-') + month + QLatin1Char('-') + day;
    if (date == pur.base.bill_date)
        return;
    pur.base.bill_date = date;
    billDate = date;
}

void PurEditLogic::gotoInputRemark()
{
    const auto &hooks = _ports;
    if (!hooks.inputRemark)
        return;
    QPointer<PurEditLogic> self(this);
    hooks.inputRemark(pur.base.remark, kRemarkMax, [self](const QString &text) {
        if (!self)
            return;
        // Two copies are kept in step: the one in pur goes into the request, the other is the
        // editor's own value.
        self->pur.base.remark = text;
        self->remark = text;
    });
}

void PurEditLogic::inputPreferentialAmt()
{
    const auto &hooks = _ports;
    if (!hooks.inputAmount)
        return;
    QPointer<PurEditLogic> self(this);
    hooks.inputAmount(BillInputType::purPreferentialAmt, pur.base.preferential_amt.value_or(0.0), [self](double v) {
        if (!self)
            return;
        // The typed amount is taken from the sum of the lines: 200 less 15 gives 185 and a rate of
        // 0.925, to which the express amount is then added.
        self->pur.base.preferential_amt = v;
        self->preferentialAmt = v;
        self->doOperationAfterNeedToReCalculateValue(WhereEntry::inputPreferential, v);
    });
}

// ---- line edits ----

void PurEditLogic::changeItemQty(int index, double qty, bool isTextChange)
{
    // A zero that was typed stays in the cart as a line, while a zero reached any other way
    // deletes the line. Typed zeros still there at saving are removed by checkInfoIsRightful.
    if (qty != 0.0 || isTextChange) {
        if (_chooser)
            _chooser->changeQtyFromItem(index, qty);
        recalculateTotal();
        return;
    }
    deleteItem(index);
}

void PurEditLogic::changeItemPrc(int index, double price)
{
    if (_chooser)
        _chooser->changePrcFromItem(index, price);
    toParseSaleItems();
    recalculateTotal();
}

void PurEditLogic::changeItemAmt(int index, double amount)
{
    if (_chooser)
        _chooser->changeAmtFromItem(index, amount);
    toParseSaleItems();
    recalculateTotal();
}

void PurEditLogic::changeUnit(int index, int64_t unitIndex)
{
    // The index counts within the whole cart, not within one tab; a return shown first in its tab
    // may stand further down in the cart.
    const QList<SaleItem> cart = products();
    if (!_chooser || index < 0 || index >= cart.size())
        return;
    SaleItem line = cart[index];
    for (const Unit &u : line.units)
        if (u.unit_index == unitIndex)
            line.unit_name = u.name;
    // The unit changes even when no price entry matches it; the bar code and the price are
    // replaced only when one does.
    line.unit_index = unitIndex;
    const PrcItem *entry = nullptr;
    for (const PrcItem &p : line.prcs)
        if (p.unit_index == unitIndex) {
            entry = &p;
            break;
        }
    if (entry)
        line.bar_code = entry->code;
    const double price = entry ? entry->pur_prc.value_or(0.0) : 0.0;
    // The line is written back before changeItemPrc, which works on the cart by index and would
    // otherwise price the line in its old unit.
    _chooser->selectedProducts.update([&](QList<SaleItem> &c) { c[index] = line; });
    if (!entry) {
        toParseSaleItems();
        return; // no price for the unit: the line keeps its price
    }
    changeItemPrc(index, price);
}

void PurEditLogic::deleteItem(int index)
{
    if (!_chooser || index < 0 || index >= products().size())
        return;
    _chooser->selectedProducts.update([index](QList<SaleItem> &cart) { cart.removeAt(index); });
    // Read after the removal, so this asks whether any line is left. With lines left, the
    // preferential amount stays and the rate is derived anew.
    if (!products().isEmpty()) {
        doOperationAfterNeedToReCalculateValue(WhereEntry::modifyItem);
    } else {
        _resetZero();
        // The reduction goes with the last line, as when the lines are cleared: 本单实付 would
        // read minus the reduction, and the next goods would inherit it.
        pur.base.preferential_amt = 0.0;
        preferentialAmt = 0.0;
    }
    toParseSaleItems();
    emit rebuild();
}

void PurEditLogic::_resetZero()
{
    pur.base.small_change_amt = 0;
    pur.base.disc_amt = 0;
    pur.base.total_amt = 0;
    pur.base.express_amt = 0;
    pur.base.bill_amt = 0;
    // A rate of 1 means full price. The preferential amount is not touched in this method, so the
    // caller clears it.
    pur.base.disc = 1;
    billAmount = 0;
}

void PurEditLogic::clear()
{
    const auto &hooks = _ports;
    if (!hooks.confirm)
        return;
    QPointer<PurEditLogic> self(this);
    hooks.confirm(QStringLiteral("清空商品"), QStringLiteral("确定清空当前单据的所有商品？"), [self] {
        if (!self || !self->_chooser)
            return;
        // The cart must be empty before the recalculation, which then also drops the preferential
        // amount.
        self->_chooser->selectedProducts.set({});
        self->toParseSaleItems();
        self->recalculateTotal();
        emit self->rebuild();
    });
}

void PurEditLogic::recalculateTotal()
{
    doOperationAfterNeedToReCalculateValue(WhereEntry::modifyItem);
    totalAmt = pur.base.total_amt;
}

// ---- amounts ----

std::pair<double, double> PurEditLogic::doCalculateBillAmount(const QList<SaleItem> &lines)
{
    double amount = 0;
    double qty = 0;
    for (const SaleItem &l : lines) {
        // Each line is rounded to two decimals before it is added, and returns count against the
        // bill: a purchase of 100 and a return of 30 give 70. The quantity is summed without a
        // sign, so 5 and 2 give 7.
        amount += purEditMoney(l.amt * (l.flag == QLatin1String("f") ? -1 : 1));
        qty += l.qty;
    }
    return {amount, qty};
}

void PurEditLogic::doOperationAfterNeedToReCalculateValue(WhereEntry entry, double value)
{
    PurBase &b = pur.base;
    const double e = b.express_amt;
    // The cases differ in what is given and what is derived. Line and amount edits fix the
    // preferential amount and derive the rate; a new supplier or start-up fixes the rate and
    // derives the preferential amount.
    switch (entry) {
    case WhereEntry::modifyItem: {
        if (products().isEmpty()) {
            // A typed reduction belongs to the goods it reduced: with every line cleared, a bill
            // of nothing would total minus the reduction.
            b.preferential_amt = 0.0;
            preferentialAmt = 0.0;
        }
        const double bill = doCalculateBillAmount(products()).first;
        b.bill_amt = bill;
        billAmount = bill;
        // The preferential amount holds while the lines change: a sum of 70 with 7 off gives 63
        // and a rate of 0.9, and with an express amount of 5 the total is 68.
        b.disc_amt = bill - b.preferential_amt.value_or(0.0);
        b.disc = purEditDivide(b.disc_amt, bill);
        break;
    }
    case WhereEntry::inputPreferential:
        b.preferential_amt = value;
        b.disc_amt = billAmount - value;
        b.disc = purEditDivide(b.disc_amt, billAmount);
        break;
    case WhereEntry::changeCompanyOfDisc:
        b.disc = value;
        // The new rate is stored first, then the same arithmetic as at start-up applies it.
        [[fallthrough]];
    case WhereEntry::initTakeProductAdd:
        b.disc_amt = purEditMoney(billAmount * b.disc);
        b.preferential_amt = billAmount - b.disc_amt;
        preferentialAmt = *b.preferential_amt;
        break;
    // Other entries leave every amount as it was, including the total and the amount to pay.
    default: return;
    }
    b.total_amt = b.disc_amt + e;
    totalAmt = b.total_amt;
    setBillPayAmount(b.is_sys_company, operation, b.bill_pay_amt);
}

void PurEditLogic::setBillPayAmount(bool, Operation op, double paid)
{
    // A new bill is paid in full, so totalAmt must be up to date before this call. A modified bill
    // keeps the amount already paid, and an equal value is not assigned again.
    const double value = op == Operation::add ? totalAmt() : paid;
    if (payAmount() != value)
        payAmount = value;
}

// ---- checks and saving ----

QString PurEditLogic::lineName(const SaleItem &line)
{
    // The product's own spec comes first, the joined spec details second. A product "A" with spec
    // "Red" reads A（Red）, and one without either shows just its name.
    const QString spec = !line.product_spec.isEmpty() ? line.product_spec : line.spec_detail_names;
    return spec.isEmpty() ? line.product_name : line.product_name + QStringLiteral("（") + spec + QStringLiteral("）");
}

void PurEditLogic::saveBill()
{
    if (_saving)
        return; // one save, one bill
    if (!checkInfoIsRightful())
        return;
    // An earlier create may have reached the cloud without a clear answer, so the user is asked
    // before another is sent. Updates skip this, as they write to a bill that already exists.
    if (operation != Operation::modify && _maybeSaved.isOpen()) {
        _maybeSaved.post(
            [confirm = _ports.confirm](const QString &title, const QString &message, std::function<void()> yes) {
                if (confirm)
                    confirm(title, message, std::move(yes));
            },
            CallContext::guard(this, [this] {
                _maybeSaved.clear(); // asked and answered: this save goes
                // Starts over from the top, so the local checks run again on whatever the cart
                // holds once the user has answered.
                saveBill();
            }));
        return;
    }
    // Held from here across the stock check, the supplier check and the request. Each way out that
    // ends the save has to reset it, or no further save would start.
    _saving = true;
    QPointer<PurEditLogic> self(this);
    _toCheckBillStock([self](bool ok) {
        if (!self)
            return;
        if (!ok) {
            self->_saving = false;
            return;
        }
        self->_toCheckCompany([self](bool ok2) {
            if (!self)
                return;
            if (!ok2) {
                self->_saving = false;
                return;
            }
            self->_finishSave();
        });
    });
}

void PurEditLogic::_finishSave()
{
    IToast::showLoading({.message = QStringLiteral("正在保存")});
    Pur request = installRequestPur();
    for (SaleItem &line : request.items) {
        // Needed although the checks wrote the warehouse already, because checkBillStock splits
        // the cart again and that puts the default warehouse back on the lines.
        line.house_id = request.base.house_id;
        if (line.flag == QLatin1String("f")) {
            // Only positive values are turned, so a return that is already negative is not flipped
            // back into a purchase.
            if (line.qty > 0)
                line.qty = -line.qty;
            if (line.amt > 0)
                line.amt = -line.amt;
        }
    }
    // Money is to be paid but no account is set: the account named cash is used if the list has
    // one, otherwise the id stays 0.
    if (!purEditIsZero(request.base.bill_pay_amt) && request.base.acct_id == 0 && acctLogic) {
        for (const Acct &a : acctLogic->accts())
            if (a.account_name == QStringLiteral("现金")) {
                request.base.acct_id = a.account_id;
                break;
            }
    }
    MineLogUtil::log(QStringLiteral("saving purchase bill id ") + QString::number(request.base.id) + QStringLiteral(", lines ") +
                     QString::number(request.items.size()));
    QPointer<PurEditLogic> self(this);
    const bool creating = operation != Operation::modify;
    auto fail = [self, creating](BackCode code, const QString &msg) {
        LoadingManager::dismissLoading(); // also when the message is empty
        if (!self)
            return;
        self->_saving = false;
        if (creating)
            self->_maybeSaved.failed(code); // a time-out may have stored the bill: the next save asks
        IToast::showToast(msg);
    };
    if (operation == Operation::modify) {
        PurApi::updatePurBill(this, request, fail, [self](BackCode, const QString &, const Json &result) {
            if (self)
                self->_afterSaved(true, result);
        });
    } else {
        // Marked before the request goes out, so that a failure reported through fail can be
        // judged as belonging to a create under way.
        _maybeSaved.sending();
        PurApi::createPurBill(this, billType, fail, request, [self](BackCode, const QString &, const Json &result) {
            if (self)
                self->_afterSaved(false, result);
        });
    }
}

void PurEditLogic::_afterSaved(bool isUpdate, const Json &result)
{
    LoadingManager::dismiss();
    _saving = false;
    const int64_t billId = Check::checkIntValue(result.is_object() && result.contains("id") ? result["id"] : Json());
    if (billId == 0) {
        IToast::showToast(QStringLiteral("修改后返回的单据id为空"));
        // The cloud took the new bill all the same: a second save asks before it makes another.
        if (!isUpdate)
            _maybeSaved.markOpen();
        return;
    }
    if (!isUpdate)
        _maybeSaved.clear(); // a change of another bill says nothing about the open create
    _updateProductDate();
    // A copy, because closing the page may destroy this controller while the ports are still
    // needed below. For the same reason no member is used after closePage.
    const StockBillPorts hooks = _ports;
    if (isUpdate) {
        if (hooks.closePage)
            hooks.closePage(PopArguments::make());
        return;
    }
    if (hooks.closePage)
        hooks.closePage(std::nullopt);
    // The new bill's id goes to the list logic already registered, or to one created here when the
    // editor was opened without the list.
    PurLogic *list = DI::isRegistered<PurLogic>() ? DI::find<PurLogic>() : DI::put(new PurLogic(hooks));
    if (!list)
        return;
    list->createSuc(billId);
}

bool PurEditLogic::checkInfoIsRightful()
{
    const PurBase &b = pur.base;
    if (b.shop_id < 1) {
        IToast::showToast(QStringLiteral("请选择门店"));
        return false;
    }
    if (b.company_id < 1) {
        IToast::showToast(QStringLiteral("请选择客户"));
        return false;
    }
    if (_chooser)
        _chooser->selectedProducts.update([](QList<SaleItem> &cart) {
            // Lines with a quantity of exactly 0 leave the cart before the empty check, so a bill
            // made up only of such lines is refused as having no goods.
            cart.erase(std::remove_if(cart.begin(), cart.end(), [](const SaleItem &l) { return l.qty == 0.0; }), cart.end());
        });
    toParseSaleItems();
    if (products().isEmpty()) {
        IToast::showToast(QStringLiteral("请添加开单的商品"));
        return false;
    }
    bool ok = true;
    if (_chooser)
        _chooser->selectedProducts.update([&](QList<SaleItem> &cart) {
            for (SaleItem &line : cart) {
                // Written after the split above, which set the default warehouse. The stock keys
                // contain the warehouse, so the check that follows looks at the bill's own.
                line.house_id = b.house_id;
                // Later lines still get their warehouse after one has failed, but are not tested,
                // so a single message appears.
                if (!ok)
                    continue;
                if (INumber::compare(std::abs(line.qty), kMaxQty) == Compare::AMoreThanB) {
                    IToast::showToast(QStringLiteral("商品数量整数部分最多支持8位请修改商品数量"));
                    ok = false;
                } else if (INumber::compare(std::abs(line.amt), BillCommonDispatcher::kMaxBillAmt) == Compare::AMoreThanB) {
                    IToast::showToast(QStringLiteral("保存失败，单据金额最大为%1").arg(QStringLiteral("999,999,999,999.99")));
                    ok = false;
                }
            }
        });
    if (!ok)
        return false;
    if (!commonDispatcher.checkMaxAmt(b.total_amt))
        return false;
    QStringList names;
    // Gathers every line that lacks a required batch or date, so the user gets the full list in
    // one alert and not one line per attempt.
    for (const SaleItem &line : products())
        if ((line.batch_name.isEmpty() && line.use_batch) || (line.production_date.isEmpty() && line.use_shelf_life))
            names << QStringLiteral("【") + lineName(line) + QStringLiteral("】");
    if (!names.isEmpty()) {
        const auto &hooks = _ports;
        if (hooks.alert)
            hooks.alert({.title = QStringLiteral("未录入批次/生产日期"),
                         .subtitle = QStringLiteral("以下商品未录入批次/生产日期请调整"),
                         .message = names.join(QLatin1Char('\n')),
                         .buttons = {QStringLiteral("知道了")},
                         .onButton = {}});
        return false;
    }
    return true;
}

void PurEditLogic::_toCheckBillStock(std::function<void(bool)> done)
{
    if (FuncSettingCenter::isOpenZeroSale()) {
        done(true);
        return;
    }
    bool hasReturn = false;
    for (const SaleItem &l : products())
        hasReturn = hasReturn || l.flag == QLatin1String("f");
    // A new bill without returns only brings goods in and needs no stock check. A modified one
    // does: lowering a purchase from 10 to 4 takes 6 out again.
    if (!hasReturn && operation == Operation::add) {
        done(true);
        return;
    }
    IToast::showLoading({.message = QStringLiteral("正在校验库存请稍候...")});
    QPointer<PurEditLogic> self(this);
    toCheckSkuStock(
        [done](const QString &msg) {
            LoadingManager::dismissLoading(); // also when the message is empty
            IToast::showToast(msg);
            done(false);
        },
        [self, done] {
            if (!self)
                return;
            // The names were collected by checkBillStock during this same check; an empty list
            // means no line is short.
            if (self->stockDispatcher.shortNames.isEmpty()) {
                done(true);
                return;
            }
            const auto &hooks = self->_ports;
            if (hooks.alert)
                hooks.alert({.title = QStringLiteral("库存不足"),
                             .subtitle = QStringLiteral("以下商品库存不足请调整"),
                             .message = self->stockDispatcher.shortNames.join(QLatin1Char('\n')),
                             .buttons = {QStringLiteral("知道了")},
                             .onButton = {}});
            done(false);
        });
}

void PurEditLogic::toCheckSkuStock(std::function<void(const QString &)> failure, std::function<void()> completion)
{
    QPointer<PurEditLogic> self(this);
    fetchProductSkus(products(), failure, [self, completion](const QList<Skus> &skus) {
        if (!self)
            return;
        LoadingManager::dismiss();
        // Clears the results of an earlier attempt first, or its quantities and short names would
        // count again in this one.
        self->stockDispatcher.resetValue();
        self->installBillStock(skus);
        self->checkBillStock();
        if (completion)
            completion();
    });
}

void PurEditLogic::installBillStock(const QList<Skus> &skus)
{
    BillProductStockDispatcher &d = stockDispatcher;
    for (const SaleItem &line : products()) {
        const QString key = purEditKey(line);
        const QHash<QString, BillStockItem> stock = d.installSkuStock(key, line.product_sku_id, line.product_id, skus);
        // A line for which the answer holds no stock entry is left out, and its quantity does not
        // enter the comparison.
        if (stock.isEmpty())
            continue;
        d.stockMap.insert(stock);
        // The quantity enters as demand on the stock: a return of 2 counts as 2, a purchase of 5
        // as -5.
        d.installBillItemQty(key, d.qtyMap, line.unit_index, purEditStockQty(line));
    }
    if (operation != Operation::modify)
        return;
    // The quantities from the opening of the bill go into a map of their own, because the current
    // stock already reflects them and only the change matters.
    const Pur old = Pur::fromJson(originJson);
    for (const SaleItem &line : old.items)
        d.installBillItemQty(purEditKey(line), d.oldQtyMap, line.unit_index, purEditStockQty(line));
}

void PurEditLogic::checkBillStock()
{
    if (!_chooser)
        return;
    _chooser->selectedProducts.update([this](QList<SaleItem> &cart) {
        for (SaleItem &line : cart) {
            const bool isShort = stockDispatcher.compareStockQtyDiff(purEditKey(line)) > INumber::kTolerance;
            // Written for both outcomes, so a mark left by an earlier check disappears once the
            // line has enough stock.
            line.is_short_stock = isShort;
            if (isShort)
                installMsg(line);
        }
    });
    // The tabs hold copies, so they must be split again to show the new marks.
    toParseSaleItems();
}

void PurEditLogic::installMsg(const SaleItem &line)
{
    stockDispatcher.shortNames << QStringLiteral("【") + lineName(line) + QStringLiteral("】");
}

void PurEditLogic::_toCheckCompany(std::function<void(bool)> done)
{
    // A preset supplier cannot be left with a debt or a credit on a modified bill, so a paid
    // amount that differs from the total needs the user's consent.
    const bool differs = std::abs(totalAmt() - payAmount()) > INumber::kTolerance;
    if (operation != Operation::modify || !pur.base.is_sys_company || !differs) {
        done(true);
        return;
    }
    const auto &hooks = _ports;
    if (!hooks.alert) {
        done(false);
        return;
    }
    hooks.alert({.title = QStringLiteral("Tessor温馨提醒"),
                 .subtitle = QString(),
                 .message = QStringLiteral("系统预置供应商需全额付款"),
                 .buttons = {QStringLiteral("取消"), QStringLiteral("知道了")},
                 .onButton = [done](int index) { done(index == 1); }});
}

Pur PurEditLogic::installRequestPur() const
{
    const Pur sent = Pur::fromJson(pur.toJson(WhatJson::request));
    Pur r = Pur::fromJson(sent.toJson());
    r.base.disc = sent.base.disc; // as the request form gives it back, not divided again
    // A new bill can start from a handed one, so the id and code that came with it are cleared and
    // the cloud does not take it for the old bill.
    if (operation == Operation::add) {
        r.base.id = 0;
        r.base.code = QString();
        r.base.acct_id = pur.base.acct_id;
        r.base.deposit_amt = 0;
    }
    r.base.type = billType == BillType::purReturn ? QStringLiteral("RETURN") : QStringLiteral("PUR");
    r.base.status = QStringLiteral("NORMAL");
    r.base.bill_amt = purEditMoney(billAmount);
    r.base.disc_amt = purEditMoney(pur.base.disc_amt);
    r.base.express_amt = purEditMoney(pur.base.express_amt);
    r.base.online_pay = 0;
    // The lines come from the cart, since pur.items still holds those from the opening.
    r.items = products();
    r.base.price_float_num = FuncSettingCenter::priceDigit();
    r.base.preferential_amt = purEditMoney(pur.base.preferential_amt.value_or(0.0));
    r.base.bill_pay_amt = totalAmt();
    if (operation == Operation::add) {
        const double t = r.base.total_amt;
        const double e = r.base.express_amt;
        double deduction = 0;
        double payment = t;
        // With a purchase order behind the bill, its remaining deposit pays for the goods but not
        // for the express amount.
        if (pur.base.porder_id >= 1) {
            const double g = t - e;
            // Take a total of 120 with 20 express, so 100 for goods. A deposit of 30 is used up
            // and leaves 70 + 20 = 90 to pay; a deposit of 150 covers the 100 and leaves 20.
            deduction = purEditMoney(pur.base.surplus_deposit_amt - g) >= 0 ? g : pur.base.surplus_deposit_amt;
            payment = purEditMoney(g - deduction) + pur.base.express_amt;
        }
        if (t < -INumber::kTolerance)
            deduction = 0;
        r.base.deduction_amt = purEditMoney(deduction);
        r.base.bill_pay_amt = purEditMoney(payment);
    }
    // Without a payment no account is sent. _finishSave fills in the cash account only for a
    // payment that is not zero, so it does not undo this.
    if (purEditIsZero(r.base.bill_pay_amt))
        r.base.acct_id = 0;
    return r;
}

void PurEditLogic::_updateProductDate()
{
    // Marks the chooser's data as needing a refresh; _afterSaved calls this before it closes the
    // page.
    BaseHelper::setNeedRefreshMark<ChooseProductLogic>(ChooseProductHelper::tagOf(BillType::sale));
    if (_ports.goodsChanged)
        _ports.goodsChanged();
}
