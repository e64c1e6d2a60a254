/*
 * Builds the choosing page and decides how it may be left. The constructor settles the bill type
 * from the route payload and hands it to both side-by-side views, so they work on the same kind of
 * bill. The bar's lead button and 取消 share cancel(), which leaves at once, while sure() may first
 * need the marketing chooser's consent. Both paths end in close().
 */
#include "ui/pages/choose/product/hd/hd_choose_product_page.h"

#include "common/style/i_colors.h"
#include "ui/view/router/navigator_view.h"
#include "ui/view/base/base_page.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/choose/product/hd/hd_did_choose_product_view.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HDChooseProductPage::HDChooseProductPage(const SendArguments &args, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDChooseProductPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    // The payload is read before the views are built because they take _billType in their
    // constructors. With any other payload it keeps its default, sale, and no chooser is
    // registered here.
    if (args.paramsAs<ChooseProductSendPop>()) {
        _billType = BillType::marketing;
        // The marketing editor opens this page again with the same chooser: it outlives the page.
        DI::RouteScope unowned(0);
        ChooseProductHelper::putChooseProductLogic(BillType::marketing);
    }

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions bar;
    bar.titleText = QStringLiteral("选择商品");
    bar.leadCallback = [this](const QString &) { cancel(); };
    col->addWidget(BasePageBar::build(bar, this));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    _chosen = new HDDidChooseProductView(_billType, this);
    // Only this view has a stretch factor, so spare width goes to it and not to the panel.
    body->addWidget(_chosen, 1);
    _panel = new HDChooseProductView(_billType, std::nullopt, this);
    body->addWidget(_panel);
    col->addLayout(body, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("chooseProductBottom"));
    IWidgetUtil::fillBackground(bottom, Qt::white);
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(16, 12, 16, 12);
    buttons->setSpacing(8);
    buttons->addStretch();
    ICustomButtonArgs ca;
    ca.text = QStringLiteral("取消");
    ca.backgroundColors = {Qt::white};
    ca.borderColor = IColors::c_main_default();
    ca.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()});
    ca.width = 120;
    ca.height = 48;
    ca.onTap = [this] { cancel(); };
    _cancel = new ICustomButton(ca, bottom);
    buttons->addWidget(_cancel);
    ICustomButtonArgs sa;
    sa.text = QStringLiteral("确定");
    sa.backgroundColors = {IColors::c_main_default()};
    sa.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    sa.width = 120;
    sa.height = 48;
    sa.onTap = [this] { sure(); };
    _sure = new ICustomButton(sa, bottom);
    buttons->addWidget(_sure);
    col->addWidget(bottom);
}

void HDChooseProductPage::cancel() { close(); }

void HDChooseProductPage::sure()
{
    // Only marketing has a check that can refuse. A sale closes without asking, and so does
    // marketing when no chooser is found.
    if (_billType == BillType::marketing) {
        ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(_billType);
        // Above the activity's limit the chooser says so and the page stays.
        if (c && !c->onSure())
            return;
    }
    close();
}

void HDChooseProductPage::close()
{
    // Pops only while this page is the top route. With another route above it the call does
    // nothing, otherwise pop() would take that route away instead.
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}
