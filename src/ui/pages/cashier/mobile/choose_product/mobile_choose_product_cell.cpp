/*
 * Paints one row of the phone product list and turns taps on it into calls on the chooser of its
 * bill type. The object holds an index, a bill type, an in-cart flag and the cart widget, and each
 * query reads the product afresh through row(). rectOf() is the shared geometry: paint() draws
 * into it, actionAt() hit-tests against it and tap() starts the animation from it, so a part moved
 * there moves for drawing and tapping alike. The stepper is not painted here: stepperArgs()
 * supplies its state and callbacks, which find the product again instead of keeping this object.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_cell.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/text_set.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/cart_animation_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QHash>
#include <QPainter>
#include <cmath>
#include <QPainterPath>

namespace {

QFont mobileCellFont(int px, bool medium = false)
{
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::DemiBold);
    return f;
}

} // namespace

MobileChooseProductCell::MobileChooseProductCell(int index, BillType billType, bool inCart, QPointer<QWidget> cartKey)
    : _index(index), _billType(billType), _inCart(inCart), _cartKey(std::move(cartKey))
{
}

ChooseProductLogic *MobileChooseProductCell::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

// Returns a pointer into the chooser's own product list, or nullptr without a chooser or with the
// index out of range. A non-null result also means logic() was found, which is why the callers use
// logic() unchecked after testing the row. The pointer lasts only while that list is unchanged.
const ProductTransItem *MobileChooseProductCell::row() const
{
    const ChooseProductLogic *c = logic();
    if (!c || _index < 0 || _index >= c->products().size())
        return nullptr;
    return &c->products().at(_index);
}

bool MobileChooseProductCell::isSoldOut() const
{
    const ProductTransItem *r = row();
    // Only sale bills can be sold out; for the other bill types the chooser isn't asked.
    return r && _billType == BillType::sale && logic()->isSoldOut(*r);
}

bool MobileChooseProductCell::isInOtherActivity() const
{
    const ProductTransItem *r = row();
    return r && logic()->isInOtherActivity(*r);
}

bool MobileChooseProductCell::isWeighed() const
{
    const ProductTransItem *r = row();
    // The first unit alone decides, and a product without units counts as not weighed.
    return r && !r->unit_list.isEmpty() && r->unit_list.first().is_weighing == 1;
}

bool MobileChooseProductCell::hasSpec() const
{
    const ProductTransItem *r = row();
    return r && r->spec_num > 0;
}

// A pdd row shows its stock even when the stock setting is off.
bool MobileChooseProductCell::showsStock() const { return _billType == BillType::pdd || FuncSettingCenter::isEnableProductStock(); }

QString MobileChooseProductCell::stockText() const
{
    const ProductTransItem *r = row();
    if (!r || !showsStock())
        return QString();
    if (isSoldOut())
        return QStringLiteral("已售罄");
    const bool pur = _billType == BillType::pur || _billType == BillType::purReturn;
    // Purchase bills count stock in the last unit, the others in the first. With three units that
    // is index 2 against index 0, and an empty unit list falls back to 0.
    const int64_t unitIndex = pur && !r->unit_list.isEmpty() ? r->unit_list.size() - 1 : 0;
    return QStringLiteral("库存：") + ChooseProductLogic::getMultipleUnitStock(unitIndex, r->unit_list, r->sum_stock, true);
}

QString MobileChooseProductCell::priceText() const
{
    const ProductTransItem *r = row();
    if (!r || _billType == BillType::pdd)
        return QString();
    const bool pur = _billType == BillType::pur || _billType == BillType::purReturn;
    // The mask is a non-empty text, so paint() still draws a price line for a user who may not see
    // the purchase price.
    if (pur && !logic()->canSeePurchasePrice())
        return QStringLiteral("***");
    return QStringLiteral("¥") + INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), logic()->getProductCellPrice(*r));
}

double MobileChooseProductCell::cartQty() const
{
    const ProductTransItem *r = row();
    if (!r || _billType == BillType::pdd)
        return 0.0;
    const int i = logic()->cartIndexOfProduct(r->id);
    // A negative index means the product has no line in the cart, which reads as quantity 0.
    return i < 0 ? 0.0 : logic()->selectedProducts().at(i).qty;
}

QString MobileChooseProductCell::qtyText() const { return INumber::formatDoubleNumber(FuncSettingCenter::qtyDigit(), cartQty()); }

QString MobileChooseProductCell::stepperState() const
{
    if (showsCheckBox() || showsWeightBox())
        return QString();
    // Specs are tested before the quantity, so a product with specs keeps the chooser button
    // however many are in the cart.
    if (hasSpec())
        return QStringLiteral("chooseSpec");
    // The absolute value makes a negative quantity count as a line: 0 gives onlyAdd, while 2 and
    // -1 both give addSubChange.
    return std::abs(cartQty()) <= INumber::kTolerance ? QStringLiteral("onlyAdd") : QStringLiteral("addSubChange");
}

// The three controls exclude each other. Marketing rows get the check box, weighed products
// without specs the weight box, and the remaining rows the stepper, weighed products with specs
// included.
bool MobileChooseProductCell::showsWeightBox() const { return !showsCheckBox() && isWeighed() && !hasSpec(); }
bool MobileChooseProductCell::showsCheckBox() const { return _billType == BillType::marketing; }

ICheckBoxArgs MobileChooseProductCell::checkBoxArgs() const
{
    ICheckBoxArgs a;
    a.selected = _inCart;
    a.enable = !isInOtherActivity();
    a.iconStyle = CheckIconStyle::circle;
    a.iconSize = QSizeF(24, 24);
    return a;
}

// Gives rectangles relative to the row's top left corner, so callers translate them to the row's
// place. A part the row doesn't show gives an empty rectangle, which contains no point and so
// can't be hit. In a 360 by 112 row, right is 348 and bottom 102: the check box lies at (324, 44),
// the weight box at (248, 74) and the detail word at (190, 80).
QRect MobileChooseProductCell::rectOf(Action action, const QSize &size) const
{
    const int right = size.width() - 12;
    const int bottom = size.height() - 10;
    switch (action) {
    case Action::picture: return QRect(12, 12, kPicture, kPicture);
    case Action::check: return showsCheckBox() ? QRect(right - 24, (size.height() - 24) / 2, 24, 24) : QRect();
    case Action::detail: return showsCheckBox() && isInOtherActivity() ? QRect(12 + kPicture + 12 + 110, bottom - 22, 40, 22) : QRect();
    case Action::weight: return showsWeightBox() ? QRect(right - 100, bottom - 28, 100, 28) : QRect();
    case Action::row: return QRect(QPoint(0, 0), size);
    case Action::none: break;
    }
    return QRect();
}

// The stepper ends 8 from the row's right edge, 4 further out than the weight box. In a 360 by 112
// row, a 100 by 36 stepper lands at (252, 72).
QRect MobileChooseProductCell::stepperRect(const QSize &stepper, const QSize &row)
{
    // The plus button's icon lines up with the weight box's right edge; its tap area reaches past it.
    return QRect(QPoint(row.width() - 8 - stepper.width(), row.height() - 4 - stepper.height()), stepper);
}

MobileChooseProductCell::Action MobileChooseProductCell::actionAt(QPoint pos, const QSize &size) const
{
    // The small parts are tried before the row, which covers them; tested first, the row would
    // swallow their taps.
    for (Action a : {Action::picture, Action::check, Action::detail, Action::weight})
        if (rectOf(a, size).contains(pos))
            return a;
    return QRect(QPoint(0, 0), size).contains(pos) ? Action::row : Action::none;
}

void MobileChooseProductCell::paint(QPainter &p, const QRect &rect, QWidget *repaintTarget) const
{
    const ProductTransItem *r = row();
    if (!r)
        return;
    // The save is matched by the restore at the end, so the font, pen and render hint set here
    // don't leak into what the painter draws next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, Qt::white);
    const QPoint o = rect.topLeft();
    const QSize size = rect.size();
    const QRectF pic = QRectF(rectOf(Action::picture, size).translated(o));
    IBrowserPhotosCell::paint(p, pic, {r->picture1}, repaintTarget);
    const bool grey = isSoldOut() || isInOtherActivity();
    const int textLeft = int(pic.right()) + 12;
    // On marketing rows the text stops 8 short of the check box, so a long name can't run under
    // it.
    const int textRight = showsCheckBox() ? rectOf(Action::check, size).left() - 8 : size.width() - 12;
    const QRectF nameRect(o.x() + textLeft, o.y() + 10, textRight - textLeft, 40);
    paintMarkedText(p, nameRect, r->name, QString(), mobileCellFont(15, true), grey ? IColors::c_text_gray() : IColors::c_text_black(),
                    IColors::c_text_black(), 2);
    int y = o.y() + 52;
    const QString stock = stockText();
    const QString price = priceText();
    // The other activity's box takes the bottom line: the price shares the stock line then.
    const bool priceBesideStock = !stock.isEmpty() && showsCheckBox() && isInOtherActivity();
    // The stock line takes 18 pixels from 52 down and moves the price to 72. Without a stock text
    // the price moves up to 52, and when both share a line y stays put and the price is drawn
    // right-aligned.
    if (!stock.isEmpty()) {
        p.setFont(mobileCellFont(12));
        p.setPen(IColors::c_text_gray());
        p.drawText(QRect(o.x() + textLeft, y, textRight - textLeft, 18), Qt::AlignLeft | Qt::AlignVCenter, stock);
        if (!priceBesideStock)
            y += 20;
    }
    if (!price.isEmpty()) {
        p.setFont(mobileCellFont(15, true));
        p.setPen(IColors::c_assist_orange());
        if (priceBesideStock)
            p.drawText(QRect(o.x() + textLeft, y - 2, textRight - textLeft, 22), Qt::AlignRight | Qt::AlignVCenter, price);
        else
            p.drawText(QRect(o.x() + textLeft, y, 120, 22), Qt::AlignLeft | Qt::AlignVCenter, price);
    }
    if (showsCheckBox()) {
        // The library's circular check box, drawn into the row; its tap is the row's check action.
        const QRect box = rectOf(Action::check, size).translated(o);
        // This check box is a temporary widget without a parent that lives only for this paint. It
        // needs its size and its polished style before grab() renders it, or the picture wouldn't
        // match the box.
        ICheckBox check(checkBoxArgs());
        check.setAttribute(Qt::WA_DontShowOnScreen);
        check.setFixedSize(box.size());
        check.ensurePolished();
        p.drawPixmap(box.topLeft(), check.grab());
        if (isInOtherActivity()) {
            p.setFont(mobileCellFont(11));
            // The tag is 104 wide and the detail word starts 110 after the picture's gap, which
            // leaves 6 pixels between them. Its top comes from the detail rectangle, so both stay
            // on one line.
            const QRect tag(o.x() + textLeft, rectOf(Action::detail, size).top() + o.y(), 104, 22);
            p.setPen(IColors::c_text_gray());
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(tag, 3, 3);
            p.drawText(tag, Qt::AlignCenter, QStringLiteral("已参与其他活动"));
            p.setPen(IColors::c_main_default());
            p.drawText(rectOf(Action::detail, size).translated(o), Qt::AlignCenter, QStringLiteral("详情"));
        }
    }
    if (showsWeightBox()) {
        const QRect box = rectOf(Action::weight, size).translated(o);
        p.setPen(IColors::c_border_color());
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 4, 4);
        p.setFont(mobileCellFont(14));
        p.setPen(IColors::c_text_black());
        p.drawText(box, Qt::AlignCenter, qtyText() + (r->unit_list.isEmpty() ? QString() : r->unit_list.first().name));
    }
    // QRect::bottom() is the last pixel row inside the rectangle, 111 for a 112 high row at 0, so
    // the line stays within this row.
    p.fillRect(QRect(o.x() + 12, rect.bottom(), size.width() - 12, 1), IColors::c_line());
    p.restore();
}

// Returns true when the product may be picked. The keyboard is hidden first, whatever the answer,
// and a sold-out product is refused with a toast only while the stock setting is on.
bool MobileChooseProductCell::soldOutGuard() const
{
    FrameworkHooks::callHideKeyboard();
    if (isSoldOut() && FuncSettingCenter::isEnableProductStock()) {
        IToast::showToast(QStringLiteral("商品已售罄"));
        return false;
    }
    return true;
}

void MobileChooseProductCell::openSpec() const
{
    const ProductTransItem *r = row();
    if (!r || !soldOutGuard())
        return;
    // The product is copied before the chooser is called: r points into the chooser's list, and a
    // change to that list during the call would leave it dangling.
    const ProductTransItem copy = *r;
    logic()->handleSelectProduct(copy.id, copy);
}

// Turns the centre of startRect into window coordinates for the ball. Without a host or a valid
// rectangle there is no start point, and the product is added without a flight.
void MobileChooseProductCell::add(QWidget *host, const QRect &startRect) const
{
    std::optional<QPointF> start;
    if (host && startRect.isValid())
        start = QPointF(host->mapTo(host->window(), startRect.center()));
    addFrom(host, nullptr, start);
}

void MobileChooseProductCell::addFromPlus(QWidget *host) const
{
    const ProductTransItem *r = row();
    if (!r)
        return;
    // A stepper of a row just scrolled away may still wait for its deletion: the one on screen counts.
    QWidget *plus = nullptr;
    if (host)
        for (QWidget *w : host->findChildren<QWidget *>(plusButtonKey(r->id)))
            if (w->isVisible()) {
                plus = w;
                break;
            }
    // Without its button on screen the ball has no start: nothing flies.
    addFrom(host, plus, std::nullopt);
}

// All add paths end here: the sold-out check, then the flying ball, then the selection itself. The
// ball is decoration, and the selection neither waits for it nor depends on it.
void MobileChooseProductCell::addFrom(QWidget *host, QPointer<QWidget> startKey, std::optional<QPointF> startOffset) const
{
    const ProductTransItem *r = row();
    if (!r || !soldOutGuard())
        return;
    const ProductTransItem copy = *r;
    ChooseProductLogic *c = logic();
    // The ball needs a host, a start and a cart widget that is visible now. _cartKey is a
    // QPointer, so a deleted cart tests as null instead of being touched.
    if (_billType != BillType::pdd && host && (startKey || startOffset) && _cartKey && _cartKey->isVisible()) {
        CartAnimationOptions o;
        o.startKey = startKey;
        o.startOffset = startOffset;
        o.endKey = _cartKey;
        o.duration = 400;
        o.parabolicWidth = 150;
        o.onFinish = [] {};
        CartAnimationHelper::showCartAnimation(CartAnimationHelper::createDefaultAnimatedBall(IColors::c_assist_orange()), host, o);
    }
    c->handleSelectProduct(copy.id, copy);
    // The tick is drawn from _inCart, which is fixed when the cell is made, so the chooser's
    // listeners are told to rebuild after a marketing add.
    if (_billType == BillType::marketing)
        emit c->rebuild();
}

// Passes the reduced quantity on as it is: 3 less 1 gives 2, and 0.5 less a step of 0.5 gives 0. A
// product without a cart line is left alone.
void MobileChooseProductCell::minus(double step) const
{
    const ProductTransItem *r = row();
    if (!r)
        return;
    ChooseProductLogic *c = logic();
    const int i = c->cartIndexOfProduct(r->id);
    if (i >= 0)
        c->changeQtyFromItem(i, c->selectedProducts().at(i).qty - step);
}

std::shared_ptr<const InputNumberFormatter> MobileChooseProductCell::qtyFormatter()
{
    InputNumberFormatterArgs f;
    f.decimalLimit = FuncSettingCenter::qtyDigit();
    f.integerLimit = 8;
    f.minValue = 0.0;
    return std::make_shared<InputNumberFormatter>(f);
}

QString MobileChooseProductCell::plusButtonKey(int64_t productId)
{
    // Keys are made on first use and kept until the process ends, one entry for each product id
    // asked for. The table has no lock, so call this from the GUI thread.
    static QHash<int64_t, QString> keys;
    auto it = keys.find(productId);
    if (it == keys.end())
        it = keys.insert(productId, QStringLiteral("mobileChoosePlus_%1").arg(productId));
    return it.value();
}

// Without a row it returns default arguments with no callbacks set. Otherwise the callbacks
// capture values and never this, because the cell may be gone by the time a button is pressed.
IAddSubTextFieldArgs MobileChooseProductCell::stepperArgs(QPointer<QWidget> host, std::function<void()> onFocusLost) const
{
    IAddSubTextFieldArgs a;
    const ProductTransItem *r = row();
    if (!r)
        return a;
    const QString state = stepperState();
    a.addSubState = state == u"chooseSpec" ? AddSubState::chooseSpec
                    : state == u"addSubChange" ? AddSubState::addSubChange
                                               : AddSubState::onlyAdd;
    a.text = qtyText();
    a.inputFormatter = qtyFormatter();
    a.changeStyleSet = ChangeStyleSet::changed();
    a.addButtonKey = plusButtonKey(r->id);
    // The row is found again by its product at each step: the list may have moved meanwhile.
    const BillType type = _billType;
    const int64_t productId = r->id;
    QPointer<QWidget> cartKey = _cartKey;
    // A product that moved from index 4 to 7 is found at 7, and one that left the list gives
    // nullopt, so the press does nothing. The in-cart flag is passed as false because none of the
    // actions reached from here read it.
    auto cellNow = [type, productId, cartKey]() -> std::optional<MobileChooseProductCell> {
        const ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(type);
        if (!c)
            return std::nullopt;
        for (int i = 0; i < c->products().size(); ++i)
            if (c->products().at(i).id == productId)
                return MobileChooseProductCell(i, type, false, cartKey);
        return std::nullopt;
    };
    // The step is ignored: adding goes through the chooser's selection, which is given no
    // quantity.
    a.addCallback = [cellNow, host](double) {
        if (const auto cell = cellNow())
            cell->addFromPlus(host);
    };
    a.subCallback = [cellNow](double step) {
        if (const auto cell = cellNow())
            cell->minus(step);
    };
    a.textDidChange = [cellNow](const QString &text) {
        if (const auto cell = cellNow())
            cell->commitQty(text);
    };
    a.moreCallback = [cellNow] {
        if (const auto cell = cellNow())
            cell->openSpec();
    };
    a.focusStatusCallback = [onFocusLost](bool hasFocus, const QString &) {
        if (!hasFocus && onFocusLost)
            onFocusLost();
    };
    // A line there when the row was built gets its quantity once more when the keyboard closes.
    const bool hadLine = logic()->cartIndexOfProduct(productId) >= 0;
    // The line must have existed when the stepper was built and must still exist now, so one
    // removed while the keyboard was open isn't brought back.
    a.keyboardHideCallback = [type, productId, hadLine] {
        ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(type);
        const int i = c ? c->cartIndexOfProduct(productId) : -1;
        if (hadLine && i >= 0)
            c->changeQtyFromItem(i, c->selectedProducts().at(i).qty);
    };
    return a;
}

// Sets the quantity rather than adding to it. With a line in the cart, "2.5" changes it to 2.5;
// without one, "3" creates a line of 3.
void MobileChooseProductCell::commitQty(const QString &text) const
{
    const ProductTransItem *r = row();
    if (!r)
        return;
    // Empty or unreadable text counts as 0, which removes the line.
    bool ok = false;
    double qty = text.trimmed().toDouble(&ok);
    if (!ok)
        qty = 0.0;
    ChooseProductLogic *c = logic();
    const int i = c->cartIndexOfProduct(r->id);
    if (i >= 0) {
        c->changeQtyFromItem(i, qty);
        return;
    }
    // Without a line, a quantity of 0 has nothing to remove and must not create an empty line.
    if (qty > INumber::kTolerance) {
        const ProductTransItem copy = *r;
        c->assembleProductDetail(copy, qty);
    }
}

void MobileChooseProductCell::openWeightAlert() const
{
    const ProductTransItem *r = row();
    if (!r)
        return;
    ChooseProductLogic *c = logic();
    const ProductTransItem copy = *r;
    // A pdd bill assembles the product at once and doesn't ask for a weight.
    if (_billType == BillType::pdd) {
        c->assembleProductDetail(copy);
        return;
    }
    ITextFieldAlertArgs a;
    a.subtitle = copy.name;
    a.textFieldType = QStringLiteral("numberTextField");
    InputNumberFormatterArgs f;
    f.decimalLimit = FuncSettingCenter::qtyDigit();
    f.integerLimit = 8;
    a.inputFormatter = std::make_shared<InputNumberFormatter>(f);
    a.autofocus = true;
    a.text = qtyText();
    a.rightText = copy.unit_name;
    const BillType type = _billType;
    // The confirm callback runs later, so it holds the bill type and a copy of the product and
    // looks the chooser up again, as this cell and its row pointer may no longer exist.
    ITextFieldAlertView::show(
        QStringLiteral("数量必须大于0"),
        [type, copy](const QString &text) {
            ChooseProductLogic *l = ChooseProductHelper::findChooseProductLogic(type);
            const double value = Check::checkDoubleValue(Json(text.trimmed().toStdString()));
            if (!l)
                return;
            if (value <= INumber::kTolerance) {
                IToast::showToast(QStringLiteral("数量必须大于0"));
                return;
            }
            // The cart is searched at confirm time because it may have changed while the dialog
            // was open. The typed weight replaces the old one: a line of 2 with 3.5 typed becomes
            // 3.5.
            const int i = l->cartIndexOfProduct(copy.id);
            if (i >= 0)
                l->changeQtyFromItem(i, value);
            else
                l->assembleProductDetail(copy, value);
        },
        QStringLiteral("输入商品重量"), a);
}

// Runs the part that actionAt() reported, with rowRect in the host's coordinates. A row that has
// dropped out of the list does nothing.
void MobileChooseProductCell::tap(Action action, QWidget *host, const QRect &rowRect) const
{
    const ProductTransItem *r = row();
    if (!r)
        return;
    ChooseProductLogic *c = logic();
    const QSize size = rowRect.size();
    switch (action) {
    case Action::weight: openWeightAlert(); return;
    case Action::check:
        if (isInOtherActivity())
            return;
        // The tap toggles: a product in the cart is taken out, otherwise it is added with the ball
        // starting at the check box.
        if (_inCart)
            c->deleteSpuProduct(*r);
        else
            add(host, rectOf(Action::check, size).translated(rowRect.topLeft()));
        return;
    case Action::detail:
    case Action::none: return; // the view handles these
    case Action::picture:
        // The photo cell takes its tap: the browser, or nothing without a picture.
        IBrowserPhotosCell::open({r->picture1});
        return;
    case Action::row: break;
    }
    if (isInOtherActivity())
        return;
    // On marketing bills the whole row acts like its check box, except that the ball starts from
    // the middle of the row.
    if (_billType == BillType::marketing) {
        if (_inCart)
            c->deleteSpuProduct(*r);
        else
            add(host, rowRect);
        return;
    }
    // A product with specs goes through the sold-out check and the chooser's selection; one
    // without opens its detail.
    if (hasSpec()) {
        openSpec();
        return;
    }
    const ProductTransItem copy = *r;
    c->openProductDetail(copy);
}
