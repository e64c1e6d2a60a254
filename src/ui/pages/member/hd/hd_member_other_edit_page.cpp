/*
 * Builds the desktop sheet that adjusts a member's points or takes a recharge or refund, and the
 * page that reads a customer's payment code. show() fills a controller with the member and the
 * operation, registers it and then opens the route; the page looks that controller up and picks
 * its fields by the operation. Typed text and taps on a way go into the controller, and its change
 * signals come back to refresh the gift field and the way buttons. The scan page closes first and
 * then hands the code to the same controller. The container, not the page, holds the controller,
 * so callbacks into it go through weak pointers.
 */
#include "ui/pages/member/hd/hd_member_other_edit_page.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/base/di_aside.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/member/common/member_other_edit_logic.h"
#include "ui/pages/member/common/member_send.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used for the sign's left margin and again in the prefix width, so changing it moves both
// together.
constexpr int kSheetSignInset = 10;

// The text is shown as passed, so callers translate it first. The colour is set through the
// palette, which lets a caller recolour the label later the same way, as the refund hint does.
QLabel *sheetLabel(const QString &text, int px, QWidget *parent, const QColor &color = IColors::c_text_title(), bool bold = false)
{
    auto *l = new QLabel(text, parent);
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// The decimals decide more than the input limit: 2 marks a money field and adds the ¥ sign, 0
// marks a points field and leaves it out. The title comes in untranslated and is translated here.
HDNormalInputCellArgs sheetAmountArgs(const QString &title, const QString &text, int decimals, std::function<void(const QString &)> changed,
                                      bool enabled)
{
    HDNormalInputCellArgs a;
    a.title = iTr(title);
    a.titlePosition = MarkPosition::top;
    a.text = text;
    a.inputFormatters = {std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = decimals, .integerLimit = 9})};
    if (decimals > 0) {
        // The sign keeps the field's inset from the border, and the amount a gap from the sign.
        QLabel *sign = sheetLabel(QStringLiteral("¥"), 14, nullptr);
        sign->setObjectName(QStringLiteral("amountSign"));
        sign->setContentsMargins(kSheetSignInset, 0, 0, 0);
        // The sign has no parent yet. It is owned only once a field takes it as its prefix, so
        // arguments made here must go on to a field.
        a.prefix = sign;
        // Measured with the label's own font, so it has to follow sheetLabel, which sets the size.
        // With a sign 8 pixels wide the prefix takes 10 + 8 + 6 = 24.
        a.prefixWidth = kSheetSignInset + sign->fontMetrics().horizontalAdvance(sign->text()) + 6;
    }
    a.cellStatus = enabled ? CellStatus::enable : CellStatus::disable;
    // Typing and submitting share one handler, so it can get the same text twice and must give the
    // same result both times.
    a.textDidChange = changed;
    a.textSubmitted = changed;
    a.margin = QMargins(0, 6, 0, 6);
    return a;
}

// The object name is the untranslated title, so finding a field by name does not depend on the
// display language.
HDNormalInputCell *sheetAmountField(const QString &title, const QString &text, int decimals, std::function<void(const QString &)> changed,
                                    QWidget *parent)
{
    auto *cell = new HDNormalInputCell(sheetAmountArgs(title, text, decimals, std::move(changed), true), parent);
    cell->setObjectName(title);
    // A field as tall as its title and box: a sheet with one or two fields leaves the rest empty
    // below them instead of stretching the boxes.
    cell->setSizePolicy(cell->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    return cell;
}

// The refund's principal: shown, not typed, in a grey box under the desktop title line.
QWidget *sheetShownAmount(const QString &title, const QString &text, QWidget *parent)
{
    // The arguments are made as for a typed field, but disabled and with an empty handler; the box
    // therefore shows the same sign and number format as the editable amounts.
    HDNormalInputCellArgs a = sheetAmountArgs(title, text, 2, {}, false);
    auto *box = new QWidget(parent);
    box->setObjectName(title);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(a.margin);
    col->setSpacing(0);
    col->addWidget(HDTitleLine::build(a.title, false, nullptr, nullptr, box));
    col->addSpacing(HDTitleLine::kGap);
    // The members are copied over one by one and the change handlers are left out. Something new
    // set in sheetAmountArgs shows up here only after it is added to this list.
    col->addWidget(new INormalTextField({.text = a.text, .inputFormatters = a.inputFormatters, .maxLength = a.maxLength,
                                         .textAlign = Qt::AlignLeft, .prefix = a.prefix, .prefixWidth = a.prefixWidth,
                                         .showClear = true, .cellStatus = a.cellStatus, .fillColor = IColors::fromHexRGBO(0xE1E1E1)},
                                        box));
    box->setSizePolicy(box->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    return box;
}

// The text has two uses: translated it is the caption, untranslated it is the object name. The
// main button differs from the plain one only in its colours.
QWidget *sheetButton(const QString &text, bool main, QWidget *parent, std::function<void()> onTap)
{
    ICustomButtonArgs a;
    a.text = iTr(text);
    a.backgroundColors = {main ? IColors::c_main_default() : IColors::c_white()};
    a.borderColor = main ? IColors::c_main_default() : IColors::c_border_color();
    a.width = 100;
    a.height = 38;
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(text);
    return b;
}

} // namespace

// ---- the sheet ----

Route *HDMemberOtherEditPage::show(const MemberPorts &ports, const Company &member, std::function<void(const Company &)> doneCallback,
                                   MemberOperation operation)
{
    // This function owns the controller until the container accepts it. After that it has to be
    // ended through DIAside, which is why the two failing exits below clean up in different ways.
    // Both return null, so a caller must be ready for no route.
    auto *logic = new MemberOtherEditLogic(ports);
    // Set before registering: initConstant runs inside put and reads the member and the operation.
    logic->member = member;
    logic->operation = operation;
    logic->doneCallback = std::move(doneCallback);
    // In place of one whose sheet is still on its way out (its close comes a turn later): that
    // one is set aside, not closed, and ends with its own sheet's road.
    if (DIAside::replace<MemberOtherEditLogic>(logic) != logic) {
        // Another pointer came back, so the container did not take this controller and nobody else
        // will free it.
        delete logic;
        return nullptr;
    }
    HalfScreenAlertArgs args;
    // A tap outside the sheet closes it just as the buttons do, so the clean-up hangs on onClosed
    // and not on a button.
    args.barrierDismissible = true;
    // The closed sheet's controller leaves the container at once, so the next sheet registers its
    // own; a payment still waiting keeps it alive until that road is over.
    QPointer<MemberOtherEditLogic> lp(logic);
    args.onClosed = [lp] {
        if (!lp)
            return;
        DIAside::setAside(lp);
        // The final removal is handed over as a callback, so the controller chooses the moment.
        // The pointer is weak because that moment may come after this function object is gone.
        lp->sheetClosed([lp] { DIAside::end(lp); });
    };
    Route *route = iShowHalfScreenCommonAlert(SendArguments(QStringLiteral("/hd_member_other_edit")), args);
    if (!route) {
        // No sheet was opened, so there is no close to wait for and the controller is ended here.
        DIAside::end(logic);
        return nullptr;
    }
    return route;
}

// Has to be created after show() has registered the controller, because the title, the member card
// and the fields are read from it while the page is being built.
HDMemberOtherEditPage::HDMemberOtherEditPage(QWidget *parent) : BaseStateless<MemberOtherEditLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HDMemberOtherEditPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    MemberOtherEditLogic *logic = controller();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget();
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = iTr(logic ? MemberOtherEditLogic::titleOf(logic->operation) : QString());
    nav.leadCallback = [](const QString &) { IRouter::pop(); };
    col->addWidget(navigationBar(nav));
    // Without a controller the page stops after the navigation bar, whose lead button still lets
    // the user leave. The field pointers then stay null, and the accessors return null.
    if (!logic) {
        outer->addWidget(content);
        return;
    }
    auto *body = new QWidget(content);
    auto *bodyCol = new QVBoxLayout(body);
    bodyCol->setContentsMargins(24, 16, 24, 16);
    bodyCol->setSpacing(14);
    auto *card = new QWidget(body);
    card->setObjectName(QStringLiteral("sheetMemberCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so the picture is drawn on the card and not again
    // behind the labels and the icon inside it.
    card->setStyleSheet(QStringLiteral("#sheetMemberCard { border-image: url(:/assets/svg/other/icon_member_info_bg.svg); }"));
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(20, 18, 20, 18);
    cardRow->addWidget(sheetLabel(logic->member.name, 22, card, IColors::c_text_title(), true));
    cardRow->addSpacing(12);
    cardRow->addWidget(IImage::assetSvg(QStringLiteral("icon_phone"), {.iconSize = QSizeF(16, 16)}, card));
    cardRow->addWidget(sheetLabel(logic->member.phone, 15, card));
    cardRow->addStretch();
    bodyCol->addWidget(card);
    bodyCol->addWidget(_layoutSection(body));
    bodyCol->addStretch();
    col->addWidget(body, 1);

    auto *bottom = new QWidget(content);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(24, 12, 24, 12);
    bottomRow->addStretch();
    bottomRow->addWidget(sheetButton(QStringLiteral("取消"), false, bottom, [] { IRouter::pop(); }));
    // The button belongs to the page and the controller to the container, so the tap checks that
    // the controller is still there before it saves.
    QPointer<MemberOtherEditLogic> lp(logic);
    _confirm = sheetButton(MemberOtherEditLogic::confirmTextOf(logic->operation), true, bottom, [lp] {
        if (lp)
            lp->save();
    });
    bottomRow->addWidget(_confirm);
    col->addWidget(bottom);

    // The whole content is wrapped in the key handler, so Enter and Esc reach hotkeyCallBack
    // below.
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::memberPreStore;
    QPointer<HDMemberOtherEditPage> self(this);
    ka.hotkeyCallBack = [self](Hotkey key) {
        if (self)
            self->hotkeyCallBack(key);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
    // At once: only a tap on a way changes it, and the old buttons go later.
    connect(&logic->rechargeWay, &RxBase::changed, this, [this] { rebuildWays(); });
    // The gift field follows every change the page shows, not only the gift's own.
    for (RxBase *rx : std::initializer_list<RxBase *>{&logic->giftAmt, &logic->rechargeAmt, &logic->rechargeWay})
        connect(rx, &RxBase::changed, this, [this] { refreshGift(); });
}

// Enter takes the same path as the confirm button and Esc the same as the cancel button; other
// keys do nothing here.
void HDMemberOtherEditPage::hotkeyCallBack(Hotkey key)
{
    MemberOtherEditLogic *logic = controller();
    if (!logic)
        return;
    if (key == Hotkey::enter)
        logic->save();
    else if (key == Hotkey::esc)
        IRouter::pop();
}

// Returns null for a way that the operation does not offer, for the points sheet, which has no
// ways, and for a button that has already been destroyed.
QWidget *HDMemberOtherEditPage::wayButton(int way) const
{
    for (const auto &b : _wayButtons)
        if (b.first == way)
            return b.second;
    return nullptr;
}

// While the user types in the recharge field, the gift field has no focus and takes the
// controller's value. While the gift itself is typed it is left alone, since formatting a
// half-typed number such as "12." would change the text under the cursor.
void HDMemberOtherEditPage::refreshGift()
{
    MemberOtherEditLogic *logic = controller();
    if (!_gift || !logic)
        return;
    // A gift typed by hand is not overwritten while its field has the focus.
    if (_gift->field()->editor() && _gift->field()->editor()->hasFocus())
        return;
    _gift->field()->setText(INumber::formatDoubleNumber(2, logic->giftAmt()));
}

// The buttons are made anew instead of updated, because the selected or normal icon is chosen when
// a button is built. Does nothing before _layoutSection has made the row.
void HDMemberOtherEditPage::rebuildWays()
{
    MemberOtherEditLogic *logic = controller();
    if (!_ways || !logic)
        return;
    // The cast holds because _layoutSection gives _ways a QHBoxLayout; another kind of layout
    // there would break it.
    auto *row = static_cast<QHBoxLayout *>(_ways->layout());
    for (auto &b : _wayButtons)
        if (b.second) {
            row->removeWidget(b.second);
            // This can run inside the tap of one of these buttons: tap, selectWay, change signal,
            // rebuild. Deleting the button at once would destroy it under its own handler.
            b.second->deleteLater();
        }
    _wayButtons.clear();
    QPointer<MemberOtherEditLogic> lp(logic);
    // Place 0 holds the title label and the last place the stretch. Two ways go in at 1 and 2 and
    // push the stretch to 3, so the buttons stay at the left, next to the label.
    int at = 1;
    for (RechargeWay way : MemberOtherEditLogic::waysOf(logic->operation)) {
        ICustomButtonArgs a;
        a.text = iTr(MemberOtherEditLogic::wayLabel(way, logic->operation));
        a.icon = IImage::assetSvg(logic->checkIsSelect(way) ? QStringLiteral("icon_check_select_circle") : QStringLiteral("icon_check_normal_circle"),
                                  {.iconSize = QSizeF(18, 18)});
        a.backgroundColors = {Qt::transparent};
        a.borderColor = QColor(Qt::transparent);
        a.height = 32;
        a.padding = QMargins(4, 0, 12, 0);
        a.onTap = [lp, way] {
            if (!lp)
                return;
            // The scan way alone goes through a debounce, under one shared key, so a quick double
            // tap does not start it twice. The other ways are selected directly.
            if (way == RechargeWay::scan)
                IDebounce::debounce([lp] {
                    // The debounced call can run after the tap has returned, so the controller is
                    // checked a second time.
                    if (lp)
                        lp->selectWay(RechargeWay::scan);
                }, QStringLiteral("memberScanWay"));
            else
                lp->selectWay(way);
        };
        auto *b = new ICustomButton(a, _ways);
        b->setObjectName(QStringLiteral("way_") + enumText(way));
        row->insertWidget(at++, b);
        // The way is stored as an int because wayButton compares it with an int.
        _wayButtons.append({int(way), b});
    }
}

// Builds one of three bodies. Points has a single field and returns early, so _ways stays null;
// recharge has two editable fields; the remaining case is the refund, which only shows amounts.
// The last two end with the row of ways. The controller is not checked here, because the
// constructor has already returned if there is none.
QWidget *HDMemberOtherEditPage::_layoutSection(QWidget *parent)
{
    MemberOtherEditLogic *logic = controller();
    QPointer<MemberOtherEditLogic> lp(logic);
    auto *section = new QWidget(parent);
    auto *col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    if (logic->operation == MemberOperation::points) {
        col->addWidget(sheetLabel(iTr(QStringLiteral("当前积分: ")) + memberRealText(logic->member.cur_bonus), 15, section));
        // The field starts empty and takes the new total, not the difference; the current points
        // stand in the label above it. Zero decimals also means no ¥ sign.
        _points = sheetAmountField(QStringLiteral("调整后积分"), QString(), 0, [lp](const QString &t) {
            if (lp)
                lp->setPointsText(t);
        }, section);
        col->addWidget(_points);
        QPointer<HDNormalInputCell> field(_points);
        // The constructor is still running, so the field is not on screen yet and the focus is set
        // 300 ms later. The field is also the timer's context, so the call is dropped if the field
        // goes first.
        QTimer::singleShot(300, _points, [field] {
            if (field && field->field()->editor())
                field->field()->editor()->setFocus();
        });
        return section;
    }
    if (logic->operation == MemberOperation::recharge) {
        // Both fields start from the controller's amounts, so the page and the controller agree
        // before the first key is pressed.
        _recharge = sheetAmountField(QStringLiteral("充值金额"), INumber::formatDoubleNumber(2, logic->rechargeAmt()), 2, [lp](const QString &t) {
            if (lp)
                lp->setRechargeText(t);
        }, section);
        col->addWidget(_recharge);
        _gift = sheetAmountField(QStringLiteral("赠送金额"), INumber::formatDoubleNumber(2, logic->giftAmt()), 2, [lp](const QString &t) {
            if (lp)
                lp->setGiftText(t);
        }, section);
        col->addWidget(_gift);
    } else {
        // The stored balance includes the gift, so the principal is the difference. A balance of
        // 120 with a gift of 20 shows 100 as principal to refund and 20 as gift to deduct.
        const double prepaid = logic->member.prepaid_amt, gift = logic->member.prepaid_gift_amt;
        auto *balance = new QHBoxLayout();
        balance->addWidget(IImage::assetSvg(QStringLiteral("icon_member_amt"), {.iconSize = QSizeF(20, 20)}, section));
        balance->addWidget(sheetLabel(iTr(QStringLiteral("储值余额：¥ ")) + INumber::formatCurrency(prepaid), 16, section, IColors::c_text_title(), true));
        balance->addStretch();
        col->addLayout(balance);
        auto *split = new QHBoxLayout();
        split->addWidget(sheetLabel(iTr(QStringLiteral("(本金 ¥ ")) + INumber::formatCurrency(prepaid - gift) + iTr(QStringLiteral(" + 赠送 ¥ ")) +
                                        INumber::formatCurrency(gift) + QStringLiteral(")"),
                                    13, section, IColors::c_text_gray()));
        // A tap on the question mark shows the rule in a bubble above it.
        IPopUpFollowerViewArgs tip;
        tip.followerText = iTr(QStringLiteral("若储值余额中存在赠送余额时，则会员消费时会优先扣减本金，\n再扣减赠送金额。"));
        tip.isShowTop = true;
        auto *question = new IPopUpFollowerView(IImage::assetSvg(QStringLiteral("icon_question"), {.iconSize = QSizeF(14, 14)}), tip, section);
        question->setObjectName(QStringLiteral("refundRuleQuestion"));
        split->addWidget(question);
        split->addStretch();
        col->addLayout(split);
        auto *refundRow = new QHBoxLayout();
        refundRow->addWidget(sheetShownAmount(QStringLiteral("本金退款金额"), INumber::formatCurrency(prepaid - gift), section));
        auto *hint = sheetLabel(iTr(QStringLiteral("赠送扣减金额 ¥ ")) + INumber::formatCurrency(gift), 13, section, IColors::c_text_gray());
        hint->setObjectName(QStringLiteral("giftDeductHint"));
        // Amounts are doubles, so a gift within the tolerance of zero counts as none, and a
        // rounding rest does not bring up the hint.
        if (std::abs(gift) <= INumber::kTolerance) {
            QPalette pal = hint->palette();
            pal.setColor(QPalette::WindowText, Qt::transparent); // keeps its place, not seen
            hint->setPalette(pal);
        }
        refundRow->addWidget(hint);
        col->addLayout(refundRow);
    }
    // The label and the stretch must be in this row before rebuildWays runs, because it inserts
    // the buttons between them.
    _ways = new QWidget(section);
    auto *wayRow = new QHBoxLayout(_ways);
    wayRow->setContentsMargins(0, 0, 0, 0);
    wayRow->addWidget(sheetLabel(iTr(logic->operation == MemberOperation::refund ? QStringLiteral("退款方式:") : QStringLiteral("收款方式")), 14,
                                 _ways, IColors::c_text_read_only()));
    wayRow->addStretch();
    col->addWidget(_ways);
    rebuildWays();
    return section;
}

// ---- the scan page ----

HDMemberStoreScanCodeView::HDMemberStoreScanCodeView(const SendArguments &arguments, std::function<void()> closeScanPage, QWidget *parent)
    : BaseStateful(parent), _closeScanPage(std::move(closeScanPage)), _logic(DI::find<MemberOtherEditLogic>())
{
    // The controller was looked up once, in the initializer list. A scanned code therefore goes to
    // the controller of the sheet that opened this page, even if another one is registered later.
    setObjectName(QStringLiteral("HDMemberStoreScanCodeView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // The amount is for display. Arguments of another type leave it at 0.
    if (const auto *send = arguments.paramsAs<HDMemberStoreScanCodeSend>())
        _amount = send->price;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget();
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("扫码收款"));
    // This pop names the nested navigator, while the sheet's own buttons call pop without naming
    // one.
    nav.leadCallback = [](const QString &) { IRouter::pop(std::nullopt, NestNavID::goldenDivide); };
    col->addWidget(navigationBar(nav));
    col->addSpacing(40);
    auto *amountRow = new QHBoxLayout();
    amountRow->addStretch();
    amountRow->addWidget(sheetLabel(iTr(QStringLiteral("金额: ")), 18, content));
    auto *amount = sheetLabel(QStringLiteral("￥") + INumber::formatDoubleNumber(2, _amount), 22, content, IColors::fromHexRGBO(0xFF6824), true);
    amount->setObjectName(QStringLiteral("scanAmount"));
    amountRow->addWidget(amount);
    amountRow->addStretch();
    col->addLayout(amountRow);
    col->addSpacing(16);
    auto *hint = sheetLabel(iTr(QStringLiteral("请扫描顾客付款码")), 15, content, IColors::c_text_read_only());
    hint->setAlignment(Qt::AlignCenter);
    col->addWidget(hint);
    col->addSpacing(40);
    col->addWidget(IImage::assetSvg(QStringLiteral("icon_cashier_scan"), {.iconSize = QSizeF(150, 150)}, content), 0, Qt::AlignHCenter);
    col->addStretch();
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::memberPreStoreScan;
    QPointer<HDMemberStoreScanCodeView> self(this);
    ka.scanCodeCallBack = [self](const QString &code) {
        if (self)
            self->scanCodeCallBack(code);
    };
    ka.hotkeyCallBack = [self](Hotkey key) {
        if (self)
            self->hotkeyCallBack(key);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
}

// Order matters here: check the code, close the page, then pass the code on.
void HDMemberStoreScanCodeView::scanCodeCallBack(const QString &code)
{
    // A code that is not a payment code leaves the page open, so the customer's code can be
    // scanned again.
    if (!Check::isAvailablePayBarcode(code)) {
        IToast::showToast(iTr(QStringLiteral("不是支付条码")));
        return;
    }
    // Taken into a local because closing may destroy this page. After _closeScanPage has run, no
    // member of the page may be touched.
    QPointer<MemberOtherEditLogic> logic = _logic;
    if (_closeScanPage)
        _closeScanPage();
    if (logic)
        logic->handleScanResult(code);
}

// Esc closes the page with the same function as a good scan, but passes no code on, so no payment
// starts from here.
void HDMemberStoreScanCodeView::hotkeyCallBack(Hotkey key)
{
    if (key == Hotkey::esc && _closeScanPage)
        _closeScanPage();
}
