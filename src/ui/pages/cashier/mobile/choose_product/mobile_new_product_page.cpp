#include "ui/pages/cashier/mobile/choose_product/mobile_new_product_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/view/base/base_page.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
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
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(10);
    if (const auto *send = arguments.paramsAs<NewProductViewSendPop>()) {
        const ProductDetail &p = send->product;
        if (ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(send->billType))
            c->initUpdate(p);
        const double price = p.prc_list.isEmpty() ? 0.0 : p.prc_list.first().custom_prc1;
        _lines = {p.base.name, QStringLiteral("条形码：") + p.base.bar_code,
                  QStringLiteral("￥ ") + INumber::formatDoubleInvalidDigits(8, price)};
        for (int i = 0; i < _lines.size(); ++i) {
            auto *l = new QLabel(_lines.at(i), this);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            QFont f(TextSet::textFontFamily());
            f.setPixelSize(i == 0 ? 16 : 14);
            f.setBold(i != 1);
            l->setFont(f);
            l->setStyleSheet(QStringLiteral("color: %1;").arg(i == 2 ? IColors::c_text_red().name() : IColors::c_text_black().name()));
            body->addWidget(l);
        }
    }
    body->addStretch();
    col->addLayout(body, 1);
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
QString MobileNewProductPage::shownText() const { return _lines.join(QLatin1Char('\n')); }

void MobileNewProductPage::addProduct()
{
    const auto *send = _arguments.paramsAs<NewProductViewSendPop>();
    if (!send)
        return;
    SendArguments editor(QStringLiteral("/mobile_product_add"), ITransition::push, FromWhere::none, QString(), QString(),
                         std::make_shared<NewProductViewSendPop>(send->product, FromWhere::cashierView, send->billType));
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
    if (ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(send->billType))
        c->getProductDetails(saved->id, true);
    mobileCloseRoute(this);
}
