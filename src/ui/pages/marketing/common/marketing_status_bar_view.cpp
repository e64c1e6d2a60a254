/*
 * Draws the status tabs from the controller's statusTabs and reports taps as a status and an
 * index. The bar is not updated in place: when the selected index or one of the two counts
 * changes, rebuild makes a new bar and a new tab controller.
 */
#include "ui/pages/marketing/common/marketing_status_bar_view.h"

#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/view/base/rebuild_later.h"

#include <QVBoxLayout>

HDMarketingStatusBarView::HDMarketingStatusBarView(TabMarketingLogic *logic, OnTap onTap, QWidget *parent)
    : QWidget(parent), _logic(logic), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("HDMarketingStatusBarView"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(8, 0, 8, 0);
    _col->setSpacing(0);
    rebuild();
    new RebuildLater(this, {&_logic->statusIndex, &_logic->onGoingNum, &_logic->notStartedNum}, [this] { rebuild(); });
}

void HDMarketingStatusBarView::rebuild()
{
    // The old bar may be the one whose tap led here, so it is taken out and hidden at once but
    // deleted later.
    if (_bar) {
        _col->removeWidget(_bar);
        _bar->hide();
        _bar->deleteLater();
    }
    if (_controller)
        _controller->deleteLater();
    const QList<MarketingStatusTab> tabs = _logic->statusTabs();
    _controller = new ITabController(int(tabs.size()), _logic->statusIndex(), this);
    ITabBarArgs a;
    a.controller = _controller;
    for (const MarketingStatusTab &t : tabs)
        a.tabs << new ITextTab(t.label);
    a.isScrollable = true;
    a.tabAlignment = Qt::AlignLeft;
    QPointer<HDMarketingStatusBarView> self(this);
    a.onTap = [self](int index) {
        if (self)
            self->tap(index);
    };
    _bar = new ITabBar(a, this);
    _col->addWidget(_bar);
}

ITabBar *HDMarketingStatusBarView::tabBar() const { return _bar; }

QStringList HDMarketingStatusBarView::labels() const
{
    QStringList out;
    for (const MarketingStatusTab &t : _logic->statusTabs())
        out << t.label;
    return out;
}

void HDMarketingStatusBarView::tap(int index)
{
    const QList<MarketingStatusTab> tabs = _logic->statusTabs();
    // An index outside the current tabs is dropped.
    if (index < 0 || index >= tabs.size() || !_onTap)
        return;
    // Position and status differ: the first tab, index 0, reports status 2.
    _onTap(tabs[index].status, index);
}
