/*
 * Shows the cashier's activity tips as rows, each a lead text followed by the rule on a red tag.
 * On every rebuild signal of the logic, refresh drops the old rows and lays out new ones from
 * activityTips. _rows keeps the split texts of the rows on screen and decides whether the strip is
 * visible.
 */
#include "ui/pages/cashier/common/view/activity_detail_view.h"

#include "common/style/i_colors.h"
#include "ui/base/di.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/cashier_registrar.h"
#include "ui/pages/cashier/common/view/cashier_view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ActivityDetailView::ActivityDetailView(const CashierPorts &ports, QWidget *parent)
    : BaseStateless(QString(), parent), _logic(CashierControllers::cashier(ports))
{
    setObjectName(QStringLiteral("ActivityDetailView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ActivityDetailView { background: %1; }").arg(QColor(0xFF, 0xEE, 0xEC).name()));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(12, 6, 12, 6);
    _col->setSpacing(4);
    if (_logic)
        connect(_logic, &BaseController::rebuild, this, &ActivityDetailView::refresh);
    // The signal reports later changes only, so this call shows the tips that already exist. It
    // needs _col, created above.
    refresh();
}

// "已享/满100减10" gives "已享" and "满100减10". Without a slash both halves are the whole tip; with more
// than one, the middle parts are dropped.
QPair<QString, QString> ActivityDetailView::split(const QString &tip)
{
    const QStringList parts = tip.split(QLatin1Char('/'));
    return {parts.first(), parts.last()};
}

void ActivityDetailView::refresh()
{
    // takeAt hands over the layout item, which must be deleted here; its widget is a separate
    // object and goes once control returns to the event loop.
    while (QLayoutItem *item = _col->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    _rows.clear();
    if (_logic)
        for (const QString &tip : _logic->activityTips)
            if (!tip.isEmpty())
                _rows.append(split(tip));
    for (const auto &[lead, rule] : _rows) {
        auto *row = new QWidget(this);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(CashierViewKit::label(lead, 14, IColors::c_text_red(), 400, row));
        auto *tag = new CashierViewKit::RoundedCard(IColors::c_text_red(), 4, row);
        auto *th = new QHBoxLayout(tag);
        th->setContentsMargins(6, 1, 6, 1);
        th->addWidget(CashierViewKit::label(rule, 13, Qt::white, 400, tag));
        h->addWidget(tag);
        h->addStretch(1);
        _col->addWidget(row);
    }
    setVisible(!_rows.isEmpty());
}
