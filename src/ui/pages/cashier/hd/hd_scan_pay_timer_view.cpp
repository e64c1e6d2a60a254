/*
 * Draws a white rounded box holding one centred line that tells the clerk how many seconds of the
 * payment wait are left. The number comes from an observable integer owned elsewhere, and each
 * change signal rewrites the line; no timer runs here. The static opener centres the box on a
 * page, shows it as an alert and ties the resulting route to the controller in both directions:
 * closing the route clears the controller's shown flag, and the controller's close request pops
 * the route.
 */
#include "ui/pages/cashier/hd/hd_scan_pay_timer_view.h"

#include "common/style/i_colors.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/cashier/common/view/cashier_view_kit.h"

#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>

HdScanPayTimerView::HdScanPayTimerView(Rx<int> *countDown, QWidget *parent) : QWidget(parent), _countDown(countDown)
{
    setObjectName(QStringLiteral("HdScanPayTimerView"));
    setFixedSize(480, 130);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 0, 16, 0);
    _line = CashierViewKit::label(QString(), 20, IColors::c_text_black(), 400, this);
    _line->setTextFormat(Qt::RichText);
    _line->setAlignment(Qt::AlignCenter);
    _line->setWordWrap(true);
    col->addWidget(_line);
    // A null countdown is allowed: nothing is connected and the line stays at 0s.
    if (_countDown)
        connect(_countDown, &RxBase::changed, this, &HdScanPayTimerView::_refresh);
    // The label was made empty, so this first call gives it text before any change signal arrives.
    _refresh();
}

void HdScanPayTimerView::_refresh()
{
    // A countdown that runs below zero, say -1, still reads 0s.
    const int seconds = _countDown ? std::max(0, _countDown->value()) : 0;
    _line->setText(CashierViewKit::colored(QStringLiteral("获取收款结果中（"), IColors::c_text_black()) +
                   CashierViewKit::colored(QString::number(seconds) + QStringLiteral("s"), IColors::c_assist_orange()) +
                   CashierViewKit::colored(QStringLiteral("），请确认顾客付款情况。"), IColors::c_text_black()));
}

QString HdScanPayTimerView::shownText() const
{
    // The label holds rich text with colour markup; passing it through a document leaves just the
    // sentence as the clerk reads it.
    QTextDocument doc;
    doc.setHtml(_line->text());
    return doc.toPlainText();
}

void HdScanPayTimerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

Route *HdScanPayTimerView::showPopup(CollectMoneyLogic *logic)
{
    if (!logic)
        return nullptr;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("scanPayWaitPopup"));
    auto *col = new QVBoxLayout(page);
    col->addStretch(1);
    col->addWidget(new HdScanPayTimerView(&logic->scanPayWaitSeconds, page), 0, Qt::AlignCenter);
    col->addStretch(1);
    CommonAlertArgs a;
    a.barrierDismissible = true;
    // The route may close after the controller is gone, so the callback holds it weakly.
    QPointer<CollectMoneyLogic> owner(logic);
    // A hidden box is no longer the controller's to close: closing then would pop whatever is on top.
    a.onClosed = [owner] {
        if (owner)
            owner->isScanPayPopupShown = false;
    };
    Route *route = iShowCommonAlert(page, a);
    if (!route)
        return nullptr;
    QPointer<Route> shown(route);
    // The route is the connection's context object, so the connection ends with it. The pop
    // happens only while this route is on top; with another route above it, the request does
    // nothing.
    QObject::connect(logic, &CollectMoneyLogic::closeScanPayPopupRequested, route, [shown] {
        if (shown && shown->navigator() && shown->navigator()->topRoute() == shown)
            shown->navigator()->pop();
    });
    return route;
}
