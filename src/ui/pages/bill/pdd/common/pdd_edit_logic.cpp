/*
 * Runs the editor of a stocktake bill: its lines, totals, remark and saving. The lines live in the
 * product chooser's selectedPddProducts, and products() reads them from there. Edits of a counted
 * quantity pass through changeActual to updateItem, which stores the line, has calcPddBaseQty
 * renew the totals and emits rebuild. initConstant has to run first, since without a chooser there
 * are no lines and edits do nothing. saveBill copies lines and totals into pdd and sends it, while
 * _saving and _maybeSaved guard against storing a bill twice.
 */
#include "ui/pages/bill/pdd/common/pdd_edit_logic.h"

#include "api_center/api/pdd_api.h"
#include "api_center/model/user/user.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/base/ports.h"
#include "ui/base/list_view_helper.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/bill/pdd/common/pdd_logic.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPointer>
#include <QTimer>

namespace {

double pddEditDown(double x)
{
    // With two digits set, 1.239 becomes 1.23. Adding 0.0 turns a negative zero into a plain one,
    // so that no "-0" is shown.
    return INumber::toDoubleFromDoubleNumber(FuncSettingCenter::qtyDigit(), x, RoundingMode::roundDown) + 0.0;
}

} // namespace

PddEditLogic::PddEditLogic(StockBillPorts ports, QObject *parent) : BaseController(parent), _ports(std::move(ports))
{
    // closePage is the one port that must be there; the others are tested where they are used. The
    // check reads the member, as the parameter has been moved from.
    Ports::require("PddEditLogic", {ORVANE_PORT(_ports, closePage)});
}

QList<PddItem> PddEditLogic::products() const { return _chooser ? _chooser->selectedPddProducts() : QList<PddItem>(); }

void PddEditLogic::initConstant()
{
    pddViews = PddEditViews(this);
    _chooser = ChooseProductHelper::putChooseProductLogic(BillType::pdd);
    QPointer<PddEditLogic> self(this);
    // There is one callback for the whole program, so the latest editor to get here receives the
    // cart. It can outlive this editor, hence the guarded pointer.
    ChooseProductHelper::pddProductsCallback = [self](const QList<PddItem> &cart, const PddItem &touched) {
        if (self)
            self->_onCart(cart, touched);
    };
    if (_maybeSaved.isLeftFromEarlierRun())
        IToast::showToast(_maybeSaved.text(), 5); // a save of an earlier run got no answer
}

void PddEditLogic::_onCart(const QList<PddItem> &, const PddItem &)
{
    calcPddBaseQty();
    QPointer<PddEditLogic> self(this);
    if (QObject *scope = callScope())
        QTimer::singleShot(0, scope, [self] {
            if (self)
                ListViewHelper::jumpToLast(&self->scrollController);
        });
    // The last line becomes the selected one; an empty cart gives -1.
    selectedIndex = int(products().size()) - 1;
    emit rebuild();
}

// Rounds the lines in the cart itself and adds up the rounded values, so the totals match the
// lines: with two digits, two lines of 1.239 give 1.23 + 1.23 = 2.46, not 2.47. The bill returned
// does not hold these totals yet; saveBill copies them in.
Pdd PddEditLogic::calcPddBaseQty()
{
    double actual = 0;
    double current = 0;
    double diff = 0;
    if (_chooser)
        _chooser->selectedPddProducts.update([&](QList<PddItem> &cart) {
            for (PddItem &line : cart) {
                line.actual_qty = pddEditDown(line.actual_qty);
                line.current_qty = pddEditDown(line.current_qty);
                line.diff_qty = pddEditDown(line.diff_qty);
                actual += line.actual_qty;
                current += line.current_qty;
                diff += line.diff_qty;
            }
        });
    // Rounded once more, because adding doubles can leave stray digits behind the last one kept.
    actualTotal = pddEditDown(actual);
    currentTotal = pddEditDown(current);
    diffTotal = pddEditDown(diff);
    return pdd;
}

void PddEditLogic::updateItem(const PddItem &line, int index)
{
    if (!_chooser || index < 0 || index >= products().size())
        return;
    _chooser->selectedPddProducts.update([&](QList<PddItem> &cart) { cart[index] = line; });
    // The totals are renewed before rebuild is emitted, so listeners read values that fit the
    // changed line.
    calcPddBaseQty();
    emit rebuild();
}

void PddEditLogic::deleteItem(int index)
{
    if (!_chooser || index < 0 || index >= products().size())
        return;
    _chooser->selectedPddProducts.update([index](QList<PddItem> &cart) { cart.removeAt(index); });
    calcPddBaseQty();
    emit rebuild();
}

void PddEditLogic::changeActual(int index, double actual)
{
    const QList<PddItem> cart = products();
    if (index < 0 || index >= cart.size())
        return;
    PddItem line = cart[index];
    line.actual_qty = actual;
    // The difference is counted minus current stock: 7 counted against 10 gives -3. It is set here
    // so that it can't lag behind the count.
    line.diff_qty = line.actual_qty - line.current_qty;
    updateItem(line, index);
}

void PddEditLogic::plusActual(int index, double step)
{
    if (index >= 0 && index < products().size())
        changeActual(index, products()[index].actual_qty + step);
}

void PddEditLogic::minusActual(int index, double step)
{
    if (index < 0 || index >= products().size())
        return;
    const double actual = products()[index].actual_qty;
    // From between 0 and 1 the stepper goes to 0, not below.
    const double by = actual > INumber::kTolerance && actual < 1 ? actual : step;
    changeActual(index, actual - by);
}

void PddEditLogic::changeActualText(int index, const QString &text)
{
    // The text is wrapped in a Json string because checkDoubleValue reads Json values; from there
    // it goes the same way as the step buttons.
    changeActual(index, Check::checkDoubleValue(Json(toStd(text))));
}

void PddEditLogic::gotoInputRemark()
{
    const auto &hooks = _ports;
    if (!hooks.inputRemark)
        return;
    QPointer<PddEditLogic> self(this);
    // The answer may come after the editor is gone, so it is dropped then. Otherwise the text is
    // kept twice, in the bill to be saved and in remark.
    hooks.inputRemark(pdd.base.remark, kRemarkMax, [self](const QString &text) {
        if (!self)
            return;
        self->pdd.base.remark = text;
        self->remark = text;
    });
}

void PddEditLogic::updateProductListPage()
{
    if (_ports.goodsChanged)
        _ports.goodsChanged();
}

void PddEditLogic::saveBill()
{
    if (_saving)
        return; // one save, one bill
    if (products().isEmpty()) {
        IToast::showToast(QStringLiteral("请选择商品"));
        return;
    }
    // An earlier save may have been stored without its answer arriving, so the user is asked
    // first. A yes clears the mark and calls saveBill again, which then gets past this point.
    // Without a confirm port the save stops here.
    if (_maybeSaved.isOpen()) {
        _maybeSaved.post(
            [confirm = _ports.confirm](const QString &title, const QString &message, std::function<void()> yes) {
                if (confirm)
                    confirm(title, message, std::move(yes));
            },
            CallContext::guard(this, [this] {
                _maybeSaved.clear(); // asked and answered: this save goes
                saveBill();
            }));
        return;
    }
    // Has to come before the lines are copied into the bill, so that lines and totals are sent
    // equally rounded.
    calcPddBaseQty();
    PddBase &b = pdd.base;
    b.bill_date = IDateTime::commonFormatDateTime();
    const Operator op = UserStorage::getOperator<Operator>();
    b.operator_id = op.operator_id;
    b.operator_name = op.operator_name;
    b.house_id = 1;
    pdd.items = products();
    b.actual_qty = actualTotal();
    b.current_qty = currentTotal();
    b.diff_qty = diffTotal();
    MineLogUtil::log(QStringLiteral("saving stocktake bill, lines ") + QString::number(pdd.items.size()));
    _saving = true;
    // Marked before the request goes out; if the program ends without an answer, initConstant can
    // tell the user at the next start.
    _maybeSaved.sending();
    QPointer<PddEditLogic> self(this);
    PddApi::createPddBill(
        this, pdd,
        [self](BackCode code, const QString &msg) {
            if (!self)
                return;
            self->_saving = false;
            self->_maybeSaved.failed(code); // a time-out may have stored the bill: the next save asks
            IToast::showToast(msg);
        },
        [self](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            self->_saving = false;
            self->_maybeSaved.clear();
            // An answer that is no object or has no id is read as a null Json. The save still
            // counts as done, and an id of 0 is just logged.
            const int64_t billId = Check::checkIntValue(result.is_object() && result.contains("id") ? result["id"] : Json());
            if (billId == 0)
                MineLogUtil::log(QStringLiteral("saved stocktake bill came back without an id"));
            self->updateProductListPage();
            ChooseProductHelper::refreshAllLogicsProduct();
            // Copied because closing the page may destroy this editor; nothing after closePage
            // touches self.
            const StockBillPorts ports = self->_ports;
            if (ports.closePage)
                ports.closePage(std::nullopt);
            // The list page's logic is told only if it already exists, so saving doesn't create
            // it.
            if (DI::isRegistered<PddLogic>())
                DI::find<PddLogic>()->createSuc(billId);
        });
}

void PddEditBinding::dependencies(const StockBillPorts &ports)
{
    // The factory keeps its own copy of the ports, as the editor is not created until it is first
    // looked up.
    DI::lazyPut<PddEditLogic>([ports] { return new PddEditLogic(ports); });
}

PddEditLogic *PddEditBinding::obtain(const StockBillPorts &ports)
{
    // An editor that is already registered is returned as it is, and the ports given here are then
    // ignored.
    if (!DI::isRegistered<PddEditLogic>())
        dependencies(ports);
    return DI::find<PddEditLogic>();
}

// Null until initConstant has run.
ChooseProductLogic *PddEditLogic::chooser() const { return _chooser; }
