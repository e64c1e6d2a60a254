/*
 * Weighs goods before they enter the cart. show() prepares a ChooseProductDetailLogic with the
 * product, the SKU and a zero quantity, then opens the pop-up around it. The logic's saleItem.qty
 * is the one quantity both sides work on: typing goes in through toChangeQty(), and when the logic
 * signals rebuild or a change of isBalanceReady, _refresh() copies quantity, unit and scale state
 * back into the widgets. confirm() closes and then hands the finished line to the callback, while
 * cancel() and escape close without one. The closing handler stops the scale before it removes the
 * logic.
 */
#include "ui/pages/choose/product/hd/hd_simple_product_weighing.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/pages/choose/product/common/choose_scale.h"
#include "ui/pages/choose/product/hd/hd_choose_popup_buttons.h"
#include "ui/pages/func_module/electronic_balance/hd_weigh_setting_view.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {

// What the field's text stands for: empty or unreadable text counts as 0.
double weighValue(const QString &text)
{
    // The conversion follows the C locale: " 1.25 " gives 1.25, while "1,25" is unreadable and
    // gives 0.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

QLabel *weighLabel(const QString &text, int px, QColor color, bool bold, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

// A plain area that reports its taps.
class WeighTapArea : public QWidget {
public:
    explicit WeighTapArea(std::function<void()> onTap, QWidget *parent = nullptr) : QWidget(parent), _onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A press that is dragged out of the area before the release does not count as a tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

} // namespace

// Returns a reference to one shared function, so assigning to it replaces the settings opener for
// later calls. An empty function is allowed: tapHidden() then runs its closing step directly.
std::function<void(std::function<void()>)> &HDSimpleProductWeighing::weighSettings()
{
    static std::function<void(std::function<void()>)> open = [](std::function<void()> closed) {
        HDWeighSettingView::show(std::move(closed));
    };
    return open;
}

HDSimpleProductWeighing::HDSimpleProductWeighing(ChooseProductDetailLogic *logic, ChooseLineCallback callback, QWidget *parent)
    : QWidget(parent), _logic(logic), _callback(std::move(callback))
{
    setObjectName(QStringLiteral("HDSimpleProductWeighing"));
    // The callbacks below hold a guarded pointer because the widget does not own the logic: show()
    // has it removed through DI when the pop-up closes.
    QPointer<ChooseProductDetailLogic> lp(logic);

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(24, 20, 24, 20);
    col->setSpacing(14);
    _title = weighLabel(logic->productDetail.base.name, 17, IColors::c_text_black(), true, content);
    _title->setAlignment(Qt::AlignCenter);
    _title->setTextFormat(Qt::PlainText);
    col->addWidget(_title);

    InputNumberFormatterArgs fa;
    fa.decimalLimit = FuncSettingCenter::qtyDigit();
    fa.integerLimit = 8;
    fa.minValue = 0.0;
    fa.onlyRetainValidBit = true;
    HDNumberInputCellArgs a;
    a.inputFormatter = std::make_shared<InputNumberFormatter>(fa);
    a.text = INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), logic->saleItem.qty);
    _suffix = weighLabel(logic->saleItem.unit_name, 14, IColors::c_text_black(Opa::p60), false, nullptr);
    _suffix->setAlignment(Qt::AlignCenter);
    _suffix->setMinimumWidth(36);
    a.suffix = _suffix;
    a.suffixWidth = 48;
    a.focusStatusCallback = [lp](bool has, const QString &) {
        // From the first click into the field on, what the clerk types wins over the scale.
        if (lp && has)
            lp->setModifyWeight(true);
    };
    a.width = 264;
    auto *cell = new HDNumberInputCell(
        QMargins(), QMargins(),
        [lp](const QString &t) {
            if (lp)
                lp->toChangeQty(OperationType::change, weighValue(t));
        },
        std::move(a), content);
    _field = cell->field();
    col->addWidget(cell, 0, Qt::AlignHCenter);

    _status = new WeighTapArea([this] { tapStatus(); }, content);
    auto *srow = new QHBoxLayout(_status);
    srow->setContentsMargins(0, 0, 0, 0);
    srow->setSpacing(4);
    srow->addStretch();
    _readyIcon = IImage::assetSvg(QStringLiteral("icon_normal"), {.size = QSizeF(16, 16)}, _status);
    _warnIcon = IImage::assetSvg(QStringLiteral("icon_warning"), {.size = QSizeF(16, 16)}, _status);
    srow->addWidget(_readyIcon);
    srow->addWidget(_warnIcon);
    _statusText = weighLabel(QString(), 13, IColors::c_text_black(Opa::p60), false, _status);
    srow->addWidget(_statusText);
    _connect = weighLabel(QStringLiteral("去连接"), 13, IColors::c_main_default(), false, _status);
    srow->addWidget(_connect);
    // An area of 50 by 20 with no content of its own, beside the status text; it only counts taps
    // for tapHidden().
    _hidden = new WeighTapArea([this] { tapHidden(); }, _status);
    _hidden->setFixedSize(50, 20);
    srow->addWidget(_hidden);
    srow->addStretch();
    col->addWidget(_status);
    col->addStretch();

    auto *brow = new QHBoxLayout;
    brow->setSpacing(16);
    brow->addStretch();
    chooseAddPopupButtons(brow, content, QStringLiteral("确定"), [this] { cancel(); }, [this] { confirm(); },
                          QStringLiteral("weighCancel"), QStringLiteral("weighConfirm"));
    brow->addStretch();
    col->addLayout(brow);

    // The white card in the middle of the window.
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("weighCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#weighCard { background: white; border-radius: 8px; }"));
    card->setFixedSize(350, 260);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::billEditProduct;
    QPointer<HDSimpleProductWeighing> self(this);
    ka.hotkeyCallBack = [self](Hotkey k) {
        if (self)
            self->handleHotkey(k);
    };
    inner->addWidget(new IKeyEventHandler(content, ka, card));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card, 0, Qt::AlignCenter);

    // The scale state is watched on its own as well, so the icons follow isBalanceReady without
    // waiting for a rebuild. Both connections have this widget as context and end with it.
    connect(logic, &BaseController::rebuild, this, [this] { _refresh(); });
    connect(&logic->isBalanceReady, &RxBase::changed, this, [this] { _refresh(); });
    _refresh();
}

HDSimpleProductWeighing::~HDSimpleProductWeighing() = default;

void HDSimpleProductWeighing::_refresh()
{
    if (!_logic)
        return;
    // The field shows the quantity that is handed over. While the clerk types in it, the typed text
    // stays as long as it reads as that quantity; the scale may drive it again under the caret
    // (after a refused confirm), and then the field takes the scale's weight.
    const double qty = _logic->saleItem.qty;
    const QString text = INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), qty);
    if (!_field->focusNode->hasFocus()) {
        _field->setText(text);
    } else {
        const QString typed = _field->textController->text();
        // An emptied field is judged by its hint, the number it then displays. With a quantity of
        // 2, a typed "2.0" reads as 2 and is left alone, so the decimals being typed are not
        // wiped; only a quantity further off than the tolerance replaces the text.
        const double shown = weighValue(typed.isEmpty() ? _field->controller()->hintText() : typed);
        if (std::abs(shown - qty) > INumber::kTolerance)
            _field->showValueWhileEditing(text);
    }
    _suffix->setText(_logic->saleItem.unit_name);
    const bool ready = _logic->isBalanceReady();
    _readyIcon->setVisible(ready);
    _warnIcon->setVisible(!ready);
    _statusText->setText(ready ? QStringLiteral("电子秤已就绪") : QStringLiteral("未检测到电子秤，"));
    _connect->setVisible(!ready);
}

QString HDSimpleProductWeighing::titleText() const { return _title->text(); }

QString HDSimpleProductWeighing::statusText() const
{
    // isVisibleTo() looks at the label relative to this widget, so the answer is right even before
    // the pop-up is on screen. Without a scale the two parts read "未检测到电子秤，去连接".
    return _statusText->text() + (_connect->isVisibleTo(this) ? _connect->text() : QString());
}

void HDSimpleProductWeighing::tapStatus()
{
    if (!_logic || _logic->isBalanceReady())
        return;
    // Checked again inside the call, since a debounced action may run after the logic has gone.
    QPointer<ChooseProductDetailLogic> lp(_logic.data());
    IDebounce::debounce([lp] {
        if (lp)
            lp->connectBalance();
    });
}

void HDSimpleProductWeighing::tapHidden()
{
    ++_hiddenTaps;
    // Taps one to six only count; the seventh sets the count back to 0 and opens the settings. No
    // timer is involved, so taps far apart still add up.
    if (_hiddenTaps < kSettingsTaps)
        return;
    _hiddenTaps = 0;
    QPointer<HDSimpleProductWeighing> self(this);
    // Runs when the settings close, by which time this pop-up may have gone too. The weight
    // reading is set up again first, and the ready mark is then taken from whether the scale is
    // open.
    const auto closed = [self] {
        if (!self || !self->_logic)
            return;
        self->_logic->initWeightInstance();
        self->_logic->isBalanceReady.set(ChooseScale::instance().isOpen());
    };
    if (weighSettings())
        weighSettings()(closed);
    else
        closed();
}

void HDSimpleProductWeighing::confirm()
{
    // _done lets one confirmation through: a second enter or click while the pop-up is closing
    // would add the line twice.
    if (!_logic || _done)
        return;
    // confirmItem clears the typed-weight mark first: when it refuses, the scale drives again.
    if (!_logic->confirmItem())
        return;
    _done = true;
    ChooseScale::instance().stopRead();
    // Line and callback are taken into locals because close() can lead to the logic being removed
    // and this widget destroyed; nothing after it touches a member.
    const ChooseLine line(_logic->saleItem);
    ChooseLineCallback callback = _callback;
    close();
    if (callback)
        callback(line, Operation::add);
}

void HDSimpleProductWeighing::cancel()
{
    if (_logic)
        _logic->setModifyWeight(false);
    close();
}

void HDSimpleProductWeighing::handleHotkey(Hotkey hotkey)
{
    if (hotkey == Hotkey::enter)
        confirm();
    else if (hotkey == Hotkey::esc)
        close();
}

void HDSimpleProductWeighing::close()
{
    // Pops only while this pop-up's own route is on top. With another route above it, or outside a
    // navigator, nothing happens, so a late call cannot close a different page.
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}

Route *HDSimpleProductWeighing::show(BillType billType, const ProductDetail &product, ChooseLineCallback callback,
                                     std::optional<int64_t> skuId, std::function<void()> onClosed)
{
    ChooseProductDetailLogic *logic = DI::put<ChooseProductDetailLogic>(QString());
    if (!logic)
        return nullptr;
    logic->setBillType(billType);
    logic->receiveProductDetail(product);
    logic->receiveItem(std::nullopt);
    if (skuId)
        logic->presetSku(*skuId);
    logic->initWeightInstance();
    // Weighing starts from 0 whatever the preparation above left on the line. This has to happen
    // before the widget is built, as its constructor copies the quantity into the field.
    logic->saleItem.qty = 0.0;
    logic->saleItem.amt = 0.0;
    CommonAlertArgs a;
    a.barrierDismissible = false;
    a.onClosed = [onClosed] {
        // However it closes, no reading arrives after it has gone.
        ChooseScale::instance().stopRead();
        // The logic goes only after reading has stopped, and the caller's onClosed runs last, when
        // both are done.
        DI::remove<ChooseProductDetailLogic>(QString(), true);
        if (onClosed)
            onClosed();
    };
    return iShowCommonAlert(new HDSimpleProductWeighing(logic, std::move(callback)), a);
}
