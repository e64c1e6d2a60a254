/*
 * Shows a controller's accounts as a full-height panel with a navigation bar and a scrolling list.
 * Rows are painted straight from the controller's accts, and a change of that field only updates
 * the item count. A tap passes the account to the owner's callback, then to the controller, and
 * then closes the panel's route.
 */
#include "ui/pages/choose/acct/hd_choose_acct_view.h"

#include "common/style/i_colors.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/choose/choose_name_row.h"
#include "common/i18n/i18n_text.h"

#include <QPainter>
#include <QVBoxLayout>

HDChooseAcctView::HDChooseAcctView(ChooseAcctLogic *logic, OnPick onPick, QWidget *parent)
    : QWidget(parent), _logic(logic), _onPick(std::move(onPick))
{
    // The object name limits the style sheet's white background to this panel, so child widgets
    // don't inherit it; a QWidget subclass needs WA_StyledBackground to paint it.
    setObjectName(QStringLiteral("HDChooseAcctView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDChooseAcctView { background: white; }"));
    // The panel is as high as the window (the layer would centre a shorter one).
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("选择结算账户"));
    col->addWidget(IAppBar::navigationBar([this](const QString &) { close(); }, bar, this));
    ICommonRefresherArgs ra;
    ra.itemExtent = kRowHeight;
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        // The controller may be gone, or accts may have shrunk, before the list's item count
        // catches up, so both are checked on each paint.
        if (!_logic || i < 0 || i >= _logic->accts().size())
            return;
        paintChooseNameRow(p, r, i, _logic->accts()[i].account_name);
    };
    ra.onItemTap = [this](int i) { tapRow(i); };
    auto rc = std::make_shared<RefreshController>();
    _list = new ICommonRefresher(rc, false, int(logic->accts().size()), std::move(ra), this);
    rc->refreshCompleted(); // a plain list: nothing to pull
    col->addWidget(_list, 1);
    connect(&logic->accts, &RxBase::changed, this, [this] {
        if (_logic)
            _list->setItemCount(int(_logic->accts().size()));
    });
}

void HDChooseAcctView::tapRow(int index)
{
    if (!_logic || index < 0 || index >= _logic->accts().size())
        return;
    // A copy, because the callback may replace the list that a reference would point into.
    const Acct a = _logic->accts()[index];
    if (_onPick)
        _onPick(a); // the owner hears first, then the controller's choice changes
    // Tested again because the callback may have destroyed the controller; the QPointer is null
    // then.
    if (_logic)
        _logic->onSelect(a);
    close();
}

void HDChooseAcctView::close()
{
    // Pops only while this panel's own route is on top; otherwise pop() would remove whichever
    // route lies above it.
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}

Route *HDChooseAcctView::showAcctsSelectMenu(ChooseAcctLogic *logic, OnPick onPick, std::function<void()> onClosed)
{
    // With no controller nothing opens, and onClosed is dropped without being called.
    if (!logic)
        return nullptr;
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = false;
    a.onClosed = std::move(onClosed);
    return iShowCommonAlert(new HDChooseAcctView(logic, std::move(onPick)), a);
}
