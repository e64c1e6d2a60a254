/*
 * Turns quantities typed or stepped per unit into one total in the main unit and hands it to the
 * callback. Typing in a row and its minus and plus buttons all end in updateInputMap, which stores
 * the cut value in inputMap, sums totalQty and refreshes the total label. An embedded view reports
 * from there, a dialog from its confirm button. Map entries and fields are keyed by unit_index, so
 * the units of one list need different indexes.
 */
#include "ui/pages/shared/hd_product_stock_input_view.h"

#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/unit_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Scales, truncates and scales back: with 2 digits 1.239 becomes 123.9, then 123, then 1.23. The
// bias takes the sign of x, so -1.239 becomes -1.23.
double stockInputCut(double x, int digits)
{
    const double f = std::pow(10.0, digits);
    // The bias keeps 1.15 (stored as 1.1499999...) at 1.15.
    return std::trunc(x * f + (x >= 0 ? INumber::kBias : -INumber::kBias) * f) / f;
}

QLabel *stockInputLabel(const QString &text, int px, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:#333333; font-size:%1px; %2").arg(px).arg(bold ? QStringLiteral("font-weight:bold;") : QString()));
    return l;
}

} // namespace

// The whole starting quantity goes to the main unit and nothing is split over larger ones: qty 30
// with units 0 and 1 gives {0: 30, 1: 0}. The total starts as qty itself, not cut, until
// updateInputMap first runs.
HdProductStockInputView::HdProductStockInputView(QList<Unit> units, double qty, std::function<void(double)> qtyCallback, bool isDialog,
                                                 QWidget *parent)
    : QWidget(parent), _units(std::move(units)), _qty(qty), _qtyCallback(std::move(qtyCallback)), _isDialog(isDialog)
{
    setObjectName(QStringLiteral("HdProductStockInputView"));
    totalQty.set(_qty);
    QMap<int64_t, double> map;
    for (const Unit &u : _units)
        map[u.unit_index] = 0;
    // Set after the zeros, or the loop would overwrite it. Without a unit of index 0 the quantity
    // still gets entry 0, which has no row but counts in every later total.
    map[mainUnit().unit_index] = _qty;
    inputMap.set(map);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!_isDialog) {
        // This mode has no total label or buttons, so _total, _sure and _cancel stay null.
        buildRows(outer);
        return;
    }
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("stockInputCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#stockInputCard { background:white; border-radius:8px; }"));
    card->setFixedWidth(kDialogWidth);
    outer->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(card);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);

    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    auto *title = stockInputLabel(iTr(QStringLiteral("修改当前库存")), 18, card, true);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(stockInputLabel(iTr(QStringLiteral("小单位总量")), 16, card));
    totalRow->addStretch(1);
    _total = stockInputLabel(QString(), 16, card);
    _total->setObjectName(QStringLiteral("stockInputTotal"));
    totalRow->addWidget(_total);
    col->addLayout(totalRow);
    auto *line = new QWidget(card);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#EEEEEE;"));
    col->addWidget(line);
    buildRows(col);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    ICustomButtonArgs cancel;
    cancel.text = iTr(QStringLiteral("取消"));
    cancel.height = 40;
    cancel.backgroundColors = {QColor(QStringLiteral("#F5F5F5"))};
    cancel.onTap = [] { IRouter::pop(); };
    _cancel = new ICustomButton(cancel, card);
    _cancel->setObjectName(QStringLiteral("stockInputCancel"));
    ICustomButtonArgs sure;
    sure.text = iTr(QStringLiteral("确定"));
    sure.height = 40;
    // The callback runs before the pop, while the view and its totalQty are still there. Cancel
    // pops without calling it.
    sure.onTap = [this] {
        if (_qtyCallback)
            _qtyCallback(totalQty.value());
        IRouter::pop();
    };
    _sure = new ICustomButton(sure, card);
    _sure->setObjectName(QStringLiteral("stockInputSure"));
    buttons->addWidget(_cancel);
    buttons->addWidget(_sure);
    col->addLayout(buttons);
    refreshTotal();
}

HdProductStockInputView::~HdProductStockInputView() = default;

Unit HdProductStockInputView::mainUnit() const
{
    for (const Unit &u : _units)
        if (u.unit_index == 0)
            return u;
    return Unit();
}

// inputMap must be filled before this runs, since each field takes its starting text from it. One
// formatter, with the decimals read here, serves all rows; it allows a sign, so a quantity may be
// negative.
void HdProductStockInputView::buildRows(QVBoxLayout *into)
{
    const int digits = FuncSettingCenter::qtyDigit();
    InputNumberFormatterArgs fa;
    fa.decimalLimit = digits;
    fa.signed_ = true;
    auto formatter = std::make_shared<const InputNumberFormatter>(fa);
    for (const Unit &unit : _units) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        IAddSubTextFieldArgs a;
        a.inputFormatter = formatter;
        a.text = inputMap.value().contains(unit.unit_index)
                     ? INumber::formatDoubleInvalidDigits(digits, inputMap.value().value(unit.unit_index))
                     : QString();
        // Text that doesn't parse counts as 0. The field isn't rewritten from here, even when the
        // stored value was cut, so typing is left undisturbed.
        a.textDidChange = [this, unit](const QString &text) {
            updateInputMap(unit, Check::parseDoubleText(text.trimmed().toStdString()).value_or(0.0));
        };
        a.subCallback = [this, unit](double) { minus(unit); };
        a.addCallback = [this, unit](double) { plus(unit); };
        auto *field = new IAddSubTextField(a, this);
        field->setObjectName(QStringLiteral("stockInputField%1").arg(unit.unit_index));
        _fields[unit.unit_index] = field;
        row->addWidget(field, 1);
        auto *name = stockInputLabel(unit.name, 14, this);
        name->setMinimumWidth(32);
        row->addWidget(name);
        into->addLayout(row);
    }
}

// Sums all entries anew instead of adjusting the old total, so no error builds up over edits. With
// 12 of unit 0 in one unit 1, entries {0: 5, 1: 2} give 5 × 1 + 2 × 12 = 29.
void HdProductStockInputView::updateInputMap(const Unit &unit, double x)
{
    const int digits = FuncSettingCenter::qtyDigit();
    const double v = stockInputCut(x, digits);
    QMap<int64_t, double> map = inputMap.value();
    map[unit.unit_index] = v;
    double total = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        total += it.value() * UnitHelper::calculateTransformUnitRatio(it.key(), 0, _units);
    // Both values are set before the label and the callback use the new total.
    inputMap.set(map);
    totalQty.set(total);
    refreshTotal();
    if (!_isDialog && _qtyCallback)
        _qtyCallback(total);
}

// Steps from the stored value, not the one the field passes, and has no lower limit: 0 goes to -1.
// The field is refreshed afterwards because updateInputMap leaves it alone.
void HdProductStockInputView::minus(const Unit &unit)
{
    updateInputMap(unit, inputMap.value().value(unit.unit_index, 0.0) - 1);
    refreshField(unit);
}

void HdProductStockInputView::plus(const Unit &unit)
{
    updateInputMap(unit, inputMap.value().value(unit.unit_index, 0.0) + 1);
    refreshField(unit);
}

void HdProductStockInputView::refreshField(const Unit &unit)
{
    if (IAddSubTextField *f = _fields.value(unit.unit_index))
        f->setText(INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), inputMap.value().value(unit.unit_index)));
}

IAddSubTextField *HdProductStockInputView::field(int64_t unitIndex) const { return _fields.value(unitIndex); }

QString HdProductStockInputView::totalText() const
{
    return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), totalQty.value()) + mainUnit().name;
}

void HdProductStockInputView::refreshTotal()
{
    if (_total)
        _total->setText(totalText());
}
