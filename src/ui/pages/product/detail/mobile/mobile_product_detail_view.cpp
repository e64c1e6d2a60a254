/*
 * Builds the phone page for one product: a scrolling column of cards above a fixed bar with the
 * print button and, by right, the edit button. The page reads the product from the logic's
 * productDetail, and on each changed signal rebuild() discards the cards and lays them out again
 * from that data. The query is started from a zero timer, so the first layout shows what the logic
 * already holds. Taps on rows lead to the barcode page, the stock page or a stock input, and new
 * stock figures go back through the logic's toModifyStock().
 */
#include "ui/pages/product/detail/mobile/mobile_product_detail_view.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/photos/i_photos.h"
#include "ui/pages/product/detail/common/product_detail_texts.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/product/edit/common/product_edit_params.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"
#include "ui/pages/product/edit/mobile/mobile_product_pages.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A tappable row of a card.
class MobileDetailRow : public QWidget {
public:
    // icon: drawn after the value in place of the arrow.
    MobileDetailRow(const QString &title, const QString &value, std::function<void()> onTap, QWidget *parent, const QString &icon = QString())
        : QWidget(parent), _onTap(std::move(onTap))
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 8, 0, 8);
        auto *t = new QLabel(title, this);
        t->setStyleSheet(QStringLiteral("color: #969696;"));
        row->addWidget(t);
        row->addStretch(1);
        // The arrow marks a row that reacts to taps: with a handler and no icon "查看详情" becomes
        // "查看详情  ›". Without a handler, or with an icon, the value stays bare.
        auto *v = new QLabel(value + (_onTap && icon.isEmpty() ? QStringLiteral("  ›") : QString()), this);
        v->setWordWrap(true);
        row->addWidget(v);
        if (!icon.isEmpty()) {
            IImageView *i = IImage::assetSvg(icon, {.color = IColors::c_main_default(), .iconSize = QSizeF(16, 16)}, this);
            // The object name is the icon's own name, which lets the icon be found among the row's
            // children.
            i->setObjectName(icon);
            row->addWidget(i);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override
    {
        // Display-only rows carry an empty function, and calling an empty std::function throws,
        // hence the test.
        if (_onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

// Appends a white card to the column and returns the card's inner layout, not the card. Callers
// get the card widget back through parentWidget() when they need a parent for new children.
QVBoxLayout *mobileDetailCard(QVBoxLayout *column, QWidget *parent, const QString &title)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("mobileDetailCard"));
    // A plain QWidget does not paint a style sheet background without this attribute.
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white ground and the rounded corners off the labels and rows
    // inside the card.
    card->setStyleSheet(QStringLiteral("#mobileDetailCard { background: white; border-radius: 8px; }"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 12, 16, 12);
    if (!title.isEmpty()) {
        auto *t = new QLabel(title, card);
        t->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
        col->addWidget(t);
    }
    column->addWidget(card);
    return col;
}

} // namespace

MobileProductDetailView::MobileProductDetailView(const SendArguments &arguments, QWidget *parent)
    : BaseStateful(parent), _arguments(arguments), _logic(ProductDetailViewLogic::obtain())
{
    setObjectName(QStringLiteral("MobileProductDetailView"));
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = QStringLiteral("商品详情");
    col->addWidget(navigationBar(nav));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *holder = new QWidget(scroll);
    holder->setObjectName(QStringLiteral("mobileDetailHolder"));
    auto *hc = new QVBoxLayout(holder);
    hc->setContentsMargins(12, 12, 12, 12);
    _body = new QWidget(holder);
    // rebuild() casts this layout to QVBoxLayout without a check, so its type must not change here
    // alone.
    new QVBoxLayout(_body);
    _body->layout()->setContentsMargins(0, 0, 0, 0);
    _body->layout()->setSpacing(12);
    hc->addWidget(_body);
    // The stretch takes up spare height, so a short product keeps its cards at the top instead of
    // spreading them.
    hc->addStretch(1);
    scroll->setWidget(holder);
    // Both fill white by default: the cards stand on the page's ground instead.
    scroll->viewport()->setAutoFillBackground(false);
    // This has to come after setWidget(), which switches auto fill on for the widget it takes.
    holder->setAutoFillBackground(false);
    col->addWidget(scroll, 1);

    auto *bar = new QWidget(this);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 12, 8);
    ICustomButtonArgs print;
    print.text = QStringLiteral("打印标签");
    print.backgroundColors = {IColors::c_white()};
    print.borderColor = IColors::c_border_color();
    print.height = 44;
    print.onTap = [this] { onPrint(); };
    _print = new ICustomButton(print, bar);
    barRow->addWidget(_print, 1);
    // The right is read once, at construction; without it no edit button is created. rebuild()
    // asks for the same right again when it decides on stock editing.
    if (AuthProduct::modify()) {
        ICustomButtonArgs edit;
        edit.text = QStringLiteral("编辑");
        edit.backgroundColors = {IColors::c_main_default()};
        edit.height = 44;
        edit.onTap = [this] { onEdit(); };
        _edit = new ICustomButton(edit, bar);
        barRow->addWidget(_edit, 1);
    }
    col->addWidget(bar);

    connect(_logic, &ProductDetailViewLogic::changed, this, [this] { rebuild(); });
    // Fills the page before any query has run, so rebuild() must cope with empty unit, price and
    // stock lists.
    rebuild();
    QPointer<MobileProductDetailView> self(this);
    // Waits for the event loop, so the query starts only after the constructor has returned.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Arguments of another type give null here; then no query is sent and the page stays with
        // what the logic holds.
        if (const auto *pop = self->_arguments.paramsAs<ProductDetailPop>())
            self->_logic->queryProductDetailRaw(pop->product_id);
    });
}

// Adds a row to the card and records its title and value in _rows. The record holds the plain
// value, without the arrow the widget may append.
void MobileProductDetailView::addRow(QVBoxLayout *card, const QString &title, const QString &value, std::function<void()> onTap)
{
    _rows << qMakePair(title, value);
    card->addWidget(new MobileDetailRow(title, value, std::move(onTap), card->parentWidget()));
}

// Clears the column and builds the cards in their fixed order: header, specs, prices, stock,
// remark. _rows and _cards are refilled in the same pass, so they match what is displayed.
void MobileProductDetailView::rebuild()
{
    QLayout *lay = _body->layout();
    while (QLayoutItem *item = lay->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so both need removing. deleteLater()
        // lets an event handler still running in an old row finish first.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    _rows.clear();
    _cards.clear();
    // The old table goes away with its card, and the pointer is set again only when there are
    // several units.
    _priceTable = nullptr;
    auto *column = static_cast<QVBoxLayout *>(lay);
    const ProductDetail &d = _logic->productDetail;
    const bool noSpec = d.base.spec_num < 1;

    QVBoxLayout *header = mobileDetailCard(column, _body, QString());
    auto *name = new QLabel(d.base.name, header->parentWidget());
    name->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    header->addWidget(name);
    addRow(header, QStringLiteral("商品分类："), d.product_type ? d.product_type->name : QString());
    // The barcode sits in the header only for goods without specs and with at most one unit. The
    // opposite case is specCard below, so a barcode row appears in exactly one place.
    if (noSpec && d.unit_list.size() <= 1)
        addRow(header, QStringLiteral("条形码："), d.base.bar_code.isEmpty() ? QStringLiteral("-") : d.base.bar_code);
    addRow(header, QStringLiteral("单位："), d.unit_list.isEmpty() ? QString() : d.unit_list.first().name);
    const QStringList pictures = ProductDetailTexts::pictures(d.base);
    QPointer<MobileProductDetailView> self(this);
    if (pictures.isEmpty()) {
        IImageArgs ia;
        ia.size = QSizeF(56, 56);
        ia.iconSize = ia.size;
        auto *holder = IImage::asset(QStringLiteral("icon_place_holder"), ia, header->parentWidget());
        holder->setObjectName(QStringLiteral("icon_place_holder"));
        header->addWidget(holder);
    } else {
        IPhotosCellArgs pa;
        pa.wherePhoto = WherePhoto::product;
        pa.maxCount = 5;
        pa.confirmDelete = true;
        // The cell receives only the address; the controller is a member that stays the same from
        // one rebuild to the next.
        pa.controller = &_photoController;
        pa.sources = IPhotosDispatcher::transferToPhotos(pictures);
        const QList<FileSource> sources = pa.sources;
        header->addWidget(new IPhotosCell(pa, header->parentWidget()));
        // The sources are captured by value because pa is gone when the timer fires. onReload may
        // be unset at that time, hence the second test.
        QTimer::singleShot(100, this, [self, sources] {
            if (self && self->_photoController.onReload)
                self->_photoController.onReload(sources);
        });
    }

    // Exact opposite of the header's barcode condition. With spec_num 0 and two units the card has
    // no heading and holds just the barcode link; with spec_num 1 and one unit it is headed and
    // lists the specs too.
    const bool specCard = !noSpec || d.unit_list.size() >= 2;
    if (specCard) {
        QVBoxLayout *spec = mobileDetailCard(column, _body, noSpec ? QString() : QStringLiteral("规格"));
        // Recorded under this name even when the card is drawn without a heading.
        _cards << QStringLiteral("规格");
        if (!noSpec)
            for (const SpecItem &s : d.spec_list) {
                // A spec without values gets neither a row nor a separator.
                if (s.spec_details.isEmpty())
                    continue;
                QStringList names;
                for (const SpecDetail &v : s.spec_details)
                    names << v.name;
                // Values share one row: 红 and 蓝 are shown as "红、蓝".
                addRow(spec, s.name, names.join(QStringLiteral("、")));
                auto *line = new ILineSolid({}, spec->parentWidget());
                line->setObjectName(QStringLiteral("specSeparator"));
                spec->addWidget(line);
            }
        addRow(spec, QStringLiteral("条形码"), QStringLiteral("查看详情"), [self] {
            if (self)
                self->tapBarcodeRow();
        });
    }

    QVBoxLayout *price = mobileDetailCard(column, _body, QStringLiteral("商品价格"));
    _cards << QStringLiteral("商品价格");
    if (d.unit_list.size() > 1) {
        // The table takes the same logic and builds its rows from it, so no prices are passed in
        // or added to _rows here.
        _priceTable = new HDProductDetailPriceView(_logic, price->parentWidget());
        price->addWidget(_priceTable);
    } else {
        // value(0) yields a default price item when the list is empty, where first() would be
        // invalid.
        const PrcItem prc = d.prc_list.value(0);
        // The purchase price is shown only by right. When unset it is displayed as a price of
        // zero, while an unset member price below becomes "-".
        if (AuthOther::pricePurCost())
            addRow(price, QStringLiteral("进货价"), QStringLiteral("¥ ") + ProductDetailTexts::price(prc.pur_prc.value_or(0.0)));
        addRow(price, QStringLiteral("零售价"), QStringLiteral("¥ ") + ProductDetailTexts::price(prc.custom_prc1));
        addRow(price, QStringLiteral("会员价"), prc.custom_prc2 ? QStringLiteral("¥ ") + ProductDetailTexts::price(*prc.custom_prc2) : QStringLiteral("-"));
    }

    QVBoxLayout *stock = mobileDetailCard(column, _body, QStringLiteral("商品库存"));
    _cards << QStringLiteral("商品库存");
    const QString unit = _logic->mainUnitName();
    // Reset on each pass, since tapStockRow() relies on it; only goods without specs that have a
    // stock row can turn it on.
    _stockEdit = false;
    if (noSpec && !d.stock_list.isEmpty()) {
        const StockListItem first = d.stock_list.first();
        _stockEdit = AuthProduct::modify();
        // Built directly because addRow() has no icon parameter, so the _rows entry is added by
        // hand below. Without the modify right both the handler and the icon are left empty.
        auto *cur = new MobileDetailRow(QStringLiteral("当前库存"), ProductDetailTexts::phoneStock(first.cur_stock) + unit,
                                        _stockEdit ? std::function<void()>([self] {
                                            if (self)
                                                self->tapStockRow(true);
                                        })
                                                   : std::function<void()>(),
                                        stock->parentWidget(), _stockEdit ? QStringLiteral("icon_edit") : QString());
        _rows << qMakePair(QStringLiteral("当前库存"), ProductDetailTexts::phoneStock(first.cur_stock) + unit);
        stock->addWidget(cur);
        addRow(stock, QStringLiteral("初始库存"), ProductDetailTexts::phoneStock(first.init_stock) + unit);
    } else if (noSpec) {
        addRow(stock, QStringLiteral("当前库存"), ProductDetailTexts::phoneStock(0));
    } else {
        // Goods with specs show the sum over their stock rows: current stocks of 3 and 5 give 8.
        // No unit name is appended, unlike the single-row case.
        double cur = 0, init = 0;
        for (const StockListItem &s : d.stock_list) {
            cur += s.cur_stock;
            init += s.init_stock;
        }
        // Both total rows open the stock page; the flag selects which of the two figures it
        // displays.
        addRow(stock, QStringLiteral("当前库存"), ProductDetailTexts::phoneStock(cur), [self] {
            if (self)
                self->tapStockRow(true);
        });
        addRow(stock, QStringLiteral("初始库存"), ProductDetailTexts::phoneStock(init), [self] {
            if (self)
                self->tapStockRow(false);
        });
    }

    QVBoxLayout *remark = mobileDetailCard(column, _body, QStringLiteral("备注"));
    _cards << QStringLiteral("备注");
    // The placeholder text also ends up in _rows, because the entry is taken from the label.
    auto *r = new QLabel(d.base.remark.isEmpty() ? QStringLiteral("这里是备注") : d.base.remark, remark->parentWidget());
    r->setObjectName(QStringLiteral("remarkText"));
    remark->addWidget(r);
    _rows << qMakePair(QStringLiteral("备注"), r->text());
}

void MobileProductDetailView::tapBarcodeRow()
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_barcode"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<MobileProductBarcodeSendPop>(_logic->productDetail)));
}

// Goods with specs go to the stock page for the chosen figure. Otherwise the current stock is
// edited in place, by the per-unit input or a text field, and the argument has no effect.
void MobileProductDetailView::tapStockRow(bool current)
{
    const ProductDetail &d = _logic->productDetail;
    if (d.base.spec_num > 0) {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_stock"), ITransition::push, FromWhere::none, QString(), QString(),
                                              std::make_shared<MobileProductStockSendPop>(
                                                  d, current ? StockDisplayType::current : StockDisplayType::initial)));
        return;
    }
    // Repeats the row's own condition, so a direct call cannot edit without the right, and first()
    // below is never used on an empty list.
    if (!_stockEdit || d.stock_list.isEmpty())
        return;
    // A copy, because the input is confirmed later, when the logic's list may have been replaced.
    const StockListItem row = d.stock_list.first();
    // The callbacks hold the logic weakly and do not touch the page, so they do nothing once the
    // logic is gone.
    QPointer<ProductDetailViewLogic> lg(_logic);
    if (_logic->isMultipleUnit()) {
        iShowCommonSheet(new HdProductStockInputView(d.unit_list, row.cur_stock, [lg, row](double total) {
            if (lg)
                lg->toModifyStock(row, total);
        }));
        return;
    }
    // The same text serves as the subtitle and as the prefilled value, so the field opens on the
    // current figure.
    const QString t = ProductDetailTexts::phoneStockEdit(row.cur_stock);
    ITextFieldAlertArgs a;
    a.textFieldType = QStringLiteral("numberTextField");
    InputNumberFormatterArgs f;
    f.decimalLimit = FuncSettingCenter::qtyDigit();
    // Allows a minus sign, so a negative stock can be typed.
    f.signed_ = true;
    a.inputFormatter = std::make_shared<InputNumberFormatter>(f);
    TextSetArgs main;
    main.color = IColors::c_main_default();
    a.subtitleSet = TextSet::normal(QStringLiteral("当前库存: ") + t, main);
    a.text = t;
    ITextFieldAlertView::show(QStringLiteral("请输入实际库存"), [lg, row](const QString &text) {
        if (lg)
            lg->toModifyStock(row, Check::checkDoubleValue(Json(text.toStdString())));
    }, QStringLiteral("修改库存"), a);
}

void MobileProductDetailView::onPrint()
{
    // An empty name is taken as a sign that no product is loaded; the user gets a toast and
    // nothing is printed.
    if (_logic->productDetail.base.name.isEmpty()) {
        FrameworkHooks::callShowToast(QStringLiteral("商品信息为空"));
        return;
    }
    _logic->handlePrintLabel({});
}

void MobileProductDetailView::onEdit()
{
    QPointer<ProductDetailViewLogic> lg(_logic);
    // Only the id is handed to the edit page, not the loaded detail.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_edit"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<MobileProductSendArguments>(Operation::modify, _logic->productDetail.base.id)),
                            NestNavID::appMain, [lg](const PopArguments &p) {
                                // An empty result from the edit page leaves the detail as it is.
                                // Otherwise the product is queried again, and the resulting
                                // changed signal redraws the page.
                                if (lg && !p.isEmpty)
                                    lg->queryProductDetailRaw(lg->productDetail.base.id);
                            });
}

void registerMobileProductDetailPages()
{
    // Ties the route to the page; this must run before anything jumps to that route.
    IBuildPage::registerPage(QStringLiteral("/mobile_product_detail"), [](const SendArguments &a) { return new MobileProductDetailView(a); });
}

ProductDetailViewLogic *MobileProductDetailView::logic() const { return _logic; }
