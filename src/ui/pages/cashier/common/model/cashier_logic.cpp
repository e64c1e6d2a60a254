/*
 * Holds the cashier's current sale and keeps its lines, totals, customer and extras in step.
 * Changes to the lines, whether from the chooser, an edit, a deletion or new customer prices, end
 * in _modifyChooseItems(), which recomputes activities and totals, gives the lines back to the
 * chooser and notifies observers. Changes to discount, reduction, rounding or extra cost leave the
 * lines alone and go through _recalculateValue(). Both paths also update an open collect view and
 * the second screen. The discount kind and the rounding switch live outside the sale, so whatever
 * resets the sale must reset them too.
 */
#include "ui/pages/cashier/common/model/cashier_logic.h"

#include "api_center/api/company_api.h"
#include "api_center/api/product_api.h"
#include "api_center/api/sale_api.h"
#include "api_center/api/sku_api.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/skus.h"
#include "api_center/model/user/user.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/decimal.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/bill_storage.h"
#include "storage/setting_storage.h"
#include "storage/user_storage.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/base/list_view_helper.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/unit_helper.h"
#include "ui/base/first_frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kCashierTip = QStringLiteral("温馨提示");

double cashierR(int digits, double x) { return INumber::toDoubleFromDoubleNumber(digits, x); }
bool cashierIsZero(double x) { return std::abs(x) <= INumber::kTolerance; }
QString cashierF(double x) { return INumber::formatDoubleInvalidDigits(2, x); }

// Going through the record form gives the collect step a sale of its own, so its changes do not
// reach the cart.
Sale cashierCopy(const Sale &s) { return Sale::fromJson(s.toJson()); }

// The cart holds each line as its record form reads back. Reading repairs only these fields, so a
// line is repaired in place instead of going through the record form at every cart change (the
// cashier's cart tests hold both ways to the same result).
bool unitReadsBack(const Unit &u) { return !u.ratio_direction.isEmpty() && !INumber::isLessThanOrEqualZero(u.ratio_forward); }
// Both fields are optionals, so this asks whether a value is held; a held 0.0 passes.
bool prcReadsBack(const PrcItem &p) { return p.pur_prc && p.custom_prc2; }

bool lineReadsBack(const SaleItem &l)
{
    // Each test here has its repair in readBack(). A field added to only one of the two is either
    // never repaired or makes the line be copied at every cart change.
    if (l.product_type == 0 || l.is_modify_weight || l.tax_rate != 0.0)
        return false;
    // A quantity below -1e-7 needs the flag "f". Otherwise any flag that is not empty passes, so a
    // line of quantity 2 marked "f" keeps it.
    if (l.qty < -1e-7 ? l.flag != u"f" : l.flag.isEmpty())
        return false;
    if (l.activity_detail && (!l.activity_detail->activity_disc || !l.activity_detail->activity_full_disc_rules))
        return false;
    if (l.activity && l.activity->activity_info && !l.activity->activity_info->activity_base.disc)
        return false;
    return std::all_of(l.units.cbegin(), l.units.cend(), unitReadsBack)
           && std::all_of(l.prcs.cbegin(), l.prcs.cend(), prcReadsBack);
}

void readBack(SaleItem &l)
{
    if (l.product_type == 0)
        l.product_type = 1;
    // The flag decides the sign of the line in the bill: "f" is subtracted by recomputeAmounts().
    // A quantity of -1 gets "f"; 0 or 2 with no flag gets "z".
    if (l.qty < -1e-7)
        l.flag = QStringLiteral("f");
    else if (l.flag.isEmpty())
        l.flag = QStringLiteral("z");
    l.is_modify_weight = false;
    l.tax_rate = 0.0; // never written
    if (l.activity_detail) {
        // A read detail always holds a discount and a rule list.
        if (!l.activity_detail->activity_disc)
            l.activity_detail->activity_disc = 0.0;
        if (!l.activity_detail->activity_full_disc_rules)
            l.activity_detail->activity_full_disc_rules = QList<ActivityFullDiscRules>{};
    }
    if (l.activity && l.activity->activity_info && !l.activity->activity_info->activity_base.disc)
        l.activity->activity_info->activity_base.disc = 0.0;
    // Units are read through as_const, so a shared list is detached only when one of them really
    // needs repair.
    for (qsizetype i = 0; i < l.units.size(); ++i)
        if (!unitReadsBack(std::as_const(l.units).at(i))) {
            Unit &u = l.units[i];
            if (u.ratio_direction.isEmpty())
                u.ratio_direction = QStringLiteral("FORWARD");
            // A ratio of zero or less cannot convert quantities, so it becomes 1, one unit for
            // one.
            if (INumber::isLessThanOrEqualZero(u.ratio_forward))
                u.ratio_forward = 1.0;
        }
    for (qsizetype i = 0; i < l.prcs.size(); ++i)
        if (!prcReadsBack(std::as_const(l.prcs).at(i))) {
            PrcItem &p = l.prcs[i];
            // Only a missing price becomes 0.0; a price that is held stays as it is.
            p.pur_prc = p.pur_prc.value_or(0.0);
            p.custom_prc2 = p.custom_prc2.value_or(0.0);
        }
}

// A line as the cashier's cart holds it: read back, from the shop's one warehouse.
SaleItem cashierLine(SaleItem l)
{
    readBack(l);
    l.house_id = 1;
    return l;
}

// The same amount to the bit, so a figure that stands is not written again.
bool sameAmount(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

QString cashierToday() { return IDateTime::commonFormatDateTime(QString(), IDateFormat::y_mo_d); }

} // namespace

// ---- creation and lifecycle ----

CashierLogic::CashierLogic(CashierPorts ports, QObject *parent) : BaseController(parent), _ports(std::move(ports))
{
    // The dialogs and views are named here. Device ports such as initScale, speak and the second
    // screen are left out and are tested where they are called.
    Ports::require("CashierLogic",
                   {ORVANE_PORT(_ports, showAlert), ORVANE_PORT(_ports, chooseMember), ORVANE_PORT(_ports, openRecharge),
                    ORVANE_PORT(_ports, editLine), ORVANE_PORT(_ports, inputRemark), ORVANE_PORT(_ports, inputAmount),
                    ORVANE_PORT(_ports, openDiscountView), ORVANE_PORT(_ports, openCollectView),
                    ORVANE_PORT(_ports, openWaitFinishSaleList), ORVANE_PORT(_ports, showSuccessView),
                    ORVANE_PORT(_ports, showHotkeyHelp), ORVANE_PORT(_ports, closeTopPage)});
    // Reading an empty object gives the sale the record form's defaults, the same start
    // initSaleDetail() uses.
    sale.set(Sale::fromJson(Json::object()));
    company.set(emptyCompany(0));
    retailCompany = emptyCompany(0);
    // An instance already registered is reused, so the discount and collect views work on the same
    // state as this controller.
    discountLogic = DI::isRegistered<DiscountLogic>() ? DI::find<DiscountLogic>() : DI::put(new DiscountLogic(_ports));
    collectMoneyLogic =
        DI::isRegistered<CollectMoneyLogic>() ? DI::find<CollectMoneyLogic>() : DI::put(new CollectMoneyLogic(_ports));
}

CashierLogic::~CashierLogic() = default;

Company CashierLogic::emptyCompany(int64_t isSys)
{
    // An id below 1 stands for no customer loaded or chosen; the other code here tests for exactly
    // that.
    Company c;
    c.id = 0;
    c.type = 1;
    c.disc = 1;
    c.prc_field = 1;
    c.status = 0;
    c.is_sys = isSys;
    return c;
}

void CashierLogic::initConstant()
{
    _sendDataToSecondScreen();
    ChooseProductHelper::putChooseProductLogic(BillType::sale);
    _initWaitFinishSale();
    // From here on each change in the chooser arrives at onCartChanged() with the whole cart and
    // the line that was touched.
    ChooseProductHelper::acceptNormalProductsCallback(
        BillType::sale, CallContext::guard(this, [this](const QList<SaleItem> &cart, const SaleItem &touched) {
            onCartChanged(cart, touched);
        }));
    Helper::delayed(
        this, [this] {
            if (_ports.initScale)
                _ports.initScale();
        },
        1.0);
    // The guide points at what the page draws: it waits for the page's first frame.
    FirstFrame::afterNextFrame(this, [this] { Helper::delayed(this, [this] { showNewerGuidePopup(); }, 0.2); });
}

void CashierLogic::viewWillAppear()
{
    // The sale takes its operator from the logged-in user, so nothing is started without a login.
    if (!UserStorage::isLogin())
        return;
    // The reset comes before the customer request: on a first visit the walk-in customer is still
    // unknown and the sale gets id 0, which the reply then fills in.
    initSaleDetail(false);
    _initCompany();
}

void CashierLogic::viewDidAppear()
{
    if (ChooseProductLogic *chooser = saleChooser())
        chooser->viewDidAppearAfterReady();
    _tellMaybeSavedFromEarlierRun();
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::cashDeskView);
}

void CashierLogic::viewWillDisappear()
{
    MineLogUtil::log(QStringLiteral("TabCashierLogic=========viewWillDisappear"));
}

void CashierLogic::onInactive() { MineLogUtil::log(QStringLiteral("TabCashierLogic=========onInactive")); }
void CashierLogic::onPaused() { MineLogUtil::log(QStringLiteral("TabCashierLogic=========onPaused")); }
void CashierLogic::onResumed() { MineLogUtil::log(QStringLiteral("TabCashierLogic=========onResumed")); }
void CashierLogic::onHidden() { MineLogUtil::log(QStringLiteral("TabCashierLogic=========onHidden")); }

ChooseProductLogic *CashierLogic::saleChooser() const { return ChooseProductHelper::findChooseProductLogic(BillType::sale); }

void CashierLogic::_refresh() { emit rebuild(); }


void CashierLogic::_alert(const QString &title, const QString &message, std::function<void()> onConfirm,
                          const QString &confirmText, bool onlyConfirm, const QString &subtitle)
{
    const CashierPorts &hooks = _ports;
    if (!hooks.showAlert)
        return;
    CashierAlert a;
    a.title = title;
    a.subtitle = subtitle;
    a.message = message;
    a.confirmText = confirmText;
    a.onlyConfirm = onlyConfirm;
    // The guard ties the callback to this controller, since the alert may be answered much later.
    // An empty callback is passed on empty.
    a.onConfirm = onConfirm ? std::function<void()>(CallContext::guard(this, std::move(onConfirm))) : nullptr;
    hooks.showAlert(a);
}

// ---- the cart ----

void CashierLogic::onCartChanged(const QList<SaleItem> &cart, const SaleItem &touched)
{
    // The lines the chooser left as they were stay shared with its cart; only a line that needs
    // repair is copied.
    QList<SaleItem> lines = cart;
    // The sum is taken after the repair, in the same pass, so it counts the lines as the cart will
    // hold them.
    double qty = 0.0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SaleItem &l = std::as_const(lines).at(i);
        // Reading through as_const keeps the list shared with the chooser; the writing access
        // detaches it and happens only for a line that needs repair.
        if (l.house_id != 1 || !lineReadsBack(l))
            lines[i] = cashierLine(std::move(lines[i]));
        qty += std::as_const(lines).at(i).qty;
    }
    sale.update([&](Sale &s) {
        s.sum_qty = qty;
        s.items = lines;
    });
    _modifyChooseItems();
    // Three ids are compared because one product can stand in several lines. The first match wins,
    // and -1, meaning no row selected, remains when the touched line has left the cart.
    int index = -1;
    const QList<SaleItem> &now = sale().items;
    for (int i = 0; i < now.size(); ++i)
        if (now.at(i).product_id == touched.product_id && now.at(i).id == touched.id
            && now.at(i).product_sku_id == touched.product_sku_id) {
            index = i;
            break;
        }
    currentIndex = index;
    _refresh();
    _scrollTo = {index, int(now.size())};
    // The list scrolls once it has drawn the new lines, to the line of the last change before
    // that frame: one watch at a time, however many scans come before a paint.
    if (_scrollAsked)
        return;
    _scrollAsked = true;
    FirstFrame::afterNextFrame(this, [this] {
        // Cleared before the scroll, so a cart change during it can ask for the next frame.
        _scrollAsked = false;
        const auto [at, count] = _scrollTo;
        ListViewHelper::jumpTo(at, &scrollController, count);
        if (_ports.scrollCartTo)
            _ports.scrollCartTo(at, count);
    });
}

void CashierLogic::_modifyChooseItems()
{
    // The amounts come first because they may also alter the lines' activity details; the chooser
    // must receive the lines after that.
    recomputeAmounts();
    _resetChooseProducts();
    // Observers read the sale again; the value is already a copy of its own.
    sale.refresh();
    // Runs on every cart change, so a failed load of the walk-in customer or the accounts is tried
    // again while selling goes on.
    retryLoadCompanyAndAccts();
}

void CashierLogic::recomputeAmounts()
{
    // The work is done on a copy and set once at the end, so observers never see new lines with
    // old totals.
    Sale s = sale();
    _handleActivityOn(s);
    double bill = 0.0, qty = 0.0;
    for (const SaleItem &l : std::as_const(s.items)) {
        // Each line is rounded to cents before it is added, so the bill equals the sum of the
        // amounts shown. A line of 10.00 and an "f" line of 3.50 give 6.50. Quantities are added
        // with their own sign.
        bill += cashierR(2, l.amt * (l.flag == u"f" ? -1.0 : 1.0));
        qty += l.qty;
    }
    MineLogUtil::log(QStringLiteral("doCalculateBillAmount: %1 %2").arg(bill).arg(qty));
    s.base.bill_amt = bill;
    s.sum_qty = qty;
    // Kept equal to the sale's own sum_qty; both are written here together.
    sumQty = qty;
    _recalculateOn(s, WhereEntry::modifyItem);
    sale.set(std::move(s));
    // The collect view works on its own copy of the sale, so without this it would go on showing
    // and collecting the old total.
    if (collectMoneyLogic && collectMoneyLogic->isShowCollectView) {
        collectMoneyLogic->initSale(cashierCopy(sale()));
        emit collectMoneyLogic->rebuild();
    }
    _sendDataToSecondScreen();
}

void CashierLogic::_resetChooseProducts()
{
    // The next cart change starts from the chooser's list. Without this step it would bring back
    // lines from before the deletion, edit or new price.
    if (ChooseProductLogic *chooser = saleChooser())
        chooser->selectedProducts.set(sale().items);
}

void CashierLogic::retryLoadCompanyAndAccts()
{
    // An id below 1 means the walk-in customer has not arrived yet; once loaded, no further
    // request is sent.
    if (retailCompany.id < 1)
        _initCompany();
    if (collectMoneyLogic && collectMoneyLogic->cashAcct.account_id < 1)
        collectMoneyLogic->refreshAccts();
}

// ---- amounts ----

std::pair<double, double> CashierLogic::_doCalculateBillAmount() const
{
    // The same sums as in recomputeAmounts(), returned without being stored. The two must keep the
    // same rounding and sign rule.
    double bill = 0.0, qty = 0.0;
    for (const SaleItem &l : sale().items) {
        bill += cashierR(2, l.amt * (l.flag == u"f" ? -1.0 : 1.0));
        qty += l.qty;
    }
    MineLogUtil::log(QStringLiteral("doCalculateBillAmount: %1 %2").arg(bill).arg(qty));
    return {bill, qty};
}

void CashierLogic::_handleActivity()
{
    sale.update([this](Sale &s) { _handleActivityOn(s); });
}

void CashierLogic::_handleActivityOn(Sale &s)
{
    // These results are rebuilt from the lines each time, so an activity whose last line has gone
    // leaves no tip or rule behind.
    activityAmtMap.clear();
    activityDetailMap.clear();
    activityRuleMap.clear();
    activityTips.clear();
    // Each activity's sum of its lines in line order, and its detail: that of its last line.
    QList<int64_t> order;
    QList<double> sums;
    QList<qsizetype> lastLine;
    // Gives an activity's place in order, sums and lastLine, which grow together and share one
    // index.
    QHash<int64_t, qsizetype> slot;
    const QList<SaleItem> &lines = s.items;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SaleItem &l = lines.at(i);
        if (!l.is_show_activity)
            continue;
        if (!l.activity_detail) {
            MineLogUtil::log(QStringLiteral("activity_detail is null"));
            continue;
        }
        // Only activities of type 2 are summed across lines and can reduce the bill here.
        if (l.activity_detail->activity_type != 2)
            continue;
        const int64_t id = l.activity_detail->activity_id;
        // The last activity seen is the likeliest: lines of one activity often stand together.
        qsizetype k = !order.isEmpty() && order.constLast() == id ? order.size() - 1 : slot.value(id, -1);
        // The first line of an activity opens its place in the three lists; later lines add to the
        // sum and take over as the source of the detail.
        if (k < 0) {
            k = order.size();
            slot.insert(id, k);
            order.append(id);
            sums.append(l.amt);
            lastLine.append(i);
            continue;
        }
        sums[k] += l.amt;
        lastLine[k] = i;
    }
    for (qsizetype k = 0; k < order.size(); ++k) {
        activityAmtMap.insert(order.at(k), sums.at(k));
        // The detail is present: the loop above records only lines that have one.
        activityDetailMap.insert(order.at(k), *lines.at(lastLine.at(k)).activity_detail);
    }
    double reduce = 0.0;
    for (int64_t id : order) {
        const double sum = activityAmtMap.value(id);
        const QList<ActivityFullDiscRules> rules = activityDetailMap.value(id).activity_full_disc_rules.value_or(
            QList<ActivityFullDiscRules>{});
        int index = -1;
        // The last rule reached wins, so the rules must stand in rising order of full_amt. With
        // 100 less 10 and 200 less 30, a sum of 150 reaches the first and reduces by 10.
        for (int i = 0; i < rules.size(); ++i)
            if (INumber::isMoreThanOrEqualZero(sum - rules.at(i).full_amt))
                index = i;
        if (!rules.isEmpty() && index >= 0) {
            const ActivityFullDiscRules &r = rules.at(index);
            reduce += r.reduce_amt;
            activityTips.append(QStringLiteral("已享/满") + cashierF(r.full_amt) + QStringLiteral("减") + cashierF(r.reduce_amt));
            activityRuleMap.insert(id, r);
        }
        // With a sum of 150 and the next rule at 200, the tip asks for 50 more. When no rule is
        // reached, index is -1 and the first rule is offered; after the last rule there is no
        // further tip.
        if (index + 1 < rules.size()) {
            const ActivityFullDiscRules &next = rules.at(index + 1);
            activityTips.append(QStringLiteral("再加") + cashierF(next.full_amt - sum) + QStringLiteral("元，可享/满")
                                + cashierF(next.full_amt) + QStringLiteral("减") + cashierF(next.reduce_amt));
        }
    }
    s.base.activity_amt = reduce;
    // Each line's step of its activity; a line whose step stands stays shared.
    for (qsizetype i = 0; i < s.items.size(); ++i) {
        // Read as const first: taking the line for writing would detach the list even when nothing
        // changes.
        const SaleItem &seen = std::as_const(s.items).at(i);
        if (!seen.activity_detail)
            continue;
        const ActivityDetail &was = *seen.activity_detail;
        const auto rule = activityRuleMap.constFind(was.activity_id);
        const bool reached = was.activity_type == 2 && rule != activityRuleMap.constEnd();
        const double full = reached ? rule->full_amt : 0.0;
        const double cut = reached ? rule->reduce_amt : 0.0;
        // sameAmount() also compares the sign bit, so a figure of -0.0 is still replaced by 0.0.
        if (was.activity_type == 2 && sameAmount(was.activity_full_amt, full) && sameAmount(was.activity_reduce_amt, cut))
            continue;
        SaleItem &l = s.items[i];
        // A detail of another type is removed from the line altogether; type 2 keeps its detail,
        // with zeros when no rule is reached.
        if (l.activity_detail->activity_type != 2) {
            l.activity_detail.reset();
            continue;
        }
        l.activity_detail->activity_full_amt = full;
        l.activity_detail->activity_reduce_amt = cut;
    }
}

void CashierLogic::_recalculateValue(WhereEntry entry)
{
    // Unlike recomputeAmounts(), this leaves bill_amt and the activities standing, since the lines
    // have not changed. The steps after it are the same and should stay so.
    Sale s = sale();
    _recalculateOn(s, entry);
    sale.set(std::move(s));
    if (collectMoneyLogic && collectMoneyLogic->isShowCollectView) {
        collectMoneyLogic->initSale(cashierCopy(sale()));
        emit collectMoneyLogic->rebuild();
    }
    _sendDataToSecondScreen();
}

void CashierLogic::_recalculateOn(Sale &s, WhereEntry entry)
{
    SaleBase &b = s.base;
    // Discount and reduction apply to what is left after the activities: a bill of 210 with 10 off
    // by activity starts from 200.
    const double a = b.bill_amt - b.activity_amt;
    const DiscountType k = discountLogic->discountType;
    // Works the rate back from the reduction: 20 off 200 gives a disc_amt of 180 and a disc of
    // 0.9. With nothing to pay the rate is 0, which avoids dividing by zero.
    const auto byPreferential = [&] {
        b.disc_amt = cashierR(2, a - b.preferential_amt);
        b.disc = cashierIsZero(a) ? 0.0 : b.disc_amt / a;
    };
    switch (entry) {
    case WhereEntry::modifyItem:
    case WhereEntry::inputDisc:
        // The customer's rate outlives cart changes: with disc 0.8 a cart growing from 200 to 250
        // moves disc_amt from 160 to 200.
        if (k == DiscountType::disc) {
            b.disc_amt = cashierR(2, a * b.disc);
            b.preferential_amt = 0.0;
        } else if (k == DiscountType::preferentialAmt) {
            byPreferential();
        } else {
            // With no discount chosen the neutral values are written back, so an earlier rate or
            // reduction cannot linger.
            b.preferential_amt = 0.0;
            b.disc = 1.0;
            b.disc_amt = a;
        }
        break;
    case WhereEntry::inputPreferential:
        // Applied whatever the discount kind, because removePreferentialAmt() comes here with the
        // kind already set to none and the amount at 0.
        byPreferential();
        break;
    // Extra cost and rounding do not touch the discount; they only enter the total below.
    default:
        break;
    }
    if (k != DiscountType::preferentialAmt)
        b.preferential_amt = 0.0;
    // Once switched on, rounding follows every other change. It is skipped when the entry is the
    // rounding itself, as the caller has just set or cleared the amount.
    if (isDoSmallChange() && entry != WhereEntry::inputSmallChangeAmt)
        _smallChangeOn(s);
    preferentials = PreferentialHelper::getPreferentials(s);
    MineLogUtil::log(QStringLiteral("disc: %1 disc_amt: %2 express_amt: %3 small_change_amt: %4")
                         .arg(b.disc)
                         .arg(b.disc_amt)
                         .arg(b.express_amt)
                         .arg(b.small_change_amt));
    // Extra cost is added after the discount and so is never discounted: 180 + 10 - 0.35 gives
    // 189.65.
    b.total_amt = cashierR(2, b.disc_amt + b.express_amt - b.small_change_amt);
    if (!s.items.isEmpty()) {
        b.price_float_num = FuncSettingCenter::priceDigit();
        b.qty_float_num = FuncSettingCenter::qtyDigit();
    }
}

void CashierLogic::_smallChangeOn(Sale &s) const
{
    SaleBase &b = s.base;
    // Rounding covers the extra cost too, so it works on the sum the customer would otherwise pay.
    const double x = b.disc_amt + b.express_amt;
    const QString text = INumber::formatDoubleNumber(2, x);
    double kept = x;
    switch (FuncSettingCenter::smallChangeType()) {
    case SmallChange::none:
        kept = x;
        break;
    case SmallChange::wipeFen:
        // Cuts the last digit of the two-decimal text: "12.36" becomes 12.3, and 0.06 is taken
        // off.
        kept = text.isEmpty() ? 0.0 : text.chopped(1).toDouble();
        break;
    case SmallChange::wipeJiao: {
        // Keeps what stands before the point: "12.36" becomes 12, and 0.36 is taken off.
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        kept = dot < 0 ? 0.0 : text.left(dot).toDouble();
        break;
    }
    case SmallChange::roundJiao:
        kept = cashierR(1, x);
        break;
    case SmallChange::roundYuan:
        kept = cashierR(0, x);
        break;
    }
    // The amount is what total_amt subtracts, so it turns negative when rounding goes up: 12.36
    // kept as 12.4 gives -0.04 and raises the total.
    b.small_change_amt = cashierR(2, x - kept);
}

void CashierLogic::doSmallChange()
{
    // The amount is worked out before the recalculation, which skips rounding for this entry and
    // simply subtracts what it finds.
    sale.update([this](Sale &s) { _smallChangeOn(s); });
    isDoSmallChange = true;
    _recalculateValue(WhereEntry::inputSmallChangeAmt);
    _refresh();
}

void CashierLogic::removeSmallChange()
{
    sale.update([](Sale &s) { s.base.small_change_amt = 0.0; });
    // Cleared before the recalculation; left on, the next cart change would bring the rounding
    // back.
    isDoSmallChange = false;
    _recalculateValue(WhereEntry::inputSmallChangeAmt);
    _refresh();
}

void CashierLogic::inputOtherCost()
{
    const CashierPorts &hooks = _ports;
    if (!hooks.inputAmount)
        return;
    // The dialog starts from the present cost, and its answer replaces that cost instead of adding
    // to it.
    hooks.inputAmount(BillInputType::expressAmt, sale().base.express_amt, CallContext::guard(this, [this](double amount) {
                          sale.update([amount](Sale &s) { s.base.express_amt = amount; });
                          _recalculateValue(WhereEntry::inputExpressAmount);
                          _refresh();
                      }));
}

void CashierLogic::removeExpressAmt()
{
    sale.update([](Sale &s) { s.base.express_amt = 0.0; });
    _recalculateValue(WhereEntry::inputExpressAmount);
    _refresh();
}

void CashierLogic::gotoSetDiscount()
{
    discountLogic->isEditing = false;
    // The discount view is given the sale's present figures to start from; the sale itself changes
    // only through onChoose below.
    discountLogic->currentDisc = sale().base.disc;
    discountLogic->currentPreferentialAmt = sale().base.preferential_amt;
    discountLogic->onChoose = CallContext::guard(this, [this](double value, DiscountType kind) {
        // Set before the recalculation, which reads it to decide whether the rate or the reduction
        // leads.
        discountLogic->discountType = kind;
        if (kind == DiscountType::disc) {
            sale.update([value](Sale &s) { s.base.disc = value; });
            _recalculateValue(WhereEntry::inputDisc);
        } else {
            sale.update([value](Sale &s) { s.base.preferential_amt = value; });
            _recalculateValue(WhereEntry::inputPreferential);
        }
        _refresh();
    });
    discountLogic->loadBillSetting();
    if (_ports.openDiscountView)
        _ports.openDiscountView();
}

void CashierLogic::removeDiscount()
{
    // The rate alone is not enough: with the kind still at disc, the 1.0 would count as a chosen
    // discount and hasAdditional() would stay true.
    sale.update([](Sale &s) { s.base.disc = 1.0; });
    discountLogic->discountType = DiscountType::none;
    _recalculateValue(WhereEntry::inputDisc);
    _refresh();
}

void CashierLogic::removePreferentialAmt()
{
    // With a reduction of 0, the recalculation brings disc_amt back to the full amount and the
    // rate to 1, or to 0 when there is nothing to pay.
    sale.update([](Sale &s) { s.base.preferential_amt = 0.0; });
    discountLogic->discountType = DiscountType::none;
    _recalculateValue(WhereEntry::inputPreferential);
    _refresh();
}

bool CashierLogic::hasAdditional() const
{
    // An extra cost within the tolerance of zero counts as none.
    return discountLogic->discountType != DiscountType::none || isDoSmallChange() || !cashierIsZero(sale().base.express_amt);
}

// ---- new sale, customer and member ----

void CashierLogic::initSaleDetail(bool reloadProducts)
{
    sale.set(Sale::fromJson(Json::object()));
    const BaseUser user = UserStorage::getUser();
    // The user record stays out of the log: the uid is enough to follow a sale.
    MineLogUtil::log(QStringLiteral("initSaleDetail uid: %1").arg(user.uid));
    sale.update([&](Sale &s) {
        s.base.operator_id = user.uid;
        s.base.bill_date = cashierToday();
        s.base.shop_id = 1;
    });
    // A bill kept by the collect step belongs to the sale just left and must not be carried into
    // the new one.
    if (collectMoneyLogic)
        collectMoneyLogic->dropKeptBill();
    // gotoCollectMoney() refuses to run while this is set, so a finished sale cannot be collected
    // twice; only here is the way free again.
    _saleDone = false;
    // Puts the walk-in customer on the new sale. The cart is empty by now, so no prices are asked
    // for.
    clearCompany(reloadProducts);
    isDoSmallChange = false;
    discountLogic->discountType = DiscountType::none;
    // clearCompany() has just set is_sys to 1 on this object; it goes back to 0 here, while the
    // sale's own company_is_sys stays 1.
    company.set(emptyCompany(0));
    _modifyChooseItems();
    _refresh();
}

void CashierLogic::_initCompany()
{
    // The walk-in customer is looked for in the first page of ten. If it is not among them,
    // retailCompany keeps its id of 0 and the next cart change asks again.
    CompanyListRequest request;
    request.page_num = 1;
    request.page_size = 10;
    request.keyword = QString();
    request.hide_sys = 0;
    request.order_type = 0;
    CompanyApi::getCompanyList(
        this, CompanyType::customer, request,
        [this](BackCode, const QString &, const Json &result) {
            const Json rows = result.value("list", Json::array());
            for (const Json &row : Check::checkListValue(rows)) {
                if (!row.is_object())
                    continue;
                const Company c = Company::fromJson(row);
                if (c.sys_name != u"零售客户")
                    continue;
                retailCompany = c;
                // The reply may arrive after a member has been chosen, so only a sale without a
                // customer is filled in.
                if (sale().base.company_id < 1) {
                    sale.update([&c](Sale &s) {
                        s.base.company_id = c.id;
                        s.base.company_name = c.name;
                        s.base.company_is_sys = 1;
                    });
                    _refresh();
                }
                break;
            }
        },
        [this](BackCode, const QString &msg) {
            IToast::showToast(msg);
        });
}

void CashierLogic::gotoChooseCompany()
{
    if (!AuthMember::see()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    const CashierPorts &hooks = _ports;
    if (!hooks.chooseMember)
        return;
    // The chooser gets a small object built from the sale, not the full company record, so only
    // id, name and is_sys are the sale's own.
    Company current = emptyCompany(sale().base.company_is_sys);
    current.id = sale().base.company_id;
    current.name = sale().base.company_name;
    hooks.chooseMember(current, CallContext::guard(this, [this](const Company &chosen) {
                           company.set(Company::fromJson(chosen.toJson()));
                           if (chosen.id <= 0) {
                               IToast::showToast(QStringLiteral("会员id为0，请重新选择"));
                               return;
                           }
                           sale.update([&chosen](Sale &s) {
                               s.base.company_id = chosen.id;
                               s.base.company_name = chosen.name;
                               s.base.company_phone = chosen.phone;
                               // From here the sale counts as a member's: member price marks, the
                               // recharge key and the question on leaving all depend on this 0.
                               s.base.company_is_sys = 0;
                           });
                           _modifyCompany(chosen);
                           _refresh();
                       }));
}

void CashierLogic::_modifyCompany(const Company &customer, bool needRefreshPrc, bool reloadProducts)
{
    const Company copy = Company::fromJson(customer.toJson());
    MineLogUtil::log(QStringLiteral("变更客户信息 ----- ") + QString::fromStdString(copy.toJson().dump(-1, ' ', false, Json::error_handler_t::replace)));
    ChooseProductLogic *chooser = saleChooser();
    if (!chooser)
        return;
    QList<SaleItem> lines = sale().items;
    // The lines are stored back after this call, so changes the chooser makes to them reach the
    // sale.
    chooser->toSelectCompany(copy, reloadProducts, lines);
    sale.update([&lines](Sale &s) { s.items = lines; });
    // With needRefreshPrc false the lines keep their prices, as when a member's details are merely
    // loaded again.
    if (sale().items.isEmpty() || !needRefreshPrc)
        return;
    // The new prices come through a callback, and only then are the totals worked out again. The
    // lines must be in the sale before _modifyChooseItems() reads them.
    chooser->updateSelectedProductsPrc(lines, [this](const QList<SaleItem> &priced) {
        sale.update([&priced](Sale &s) { s.items = priced; });
        _modifyChooseItems();
    });
}

void CashierLogic::clearCompany(bool reloadProducts)
{
    company.set(emptyCompany(1));
    sale.update([this](Sale &s) {
        // The id is still 0 when the walk-in customer has not been loaded; _initCompany() fills it
        // in later, since it looks for an id below 1.
        s.base.company_id = retailCompany.id;
        s.base.company_name = retailCompany.name;
        s.base.company_is_sys = 1;
    });
    _modifyCompany(retailCompany, true, reloadProducts);
    _refresh();
}

void CashierLogic::refreshCompany(int64_t companyId)
{
    // A change to a customer who is not on this sale needs no request.
    if (companyId == sale().base.company_id)
        _loadMemberDetail(companyId);
}

void CashierLogic::_loadMemberDetail(int64_t id)
{
    CompanyApi::getCompanyDetail(
        this, id, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, id](BackCode, const QString &, const Json &result) {
            Company c = Company::fromJson(CompanyDetail::fromJson(result).toJson());
            // The id comes from the request, so the sale's customer stays the same whatever the
            // detail holds.
            c.id = id;
            // Only status 1 may stay on the sale. Any other status brings the alert and puts the
            // walk-in customer back, with prices refreshed for the lines present.
            if (c.status == 1) {
                company.set(c);
                _modifyCompany(c, false);
                _refresh();
                return;
            }
            _alert(QString(), QStringLiteral("会员被删除或停用，请重新选择会员！"), nullptr, QString(), true);
            clearCompany();
        });
}

// A port that is set decides alone; otherwise the shared member permission does.
bool CashierLogic::mayRecharge() const { return _ports.mayRecharge ? _ports.mayRecharge() : AuthMember::chargeRefund(); }

void CashierLogic::gotoRecharge()
{
    const CashierPorts &hooks = _ports;
    if (!mayRecharge() || !hooks.openRecharge)
        return;
    hooks.openRecharge(company(), CallContext::guard(this, [this](const Company &updated) {
                           company.set(updated);
                           _refresh();
                       }));
}

// ---- lines ----

void CashierLogic::deleteProduct(int index)
{
    if (index < 0 || index >= sale().items.size())
        return;
    // Later lines move up by one, so an index held from before the removal now points at a
    // different line.
    sale.update([index](Sale &s) { s.items.removeAt(index); });
    _modifyChooseItems();
    _refresh();
}

void CashierLogic::gotoModifySaleItem(int index)
{
    IDebounce::debounce(
        [this, index] {
            // Checked when the debounced call runs, not at the tap, because the cart may have
            // changed in between.
            if (index < 0 || index >= sale().items.size())
                return;
            // A copy, since the reply and the editor come later and the cart's own line may have
            // moved or gone by then.
            const SaleItem line = sale().items.at(index);
            IToast::showLoading({.message = QStringLiteral("加载中...")});
            ProductApi::queryProductDetail(
                this, company().id, true, true, line.product_id, [](BackCode, const QString &msg) { IToast::showToast(msg); },
                [this, index, line](BackCode, const QString &, const Json &result) {
                    const ProductDetail detail = ProductDetail::fromJson(result);
                    LoadingManager::dismiss();
                    const CashierPorts &hooks = _ports;
                    if (!hooks.editLine)
                        return;
                    hooks.editLine(company(), detail, line, CallContext::guard(this, [this, index](const SaleItem &edited) {
                                       // A line no longer in the cart has nothing to replace.
                                       if (index >= sale().items.size())
                                           return;
                                       // An edited line is repaired like one from the chooser, so
                                       // the cart keeps its one form whichever way a line comes
                                       // in.
                                       const SaleItem l = cashierLine(edited);
                                       MineLogUtil::log(QStringLiteral("modify line %1").arg(l.product_id));
                                       sale.update([index, &l](Sale &s) { s.items[index] = l; });
                                       _modifyChooseItems();
                                       _refresh();
                                   }));
                });
        });
}

void CashierLogic::refreshSaleItems(int64_t productId)
{
    bool found = false;
    for (const SaleItem &l : sale().items)
        found = found || l.product_id == productId;
    // Parked sales hold copies of the product's texts as well, so they count as using it.
    for (const Sale &w : waitFinishSales())
        for (const SaleItem &l : w.items)
            found = found || l.product_id == productId;
    if (!found)
        return;
    if (ChooseProductLogic *chooser = saleChooser())
        chooser->onRefresh();
    ProductApi::queryProductDetail(this, 0, false, false, productId, nullptr,
                                   [this, productId](BackCode, const QString &, const Json &result) {
                                       const ProductDetail d = ProductDetail::fromJson(result);
                                       // Only name and bar code are replaced. Prices, quantities
                                       // and amounts stay as sold, which is why no recalculation
                                       // follows.
                                       const auto apply = [&](QList<SaleItem> &lines) {
                                           for (SaleItem &l : lines)
                                               if (l.product_id == productId) {
                                                   l.product_name = d.base.name;
                                                   l.bar_code = d.base.bar_code;
                                               }
                                       };
                                       sale.update([&](Sale &s) { apply(s.items); });
                                       waitFinishSales.update([&](QList<Sale> &list) {
                                           for (Sale &w : list)
                                               apply(w.items);
                                       });
                                       _refresh();
                                   });
}

void CashierLogic::gotoInputRemark()
{
    const CashierPorts &hooks = _ports;
    if (!hooks.inputRemark)
        return;
    hooks.inputRemark(sale().base.remark, CallContext::guard(this, [this](const QString &text) {
                          sale.update([&text](Sale &s) { s.base.remark = text; });
                          _refresh();
                      }));
}

void CashierLogic::clearProducts()
{
    // The customer and the remark stay; only lines and money are cleared. The neutral discount
    // rate is 1.0, not 0.
    sale.update([](Sale &s) {
        s.items.clear();
        s.base.bill_amt = 0.0;
        s.base.activity_amt = 0.0;
        s.base.preferential_amt = 0.0;
        s.base.express_amt = 0.0;
        s.base.small_change_amt = 0.0;
        s.base.disc = 1.0;
    });
    // The rounding switch and the discount kind are cleared before the recalculation, which would
    // otherwise apply them again.
    isDoSmallChange = false;
    discountLogic->discountType = DiscountType::none;
    _modifyChooseItems();
    _refresh();
}

void CashierLogic::clearAll()
{
    clearProducts();
    clearCompany();
    // Replaces the whole sale, so the remark that clearProducts() keeps is gone after this.
    initSaleDetail();
    _offScanPage();
}

void CashierLogic::_offScanPage()
{
    if (ChooseProductLogic *chooser = saleChooser())
        chooser->isShowScanView = false;
}

void CashierLogic::leavePage(std::function<void()> onLeave)
{
    // The walk-in customer is set automatically and does not count; only a member with a real id
    // is worth asking about.
    const bool memberChosen = sale().base.company_is_sys == 0 && company().id >= 1;
    if (sale().items.isEmpty() && !memberChosen) {
        if (onLeave)
            onLeave();
        _offScanPage();
        return;
    }
    // Nothing is left or cleared until the question is confirmed. onLeave is copied into the
    // callback because this call returns before the answer.
    _alert(kCashierTip, QStringLiteral("离开收银台将清空已添加的内容，确定离开吗？"), [this, onLeave] {
        if (onLeave)
            onLeave();
        clearAll();
    });
}

void CashierLogic::openScanView(bool show)
{
    if (ChooseProductLogic *chooser = saleChooser())
        chooser->isShowScanView = show;
}

// ---- keys, scanner, guide ----

void CashierLogic::hotkeyCallBack(Hotkey hotkey)
{
    MineLogUtil::log(QStringLiteral("_hotkeyCallBack-----") + enumName(hotkey));
    const CashierPorts &hooks = _ports;
    const bool hasLines = !sale().items.isEmpty();
    switch (hotkey) {
    case Hotkey::f1:
        if (hooks.showHotkeyHelp)
            hooks.showHotkeyHelp();
        break;
    case Hotkey::f2:
        gotoChooseCompany();
        break;
    case Hotkey::f3:
        if (ChooseProductLogic *chooser = saleChooser(); chooser && chooser->searchBarController.setFirstResponder)
            chooser->searchBarController.setFirstResponder(true);
        break;
    case Hotkey::f4:
        // One key does both: it brings back a parked sale when that is possible and otherwise
        // parks the present one.
        if (canGetWaitFinishSale())
            gotoFinishLastSale();
        else
            addWaitFinishSale();
        break;
    case Hotkey::f5:
        gotoSetDiscount();
        break;
    case Hotkey::f6:
        if (FuncSettingCenter::isOpenSmallChange())
            doSmallChange();
        break;
    case Hotkey::f7:
        inputOtherCost();
        break;
    case Hotkey::f8:
        // false marks a drawer opened by hand, so openCashDrawer() skips its checks on how the
        // last sale was paid.
        openCashDrawer(false);
        break;
    case Hotkey::enter:
        gotoCollectMoney();
        break;
    case Hotkey::ctrlB:
        if (hasLines)
            gotoInputRemark();
        break;
    case Hotkey::ctrlQ:
        // The question comes up only with lines in the cart and names the loss, since clearAll()
        // also drops customer and remark.
        if (hasLines)
            _alert(kCashierTip, QStringLiteral("确定清空单据所有信息？"), [this] { clearAll(); });
        break;
    case Hotkey::ctrlY: {
        // Money can be put only on a member's account, so the key does nothing for the walk-in
        // customer.
        if (mayRecharge() && sale().base.company_is_sys == 0)
            gotoRecharge();
        break;
    }
    default:
        break;
    }
}

void CashierLogic::scanCodeCallBack(const QString &code, bool needChooseProduct)
{
    // Payment codes are recognised before product codes, so a code that fits the payment form is
    // never looked up as a product.
    const bool payCode = Check::isAvailablePayBarcode(code);
    // A customer's payment code stays out of the log.
    MineLogUtil::log(QStringLiteral("_scanCodeCallBack-----") + (payCode ? CollectMoneyLogic::maskedCode(code) : code));
    if (payCode) {
        // A scanned code starts the payment at once, without opening the collect view.
        gotoCollectMoney(code, false);
        return;
    }
    if (needChooseProduct) {
        if (ChooseProductLogic *chooser = saleChooser())
            chooser->queryProductDetailFromBarcode(code);
        return;
    }
    IToast::showToast(QStringLiteral("支付码不正确，请重新扫码"));
}

void CashierLogic::showNewerGuidePopup(int step)
{
    if (AppPopupCenter::instance().guideHelper.guideType != GuideType::cashier)
        return;
    if (_ports.showGuide)
        _ports.showGuide(step);
}

void CashierLogic::guideChooseScan()
{
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::appSalesOrderTutorialScan);
    // The step is kept twice, as a plain number and, when there is one, as an observed value; both
    // have to move together.
    guideStep = 1;
    if (guideStepValue)
        guideStepValue->set(1);
    openScanView(true);
    _refresh();
}

void CashierLogic::guideChooseNoScan()
{
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::appSalesOrderTutorialNoScan);
    AppPopupCenter::instance().guideHelper.finishBeginnerTasks({GuideType::cashier}, true);
}

void CashierLogic::guideComplete()
{
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::appCreateItemTutorialComplete);
    AppPopupCenter::instance().guideHelper.finishBeginnerTasks({GuideType::cashier});
}

void CashierLogic::gotoCashierSurePage()
{
    // checkSale() also writes today's date into the sale, so the confirm page opens with a current
    // bill date.
    if (checkSale() && _ports.openCashierSurePage)
        _ports.openCashierSurePage();
}

// ---- second screen ----

void CashierLogic::_sendDataToSecondScreen()
{
    const CashierPorts &hooks = _ports;
    // An empty cart sends the second screen back to its welcome view, and no sale data is sent.
    if (sale().items.isEmpty()) {
        if (hooks.sendDataToSecondScreen)
            hooks.sendDataToSecondScreen(true);
        return;
    }
    if (!hooks.sendDataToSecondScreen && !hooks.updateCashierHomeData)
        return;
    // The sale data goes out before the switch to the cashier view, so that view has the present
    // sale to show. The amount is the first preferential's, or 0 when there is none.
    if (hooks.updateCashierHomeData)
        hooks.updateCashierHomeData(sale(), activityTips, preferentials.isEmpty() ? 0.0 : preferentials.first().amount);
    if (hooks.sendDataToSecondScreen)
        hooks.sendDataToSecondScreen(false);
}
