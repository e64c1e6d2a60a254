#include "ui/pages/setting/func_setting/mobile_setting_pages.h"

#include "common/utils/i_number.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/view/base/base_page.h"
#include "ui/base/di.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_setting_arrow_cell.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/dialog/i_common_sheet_chooser.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/setting/func_setting/cashier_setting_logic.h"
#include "ui/pages/setting/func_setting/general_setting_logic.h"
#include "ui/pages/setting/func_setting/hd_cashier_setting_view.h"
#include "ui/pages/setting/func_setting/hd_member_setting_view.h"
#include "ui/pages/setting/func_setting/member_setting_logic.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/view/base/rebuild_later.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Bar, then a scrolling list of rows separated by thin lines.
QVBoxLayout *mobileSettingFrame(QWidget *page, const QString &title, QList<QWidget *> tails = {},
                                std::function<void()> tailCallback = {})
{
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("%1 { background: %2; }").arg(page->metaObject()->className(), IColors::c_background().name()));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto onTail = [tailCallback = std::move(tailCallback)](const QString &) {
        if (tailCallback)
            tailCallback();
    };
    col->addWidget(BasePageBar::build({.backgroundColor = IColors::c_background(), .tailCallback = std::move(onTail),
                                            .tails = tails, .titleText = title},
                                           page));
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("MobileSettingBody"));
    IWidgetUtil::fillBackground(body, IColors::c_background());
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(1);
    return list;
}

void mobileSettingClear(QVBoxLayout *list)
{
    IWidgetUtil::clearLayout(list);
}

QWidget *mobileWhite(QWidget *w)
{
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(w->styleSheet() + QStringLiteral("background: white;"));
    return w;
}

QWidget *mobileFindRow(QVBoxLayout *list, const QString &name)
{
    QWidget *body = list ? list->parentWidget() : nullptr;
    return body ? body->findChild<QWidget *>(name) : nullptr;
}

} // namespace

// ---- MobileCashierSettingPage ----

MobileCashierSettingPage::MobileCashierSettingPage(QWidget *parent) : BaseStateless<CashierSettingLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("MobileCashierSettingPage"));
    _logic = DI::put<CashierSettingLogic>();
    _list = mobileSettingFrame(this, QStringLiteral("收银设置"));
    new RebuildLater(this,
                     {&_logic->isOpenZeroSale, &_logic->isCreateProductWithBill, &_logic->isHideNoStockProduct,
                      &_logic->isEnableProductStock, &_logic->isOpenReceiptVoice, &_logic->isOpenSmallChange,
                      &_logic->smallChangeType, &_logic->paymentWay},
                     [this] { rebuild(); });
    rebuild();
}

QWidget *MobileCashierSettingPage::row(const QString &title) const { return mobileFindRow(_list, title); }

void MobileCashierSettingPage::tapPaymentWay()
{
    if (!_logic)
        return;
    if (!AuthSetting::cashierSetModify()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    QPointer<CashierSettingLogic> logic = _logic;
    ICommonSheetChooser::show(_logic->curCashierWayChooser(), _logic->cashierWayChoosers(),
                              [logic](const Chooser &chosen) {
                                  if (logic)
                                      logic->selectPaymentWay(chosen);
                              },
                              iTr(QStringLiteral("设置默认收款方式")), IColors::c_main_default());
}

void MobileCashierSettingPage::rebuild()
{
    if (!_logic)
        return;
    mobileSettingClear(_list);
    QWidget *body = _list->parentWidget();
    CashierSettingLogic *logic = _logic;
    struct SwitchRow {
        const char *title;
        bool on;
        FuncSettingCfgKey key;
    };
    const SwitchRow rows[] = {
        {"开启负库存销售", logic->isOpenZeroSale(), FuncSettingCfgKey::enableZeroSale},
        {"新品收银，支持扫码自动新增", logic->isCreateProductWithBill(), FuncSettingCfgKey::createProductWithBill},
        {"收银隐藏售罄商品", logic->isHideNoStockProduct(), FuncSettingCfgKey::hideNoStockProduct},
        {"收银显示商品库存", logic->isEnableProductStock(), FuncSettingCfgKey::enableProductStock},
        {"开启收款语音播报", logic->isOpenReceiptVoice(), FuncSettingCfgKey::receiptVoice},
        {"收银抹零", logic->isOpenSmallChange(), FuncSettingCfgKey::enableSmallChange},
    };
    QWidget *smallChange = nullptr;
    for (const SwitchRow &r : rows) {
        const FuncSettingCfgKey key = r.key;
        auto *cell = new ISwitcherCell({.title = QString::fromUtf8(r.title),
                                        .value = r.on,
                                        .onChanged = [logic, key](bool on) { logic->toggleSetting(key, on); }},
                                       body);
        cell->setObjectName(QString::fromUtf8(r.title));
        if (key == FuncSettingCfgKey::enableSmallChange)
            smallChange = cell;
        else
            _list->addWidget(mobileWhite(cell));
    }
    // The rules stand directly under "收银抹零", in one white block without a divider.
    auto *roundingBlock = mobileWhite(new QWidget(body));
    roundingBlock->setObjectName(QStringLiteral("RoundingBlock"));
    auto *bl = new QVBoxLayout(roundingBlock);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    smallChange->setParent(roundingBlock);
    bl->addWidget(smallChange);
    auto *rules = new QWidget(roundingBlock);
    bl->addWidget(rules);
    auto *rl = new QVBoxLayout(rules);
    rl->setContentsMargins(16, 4, 16, 4);
    for (const auto &[rule, text] : CashierSettingLogic::smallChangeRules()) {
        const SmallChange r = rule;
        const bool checked = r == logic->smallChangeType();
        MineLogUtil::log(QStringLiteral("抹零状态 抹零状态 抹零状态: ") + (checked ? "true" : "false"));
        rl->addWidget(HDCashierSettingView::ruleRow(text, checked, logic->isOpenSmallChange(),
                                                    [logic, r](bool) { logic->toDoSmallChangeType(r); }, rules));
    }
    _list->addWidget(roundingBlock);
    auto *way = new ISettingArrowCell({.title = iTr(QStringLiteral("默认收款方式")),
                                       .value = logic->curCashierWayChooser().name,
                                       .onTap = [this] { tapPaymentWay(); }},
                                      body);
    way->setObjectName(QStringLiteral("默认收款方式"));
    _list->addWidget(mobileWhite(way));
    auto *ai = new ISwitcherCell({.title = QStringLiteral("开启AI智能收银"), .value = false, .onChanged = [](bool) {
                                      IToast::showToast(QStringLiteral(
                                          "手机/iPad/PC端暂不支持该功能，请到“安卓收银机→设置→收银设置→开启AI智能收银”操作"));
                                  }},
                                 body);
    ai->setObjectName(QStringLiteral("开启AI智能收银"));
    _list->addWidget(mobileWhite(ai));
    // The text paints from its own edge, so the block's layout keeps it off the sides.
    auto *hintBlock = mobileWhite(new QWidget(body));
    hintBlock->setObjectName(QStringLiteral("AiCashierHint"));
    auto *hl = new QVBoxLayout(hintBlock);
    hl->setContentsMargins(16, 8, 16, 8);
    hl->addWidget(new ICommonText(
        TextSet::hint(QStringLiteral("开启后，称重人员放入商品即可自动识别，确认商品后无需切换界面直接完成收银结算")),
        {.maxLines = 3}, hintBlock));
    _list->addWidget(hintBlock);
    _list->addStretch(1);
}

// ---- MobileGeneralSettingPage ----

MobileGeneralSettingPage::MobileGeneralSettingPage(QWidget *parent) : BaseStateless<GeneralSettingLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("MobileGeneralSettingPage"));
    _logic = DI::put<GeneralSettingLogic>();
    _list = mobileSettingFrame(this, QStringLiteral("通用设置"));
    connect(_logic, &GeneralSettingLogic::rebuildPart, this, &MobileGeneralSettingPage::rebuild, Qt::QueuedConnection);
    rebuild();
}

QWidget *MobileGeneralSettingPage::row(const QString &title) const { return mobileFindRow(_list, title); }

void MobileGeneralSettingPage::choose(bool price)
{
    if (!_logic || !GeneralSettingLogic::mayModifyGeneral())
        return;
    QPointer<GeneralSettingLogic> logic = _logic;
    ICommonSheetChooser::show(price ? _logic->prcCurChooser() : _logic->qtyCurChooser(), _logic->digitChoosers(),
                              [logic, price](const Chooser &chosen) {
                                  if (!logic)
                                      return;
                                  if (price)
                                      logic->choosePriceDigit(chosen);
                                  else
                                      logic->chooseQtyDigit(chosen);
                              },
                              iTr(price ? QStringLiteral("设置价格小数位") : QStringLiteral("设置数量小数位")));
}

void MobileGeneralSettingPage::rebuild()
{
    if (!_logic)
        return;
    mobileSettingClear(_list);
    QWidget *body = _list->parentWidget();
    auto *prc = new ISettingArrowCell({.title = iTr(QStringLiteral("价格小数位")),
                                       .subtitle = iTr(QStringLiteral("商品单价支持的小数位")),
                                       .value = _logic->prcCurChooser().name,
                                       .onTap = [this] { choose(true); }},
                                      body);
    prc->setObjectName(QStringLiteral("价格小数位"));
    auto *qty = new ISettingArrowCell({.title = iTr(QStringLiteral("数量小数位")),
                                       .subtitle = iTr(QStringLiteral("商品数量支持的小数位")),
                                       .value = _logic->qtyCurChooser().name,
                                       .onTap = [this] { choose(false); }},
                                      body);
    qty->setObjectName(QStringLiteral("数量小数位"));
    _list->addWidget(mobileWhite(prc));
    _list->addWidget(mobileWhite(qty));
    _list->addStretch(1);
}

// ---- MobileMemberSettingPage ----

MobileMemberSettingPage::MobileMemberSettingPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileMemberSettingPage"));
    _logic = DI::put<MemberSettingLogic>();
    QList<QWidget *> tails;
    std::function<void()> onSave;
    if (AuthSetting::memberSetModify()) {
        QPointer<MemberSettingLogic> logic = _logic;
        // A text item of the bar, as the bar's other text tails.
        auto *save = new ICommonText(TextSet::normal(QStringLiteral("保存"), {.color = IColors::c_text_black(),
                                                                             .fontSize = IFontSize::main,
                                                                             .fontWeight = WhatFontWeight::normal}),
                                     {.overflow = TextOverflow::ellipsis, .maxLines = 1});
        save->setObjectName(QStringLiteral("add"));
        _save = save;
        tails << save;
        onSave = [logic] {
            if (logic)
                logic->save();
        };
    }
    _list = mobileSettingFrame(this, QStringLiteral("积分储值设置"), tails, std::move(onSave));
    for (QWidget *w = _list->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            HDMemberSettingView::followScroller(&_logic->ruleScroller, area);
            break;
        }
    new RebuildLater(this, {&_logic->giftSwitch, &_logic->bonusSwitch, &_logic->giftSetting, &_logic->bonusSetting},
                     [this] { rebuildIfChanged(); });
    rebuild();
}

QWidget *MobileMemberSettingPage::row(const QString &name) const { return mobileFindRow(_list, name); }

QString MobileMemberSettingPage::signature() const
{
    if (!_logic)
        return QString();
    return QString::fromStdString(_logic->giftSetting().toJson().dump() + _logic->bonusSetting().toJson().dump()) +
           (_logic->giftSwitch() ? "1" : "0") + (_logic->bonusSwitch() ? "1" : "0");
}

void MobileMemberSettingPage::rebuildIfChanged()
{
    // A field being typed in keeps its editor (the record already holds its text) while the rows
    // stay the same; a step added or removed, or a switch turned, is drawn at once.
    QWidget *focus = QApplication::focusWidget();
    if (focus && _list->parentWidget()->isAncestorOf(focus) && HDMemberSettingView::layoutOf(*_logic) == _shownLayout) {
        showMarks();
        return;
    }
    if (signature() != _shown)
        rebuild();
}

void MobileMemberSettingPage::showMarks()
{
    const QList<PreStoreGiftItem> detail = _logic->giftSetting().detail;
    for (int i = 0; i < detail.size() && i < _steps.size(); ++i)
        HDMemberSettingView::showStepMarks(detail.at(i), _steps[i].recharge, _steps[i].gift, _steps[i].warning);
}

void MobileMemberSettingPage::rebuild()
{
    if (!_logic)
        return;
    _shown = signature();
    _shownLayout = HDMemberSettingView::layoutOf(*_logic);
    _steps.clear();
    mobileSettingClear(_list);
    QWidget *body = _list->parentWidget();
    MemberSettingLogic *logic = _logic;
    const bool modify = AuthSetting::memberSetModify();
    static const auto amountFormat = std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 2});
    static const auto pointsFormat = std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 0});
    auto field = [&](const QString &text, bool amount, bool warn, std::function<void(const QString &)> changed,
                     std::function<void()> hidden, QWidget *parent) {
        QWidget *prefix = amount ? new ICommonText(TextSet::normal(QStringLiteral("￥"))) : nullptr;
        auto *f = new INumberTextField({.text = text,
                                        .hintText = QStringLiteral("0.00"),
                                        .inputFormatter = amount ? amountFormat : pointsFormat,
                                        .cellStatus = modify ? CellStatus::enable : CellStatus::disable,
                                        .borderColor = warn ? std::optional<QColor>(IColors::c_text_red()) : std::nullopt,
                                        .prefix = prefix,
                                        .prefixWidth = prefix ? std::optional<double>(prefix->sizeHint().width() + 9) : std::nullopt,
                                        .textDidChange = std::move(changed),
                                        .keyboardHideCallback = std::move(hidden)},
                                       parent);
        f->setFixedWidth(110);
        HDMemberSettingView::keepZeroHint(f);
        return f;
    };
    auto amountText = [](double v) { return INumber::formatDoubleNumber(2, v); };

    auto *bonus = new ISwitcherCell({.title = QStringLiteral("消费送积分"),
                                     .value = logic->bonusSwitch(),
                                     .enable = modify,
                                     .onChanged = [logic](bool) { logic->selectBouns(!logic->bonusSwitch()); }},
                                    body);
    bonus->setObjectName(QStringLiteral("消费送积分"));
    _list->addWidget(mobileWhite(bonus));
    if (logic->bonusSwitch()) {
        auto *row = mobileWhite(new QWidget(body));
        row->setObjectName(QStringLiteral("积分规则"));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(16, 8, 16, 8);
        rl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("每消费")), {}, row));
        rl->addWidget(field(amountText(logic->bonusSetting().pay), true, false,
                            [logic](const QString &t) { logic->setBonusPay(HDMemberSettingView::amountOf(t)); }, {}, row));
        rl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("      获得")), {}, row));
        const int64_t aware = logic->bonusSetting().aware;
        rl->addWidget(field(QString::number(aware), false, false,
                            [logic](const QString &t) { logic->setBonusAware(Check::checkIntValue(Json(t.trimmed().toStdString()))); },
                            {}, row));
        rl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("积分")), {}, row));
        rl->addStretch(1);
        _list->addWidget(row);
    }
    auto *sep = new QWidget(body);
    sep->setObjectName(QStringLiteral("memberSectionSeparator"));
    sep->setFixedHeight(1);
    IWidgetUtil::fillBackground(sep, IColors::c_line());
    _list->addWidget(sep);
    auto *gift = new ISwitcherCell({.title = QStringLiteral("充值赠送"),
                                    .value = logic->giftSwitch(),
                                    .enable = modify,
                                    .onChanged = [logic](bool) { logic->selectAtm(!logic->giftSwitch()); }},
                                   body);
    gift->setObjectName(QStringLiteral("充值赠送"));
    _list->addWidget(mobileWhite(gift));
    if (logic->giftSwitch()) {
        const QList<PreStoreGiftItem> detail = logic->giftSetting().detail;
        for (int i = 0; i < detail.size(); ++i) {
            const PreStoreGiftItem &step = detail.at(i);
            auto *row = mobileWhite(new QWidget(body));
            row->setObjectName(QStringLiteral("规则") + QString::number(i + 1));
            auto *rv = new QVBoxLayout(row);
            rv->setContentsMargins(16, 8, 16, 8);
            auto *rl = new QHBoxLayout;
            rl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("充值满")), {}, row));
            StepViews views;
            views.recharge = field(amountText(step.recharge_amt), true, step.recharge_amt_warn,
                                [logic, i](const QString &t) {
                                    logic->setRechargeAmt(i, HDMemberSettingView::amountOf(t));
                                    logic->checkGiftAmtRules();
                                },
                                [logic] { logic->checkGiftAmtRules(); }, row);
            rl->addWidget(views.recharge);
            rl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("赠送金额")), {}, row));
            views.gift = field(amountText(step.gift_amt), true, step.gift_amt_warn,
                                [logic, i](const QString &t) {
                                    logic->setGiftAmt(i, HDMemberSettingView::amountOf(t));
                                    logic->checkGiftAmtRules();
                                },
                                [logic] { logic->checkGiftAmtRules(); }, row);
            rl->addWidget(views.gift);
            if (i > 0 && modify) {
                rl->addWidget(HDMemberSettingView::deleteControl([logic, i] { logic->removeAmtRules(i); }, row));
            }
            rl->addStretch(1);
            rv->addLayout(rl);
            auto *warning = new ICommonText(TextSet::set(QStringLiteral("需大于上个规则的金额"),
                                                         {.color = IColors::c_text_red(), .fontSize = IFontSize::s14}),
                                            {}, row);
            warning->setObjectName(QStringLiteral("stepWarning"));
            warning->setVisible(step.recharge_amt_warn || step.gift_amt_warn);
            rv->addWidget(warning);
            views.warning = warning;
            _steps << views;
            _list->addWidget(row);
        }
        if (modify) {
            // A link in the main colour, not a button.
            const QString link = QStringLiteral("+再添一条规则");
            OnlyRichSet rich;
            rich.highLights = {HighLightSet::highLight(link, IColors::c_main_default(), IFontSize::s15)};
            rich.textOnTap = [logic](const TextSet &) { logic->addAmtRules(); };
            auto *more = new ICommonText(TextSet::normal(link, {.fontSize = IFontSize::s15, .height = 2.4}),
                                         {.whatText = WhatText::rich, .textAlign = Qt::AlignHCenter, .onlyRichSet = rich}, body);
            more->setObjectName(link);
            _list->addWidget(more);
        }
    }
    _list->addStretch(1);
}

void registerMobileSettingPages()
{
    IBuildPage::registerPage(QStringLiteral("/mobile_cashier_setting"),
                             [](const SendArguments &) { return new MobileCashierSettingPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_general_setting"),
                             [](const SendArguments &) { return new MobileGeneralSettingPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_member_setting"),
                             [](const SendArguments &) { return new MobileMemberSettingPage(); });
}
