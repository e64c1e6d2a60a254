/*
 * Builds the phone sheet in which one product line is edited, and hands the finished line to a
 * callback. show() must load a fresh logic object before the view exists, because the constructor
 * reads the product and line to decide which fields to create. From then on data runs in a circle:
 * fields and chips call the logic, its rebuild signal runs _refresh(), and that writes the logic's
 * values back into the widgets. The edited line lives only in the logic's saleItem, and confirm()
 * takes it from there once checkItem() agrees.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_detail_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/pages/choose/product/common/choose_scale.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_view_parts.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Turns field text into a number, ignoring spaces around it. Empty or half-typed text gives 0, so
// " 12.5 " is 12.5 and "-" is 0.
double sheetParse(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// integerDigits unset: the formatter's own bound (the price, discount and total fields).
std::shared_ptr<const InputNumberFormatter> sheetFormatter(int decimals, std::optional<int> integerDigits = std::nullopt)
{
    InputNumberFormatterArgs a;
    a.decimalLimit = decimals;
    if (integerDigits)
        a.integerLimit = *integerDigits;
    a.minValue = 0.0;
    a.onlyRetainValidBit = true;
    return std::make_shared<InputNumberFormatter>(a);
}

// Puts the title at the left and the field at the right. The layout makes the field a child of the
// new row, whichever parent it was created with. The title label is created first, and the weight
// row later fetches it as the row's label.
QWidget *sheetRow(const QString &title, QWidget *field, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(mobileLabel(title, 14, IColors::c_text_black(), false, w));
    row->addStretch();
    row->addWidget(field);
    return w;
}

} // namespace

// Creates the fixed widgets once. Which fields exist is settled here from the bill type, the
// activity and the first unit, and later refreshes only fill, show or hide them; the unit switch,
// spec text and chips are the parts made anew.
MobileChooseProductDetailView::MobileChooseProductDetailView(ChooseProductDetailLogic *logic, bool canModifySpec, bool showPrice,
                                                             MobileLineCallback callback, QWidget *parent)
    : QWidget(parent), _logic(logic), _canModifySpec(canModifySpec), _showPrice(showPrice), _callback(std::move(callback))
{
    setObjectName(QStringLiteral("MobileChooseProductDetailView"));
    // The callbacks hold the logic through a QPointer because this view doesn't own it, and show()
    // removes the registered logic before it puts a new one.
    QPointer<ChooseProductDetailLogic> lp(logic);
    const ProductDetail &d = logic->productDetail;
    const int pd = FuncSettingCenter::priceDigit();
    const int qd = FuncSettingCenter::qtyDigit();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QScrollArea *scroll = mobileSheetScroll(this);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("mobileDetailBody"));
    IWidgetUtil::fillBackground(body, Qt::white);
    auto *bcol = new QVBoxLayout(body);
    bcol->setContentsMargins(16, 16, 16, 8);
    bcol->setSpacing(8);

    // Header: picture, name, close.
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    auto *picBox = new QWidget(body);
    picBox->setFixedSize(56, 56);
    mobileSheetPicture(d.base.picture1, picBox)->move(0, 0);
    _badge = new ChooseActivityBadge(QSize(28, 14), picBox);
    _badge->move(0, 0);
    // The badge is set only here and not in _refresh(), so the line's activity has to be loaded
    // before the view is built.
    _badge->setVisible(logic->saleItem.activity && logic->saleItem.activity->in_activity);
    _badge->setKind(logic->isDiscActivity());
    head->addWidget(picBox, 0, Qt::AlignTop);
    _name = new ICommonText(TextSet::medium(d.base.name, {.color = IColors::c_text_black(), .fontSize = IFontSize::s15}),
                            {.overflow = TextOverflow::ellipsis, .maxLines = 2}, body);
    _name->setObjectName(QStringLiteral("mobileDetailName"));
    head->addWidget(_name, 1, Qt::AlignTop);
    auto *close = new MobileTapLabel(QString(), [this] { cancel(); }, body);
    close->setObjectName(QStringLiteral("mobileDetailClose"));
    close->label()->setPixmap(IImage::renderedSvg(QStringLiteral("icon_close"), QSize(20, 20)));
    _close = close;
    head->addWidget(close, 0, Qt::AlignTop);
    bcol->addLayout(head);

    _unitBox = new QWidget(body);
    auto *ubox = new QHBoxLayout(_unitBox);
    ubox->setContentsMargins(0, 0, 0, 0);
    bcol->addWidget(_unitBox);
    auto *tagRow = new QHBoxLayout;
    tagRow->setContentsMargins(0, 0, 0, 0);
    _specTag = new QWidget(body);
    _specTag->setObjectName(QStringLiteral("mobileDetailSpecTag"));
    _specTag->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border on the tag itself; a bare rule would also frame the label
    // inside it.
    _specTag->setStyleSheet(QStringLiteral("#mobileDetailSpecTag { border: 1px solid %1; border-radius: 3px; }")
                                .arg(IColors::c_border_color().name()));
    auto *tagBox = new QHBoxLayout(_specTag);
    tagBox->setContentsMargins(6, 2, 6, 2);
    tagRow->addWidget(_specTag);
    tagRow->addStretch();
    bcol->addLayout(tagRow);
    _barCode = mobileLabel(QString(), 13, IColors::c_text_gray(), false, body);
    bcol->addWidget(_barCode);
    auto *prow = new QHBoxLayout;
    _priceLine = mobileLabel(QString(), 13, IColors::c_assist_orange(), false, body);
    prow->addWidget(_priceLine);
    prow->addStretch();
    _stock = mobileLabel(QString(), 13, IColors::c_text_gray(), false, body);
    prow->addWidget(_stock);
    bcol->addLayout(prow);

    // The box for spec chips exists only when specs may be changed and the product has some.
    // _buildChips() does nothing without it, and a sheet with fixed specs shows their names in the
    // tag instead.
    if (canModifySpec && !d.spec_list.isEmpty()) {
        _specBox = new QWidget(body);
        auto *scol = new QVBoxLayout(_specBox);
        scol->setContentsMargins(0, 4, 0, 4);
        bcol->addWidget(_specBox);
    }

    // Price block.
    const bool sale = logic->billType == BillType::sale;
    // A full-discount activity locks the price and total fields, and the discount row below is
    // left out.
    const bool lockPrice = logic->isFullDiscActivity();
    // Makes the price and total fields, which differ only in decimals, name and the kind of change
    // they report. The outer lambda captures by reference, which is fine because it is used only
    // within this constructor; the text callback outlives it and so captures by value.
    auto money = [&](ChangeType change, int digits, const QString &name) {
        INumberTextFieldArgs a;
        a.inputFormatter = sheetFormatter(digits);
        a.isShowCustomNumberKeyboard = false;
        a.textAlign = Qt::AlignRight;
        // A price the user may not see shows "***" but still takes a typed value.
        a.cellStatus = lockPrice ? CellStatus::disable : CellStatus::enable;
        a.textDidChange = [lp, change](const QString &t) {
            if (lp)
                lp->toChangePrice(change, sheetParse(t));
        };
        auto *f = new INumberTextField(a, body);
        f->setObjectName(name);
        f->setFixedWidth(160);
        return f;
    };
    _price = money(ChangeType::prc, pd, QStringLiteral("mobileDetailPrice"));
    bcol->addWidget(sheetRow(QStringLiteral("单价（¥）"), _price, body));
    // Only sale bills without a full-discount activity have a discount field; elsewhere _refresh()
    // passes over it.
    if (sale && !logic->isFullDiscActivity()) {
        INumberTextFieldArgs a;
        a.inputFormatter = sheetFormatter(2);
        a.isShowCustomNumberKeyboard = false;
        a.textAlign = Qt::AlignRight;
        a.textDidChange = [lp](const QString &t) {
            if (lp)
                lp->toChangePrice(ChangeType::disc, sheetParse(t));
        };
        _disc = new INumberTextField(a, body);
        _disc->setObjectName(QStringLiteral("mobileDetailDisc"));
        _disc->setFixedWidth(160);
        bcol->addWidget(sheetRow(QStringLiteral("折扣（%）"), _disc, body));
    }
    // The first unit decides between a plain weight field and a quantity stepper. Both take at
    // most 8 integer digits and the configured quantity decimals, and the choice stands for the
    // life of the sheet, even after a unit switch.
    const bool firstWeighed = !d.unit_list.isEmpty() && d.unit_list.first().is_weighing == 1;
    if (firstWeighed) {
        INumberTextFieldArgs a;
        a.inputFormatter = sheetFormatter(qd, 8);
        a.isShowCustomNumberKeyboard = false;
        a.textAlign = Qt::AlignRight;
        a.textDidChange = [lp](const QString &t) {
            if (lp)
                lp->toChangeQty(OperationType::change, sheetParse(t));
        };
        _weight = new INumberTextField(a, body);
        _weight->setObjectName(QStringLiteral("mobileDetailWeight"));
        _weight->setFixedWidth(160);
        QWidget *weightRow = sheetRow(QString(), _weight, body);
        // The row was made with an empty title. Its label is kept so that _refresh() can write the
        // current unit's name into it.
        _weightTitle = weightRow->findChild<QLabel *>();
        bcol->addWidget(weightRow);
    } else {
        auto *qbox = new QWidget(body);
        auto *qrow = new QHBoxLayout(qbox);
        qrow->setContentsMargins(0, 0, 0, 0);
        IAddSubInputCellArgs ca;
        ca.title = QStringLiteral("数量");
        ca.horizontalPadding = 0; // the sheet's rows carry no inner padding
        ca.showSeparator = true;
        ca.field.hintText = QStringLiteral("1");
        ca.field.inputFormatter = sheetFormatter(qd, 8);
        // The button actions have to be in the arguments before the cell is constructed from them.
        chooseDetailStepperActions(ca.field, logic, false);
        auto *qtyRow = new IAddSubInputCell(ca, qbox);
        qtyRow->setObjectName(QStringLiteral("mobileDetailQtyRow"));
        _qty = qtyRow->field();
        qrow->addWidget(qtyRow, 1);
        // The stock warning exists only on sale bills, and _refresh() shows or hides it from the
        // line's own flag.
        if (sale) {
            _stockTip = mobileLabel(QStringLiteral("库存不足"), 12, IColors::c_text_red(), false, qbox);
            qrow->addWidget(_stockTip);
        }
        bcol->addWidget(qbox);
    }
    _amount = money(ChangeType::amt, 2, QStringLiteral("mobileDetailAmount"));
    bcol->addWidget(sheetRow(QStringLiteral("总价（¥）"), _amount, body));
    // The stretch takes up spare height, so the rows stay together at the top when the content is
    // shorter than the sheet.
    bcol->addStretch();
    scroll->setWidget(body);
    // Only the body scrolls. The two buttons are added below the scroll area, so they stay in view
    // however long the spec list grows.
    col->addWidget(scroll, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 12);
    bottom->setSpacing(12);
    auto *cancelButton = new MobileTapLabel(QStringLiteral("取消"), [this] { cancel(); }, this);
    cancelButton->setObjectName(QStringLiteral("mobileDetailCancel"));
    auto *ok = new MobileTapLabel(QStringLiteral("确定"), [this] { confirm(); }, this);
    ok->setObjectName(QStringLiteral("mobileDetailSure"));
    // Equal stretch gives both buttons half of the width.
    for (MobileTapLabel *b : {cancelButton, ok}) {
        b->setFixedHeight(44);
        b->label()->setAlignment(Qt::AlignCenter);
        b->setAttribute(Qt::WA_StyledBackground);
        bottom->addWidget(b, 1);
    }
    cancelButton->setStyleSheet(QStringLiteral("#mobileDetailCancel { border: 1px solid %1; border-radius: 6px; }").arg(IColors::c_border_color().name()));
    ok->setStyleSheet(QStringLiteral("#mobileDetailSure { background: %1; border-radius: 6px; } QLabel { color: white; }")
                          .arg(IColors::c_main_default().name()));
    col->addLayout(bottom);
    mobileSheetPanel(this, 500, scroll);

    // The fields start out empty, and the direct call after the connect fills them the first time.
    // Both belong at the end, because _refresh() uses the price, total and stock widgets without
    // testing them.
    connect(logic, &BaseController::rebuild, this, [this] { _refresh(); });
    _refresh();
}

MobileChooseProductDetailView::~MobileChooseProductDetailView() = default;

// Writes the logic's current line into the widgets and runs on each rebuild signal. Fields that
// exist only on some sheets are tested first; the others come from the constructor. If the logic
// is gone, the last shown values stay.
void MobileChooseProductDetailView::_refresh()
{
    if (!_logic)
        return;
    ChooseProductDetailLogic *l = _logic;
    const SaleItem &s = l->saleItem;
    const bool pur = l->billType == BillType::pur || l->billType == BillType::purReturn;
    QPointer<ChooseProductDetailLogic> lp(l);
    // The old switch is hidden at once so it can't show beside the new one, while its deletion
    // waits for the event loop in case it is still handling an event.
    if (_unitSwitch) {
        _unitSwitch->hide();
        _unitSwitch->deleteLater();
    }
    // The unit change is queued: it can lead to a rebuild that replaces this very switch, so the
    // click has to finish first. lp is tested again when the queued call runs, since the logic may
    // have gone in between.
    _unitSwitch = new UnitSwitchCell(s.unit_index, l->productDetail.unit_list,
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
    const QString spec = _canModifySpec ? QString() : s.spec_detail_names;
    // The label is replaced only when its text differs, so most refreshes needn't touch it. On the
    // first pass there is no label yet, and deleting a null pointer does nothing.
    if (!_specText || _specText->plainText() != spec) {
        delete _specText;
        _specText = new ICommonText(TextSet::normal(spec, {.color = IColors::c_text_gray(), .fontSize = IFontSize::s12}),
                                    {.overflow = TextOverflow::ellipsis, .maxLines = 2}, _specTag);
        _specTag->layout()->addWidget(_specText);
    }
    // With no spec text the whole tag is hidden, or its empty border would remain.
    _specTag->setVisible(!spec.isEmpty());
    const QString code = l->barCode();
    _barCode->setText(code.isEmpty() ? QString() : QStringLiteral("条形码") + QStringLiteral("：") + code);
    _barCode->setVisible(!code.isEmpty());
    _stock->setText(QStringLiteral("库存：") + ChooseProductLogic::getMultipleUnitStock(s.unit_index, l->productDetail.unit_list, l->stockNum()));
    const ChooseProductLogic *chooser = l->chooseProductLogic();
    const int pd = FuncSettingCenter::priceDigit();
    // The cases are tried in order: no price line on a pdd bill, then the member price if custom
    // prices are shown and it isn't 0, and otherwise the purchase or retail price, masked when the
    // user may not see it.
    if (l->billType == BillType::pdd)
        _priceLine->clear();
    else if (chooser && chooser->isShowCustomPrc() && std::abs(l->vipPrice()) > INumber::kTolerance)
        _priceLine->setText(QStringLiteral("会员价：") + INumber::formatDoubleNumber(pd, l->vipPrice()));
    else
        _priceLine->setText((pur ? QStringLiteral("进货价：") : QStringLiteral("零售价："))
                            + (_showPrice ? INumber::formatDoubleNumber(pd, l->retailPrice()) : QStringLiteral("***")));
    _buildChips();
    // Price, total and discount are read from the same line, so a change typed into one field
    // shows up in the others as far as the logic adjusted them.
    _price->setText(_showPrice ? INumber::formatDoubleNumber(pd, s.prc) : QStringLiteral("***"));
    _amount->setText(_showPrice ? INumber::formatDoubleNumber(2, s.amt) : QStringLiteral("***"));
    if (_disc)
        _disc->setText(INumber::formatDoubleInvalidDigits(2, s.disc));
    const int qd = FuncSettingCenter::qtyDigit();
    if (_weight)
        _weight->setText(INumber::formatDoubleInvalidDigits(qd, s.qty));
    if (_weightTitle)
        _weightTitle->setText(QStringLiteral("重量（") + s.unit_name + QStringLiteral("）"));
    if (_qty)
        _qty->setText(INumber::formatDoubleNumber(qd, s.qty));
    if (_stockTip)
        _stockTip->setVisible(s.is_show_stock_tip);
}

// Rebuilds the rows of spec chips from scratch, one title and one row per spec group, with the
// current choice marked.
void MobileChooseProductDetailView::_buildChips()
{
    if (!_specBox || !_logic)
        return;
    const ProductDetail &d = _logic->productDetail;
    QLayout *scol = _specBox->layout();
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately. The widgets go through deleteLater() because a chip may still be finishing its
    // own click.
    while (QLayoutItem *item = scol->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The list is cleared before new chips are made, or specChips() would hand out pointers to
    // widgets awaiting deletion.
    _chips.clear();
    const auto ids = _logic->detailIds();
    QPointer<ChooseProductDetailLogic> lp(_logic.data());
    const QColor sel = IColors::c_row_selected();
    const QColor selHue(sel.red(), sel.green(), sel.blue());
    QColor fill = selHue;
    // The chosen chip is filled with its border colour at 8 percent opacity. The style sheet
    // therefore needs the fill in the form that includes alpha, while the border uses the plain
    // opaque name.
    fill.setAlphaF(0.08);
    for (int g = 0; g < d.spec_list.size(); ++g) {
        scol->addWidget(mobileLabel(d.spec_list.at(g).name, 14, IColors::c_text_black(), true));
        // Each group scrolls on its own, so many values in one group widen neither the sheet nor
        // the other rows.
        auto *rowScroll = new QScrollArea;
        rowScroll->setObjectName(QStringLiteral("mobileDetailChipRow"));
        rowScroll->setFrameShape(QFrame::NoFrame);
        rowScroll->setWidgetResizable(true);
        rowScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rowScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rowScroll->setFixedHeight(40);
        auto *rowBox = new QWidget;
        rowBox->setObjectName(QStringLiteral("mobileDetailChips"));
        rowBox->setStyleSheet(QStringLiteral("#mobileDetailChips { background: white; }"));
        auto *row = new QHBoxLayout(rowBox);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        QList<MobileTapLabel *> chips;
        for (const SpecDetail &v : d.spec_list.at(g).spec_details) {
            // The bound is tested first, so ids is not read at index 3 or beyond. Chips of a
            // fourth group would therefore appear unchosen.
            const bool chosen = g < 3 && ids[size_t(g)] == v.id;
            // The choice is queued because it can trigger a rebuild that discards this chip while
            // it is still in its click. The spec value is captured by copy, since the product's
            // list might change before the queued call runs.
            auto *chip = new MobileTapLabel(v.name, [lp, v, g] {
                QMetaObject::invokeMethod(
                    lp, [lp, v, g] {
                        if (lp)
                            lp->selectSpec(v, g);
                    },
                    Qt::QueuedConnection);
            }, rowBox);
            chip->setObjectName(QStringLiteral("mobileDetailChip"));
            chip->setAttribute(Qt::WA_StyledBackground);
            // The property only records the state on the widget; the look comes from the colours
            // put into the style string below.
            chip->setProperty("chosen", chosen);
            chip->setMinimumWidth(83);
            chip->label()->setAlignment(Qt::AlignCenter);
            chip->setStyleSheet(QStringLiteral("#mobileDetailChip { border: 1px solid %1; border-radius: 4px; padding: 4px 10px; background: %2; } QLabel { color: %3; }")
                                    .arg(chosen ? selHue.name() : IColors::c_border_color().name(),
                                         chosen ? fill.name(QColor::HexArgb) : QStringLiteral("white"),
                                         IColors::c_text_black().name()));
            row->addWidget(chip);
            chips << chip;
        }
        row->addStretch();
        rowScroll->setWidget(rowBox);
        scol->addWidget(rowScroll);
        _chips << chips;
    }
}

// A group out of range gives an empty list. The pointers returned are good only until the next
// refresh, which replaces the chips.
QList<MobileTapLabel *> MobileChooseProductDetailView::specChips(int group) const
{
    return group >= 0 && group < _chips.size() ? _chips.at(group) : QList<MobileTapLabel *>{};
}

QLabel *MobileChooseProductDetailView::activityBadge() const { return _badge; }

QString MobileChooseProductDetailView::nameText() const { return _name->plainText(); }
// isVisibleTo() ignores whether the sheet itself is on screen, so the text can be read before it
// is shown; isVisible() would say false then.
QString MobileChooseProductDetailView::barCodeText() const { return _barCode->isVisibleTo(this) ? _barCode->text() : QString(); }
QString MobileChooseProductDetailView::specTagText() const
{
    return _specText && _specTag->isVisibleTo(this) ? _specText->plainText() : QString();
}
QString MobileChooseProductDetailView::stockText() const { return _stock->text(); }

void MobileChooseProductDetailView::_close_() { mobileCloseRoute(this); }

void MobileChooseProductDetailView::cancel()
{
    // Setting the flag before closing makes a confirm that arrives while the sheet is going away
    // do nothing. The callback isn't called on this path.
    _done = true;
    _close_();
}

void MobileChooseProductDetailView::confirm()
{
    // A second tap on the button stops here, so the line is delivered at most once.
    if (_done || !_logic)
        return;
    // The chooser's checks (quantity, combination) keep the sheet open with their reason.
    if (!_logic->checkItem())
        return;
    _done = true;
    // The line and the callback are copied to locals because closing may destroy this view. After
    // _close_() no member is touched, and the callback runs with the sheet already told to close.
    const SaleItem line = _logic->saleItem;
    MobileLineCallback callback = _callback;
    _close_();
    if (callback)
        callback(line, Operation::add);
}

Route *MobileChooseProductDetailView::show(BillType billType, const Company &, MobileLineCallback callback,
                                           const ProductDetail &productDetail, MobileChooseProductDetailShowArgs args)
{
    // The previous logic is removed before a new one is registered, so nothing from an earlier
    // product carries over into this sheet.
    DI::remove<ChooseProductDetailLogic>(QString(), true);
    ChooseProductDetailLogic *logic = DI::put<ChooseProductDetailLogic>(QString());
    // Without a logic object no sheet opens, and the caller gets a null route.
    if (!logic)
        return nullptr;
    const bool pur = billType == BillType::pur || billType == BillType::purReturn;
    const ChooseProductLogic *chooser = ChooseProductHelper::findChooseProductLogic(billType);
    // Only purchase bills can hide prices. The chooser's own rule decides where there is a
    // chooser, and the user's general cost-price right stands in where there is none.
    const bool showPrice = !pur || (chooser ? chooser->canSeePurchasePrice() : AuthOther::pricePurCost());
    // The bill type goes in first, then the product, then the line being edited, and all three
    // come before the view is built because its constructor reads them.
    logic->setBillType(billType);
    logic->receiveProductDetail(productDetail);
    logic->receiveItem(args.saleItem);
    // A unit switch on weighed goods starts the scale's readings; however the sheet goes, they stop.
    std::function<void()> closed = [closed = std::move(args.onClosed)] {
        // The scale is stopped before the caller's hook and without depending on it, so readings
        // end even when no hook was given.
        ChooseScale::instance().stopRead();
        if (closed)
            closed();
    };
    return mobileShowLineSheet(new MobileChooseProductDetailView(logic, args.canModifySpec, showPrice, std::move(callback)),
                               std::move(closed));
}
