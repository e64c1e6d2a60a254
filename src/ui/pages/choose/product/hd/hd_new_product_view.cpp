/*
 * Shows one product that can be added to the merchant's goods, with picture, name, barcode and
 * price, and in framed mode also a title bar, an add button and hotkeys. show() registers the page
 * and puts the chooser logic for the bill type; the constructor then looks that logic up and hands
 * it the product. addProduct() opens the goods editor with the product the chooser holds; once the
 * editor returns a saved id, the chooser is asked for those goods and this page closes. Enter and
 * the button take the same path, escape closes without adding.
 */
#include "ui/pages/choose/product/hd/hd_new_product_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *newProductLabel(const QString &text, int px, QColor color, bool bold, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    // Without this QLabel would detect markup by itself, and a barcode with such characters would
    // be rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

SendArguments HDNewProductView::arguments(const ProductDetail &product, BillType billType)
{
    return SendArguments(QStringLiteral("/hd_new_product"), ITransition::push, FromWhere::none, QString(), QString(),
                         std::make_shared<NewProductViewSendPop>(product, FromWhere::cashierView, billType));
}

HDNewProductView::HDNewProductView(const SendArguments &arguments, QWidget *parent, bool framed) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDNewProductView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // With any other parameter type this stays a default product and _chooser stays null: the page
    // is still built, and addProduct() returns at once.
    ProductDetail product;
    if (const auto *send = arguments.paramsAs<NewProductViewSendPop>()) {
        // Only looked up here, so the logic has to exist before the page is built; show() sees to
        // that.
        _chooser = ChooseProductHelper::findChooseProductLogic(send->billType);
        // addProduct() later reads the chooser's newProduct, not the local copy that fills the
        // labels.
        if (_chooser)
            _chooser->initUpdate(send->product);
        product = send->product;
    }

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = QStringLiteral("新商品");
    if (framed)
        col->addWidget(IAppBar::navigationBar([this](const QString &) { close(); }, bar, content));

    auto *body = new QWidget(content);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    IImageArgs ia;
    ia.size = QSizeF(120, 120);
    ia.fit = BoxFit::cover;
    ia.placeholder = ImagePlaceholder{QStringLiteral("icon_place_holder")};
    auto *pic = IImage::network(product.base.picture1, ia, body);
    pic->setFixedSize(120, 120);
    row->addWidget(pic, 0, Qt::AlignTop);
    auto *info = new QVBoxLayout;
    info->setSpacing(10);
    _name = new ICommonText(TextSet::medium(product.base.name, {.color = IColors::c_text_black(), .fontSize = IFontSize::main}),
                            {.overflow = TextOverflow::ellipsis, .maxLines = 2}, body);
    _name->setObjectName(QStringLiteral("newProductName"));
    info->addWidget(_name);
    const QString code = QStringLiteral("条形码：") + product.base.bar_code;
    info->addWidget(newProductLabel(code, 14, IColors::c_text_black(Opa::p60), false, body));
    // The first price list decides; goods without one show a price of 0.
    const double price = product.prc_list.isEmpty() ? 0.0 : product.prc_list.first().custom_prc1;
    QString plain = INumber::formatDoubleInvalidDigits(8, price);
    // A price formatted without a decimal point gets one decimal: "12" is shown as "￥ 12.0", while
    // "12.5" stays as it is.
    if (!plain.contains(QLatin1Char('.')))
        plain += QStringLiteral(".0");
    const QString priceText = QStringLiteral("￥ ") + plain;
    info->addWidget(newProductLabel(priceText, 18, IColors::c_text_red(), true, body));
    info->addStretch();
    row->addLayout(info, 1);
    col->addWidget(body, 1);
    // The full name goes in here, so shownText() returns all of it even when the label cuts it
    // after two lines.
    _lines = {product.base.name, code, priceText};
    // The unframed form ends here: no button, no key handler, and _confirm stays empty. The host
    // page can call addProduct() itself.
    if (!framed) {
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(content);
        return;
    }

    auto *bottom = new QWidget(content);
    auto *brow = new QHBoxLayout(bottom);
    brow->setContentsMargins(24, 12, 24, 20);
    ICustomButtonArgs ba;
    ba.text = QStringLiteral("新增该商品");
    ba.backgroundColors = {IColors::c_main_default()};
    ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    ba.height = 48;
    ba.onTap = [this] { addProduct(); };
    auto *add = new ICustomButton(ba, bottom);
    add->setObjectName(QStringLiteral("newProductAdd"));
    brow->addWidget(add, 1);
    col->addWidget(bottom);
    _confirm = [this] { addProduct(); };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::billEditProduct;
    // The hotkey callback is kept by the handler, so it checks that the page still exists before
    // touching it.
    QPointer<HDNewProductView> self(this);
    ka.hotkeyCallBack = [self](Hotkey k) {
        if (!self)
            return;
        if (k == Hotkey::enter && self->_confirm)
            self->_confirm();
        else if (k == Hotkey::esc)
            self->close();
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
}

QString HDNewProductView::shownText() const { return _lines.join(QLatin1Char('\n')); }

void HDNewProductView::addProduct()
{
    if (!_chooser)
        return;
    SendArguments editor(QStringLiteral("/hd_product_add"), ITransition::push, FromWhere::none, QString(), QString(),
                         std::make_shared<ProductAddFromNewProductPagePop>(FromWhere::cashierView, _chooser->newProduct));
    // This page may be gone by the time the editor answers, hence the guarded pointer in the
    // result callback.
    QPointer<HDNewProductView> self(this);
    IRouter::jumpToNextPage(editor, NestNavID::goldenDivide, [self](const PopArguments &result) {
        const auto *saved = result.paramsAs<ProductAddViewCallback>();
        if (!self || !saved)
            return; // cancelled: the offer stays
        // Checked again because the chooser may have gone while the editor was open; the page
        // closes either way.
        if (self->_chooser)
            self->_chooser->getProductDetails(saved->id, true);
        self->close();
    });
}

void HDNewProductView::close() { IRouter::pop(); }

Route *HDNewProductView::show(const SendArguments &arguments, std::function<void()> onClosed)
{
    // The alert below gets only the arguments, not a widget, so the route has to be registered
    // before it is opened.
    IBuildPage::registerPage(QStringLiteral("/hd_new_product"), [](const SendArguments &a) { return new HDNewProductView(a); });
    if (const auto *send = arguments.paramsAs<NewProductViewSendPop>())
        ChooseProductHelper::putChooseProductLogic(send->billType);
    HalfScreenAlertArgs a;
    a.barrierDismissible = false;
    a.onClosed = std::move(onClosed);
    return iShowHalfScreenCommonAlert(arguments, a);
}
