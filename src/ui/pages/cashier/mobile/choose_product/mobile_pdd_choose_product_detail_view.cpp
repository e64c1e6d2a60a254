/*
 * Lets one stocktake line be counted in a bottom sheet and hands the finished line to a callback.
 * The show function fills a ChooseProductDetailLogic with the product and the line and then builds
 * the view on it; input goes to that controller, and its rebuild signal makes _refresh write the
 * derived texts again. The view itself holds no quantity. Confirming completes the line, copies
 * it, closes the sheet and then calls back, while cancelling just closes. The controller is
 * removed when the sheet closes, so the view and its input callback reach it through guarded
 * pointers.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_pdd_choose_product_detail_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/pages/choose/product/common/choose_view_parts.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The counted quantity as the stepper shows it: cut to the quantity decimals, then plain number text.
QString pddPlain(double v)
{
    // Digits beyond the setting are dropped instead of rounded up: with two decimals 1.239 shows
    // as 1.23.
    return choosePlainNumber(INumber::toDoubleFromDoubleNumber(FuncSettingCenter::qtyDigit(), v, RoundingMode::roundDown));
}

} // namespace

QString MobilePddChooseProductDetailView::plainNumber(double value) { return choosePlainNumber(value); }

QString MobilePddChooseProductDetailView::signedDiff(double diff)
{
    const QString text = plainNumber(diff);
    // A difference within the tolerance gets no plus, so rounding noise does not read as a
    // surplus. A negative number already brings its own minus.
    return diff > INumber::kTolerance ? QStringLiteral("+") + text : text;
}

MobilePddChooseProductDetailView::MobilePddChooseProductDetailView(ChooseProductDetailLogic *logic, MobilePddCallback callback,
                                                                   QWidget *parent)
    : QWidget(parent), _logic(logic), _callback(std::move(callback))
{
    // The controller must be non-null and already hold the product and the line: the picture, the
    // name, the chips and the choice of input are taken from it once here, and _refresh does not
    // revisit them. The object name has to be set before mobileSheetPanel runs, which builds its
    // style selector from it.
    setObjectName(QStringLiteral("MobilePddChooseProductDetailView"));
    QPointer<ChooseProductDetailLogic> lp(logic);
    const PddItem &line = logic->pddItem;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Everything above the bottom bar scrolls; the bar stays.
    QScrollArea *scroll = mobileSheetScroll(this);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("mobilePddBody"));
    IWidgetUtil::fillBackground(body, Qt::white);
    _body = body;
    auto *bcol = new QVBoxLayout(body);
    bcol->setContentsMargins(16, 16, 16, 8);
    bcol->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(mobileSheetPicture(logic->productDetail.base.picture1, body), 0, Qt::AlignTop);
    auto *mid = new QVBoxLayout;
    mid->setSpacing(4);
    _name = new ICommonText(
        TextSet::medium(logic->productDetail.base.name, {.color = IColors::c_text_black(), .fontSize = IFontSize::s15}),
        {.overflow = TextOverflow::ellipsis, .maxLines = 2}, body);
    _name->setObjectName(QStringLiteral("mobilePddName"));
    mid->addWidget(_name);
    _chipBox = new QWidget(body);
    auto *chips = new QHBoxLayout(_chipBox);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    // Splitting drops empty parts and the trim below drops blank ones, so "红/ /XL" gives the two
    // chips "红" and "XL".
    for (const QString &part : line.spec_detail_names.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (t.isEmpty())
            continue;
        auto *chip = mobileLabel(t, 12, IColors::c_text_gray(), false, _chipBox);
        // Appended to the label's existing style sheet, because setting a new one alone would lose
        // the text colour that mobileLabel put there.
        chip->setStyleSheet(chip->styleSheet() + QStringLiteral("border: 1px solid %1; border-radius: 3px; padding: 1px 6px;")
                                                     .arg(IColors::c_border_color().name()));
        chips->addWidget(chip);
        _chips << t;
    }
    chips->addStretch();
    _chipBox->setVisible(!_chips.isEmpty());
    mid->addWidget(_chipBox);
    auto *codeRow = new QHBoxLayout;
    _barCode = mobileLabel(QString(), 12, IColors::c_text_gray(), false, body);
    codeRow->addWidget(_barCode);
    codeRow->addStretch();
    _stock = mobileLabel(QString(), 12, IColors::c_text_gray(), false, body);
    codeRow->addWidget(_stock);
    mid->addLayout(codeRow);
    head->addLayout(mid, 1);
    auto *close = new MobileTapLabel(QString(), [this] { cancel(); }, body);
    close->setObjectName(QStringLiteral("mobilePddClose"));
    close->label()->setPixmap(IImage::renderedSvg(QStringLiteral("icon_close"), QSize(20, 20)));
    _close = close;
    head->addWidget(close, 0, Qt::AlignTop);
    bcol->addLayout(head);

    auto *bookRow = new QHBoxLayout;
    bookRow->addWidget(mobileLabel(QStringLiteral("账面数量"), 14, IColors::c_text_black(), false, body));
    bookRow->addStretch();
    _book = mobileLabel(QString(), 14, IColors::c_text_black(), false, body);
    bookRow->addWidget(_book);
    bcol->addLayout(bookRow);

    auto *actualRow = new QHBoxLayout;
    actualRow->addWidget(mobileLabel(QStringLiteral("实际数量"), 14, IColors::c_text_black(), false, body));
    actualRow->addStretch();
    const int qd = FuncSettingCenter::qtyDigit();
    // A line with several units gets the unit input with a text total beside the caption;
    // otherwise a stepper with the unit name is built. Just one of _actualText and _actual is
    // therefore set, and _refresh tests both for null.
    if (line.units.size() > 1) {
        _actualText = mobileLabel(QString(), 14, IColors::c_text_black(), false, body);
        actualRow->addWidget(_actualText);
        bcol->addLayout(actualRow);
        // The input starts from the line's counted quantity and reports a total, which the
        // controller takes as a change; the new difference comes back to the labels through
        // rebuild.
        auto *input = new HdProductStockInputView(line.units, line.actual_qty,
                                                  [lp](double total) {
                                                      if (lp)
                                                          lp->toChangeActualQty(OperationType::change, total);
                                                  },
                                                  false, body);
        input->setObjectName(QStringLiteral("mobilePddUnitInput"));
        _unitInput = input;
        bcol->addWidget(input);
    } else {
        IAddSubInputCellArgs cell;
        cell.hideTitle = true;
        cell.horizontalPadding = 0;
        IAddSubTextFieldArgs &sa = cell.field;
        sa.addSubState = AddSubState::addSubChange;
        InputNumberFormatterArgs f;
        f.decimalLimit = qd;
        f.integerLimit = 9;
        f.signed_ = true;
        sa.inputFormatter = std::make_shared<InputNumberFormatter>(f);
        sa.hintText = QStringLiteral("0");
        // The same conversion as in _refresh, so the first refresh finds the text it would write.
        sa.text = pddPlain(line.actual_qty);
        chooseDetailStepperActions(sa, logic, true);
        // The reference sa points into cell, which is moved away here, so the field's settings
        // have to be complete before this line.
        _actualCell = new IAddSubInputCell(std::move(cell), body);
        _actualCell->setObjectName(QStringLiteral("mobilePddActualCell"));
        _actualCell->setFixedWidth(160);
        _actual = _actualCell->field();
        _actual->setObjectName(QStringLiteral("mobilePddActual"));
        actualRow->addWidget(_actualCell);
        actualRow->addWidget(mobileLabel(line.unit_name, 14, IColors::c_text_black(), false, body));
        bcol->addLayout(actualRow);
    }
    auto *diffRow = new QHBoxLayout;
    diffRow->addWidget(mobileLabel(QStringLiteral("盈亏数量"), 14, IColors::c_text_black(), false, body));
    diffRow->addStretch();
    _diff = mobileLabel(QString(), 14, IColors::c_text_black(), false, body);
    diffRow->addWidget(_diff);
    bcol->addLayout(diffRow);
    bcol->addStretch();
    scroll->setWidget(body);
    col->addWidget(scroll, 1);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("mobilePddBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#mobilePddBar { background: white; border-top: 1px solid %1; }").arg(IColors::c_line().name()));
    bar->setFixedHeight(64);
    auto *brow = new QHBoxLayout(bar);
    brow->setContentsMargins(16, 8, 16, 8);
    brow->addWidget(mobileLabel(QStringLiteral("盈亏数量："), 14, IColors::c_text_black(), false, bar));
    _barDiff = mobileLabel(QString(), 18, IColors::c_main_default(), true, bar);
    _barDiff->setObjectName(QStringLiteral("mobilePddBarDiff"));
    brow->addWidget(_barDiff);
    brow->addStretch();
    auto *ok = new MobileTapLabel(QStringLiteral("确定"), [this] { confirm(); }, bar);
    ok->setObjectName(QStringLiteral("mobilePddSure"));
    ok->setAttribute(Qt::WA_StyledBackground);
    ok->setFixedSize(96, 44);
    ok->label()->setAlignment(Qt::AlignCenter);
    ok->setStyleSheet(QStringLiteral("#mobilePddSure { background: %1; border-radius: 6px; } QLabel { color: white; }")
                          .arg(IColors::c_main_default().name()));
    brow->addWidget(ok);
    col->addWidget(bar);
    // The limit of 500 holds without a keyboard; a keyboard 300 high raises it to 800. Passing the
    // scroll area lets the focused field be kept in view.
    mobileSheetPanel(this, 500, scroll);

    connect(logic, &BaseController::rebuild, this, [this] { _refresh(); });
    _refresh();
}

MobilePddChooseProductDetailView::~MobilePddChooseProductDetailView() = default;

void MobilePddChooseProductDetailView::_refresh()
{
    // The controller is taken out of the registry when the sheet closes, so a late call may find
    // it gone.
    if (!_logic)
        return;
    const PddItem &l = _logic->pddItem;
    const QString code = _logic->barCode();
    _barCode->setText(code.isEmpty() ? QString() : QStringLiteral("条形码：") + code);
    _barCode->setVisible(!code.isEmpty());
    // The stock line and the book quantity row show this same text, taken from the controller's
    // stock number and not from a field of the line.
    const QString stock = plainNumber(_logic->stockNum()) + QStringLiteral(" ") + l.unit_name;
    _stock->setText(QStringLiteral("库存") + QStringLiteral("：") + stock);
    _book->setText(stock);
    // Exists just for a line with several units, where the editing happens in the unit input and
    // this label repeats the total.
    if (_actualText)
        _actualText->setText(INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), l.actual_qty) + l.unit_name);
    if (_actual)
        _actual->setText(pddPlain(l.actual_qty));
    _diff->setText(plainNumber(l.diff_qty) + QStringLiteral(" ") + l.unit_name);
    _barDiff->setText(signedDiff(l.diff_qty));
    // The bound lies a little below zero so that a rounding remainder such as -0.00000005 keeps
    // the main colour, while a real shortage such as -1 turns red.
    _barColor = l.diff_qty >= -0.0000001 ? IColors::c_main_default() : IColors::c_text_red();
    _barDiff->setStyleSheet(QStringLiteral("color: %1;").arg(_barColor.name()));
}

QStringList MobilePddChooseProductDetailView::specChips() const { return _chips; }
// Visibility is asked relative to this view, so the answer is right even before the sheet itself
// is on screen.
QString MobilePddChooseProductDetailView::barCodeText() const { return _barCode->isVisibleTo(this) ? _barCode->text() : QString(); }
QString MobilePddChooseProductDetailView::bookText() const { return _book->text(); }
QString MobilePddChooseProductDetailView::diffText() const { return _diff->text(); }
QString MobilePddChooseProductDetailView::barDiffText() const { return _barDiff->text(); }

void MobilePddChooseProductDetailView::_close_() { mobileCloseRoute(this); }

void MobilePddChooseProductDetailView::cancel()
{
    // Marks the sheet as finished, so a tap on the confirm button that still arrives during
    // closing does not deliver the line.
    _done = true;
    _close_();
}

void MobilePddChooseProductDetailView::confirm()
{
    if (_done || !_logic)
        return;
    // Set before anything else, so a second tap cannot call back twice.
    _done = true;
    // Runs before the copy below, so the line handed out includes whatever completing changes in
    // it.
    _logic->completeItem();
    const PddItem line = _logic->pddItem;
    // Closing removes the controller and may take this view with it, so the line and the callback
    // are copied to locals and no member is touched after _close_. The callback comes last, so it
    // may open another sheet without that one being in the way of this pop.
    MobilePddCallback callback = _callback;
    _close_();
    if (callback)
        callback(line, Operation::add);
}

Route *MobilePddChooseProductDetailView::show(MobilePddCallback callback, const PddItem &line, const ProductDetail &product,
                                              std::function<void()> onClosed)
{
    // One registered already stays and is used.
    ChooseProductDetailLogic *logic = DI::find<ChooseProductDetailLogic>(QString());
    if (!logic)
        logic = DI::put<ChooseProductDetailLogic>(QString());
    // Without a controller no sheet opens, and onClosed is not run either.
    if (!logic)
        return nullptr;
    // The controller is filled before the view is created, because the constructor reads the
    // product and the line at once.
    logic->setBillType(BillType::pdd);
    logic->receiveProductDetail(product);
    logic->receiveItem(line);
    return mobileShowLineSheet(new MobilePddChooseProductDetailView(logic, std::move(callback)), std::move(onClosed));
}
