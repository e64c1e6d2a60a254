/*
 * Shows the phone's collect-money page and passes what the user does on to CollectMoneyLogic,
 * which keeps the payment state and carries out the payments. The page holds no payment state
 * beyond the cash text being typed. Changes to the logic's tab, mode or merchant values run
 * rebuild(), which throws away the content and builds the waiting, combined-scan, credit or normal
 * view again. Changes to the paid amount or the difference redraw just the change cell, so the
 * cash field survives while it is being typed into. Taps, camera codes and cash keys write to the
 * logic first and then call its pay methods.
 */
#include "ui/pages/cashier/mobile/mobile_collect_money_page.h"

#include "common/style/i_size.h"
#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/size_adapt.h"
#include "common/utils/i_keyboard.h"
#include "ui/view/router/navigator_view.h"
#include "ui/view/base/back_guard.h"
#include "ui/view/base/base_page.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_number_input_dispatcher.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/cashier/common/view/cashier_view_kit.h"
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Amounts on this page are formatted here with the same precision argument of 2, so the header,
// cash field, change cell and balance texts agree with each other.
QString collectMobileAmt(double v) { return INumber::formatDoubleNumber(2, v); }
// The text is trimmed and wrapped as a JSON string because the checker takes a Json value; amounts
// read back from the field or the key buffer go through here.
double collectMobileNumber(const QString &t) { return Check::checkDoubleValue(Json(t.trimmed().toStdString())); }

// The name serves twice, as the object name and as the stylesheet's # selector, so it must be a
// valid selector identifier. The selector keeps the background off the child label, which gets its
// own QLabel rule.
MobileTapLabel *collectMobileButton(const QString &text, const QString &name, std::function<void()> onTap, QWidget *parent)
{
    auto *b = new MobileTapLabel(text, std::move(onTap), parent);
    b->setObjectName(name);
    // Qt does not paint a stylesheet background on a custom QWidget subclass unless this attribute
    // is set.
    b->setAttribute(Qt::WA_StyledBackground);
    b->setFixedHeight(48);
    b->label()->setAlignment(Qt::AlignCenter);
    b->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 6px; } QLabel { color: white; font-size: 16px; }")
                         .arg(name, IColors::c_main_default().name()));
    return b;
}

} // namespace

// Builds the fixed frame once: navigation bar, key handler and back guard around an empty _body
// layout. The changing part is left to rebuild(), so _body has to exist before the last line runs.
MobileCollectMoneyPage::MobileCollectMoneyPage(QWidget *parent) : BaseStateless(QString(), parent)
{
    setObjectName(QStringLiteral("MobileCollectMoneyPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    CollectMoneyLogic *c = controller();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs nb;
    nb.titleText = QStringLiteral("收款");
    nb.radius = 0;
    nb.tailCallback = [](const QString &tag) { MineLogUtil::log(QStringLiteral("tag tag: ") + tag); };
    col->addWidget(IAppBar::navigationBar([this](const QString &) { backAction(); }, nb, inner));
    _body = new QVBoxLayout;
    _body->setContentsMargins(0, 0, 0, 0);
    col->addLayout(_body, 1);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::cashierCollectMoney;
    // The callback holds a guarded pointer, so a code read after the logic is gone is dropped
    // instead of reaching a dead object.
    QPointer<CollectMoneyLogic> lp(c);
    // Codes arriving as key input go straight to the logic's own handler; codes from the camera
    // take the other path, through onCameraCode.
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    ka.isDisableFocusKeys = false;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The white page sits in the bottom safe area, its shadow cast upwards.
    auto *safe = new ISafeArea(inner, {.backgroundColor = QColor(Qt::white)});
    outer->addWidget(new IKeyEventHandler(safe, ka, this));
    // A system back takes the page's own back action (refused while a scan payment waits).
    BackGuard::install(this, [this] { backAction(); });
    if (c) {
        // At once: the amount and the payment code are typed into the fields built here, and a later rebuild would take keys typed before it.
        connect(c, &BaseController::rebuild, this, &MobileCollectMoneyPage::rebuild);
        // These values decide which view is built or what it contains, so a change in one of them
        // replaces the whole content.
        for (RxBase *rx : std::initializer_list<RxBase *>{&c->currentTabIndex, &c->isShowOweRecord, &c->isShowComposeScan,
                                                          &c->isScanPayWaiting, &c->hasMerchant, &c->recordAcctIndex})
            connect(rx, &RxBase::changed, this, &MobileCollectMoneyPage::rebuild);
        // The two amounts change with each cash key. They refresh the change cell alone, since a
        // full rebuild would recreate the field and keyboard in the middle of typing.
        connect(&c->payAmt, &RxBase::changed, this, &MobileCollectMoneyPage::refreshChange);
        connect(&c->diffAmt, &RxBase::changed, this, &MobileCollectMoneyPage::refreshChange);
    }
    // Runs without a logic too; the page then gets an empty content widget below the bar.
    rebuild();
}

CollectMoneyLogic *MobileCollectMoneyPage::logic() const { return controller(); }

// Gives -1 when there is no logic or when the current index is not among the tabs offered. _tabs
// is filled by buildNormal, so before the first normal view the answer is -1, and in the other
// views it reflects the last normal one.
int MobileCollectMoneyPage::selectedTab() const
{
    const CollectMoneyLogic *c = logic();
    return c && _tabs.contains(c->currentTabIndex()) ? c->currentTabIndex() : -1;
}

// Replaces the content with the view that fits the logic's state. The first match wins: waiting
// for a scan payment, then combined scan, then credit confirmation, then the normal tabs.
// _bodyKind records which one was built.
void MobileCollectMoneyPage::rebuild()
{
    CollectMoneyLogic *c = logic();
    if (_content) {
        // The old content is hidden at once and deleted later, because a rebuild can start inside
        // a tap on one of its own children; deleting it here would destroy the widget whose
        // handler is still running.
        _content->hide();
        _content->deleteLater();
    }
    // A rebuild while the cash tab stays up keeps what was typed; entering the tab starts afresh.
    _cashWasShown = _cashField != nullptr;
    // The typed text has to be read before the pointers below are cleared. _cashField is non-null
    // just when the previous build was the cash tab, which makes it the test for "stays up".
    _cashKeptText = _cashWasShown && _textController ? _textController->text() : QString();
    // These point into the discarded content. Clearing them makes the key, focus and resize
    // handlers do nothing unless the cash tab is built again.
    _scan = nullptr;
    _cashField = nullptr;
    _textController = nullptr;
    // The builders parent their widgets to _content, so it must be the new widget before one of
    // them is called.
    _content = new QWidget(this);
    _body->addWidget(_content);
    auto *col = new QVBoxLayout(_content);
    col->setContentsMargins(0, 0, 0, 0);
    if (!c) {
        _bodyKind = QStringLiteral("normal");
        return;
    }
    // Checked first, so a running wait hides the other views even if their flags are still set.
    if (c->isScanPayWaiting()) {
        _bodyKind = QStringLiteral("wait");
        col->addWidget(buildHeader(QStringLiteral("实收"), false));
        col->addStretch(1);
        // The controller counts the wait down and decides its end; the box only shows the seconds.
        col->addWidget(new HdScanPayTimerView(&c->scanPayWaitSeconds, _content), 0, Qt::AlignCenter);
        col->addStretch(2);
        return;
    }
    if (c->isShowComposeScan()) {
        _bodyKind = QStringLiteral("composeScan");
        col->addWidget(buildHeader(QStringLiteral("实收"), false));
        auto *ways = new QVBoxLayout;
        ways->setContentsMargins(16, 0, 16, 8);
        // Lists the ways ticked for the combined payment with the amount of each; unticked ones
        // are skipped.
        for (const ComposePayWay &way : c->composePayWays()) {
            if (!way.checked)
                continue;
            auto *row = new QHBoxLayout;
            row->addWidget(mobileLabel(iTr(way.title), 16, IColors::c_text_black(), false, _content));
            row->addWidget(mobileLabel(QStringLiteral("￥") + collectMobileAmt(way.payRecord.amt), 16, IColors::c_assist_orange(), true,
                                       _content));
            row->addStretch(1);
            ways->addLayout(row);
        }
        col->addLayout(ways);
        // Gives the camera, or the apply view when there is no merchant; the stretch lets it take
        // the height left below the list.
        col->addWidget(buildScanOrApply(true), 1);
        return;
    }
    if (c->isShowOweRecord()) {
        _bodyKind = QStringLiteral("owe");
        col->addWidget(buildHeader(QStringLiteral("应收"), false));
        auto *box = new QVBoxLayout;
        box->setContentsMargins(16, 8, 16, 24);
        box->setSpacing(8);
        const SaleBase &b = c->sale().base;
        box->addWidget(mobileLabel(QStringLiteral("请确认赊账信息"), 18, IColors::c_text_black(), true, _content));
        box->addWidget(mobileLabel(QStringLiteral("赊账金额: ￥") + collectMobileAmt(c->totalAmt()), 15, IColors::c_text_black(), false,
                                   _content));
        box->addWidget(mobileLabel(QStringLiteral("会员信息：") + b.company_name + QStringLiteral(" ") + b.company_phone, 15,
                                   IColors::c_text_black(), false, _content));
        box->addStretch();
        auto *row = new QHBoxLayout;
        QPointer<CollectMoneyLogic> lp(c);
        row->addWidget(collectMobileButton(iTr(QStringLiteral("取消")), QStringLiteral("mobileCollectOweCancel"), [lp] {
            // isShowOweRecord is one of the watched values, so clearing it is enough to bring the
            // normal tabs back through rebuild().
            if (lp)
                lp->isShowOweRecord = false;
        }, _content), 1);
        row->addWidget(collectMobileButton(iTr(QStringLiteral("确认")), QStringLiteral("mobileCollectOweSure"), [lp] {
            if (lp)
                lp->doOweRecord();
        }, _content), 1);
        box->addLayout(row);
        col->addLayout(box, 1);
        return;
    }
    _bodyKind = QStringLiteral("normal");
    col->addWidget(buildNormal(), 1);
}

// The amount header: the title and ": " in black, the total in orange; the credit button beside it
// unless a saved sale is being settled.
QWidget *MobileCollectMoneyPage::buildHeader(const QString &title, bool withOwe)
{
    // The logic is used without a null check, so this may be called just after rebuild() has ruled
    // out a missing one. The same holds for the other build methods.
    CollectMoneyLogic *c = logic();
    auto *w = new QWidget(_content);
    auto *head = new QHBoxLayout(w);
    head->setContentsMargins(16, 16, 16, 16);
    auto *due = mobileLabel(QString(), 20, IColors::c_text_black(), true, w);
    // The text is made of coloured pieces, so the label is set to rich text explicitly instead of
    // leaving Qt to detect it.
    due->setTextFormat(Qt::RichText);
    due->setText(CashierViewKit::colored(iTr(title) + QStringLiteral(": "), IColors::c_text_black()) +
                 CashierViewKit::colored(QStringLiteral("￥") + collectMobileAmt(c->totalAmt()), IColors::c_assist_orange()));
    due->setObjectName(QStringLiteral("mobileCollectDue"));
    head->addWidget(due);
    head->addStretch();
    if (withOwe && !c->isSettle) {
        auto *owe = new MobileTapLabel(iTr(QStringLiteral("赊账")), [this] { tapOwe(); }, w);
        owe->setObjectName(QStringLiteral("mobileCollectOwe"));
        owe->label()->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_main_default().name()));
        head->addWidget(owe);
    }
    return w;
}

// Builds the header, the tab strip and the body of the current tab. Tapping a tab does not touch
// these widgets; the logic changes its index and the strip is built anew with the new one
// highlighted.
QWidget *MobileCollectMoneyPage::buildNormal()
{
    CollectMoneyLogic *c = logic();
    auto *w = new QWidget(_content);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(buildHeader(QStringLiteral("应收"), true));

    // The stored-value tab, 3, is offered when the sale's customer is not the system one
    // (company_is_sys 1), for which tapOwe asks the user to choose a member first.
    _tabs = {0, 1, 2};
    if (c->sale().base.company_is_sys != 1)
        _tabs << 3;
    // Both arrays are indexed by tab number, so their order must match the cases of the switch
    // below.
    static const char *names[] = {"扫码", "现金", "记账", "储值余额"};
    static const char *icons[] = {"icon_cashier_scan", "icon_cashier_cash", "icon_cashier_record", "icon_cashier_balance"};
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(8, 0, 8, 0);
    strip->setSpacing(4);
    for (int i : _tabs) {
        const bool on = c->currentTabIndex() == i;
        auto *tab = new MobileTapLabel(QString::fromUtf8(names[i]), [this, i] { tapTab(i); }, w);
        tab->setObjectName(QStringLiteral("mobileCollectTab%1").arg(i));
        tab->setAttribute(Qt::WA_StyledBackground);
        tab->setFixedHeight(44);
        tab->label()->setAlignment(Qt::AlignCenter);
        auto *icon = new QLabel(tab);
        icon->setObjectName(QStringLiteral("mobileCollectTabIcon"));
        icon->setPixmap(IImage::renderedSvg(QString::fromUtf8(icons[i]), QSize(20, 20)));
        // The cast relies on MobileTapLabel laying itself out in a QHBoxLayout; changing that
        // layout's type would break this and the tiles in buildRecord.
        auto *tabRow = static_cast<QHBoxLayout *>(tab->layout());
        // The inserts shift the label to the right. The row ends up as stretch, icon, 4 px gap,
        // label, stretch, which centres icon and text as a pair.
        tabRow->insertStretch(0, 1);
        tabRow->insertWidget(1, icon);
        tabRow->insertSpacing(2, 4);
        // Replaces the centring set above: with stretches on both sides, the text has to start
        // right beside the icon.
        tab->label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tabRow->addStretch(1);
        tab->setStyleSheet(QStringLiteral("#mobileCollectTab%1 { background: %2; border-top-left-radius: 6px; border-top-right-radius: 6px; }")
                               .arg(i)
                               .arg(on ? QStringLiteral("white") : IColors::c_background().name()));
        strip->addWidget(tab, 1);
    }
    col->addLayout(strip);
    QWidget *body = nullptr;
    // Tab 3 is checked against _tabs again because the index could be 3 for a sale that does not
    // offer it; the area below the strip is then left empty.
    switch (c->currentTabIndex()) {
    case 0: body = buildScanOrApply(false); break;
    case 1: body = buildCash(); break;
    case 2: body = buildRecord(); break;
    case 3: body = _tabs.contains(3) ? buildBalance() : nullptr; break;
    default: break; // no combined payment here: the content stays empty
    }
    if (body)
        col->addWidget(body, 1);
    else
        col->addStretch(1);
    return w;
}

// Shows the camera when a payment merchant exists, otherwise the application view with its button.
// The compose flag changes just the scanner's object name; which payment a code starts is decided
// in onCameraCode from the logic's state.
QWidget *MobileCollectMoneyPage::buildScanOrApply(bool compose)
{
    CollectMoneyLogic *c = logic();
    auto *w = new QWidget(_content);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    // hasMerchant is watched by the page, so the camera replaces the application view once it
    // turns true.
    if (c->hasMerchant()) {
        IScanCodeViewArgs a;
        a.scanMode = ScanMode::single;
        a.showBackButton = true;
        // The scanner may report a code after the page has gone, so the callback checks a guarded
        // pointer first.
        QPointer<MobileCollectMoneyPage> self(this);
        a.scanCallback = [self](const QString &code) {
            if (self)
                self->onCameraCode(code);
        };
        _scan = new IScanCodeView(std::move(a), w);
        _scan->setObjectName(compose ? QStringLiteral("mobileCollectComposeScan") : QStringLiteral("mobileCollectScan"));
        col->addWidget(_scan, 1);
        return w;
    }
    col->setContentsMargins(16, 16, 16, 24);
    auto *apply = new OnlineAcctApplyView(false, QString(), w);
    col->addWidget(apply);
    col->addStretch();
    QPointer<CollectMoneyLogic> lp(c);
    col->addWidget(collectMobileButton(QStringLiteral("前往开通"), QStringLiteral("mobileCollectApply"), [lp] {
        if (!lp)
            return;
        // The right to add an online account is checked at the tap, so a user without it still
        // sees the button but gets the no-permission toast.
        if (AuthSetting::onlineAcctAdd())
            lp->gotoApplyForScanPay();
        else
            AuthOther::showNoPermissionToast();
    }, w));
    return w;
}

// Takes a code read by the camera. The code is stored before confirmCashier runs, and the payment
// type follows the view shown: compose in the combined scan, plain scan otherwise.
void MobileCollectMoneyPage::onCameraCode(const QString &code)
{
    CollectMoneyLogic *c = logic();
    if (!c || c->isSubmitting)
        return; // a read during a submission does nothing
    c->payAuthCode = code;
    c->confirmCashier(c->isShowComposeScan() ? CollectMoneyType::compose : CollectMoneyType::scan);
}

// Builds the amount field, the change cell and the number keyboard. The field's text, _buffer
// (what the keys have entered so far) and the logic's payAmt describe the same amount and are kept
// in step by tapCashKey.
QWidget *MobileCollectMoneyPage::buildCash()
{
    CollectMoneyLogic *c = logic();
    auto *w = new QWidget(_content);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 8);
    col->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->addWidget(mobileLabel(QStringLiteral("实收  (￥)"), 16, IColors::c_text_black(), false, w));
    INumberTextFieldArgs fa;
    // After a rebuild the typed text itself is put back, because formatting payAmt again could
    // alter a half-typed entry. On entering the tab the field starts from payAmt.
    fa.text = _cashWasShown ? _cashKeptText : collectMobileAmt(c->payAmt());
    fa.hintText = collectMobileAmt(c->payAmt());
    fa.textAlign = Qt::AlignRight;
    // The page's own keyboard enters the amount, so the system one is kept from covering it.
    fa.isShowCustomNumberKeyboard = true;
    fa.isShowSystemKeyboard = false;
    fa.textSet = TextSet::normal(QString(), {.color = IColors::c_assist_orange(), .fontSize = IFontSize::s24});
    fa.hintSet = TextSet::normal(QString(), {.color = IColors::c_assist_orange(Opa::p40), .fontSize = IFontSize::s24});
    fa.borderWidth = 0;
    QPointer<CollectMoneyLogic> lp(c);
    // Serves both editing and submitting: the field's text becomes payAmt, and the difference is
    // then worked out from it. That order matters, since the recalculation needs the new amount.
    const auto typed = [lp](const QString &text) {
        if (!lp)
            return;
        lp->payAmt = collectMobileNumber(text);
        lp->recalculateDiffAmt();
    };
    fa.textDidChange = typed;
    fa.textSubmitted = typed;
    fa.focusStatusCallback = [this](bool, const QString &) {
        // Gained or lost: the field shows the amount again and the buffer starts from it.
        if (CollectMoneyLogic *l = logic(); l && _textController) {
            _buffer = collectMobileAmt(l->payAmt());
            _textController->setValue(_buffer);
        }
    };
    // tapCashKey and the focus callback work through this controller, and both return early or
    // skip while it is still null.
    fa.didCreateController = [this](ITextController *t) { _textController = t; };
    _cashField = new INumberTextField(fa, w);
    _cashField->setObjectName(QStringLiteral("mobileCollectCashField"));
    row->addWidget(_cashField, 1);
    col->addLayout(row);
    // An empty _lastAction makes the first digit replace the preset amount: with 35 shown,
    // pressing 5 starts a new entry of 5, not 355. When the tab stayed up, buffer and action are
    // kept so typing goes on where it was.
    if (!_cashWasShown) {
        _buffer = collectMobileAmt(c->payAmt());
        _lastAction.clear();
    }
    _changeHolder = new QWidget(w);
    auto *change = new QVBoxLayout(_changeHolder);
    change->setContentsMargins(0, 0, 0, 0);
    col->addWidget(_changeHolder);
    // Needs _changeHolder with its layout in place, and fills it at once instead of waiting for
    // the next amount change.
    refreshChange();
    col->addStretch();
    INumberKeyboardViewArgs ka;
    ka.sureText = QStringLiteral("确认\n收款");
    ka.isShowQuickAddNumber = false;
    // Quick amounts travel as an id with a leading q, for example q50, which keeps them apart from
    // digit keys in tapCashKey. The cast drops a fractional part.
    ka.quickAddCallback = [this](double a) { tapCashKey(QStringLiteral("q") + QString::number(int(a))); };
    // Remembers the width the keys were sized for; resizeEvent compares against it to tell whether
    // they have to be made again.
    _keysBuiltForWidth = width();
    // Four keys and the keyboard's own margins (two per gap, five gaps) fill the tab's inner width.
    ka.itemWidth = qMax(1.0, (width() - 32 - 10 * SizeAdapt::iw(ISize::keyboard_small_margin_w)) / 4.0);
    ka.itemHeight = 56;
    auto *kb = new INumberKeyboardView([this] { tapCashKey(QStringLiteral("clear")); }, [this] { tapCashKey(QStringLiteral("sure")); },
                                       [this](const QString &k) { tapCashKey(k); }, [this] { tapCashKey(QStringLiteral("delete")); }, ka, w);
    kb->setObjectName(QStringLiteral("mobileCollectKeyboard"));
    col->addWidget(kb, 0, Qt::AlignHCenter);
    return w;
}

// The cash keys span the page's width: a page laid out or resized after they were made gets them
// made again at its new width (what was typed stays).
void MobileCollectMoneyPage::resizeEvent(QResizeEvent *e)
{
    BaseStateless::resizeEvent(e);
    // _cashField is null outside the cash tab, so a resize there costs nothing.
    if (_cashField && _keysBuiltForWidth != width()) {
        QPointer<MobileCollectMoneyPage> self(this);
        // The rebuild is put off to the event loop so that widgets are not replaced in the middle
        // of a resize.
        QTimer::singleShot(0, this, [self] {
            // Checked again because several resizes may queue several calls: the first rebuild
            // records the final width and the later ones find nothing to do. The user may also
            // have left the cash tab meanwhile.
            if (self && self->_cashField && self->_keysBuiltForWidth != self->width())
                self->rebuild();
        });
    }
}

// Recreates the cell under the cash field, which shows change to give back or money still owed,
// depending on the sign of the difference. It does nothing before the cash tab has made its
// holder.
void MobileCollectMoneyPage::refreshChange()
{
    CollectMoneyLogic *c = logic();
    if (!c || !_changeHolder)
        return;
    MineLogUtil::log(QStringLiteral("_layoutPayAmt------") + collectMobileAmt(c->payAmt()));
    const double diff = c->diffAmt();
    IOnlyShowTextCellArgs a;
    // A difference of 3 reads as change 3, and -5 as 5 still to collect, with the sign dropped.
    // The tolerance keeps a tiny negative rounding rest from turning an exact payment into an
    // outstanding one.
    a.title = diff >= -INumber::kTolerance ? QStringLiteral("找零  (￥)") : QStringLiteral("待收  (￥)");
    a.value = collectMobileAmt(diff >= -INumber::kTolerance ? diff : -diff);
    a.valueAlign = Qt::AlignRight;
    // Deleted at once, not later, so the old and new cells never share the layout. After a rebuild
    // this also removes the cell left in the discarded content.
    if (_changeCell)
        delete _changeCell.data();
    _changeCell = new IOnlyShowTextCell(a, _changeHolder);
    _changeCell->setObjectName(QStringLiteral("mobileCollectChange"));
    _changeHolder->layout()->addWidget(_changeCell);
}

QString MobileCollectMoneyPage::changeTitle() const { return _changeCell ? _changeCell->titleView()->plainText() : QString(); }
QString MobileCollectMoneyPage::changeValue() const { return _changeCell ? _changeCell->valueView()->plainText() : QString(); }
// Empty when the cash tab is not shown, as rebuild() has cleared the controller.
QString MobileCollectMoneyPage::cashFieldText() const { return _textController ? _textController->text() : QString(); }

// Handles one cash key by its id: sure, delete, clear, q plus a number for a quick amount, or else
// the text to insert. Except for sure, each branch updates the field and _buffer, and the shared
// end carries the result to payAmt and the difference.
void MobileCollectMoneyPage::tapCashKey(const QString &id)
{
    CollectMoneyLogic *c = logic();
    if (!c || !_textController || !_cashField)
        return;
    if (id == QLatin1String("sure")) {
        MineLogUtil::log(QStringLiteral("confirm"));
        IKeyboard::hide();
        c->payAmt = collectMobileNumber(_buffer.isEmpty() ? _textController->text() : _buffer);
        // The difference has to match the final amount before doCashPay runs.
        c->recalculateDiffAmt();
        c->doCashPay();
        return;
    }
    if (id == QLatin1String("delete")) {
        MineLogUtil::log(QStringLiteral("manualDelete"));
        // Delete and clear leave _lastAction alone, so after typing 1 and 2, a delete followed by
        // 5 goes on from the remaining text instead of starting over.
        _buffer = INumberInputDispatcher::manualDelete(_textController, _buffer);
    } else if (id == QLatin1String("clear")) {
        MineLogUtil::log(QStringLiteral("clear"));
        INumberInputDispatcher::clear(_textController);
        _buffer.clear();
    } else if (id.startsWith(QLatin1Char('q'))) {
        MineLogUtil::log(QStringLiteral("quickAddCallback"));
        // Quick amounts add up among themselves but not onto typed digits: q50 then q20 gives 70,
        // while q20 after typed digits starts from an emptied buffer.
        if (_lastAction != QLatin1String("quickAdd"))
            _buffer.clear();
        _buffer = collectMobileAmt(collectMobileNumber(_buffer) + id.mid(1).toDouble());
        _textController->setValue(_buffer);
        _lastAction = QStringLiteral("quickAdd");
    } else {
        MineLogUtil::log(QStringLiteral("insertText"));
        // The first digit after the preset amount or a quick amount starts a new number; further
        // digits are appended.
        if (_lastAction != QLatin1String("insertText"))
            _buffer.clear();
        // The field is set to the buffer first, so the insertion works on the same text in both,
        // including the case where the buffer was just emptied.
        _textController->setValue(_buffer);
        _buffer = INumberInputDispatcher::insertText(_textController, id, _buffer, &_cashField->effectiveFormatter());
        _lastAction = QStringLiteral("insertText");
    }
    // An emptied entry counts as 0, so the cell below shows what is then due. Assigning payAmt and
    // recalculating both reach refreshChange through the connections made in the constructor.
    c->payAmt = _buffer.isEmpty() ? 0.0 : collectMobileNumber(_buffer);
    c->recalculateDiffAmt();
}

// Records a payment that was received outside the app's own scan flow: the user picks one of three
// accounts and confirms. The choice lives in the logic, not in the tiles.
QWidget *MobileCollectMoneyPage::buildRecord()
{
    CollectMoneyLogic *c = logic();
    auto *w = new QWidget(_content);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    // The tiles look as on the desktop: the account's icon and colour, filled while chosen.
    static const struct {
        const char *label;
        const char *icon;
        quint32 argb;
    } accts[] = {{"微信收款", "icon_cashier_wechat", 0xFF1ECC5B},
                 {"支付宝收款", "icon_cashier_alipay", 0xFF36AAF4},
                 {"银行卡收款", "icon_cashier_card", 0xFF1ECCE0}};
    QPointer<CollectMoneyLogic> lp(c);
    // The position in the table is the value stored in recordAcctIndex, so reordering the entries
    // changes which account an index stands for.
    for (int i = 0; i < 3; ++i) {
        const bool chosen = c->recordAcctIndex() == i;
        const QColor color = IColors::fromHexARGB(accts[i].argb);
        auto *tile = new MobileTapLabel(QString::fromUtf8(accts[i].label), [lp, i] {
            // The tile does not restyle itself; the changed index triggers rebuild(), which draws
            // the tiles again with the new one filled.
            if (lp)
                lp->recordAcctIndex = i;
        }, w);
        tile->setObjectName(QStringLiteral("mobileCollectAcct%1").arg(i));
        tile->setAttribute(Qt::WA_StyledBackground);
        tile->setFixedHeight(52);
        tile->setProperty("chosen", chosen);
        auto *icon = new QLabel(tile);
        // The chosen tile uses a second drawing named with a suffix, such as
        // icon_cashier_wechat_checked, so each account needs both icons.
        icon->setPixmap(IImage::renderedSvg(QString::fromLatin1(accts[i].icon) + (chosen ? QStringLiteral("_checked") : QString()),
                                            QSize(28, 28)));
        auto *tileRow = static_cast<QHBoxLayout *>(tile->layout());
        tileRow->setContentsMargins(12, 0, 12, 0);
        tileRow->setSpacing(10);
        tileRow->insertWidget(0, icon);
        tile->setStyleSheet(QStringLiteral("#mobileCollectAcct%1 { background: %2; border: 1px solid %3; border-radius: 8px; } "
                                           "QLabel { color: %4; font-size: 16px; }")
                                .arg(i)
                                .arg(chosen ? color.name() : QStringLiteral("white"), color.name(),
                                     chosen ? QStringLiteral("white") : IColors::c_text_black().name()));
        col->addWidget(tile);
    }
    col->addStretch();
    col->addWidget(collectMobileButton(QStringLiteral("确认收款"), QStringLiteral("mobileCollectRecordSure"), [lp] {
        if (lp)
            lp->doPayRecord();
    }, w));
    return w;
}

// Shows how much of the member's stored value goes into this sale and what remains. Nothing is
// computed into the logic here; the button leaves the deduction to doBalancePay.
QWidget *MobileCollectMoneyPage::buildBalance()
{
    CollectMoneyLogic *c = logic();
    auto *w = new QWidget(_content);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(16);
    // As on the desktop: the amount taken from the stored value large in the main colour.
    const double prepaid = c->sale().base.prepaid_amt;
    auto *row = new QHBoxLayout;
    row->addWidget(CashierViewKit::label(QStringLiteral("可抵扣余额：￥"), 20, IColors::c_text_black(), 400, w));
    QLabel *taken = CashierViewKit::label(collectMobileAmt(prepaid), 32, IColors::c_main_default(), 600, w);
    taken->setObjectName(QStringLiteral("mobileCollectPrepaid"));
    row->addWidget(taken);
    row->addStretch(1);
    col->addLayout(row);
    // With a member balance of 100 and 30 taken for this sale, the remainder shown is 70.
    col->addWidget(CashierViewKit::label(QStringLiteral("剩余余额：￥") + collectMobileAmt(c->memberBalance() - prepaid), 18,
                                         IColors::c_text_gray(), 400, w));
    col->addStretch();
    QPointer<CollectMoneyLogic> lp(c);
    col->addWidget(collectMobileButton(QStringLiteral("确定"), QStringLiteral("mobileCollectBalanceSure"), [lp] {
        if (lp)
            lp->doBalancePay();
    }, w));
    return w;
}

// The page does not select the tab itself. The logic decides, and the strip follows when
// currentTabIndex changes.
void MobileCollectMoneyPage::tapTab(int index)
{
    if (CollectMoneyLogic *c = logic())
        c->switchType(index);
}

// Opens the credit confirmation. Settling a saved sale is refused here as well as in buildHeader,
// which leaves the button out in that case.
void MobileCollectMoneyPage::tapOwe()
{
    CollectMoneyLogic *c = logic();
    if (!c || c->isSettle)
        return;
    // Credit has to be owed by a chosen member, so the system customer gets a toast and the view
    // stays as it is.
    if (c->sale().base.company_is_sys == 1) {
        IToast::showToast(QStringLiteral("请先选择会员"));
        return;
    }
    c->isShowOweRecord = true;
}

// Shared by the bar's back button and the system back. A waiting scan payment blocks leaving, the
// combined scan closes just its own view, and otherwise the route is closed; the wait is tested
// first because it can run while the combined scan is open.
void MobileCollectMoneyPage::backAction()
{
    CollectMoneyLogic *c = logic();
    if (c && c->isScanPayWaiting()) {
        IToast::showToast(QStringLiteral("扫码支付中，无法返回"));
        return;
    }
    if (c && c->isShowComposeScan()) {
        c->closeComposeScanPayView();
        return;
    }
    mobileCloseRoute(this);
}
