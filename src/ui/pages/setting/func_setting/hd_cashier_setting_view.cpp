/*
 * Draws the cashier settings for the wide layout as one scrollable column built from the
 * controller's present values. Rows do not keep state of their own: a tap calls the controller,
 * its fields change, and the watcher set up in the constructor has the whole body rebuilt. Widgets
 * held in members are therefore valid only until the next rebuild. The AI section also reads the
 * scale's controller, whose fields are watched in the same way, and shows its unit and camera rows
 * only while that feature is on.
 */
#include "ui/pages/setting/func_setting/hd_cashier_setting_view.h"

#include "common/style/i_colors.h"
#include "common/helper_center/call_context.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_view.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"
#include "ui/pages/setting/func_setting/cashier_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char *const kCashierAiToast =
    "手机/iPad/PC端暂不支持该功能，请到“安卓收银机→设置→收银设置→开启AI智能收银”操作";
const char *const kCashierAiHint = "开启后，称重人员放入商品即可自动识别，确认商品后无需切换界面直接完成收银结算";

ICheckCell *cashierCheck(const QString &title, bool selected, std::function<void(bool)> onTap, QWidget *parent,
                         CheckIconStyle style = CheckIconStyle::square)
{
    auto *cell = new ICheckCell({.title = title, .selected = selected, .onTap = std::move(onTap), .iconStyle = style}, parent);
    // The title doubles as the object name, which is the key checkRow searches by, so a title
    // should be unique within the body.
    cell->setObjectName(title);
    return cell;
}

} // namespace

// Builds one choice of the rounding rules, with a round mark because only one of them applies at a
// time. The enable flag goes to the cell as well as to the colours, so the greyed look and the
// cell's state come from the same value.
ICheckCell *HDCashierSettingView::ruleRow(const QString &title, bool checked, bool enable, std::function<void(bool)> onTap,
                                         QWidget *parent)
{
    ICheckCellArgs args{.title = title, .selected = checked, .enable = enable, .onTap = std::move(onTap), .iconStyle = CheckIconStyle::circle};
    if (!enable) {
        // Off while rounding is off: the text in the hint colour and the box faint.
        args.titleStyle = TextStyleSet{.color = IColors::c_text_hint(), .fontSize = IFontSize::s17};
        args.iconColor = IColors::c_black(Opa::p10);
    }
    auto *cell = new ICheckCell(args, parent);
    cell->setObjectName(title);
    return cell;
}

HDCashierSettingView::HDCashierSettingView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDCashierSettingView"));
    IWidgetUtil::fillBackground(this, Qt::white, 6);
    _logic = DI::put<CashierSettingLogic>();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body take the width of the viewport and grow in height with its rows.
    scroll->setWidgetResizable(true);
    _body = new QWidget;
    _body->setObjectName(QStringLiteral("CashierSettingBody"));
    IWidgetUtil::fillBackground(_body, Qt::white);
    scroll->setWidget(_body);
    outer->addWidget(scroll);
    // Lists each controller field that rebuild() reads directly. A new row that shows another
    // field needs that field added here, or the page will not redraw when it changes.
    auto *later = new RebuildLater(this,
                                   {&_logic->isOpenZeroSale, &_logic->isCreateProductWithBill, &_logic->isHideNoStockProduct,
                                    &_logic->isEnableProductStock, &_logic->isOpenReceiptVoice, &_logic->isCashierHideSidebar,
                                    &_logic->isOpenSmallChange, &_logic->smallChangeType, &_logic->paymentWay},
                                   [this] { rebuild(); });
    // These two fields belong to another controller, held by a guarded pointer that can be null,
    // so they are added only if it exists.
    if (AiFreshLogic *fresh = _logic->aiFreshLogic)
        later->follow({&fresh->isOpenAiFresh, &fresh->isAiFreshUnitIsKg});
    rebuild();
}

// Searches at any depth, so it also finds the rounding rules and the unit choices inside their
// nested boxes. It gives null for an unknown title or a row not built at present, such as "kg"
// while the AI feature is off.
ICheckCell *HDCashierSettingView::checkRow(const QString &title) const { return _body->findChild<ICheckCell *>(title); }

void HDCashierSettingView::rebuild()
{
    if (!_logic)
        return;
    // The first run finds no layout and skips this. Later the old rows go first, then the layout:
    // deleting a layout does not delete its widgets, and a widget that still has a layout does not
    // accept a new one. Direct children are enough, since each takes its own children along; a
    // recursive list would delete nested widgets twice.
    if (_body->layout()) {
        qDeleteAll(_body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        delete _body->layout();
    }
    // Both pointed into the rows just deleted. The AI box may not be made again below, so it has
    // to be null in that case.
    _payWay = nullptr;
    _aiBox = nullptr;
    CashierSettingLogic *logic = _logic;
    auto *col = new QVBoxLayout(_body);
    col->setContentsMargins(30, 24, 30, 24);
    col->setSpacing(18);
    col->addWidget(new ICommonText(TextSet::medium(QStringLiteral("收银设置"), {.fontSize = IFontSize::s18}), {}, _body));

    struct SwitchRow {
        const char *title;
        bool on;
        std::function<void(bool)> tap;
    };
    // The order here is the order on the page. Each state is read once, at build time, and each
    // tap passes the new state on; hiding the sidebar has its own method because it belongs to
    // another setting group.
    const QList<SwitchRow> switches = {
        {"开启负库存销售", logic->isOpenZeroSale(), [logic](bool on) { logic->toggleSetting(FuncSettingCfgKey::enableZeroSale, on); }},
        {"新品收银，支持扫码自动新增", logic->isCreateProductWithBill(),
         [logic](bool on) { logic->toggleSetting(FuncSettingCfgKey::createProductWithBill, on); }},
        {"收银隐藏售罄商品", logic->isHideNoStockProduct(),
         [logic](bool on) { logic->toggleSetting(FuncSettingCfgKey::hideNoStockProduct, on); }},
        {"收银显示商品库存", logic->isEnableProductStock(),
         [logic](bool on) { logic->toggleSetting(FuncSettingCfgKey::enableProductStock, on); }},
        {"开启收款语音播报", logic->isOpenReceiptVoice(), [logic](bool on) { logic->toggleSetting(FuncSettingCfgKey::receiptVoice, on); }},
        {"收银时，隐藏侧边栏", logic->isCashierHideSidebar(), [logic](bool on) { logic->toggleHideSidebar(on); }},
        {"收银抹零", logic->isOpenSmallChange(), [logic](bool on) { logic->toggleSetting(FuncSettingCfgKey::enableSmallChange, on); }},
    };
    for (const SwitchRow &r : switches)
        col->addWidget(cashierCheck(QString::fromUtf8(r.title), r.on, r.tap, _body));

    auto *rules = new QWidget(_body);
    auto *rl = new QHBoxLayout(rules);
    rl->setContentsMargins(30, 0, 0, 0);
    rl->setSpacing(30);
    // All rules are drawn even while rounding is off, then disabled, so the stored choice stays
    // visible. With rounding on and wipeJiao stored, only that row is checked.
    for (const auto &[rule, text] : CashierSettingLogic::smallChangeRules()) {
        const bool checked = rule == logic->smallChangeType();
        MineLogUtil::log(QStringLiteral("抹零状态 抹零状态 抹零状态: ") + (checked ? "true" : "false"));
        // Each row's handler needs its own copy of the rule. The tapped state is ignored: tapping
        // a row means choosing it, and the controller drops a tap on the rule already in force.
        const SmallChange r = rule;
        rl->addWidget(ruleRow(text, checked, logic->isOpenSmallChange(), [logic, r](bool) { logic->toDoSmallChangeType(r); }, rules));
    }
    rl->addStretch(1);
    col->addWidget(rules);

    // The cell is not to change its value on selection; the current option is looked up again from
    // paymentWay in the rebuild that follows a save, so a refused or failed save does not show as
    // chosen.
    _payWay = new ISelectiveCell(logic->curCashierWayFactors(),
                                 {.title = QStringLiteral("默认收款方式"),
                                  .checkers = logic->cashierWayFactors(),
                                  .changeValueNow = false,
                                  .onTapSelect =
                                      [logic](const QList<FilterChecker> &chosen) {
                                          // The selector reports a list, but there is one payment
                                          // way, so the first entry is taken and an empty list is
                                          // ignored.
                                          if (!chosen.isEmpty())
                                              logic->selectPaymentWay(chosen.first());
                                      },
                                  // The right is read at the tap: one granted after the page was
                                  // built opens the list, one taken away keeps it shut.
                                  .mayOpen =
                                      [] {
                                          if (AuthSetting::cashierSetModify())
                                              return true;
                                          AuthOther::showNoPermissionToast();
                                          return false;
                                      },
                                  .width = 360},
                                 _body);
    col->addWidget(_payWay);

    AiFreshLogic *fresh = logic->aiFreshLogic;
    // True only when the scale's controller exists, which is why the block below may use the
    // pointer without testing it again.
    const bool aiOn = fresh && fresh->isOpenAiFresh();
    // The mark shows the present state, but a tap only explains where the feature can be switched
    // on; it changes nothing here.
    col->addWidget(cashierCheck(QStringLiteral("开启AI智能收银"), aiOn,
                                [](bool) { IToast::showToast(QString::fromUtf8(kCashierAiToast)); }, _body));
    col->addWidget(new ICommonText(TextSet::hint(QString::fromUtf8(kCashierAiHint)), {}, _body));
    if (aiOn) {
        _aiBox = new QWidget(_body);
        auto *box = new QVBoxLayout(_aiBox);
        box->setContentsMargins(0, 0, 0, 0);
        auto *unitRow = new QHBoxLayout;
        unitRow->addWidget(new ICommonText(TextSet::normal(QStringLiteral("称重显示单位")), {}, _aiBox));
        // Both unit cells come from one flag, so exactly one is checked: true marks kg, false
        // marks the other. A tap passes a fixed unit and not the cell's state, so tapping the
        // marked one leaves the unit alone.
        unitRow->addWidget(cashierCheck(QStringLiteral("kg"), fresh->isAiFreshUnitIsKg(),
                                        [logic](bool) { logic->modifyAiFreshUnit(true); }, _aiBox, CheckIconStyle::circle));
        unitRow->addWidget(cashierCheck(QStringLiteral("斤"), !fresh->isAiFreshUnitIsKg(),
                                        [logic](bool) { logic->modifyAiFreshUnit(false); }, _aiBox, CheckIconStyle::circle));
        unitRow->addStretch(1);
        box->addLayout(unitRow);
        auto *cameraRow = new QHBoxLayout;
        cameraRow->addWidget(new ICommonText(TextSet::normal(QStringLiteral("摄像头拍摄区域")), {}, _aiBox));
        // The button may still be there when the scale's controller has gone, so the tap tests a
        // guarded pointer first.
        QPointer<AiFreshLogic> freshGuard(fresh);
        auto *look = new ICustomButton({.text = QStringLiteral("查看"), .onTap = [this, freshGuard] {
                                            if (!freshGuard)
                                                return;
                                            // The camera view opens from the permission answer and
                                            // only if it was granted. That answer can come later,
                                            // so it is bound to this view by the guard.
                                            freshGuard->checkPermission(CallContext::guard(this, [](bool granted) {
                                                if (granted)
                                                    AIFreshCameraView::show();
                                            }));
                                        }},
                                       _aiBox);
        look->setObjectName(QStringLiteral("aiFreshCameraLook"));
        cameraRow->addWidget(look);
        cameraRow->addStretch(1);
        box->addLayout(cameraRow);
        col->addWidget(_aiBox);
    }
    // Takes up the spare height, so a short page keeps its rows together at the top.
    col->addStretch(1);
}
