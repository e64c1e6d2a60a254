/*
 * Shows offered goods in an embedded view and hands them on to the phone goods editor, then takes
 * the editor's answer back to the chooser. The page keeps its own copy of the arguments, because
 * the button tap and the later pop both read the offer from it again. Control runs from the button
 * through addProduct to the router and returns through onEditorPopped, which passes the saved id
 * to the chooser before the page closes.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_new_product_page.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/view/base/base_page.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/choose/product/hd/hd_new_product_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

MobileNewProductPage::MobileNewProductPage(const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _arguments(arguments)
{
    setObjectName(QStringLiteral("MobileNewProductPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileNewProductPage { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions bar;
    bar.titleText = QStringLiteral("新商品");
    col->addWidget(BasePageBar::build(bar, this));
    // Without an offer in the arguments a stretch takes the view's place, so the button still sits
    // at the bottom; _view stays null and shownText answers an empty string.
    if (arguments.paramsAs<NewProductViewSendPop>()) {
        _view = new HDNewProductView(arguments, this, false);
        col->addWidget(_view, 1);
    } else {
        col->addStretch(1);
    }
    _add = new MobileTapLabel(QStringLiteral("新增该商品"), [this] { addProduct(); }, this);
    _add->setObjectName(QStringLiteral("mobileNewProductAdd"));
    _add->setAttribute(Qt::WA_StyledBackground);
    _add->setFixedHeight(56);
    _add->label()->setAlignment(Qt::AlignCenter);
    _add->setStyleSheet(QStringLiteral("#mobileNewProductAdd { background: white; } QLabel { color: %1; font-size: 16px; }")
                            .arg(IColors::c_main_default().name()));
    col->addWidget(_add);
}

QWidget *MobileNewProductPage::addButton() const { return _add; }
QString MobileNewProductPage::shownText() const { return _view ? _view->shownText() : QString(); }

void MobileNewProductPage::addProduct()
{
    const auto *send = _arguments.paramsAs<NewProductViewSendPop>();
    if (!send)
        return;
    SendArguments editor(QStringLiteral("/mobile_product_add"), ITransition::push, FromWhere::none, QString(), QString(),
                         std::make_shared<NewProductViewSendPop>(send->product, FromWhere::cashierView, send->billType));
    // The result can arrive after this page is gone, so the callback holds a guarded pointer and
    // then does nothing.
    QPointer<MobileNewProductPage> self(this);
    IRouter::jumpToNextPage(editor, NestNavID::appMain, [self](const PopArguments &result) {
        if (self)
            self->onEditorPopped(result);
    });
}

void MobileNewProductPage::onEditorPopped(const PopArguments &result)
{
    const auto *send = _arguments.paramsAs<NewProductViewSendPop>();
    const auto *saved = result.paramsAs<ProductAddViewCallback>();
    if (!send || !saved)
        return; // left without saving: the page stays
    // The chooser is looked up by the offer's bill type when the result arrives; if none is found,
    // the page still closes.
    if (ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(send->billType))
        c->getProductDetails(saved->id, true);
    // This has an effect only while the page's own route is the top one.
    mobileCloseRoute(this);
}
