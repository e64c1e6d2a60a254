/*
 * Shows the shift and matching check boxes and the two decimal-digit choices, and sends taps on
 * them to GeneralSettingLogic. The pane stores no setting itself: a tap goes to the logic, and
 * when one of the four watched values changes, rebuild() throws away the contents of _body and
 * draws them again from the logic. Switching the matching off takes a detour through a confirming
 * dialog. _body itself stays, so the outer layout is set up once.
 */
#include "ui/pages/setting/func_setting/hd_general_setting_view.h"

#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/setting/func_setting/general_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HDGeneralSettingView::HDGeneralSettingView(QWidget *parent) : BaseStateless<GeneralSettingLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HDGeneralSettingView"));
    IWidgetUtil::fillBackground(this, Qt::white, 6);
    _logic = DI::put<GeneralSettingLogic>();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _body = new QWidget(this);
    outer->addWidget(_body);
    // The watcher answers later changes to these four values; the direct call below draws the pane
    // the first time.
    new RebuildLater(this, {&_logic->isEnableOperatorShift, &_logic->isEnableIntelligentSearch, &_logic->qtyDigit, &_logic->prcDigit},
                     [this] { rebuild(); });
    rebuild();
}

void HDGeneralSettingView::tapMatching(bool on)
{
    // The right is checked before either branch, so without it neither the setting nor the dialog
    // is reached.
    if (!_logic || !GeneralSettingLogic::mayModifyGeneral())
        return;
    if (on) {
        _logic->setIntelligentSearch(true);
        return;
    }
    // The dialog's answer comes later, so it holds a QPointer and does nothing if the logic has
    // gone by then.
    QPointer<GeneralSettingLogic> logic = _logic;
    ICommonAlertView::show({.title = QStringLiteral("确认要关闭商品智能录入功能吗？"),
                            .message = QStringLiteral("输入商品关键字，选择对应商品即可快速录入商品名称、参考零售价、图片等信息"),
                            .rightOnTap =
                                [logic] {
                                    if (logic)
                                        logic->setIntelligentSearch(false);
                                }});
}

void HDGeneralSettingView::rebuild()
{
    if (!_logic)
        return;
    // The first call finds no layout and skips this. Later the direct children go first, taking
    // their own children with them, and then the layout: Qt refuses a second layout on a widget
    // that still has one.
    if (_body->layout()) {
        qDeleteAll(_body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        delete _body->layout();
    }
    GeneralSettingLogic *logic = _logic;
    auto *col = new QVBoxLayout(_body);
    col->setContentsMargins(30, 24, 30, 24);
    col->setSpacing(20);
    col->addWidget(new ICommonText(TextSet::medium(QStringLiteral("通用设置"), {.fontSize = IFontSize::s18}), {}, _body));
    auto *line = new QHBoxLayout;
    line->setSpacing(40);
    _shift = new ICheckCell({.title = QStringLiteral("开启交接班"),
                             .selected = logic->isEnableOperatorShift(),
                             .onTap = [logic](bool on) { logic->setOperatorShift(on); }},
                            _body);
    line->addWidget(_shift);
    // The old box was deleted above and a new one comes only for the common industry, so without
    // this reset matchingBox() could return a dead pointer.
    _matching = nullptr;
    if (UserStorage::isCommonIndustry()) {
        _matching = new ICheckCell({.title = QStringLiteral("启用商品录入智能匹配"),
                                    .selected = logic->isEnableIntelligentSearch(),
                                    .onTap = [this](bool on) { tapMatching(on); }},
                                   _body);
        line->addWidget(_matching);
    }
    line->addStretch(1);
    col->addLayout(line);
    // Builds both digit cells, which differ in titles, present value and handler but share the
    // choices from digitFactors(). It captures by reference, so it must be called only inside
    // rebuild(); the handlers stored in the cell hold no such reference.
    auto digitCell = [&](const QString &title, const QString &subtitle, const QList<FilterChecker> &current,
                         std::function<void(const QList<FilterChecker> &)> chosen) {
        return new ISelectiveCell(current,
                                  {.title = title,
                                   .subtitle = subtitle,
                                   .checkers = logic->digitFactors(),
                                   .changeValueNow = false,
                                   .onTapSelect = std::move(chosen),
                                   // Read at the tap, as the right may change while the page stands.
                                   .mayOpen =
                                       [] {
                                           if (AuthSetting::generalSetModify())
                                               return true;
                                           AuthOther::showNoPermissionToast();
                                           return false;
                                       },
                                   .width = 360},
                                  _body);
    };
    _price = digitCell(QStringLiteral("价格小数位设置"), QStringLiteral("商品价格支持的小数位数"), logic->prcCurFactors(),
                       [logic](const QList<FilterChecker> &c) { logic->choosePriceDigit(c); });
    _qty = digitCell(QStringLiteral("数量小数位设置"), QStringLiteral("开单数量及库存支持的小数位数"), logic->qtyCurFactors(),
                     [logic](const QList<FilterChecker> &c) { logic->chooseQtyDigit(c); });
    col->addWidget(_price);
    col->addWidget(_qty);
    col->addStretch(1);
}
