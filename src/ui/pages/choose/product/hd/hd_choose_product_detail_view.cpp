/*
 * Builds the desktop pop-up in which one goods line is added or modified, and the unit switch in
 * its header. Opening it makes a fresh logic object and fills it before the view is built around
 * it. From then on the controls only send changes to the logic, and its rebuild signal makes the
 * view write all values back from it. Saving lets the logic check the line, copies the line out,
 * closes the pop-up and only then calls the caller. Closing by any way ends the scale reading and
 * removes the logic, so callbacks must expect it to be gone.
 */
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "common/utils/number_bounds.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_wrap_layout.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/shared/unit_helper.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_view_parts.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_scale.h"
#include "ui/pages/choose/product/hd/hd_choose_popup_buttons.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

QLabel *detailLabel(const QString &text, int px, QColor color = IColors::c_text_black(), bool bold = false, QWidget *parent = nullptr)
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

// A field's "¥" or "%": centred in its side area, clear of the field's border.
QLabel *detailSideLabel(const QString &text, int areaWidth)
{
    QLabel *l = detailLabel(text, 14, IColors::c_text_black(Opa::p60));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(areaWidth - 1);
    return l;
}

QString detailPrice(double v) { return INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), v); }
QString detailQty(double v) { return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), v); }
double detailParse(const QString &text)
{
    // Empty or unreadable input counts as 0, so clearing a field sends 0 to the logic.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// integerDigits unset: the formatter's own bound.
std::shared_ptr<const InputNumberFormatter> detailFormatter(int decimals, std::optional<int> integerDigits,
                                                            std::optional<double> min = 0.0)
{
    InputNumberFormatterArgs a;
    a.decimalLimit = decimals;
    if (integerDigits)
        a.integerLimit = *integerDigits;
    a.minValue = min;
    a.onlyRetainValidBit = true;
    return std::make_shared<InputNumberFormatter>(a);
}

// The title has a fixed width of 40 so that fields below each other start at the same place; the
// field becomes a child of the new box and takes the remaining width.
QWidget *detailTitled(const QString &title, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *t = detailLabel(title, 14, IColors::c_text_black(Opa::p60), false, box);
    t->setFixedWidth(40);
    row->addWidget(t);
    field->setParent(box);
    row->addWidget(field, 1);
    return box;
}

// Taps on a label-like row: the "去连接" link of the scale status.
class DetailTapLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && onTap)
            onTap();
    }
};

} // namespace

// ---- unit switch ----

UnitSwitchCell::UnitSwitchCell(int64_t unitIndex, const QList<Unit> &units, std::function<void(const Unit &)> onTap, QWidget *parent)
    : QWidget(parent), _current(unitIndex), _units(units), _onTap(std::move(onTap))
{
    // The buttons are placed by hand, not by a layout, so the parent layout must go by sizeHint:
    // Maximum keeps it from stretching the control beyond the buttons.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    _build();
}

// Index 0 is the base unit and shows its bare name. A higher unit adds its ratio to the unit one
// index lower: 箱 at index 1 with ratio 12 over 瓶 at index 0 puts the 12 and 瓶 in brackets behind
// 箱. If no unit with that lower index is in the list, the bare name is used.
QString UnitSwitchCell::labelOf(const Unit &unit, const QList<Unit> &units)
{
    if (unit.unit_index < 1)
        return unit.name;
    for (const Unit &lower : units)
        if (lower.unit_index == unit.unit_index - 1)
            return unit.name + QStringLiteral("（") + INumber::formatDoubleInvalidDigits(5, unit.ratio_forward) + lower.name
                + QStringLiteral("）");
    return unit.name;
}

// Makes all buttons anew from _units and _current; called at construction and after each tap.
void UnitSwitchCell::_build()
{
    // A tap rebuilds the row from inside the tapped button: the old buttons go later.
    for (ICustomButton *b : std::as_const(_buttons)) {
        // Deletion waits for the event loop, so the old buttons are hidden now or they would show
        // among the new ones.
        b->hide();
        b->deleteLater();
    }
    _buttons.clear();
    // Without units, or with a first unit that has no name, there are no buttons and sizeHint
    // becomes empty.
    if (!_units.isEmpty() && !_units.first().name.isEmpty()) {
        ICustomButton *currentButton = nullptr;
        for (int i = 0; i < _units.size(); ++i) {
            const Unit &u = _units.at(i);
            // Only the outer ends of the row are rounded. A single unit gets all corners. With two
            // units index 1 is the right end; with three it is index 2, and the middle one stays
            // square.
            ICorner corner = ICorner::none;
            if (_units.size() == 1)
                corner = ICorner::all;
            else if (i == 0)
                corner = ICorner::onlyLeft;
            else if ((u.unit_index == 1 && _units.size() < 3) || u.unit_index == 2)
                corner = ICorner::onlyRight;
            const bool current = u.unit_index == _current;
            ICustomButtonArgs a;
            a.text = labelOf(u, _units);
            a.textStyleSet = TextSet::normal(QString(), {.color = current ? IColors::c_main_default() : IColors::c_text_black()});
            a.backgroundColors = {Qt::white};
            a.borderColor = current ? IColors::c_main_default() : IColors::c_border_color();
            a.radius = 4;
            a.corner = corner;
            a.height = 32;
            a.padding = QMargins(12, 0, 12, 0);
            // The button keeps its position in the list, not the unit; tap checks that position
            // against the list again.
            a.onTap = [this, i] { tap(i); };
            auto *b = new ICustomButton(a, this);
            // A child made after its parent was shown stays hidden until it is shown itself, which
            // is the case on a rebuild after a tap.
            b->show();
            if (current)
                currentButton = b;
            _buttons << b;
        }
        // The current button's border lies over its neighbours'.
        if (currentButton)
            currentButton->raise();
    }
    _place();
    updateGeometry();
}

// Neighbouring buttons overlap by their one-pixel border, so the row reads as one segmented control.
void UnitSwitchCell::_place()
{
    int x = 0;
    for (ICustomButton *b : std::as_const(_buttons)) {
        const QSize s = b->sizeHint();
        b->setGeometry(x, 0, s.width(), s.height());
        // One pixel less than the width, so the next button starts on this one's right border.
        x += s.width() - 1;
    }
}

// Must agree with _place: each button adds its width less 1, and the last one gets its pixel back.
// Widths 60 and 80 give 59 + 79 + 1 = 139, and _place starts the second at 59, so it ends at 139
// too.
QSize UnitSwitchCell::sizeHint() const
{
    int w = 0;
    int h = 0;
    for (ICustomButton *b : _buttons) {
        const QSize s = b->sizeHint();
        w += s.width() - 1;
        h = std::max(h, s.height());
    }
    return _buttons.isEmpty() ? QSize(0, 0) : QSize(w + 1, h);
}

void UnitSwitchCell::tap(int position)
{
    if (position < 0 || position >= _units.size())
        return;
    // A copy, not a reference into _units: the callback below may delete this control together
    // with its list. For the same reason the new state is built before the callback and nothing
    // follows it.
    const Unit unit = _units.at(position);
    _current = unit.unit_index;
    _build();
    if (_onTap)
        _onTap(unit); // the owner may rebuild and delete this control
}

// ---- the pop-up ----

HDChooseProductDetailView::HDChooseProductDetailView(ChooseProductDetailLogic *logic, Operation operation, bool showPrice,
                                                     ChooseLineCallback callback, std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), _logic(logic), _operation(operation), _showPrice(showPrice), _callback(std::move(callback)),
      _onCancel(std::move(onCancel))
{
    // The style sheet below selects by this name, so the white ground applies to this widget and
    // is not inherited by its children. WA_StyledBackground is what makes a QWidget subclass paint
    // such a ground.
    setObjectName(QStringLiteral("HDChooseProductDetailView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDChooseProductDetailView { background: white; }"));
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    const ProductDetail &d = logic->productDetail;
    const bool pdd = logic->billType == BillType::pdd;
    // The callbacks below live in widgets, while the logic is removed when the pop-up closes. A
    // guarded pointer lets a late callback find null instead of a deleted object.
    QPointer<ChooseProductDetailLogic> lp(logic);

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = operation == Operation::modify ? QStringLiteral("修改已选商品") : QStringLiteral("选择商品");
    // The title alone: the pop-up closes by its buttons, Esc or a tap outside.
    bar.leadIconStyle = LeadIconStyle::none;
    col->addWidget(IAppBar::navigationBar({}, bar, content));
    // The bar paints the title; this hidden label only keeps its text for titleText().
    _title = detailLabel(bar.titleText, 1, Qt::transparent, false, content);
    _title->hide();

    // Header: picture, name, unit switch, barcode, chosen values, stock, price.
    auto *header = new QWidget(content);
    auto *hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(20, 16, 20, 16);
    hrow->setSpacing(16);
    auto *picBox = new QWidget(header);
    picBox->setFixedSize(110, 110);
    picBox->setObjectName(QStringLiteral("detailPicture"));
    picBox->setAttribute(Qt::WA_StyledBackground);
    picBox->setStyleSheet(QStringLiteral("#detailPicture { background: #F1F5F9; border-radius: 6px; }"));
    IImageArgs ia;
    ia.size = QSizeF(110, 110);
    ia.fit = BoxFit::cover;
    ia.placeholder = ImagePlaceholder{QStringLiteral("icon_place_holder")};
    auto *pic = IImage::network(d.base.picture1, ia, picBox);
    pic->setGeometry(0, 0, 110, 110);
    _badge = new ChooseActivityBadge(QSize(44, 20), picBox);
    _badge->move(0, 0);
    hrow->addWidget(picBox, 0, Qt::AlignTop);
    auto *info = new QVBoxLayout;
    info->setSpacing(6);
    _name = detailLabel(d.base.name, 16, IColors::c_text_black(), true, header);
    _name->setWordWrap(true);
    _name->setMaximumHeight(44);
    info->addWidget(_name);
    // An empty holder: _refresh puts a new unit switch into it each time.
    _unitBox = new QWidget(header);
    auto *unitRow = new QHBoxLayout(_unitBox);
    unitRow->setContentsMargins(0, 0, 0, 0);
    info->addWidget(_unitBox);
    _barCode = detailLabel(QString(), 13, IColors::c_text_black(Opa::p60), false, header);
    info->addWidget(_barCode);
    _spec = detailLabel(QString(), 12, IColors::c_text_black(Opa::p80), false, header);
    _spec->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #B0B0B0; border-radius: 3px; padding: 1px 6px; }"));
    info->addWidget(_spec, 0, Qt::AlignLeft);
    _stock = detailLabel(QString(), 13, IColors::c_text_black(Opa::p60), false, header);
    info->addWidget(_stock);
    _priceLine = detailLabel(QString(), 14, IColors::c_text_red(), true, header);
    info->addWidget(_priceLine);
    info->addStretch();
    hrow->addLayout(info, 1);
    col->addWidget(header);
    auto *divider = new QFrame(content);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #F1F5F9;"));
    col->addWidget(divider);

    // Scrolling content.
    auto *scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("detailBody"));
    body->setStyleSheet(QStringLiteral("#detailBody { background: white; }"));
    auto *bcol = new QVBoxLayout(body);
    bcol->setContentsMargins(20, 12, 20, 12);
    bcol->setSpacing(14);
    // Attributes can be picked only when a line is added. In a modify pop-up there are no chip
    // rows, so _buildChips has nothing to do there.
    if (operation == Operation::add)
        _buildSpecs(bcol);

    const int qd = FuncSettingCenter::qtyDigit();
    const int pd = FuncSettingCenter::priceDigit();
    // A stocktake has its own block with book, actual and difference quantity; the weight and
    // price blocks are not made for it. _refresh has to keep the same split and return before it
    // touches widgets of the other branch.
    if (pdd) {
        _pddBlock = new QWidget(body);
        auto *pcol = new QVBoxLayout(_pddBlock);
        pcol->setContentsMargins(0, 0, 0, 0);
        _bookQty = detailLabel(QString(), 14, IColors::c_text_black(), false, _pddBlock);
        pcol->addWidget(_bookQty);
        auto *actualRow = new QHBoxLayout;
        _actualQty = detailLabel(QString(), 14, IColors::c_text_black(), false, _pddBlock);
        actualRow->addWidget(_actualQty);
        IAddSubTextFieldArgs sa;
        sa.hintText = QStringLiteral("1");
        sa.inputFormatter = detailFormatter(qd, std::nullopt, 1.0);
        sa.text = detailQty(logic->pddItem.actual_qty);
        chooseDetailStepperActions(sa, logic, true);
        auto *actualCell = new IAddSubInputCell({.hideTitle = true, .field = std::move(sa)}, _pddBlock);
        actualCell->setFixedWidth(180);
        // The inner field is kept, not the cell around it, because _refresh writes the value into
        // it.
        _actual = actualCell->field();
        actualRow->addWidget(actualCell);
        actualRow->addStretch();
        pcol->addLayout(actualRow);
        _diffQty = detailLabel(QString(), 14, IColors::c_text_black(), false, _pddBlock);
        pcol->addWidget(_diffQty);
        bcol->addWidget(_pddBlock);
    } else {
        // Weight block.
        _weightBlock = new QWidget(body);
        auto *wrow = new QHBoxLayout(_weightBlock);
        wrow->setContentsMargins(0, 0, 0, 0);
        wrow->setSpacing(10);
        HDNumberInputCellArgs wa;
        wa.inputFormatter = detailFormatter(qd, NumberBounds::integerDigits(NumberKind::qty));
        wa.text = detailQty(logic->saleItem.qty);
        _weightSuffix = detailLabel(logic->saleItem.unit_name, 14, IColors::c_text_black(Opa::p60));
        _weightSuffix->setAlignment(Qt::AlignCenter);
        _weightSuffix->setMinimumWidth(36);
        wa.suffix = _weightSuffix;
        wa.suffixWidth = 48;
        // Gaining focus turns the modify-weight flag on; losing it does not turn it off again.
        // cancel() is where this view resets it.
        wa.focusStatusCallback = [lp](bool has, const QString &) {
            if (lp && has)
                lp->setModifyWeight(true);
        };
        wa.width = 220;
        auto *weightCell = new HDNumberInputCell(
            QMargins(), QMargins(),
            [lp](const QString &t) {
                if (lp)
                    lp->toChangeQty(OperationType::change, detailParse(t));
            },
            std::move(wa));
        _weight = weightCell->field();
        wrow->addWidget(detailTitled(QStringLiteral("重量"), weightCell, _weightBlock));
        auto *status = new QHBoxLayout;
        status->setSpacing(4);
        _scaleIcon = new QLabel(_weightBlock);
        _scaleIcon->setObjectName(QStringLiteral("detailScaleIcon"));
        _scaleIcon->setFixedSize(16, 16);
        status->addWidget(_scaleIcon);
        _scaleState = detailLabel(QString(), 13, IColors::c_text_black(Opa::p60), false, _weightBlock);
        status->addWidget(_scaleState);
        wrow->addLayout(status);
        auto *link = new DetailTapLabel(QStringLiteral("去连接"), _weightBlock);
        QFont lf(TextSet::textFontFamily());
        lf.setPixelSize(13);
        link->setFont(lf);
        link->setStyleSheet(QStringLiteral("color: #31BFCF;"));
        link->setCursor(Qt::PointingHandCursor);
        // The pointer is tested inside the inner function, at the moment the call runs, so a
        // pop-up closed in between leads to no connection attempt.
        link->onTap = [lp] {
            IDebounce::debounce(
                [lp] {
                    if (lp)
                        lp->connectBalance();
                },
                QStringLiteral("chooseDetailConnectBalance"));
        };
        _connect = link;
        wrow->addWidget(link);
        wrow->addStretch();
        bcol->addWidget(_weightBlock);

        // Price block.
        _priceBlock = new QWidget(body);
        auto *grid = new IWrapLayout(_priceBlock, 24, 12);
        grid->setContentsMargins(0, 0, 0, 0);
        // Price and amount cannot be typed while the price is hidden, since the fields then hold
        // "***", nor in an activity of the full-discount kind.
        const bool lockPrice = !_showPrice || logic->isFullDiscActivity();
        // Makes the unit price and the total price field alike. The change type is captured, so
        // the logic learns which of the two was typed.
        auto money = [&](ChangeType change) {
            INumberTextFieldArgs a;
            a.inputFormatter = detailFormatter(pd, std::nullopt);
            a.prefixWidth = 30;
            a.prefix = detailSideLabel(QStringLiteral("¥"), 30);
            a.isShowCustomNumberKeyboard = false;
            a.cellStatus = lockPrice ? CellStatus::disable : CellStatus::enable;
            a.textDidChange = [lp, change](const QString &t) {
                if (lp)
                    lp->toChangePrice(change, detailParse(t));
            };
            auto *f = new INumberTextField(a);
            f->setFixedWidth(200);
            return f;
        };
        _price = money(ChangeType::prc);
        grid->addWidget(detailTitled(QStringLiteral("单价"), _price, _priceBlock));
        const bool purBill = logic->billType == BillType::pur || logic->billType == BillType::purReturn;
        // Purchase bills, purchase returns and full-discount lines get no discount field. _disc is
        // then not set, which is why _refresh tests it before writing.
        if (!logic->isFullDiscActivity() && !purBill) {
            INumberTextFieldArgs a;
            InputNumberFormatterArgs discArgs;
            discArgs.minValue = 0.0;
            discArgs.onlyRetainValidBit = true;
            a.inputFormatter = std::make_shared<InputNumberFormatter>(discArgs);
            a.suffixWidth = 40;
            a.suffix = detailSideLabel(QStringLiteral("%"), 40);
            a.isShowCustomNumberKeyboard = false;
            a.textDidChange = [lp](const QString &t) {
                if (lp)
                    lp->toChangePrice(ChangeType::disc, detailParse(t));
            };
            _disc = new INumberTextField(a);
            _disc->setFixedWidth(200);
            _discBox = detailTitled(QStringLiteral("折扣"), _disc, _priceBlock);
            grid->addWidget(_discBox);
        }
        // Quantity and weight blocks are both built for any bill but a stocktake; _refresh shows
        // one of them, depending on whether the goods are weighed.
        _qtyBlock = new QWidget(_priceBlock);
        auto *qrow = new QHBoxLayout(_qtyBlock);
        qrow->setContentsMargins(0, 0, 0, 0);
        IAddSubTextFieldArgs sa;
        sa.hintText = QStringLiteral("1");
        sa.inputFormatter = detailFormatter(qd, NumberBounds::integerDigits(NumberKind::qty));
        chooseDetailStepperActions(sa, logic, false);
        auto *qtyCell = new IAddSubInputCell({.hideTitle = true, .field = std::move(sa)});
        qtyCell->setFixedWidth(180);
        _qty = qtyCell->field();
        qrow->addWidget(detailTitled(QStringLiteral("数量"), qtyCell, _qtyBlock));
        // Built with its final text; _refresh only switches it on and off by the line's own flag.
        _stockTip = detailLabel(QStringLiteral("库存不足"), 13, IColors::c_text_red(), false, _qtyBlock);
        qrow->addWidget(_stockTip);
        grid->addWidget(_qtyBlock);
        _amount = money(ChangeType::amt);
        grid->addWidget(detailTitled(QStringLiteral("总价"), _amount, _priceBlock));
        bcol->addWidget(_priceBlock);
    }
    // Takes up the spare height, so the blocks stay at the top when there are few of them.
    bcol->addStretch();
    scroll->setWidget(body);
    // The scroll area alone gets the stretch, so header and button row keep their height and stay
    // in sight with long content.
    col->addWidget(scroll, 1);

    // Bottom bar.
    auto *bottom = new QWidget(content);
    auto *brow = new QHBoxLayout(bottom);
    brow->setContentsMargins(20, 12, 20, 16);
    brow->setSpacing(12);
    brow->addStretch();
    chooseAddPopupButtons(brow, bottom, QStringLiteral("保存"), [this] { cancel(); }, [this] { confirm(); },
                          QStringLiteral("detailCancel"), QStringLiteral("detailSave"));
    col->addWidget(bottom);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::billEditProduct;
    // Handling a key can close the pop-up, so the handler holds the view by a guarded pointer too.
    QPointer<HDChooseProductDetailView> self(this);
    ka.hotkeyCallBack = [self](Hotkey k) {
        if (self)
            self->handleHotkey(k);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));

    // With this view as the context object, Qt ends both connections when the view is destroyed.
    // The second one follows the scale's readiness, which changes apart from the logic's rebuild
    // signal.
    connect(logic, &BaseController::rebuild, this, [this] { _refresh(); });
    connect(&logic->isBalanceReady, &RxBase::changed, this, [this] { _refresh(); });
    // The labels above were made empty and the chip rows without chips; this first call fills
    // them.
    _refresh();
}

HDChooseProductDetailView::~HDChooseProductDetailView() = default;

// Lays out a heading and an empty, sideways scrolling row for each attribute group. The chips
// themselves come from _buildChips, so a refresh does not have to rebuild the rows.
void HDChooseProductDetailView::_buildSpecs(QVBoxLayout *into)
{
    const ProductDetail &d = _logic->productDetail;
    for (int g = 0; g < d.spec_list.size(); ++g) {
        into->addWidget(detailLabel(d.spec_list.at(g).name, 14, IColors::c_text_black(), true));
        auto *rowScroll = new QScrollArea;
        rowScroll->setFrameShape(QFrame::NoFrame);
        rowScroll->setWidgetResizable(true);
        rowScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rowScroll->setFixedHeight(48);
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("specRow"));
        chips->setStyleSheet(QStringLiteral("#specRow { background: white; }"));
        auto *crow = new QHBoxLayout(chips);
        crow->setContentsMargins(0, 2, 0, 2);
        crow->setSpacing(10);
        // Stays the last item of the row: chips are inserted before it and so gather at the left.
        crow->addStretch();
        rowScroll->setWidget(chips);
        into->addWidget(rowScroll);
        // _chipRows and _chips grow together, so the same index means the same group in both and
        // in spec_list.
        _chipRows << chips;
        _chips << QList<ICustomButton *>{};
    }
}

// Replaces the chips of every row, with the chosen value of each group taken from the logic. Runs
// at each refresh.
void HDChooseProductDetailView::_buildChips()
{
    const ProductDetail &d = _logic->productDetail;
    QPointer<ChooseProductDetailLogic> lp(_logic.data());
    const auto ids = _logic->detailIds();
    const QColor sel = IColors::c_row_selected();
    // The colour is rebuilt without its alpha: the full hue draws the border of a chosen chip and
    // the same hue at 8 % fills it.
    const QColor selHue(sel.red(), sel.green(), sel.blue());
    QColor fill = selHue;
    fill.setAlphaF(0.08);
    for (int g = 0; g < _chipRows.size() && g < d.spec_list.size(); ++g) {
        // The old chips are deleted at once and not later. That relies on the queued call below:
        // the tapped chip has left its handler before the change arrives here.
        qDeleteAll(_chips[g]);
        _chips[g].clear();
        auto *crow = static_cast<QHBoxLayout *>(_chipRows.at(g)->layout());
        int at = 0;
        for (const SpecDetail &v : d.spec_list.at(g).spec_details) {
            // ids is read for groups 0 to 2 only; the test on g stops a fourth group from reading
            // past them, and its chips show as not chosen.
            const bool chosen = g < 3 && ids[size_t(g)] == v.id;
            ICustomButtonArgs a;
            a.text = v.name;
            a.height = 36;
            a.padding = QMargins(14, 0, 14, 0);
            a.backgroundColors = {chosen ? fill : QColor(Qt::white)};
            a.borderColor = chosen ? selHue : IColors::c_border_color();
            a.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_black()});
            // The value is captured by copy, since the detail's lists may change before the queued
            // call runs.
            a.onTap = [lp, v, g] {
                // The chips are rebuilt by the change; leave the tap first.
                QMetaObject::invokeMethod(
                    lp, [lp, v, g] {
                        if (lp)
                            lp->selectSpec(v, g);
                    },
                    Qt::QueuedConnection);
            };
            auto *chip = new ICustomButton(a, _chipRows.at(g));
            chip->setMinimumWidth(83);
            // The value id and the chosen state go on the chip as properties, because otherwise
            // they could only be told from its text and colours.
            chip->setProperty("specValueId", QVariant::fromValue<qlonglong>(v.id));
            chip->setProperty("chosen", chosen);
            crow->insertWidget(at++, chip);
            _chips[g] << chip;
        }
    }
}

// Writes the whole state of the logic into the widgets, whatever has changed. It runs after each
// rebuild signal, so it has to give the same result when called repeatedly.
void HDChooseProductDetailView::_refresh()
{
    if (!_logic)
        return;
    ChooseProductDetailLogic *l = _logic;
    const bool pdd = l->billType == BillType::pdd;
    const bool purBill = l->billType == BillType::pur || l->billType == BillType::purReturn;
    const SaleItem &s = l->saleItem;
    const int64_t unitIndex = pdd ? l->pddItem.unit_index : s.unit_index;

    // Header.
    const bool inActivity = !pdd && s.activity && s.activity->in_activity;
    _badge->setVisible(inActivity);
    if (inActivity) {
        _badge->setKind(l->isDiscActivity());
    }
    QPointer<ChooseProductDetailLogic> lp(l);
    // The switch is replaced, not updated. The old one is hidden now and deleted by the event
    // loop, so the two are not seen side by side.
    if (_unitSwitch) {
        _unitSwitch->hide();
        _unitSwitch->deleteLater();
    }
    _unitSwitch = new UnitSwitchCell(unitIndex, l->productDetail.unit_list,
                                     [lp](const Unit &u) {
                                         if (lp)
                                             QMetaObject::invokeMethod(
                                                 lp, [lp, u] {
                                                     if (lp)
                                                         lp->toChangeUnit(u);
                                                 },
                                                 Qt::QueuedConnection);
                                     },
                                     _unitBox);
    _unitBox->layout()->addWidget(_unitSwitch);
    _unitBox->layout()->setAlignment(_unitSwitch, Qt::AlignLeft | Qt::AlignVCenter);
    _barCode->setText(QStringLiteral("条形码：") + l->barCode());
    const QString spec = l->specName();
    _spec->setVisible(!spec.isEmpty());
    _spec->setText(QStringLiteral("已选：") + spec);
    _stock->setText(QStringLiteral("库存：")
                    + ChooseProductLogic::getMultipleUnitStock(unitIndex, l->productDetail.unit_list, l->stockNum()));
    const ChooseProductLogic *chooser = l->chooseProductLogic();
    // The member price needs a chooser that shows custom prices and a price that differs from 0 by
    // more than the tolerance; a price of 0 falls back to the ordinary line.
    if (chooser && chooser->isShowCustomPrc() && std::abs(l->vipPrice()) > INumber::kTolerance)
        _priceLine->setText(QStringLiteral("会员价：") + INumber::formatStringNumber(detailPrice(l->vipPrice()), FuncSettingCenter::priceDigit()));
    else
        _priceLine->setText((purBill ? QStringLiteral("进货价：") : QStringLiteral("零售价："))
                            + (_showPrice ? INumber::formatStringNumber(detailPrice(l->retailPrice()), FuncSettingCenter::priceDigit())
                                          : QStringLiteral("***")));

    _buildChips();

    if (pdd) {
        _bookQty->setText(QStringLiteral("账面数量：") + choosePlainNumber(l->stockNum()));
        _actualQty->setText(QStringLiteral("实际数量：") + choosePlainNumber(l->pddItem.actual_qty));
        _actual->setText(detailQty(l->pddItem.actual_qty));
        _diffQty->setText(QStringLiteral("盈亏数量：") + detailQty(l->pddItem.diff_qty));
        // The widgets below do not exist in a stocktake pop-up.
        return;
    }
    // Exactly one of the two blocks is visible, but both fields are written, so the hidden one
    // holds the same quantity.
    const bool weighing = l->isWeighing();
    _weightBlock->setVisible(weighing);
    _qtyBlock->setVisible(!weighing);
    _weight->setText(detailQty(s.qty));
    _weightSuffix->setText(s.unit_name);
    const bool ready = l->isBalanceReady();
    // The second text ends in a comma because the "去连接" link, shown only when the scale is not
    // ready, continues the sentence.
    _scaleState->setText(ready ? QStringLiteral("电子秤已就绪") : QStringLiteral("未检测到电子秤，"));
    _scaleIcon->setPixmap(IImage::renderedSvg(ready ? QStringLiteral("icon_normal") : QStringLiteral("icon_warning"), QSize(16, 16)));
    // A label keeps just the pixels of its icon; the property records which icon it is.
    _scaleIcon->setProperty("icon", ready ? QStringLiteral("icon_normal") : QStringLiteral("icon_warning"));
    _connect->setVisible(!ready);
    _price->setText(_showPrice ? detailPrice(s.prc) : QStringLiteral("***"));
    _amount->setText(_showPrice ? detailPrice(s.amt) : QStringLiteral("***"));
    if (_disc)
        _disc->setText(INumber::formatDoubleInvalidDigits(2, s.disc));
    _qty->setText(choosePlainNumber(s.qty));
    _stockTip->setVisible(s.is_show_stock_tip);
}

QLabel *HDChooseProductDetailView::activityBadge() const { return _badge; }

QString HDChooseProductDetailView::titleText() const { return _title->text(); }

QString HDChooseProductDetailView::infoText() const
{
    QStringList lines{_name->text(), _barCode->text()};
    // isVisibleTo asks whether the label would show if the view did, so the text is right before
    // the pop-up is on screen as well.
    if (_spec->isVisibleTo(const_cast<HDChooseProductDetailView *>(this)))
        lines << _spec->text();
    lines << _stock->text() << _priceLine->text();
    return lines.join(QLatin1Char('\n'));
}

QList<ICustomButton *> HDChooseProductDetailView::specChips(int group) const
{
    // A group outside the rows, as any group in a modify pop-up, gives an empty list.
    return group >= 0 && group < _chips.size() ? _chips.at(group) : QList<ICustomButton *>{};
}

// Hands the line over once. The order matters: closing removes the logic and may delete this view,
// so everything needed afterwards is copied into locals first.
void HDChooseProductDetailView::confirm()
{
    if (!_logic || _done)
        return;
    // A refused line leaves _done unset and the pop-up open, so the user can correct it and save
    // again.
    if (!_logic->confirmItem())
        return;
    // Set before anything is handed over, so a second Enter or tap on the way out does not deliver
    // the line twice.
    _done = true;
    // The variant carries the stocktake item or the sale item; purchase and other bills use the
    // sale item too.
    const ChooseLine line = _logic->billType == BillType::pdd ? ChooseLine(_logic->pddItem) : ChooseLine(_logic->saleItem);
    ChooseScale::instance().stopRead();
    ChooseLineCallback callback = _callback;
    close();
    if (callback)
        callback(line, Operation::add);
}

void HDChooseProductDetailView::cancel()
{
    if (_logic)
        _logic->setModifyWeight(false);
    // Copied out because close() may end this view; the hook runs after the pop-up has been
    // popped.
    std::function<void()> hook = _onCancel;
    close();
    if (hook)
        hook();
}

// Enter does the same as the save button. Esc goes straight to close(), not through cancel(), so
// the _onCancel hook does not run for it; the route's onClosed clean-up still does.
void HDChooseProductDetailView::handleHotkey(Hotkey hotkey)
{
    if (hotkey == Hotkey::enter)
        confirm();
    else if (hotkey == Hotkey::esc)
        close();
}

// Pops only while this pop-up is the topmost route. With another dialog above it, or after it has
// already been popped, a call does nothing instead of closing the wrong route.
void HDChooseProductDetailView::close()
{
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}

// Wraps show for one existing sale line. The caller gets a plain SaleItem, taken out of the
// variant, and is not told the operation.
void HDChooseProductDetailView::editSaleLine(const Company &customer, const ProductDetail &productDetail, const SaleItem &line,
                                             std::function<void(const SaleItem &)> edited)
{
    HDChooseProductDetailShowArgs args;
    args.operation = Operation::modify;
    args.saleItem = line;
    show(
        BillType::sale, customer,
        [edited](const ChooseLine &l, Operation) {
            if (const auto *item = std::get_if<SaleItem>(&l); item && edited)
                edited(*item);
        },
        productDetail, args);
}

Route *HDChooseProductDetailView::show(BillType billType, const Company &, ChooseLineCallback callback, const ProductDetail &productDetail,
                                       HDChooseProductDetailShowArgs args)
{
    // Done before put, so that a logic left from an earlier opening is not taken over with its old
    // line.
    DI::remove<ChooseProductDetailLogic>(QString(), true); // each opening fits out its own line
    ChooseProductDetailLogic *logic = DI::put<ChooseProductDetailLogic>(QString());
    if (!logic)
        return nullptr;
    const bool purBill = billType == BillType::pur || billType == BillType::purReturn;
    const ChooseProductLogic *chooser = ChooseProductHelper::findChooseProductLogic(billType);
    // Only purchase bills and purchase returns can hide prices. The chooser decides if there is
    // one, otherwise the general permission does.
    const bool showPrice = !purBill || (chooser ? chooser->canSeePurchasePrice() : AuthOther::pricePurCost());
    // The logic is filled before the view is made, since the view's constructor already reads the
    // bill type, the product and the line.
    logic->setBillType(billType);
    logic->receiveProductDetail(productDetail);
    // A stocktake opened without its own item falls through to the sale item.
    if (billType == BillType::pdd && args.pddItem)
        logic->receiveItem(*args.pddItem);
    else
        logic->receiveItem(args.saleItem);
    logic->initWeightInstance();
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    std::function<void()> closed = std::move(args.onClosed);
    // This is the common end of all ways out, including a tap outside, which reaches no method of
    // the view. After a save the reading is stopped a second time here. The logic is removed
    // before the caller's own onClosed runs, so that function cannot look it up any more.
    a.onClosed = [closed] {
        ChooseScale::instance().stopRead();
        DI::remove<ChooseProductDetailLogic>(QString(), true);
        if (closed)
            closed();
    };
    // Built without a parent and handed to the alert, whose route is returned to the caller.
    auto *view = new HDChooseProductDetailView(logic, args.operation, showPrice, std::move(callback), std::move(args.onCancel));
    return iShowCommonAlert(view, a);
}
