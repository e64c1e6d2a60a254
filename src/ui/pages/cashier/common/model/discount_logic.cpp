/*
 * Holds the merchant's two editable preset lists for cutting the price of a whole bill and passes
 * a chosen value on to the sale. Presets are read from SettingStorage; adding and deleting change
 * the lists in memory only, until updateBillSetting sends both together through FuncSettingApi. A
 * DiscountType argument picks the list and the input type, and anything but disc counts as a
 * reduction. Choosing a preset or a custom amount goes out through onChoose and leaves the lists
 * as they are.
 */
#include "ui/pages/cashier/common/model/discount_logic.h"

#include "api_center/api/func_setting_api.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"

#include <cmath>

namespace {

// A missing key gives an empty list, not an error. Each number goes through a three-digit text and
// back, the same precision gotoAddDiscount asks for when it keeps a new value.
QList<double> discountPresetsOf(const Json &setting, const char *key)
{
    QList<double> out;
    const auto it = setting.find(key);
    if (it == setting.end())
        return out;
    for (const Json &v : Check::checkListValue(*it))
        out.append(INumber::formatDoubleNumber(3, Check::checkDoubleValue(v)).toDouble());
    return out;
}

Json discountPresetsJson(const QList<double> &values)
{
    Json list = Json::array();
    for (double v : values)
        list.push_back(v);
    return list;
}

// Compares within kTolerance instead of with ==, because doubles that were divided or went through
// text can differ in their last bits.
bool discountHas(const QList<double> &values, double v)
{
    for (double x : values)
        if (std::abs(x - v) <= INumber::kTolerance)
            return true;
    return false;
}

} // namespace

// The hooks are moved into a const member, so they must be filled in before construction and
// cannot be swapped later.
DiscountLogic::DiscountLogic(CashierPorts ports, QObject *parent) : BaseController(parent), _ports(std::move(ports))
{
    Ports::require("DiscountLogic", {ORVANE_PORT(_ports, inputAmount), ORVANE_PORT(_ports, closeTopPage)});
}

void DiscountLogic::initConstant() { loadBillSetting(); }

void DiscountLogic::loadBillSetting()
{
    const Json setting = SettingStorage::getBillSetting();
    // Writes a missing key as null, so the log tells an absent setting from an empty list, which
    // dumps as [].
    const auto logged = [&](const char *key) {
        const auto it = setting.find(key);
        return it == setting.end() ? QStringLiteral("null") : QString::fromStdString(it->dump());
    };
    MineLogUtil::log(QStringLiteral("加载优惠设置信息1 ") + logged("bill_discount_values"));
    MineLogUtil::log(QStringLiteral("加载优惠设置信息2 ") + logged("bill_preferential_values"));
    discountValues.set(discountPresetsOf(setting, "bill_discount_values"));
    preferentialValues.set(discountPresetsOf(setting, "bill_preferential_values"));
}

// With disc an input of 9.5 becomes 9.5 / 10 = 0.95; a reduction of 5 stays 5.
double DiscountLogic::valueFromInput(double input, DiscountType kind)
{
    return kind == DiscountType::disc ? input / 10.0 : input;
}

void DiscountLogic::gotoAddDiscount(DiscountType kind)
{
    const CashierPorts &hooks = _ports;
    if (!hooks.inputAmount)
        return;
    const BillInputType type = kind == DiscountType::disc ? BillInputType::disc : BillInputType::preferentialAmt;
    hooks.inputAmount(type, 0.0, CallContext::guard(this, [this, kind](double input) {
                          const double value = valueFromInput(input, kind);
                          Rx<QList<double>> &list = kind == DiscountType::disc ? discountValues : preferentialValues;
                          // Typing 9.5 when 0.95 is already listed ends here with a toast, and the
                          // list stays unchanged.
                          if (discountHas(list(), value)) {
                              IToast::showToast(kind == DiscountType::disc ? QStringLiteral("已存在该折扣优惠")
                                                                           : QStringLiteral("已存在该立减优惠"));
                              emit rebuild();
                              return;
                          }
                          const double kept = INumber::toDoubleFromDoubleNumber(3, value);
                          list.update([kept](QList<double> &l) { l.append(kept); });
                          emit rebuild();
                      }));
}

// Like adding, this touches the list in memory only. An index outside the list is ignored.
void DiscountLogic::deleteDiscount(int index, DiscountType kind)
{
    Rx<QList<double>> &list = kind == DiscountType::disc ? discountValues : preferentialValues;
    if (index < 0 || index >= list().size())
        return;
    list.update([index](QList<double> &l) { l.removeAt(index); });
    emit rebuild();
}

// The custom value goes straight to onChoose and does not become a preset.
void DiscountLogic::gotoSetCustomDiscount(DiscountType kind)
{
    const CashierPorts &hooks = _ports;
    if (!hooks.inputAmount)
        return;
    const BillInputType type = kind == DiscountType::disc ? BillInputType::disc : BillInputType::preferentialAmt;
    hooks.inputAmount(type, 0.0, CallContext::guard(this, [this, kind](double input) {
                          const double value = valueFromInput(input, kind);
                          if (onChoose)
                              onChoose(value, kind);
                          // The input dialog closes itself; the discount dialog goes with it.
                          if (_ports.closeTopPage)
                              _ports.closeTopPage();
                      }));
}

void DiscountLogic::choosePreset(int index, DiscountType kind)
{
    const QList<double> &list = kind == DiscountType::disc ? discountValues() : preferentialValues();
    if (index < 0 || index >= list.size())
        return;
    // Copied out before onChoose runs, so a callback that changes the list cannot alter the value
    // reported.
    const double value = list.at(index);
    if (onChoose)
        onChoose(value, kind);
    if (_ports.closeTopPage)
        _ports.closeTopPage();
}

// Leaving edit mode means saving: isEditing is not cleared here but in the success callback of
// updateBillSetting.
void DiscountLogic::switchEditStatus()
{
    if (isEditing())
        updateBillSetting();
    else
        isEditing = true;
    emit rebuild();
}

// On failure only the message is shown; isEditing and both lists keep their state, so the user can
// go on editing and save again.
void DiscountLogic::updateBillSetting()
{
    FuncSettingApi::modifyPreferentialSettings(
        this, discountPresetsJson(discountValues()), discountPresetsJson(preferentialValues()),
        [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &) {
            // Cleared before rebuild, so a view that redraws on the signal already reads the
            // finished state.
            isEditing = false;
            emit rebuild();
            IToast::showToast(QStringLiteral("更新成功"));
            FuncSettingApi::queryAllSettings(this);
        });
}
