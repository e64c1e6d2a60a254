/*
 * Builds the panel in which one stock row gets a new cost price, and ties its widgets to a
 * StockCostAdjustLogic. The constructor finds or registers that logic, loads it with the row and
 * then builds the widgets from it. The field reports back through inputChanged and typed, so the
 * logic holds the price to be sent. Saving takes the focus off the field, waits a moment and calls
 * the logic's onSure, which leaves the panel through the close function installed here. The
 * destructor removes the logic from DI only where this panel put it there.
 */
#include "ui/pages/report/stock_analysis/stock_adjust/hd_cost_adjust_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/pages/report/common/report_views.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

HdCostAdjustView::HdCostAdjustView(const StockStatistic &stock, std::function<void(bool)> adjustCallback, QWidget *parent)
    : BaseStateless<StockCostAdjustLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HdCostAdjustView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // Asked before the put below, since afterwards the answer would be yes in both cases. A logic
    // that was found belongs to someone else, and the destructor must leave it registered.
    _ownsLogic = !DI::isRegistered<StockCostAdjustLogic>();
    _logic = _ownsLogic ? DI::put(new StockCostAdjustLogic()) : DI::find<StockCostAdjustLogic>();
    StockCostAdjustLogic *logic = _logic;
    // Must run before any widget is built: the name, code, unit and price below are read from the
    // logic. It also overwrites what a reused logic still holds from an earlier row.
    logic->setUp(stock, std::move(adjustCallback));
    // The logic calls this after a save that succeeded or had nothing to send. It captures nothing
    // of the panel and works through the router.
    logic->close = [] { IRouter::pop(); };
    const int digits = FuncSettingCenter::priceDigit();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 16);
    col->setSpacing(0);
    NavigationBarOptions bar;
    bar.appBarStyle = QStringLiteral("onlyNavBar");
    bar.leadIconStyle = QStringLiteral("close");
    bar.titleText = iTr(QStringLiteral("成本调整"));
    bar.leadCallback = [](const QString &) { IRouter::pop(); };
    col->addWidget(navigationBar(bar));

    auto *goods = new QWidget(this);
    auto *gh = new QHBoxLayout(goods);
    gh->setContentsMargins(16, 12, 16, 12);
    auto *pic = new IBrowserPhotosCell({logic->stock.picture1}, 64, goods);
    pic->setObjectName(QStringLiteral("CostAdjustPicture"));
    gh->addWidget(pic);
    auto *gv = new QVBoxLayout();
    auto *name = new ICommonText(TextSet::set(logic->stock.name, {.color = IColors::c_text_title(), .fontSize = IFontSize::s16,
                                                                  .fontWeight = WhatFontWeight::medium}),
                                 {.overflow = TextOverflow::ellipsis, .maxLines = 1}, goods);
    name->setObjectName(QStringLiteral("CostAdjustName"));
    gv->addWidget(name);
    gv->addWidget(reportLabel(iTr(QStringLiteral("条形码: ")) + logic->stock.shownCode(), 13, IColors::c_text_gray(), false, goods));
    gv->addWidget(reportLabel(iTr(QStringLiteral("单位:")) + logic->stock.main_unit_name, 13, IColors::c_text_gray(), false, goods));
    gh->addLayout(gv, 1);
    col->addWidget(goods);
    auto *band = new QWidget(this);
    band->setFixedHeight(10);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("background: #E4F0F5;"));
    col->addWidget(band);

    auto *form = new QVBoxLayout();
    form->setContentsMargins(16, 16, 16, 0);
    form->setSpacing(14);
    // Formatted once from actualCostPrc, which setUp has just set to the row's cost. Nothing
    // connects the label to later changes, so it keeps showing the old cost while the clerk types
    // a new one.
    _current = reportLabel(iTr(QStringLiteral("当前成本单价 ")) + INumber::formatDoubleNumber(digits, logic->actualCostPrc()), 15,
                           IColors::c_text_title(), false, this);
    form->addWidget(_current);
    auto *fieldRow = new QHBoxLayout();
    fieldRow->addWidget(reportLabel(iTr(QStringLiteral("实际成本单价")), 15, IColors::c_text_title(), false, this));
    INumberTextFieldArgs fa;
    // The field starts with the cost cut to the price decimals, while actualCostPrc still holds
    // the exact value. Text that merely comes back from the field can therefore differ from the
    // row's cost without anyone having edited it.
    fa.text = INumber::formatDoubleNumber(digits, logic->actualCostPrc());
    // The decimal limit is the same setting that formats the two prices above, so the typed price
    // and the shown one have the same precision.
    fa.inputFormatter = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = digits, .integerLimit = 9, .minValue = 0});
    // The callbacks hold a QPointer because the logic is registered in DI and can be deleted apart
    // from the field. They then do nothing.
    QPointer<StockCostAdjustLogic> guard(logic);
    fa.textDidChange = [guard](const QString &t) {
        if (guard)
            guard->inputChanged(t);
    };
    // Submitting takes the same path as a change, so the logic reads the text in the same way in
    // both cases.
    fa.textSubmitted = fa.textDidChange;
    // Edits by the clerk need a channel of their own: textDidChange also reports the refilled
    // text, which must not count as typed. The text controller is the context of the connection,
    // so the connection ends with it.
    fa.didCreateController = [guard](ITextController *c) {
        QObject::connect(c, &ITextController::userEdited, c, [guard](const QString &t) {
            if (guard)
                guard->typed(t);
        });
    };
    _field = new INumberTextField(fa, this);
    _field->setFixedWidth(240);
    fieldRow->addWidget(_field);
    fieldRow->addStretch(1);
    form->addLayout(fieldRow);
    _note = new ICommonText(TextSet::disable(iTr(QStringLiteral("成本调整需要一段时间才能生效，请稍后查看"))), {}, this);
    _note->setObjectName(QStringLiteral("CostAdjustNote"));
    form->addWidget(_note);
    col->addLayout(form);
    col->addStretch(1);

    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addStretch(1);
    // Leaves straight through the router: nothing is posted and the adjust callback does not run.
    _cancel = new ICustomButton({.text = iTr(QStringLiteral("取消")),
                                 .backgroundColors = {IColors::c_white()},
                                 .borderColor = IColors::c_border_color(),
                                 .width = 100,
                                 .height = 40,
                                 .onTap = [] { IRouter::pop(); }},
                                this);
    _save = new ICustomButton({.text = iTr(QStringLiteral("保存")),
                               .backgroundColors = {IColors::c_main_default()},
                               .width = 100,
                               .height = 40,
                               .margin = QMargins(12, 0, 0, 0),
                               .onTap = [this] { save(); }},
                              this);
    buttons->addWidget(_cancel);
    buttons->addWidget(_save);
    col->addLayout(buttons);
}

HdCostAdjustView::~HdCostAdjustView()
{
    // The pointer is null when the logic has already been deleted elsewhere; then there is nothing
    // left to remove.
    if (_ownsLogic && _logic)
        DI::remove<StockCostAdjustLogic>();
}

void HdCostAdjustView::save()
{
    IKeyboard::hide();
    // The field reports its normalised text when it loses the focus.
    if (QWidget *focused = QApplication::focusWidget(); focused && _field->isAncestorOf(focused))
        focused->clearFocus();
    // Two lifetimes are covered: the timer has the panel as its context, so a panel destroyed
    // within the 100 ms cancels the call, and the guard covers a logic that goes first.
    QPointer<StockCostAdjustLogic> guard(_logic);
    // onSure compares and sends actualCostPrc, so the text reported on losing the focus has to
    // reach inputChanged first. Calling onSure directly could send the price from before that
    // report.
    QTimer::singleShot(100, this, [guard] {
        if (guard)
            guard->onSure();
    });
}

Route *HdCostAdjustView::show(const StockStatistic &stock, std::function<void(bool)> adjustCallback)
{
    // The barrier is set not to dismiss the panel, which leaves the close icon, "取消" and a
    // finished save as the ways out built here.
    return iShowCommonAlert(new HdCostAdjustView(stock, std::move(adjustCallback)),
                            CommonAlertArgs{.barrierDismissible = false, .isGoldenScreen = true});
}

void HdCostAdjustView::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The parent is looked up here because the panel is built without one in show() and gets its
    // column later. Showing it again is harmless: Qt keeps an event filter once per object and
    // only moves it to the front.
    if (QWidget *column = parentWidget()) {
        column->installEventFilter(this);
        // Set at once as well, since the column may already have its final size and send no
        // further resize.
        setMinimumHeight(column->height());
    }
}

bool HdCostAdjustView::eventFilter(QObject *watched, QEvent *event)
{
    // A resize event arrives after the new size is in place, so height() is already the new one: a
    // column going from 700 to 900 gives a minimum of 900. Events from a former parent do not
    // match and are ignored.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setMinimumHeight(parentWidget()->height());
    // The base returns false here, so the column still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
