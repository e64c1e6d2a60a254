/*
 * Draws the bar under the phone chooser: a cart with a badge, a summary, a hold button for sales
 * and a done button. The bill type decides in the constructor which of these widgets exist, and
 * refresh() tests the optional ones for null before filling them. Signals of the chooser, and for
 * a sale of the cashier, all lead to refresh(), which reads everything anew instead of tracking
 * single changes. Taps go out through the callbacks in _args, except the hold button, which calls
 * the cashier directly.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QFont barFont(int px, bool medium = false)
{
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::Medium);
    return f;
}

// The cart icon with its count badge at the upper right.
class BarCartIcon : public QWidget {
public:
    explicit BarCartIcon(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("mobileBarCart"));
        setFixedSize(52, 52);
    }
    // Plain fields: whoever sets image or badge has to call update() as well, as refresh() does.
    QString image;
    QString badge;
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(QPoint(8, 12), IImage::renderedSvg(image, QSize(32, 32)));
        if (badge.isEmpty())
            return;
        const QFont f = barFont(10);
        // One digit keeps the minimum of 16, a full circle with radius 8. Text 20 px wide gives
        // 28, and since the right edge is fixed the badge grows leftwards, starting at x = 52 - 28
        // = 24.
        const int w = std::max(16, QFontMetrics(f).horizontalAdvance(badge) + 8);
        const QRect r(width() - w, 2, w, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(IColors::c_assist_orange());
        p.drawRoundedRect(r, 8, 8);
        p.setPen(Qt::white);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, badge);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release outside the icon counts as a cancelled tap.
        if (rect().contains(e->position().toPoint()) && onTap)
            onTap();
    }
};

} // namespace

// ---- the amount line ----

BarAmountLine::BarAmountLine(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileBarAmount"));
    setMinimumWidth(0);
    // The width of the text is kept out of the layout, so a long amount cannot push the buttons
    // aside; scale() fits the text into whatever width is left.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(28);
}

void BarAmountLine::setParts(const QString &lead, const QString &value)
{
    _lead = lead;
    _value = value;
    update();
}

int BarAmountLine::naturalWidth() const
{
    // Measured with the same two fonts that paintEvent draws with. Change them together, or the
    // computed scale no longer fits the drawn text.
    return QFontMetrics(barFont(14)).horizontalAdvance(_lead) + QFontMetrics(valueFont()).horizontalAdvance(_value);
}

QFont BarAmountLine::valueFont() { return barFont(20, true); }

double BarAmountLine::scale() const
{
    const int natural = naturalWidth();
    // Text 200 px wide in a 150 px line gives 0.75; text that fits gives 1.0. Empty text has width
    // 0 and never reaches the division.
    return natural > width() && natural > 0 ? double(width()) / natural : 1.0;
}

void BarAmountLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Shrinks as a whole to the width it is given; it never grows.
    const double k = scale();
    // The origin moves to the middle of the left edge before scaling, so shrunken text stays
    // vertically centred and starts at x = 0.
    p.translate(0, height() / 2.0);
    p.scale(k, k);
    const QFont lead = barFont(14), value = valueFont();
    p.setPen(IColors::c_assist_orange());
    const QFontMetrics lm(lead), vm(value);
    // Both parts share the baseline of the larger value font. With an ascent of 19 and a descent
    // of 5 it lies 7 below the middle, so the text reaches from -12 to 12.
    const int base = (vm.ascent() - vm.descent()) / 2;
    p.setFont(lead);
    p.drawText(QPoint(0, base), _lead);
    p.setFont(value);
    p.drawText(QPoint(lm.horizontalAdvance(_lead), base), _value);
}

// ---- MobileTapLabel ----

MobileTapLabel::MobileTapLabel(const QString &text, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), _label(new QLabel(text, this)), _onTap(std::move(onTap))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_label);
    setCursor(Qt::PointingHandCursor);
}

QString MobileTapLabel::text() const { return _label->text(); }
void MobileTapLabel::setText(const QString &text) { _label->setText(text); }

void MobileTapLabel::tap()
{
    // The callback may be empty; the label then ignores taps.
    if (_onTap)
        _onTap();
}

void MobileTapLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (rect().contains(e->position().toPoint()))
        tap();
}

// ---- the bar ----

QString MobileCommonBottomActionBar::badgeFor(double qty)
{
    // Only a quantity within the tolerance of zero hides the badge; a negative one is still shown.
    if (std::abs(qty) <= INumber::kTolerance)
        return QString();
    // 99 is still written out, 100 becomes "99+". Comparing against the tolerance keeps a 99 with
    // a tiny rounding error from tipping over.
    if (qty - 99 > INumber::kTolerance)
        return QStringLiteral("99+");
    return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), qty);
}

QString MobileCommonBottomActionBar::diffFor(double diff, bool hasLines)
{
    // No difference reads "0" once there are lines, and stays blank while there are none.
    if (std::abs(diff) <= INumber::kTolerance)
        return hasLines ? QStringLiteral("0") : QString();
    QString text = INumber::formatDoubleInvalidDigits(8, diff);
    // Whole differences get a decimal, so "3" becomes "+3.0". A negative one such as "-2.5"
    // already carries its sign.
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return diff > 0 ? QStringLiteral("+") + text : text;
}

MobileCommonBottomActionBar::MobileCommonBottomActionBar(BillType billType, MobileCommonBottomActionBarArgs args, QWidget *parent)
    : QWidget(parent), _billType(billType), _args(std::move(args))
{
    setObjectName(QStringLiteral("MobileCommonBottomActionBar"));
    IWidgetUtil::fillBackground(this, Qt::white);
    setFixedHeight(kHeight);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    // The negative offset below throws the shadow upwards, over the content above the bar.
    shadow->setBlurRadius(8);
    shadow->setOffset(0, -2);
    shadow->setColor(QColor(0, 0, 0, 20));
    setGraphicsEffect(shadow);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto *cart = new BarCartIcon(this);
    cart->onTap = [this] { tapCart(); };
    _cart = cart;
    row->addWidget(_cart);

    _summary = new QWidget(this);
    auto *col = new QVBoxLayout(_summary);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    // A pdd bill shows the quantity difference, marketing leaves the summary empty, and the others
    // show an amount, with the discount line added for a sale only.
    if (billType == BillType::pdd) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        _diffLabel = new QLabel(QStringLiteral("盈亏数量"), _summary);
        _diffLabel->setFont(barFont(14));
        line->addWidget(_diffLabel);
        _diff = new QLabel(_summary);
        _diff->setObjectName(QStringLiteral("mobileBarDiff"));
        _diff->setFont(barFont(18, true));
        line->addWidget(_diff);
        line->addStretch();
        col->addLayout(line);
    } else if (billType != BillType::marketing) {
        _amount = new BarAmountLine(_summary);
        col->addWidget(_amount);
        if (billType == BillType::sale) {
            _discount = new MobileTapLabel(QString(), [this] {
                if (_args.discountTap)
                    _args.discountTap();
            }, _summary);
            _discount->setObjectName(QStringLiteral("mobileBarDiscount"));
            _discount->label()->setFont(barFont(12));
            _discount->label()->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_text_gray().name()));
            col->addWidget(_discount);
        }
    }
    // The summary takes all the width the fixed-size cart and buttons leave, which also pushes the
    // buttons to the right edge.
    row->addWidget(_summary, 1);

    if (billType == BillType::sale) {
        _suspend = new MobileTapLabel(QStringLiteral("挂单"), [this] {
            // The choice is made at tap time with the same test refresh() uses for the caption, so
            // the action follows the cashier's current state.
            if (CashierLogic *c = cashier()) {
                if (c->canGetWaitFinishSale())
                    c->gotoFinishLastSale();
                else
                    c->addWaitFinishSale();
            }
        }, this);
        _suspend->setObjectName(QStringLiteral("mobileBarSuspend"));
        _suspend->setFixedSize(72, 44);
        _suspend->label()->setAlignment(Qt::AlignCenter);
        _suspend->label()->setFont(barFont(15));
        _suspend->setStyleSheet(QStringLiteral("#mobileBarSuspend { border: 1px solid %1; border-radius: 6px; } QLabel { color: %1; }")
                                    .arg(IColors::c_main_default().name()));
        // Without this attribute a QWidget subclass does not paint the border given in its style
        // sheet.
        _suspend->setAttribute(Qt::WA_StyledBackground);
        _suspendBadgeLabel = new QLabel(_suspend);
        _suspendBadgeLabel->setObjectName(QStringLiteral("mobileBarSuspendBadge"));
        _suspendBadgeLabel->setAlignment(Qt::AlignCenter);
        // Placed by hand outside the label's layout: x = 54 puts the 18 px circle flush with the
        // right edge of the 72 px button. Changing the button width means changing this too.
        _suspendBadgeLabel->setGeometry(72 - 18, 0, 18, 18);
        _suspendBadgeLabel->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 9px; font-size: 10px; border: none;")
                                              .arg(IColors::c_text_red().name()));
        _suspendBadgeLabel->hide();
        row->addWidget(_suspend);
    }
    _done = new MobileTapLabel(QStringLiteral("选好了"), [this] {
        if (_args.doneTap)
            _args.doneTap();
    }, this);
    _done->setObjectName(QStringLiteral("mobileBarDone"));
    _done->setAttribute(Qt::WA_StyledBackground);
    _done->setFixedSize(96, 44);
    _done->label()->setAlignment(Qt::AlignCenter);
    _done->label()->setFont(barFont(16, true));
    _done->setStyleSheet(QStringLiteral("#mobileBarDone { background: %1; border-radius: 6px; } QLabel { color: white; }")
                             .arg(IColors::c_main_default().name()));
    row->addWidget(_done);

    // Connected once, here, so the chooser has to be registered before the bar is built for its
    // changes to reach refresh().
    if (ChooseProductLogic *c = chooser()) {
        connect(&c->selectedProducts, &RxBase::changed, this, &MobileCommonBottomActionBar::refresh);
        connect(&c->selectedPddProducts, &RxBase::changed, this, &MobileCommonBottomActionBar::refresh);
        connect(c, &ChooseProductLogic::cartChanged, this, &MobileCommonBottomActionBar::refresh);
    }
    // Other bill types take no figures from the cashier, so only a sale listens to it.
    if (CashierLogic *k = billType == BillType::sale ? cashier() : nullptr) {
        connect(&k->sale, &RxBase::changed, this, &MobileCommonBottomActionBar::refresh);
        connect(&k->waitFinishSales, &RxBase::changed, this, &MobileCommonBottomActionBar::refresh);
        connect(k, &BaseController::rebuild, this, &MobileCommonBottomActionBar::refresh);
    }
    // The labels were made without their figures; this first pass fills them before any signal
    // arrives.
    refresh();
}

// Looked up on each call instead of being stored, so the bar holds no pointer that could outlive
// the chooser. Callers have to allow for null.
ChooseProductLogic *MobileCommonBottomActionBar::chooser() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

CashierLogic *MobileCommonBottomActionBar::cashier() const { return DI::find<CashierLogic>(); }

void MobileCommonBottomActionBar::tapCart()
{
    if (_args.onCartTap)
        _args.onCartTap();
}

// The amount is painted, not held in a label, so the text comes from the copy refresh() saves.
QString MobileCommonBottomActionBar::amountText() const { return _amountPlain; }
QString MobileCommonBottomActionBar::discountText() const { return _discount ? _discount->text() : QString(); }
QString MobileCommonBottomActionBar::diffText() const { return _diff ? _diff->text() : QString(); }

void MobileCommonBottomActionBar::refresh()
{
    ChooseProductLogic *c = chooser();
    const double qty = c ? c->totalSelectedQty() : 0.0;
    // The cast relies on the constructor having put a BarCartIcon into _cart.
    auto *cart = static_cast<BarCartIcon *>(_cart);
    // A pdd bill shows the full cart even at zero, since its counted quantity can be zero.
    const bool full = std::abs(qty) > INumber::kTolerance || _billType == BillType::pdd;
    _cartImage = full ? QStringLiteral("icon_shop_car") : QStringLiteral("icon_empty_car");
    _badge = badgeFor(qty);
    cart->image = _cartImage;
    cart->badge = _badge;
    cart->update();

    CashierLogic *k = _billType == BillType::sale ? cashier() : nullptr;
    if (_amount) {
        double amount = c ? c->totalAmt() : 0.0;
        // For a sale the cashier's total replaces the chooser's sum. Without a cashier the
        // chooser's sum stands, and without either it is 0.
        if (k)
            amount = k->sale().base.total_amt;
        const QString sign = c && c->flag == u"f" ? QStringLiteral("-") : QString();
        // Hidden prices replace only the digits; the sign and currency mark stay. With flag "f"
        // and a value of "12.50" the line reads "-￥12.50".
        const QString value = c && !c->canSeePurchasePrice() ? c->hiddenAmountText() : INumber::formatDoubleNumber(2, amount);
        _amountPlain = sign + QStringLiteral("￥") + value;
        _amount->setParts(sign + QStringLiteral("￥"), value);
    }
    if (_discount) {
        // Only the first entry counts; an empty list or a missing cashier shows a zero discount
        // instead of hiding the line.
        const double off = k && !k->preferentials.isEmpty() ? k->preferentials.first().amount : 0.0;
        _discount->setText(QStringLiteral("已优惠:￥") + INumber::formatDoubleNumber(2, off));
    }
    if (_diff) {
        const double diff = c ? c->diffQty() : 0.0;
        _diff->setText(diffFor(diff, c && !c->selectedPddProducts().isEmpty()));
        // Only a shortage beyond the tolerance turns red; zero and a surplus share the main
        // colour.
        _diffColor = diff < -INumber::kTolerance ? IColors::c_text_red() : IColors::c_main_default();
        _diff->setStyleSheet(QStringLiteral("color: %1;").arg(_diffColor.name()));
    }
    if (_suspend) {
        _suspend->setText(k && k->canGetWaitFinishSale() ? QStringLiteral("取单") : QStringLiteral("挂单"));
        const qsizetype waiting = k ? k->waitFinishSales().size() : 0;
        _suspendBadge = waiting > 0 ? QString::number(waiting) : QString();
        _suspendBadgeLabel->setText(_suspendBadge);
        _suspendBadgeLabel->setVisible(!_suspendBadge.isEmpty());
        // The badge overlaps the caption label, its sibling inside the button, and has to stay on
        // top of it.
        _suspendBadgeLabel->raise();
    }
}
