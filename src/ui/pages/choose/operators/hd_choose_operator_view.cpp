/*
 * Shows the operators held by the shared controller as a list of painted name rows. Nothing is
 * loaded here: the opener fills the controller, before or after the page is built, and a change of
 * its list updates the row count. A tap reports the operator and pops the page.
 */
#include "ui/pages/choose/operators/hd_choose_operator_view.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/choose/choose_name_row.h"

#include <QPainter>
#include <QVBoxLayout>

HDChooseOperatorView::HDChooseOperatorView(QWidget *parent) : QWidget(parent), _logic(ChooseOperatorLogic::obtain())
{
    setObjectName(QStringLiteral("HDChooseOperatorView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDChooseOperatorView { background: %1; }").arg(IColors::c_background().name()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.leadIconStyle = LeadIconStyle::close;
    bar.titleText = iTr(QStringLiteral("员工"));
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    ICommonRefresherArgs ra;
    ra.itemExtent = kRowHeight;
    ra.emptyWidget = [] {
        IEmptyViewArgs ea;
        ea.gap = 200;
        ea.text = QStringLiteral("暂无数据");
        return new IEmptyView(ea);
    };
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        // The controller's list may have shrunk since the row count was last set.
        if (!_logic || i < 0 || i >= _logic->operators().size())
            return;
        paintChooseNameRow(p, r, i, _logic->operators()[i].operator_name);
    };
    ra.onItemTap = [this](int i) { tapRow(i); };
    auto rc = std::make_shared<RefreshController>();
    _list = new ICommonRefresher(rc, false, _logic ? int(_logic->operators().size()) : 0, std::move(ra), this);
    // No request will ever finish this refresh, so it is marked complete right away.
    rc->refreshCompleted();
    col->addWidget(_list, 1);
    if (_logic)
        connect(&_logic->operators, &RxBase::changed, this, [this] {
            // The count must follow the list, or added operators would get no row.
            if (_logic)
                _list->setItemCount(int(_logic->operators().size()));
        });
}

void HDChooseOperatorView::tapRow(int index)
{
    if (!_logic || index < 0 || index >= _logic->operators().size())
        return;
    // A copy, because the callback may replace the operators and would leave a reference dangling.
    const Operator op = _logic->operators()[index];
    _logic->pick(op);
    IRouter::pop();
}
