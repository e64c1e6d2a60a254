/*
 * Draws a sale return in two shapes: a full page with one row per line of the sale, and a compact
 * pop-up for returning the whole bill. Both take their data from a SaleReturnLogic controller;
 * taps and typed text go to it, and its rebuild signal comes back through a RebuildLater to
 * rebuildView, which reads the sale again. The page keeps its line rows while the goods stay the
 * same and refreshes their numbers, but makes the sums, reasons, refund ways and buttons anew. The
 * pop-up replaces its whole body instead. Callbacks hold the controller through a QPointer, so a
 * tap after it is gone does nothing.
 */
#include "ui/pages/bill/sale/hd/hd_sale_return_page.h"
#include "ui/component/i_widgets/i_tap_area.h"

#include "common/i18n/i18n_text.h"
#include "ui/component/photos/i_browser_photos.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/i_widgets/i_wrap_layout.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/view/base/rebuild_later.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A label that answers a tap.
QLabel *returnText(const QString &text, QWidget *parent, int px = 14, const QColor &color = IColors::c_text_title(), bool bold = false)
{
    // The size is in pixels, not points, so the text keeps its proportion to the pixel margins
    // around it. Colour goes through the palette, which callers also use to recolour the tap
    // labels.
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

// A rule one pixel high. A plain child widget does not fill its own background by default, so
// without the auto-fill the palette colour would not show.
QWidget *returnLine(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setFixedHeight(1);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, IColors::c_line());
    w->setPalette(p);
    return w;
}

// WA_StyledBackground has the widget's background painted from its style sheet. The declarations
// carry no selector, so Qt applies them to the child widgets as well.
void returnWhite(QWidget *w, int radius = 0)
{
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("background:#FFFFFF;border-radius:%1px;").arg(radius));
}


// What a line's cell is made from once: its goods texts and picture.
QStringList returnLinesKey(const Sale &s)
{
    // Five strings go in per line, in line order, so two lines give ten and a swapped pair gives a
    // different key. Quantities and prices are left out on purpose: they change while the clerk
    // works, and refresh() shows them without new rows.
    QStringList key;
    for (const SaleItem &l : s.items)
        key << l.product_name << l.spec_detail_names << l.bar_code << l.spec_code << l.picture1;
    return key;
}

// The column parts of the header and the cells.
constexpr int kReturnParts[] = {40, 20, 20, 20, 20, 22};

// A circular check box with its text, both tappable.
QWidget *returnChoice(const QString &text, bool selected, CheckIconStyle style, std::function<void()> onTap, QWidget *parent,
                      QList<ICheckBox *> *boxes)
{
    // Box and text share one callback. The box's own new state is dropped, because the mark shown
    // comes from the controller at the next rebuild. The list, when given, only collects pointers;
    // the row owns the box.
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 16, 0);
    h->setSpacing(6);
    auto *box = new ICheckBox({.selected = selected, .iconStyle = style, .iconSize = QSizeF(18, 18), .onTap = [onTap](bool) { onTap(); }}, row);
    box->setObjectName(text);
    h->addWidget(box);
    h->addWidget(new ITapLabel(text, onTap, row));
    if (boxes)
        boxes->append(box);
    return row;
}

} // namespace

// ---- header ----

HDSaleReturnHeader::HDSaleReturnHeader(SaleReturnLogic *logic, QWidget *parent) : QWidget(parent)
{
    // The titles use the same side margins and stretch parts as the cells, which is what keeps the
    // columns in line. The parts add up to 142: leaving spacing aside, 1420 pixels give 400 to the
    // goods, 200 to each of the next four and 220 to the return quantity. Change the margins or
    // parts in both places together.
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(16, 10, 16, 10);
    const QStringList titles = {QStringLiteral("商品信息"), QStringLiteral("单价"), QStringLiteral("数量"),
                                QStringLiteral("减免金额"), QStringLiteral("可退金额"), QStringLiteral("退货数量")};
    for (int i = 0; i < titles.size(); ++i) {
        QLabel *t = returnText(iTr(titles[i]), this, 14, IColors::c_text_gray());
        t->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // The last title shares its column with a tap label that asks the controller to return the
        // full quantity of the lines. The stretches on both sides centre the pair as the other
        // titles are centred.
        if (i == 5) {
            auto *box = new QWidget(this);
            auto *bh = new QHBoxLayout(box);
            bh->setContentsMargins(0, 0, 0, 0);
            bh->addStretch();
            bh->addWidget(t);
            QPointer<SaleReturnLogic> guard(logic);
            _full = new ITapLabel(QStringLiteral("  全退 "), [guard] {
                if (guard)
                    guard->setFullQty();
            }, box);
            QPalette p = _full->palette();
            p.setColor(QPalette::WindowText, IColors::c_main_default());
            _full->setPalette(p);
            bh->addWidget(_full);
            bh->addStretch();
            h->addWidget(box, kReturnParts[i]);
        } else {
            h->addWidget(t, kReturnParts[i]);
        }
    }
}

// ---- one line ----

HDSaleReturnCell::HDSaleReturnCell(int index, SaleReturnLogic *logic, QWidget *parent) : QWidget(parent), _index(index), _logic(logic)
{
    // The goods texts and the photo are set here and not touched again; refresh() renews just the
    // number columns and the stepper. Any further text fixed here must also go into
    // returnLinesKey, or a change in it would not bring a new row.
    const SaleItem &line = saleItem();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 10, 16, 10);

    auto *product = new QWidget(row);
    auto *ph = new QHBoxLayout(product);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->setSpacing(8);
    auto *photo = new IBrowserPhotosCell({line.picture1}, 48.0, product);
    photo->setObjectName(QStringLiteral("saleReturnPhoto"));
    ph->addWidget(photo, 0, Qt::AlignTop);
    QWidget *textBox = product;
    auto *pv = new QVBoxLayout;
    ph->addLayout(pv, 1);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(2);
    // Wrapped and cut where their lines run out, so a long name or code never widens its column.
    auto wrapped = [textBox, pv](const QString &text, const QString &name, const TextSetArgs &style, int lines) {
        auto *t = new ICommonText(TextSet::set(text, style), {.overflow = TextOverflow::ellipsis, .maxLines = lines}, textBox);
        t->setObjectName(name);
        pv->addWidget(t);
    };
    // The name may take three lines, the spec and the code two each. An empty spec or code gets no
    // label, so it leaves no blank line.
    wrapped(line.product_name, QStringLiteral("saleReturnName"), {.color = IColors::c_text_title(), .fontSize = IFontSize::s14}, 3);
    const TextSetArgs secondary{.color = IColors::c_black(Opa::p60), .fontSize = IFontSize::s12};
    if (!line.spec_detail_names.isEmpty())
        wrapped(line.spec_detail_names, QStringLiteral("saleReturnSpec"), secondary, 2);
    // The bar code comes first and the spec code stands in when it is empty; with both empty the
    // row shows no code.
    const QString code = line.bar_code.isEmpty() ? line.spec_code : line.bar_code;
    if (!code.isEmpty())
        wrapped(code, QStringLiteral("saleReturnCode"), secondary, 2);
    pv->addStretch();
    // Ignoring the width hint keeps long texts from claiming room: the column's width then comes
    // from its stretch part, as the header's does. With the Preferred policy, rows with different
    // names could end up with different columns.
    product->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(product, kReturnParts[0]);

    // Labels 0 to 3 stand in parts 1 to 4, since part 0 is the goods and part 5 the stepper. They
    // start empty and take their texts from columnTexts(), the same source refresh() uses.
    for (int i = 0; i < 4; ++i) {
        QLabel *c = returnText(QString(), row, 14);
        c->setAlignment(Qt::AlignCenter);
        _columns.append(c);
        h->addWidget(c, kReturnParts[i + 1]);
    }
    const QStringList texts = columnTexts();
    for (int i = 0; i < 4; ++i)
        _columns[i]->setText(texts[i]);

    const int qtyDigits = qtyFloatNum();
    QPointer<SaleReturnLogic> guard(logic);
    // The callbacks capture the line's index and the guarded controller, not the cell itself. The
    // index stays right because rebuildView makes new rows when the lines or their order change.
    const int at = index;
    IAddSubInputCellArgs a;
    a.hideTitle = true;
    a.horizontalPadding = 0;
    a.field.addSubState = AddSubState::addSubChange;
    a.field.text = qtyText();
    // The decimals follow the sale's own setting, and a quantity can be neither negative nor
    // longer than eight digits before the point. With two decimals, 99999999.99 is the largest
    // that fits.
    a.field.inputFormatter = std::make_shared<InputNumberFormatter>(
        InputNumberFormatterArgs{.decimalLimit = qtyDigits, .integerLimit = 8, .minValue = 0.0, .signed_ = false});
    // The number the field hands over is ignored for plus and minus. The controller gets the
    // operation alone, works out the quantity itself, and the result comes back to the field
    // through refresh().
    a.field.addCallback = [guard, at](double) {
        if (guard)
            guard->toChangeProductQty(at, OperationType::add);
    };
    a.field.subCallback = [guard, at](double) {
        if (guard)
            guard->toChangeProductQty(at, OperationType::min);
    };
    // Every change of the text, and the formatted text once more when the field gives up focus.
    a.field.textDidChange = [guard, at](const QString &text) {
        // Here the value does count: the text is wrapped as a JSON string so that the shared check
        // can turn it into a double, which is passed along as the new quantity.
        if (guard)
            guard->toChangeProductQty(at, OperationType::change, Check::checkDoubleValue(Json(text.toStdString())));
    };
    // The arguments are moved into the cell, so nothing may be read from them after this line. The
    // inner field is kept as well, since refresh() writes to it directly.
    _stepperCell = new IAddSubInputCell(std::move(a), row);
    _stepperCell->setObjectName(QStringLiteral("saleReturnStepper"));
    _stepper = _stepperCell->field();
    // The stepper keeps its own width, and the stretches around it take up the rest of the column,
    // so it sits centred under its title.
    _stepperCell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *stepBox = new QWidget(row);
    auto *sh = new QHBoxLayout(stepBox);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->addStretch();
    sh->addWidget(_stepperCell);
    sh->addStretch();
    h->addWidget(stepBox, kReturnParts[5]);
    v->addWidget(row);
    v->addWidget(returnLine(this));
}

// Gives a shared blank line when there is no controller or the index is out of range, so callers
// need no check of their own. Otherwise the reference points into the controller's sale: ask for
// it again after a change instead of keeping it.
const SaleItem &HDSaleReturnCell::saleItem() const
{
    static const SaleItem blank;
    if (!_logic || _index < 0 || _index >= _logic->sale().items.size())
        return blank;
    return _logic->sale().items[_index];
}

// This is the quantity being returned, shown in the stepper; the quantity column shows origin_qty.
QString HDSaleReturnCell::qtyText() const { return INumber::formatDoubleInvalidDigits(qtyFloatNum(), saleItem().qty); }

// Called by the page for rows it keeps. It writes texts only and makes no widgets, so the focus
// and the scroll position stay where they are.
void HDSaleReturnCell::refresh()
{
    const QStringList texts = columnTexts();
    for (int i = 0; i < 4 && i < _columns.size(); ++i)
        _columns[i]->setText(texts[i]);
    // The field being typed in keeps what the clerk types.
    _stepper->setText(qtyText());
}

// Without a controller both counts of decimals fall back to 2.
int HDSaleReturnCell::qtyFloatNum() const { return _logic ? int(_logic->sale().base.qty_float_num) : 2; }
int HDSaleReturnCell::prcFloatNum() const { return _logic ? _logic->prcFloatNum() : 2; }

QStringList HDSaleReturnCell::columnTexts() const
{
    // The order must match titles 1 to 4 of the header: price, quantity, reduction, refundable
    // amount. The amounts are worked out from origin_qty, so they stay the same while the clerk
    // changes the return quantity.
    const SaleItem &l = saleItem();
    // Each product is brought to two decimals before the subtraction, so the reduction agrees with
    // amounts as they are shown. A price of 10, a refund price of 9.5 and a quantity of 3 give
    // 30.00 - 28.50 = 1.50.
    const double reduction = INumber::toDoubleFromDoubleNumber(2, l.prc * l.origin_qty) -
                             INumber::toDoubleFromDoubleNumber(2, l.refund_prc * l.origin_qty);
    return {INumber::formatDoubleNumber(prcFloatNum(), l.prc), INumber::formatDoubleInvalidDigits(qtyFloatNum(), l.origin_qty),
            INumber::formatDoubleNumber(2, reduction), INumber::formatDoubleNumber(2, l.refund_prc * l.origin_qty)};
}

// ---- the page ----

HDSaleReturnPage::HDSaleReturnPage(QWidget *parent) : BaseStateless<SaleReturnLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HDSaleReturnPage"));
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    NavigationBarOptions bar;
    bar.titleText = iTr(QStringLiteral("退货退款"));
    bar.leadCallback = [](const QString &) { IRouter::pop(); };
    v->addWidget(navigationBar(bar));
    // An empty placeholder. It has to be in the layout before the first rebuildView, which swaps
    // it for the real box in the same place.
    _linesBox = new QWidget(this);
    v->addWidget(_linesBox, 1);
    if (SaleReturnLogic *logic = controller()) {
        // A control may notify from inside its own tap, and a finger may be on one still.
        auto *later = new RebuildLater(this, [this] { rebuildView(); });
        connect(logic, &BaseController::rebuild, later, &RebuildLater::request);
    }
    // The first fill is done directly; later ones wait for the signal. Without a controller the
    // page stays at the navigation bar over an empty box.
    rebuildView();
}

const Sale &HDSaleReturnPage::sale() const
{
    static const Sale blank;
    return controller() ? controller()->sale() : blank;
}

// Joins the count and the amount with a bar, such as "共退货3种商品|￥ 25.00" for three lines and 25.
// Both labels are made in the same pass, so testing the first is enough.
QString HDSaleReturnPage::sumText() const { return _sum ? _sum->text() + QLatin1Char('|') + _sumAmt->text() : QString(); }
QString HDSaleReturnPage::totalText() const { return _total ? _total->text() : QString(); }

// Works in two parts: first the line rows, which are remade or just refreshed, then the card's
// tail and the area below, which are replaced on each pass. Without a controller it leaves what is
// shown as it is.
void HDSaleReturnPage::rebuildView()
{
    SaleReturnLogic *logic = controller();
    if (!logic)
        return;
    const Sale &s = logic->sale();
    const QStringList key = returnLinesKey(s);
    // The test on the card matters for a sale without lines: its key is empty and equal to the
    // initial one, so without that test the first pass would go on to refresh and find no tail to
    // replace.
    if (!_card || _cells.size() != s.items.size() || key != _linesKey) {
        _linesKey = key;
        // The lines are made once per sale; a change shows in them, so a field being typed in stays.
        QWidget *old = _linesBox;
        _linesBox = new QWidget(this);
        // replaceWidget returns the old layout item, which the caller must delete; the widget in
        // it is not deleted with it. That one is hidden at once and deleted later, so an event
        // still running inside it can finish.
        delete static_cast<QVBoxLayout *>(layout())->replaceWidget(old, _linesBox);
        old->hide();
        old->deleteLater();
        // The rows, the tail and the lower area are children of the old box and go with it.
        // Dropping the pointers here keeps this pass from reaching into widgets that wait for
        // deletion.
        _cells.clear();
        _cardTail = _below = nullptr;
        auto *outer = new QVBoxLayout(_linesBox);
        outer->setContentsMargins(12, 12, 12, 0);
        outer->setSpacing(0);
        _card = new QWidget(_linesBox);
        returnWhite(_card, 8);
        auto *cv = new QVBoxLayout(_card);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(0);
        _header = new HDSaleReturnHeader(logic, _card);
        cv->addWidget(_header);
        cv->addWidget(returnLine(_card));
        // Only the lines scroll, so the titles and the sums stay in view. The resizable setting
        // stretches the list to the width of the view, which the columns need to follow the
        // header.
        auto *scroll = new QScrollArea(_card);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *list = new QWidget(scroll);
        auto *lv = new QVBoxLayout(list);
        lv->setContentsMargins(0, 0, 0, 0);
        lv->setSpacing(0);
        for (int i = 0; i < s.items.size(); ++i) {
            auto *cell = new HDSaleReturnCell(i, logic, list);
            _cells.append(cell);
            lv->addWidget(cell);
        }
        lv->addStretch(1); // the room the lines leave; a line is no higher than its texts
        scroll->setWidget(list);
        cv->addWidget(scroll, 1);
        cv->addWidget(returnLine(_card));
        // Both this and the lower area start as empty holders; they must exist and lie in a layout
        // before the replacing step further down.
        _cardTail = new QWidget(_card);
        cv->addWidget(_cardTail);
        outer->addWidget(_card, 1);
        _below = new QWidget(_linesBox);
        outer->addWidget(_below);
        // A child made after its parent is already on screen stays hidden until it is shown.
        _linesBox->show();
    } else {
        for (HDSaleReturnCell *cell : _cells)
            cell->refresh();
    }
    // These point at controls in the holders about to be replaced, so they are emptied first and
    // filled again as the new controls are made. The remark stays null unless its reason is
    // chosen.
    _reasonBoxes.clear();
    _wayBoxes.clear();
    _wayTitles.clear();
    _remark = nullptr;
    // Takes the member by reference, so the member itself ends up pointing at the new empty
    // widget. The old one must not be null and must lie in its parent's layout, which the branch
    // above ensures.
    auto fresh = [](QWidget *&slot) {
        QWidget *old = slot;
        slot = new QWidget(old->parentWidget());
        delete old->parentWidget()->layout()->replaceWidget(old, slot);
        old->hide();
        old->deleteLater();
    };
    fresh(_cardTail);
    fresh(_below);
    QWidget *card = _cardTail;
    auto *cv = new QVBoxLayout(card);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(0);

    auto *sumRow = new QWidget(card);
    auto *sh = new QHBoxLayout(sumRow);
    sh->setContentsMargins(16, 10, 16, 10);
    // Every line of the sale counts, whichever of them are being returned.
    _sum = returnText(QStringLiteral("共退货") + QString::number(s.items.size()) + QStringLiteral("种商品"), sumRow);
    _sumAmt = returnText(QStringLiteral("￥") + QStringLiteral(" ") + INumber::formatDoubleNumber(2, s.base.bill_amt), sumRow, 16,
                         IColors::c_text_title(), true);
    sh->addWidget(_sum);
    sh->addStretch();
    sh->addWidget(_sumAmt);
    cv->addWidget(sumRow);

    // The box belonged to the old tail, so the pointer is reset even when no new row follows. The
    // row appears just for an amount above zero: 0 gives none, 5 gives one.
    _otherBox = nullptr;
    if (!INumber::isLessThanOrEqualZero(logic->otherAmt)) {
        QPointer<SaleReturnLogic> guard(logic);
        auto toggle = [guard] {
            if (guard)
                guard->checkOtherAmt();
        };
        // The whole row answers a tap, the box too.
        auto *otherRow = new ITapArea(toggle, card);
        otherRow->setObjectName(QStringLiteral("saleReturnOtherRow"));
        auto *oh = new QHBoxLayout(otherRow);
        oh->setContentsMargins(16, 0, 16, 10);
        oh->setSpacing(6);
        _otherBox = new ICheckBox({.selected = logic->isCheckOtherAmt(),
                                   .iconStyle = CheckIconStyle::square,
                                   .iconSize = QSizeF(18, 18),
                                   .onTap = [toggle](bool) { toggle(); }},
                                  otherRow);
        oh->addWidget(_otherBox);
        QLabel *otherText = returnText(QStringLiteral("其他费用退款 ￥") + INumber::formatDoubleNumber(2, logic->otherAmt), otherRow);
        // Lets the mouse through to the row underneath, so a tap on the text counts as a tap on
        // the row.
        otherText->setAttribute(Qt::WA_TransparentForMouseEvents);
        oh->addWidget(otherText);
        oh->addStretch();
        cv->addWidget(otherRow);
    }

    // Reasons and refund ways.
    auto *outer = new QVBoxLayout(_below);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *below = new QWidget(_below);
    auto *bv = new QVBoxLayout(below);
    bv->setContentsMargins(4, 12, 4, 12);
    bv->addWidget(returnLine(below));
    auto *reasons = new QWidget(below);
    auto *rh = new QHBoxLayout(reasons);
    rh->setContentsMargins(0, 8, 0, 0);
    rh->addWidget(returnText(QStringLiteral("退款原因："), reasons));
    QPointer<SaleReturnLogic> guard(logic);
    // The stored reason type counts from 1 and the slots from 0, so slot 0 is type 1. Empty
    // reasons are skipped but keep their number: with "A", "", "B" two boxes appear, and "B" is
    // still slot 2 and type 3. Renumbering the visible ones would mark and store the wrong reason.
    for (int slot = 0; slot < logic->returnReasons.size(); ++slot) {
        const QString reason = logic->returnReasons[slot];
        if (reason.isEmpty())
            continue;
        rh->addWidget(returnChoice(reason, s.base.refund_reason_type == slot + 1, CheckIconStyle::circle,
                                   [guard, slot] {
                                       if (guard)
                                           guard->checkReturnReason(slot);
                                   },
                                   reasons, &_reasonBoxes));
    }
    // Type 5, the fifth slot, is the reason that carries a free remark. The text and the pencil
    // beside it both open the same input.
    if (s.base.refund_reason_type == 5) {
        auto edit = [guard] {
            if (guard)
                guard->gotoInputRemark();
        };
        // The remark may take 12 percent of the screen's width, rounded down: 230 pixels on a
        // screen of 1920, and 163 when no screen is known and 1366 is assumed. Longer text ends in
        // an ellipsis.
        const int maxWidth = int((screen() ? screen()->size().width() : 1366) * 0.12);
        const QString shown = QFontMetrics(font()).elidedText(s.base.refund_reason_remark, Qt::ElideRight, maxWidth);
        _remark = new ITapLabel(shown, edit, reasons);
        _remark->setMaximumWidth(maxWidth);
        QPalette p = _remark->palette();
        p.setColor(QPalette::WindowText, IColors::c_text_stop());
        _remark->setPalette(p);
        rh->addWidget(_remark);
        auto *icon = new ITapLabel(QString(), edit, reasons);
        icon->setObjectName(QStringLiteral("saleReturnRemarkEdit"));
        icon->setPixmap(IImage::renderedSvg(QStringLiteral("icon_edit"), QSize(16, 16), IColors::c_text_stop()));
        rh->addWidget(icon);
    }
    rh->addStretch();
    bv->addWidget(reasons);

    auto *ways = new QWidget(below);
    auto *wh = new QHBoxLayout(ways);
    wh->setContentsMargins(0, 8, 0, 0);
    wh->addWidget(returnText(QStringLiteral("退款方式："), ways));
    // Titles and boxes are added in step, so the same index in both lists means the same way. The
    // chosen one is found by its type. The callback copies the way, because the loop's reference
    // does not outlive the loop.
    for (const ReturnPayWay &w : logic->layoutReturnPayWays()) {
        _wayTitles << w.title;
        wh->addWidget(returnChoice(w.title, w.type == logic->returnPayWay.type, CheckIconStyle::circle,
                                   [guard, w] {
                                       if (guard)
                                           guard->checkReturnWay(w);
                                   },
                                   ways, &_wayBoxes));
    }
    wh->addStretch();
    bv->addWidget(ways);
    outer->addWidget(below);

    // Bottom bar.
    auto *bottom = new QWidget(_below);
    returnWhite(bottom);
    bottom->setFixedHeight(64);
    auto *bh = new QHBoxLayout(bottom);
    bh->setContentsMargins(16, 0, 16, 0);
    bh->addStretch();
    // The currency sign belongs to the label; only the amount stands out in the main colour.
    auto *totalLabel = returnText(QStringLiteral("合计退款金额：¥ "), bottom);
    totalLabel->setObjectName(QStringLiteral("saleReturnTotalLabel"));
    bh->addWidget(totalLabel);
    // The refund total is its own field, apart from the bill amount shown in the card. The page
    // adds up nothing itself and shows what the controller keeps.
    _total = returnText(INumber::formatCurrency(s.base.total_amt), bottom, 20, IColors::c_main_default(), true);
    _total->setObjectName(QStringLiteral("saleReturnTotal"));
    bh->addWidget(_total);
    bh->addSpacing(16);
    bh->addWidget(new ICustomButton({.text = QStringLiteral("取消"),
                                     .backgroundColors = {IColors::c_white()},
                                     .borderColor = IColors::c_border_color(),
                                     .width = 120,
                                     .height = 40,
                                     .onTap = [] { IRouter::pop(); }},
                                    bottom));
    // The controller is tested inside the inner function, at the moment it runs, in case it is
    // gone by then. Cancel pops the route itself; here what follows the tap is left to
    // confirmReturn().
    _confirm = new ICustomButton({.text = QStringLiteral("确认退款"),
                                  .backgroundColors = {IColors::c_main_default()},
                                  .width = 120,
                                  .height = 40,
                                  .margin = QMargins(12, 0, 0, 0),
                                  .onTap = [guard] {
                                      IDebounce::debounce([guard] {
                                          if (guard)
                                              guard->confirmReturn();
                                      }, QStringLiteral("HDSaleReturnPage.confirm"));
                                  }},
                                 bottom);
    bh->addWidget(_confirm);
    outer->addWidget(bottom);
    // Shown last, once their contents are in place, so the new controls appear together.
    _cardTail->show();
    _below->show();
}

// ---- the whole-bill pop-up ----

HDSaleReturnAllView::HDSaleReturnAllView(QWidget *parent) : BaseStateless<SaleReturnLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HDSaleReturnAllView"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    _body = new QWidget(this);
    // Centring keeps the body at its own size instead of filling the view. replaceWidget carries
    // the alignment over, so bodies made later are centred too.
    v->addWidget(_body, 0, Qt::AlignCenter);
    if (SaleReturnLogic *logic = controller()) {
        // A control may notify from inside its own tap, and a finger may be on one still.
        auto *later = new RebuildLater(this, [this] { rebuildView(); });
        connect(logic, &BaseController::rebuild, later, &RebuildLater::request);
    }
    rebuildView();
}

// Each call makes a new view, already filled by its constructor, and returns the route for it.
Route *HDSaleReturnAllView::show() { return iShowCommonAlert(new HDSaleReturnAllView()); }

const Sale &HDSaleReturnAllView::sale() const
{
    static const Sale blank;
    return controller() ? controller()->sale() : blank;
}

QString HDSaleReturnAllView::amountText() const { return _amount ? _amount->text() : QString(); }
QString HDSaleReturnAllView::countText() const { return _count ? _count->text() : QString(); }

// Nothing is kept from the old body, the remark field included. What the user has entered must
// therefore be in the controller before a rebuild, or it is lost.
void HDSaleReturnAllView::rebuildView()
{
    SaleReturnLogic *logic = controller();
    if (!logic)
        return;
    QWidget *old = _body;
    _body = new QWidget(this);
    delete static_cast<QVBoxLayout *>(layout())->replaceWidget(old, _body);
    old->hide();
    old->deleteLater();
    _reasonBoxes.clear();
    _remarkField = nullptr;
    const Sale &s = logic->sale();
    returnWhite(_body, 12);
    // The width is fixed and the height follows the contents, so the pop-up grows when the reasons
    // wrap or the remark field appears.
    _body->setFixedWidth(560);
    auto *v = new QVBoxLayout(_body);
    v->setContentsMargins(24, 20, 24, 20);
    v->setSpacing(12);
    QLabel *title = returnText(QStringLiteral("整单退货"), _body, 18, IColors::c_text_title(), true);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);

    auto *amountRow = new QWidget(_body);
    auto *ah = new QHBoxLayout(amountRow);
    ah->setContentsMargins(0, 0, 0, 0);
    ah->addWidget(returnText(QStringLiteral("实退金额"), amountRow));
    ah->addStretch();
    // A fixed text, not read from the sale: the tip below explains that nothing is paid back
    // because the bill's debt is not settled.
    _amount = returnText(QStringLiteral("￥ ") + QStringLiteral("0.00"), amountRow, 28, IColors::c_assist_orange(), true);
    ah->addWidget(_amount);
    v->addWidget(amountRow);

    auto *tip = new QWidget(_body);
    tip->setAttribute(Qt::WA_StyledBackground);
    tip->setStyleSheet(QStringLiteral("background:#FFF4E5;border-radius:6px;"));
    auto *th = new QHBoxLayout(tip);
    th->setContentsMargins(10, 8, 10, 8);
    auto *icon = new QLabel(tip);
    icon->setPixmap(IImage::renderedSvg(QStringLiteral("icon_tip"), QSize(16, 16), IColors::c_assist_orange()));
    th->addWidget(icon);
    th->addWidget(returnText(QStringLiteral("由于本次欠款未结清，故无需退回金额"), tip, 13, IColors::c_assist_orange()));
    th->addStretch();
    v->addWidget(tip);

    auto *countRow = new QWidget(_body);
    auto *ch = new QHBoxLayout(countRow);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->setSpacing(0);
    ch->addWidget(returnText(QStringLiteral("共退货 "), countRow));
    // Counts the lines of the sale, not the pieces: three lines of ten pieces each show 3. The
    // number has its own label to stand out in colour, and countText() returns it alone.
    _count = returnText(QString::number(s.items.size()), countRow, 14, IColors::c_main_default(), true);
    ch->addWidget(_count);
    ch->addWidget(returnText(QStringLiteral(" 种商品"), countRow));
    ch->addStretch();
    v->addWidget(countRow);

    // The reasons go on in further rows when they do not fit.
    auto *reasons = new QWidget(_body);
    reasons->setObjectName(QStringLiteral("saleReturnAllReasons"));
    auto *rh = new IWrapLayout(reasons, 0, 8);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->addWidget(returnText(QStringLiteral("退款原因："), reasons));
    QPointer<SaleReturnLogic> guard(logic);
    // The slot must stay the position in the full list, since slot + 1 is compared with the stored
    // reason type here as on the page.
    for (int slot = 0; slot < logic->returnReasons.size(); ++slot) {
        if (logic->returnReasons[slot].isEmpty())
            continue;
        rh->addWidget(returnChoice(logic->returnReasons[slot], s.base.refund_reason_type == slot + 1, CheckIconStyle::circle,
                                   [guard, slot] {
                                       if (guard)
                                           guard->checkReturnReason(slot);
                                   },
                                   reasons, &_reasonBoxes));
    }
    v->addWidget(reasons);
    // The remark is typed in place here, where the page opens a separate input for it.
    if (s.base.refund_reason_type == 5) {
        // Serves both each change and Enter, so the controller has the latest text by the time the
        // return is confirmed, and a rebuilt field can start from it.
        auto keep = [guard](const QString &text) {
            if (guard)
                guard->setReasonRemark(text);
        };
        // One line; the caret goes after the text on focus, Enter is done.
        _remarkField = new INormalTextField({.text = s.base.refund_reason_remark,
                                             .hintText = iTr(QStringLiteral("请输入")),
                                             .maxLength = 50,
                                             .maxLines = 1,
                                             .textDidChange = keep,
                                             .textSubmitted = keep},
                                            _body);
        _remarkField->setObjectName(QStringLiteral("saleReturnAllRemark"));
        v->addWidget(_remarkField);
    }

    auto *buttons = new QWidget(_body);
    auto *bh = new QHBoxLayout(buttons);
    bh->setContentsMargins(0, 8, 0, 0);
    bh->addStretch();
    bh->addWidget(new ICustomButton({.text = QStringLiteral("取消"),
                                     .backgroundColors = {IColors::c_white()},
                                     .borderColor = IColors::c_border_color(),
                                     .width = 100,
                                     .height = 36,
                                     .onTap = [] { IRouter::pop(); }},
                                    buttons));
    // The debounce key differs from the page's, so the two confirm buttons do not share one.
    _confirm = new ICustomButton({.text = QStringLiteral("确认"),
                                  .backgroundColors = {IColors::c_main_default()},
                                  .width = 100,
                                  .height = 36,
                                  .margin = QMargins(12, 0, 0, 0),
                                  .onTap = [guard] {
                                      IDebounce::debounce([guard] {
                                          if (guard)
                                              guard->confirmReturn();
                                      }, QStringLiteral("HDSaleReturnAllView.confirm"));
                                  }},
                                 buttons);
    bh->addWidget(_confirm);
    v->addWidget(buttons);
    _body->show();
}
