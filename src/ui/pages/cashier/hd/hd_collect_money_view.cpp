/*
 * Builds the desktop cashier's payment panel and turns taps, keypad input and scanned codes into
 * calls on CollectMoneyLogic, which holds the amounts, the chosen tab and the scan-pay state. The
 * constructor makes a fixed frame, with the app bar and the key and scanner scope, and connects
 * the controller's signals. _rebuild then reads the controller and puts one body into that frame,
 * replacing the previous one with its controls. The view itself keeps little more than pointers
 * into the current body, the keypad buffer and the _otherWay and _closed flags. show() opens the
 * panel on its own route, and close() takes it off again.
 */
#include "ui/pages/cashier/hd/hd_collect_money_view.h"

#include "ui/pages/setting/online_acct/online_acct_views.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_number_input_dispatcher.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/cashier/common/view/cashier_view_kit.h"
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/pages/user_center/user/login_register/common/view/wei_xin_auth_qr_code.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kCollectSign = QStringLiteral("￥");
constexpr double kCollectRadius = 16;

QString collectViewAmt(double x) { return INumber::formatDoubleNumber(2, x); }
double collectViewNumber(const QString &text) { return Check::checkDoubleValue(Json(text.trimmed().toStdString())); }

QLabel *collectLabel(const QString &text, int px, QColor color = IColors::c_text_black(), int weight = 400)
{
    return CashierViewKit::label(text, px, color, weight);
}

// With main set, the button is filled in the main colour with white text; otherwise it is white
// with a thin border and dark text. The name becomes the Qt object name, which is how a widget is
// found again with findChild.
ICustomButton *collectButton(const QString &text, std::function<void()> onTap, bool main, const QString &name)
{
    ICustomButtonArgs a;
    a.text = text;
    a.backgroundColors = {main ? IColors::c_main_default() : QColor(Qt::white)};
    a.borderColor = main ? IColors::c_main_default() : IColors::c_border_color();
    a.textStyleSet = TextSet::normal(QString(), {.color = main ? QColor(Qt::white) : IColors::c_text_black(), .fontSize = IFontSize::s18});
    a.height = 52;
    a.radius = 8;
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a);
    b->setObjectName(name);
    return b;
}

// A tile of the combined payment: title, checked look and the corner mark.
class CollectComposeTile : public QWidget {
public:
    // The checked look is fixed at construction and there is no setter, so a changed choice shows
    // up through a new tile from _rebuild, not through this one being updated.
    CollectComposeTile(QString title, bool checked, std::function<void()> onTap)
        : _title(std::move(title)), _checked(checked), _onTap(std::move(onTap))
    {
        setFixedSize(120, 52);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor border = _checked ? IColors::c_main_default() : IColors::c_border_color();
        QPainterPath clip;
        // The half-pixel inset keeps the 1 px border whole: the pen is centred on the path, so on
        // the 120 x 52 tile the stroke runs from 0 to 120 rather than losing half its width at the
        // widget's edge.
        clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setPen(QPen(border, 1));
        p.setBrush(_checked ? IColors::c_main_default(Opa::p10) : QColor(Qt::white));
        p.drawPath(clip);
        QFont f(TextSet::textFontFamily());
        f.setPixelSize(16);
        p.setFont(f);
        p.setPen(_checked ? IColors::c_main_default() : IColors::c_text_black());
        p.drawText(rect(), Qt::AlignCenter, _title);
        p.save();
        // The triangle is larger than its mark box, so the rounded tile outline clips it. The clip
        // has to be set before the translate below, because it is taken in the coordinates valid
        // at that moment; set afterwards, it would be shifted with the mark.
        p.setClipPath(clip);
        const QSizeF mark(12 + 3, 12 + 1);
        // From here on the origin is the top left of the 15 x 13 mark, which is x = 105 on a 120
        // px wide tile. The points of the check mark below are relative to that box.
        p.translate(width() - mark.width(), 0);
        RoundedTrianglePainter::paint(p, mark, border);
        // The white check mark on the corner.
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(7, 9), QPointF(12, 3)}));
        p.restore();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A tap counts when the left button is released inside the tile, so dragging off it
        // cancels. The handler may replace the whole body, so nothing of this widget is touched
        // after _onTap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    QString _title;
    bool _checked;
    std::function<void()> _onTap;
};

// A tab of the strip, drawn joined to the panel below it when selected.
class CollectTab : public QWidget {
public:
    CollectTab(QString label, QString icon, bool selected, std::function<void()> onTap)
        : _label(std::move(label)), _icon(std::move(icon)), _selected(selected), _onTap(std::move(onTap))
    {
        setMinimumSize(110, 64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r(rect());
        // A selected tab is drawn 16 px taller than the widget, so its lower rounded corners fall
        // outside and the visible edge meets the white panel below without a gap. An unselected
        // one ends 4 px early. For a 64 px high tab that gives paths 80 and 60 px high.
        path.addRoundedRect(r.adjusted(0, 0, 0, _selected ? kCollectRadius : -4), kCollectRadius, kCollectRadius);
        p.setPen(Qt::NoPen);
        p.setBrush(_selected ? QColor(Qt::white) : IColors::c_white(Opa::p50));
        p.drawPath(path);
        const QSize icon(28, 28);
        QFont f(TextSet::textFontFamily());
        f.setPixelSize(16);
        f.setWeight(_selected ? QFont::Medium : QFont::Normal);
        const QFontMetrics fm(f);
        const int w = icon.width() + 8 + fm.horizontalAdvance(_label);
        const int x = (width() - w) / 2;
        // The vertical centre of the visible part: 32 for a selected tab 64 px high, 30 for an
        // unselected one because of its 4 px gap. The text rectangle below is 2 * y high, so
        // centring in it puts the label level with the icon.
        const int y = (height() - (_selected ? 0 : 4)) / 2;
        // The icon is rendered in device pixels and drawn into a logical 28 x 28 box, which keeps
        // it sharp on scaled screens: at a ratio of 2 a 56 x 56 picture fills the box.
        p.drawPixmap(QRect(QPoint(x, y - icon.height() / 2), icon), IImage::renderedSvg(_icon, icon * devicePixelRatioF()));
        p.setFont(f);
        p.setPen(_selected ? IColors::c_main_default() : IColors::c_text_black());
        p.drawText(QRect(x + icon.width() + 8, 0, fm.horizontalAdvance(_label) + 2, 2 * y), Qt::AlignVCenter | Qt::AlignLeft, _label);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    QString _label, _icon;
    bool _selected;
    std::function<void()> _onTap;
};

// The QR code of the online-account application address.
class CollectQrView : public QWidget {
public:
    explicit CollectQrView(const QString &url) : _url(url) { setFixedSize(180, 180); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QImage img = WeiXinAuthQRCode::qrImage(_url, width());
        if (!img.isNull())
            p.drawImage(rect(), img);
    }

private:
    QString _url;
};

} // namespace

// Fills the corner shape behind the check mark. It reaches 16 px left of the given box and 12 px
// below it: for 15 x 13 the slanted edge runs from (15, 25) to (-16, 0). A caller that wants it
// kept inside an outline sets a clip first, as the tile does. The short curve rounds the top right
// corner, and save and restore leave the caller's pen and brush as they were.
void RoundedTrianglePainter::paint(QPainter &p, const QSizeF &size, const QColor &color)
{
    const double w = size.width(), h = size.height();
    QPainterPath path;
    path.moveTo(w, h + 12);
    path.lineTo(-16, 0);
    path.lineTo(w - 4, 0);
    path.quadTo(QPointF(w, 2), QPointF(w, 4));
    path.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
    p.restore();
}

// --- the panel -------------------------------------------------------------------------------

HDCollectMoneyView::HDCollectMoneyView(QWidget *parent) : BaseStateless(QString(), parent)
{
    setObjectName(QStringLiteral("HDCollectMoneyView"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(_layoutAppBar());
    auto *bodyBox = new QWidget(content);
    // This layout lives as long as the panel; _rebuild swaps the single body inside it, while the
    // app bar above stays.
    _bodyLayout = new QVBoxLayout(bodyBox);
    _bodyLayout->setContentsMargins(24, 8, 24, 24);
    _bodyLayout->setSpacing(0);
    col->addWidget(bodyBox, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs hk;
    hk.handlerType = KeyEventHandlerType::cashierCollectMoney;
    // The key callbacks hold a guarded pointer, so a scan or hotkey that arrives after the
    // controller is gone does nothing.
    QPointer<CollectMoneyLogic> logic = controller();
    hk.scanCodeCallBack = [logic](const QString &code) {
        if (logic)
            logic->scanCodeCallBack(code);
    };
    hk.hotkeyCallBack = [logic](Hotkey key) {
        if (logic)
            logic->hotkeyCallBack(key);
    };
    hk.isDisableFocusKeys = true;
    _scope = new IKeyEventHandler(content, hk, this);
    outer->addWidget(_scope);
    CashierViewKit::listenAgainWhenOnTop(_scope);

    if (controller()) {
        // At once: a rebuild clears the typed cash, so a key typed before a later one would be lost.
        connect(controller(), &BaseController::rebuild, this, &HDCollectMoneyView::_rebuild);
        connect(controller(), &CollectMoneyLogic::closeCollectViewRequested, this, &HDCollectMoneyView::close);
        connect(&controller()->diffAmt, &RxBase::changed, this, &HDCollectMoneyView::_refreshChange);
        connect(&controller()->isScanPayWaiting, &RxBase::changed, this, &HDCollectMoneyView::_rebuild);
        connect(&controller()->scanPayPhase, &RxBase::changed, this, [this] {
            // Each time a payment turns uncertain, the earlier choice to collect another way is
            // dropped. Otherwise a second unconfirmed payment would go straight to the tabs and
            // the cashier would not be told of it.
            if (controller() && controller()->scanPayPhase() == ScanPayPhase::uncertain)
                _otherWay = false;
            _rebuild();
        });
    }
    // The signals above report later changes, so the first body has to be built by hand.
    _rebuild();
}

QWidget *HDCollectMoneyView::_layoutAppBar()
{
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("收款"));
    bar.backgroundColor = IColors::c_background();
    return IAppBar::navigationBar([this](const QString &) { backAction(); }, bar);
}

// The back button, from the innermost step outwards: while a scan payment is pending it refuses
// with a toast, from the scan step of a combined payment it returns to the step before, and
// otherwise it closes the panel. The order matters, since a pending payment may have been started
// from that scan step. Code that calls close() directly skips these checks.
void HDCollectMoneyView::backAction()
{
    if (!controller())
        return;
    if (controller()->isScanPayWaiting()) {
        IToast::showToast(QStringLiteral("扫码支付中，无法返回"));
        return;
    }
    if (controller()->isShowComposeScan()) {
        controller()->closeComposeScanPayView();
        return;
    }
    close();
}

void HDCollectMoneyView::close()
{
    // Several paths lead here: the back button, a tap outside the panel and the controller's
    // request. The flag keeps a second one from closing a route again. It takes the result of
    // closeOwnRoute, so a call that reports false can be tried again.
    if (_closed)
        return;
    // Also during the scan-pay wait: the poll and the countdown go on in the controller, which
    // ends the payment without the panel.
    IKeyboard::hide();
    _closed = CashierViewKit::closeOwnRoute(this);
}

// Replaces the body with one made from the controller's present state. Everything the old body
// showed is lost, including text that has not reached the controller, so what must survive has to
// be stored in the controller or in a member first. Without a controller the old body is left as
// it is.
void HDCollectMoneyView::_rebuild()
{
    if (!controller())
        return;
    if (_body) {
        // The tapped control goes with the old body; the keys and the scanner stay with the panel.
        QWidget *focused = QApplication::focusWidget();
        // Focus is moved to the scope before the body is hidden; otherwise Qt would pick another
        // widget itself when the focused one disappears, and keys could stop reaching the panel's
        // handler.
        if (focused && _body->isAncestorOf(focused) && _scope)
            _scope->setFocus();
        // The old body still exists until the event loop runs. Hiding it now takes it out of the
        // layout's space, so that the old and new bodies do not share the area in the meantime.
        _body->hide();
        _body->deleteLater(); // a control of the old body may be inside its own tap handler
    }
    // These point into the body that is about to be deleted. tapCashKey, _refreshChange and the
    // getters test them for null, so with another tab shown they do nothing instead of using
    // controls that are gone. The cash and compose layouts set them again.
    _cashField = nullptr;
    _cashEditor = nullptr;
    _changeLabel = nullptr;
    _composeEditors.clear();
    _composeSinks.clear();
    const int tab = controller()->currentTabIndex();
    // The cash and the combined tab start with an empty keypad buffer, so the first digit after a
    // rebuild begins a new amount instead of extending one typed before it.
    if (tab == 1 || tab == 4) {
        _cashBuffer.clear();
        _lastAction.clear();
    }

    _body = new QWidget;
    auto *col = new QVBoxLayout(_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // The first matching state wins, so the order is a priority: a running payment hides
    // everything else, then an unconfirmed one, then the combined scan, then the credit
    // confirmation, and last the ordinary tabs. Moving a later case up could offer another way to
    // pay while a payment is still open.
    if (controller()->isScanPayWaiting()) {
        _bodyKind = QStringLiteral("wait");
        col->addWidget(_layoutTotalAmt(QStringLiteral("实收"), false));
        col->addWidget(_layoutScanPayWaitView(), 1);
    } else if (controller()->scanPayPhase() == ScanPayPhase::uncertain && controller()->hasKeptBill() && !_otherWay) {
        _bodyKind = QStringLiteral("unconfirmed");
        col->addWidget(_layoutTotalAmt(QStringLiteral("应收"), false));
        col->addWidget(_layoutUnconfirmedView(), 1);
    } else if (controller()->isShowComposeScan()) {
        _bodyKind = QStringLiteral("composeScan");
        col->addWidget(_layoutTotalAmt(QStringLiteral("实收"), false));
        col->addWidget(_layoutComposeScanPayView(), 1);
    } else if (controller()->isShowOweRecord()) {
        _bodyKind = QStringLiteral("oweRecord");
        col->addWidget(_layoutTotalAmt(QStringLiteral("应收"), false));
        col->addWidget(_layoutOweRecordView(), 1);
    } else {
        _bodyKind = QStringLiteral("tabs");
        col->addWidget(_layoutTotalAmt(QStringLiteral("应收"), true));
        auto *tabs = new QWidget;
        auto *tcol = new QVBoxLayout(tabs);
        tcol->setContentsMargins(0, 0, 0, 0);
        tcol->setSpacing(0);
        tcol->addWidget(_layoutTabs());
        tcol->addWidget(_layoutMainViews(), 1);
        col->addWidget(tabs, 1);
    }
    _bodyLayout->addWidget(_body);
    _body->show();
}

// The title and the amount share one rich-text label in two colours, which is why headerText has
// to strip tags to get the plain line. The amount is the controller's total as it was when the
// body was built.
QWidget *HDCollectMoneyView::_layoutTotalAmt(const QString &title, bool withOwe)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("collectHeader"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 8, 0, 8);
    auto *l = collectLabel(QString(), 24, IColors::c_text_black(), 500);
    l->setTextFormat(Qt::RichText);
    l->setObjectName(QStringLiteral("collectHeaderText"));
    l->setText(CashierViewKit::colored(iTr(title) + QStringLiteral(": "), IColors::c_text_black()) +
               CashierViewKit::colored(kCollectSign + collectViewAmt(controller()->totalAmt()), IColors::c_assist_orange()));
    h->addWidget(l);
    h->addStretch(1);
    if (withOwe)
        if (QWidget *owe = _layoutOweBtn())
            h->addWidget(owe);
    return row;
}

// Returns nullptr when the controller is settling, and the header then leaves the button out.
QWidget *HDCollectMoneyView::_layoutOweBtn()
{
    if (controller()->isSettle)
        return nullptr;
    ICustomButtonArgs a;
    a.text = iTr(QStringLiteral("赊账"));
    a.backgroundColors = {QColor(Qt::white)};
    a.borderColor = IColors::c_assist_orange();
    a.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_assist_orange()});
    a.width = 96;
    a.height = 40;
    a.radius = 20;
    a.onTap = [this] { tapOweButton(); };
    auto *owe = new ICustomButton(a);
    owe->setObjectName(QStringLiteral("collectOwe"));
    return owe;
}

QString HDCollectMoneyView::headerText() const
{
    if (!_body)
        return QString();
    auto *l = _body->findChild<QLabel *>(QStringLiteral("collectHeaderText"));
    if (!l)
        return QString();
    QString plain = l->text();
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return plain;
}

// Repeats the isSettle test because it can be called without the button. A sale whose
// company_is_sys is 1 has no chosen member to owe the money, so it ends in a toast and the
// confirmation is not shown.
void HDCollectMoneyView::tapOweButton()
{
    if (!controller() || controller()->isSettle)
        return;
    if (controller()->sale().base.company_is_sys == 1) {
        IToast::showToast(QStringLiteral("请先选择会员"));
        return;
    }
    // The panel is not connected to changes of isShowOweRecord, so whoever sets it here must also
    // rebuild. The cancel button of the confirmation does the same in the other direction.
    controller()->isShowOweRecord = true;
    _rebuild();
}

QWidget *HDCollectMoneyView::_layoutOweRecordView()
{
    auto *card = new CashierViewKit::RoundedCard(Qt::white, kCollectRadius);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(32, 32, 32, 32);
    col->setSpacing(20);
    const SaleBase &b = controller()->sale().base;
    col->addWidget(collectLabel(QStringLiteral("请确认赊账信息"), 20, IColors::c_text_black(), 500));
    col->addWidget(collectLabel(QStringLiteral("赊账金额: ") + kCollectSign + collectViewAmt(controller()->totalAmt()), 18));
    col->addWidget(collectLabel(QStringLiteral("会员信息：") + b.company_name + QStringLiteral(" ") + b.company_phone, 18));
    col->addStretch(1);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    QPointer<CollectMoneyLogic> logic = controller();
    row->addWidget(collectButton(iTr(QStringLiteral("取消")), [this] {
        if (!controller())
            return;
        controller()->isShowOweRecord = false;
        _rebuild();
    }, false, QStringLiteral("collectOweCancel")));
    row->addWidget(collectButton(iTr(QStringLiteral("确认")), [logic] {
        if (logic)
            logic->doOweRecord();
    }, true, QStringLiteral("collectOweConfirm")));
    col->addLayout(row);
    return card;
}

QWidget *HDCollectMoneyView::_buildTab(int index, const QString &label, const QString &icon, bool shown)
{
    // A tab that is not offered still gets an empty widget with the same minimum size and policy,
    // so the other tabs keep their width and place. It has no object name, and so shownTabs does
    // not report it.
    if (!shown) {
        auto *slot = new QWidget;
        slot->setMinimumSize(110, 64);
        slot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return slot;
    }
    auto *tab = new CollectTab(label, icon, controller()->currentTabIndex() == index, [this, index] { tapTab(index); });
    tab->setObjectName(QStringLiteral("collectTab%1").arg(index));
    return tab;
}

QWidget *HDCollectMoneyView::_layoutTabs()
{
    auto *strip = new QWidget;
    auto *h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    // Stored value belongs to a member, so without one tab 3 becomes an empty slot. The indexes
    // are not renumbered: they must agree with the cases in _layoutMainViews and tapConfirm.
    const bool walkIn = controller()->sale().base.company_is_sys == 1;
    h->addWidget(_buildTab(0, iTr(QStringLiteral("扫码")), QStringLiteral("icon_cashier_scan"), true));
    h->addWidget(_buildTab(1, iTr(QStringLiteral("现金")), QStringLiteral("icon_cashier_cash"), true));
    h->addWidget(_buildTab(2, iTr(QStringLiteral("记账")), QStringLiteral("icon_cashier_record"), true));
    h->addWidget(_buildTab(3, iTr(QStringLiteral("储值余额")), QStringLiteral("icon_cashier_balance"), !walkIn));
    h->addWidget(_buildTab(4, iTr(QStringLiteral("组合收款")), QStringLiteral("icon_cashier_compose"), true));
    return strip;
}

QList<int> HDCollectMoneyView::shownTabs() const
{
    QList<int> out;
    if (_body)
        for (int i = 0; i < 5; ++i)
            if (_body->findChild<QWidget *>(QStringLiteral("collectTab%1").arg(i)))
                out.append(i);
    return out;
}

// Nothing is rebuilt here. The strip and the content follow with the next _rebuild, which the
// constructor ties to the controller's signals.
void HDCollectMoneyView::tapTab(int index)
{
    if (controller())
        controller()->switchType(index);
}

QWidget *HDCollectMoneyView::_layoutMainViews()
{
    QWidget *inner = nullptr;
    // An index outside 1 to 4 shows the scan tab, so 0 needs no case of its own.
    switch (controller()->currentTabIndex()) {
    case 1: inner = _layoutCashCashierView(); break;
    case 2: inner = _layoutRecordCashierView(); break;
    case 3: inner = _layoutBalanceCashierView(); break;
    case 4: inner = _layoutComposeCashierView(); break;
    default: inner = _layoutScanCashierView(); break;
    }
    auto *card = new CashierViewKit::RoundedCard(Qt::white, kCollectRadius);
    card->setObjectName(QStringLiteral("collectTabContent"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 24, 24, 24);
    col->addWidget(inner);
    return card;
}

// --- tab 0: scan -----------------------------------------------------------------------------

QWidget *HDCollectMoneyView::_layoutScanCashierView()
{
    return controller()->hasMerchant() ? _layoutScanView() : _layoutScanPayApplyView();
}

// Shows a prompt and a picture, with no input field: the customer's code arrives through the scan
// callback the constructor gave to the key handler. The combined payment's scan step uses this
// view too.
QWidget *HDCollectMoneyView::_layoutScanView()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setSpacing(16);
    col->addStretch(1);
    auto *title = collectLabel(iTr(QStringLiteral("请扫描顾客付款码")), 22, IColors::c_text_black(), 500);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    IImageArgs ia;
    ia.fileFormat = IFileFormat::svg;
    ia.size = QSizeF(150, 150);
    auto *pic = IImage::assetSvg(QStringLiteral("icon_cashier_scan"), ia);
    pic->setFixedSize(150, 150);
    col->addWidget(pic, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return w;
}

QWidget *HDCollectMoneyView::_layoutScanPayApplyView()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("collectScanPayApply"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // The application page's address is the QR code; there is no button here.
    col->addWidget(new OnlineAcctApplyView(false, controller()->merEntryUrl(), w));
    col->addStretch(1);
    return w;
}

// --- tab 1: cash -----------------------------------------------------------------------------

// The amount line of the cash tab: "实收：￥" with its field, and the change or the rest to collect.
QWidget *HDCollectMoneyView::_layoutPayAmt()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(collectLabel(QStringLiteral("实收：") + kCollectSign, 22, IColors::c_text_black(), 500));
    INumberTextFieldArgs fa;
    // The same amount serves as text and as hint, so the field can empty itself on focus and the
    // cashier still sees what is due.
    const QString amount = collectViewAmt(controller()->payAmt());
    fa.text = amount;
    fa.hintText = amount;
    // The cash tab has its own keypad below the field, so the field must not open a second one.
    fa.isShowCustomNumberKeyboard = false;
    fa.autofocus = false;
    fa.showClear = false;
    fa.focusResponderOfText = FocusResponderOfText::clean;
    fa.whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatOriginText;
    fa.textSet = TextSet::normal(QString(), {.fontSize = IFontSize::s24});
    fa.hintSet = TextSet::normal(QString(), {.color = IColors::c_text_hint(), .fontSize = IFontSize::s24});
    QPointer<CollectMoneyLogic> logic = controller();
    // Typing stores the amount and recalculates the difference; the change of diffAmt then reaches
    // _refreshChange through the signal connected in the constructor. payAmt has to be set first,
    // or the difference would be worked out from the previous amount.
    const auto typed = [logic](const QString &text) {
        if (!logic)
            return;
        logic->payAmt = collectViewNumber(text);
        logic->recalculateDiffAmt();
    };
    fa.textDidChange = typed;
    // Enter commits the field before its submit arrives: an emptied field then shows the amount it
    // got back, and that shown amount is what is charged, not the empty text it held before.
    fa.textSubmitted = [this, typed](const QString &text) { typed(_cashEditor ? _cashEditor->text() : text); };
    fa.focusStatusCallback = [this](bool has, const QString &text) {
        // The callback can also come when there is no current field, before it is assigned or
        // after a rebuild has dropped it, hence the three checks.
        if (!controller() || !_cashField || !_cashEditor)
            return;
        if (has) {
            _cashBuffer.clear(); // the field empties itself
        } else {
            // On leaving the field the text goes to the controller and comes back formatted, so
            // what is shown is the amount that is stored.
            controller()->payAmt = collectViewNumber(text);
            controller()->recalculateDiffAmt();
            _cashEditor->setValue(collectViewAmt(controller()->payAmt()));
        }
    };
    fa.didCreateController = [this](ITextController *c) { _cashEditor = c; };
    _cashField = new INumberTextField(fa);
    _cashField->setObjectName(QStringLiteral("collectCashField"));
    _cashField->setFixedWidth(260);
    row->addWidget(_cashField);
    row->addSpacing(24);
    _changeLabel = collectLabel(QString(), 20, IColors::c_text_black(), 500);
    _changeLabel->setObjectName(QStringLiteral("collectChange"));
    row->addWidget(_changeLabel);
    row->addStretch(1);
    // Fills the new label at once: diffAmt signals changes, and its present value may have been
    // set long before this body.
    _refreshChange();
    return box;
}

QWidget *HDCollectMoneyView::_layoutCashCashierView()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(_layoutPayAmt());

    INumberKeyboardViewArgs ka;
    ka.sureText = QStringLiteral("确认\n收款");
    ka.isShowQuickAddNumber = true;
    ka.itemWidth = 100;
    ka.itemHeight = 62;
    // A quick-add amount is sent as "q" followed by its whole number, so 50 becomes "q50". That
    // lets all keypad buttons go through tapCashKey, which cuts the "q" off again.
    ka.quickAddCallback = [this](double a) { tapCashKey(QStringLiteral("q") + QString::number(int(a))); };
    auto *kb = new INumberKeyboardView([this] { tapCashKey(QStringLiteral("clear")); }, [this] { tapCashKey(QStringLiteral("sure")); },
                                       [this](const QString &k) { tapCashKey(k); }, [this] { tapCashKey(QStringLiteral("delete")); }, ka);
    kb->setObjectName(QStringLiteral("collectCashKeyboard"));
    col->addWidget(kb, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return w;
}

void HDCollectMoneyView::_refreshChange()
{
    if (!_changeLabel || !controller())
        return;
    _changeLabel->setText(changeText());
}

QString HDCollectMoneyView::changeText() const
{
    if (!controller())
        return QString();
    const double diff = controller()->diffAmt();
    // A difference of zero or more is change, a negative one is still to be collected and is shown
    // without its sign: 20 reads as change of 20, -30 as 30 to collect. The tolerance keeps a tiny
    // negative rounding remainder from being shown as money owed.
    if (diff >= -INumber::kTolerance)
        return QStringLiteral("找零：") + kCollectSign + QStringLiteral(" ") + collectViewAmt(diff);
    return QStringLiteral("待收：") + kCollectSign + QStringLiteral(" ") + collectViewAmt(-diff);
}

QString HDCollectMoneyView::cashFieldText() const { return _cashEditor ? _cashEditor->text() : QString(); }

// Handles one keypad button. _cashBuffer is the amount typed on the keypad so far and _lastAction
// tells whether digits or quick-add produced it. Each button except "sure" changes the buffer and
// the field, then passes the amount to the controller so that the change line follows.
void HDCollectMoneyView::tapCashKey(const QString &id)
{
    if (!controller() || !_cashEditor)
        return;
    CollectMoneyLogic *c = controller();
    if (id == QLatin1String("sure")) {
        IKeyboard::hide();
        // With nothing typed on the keypad the field's own text is charged, so pressing the button
        // straight away collects the amount the field was opened with. Amount and difference are
        // updated before doCashPay, which takes no amount of its own.
        c->payAmt = collectViewNumber(_cashBuffer.isEmpty() ? _cashEditor->text() : _cashBuffer);
        c->recalculateDiffAmt();
        c->doCashPay();
        return;
    }
    if (id == QLatin1String("delete")) {
        _cashBuffer = INumberInputDispatcher::manualDelete(_cashEditor, _cashBuffer);
    } else if (id == QLatin1String("clear")) {
        INumberInputDispatcher::clear(_cashEditor);
        _cashBuffer.clear();
    } else if (id.startsWith(QLatin1Char('q'))) {
        // Quick-add buttons pressed in a row add up, while typed digits are dropped first. "q50"
        // then "q20" gives 70; "3" then "q20" gives 20, not 23.
        if (_lastAction != QLatin1String("quickAdd"))
            _cashBuffer.clear();
        const double sum = collectViewNumber(_cashBuffer) + id.mid(1).toDouble();
        _cashBuffer = collectViewAmt(sum);
        _cashEditor->setValue(_cashBuffer);
        _lastAction = QStringLiteral("quickAdd");
    } else {
        // The counterpart for digits: after a quick-add the next digit starts over, so 70 followed
        // by "5" becomes 5 and not 705. Delete and clear leave _lastAction alone, so digits typed
        // after a delete continue the same number.
        if (_lastAction != QLatin1String("insertText"))
            _cashBuffer.clear();
        _cashBuffer = INumberInputDispatcher::insertText(_cashEditor, id, _cashBuffer, &_cashField->effectiveFormatter());
        _lastAction = QStringLiteral("insertText");
    }
    // An emptied buffer counts as nothing received, so the line below the total switches to the
    // rest still to collect.
    c->payAmt = _cashBuffer.isEmpty() ? 0.0 : collectViewNumber(_cashBuffer);
    c->recalculateDiffAmt();
}

// --- tab 2: recorded account -----------------------------------------------------------------

QWidget *HDCollectMoneyView::_buildBtn(int index)
{
    static const struct {
        const char *label;
        const char *icon;
        quint32 argb;
    } accts[] = {{"微信收款", "icon_cashier_wechat", 0xFF1ECC5B},
                 {"支付宝收款", "icon_cashier_alipay", 0xFF36AAF4},
                 {"银行卡收款", "icon_cashier_card", 0xFF1ECCE0}};
    // The index is not checked and must be 0 to 2; _layoutRecordCashierView passes exactly these.
    // A new account needs a row in the table, a plain and a "_checked" icon, and a larger loop
    // there.
    const auto &a = accts[index];
    const bool chosen = controller()->recordAcctIndex() == index;
    const QColor color = IColors::fromHexARGB(a.argb);
    IImageArgs ia;
    ia.fileFormat = IFileFormat::svg;
    ia.size = QSizeF(32, 32);
    auto *icon = IImage::assetSvg(QString::fromLatin1(a.icon) + (chosen ? QStringLiteral("_checked") : QString()), ia);
    icon->setFixedSize(32, 32);
    ICustomButtonArgs b;
    b.text = QString::fromUtf8(a.label);
    b.icon = icon;
    b.spacing = 10;
    // The account's colour is used for the border in both states and for the fill when chosen,
    // where the text turns white and the icon changes to its "_checked" picture.
    b.backgroundColors = {chosen ? color : QColor(Qt::white)};
    b.borderColor = color;
    b.textStyleSet = TextSet::normal(QString(), {.color = chosen ? QColor(Qt::white) : IColors::c_text_black(), .fontSize = IFontSize::s18});
    b.height = 64;
    b.radius = 8;
    b.onTap = [this, index] { tapRecordAcct(index); };
    auto *btn = new ICustomButton(b);
    btn->setObjectName(QStringLiteral("collectRecord%1").arg(index));
    return btn;
}

QWidget *HDCollectMoneyView::_layoutRecordCashierView()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setSpacing(24);
    col->addWidget(collectLabel(iTr(QStringLiteral("请选择下方收款账户")), 18));
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    for (int i = 0; i < 3; ++i)
        row->addWidget(_buildBtn(i));
    col->addLayout(row);
    col->addStretch(1);
    QPointer<CollectMoneyLogic> logic = controller();
    col->addWidget(_layoutConfirmButton([logic] {
        if (logic)
            logic->doPayRecord();
    }));
    return w;
}

void HDCollectMoneyView::tapRecordAcct(int index)
{
    if (!controller())
        return;
    controller()->recordAcctIndex = index;
    // The choice is not announced by a signal the panel listens to, so the body is rebuilt here to
    // repaint all three buttons.
    _rebuild();
}

QWidget *HDCollectMoneyView::_layoutConfirmButton(std::function<void()> onTap)
{
    return collectButton(QStringLiteral("确定"), std::move(onTap), true, QStringLiteral("collectConfirm"));
}

void HDCollectMoneyView::tapConfirm()
{
    if (!controller())
        return;
    // Must call the same operations as the confirm buttons of the tabs. The scan tab and the cash
    // tab have no such button, the first being driven by the scanner and the second by the
    // keypad's "sure", so they do nothing here.
    switch (controller()->currentTabIndex()) {
    case 2: controller()->doPayRecord(); break;
    case 3: controller()->doBalancePay(); break;
    case 4: controller()->doComposePay(); break;
    default: break;
    }
}

// --- tab 3: stored value ---------------------------------------------------------------------

QWidget *HDCollectMoneyView::_layoutBalanceCashierView()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setSpacing(16);
    const double prepaid = controller()->sale().base.prepaid_amt;
    auto *row = new QHBoxLayout;
    row->addWidget(collectLabel(QStringLiteral("可抵扣余额：") + kCollectSign, 20));
    row->addWidget(collectLabel(collectViewAmt(prepaid), 32, IColors::c_main_default(), 600));
    row->addStretch(1);
    col->addLayout(row);
    // What the member keeps after this sale: with a balance of 100 and 30 used for the sale, 70 is
    // shown.
    col->addWidget(collectLabel(QStringLiteral("剩余余额：") + kCollectSign + collectViewAmt(controller()->memberBalance() - prepaid), 18,
                                IColors::c_text_gray()));
    col->addStretch(1);
    QPointer<CollectMoneyLogic> logic = controller();
    col->addWidget(_layoutConfirmButton([logic] {
        if (logic)
            logic->doBalancePay();
    }));
    return w;
}

// --- tab 4: combined -------------------------------------------------------------------------

QWidget *HDCollectMoneyView::_layoutComposePayWay(const ComposePayWay &way)
{
    // The type is copied into the handler. A reference to the way could point to a changed or
    // vanished list entry by the time the tile is tapped.
    auto *tile = new CollectComposeTile(iTr(way.title), way.checked, [this, type = way.collectMoneyType] { tapComposeWay(type); });
    tile->setObjectName(QStringLiteral("collectWay_") + enumName(way.collectMoneyType));
    return tile;
}

QWidget *HDCollectMoneyView::_layoutComposePayAmt(const ComposePayWay &way)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    QString title = iTr(way.title);
    if (way.collectMoneyType == CollectMoneyType::balance)
        title += QStringLiteral("可用余额") + collectViewAmt(controller()->memberBalance());
    col->addWidget(collectLabel(title, 16));
    INumberTextFieldArgs fa;
    fa.text = collectViewAmt(way.payRecord.amt);
    fa.hintText = QStringLiteral("0.00");
    fa.prefix = collectLabel(kCollectSign, 20, IColors::c_text_black(), 500);
    fa.prefixWidth = 28;
    fa.sureText = QStringLiteral("确认\n收款");
    fa.isShowCustomNumberKeyboard = true;
    fa.focusResponderOfText = FocusResponderOfText::clean;
    fa.whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatLastInput;
    fa.textSet = TextSet::normal(QString(), {.fontSize = IFontSize::s20});
    const CollectMoneyType type = way.collectMoneyType;
    const auto typed = [this, type](const QString &text) { typeComposeAmount(type, text); };
    fa.textDidChange = typed;
    fa.textSubmitted = typed;
    // Registers the field under its payment type twice: as an editor this view reads and writes,
    // and as a sink through which the controller can set the amount of any checked way. The sink
    // holds a guarded pointer, so writing to a field that has been deleted does nothing.
    fa.didCreateController = [this, type](ITextController *c) {
        _composeEditors[type] = c;
        QPointer<ITextController> editor(c);
        _composeSinks[type] = [editor](const QString &text) {
            if (editor)
                editor->setValue(text);
        };
    };
    auto *field = new INumberTextField(fa);
    field->setObjectName(QStringLiteral("collectAmt_") + enumName(type));
    // On losing focus while empty the field formats its last input, so the starting amount is
    // recorded as that input before anyone has typed.
    field->lastInputText = fa.text;
    col->addWidget(field);
    return box;
}

QWidget *HDCollectMoneyView::_layoutComposeCashierView()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setSpacing(16);
    col->addWidget(collectLabel(QStringLiteral("支持2种收款方式"), 16, IColors::c_text_gray()));
    const bool walkIn = controller()->sale().base.company_is_sys == 1;
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // Two passes over the same list: first a tile for each way, without stored value when no
    // member is chosen, then an amount field for each checked one. The equal stretch gives the
    // fields the same width.
    for (const ComposePayWay &way : controller()->composePayWays())
        if (!(walkIn && way.collectMoneyType == CollectMoneyType::balance))
            tiles->addWidget(_layoutComposePayWay(way));
    tiles->addStretch(1);
    col->addLayout(tiles);
    auto *amts = new QHBoxLayout;
    amts->setSpacing(24);
    for (const ComposePayWay &way : controller()->composePayWays())
        if (way.checked)
            amts->addWidget(_layoutComposePayAmt(way), 1);
    col->addLayout(amts);
    col->addStretch(1);
    QPointer<CollectMoneyLogic> logic = controller();
    col->addWidget(_layoutConfirmButton([logic] {
        if (logic)
            logic->doComposePay();
    }));
    return w;
}

void HDCollectMoneyView::tapComposeWay(CollectMoneyType type)
{
    if (!controller())
        return;
    for (const ComposePayWay &w : controller()->composePayWays())
        if (w.collectMoneyType == type) {
            controller()->updateComposePayWayStatus(w);
            // Leaves the loop right after the update, because the controller may have changed the
            // ways being walked.
            return;
        }
}

void HDCollectMoneyView::typeComposeAmount(CollectMoneyType type, const QString &text)
{
    if (!controller())
        return;
    const auto editor = _composeEditors.find(type);
    // Usually the call comes from the field itself and the text already matches; writing it back
    // would disturb the cashier's typing. The field is set when the text comes from elsewhere. The
    // controller then gets the amount along with all sinks, so it can adjust the other field too.
    if (editor != _composeEditors.end() && editor->second && editor->second->text() != text)
        editor->second->setValue(text);
    controller()->updateComposePayAmt(type, _composeSinks, collectViewNumber(text));
}

QString HDCollectMoneyView::composeFieldText(CollectMoneyType type) const
{
    const auto it = _composeEditors.find(type);
    return it == _composeEditors.end() || !it->second ? QString() : it->second->text();
}

// Lists the checked ways with their amounts, so the cashier sees how the total is split, above the
// same scan view as tab 0. Without a merchant that view is the application page.
QWidget *HDCollectMoneyView::_layoutComposeScanPayView()
{
    auto *card = new CashierViewKit::RoundedCard(Qt::white, kCollectRadius);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(8);
    for (const ComposePayWay &way : controller()->composePayWays()) {
        if (!way.checked)
            continue;
        auto *row = new QHBoxLayout;
        row->addWidget(collectLabel(iTr(way.title), 18));
        row->addWidget(collectLabel(kCollectSign + collectViewAmt(way.payRecord.amt), 18, IColors::c_assist_orange(), 500));
        row->addStretch(1);
        col->addLayout(row);
    }
    col->addWidget(_layoutScanCashierView(), 1);
    return card;
}

// --- the wait and an unconfirmed payment -----------------------------------------------------

QWidget *HDCollectMoneyView::_layoutScanPayWaitView()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->addStretch(1);
    // The controller counts the wait down and decides its end; the box only shows the seconds.
    col->addWidget(new HdScanPayTimerView(&controller()->scanPayWaitSeconds), 0, Qt::AlignCenter);
    // Twice as much stretch below as above puts the timer box a third of the way down the free
    // height.
    col->addStretch(2);
    return w;
}

QWidget *HDCollectMoneyView::_layoutUnconfirmedView()
{
    auto *card = new CashierViewKit::RoundedCard(Qt::white, kCollectRadius);
    card->setObjectName(QStringLiteral("collectUnconfirmed"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(32, 32, 32, 32);
    col->setSpacing(20);
    col->addStretch(1);
    IImageArgs ia;
    ia.fileFormat = IFileFormat::svg;
    ia.size = QSizeF(64, 64);
    auto *icon = IImage::assetSvg(QStringLiteral("icon_warning"), ia);
    icon->setFixedSize(64, 64);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    // A fixed text stands in when the controller gives no message, so the warning is not left
    // blank.
    const QString message = controller()->scanPayMessage().isEmpty() ? QStringLiteral("支付结果未确认，请查询或改用其他方式收款")
                                                               : controller()->scanPayMessage();
    auto *msg = collectLabel(iTr(message), 20, IColors::c_assist_orange(), 500);
    msg->setObjectName(QStringLiteral("collectUnconfirmedText"));
    msg->setAlignment(Qt::AlignCenter);
    msg->setWordWrap(true);
    col->addWidget(msg);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(collectButton(QStringLiteral("其他方式收款"), [this] { tapOtherWay(); }, false, QStringLiteral("collectOtherWay")));
    row->addWidget(collectButton(QStringLiteral("重新查询"), [this] { tapQueryAgain(); }, true, QStringLiteral("collectQueryAgain")));
    col->addLayout(row);
    col->addStretch(1);
    return card;
}

void HDCollectMoneyView::tapQueryAgain()
{
    if (controller())
        controller()->queryScanPayAgain();
}

// This changes the view and not the payment: the phase stays uncertain and _rebuild merely passes
// over that case, normally down to the tabs. The choice lasts until the phase next turns
// uncertain.
void HDCollectMoneyView::tapOtherWay()
{
    _otherWay = true;
    _rebuild();
}

// Collects the text of the labels in the body, one per line and without tags. The captions of the
// tabs and of the combined-payment tiles are painted directly, so they do not appear here.
QString HDCollectMoneyView::shownTexts() const
{
    QStringList out;
    if (_body)
        for (const QLabel *l : _body->findChildren<QLabel *>()) {
            QString t = l->text();
            t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            if (!t.isEmpty())
                out << t;
        }
    return out.join(QLatin1Char('\n'));
}

// Opens the panel and returns its route, or nullptr when the alert could not be shown. The given
// callback is handed to the alert as its onClosed.
Route *HDCollectMoneyView::show(std::function<void()> closed)
{
    auto *view = new HDCollectMoneyView;
    QPointer<HDCollectMoneyView> self(view);
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    a.onClosed = std::move(closed);
    Route *route = iShowCommonAlert(view, a);
    if (!route)
        return nullptr;
    // A tap outside goes through close() and not through backAction, so it can take the panel away
    // during a scan payment as well. The guarded pointer covers a tap that arrives when the view
    // is already deleted.
    if (auto *layer = qobject_cast<ICommonAlertLayer *>(route->widget()))
        layer->onOutsideTap = [self] {
            IKeyboard::hide();
            if (self)
                self->close();
        };
    return route;
}
