/*
 * Shows one goods record as a desktop sheet with basic facts, prices, stock and a bottom bar for
 * deleting, printing and editing. The page, the price table and the painted stock view read the
 * same ProductDetailViewLogic and rebuild when it emits changed. Ticks and stock edits go to that
 * logic and come back through the signal instead of altering the widgets directly. A rebuild of
 * the page replaces the price table and the stock view, so pointers to them last only until the
 * next change.
 */
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/shared/common_list_view.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/file_image/i_image.h"
#include "common/utils/i_number.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/photos/i_photos.h"
#include "ui/pages/shared/unit_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/product/detail/common/product_detail_texts.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/pages/product/edit/common/product_edit_params.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The router builds the page from SendArguments alone, so the callback travels through this single
// slot: show fills it and onBack calls it. A later show replaces what an earlier one stored.
std::function<void(const QString &)> &detailChangeCallback()
{
    static std::function<void(const QString &)> held;
    return held;
}

QLabel *detailLabel(const QString &text, QWidget *parent, const QString &style = QString())
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

ICustomButton *detailButton(const QString &text, QColor fill, QColor textColor, std::function<void()> onTap, QWidget *parent)
{
    ICustomButtonArgs a;
    a.text = text;
    a.backgroundColors = {fill};
    a.borderColor = IColors::c_border_color(Opa::p40);
    a.height = 40;
    a.width = 110;
    a.onTap = std::move(onTap);
    TextStyleSet ts;
    ts.color = textColor;
    a.textStyleSet = ts;
    auto *b = new ICustomButton(a, parent);
    // Named after its text, so the button can be looked up with findChild.
    b->setObjectName(text);
    return b;
}

QWidget *detailSectionTitle(const QString &text, QWidget *parent)
{
    return detailLabel(text, parent, QStringLiteral("font-size: 16px; font-weight: 600; padding: 12px 0 4px 0;"));
}

// The thin band between two sections, across the whole sheet.
QWidget *detailSectionBand(QWidget *parent)
{
    auto *band = new ILineSolid({.backgroundColor = IColors::c_background(), .lineSet = LineSet{.height = 8, .color = IColors::c_background()}},
                                 parent);
    band->setObjectName(QStringLiteral("detailSectionBand"));
    return band;
}

// Every combination of the values of the attributes that have values, the first attribute outermost.
QList<QList<SpecDetail>> detailCombos(const QList<SpecItem> &specs)
{
    // Takes the same steps as allSpecKeys in the logic, so the two lists agree in length and
    // order. Change them together, or the ticks and the "all selected" state no longer fit the
    // rows. Red and blue with S and M give red S, red M, blue S, blue M.
    QList<QList<SpecDetail>> combos{{}};
    for (const SpecItem &spec : specs) {
        if (spec.spec_details.isEmpty())
            continue;
        QList<QList<SpecDetail>> next;
        for (const QList<SpecDetail> &c : combos)
            for (const SpecDetail &v : spec.spec_details)
                next << (QList<SpecDetail>(c) << v);
        combos = next;
    }
    return combos;
}

} // namespace

// ---- price table ------------------------------------------------------------------------------

HDProductDetailPriceView::HDProductDetailPriceView(ProductDetailViewLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDProductDetailPriceView"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    // Put off to the next turn of the event loop because changed may come from a tap on a box of
    // this very table, and rebuild deletes the boxes at once, while that handler would still be
    // running. With this as its context, the timer is dropped if the page has replaced the table
    // by then.
    connect(_logic, &ProductDetailViewLogic::changed, this, [this] { QTimer::singleShot(0, this, [this] { rebuild(); }); });
    rebuild();
}

QStringList HDProductDetailPriceView::rowTexts(int i) const { return i >= 0 && i < _rows.size() ? _rows[i] : QStringList(); }

void HDProductDetailPriceView::rebuild()
{
    // The boxes are children of the body and go with it, so the pointers to them are cleared right
    // after.
    delete _body;
    _all = nullptr;
    _boxes.clear();
    _rows.clear();
    _body = new QWidget(this);
    layout()->addWidget(_body);
    auto *col = new QVBoxLayout(_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const ProductDetail &d = _logic->productDetail;
    // Read once for each rebuild and used for both the heading and the cells; if the two could
    // differ, the cells would no longer stand under their headings.
    const bool purCost = AuthOther::pricePurCost();
    _headings = {QStringLiteral("单位"), QStringLiteral("条形码"), QStringLiteral("零售价"), QStringLiteral("会员价")};
    if (purCost)
        _headings << QStringLiteral("进货价");
    QPointer<ProductDetailViewLogic> lg(_logic);
    constexpr double kBoxColumn = 48;
    QList<CommonListItem> columns;
    CommonListItem boxColumn;
    boxColumn.width = kBoxColumn;
    boxColumn.titleView = [this, lg](QWidget *parent) {
        ICheckBoxArgs all;
        all.selected = lg && lg->isAllSelected();
        all.onTap = [lg](bool selected) {
            if (lg)
                lg->updateAllSelectedState(selected);
        };
        _all = new ICheckBox(all, parent);
        return _all;
    };
    columns << boxColumn;
    for (const QString &h : _headings) {
        CommonListItem c;
        c.title = h;
        c.titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        columns << c;
    }
    col->addWidget(new CommonListTitleView(columns, {}, std::nullopt, _body));
    for (int i = 0; i < d.unit_list.size(); ++i) {
        // Units, SKU rows and price rows are paired by position. value() gives a default item past
        // the end, and hasPrc keeps a missing price row apart from a price of 0, so its cells stay
        // blank.
        const SpecUnitSkuItem sku = d.spec_unit_sku_list.value(i);
        const bool hasPrc = i < d.prc_list.size();
        const PrcItem prc = d.prc_list.value(i);
        QStringList cells{ProductDetailTexts::unitText(d.unit_list, i), sku.code, hasPrc ? ProductDetailTexts::price(prc.custom_prc1) : QString(),
                          hasPrc && prc.custom_prc2 ? ProductDetailTexts::price(*prc.custom_prc2) : QString()};
        // Within an existing price row, a missing purchase price is shown as 0, unlike a missing
        // member price, whose cell stays blank.
        if (purCost)
            cells << (hasPrc ? ProductDetailTexts::price(prc.pur_prc.value_or(0.0)) : QString());
        _rows << cells;
        // Taken by position: a unit without a SKU row has the key of an empty one.
        const QString key = ProductDetailViewLogic::keyOf(sku);
        ICheckBoxArgs box;
        box.selected = _logic->selectedSpecKeys.contains(key);
        // The state reported by the box is ignored: updateSelectedState toggles the key, and the
        // rebuild that follows draws the box from selectedSpecKeys.
        box.onTap = [lg, key](bool) {
            if (lg)
                lg->updateSelectedState(key);
        };
        auto *rowWidget = new QWidget(_body);
        rowWidget->setMinimumHeight(44);
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(HDCommonListCell::kDefaultPadding, 0, HDCommonListCell::kDefaultPadding, 0);
        row->setSpacing(0);
        auto *boxHolder = new QWidget(rowWidget);
        // The same width as the box column of the title, so the row boxes stand under the
        // heading's box.
        boxHolder->setFixedWidth(int(kBoxColumn));
        auto *bh = new QHBoxLayout(boxHolder);
        bh->setContentsMargins(0, 0, 0, 0);
        auto *b = new ICheckBox(box, boxHolder);
        bh->addWidget(b, 0, Qt::AlignCenter);
        _boxes << b;
        row->addWidget(boxHolder);
        for (const QString &c : cells)
            row->addWidget(detailLabel(c, rowWidget), 1);
        col->addWidget(rowWidget);
    }
}

// ---- stock ------------------------------------------------------------------------------------

HDProductDetailStockView::HDProductDetailStockView(ProductDetailViewLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDProductDetailStockView"));
    // Runs at once, without the price table's delay, because no child widget is deleted here: the
    // rows are plain data that paintEvent draws.
    connect(_logic, &ProductDetailViewLogic::changed, this, [this] { rebuild(); });
    rebuild();
}

bool HDProductDetailStockView::isTable() const { return _table; }

// Prepares the data that painting and hit testing work from, in one of two forms. Goods without
// attributes get two lines of text; goods with attributes get a table with one row for each
// combination of values. Both forms set the minimum height, so the scroll area makes room for
// them.
void HDProductDetailStockView::rebuild()
{
    const ProductDetail &d = _logic->productDetail;
    _table = d.base.spec_num >= 1;
    _rows.clear();
    _specHeadings.clear();
    _specCounts.clear();
    const bool modify = AuthProduct::modify();
    if (!_table) {
        // An empty stock_list gives a default row, so both lines still have a text.
        const StockListItem first = d.stock_list.value(0);
        _initText = ProductDetailTexts::stock(first.init_stock) + _logic->mainUnitName();
        _curText = ProductDetailTexts::stock(first.cur_stock) + _logic->mainUnitName();
        _editIcon = modify;
        setMinimumHeight(2 * kRowHeight);
        updateGeometry();
        update();
        return;
    }
    for (const SpecItem &spec : d.spec_list)
        if (!spec.spec_details.isEmpty()) {
            // Attributes without values get no column, just as detailCombos skips them, so entry e
            // of the headings, the counts and a row's names is the same attribute.
            _specHeadings << spec.name;
            _specCounts << int(spec.spec_details.size());
        }
    for (const QList<SpecDetail> &combo : detailCombos(d.spec_list)) {
        TableRow r;
        QList<int64_t> ids;
        for (const SpecDetail &v : combo) {
            r.specNames << v.name;
            ids << v.id;
        }
        // Built with unit 0 as in allSpecKeys; with another unit the row would not find its tick
        // in selectedSpecKeys.
        r.key = ProductDetailViewLogic::skuKey(ids.value(0), ids.value(1), ids.value(2), 0);
        for (const StockListItem &st : d.stock_list) {
            const int64_t own[4] = {st.spec_detail1st_id, st.spec_detail2nd_id, st.spec_detail3rd_id, st.spec_detail4th_id};
            bool same = true;
            // Compares as many ids as the combination has: with two attributes the third and
            // fourth ids of the stock row are not looked at. The first matching row is taken, and
            // without one r.stock stays a default row.
            for (int k = 0; k < ids.size() && k < 4; ++k)
                same = same && own[k] == ids[k];
            if (same) {
                r.stock = st;
                break;
            }
        }
        r.code = _logic->getBarcodeFromSku(r.stock);
        r.init = ProductDetailTexts::stock(r.stock.init_stock);
        // Without the right to modify, the text is left empty, and paintEvent then draws neither
        // the figure nor the icon in this column.
        r.cur = modify ? ProductDetailTexts::stock(r.stock.cur_stock) : QString();
        _rows << r;
    }
    _editIcon = modify;
    // One row more than the data, for the heading.
    setMinimumHeight(kRowHeight * (int(_rows.size()) + 1));
    updateGeometry();
    update();
}

QSize HDProductDetailStockView::sizeHint() const
{
    return QSize(600, _table ? kRowHeight * (int(_rows.size()) + 1) : 2 * kRowHeight);
}

QStringList HDProductDetailStockView::headings() const
{
    // The empty first entry stands for the box column, so that an index in this list is also a
    // column number for columnRect.
    return QStringList{QString()} + _specHeadings + QStringList{QStringLiteral("条形码"), QStringLiteral("初始库存"), QStringLiteral("当前库存")};
}

// The box column, the attributes, then barcode, initial stock and current stock. It has to agree
// with headings(), since columnRect divides the width by it.
int HDProductDetailStockView::columnCount() const { return 1 + int(_specHeadings.size()) + 3; }

// Rows that share a value show it in one merged cell, which spans as many rows as the later
// attributes have combinations. With counts 2 and 3, attribute 0 has a span of 3: rows 0 and 3 get
// a cell three rows high, and rows 1, 2, 4 and 5 get 0. Attribute 1 has a span of 1 and a cell in
// each row.
int HDProductDetailStockView::specCellHeight(int row, int e) const
{
    if (e < 0 || e >= _specCounts.size())
        return 0;
    int span = 1;
    for (int k = e + 1; k < _specCounts.size(); ++k)
        span *= _specCounts[k];
    return row % span == 0 ? kRowHeight * span : 0;
}

QStringList HDProductDetailStockView::rowTexts(int row) const
{
    if (row < 0 || row >= _rows.size())
        return {};
    const TableRow &r = _rows[row];
    QStringList out;
    // A row covered by a merged cell from above gives an empty text for that attribute, matching
    // what is painted.
    for (int e = 0; e < r.specNames.size(); ++e)
        out << (specCellHeight(row, e) > 0 ? r.specNames[e] : QString());
    out << r.code << r.init << r.cur;
    return out;
}

// Row -1 is the heading, whose top comes out as 0. The width beside the box column is split evenly
// in whole pixels: at 600 wide with two attributes, 552 over 5 columns gives 110 each and leaves 2
// pixels unused at the right. Painting and hit testing both use these rectangles.
QRect HDProductDetailStockView::columnRect(int column, int row) const
{
    const int boxWidth = 48;
    // Keeps the width positive while the widget is still narrower than the box column.
    const int rest = std::max(1, width() - boxWidth);
    const int n = columnCount() - 1;
    const int w = rest / std::max(1, n);
    const int top = (row + 1) * kRowHeight;
    if (column == 0)
        return QRect(0, top, boxWidth, kRowHeight);
    return QRect(boxWidth + (column - 1) * w, top, w, kRowHeight);
}

void HDProductDetailStockView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The boxes are drawn, not widgets, so nothing here reacts to a tap; mouseReleaseEvent works
    // out from the position which box was meant.
    auto drawBox = [&](const QRect &cell, bool ticked) {
        const QRect box(cell.center().x() - 10, cell.center().y() - 10, 20, 20);
        p.setPen(ticked ? IColors::c_main_default() : IColors::c_border_color());
        p.setBrush(ticked ? IColors::c_main_default() : Qt::white);
        p.drawRoundedRect(box, 3, 3);
        if (ticked) {
            p.setPen(QPen(Qt::white, 2));
            p.drawPolyline(QPolygon({QPoint(box.left() + 5, box.center().y()), QPoint(box.center().x() - 1, box.bottom() - 5),
                                     QPoint(box.right() - 4, box.top() + 5)}));
        }
    };
    if (!_table) {
        p.setPen(IColors::c_text_gray());
        p.drawText(QRect(0, 0, 90, kRowHeight), Qt::AlignVCenter, QStringLiteral("初始库存"));
        p.drawText(QRect(0, kRowHeight, 90, kRowHeight), Qt::AlignVCenter, QStringLiteral("当前库存"));
        p.setPen(IColors::c_text_black());
        p.drawText(QRect(100, 0, width() - 100, kRowHeight), Qt::AlignVCenter, _initText);
        const QRect cur(100, kRowHeight, width() - 100, kRowHeight);
        p.drawText(cur, Qt::AlignVCenter, _curText);
        if (_editIcon)
            p.drawPixmap(editIconRect().topLeft(), IImage::renderedSvg(QStringLiteral("icon_edit"), QSize(18, 18)));
        return;
    }
    const QStringList heads = headings();
    p.fillRect(QRect(0, 0, width(), kRowHeight), IColors::c_sub_background());
    drawBox(QRect(0, 0, 48, kRowHeight), !_rows.isEmpty() && _logic->isAllSelected());
    p.setPen(IColors::c_text_gray());
    for (int c = 1; c < heads.size(); ++c)
        p.drawText(columnRect(c, -1).adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, heads[c]);
    for (int r = 0; r < _rows.size(); ++r) {
        const TableRow &row = _rows[r];
        drawBox(columnRect(0, r), _logic->selectedSpecKeys.contains(row.key));
        p.setPen(IColors::c_text_black());
        for (int e = 0; e < row.specNames.size(); ++e) {
            // A height of 0 means that a cell from a row above covers this place. The name is
            // drawn once, at the first row of its span and with the full height, so that it is
            // centred on the merged rows.
            const int h = specCellHeight(r, e);
            if (h == 0)
                continue;
            QRect cell = columnRect(1 + e, r);
            cell.setHeight(h);
            p.drawText(cell.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, row.specNames[e]);
        }
        const int base = 1 + int(row.specNames.size());
        p.drawText(columnRect(base, r).adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, row.code);
        p.drawText(columnRect(base + 1, r).adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, row.init);
        if (!row.cur.isEmpty()) {
            QString text = row.cur;
            QRect cell = columnRect(base + 2, r).adjusted(6, 0, -6, 0);
            if (_editIcon) {
                p.drawPixmap(cell.left(), cell.top() + (cell.height() - 18) / 2, IImage::renderedSvg(QStringLiteral("icon_edit"), QSize(18, 18)));
                // Moves the figure past the icon: 18 pixels for the icon and 6 for the gap.
                cell.setLeft(cell.left() + 24);
            }
            p.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        // The row's bottom line, except under a merged attribute cell that goes on below this row.
        p.setPen(IColors::c_line());
        const int y = columnRect(0, r).bottom();
        // from is where the next stretch of the line begins. In a table with counts 2 and 3, the
        // first attribute's cell covers rows 0 to 2. Under row 1 the line therefore runs below the
        // box column, stops at that cell and goes on after it; under row 2 the cell ends too, and
        // the line crosses the whole width.
        int from = 0;
        for (int e = 0; e < row.specNames.size(); ++e) {
            // Walks up to the row where the merged cell begins, because only that row reports its
            // height. Row 0 has a cell for each attribute, so the walk ends there at the latest.
            int start = r;
            while (start > 0 && specCellHeight(start, e) == 0)
                --start;
            const QRect col = columnRect(1 + e, start);
            // The 1 is taken off because QRect::bottom() is the last pixel inside the rectangle,
            // and y was read from it.
            if (col.top() + specCellHeight(start, e) - 1 <= y)
                continue;
            if (col.left() > from)
                p.drawLine(QPoint(from, y), QPoint(col.left(), y));
            from = col.right() + 1;
        }
        p.drawLine(QPoint(from, y), QPoint(width(), y));
    }
}

void HDProductDetailStockView::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (!_table) {
        const QRect icon = editIconRect();
        // The icon is smaller than its row, so the tap area is widened to the full height of the
        // row and by half that margin at each side.
        const int slack = (kRowHeight - icon.height()) / 2;
        if (_editIcon && icon.adjusted(-slack / 2, -slack, slack / 2, slack).contains(pos))
            tapCurrentStock(0);
        return;
    }
    // The heading fills the first row height, so taking off 1 makes it row -1 and the first data
    // row 0.
    const int row = pos.y() / kRowHeight - 1;
    if (row < -1 || row >= _rows.size())
        return;
    if (pos.x() < 48) {
        if (row == -1)
            tapAllBox();
        else
            tapRowBox(row);
        return;
    }
    // The last column is the current stock. The whole cell answers to a tap, not just its icon.
    if (row >= 0 && columnRect(columnCount() - 1, row).contains(pos))
        tapCurrentStock(row);
}

QRect HDProductDetailStockView::editIconRect() const
{
    // paintEvent draws the figure from x 100, so the icon sits 8 pixels after its end and moves
    // with the length of the text. The hit test uses the same rectangle.
    const int x = 100 + fontMetrics().horizontalAdvance(_curText) + 8;
    return QRect(x, kRowHeight + (kRowHeight - 18) / 2, 18, 18);
}

void HDProductDetailStockView::tapRowBox(int row)
{
    if (row >= 0 && row < _rows.size())
        _logic->updateSelectedState(_rows[row].key);
}

// With some rows ticked the first tap selects all of them; only a full selection is cleared.
void HDProductDetailStockView::tapAllBox() { _logic->updateAllSelectedState(!_logic->isAllSelected()); }

// _editIcon holds the right to modify as it was at the last rebuild, and without it no edit opens
// in either form. The two-line form ignores the row number and takes the first stock row.
void HDProductDetailStockView::tapCurrentStock(int row)
{
    const ProductDetail &d = _logic->productDetail;
    if (!_table) {
        if (_editIcon)
            openStockEdit(_logic, d.stock_list.value(0));
        return;
    }
    if (!_editIcon || row < 0 || row >= _rows.size())
        return;
    openStockEdit(_logic, _rows[row].stock);
}

void HDProductDetailStockView::openStockEdit(ProductDetailViewLogic *logic, const StockListItem &row)
{
    if (!logic)
        return;
    // Both dialogs keep a guarded pointer to the logic and their own copy of the row, since a
    // reload may replace the record while the dialog is open and a reference into it would then
    // dangle.
    QPointer<ProductDetailViewLogic> lg(logic);
    const ProductDetail &d = logic->productDetail;
    const QString v = ProductDetailTexts::stock(row.cur_stock);
    // Goods with one unit are edited as a single number in a text field. With several units a
    // dedicated input view takes the unit list and hands back one total.
    if (d.unit_list.size() < 2) {
        ITextFieldAlertArgs a;
        a.textFieldType = QStringLiteral("numberTextField");
        InputNumberFormatterArgs f;
        f.decimalLimit = FuncSettingCenter::qtyDigit();
        f.signed_ = true;
        a.inputFormatter = std::make_shared<InputNumberFormatter>(f);
        TextSetArgs main;
        main.color = IColors::c_main_default();
        a.subtitleSet = TextSet::normal(QStringLiteral("当前库存") + v, main);
        a.text = v;
        ITextFieldAlertView::show(QStringLiteral("请输入实际库存"), [lg, row](const QString &text) {
            // The field delivers text; Check turns it into a number, and toModifyStock then cuts
            // it to the quantity decimals.
            if (lg)
                lg->toModifyStock(row, Check::checkDoubleValue(Json(text.toStdString())));
        }, QStringLiteral("修改当前库存"), a);
        return;
    }
    // Cut in the same way as toModifyStock cuts the recorded stock, so the dialog starts from the
    // figure that the difference is later measured against.
    const double cut = INumber::toDoubleFromDoubleNumber(FuncSettingCenter::qtyDigit(), row.cur_stock, RoundingMode::roundDown);
    iShowCommonAlert(new HdProductStockInputView(d.unit_list, cut, [lg, row](double total) {
        if (lg)
            lg->toModifyStock(row, total);
    }));
}

// ---- the page ---------------------------------------------------------------------------------

HDProductDetailView::HDProductDetailView(const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _arguments(arguments), _logic(ProductDetailViewLogic::obtain()), _list(DI::find<ProductListLogic>())
{
    setObjectName(QStringLiteral("HDProductDetailView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);

    NavigationBarArgs barArgs;
    barArgs.appBarStyle = AppBarStyle::onlyNavBar;
    barArgs.titleText = QStringLiteral("商品详情");
    QPointer<HDProductDetailView> self(this);
    QWidget *bar = IAppBar::navigationBar([self](const QString &) {
        if (self)
            self->onBack();
    }, barArgs, this);
    // Found by its object name; findChild gives null if no child of the bar bears it.
    _back = bar->findChild<QWidget *>(QStringLiteral("navLead"));
    _column->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setObjectName(QStringLiteral("detailScroll"));
    auto *holder = new QWidget(scroll);
    auto *holderColumn = new QVBoxLayout(holder);
    // The sections keep their own side margins; the bands between them run across the sheet.
    holderColumn->setContentsMargins(0, 0, 0, 12);
    // The sections have a widget of their own, apart from the stretch below it, so rebuild can
    // empty this layout without losing the stretch that keeps them at the top.
    _body = new QWidget(holder);
    new QVBoxLayout(_body);
    _body->layout()->setContentsMargins(0, 0, 0, 0);
    holderColumn->addWidget(_body);
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    // Both fill with the window grey by default; the page is white under them.
    scroll->viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
    _column->addWidget(scroll, 1);

    // The rights are read when the bar is built.
    auto *bottom = new QWidget(this);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(20, 10, 20, 10);
    if (AuthProduct::delete_()) {
        _delete = detailButton(QStringLiteral("删除"), IColors::c_white(), IColors::c_text_red(), [this] { onDelete(); }, bottom);
        bottomRow->addWidget(_delete);
    }
    bottomRow->addStretch(1);
    _print = detailButton(QStringLiteral("打印标签"), IColors::c_white(), IColors::c_text_black(), [this] { onPrint(); }, bottom);
    bottomRow->addWidget(_print);
    if (AuthProduct::modify()) {
        _edit = detailButton(QStringLiteral("编辑"), IColors::c_main_default(), IColors::c_text_white(), [this] { onEdit(); }, bottom);
        bottomRow->addWidget(_edit);
    }
    _column->addWidget(bottom);

    // Connected before the first load, so its reply is not missed. The direct call then fills the
    // sheet with what the shared logic holds already: the empty record, or the goods shown last.
    connect(_logic, &ProductDetailViewLogic::changed, this, [this] { rebuild(); });
    rebuild();
    // Neither the back key nor the gesture closes the page: only its back control does.
    QTimer::singleShot(0, this, [self] {
        // Done one turn later because the page is still being constructed here and its caller has
        // yet to place it in a route.
        if (Route *route = self ? Route::of(self) : nullptr)
            route->onPopRequest = [] { return false; };
    });
    // The first load, once, after the first frame.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Opened with another kind of argument, or none, the page loads nothing and keeps showing
        // the record of the shared logic.
        if (const auto *pop = self->_arguments.paramsAs<ProductDetailPop>())
            self->_logic->queryProductDetailRaw(pop->product_id);
    });
}

HDProductDetailView::~HDProductDetailView() = default;

Route *HDProductDetailView::show(const SendArguments &arguments, std::function<void(const QString &)> change,
                                 std::function<void(const PopArguments &)> pop)
{
    // Stored before the sheet opens. An empty callback is stored as well, which clears the one
    // left by an earlier call.
    detailChangeCallback() = std::move(change);
    HalfScreenAlertArgs a;
    a.barrierDismissible = true;
    a.onPopInvokedResult = [pop](bool didPop, const std::any &result) {
        if (!didPop || !pop)
            return;
        // The pointer form of any_cast gives null for another type instead of throwing. A sheet
        // closed without PopArguments thus reports an empty result, and pop still hears that it
        // has closed.
        if (const auto *p = std::any_cast<PopArguments>(&result))
            pop(*p);
        else
            pop(PopArguments::emptyResult());
    };
    return iShowHalfScreenCommonAlert(arguments, a);
}

void HDProductDetailView::rebuild()
{
    QLayout *lay = _body->layout();
    while (QLayoutItem *item = lay->takeAt(0)) {
        // Deleted later, not at once: changed may come from the stock view's own mouse handler,
        // which is still running when this loop takes the view out. The layout item does not own
        // the widget, so the two are released separately.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The old widgets are only waiting for deletion now, so nothing may reach them through these
    // members; the parts below set them again where they apply.
    _priceTable = nullptr;
    _stock = nullptr;
    _photos = nullptr;
    const ProductDetail &d = _logic->productDetail;
    // One section: its bold title and content, with the sheet's side margins.
    auto section = [&](const QString &title) {
        auto *box = new QWidget(_body);
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(20, 0, 20, 12);
        col->addWidget(detailSectionTitle(title, box));
        lay->addWidget(box);
        // Callers get the layout and reach the box through its parentWidget(), which becomes the
        // parent of their content.
        return col;
    };

    _basic.clear();
    _basic << qMakePair(QStringLiteral("商品名称"), d.base.name);
    _basic << qMakePair(QStringLiteral("商品分类"), d.product_type ? d.product_type->name : QString());
    // Listed here only for goods with a single barcode; with attributes or several units the codes
    // stand in the tables below.
    if (d.base.spec_num < 1 && d.unit_list.size() <= 1)
        _basic << qMakePair(QStringLiteral("条形码"), d.base.bar_code.isEmpty() ? QStringLiteral("-") : d.base.bar_code);
    QString unit;
    if (d.unit_list.size() < 2)
        unit = d.unit_list.isEmpty() || d.unit_list.first().name.isEmpty() ? QStringLiteral("-") : d.unit_list.first().name;
    else
        unit = UnitHelper::getMultipleUnitNameString(d.unit_list);
    _basic << qMakePair(QStringLiteral("单位"), unit);
    _basic << qMakePair(QStringLiteral("备注"), d.base.remark.isEmpty() ? QStringLiteral("-") : d.base.remark);

    QVBoxLayout *basic = section(QStringLiteral("基本信息"));
    auto *grid = new QWidget(basic->parentWidget());
    auto *g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < _basic.size(); ++i) {
        const bool full = _basic[i].first == QStringLiteral("备注");
        // Entries go two to a row, each as a label and a value, while the remark has a row of its
        // own with its value across three columns. As entry 4 it lands in row 5 / 2 + 1 = 3, and
        // without the barcode, as entry 3, in 4 / 2 + 1 = 3, below rows 0 and 1 in both cases.
        const int row = full ? (i + 1) / 2 + 1 : i / 2;
        const int col = full ? 0 : (i % 2) * 2;
        g->addWidget(detailLabel(_basic[i].first, grid, QStringLiteral("color: #969696;")), row, col);
        g->addWidget(detailLabel(_basic[i].second, grid), row, col + 1, 1, full ? 3 : 1);
    }
    // Row 10 lies below all the text entries, the last of which is the remark in row 3.
    g->addWidget(detailLabel(QStringLiteral("商品图片"), grid, QStringLiteral("color: #969696;")), 10, 0);
    const QStringList pictures = ProductDetailTexts::pictures(d.base);
    if (pictures.isEmpty()) {
        IImageArgs ia;
        ia.size = QSizeF(56, 56);
        ia.iconSize = ia.size;
        auto *holder = IImage::asset(QStringLiteral("icon_place_holder"), ia, grid);
        holder->setObjectName(QStringLiteral("icon_place_holder"));
        g->addWidget(holder, 10, 1);
    } else {
        IPhotosCellArgs pa;
        pa.wherePhoto = WherePhoto::product;
        pa.maxCount = 5;
        pa.confirmDelete = true;
        pa.controller = &_photoController;
        pa.sources = IPhotosDispatcher::transferToPhotos(pictures);
        // Copied for the timer below, which fires when pa no longer exists.
        const QList<FileSource> sources = pa.sources;
        _photos = new IPhotosCell(pa, grid);
        g->addWidget(_photos, 10, 1, 1, 3);
        QPointer<HDProductDetailView> self(this);
        QTimer::singleShot(100, this, [self, sources] {
            // The controller belongs to the page and outlives the cells of each rebuild, so both
            // the page and the handler are tested before the call.
            if (self && self->_photoController.onReload)
                self->_photoController.onReload(sources);
        });
    }
    basic->addWidget(grid);

    lay->addWidget(detailSectionBand(_body));
    QVBoxLayout *price = section(QStringLiteral("商品价格"));
    _prices.clear();
    // A single price is shown as plain fields. For clothing and shoes the first price is shown
    // this way even when there are several; other goods with two or more prices get the table by
    // unit.
    if (d.prc_list.size() < 2 || UserStorage::isClothingShoes()) {
        const PrcItem prc = d.prc_list.value(0);
        _prices << qMakePair(QStringLiteral("零售价"), ProductDetailTexts::price(prc.custom_prc1));
        if (AuthOther::pricePurCost())
            _prices << qMakePair(QStringLiteral("进货价"), ProductDetailTexts::price(prc.pur_prc.value_or(0.0)));
        _prices << qMakePair(QStringLiteral("会员价"), prc.custom_prc2 ? ProductDetailTexts::price(*prc.custom_prc2) : QString());
        auto *pg = new QWidget(price->parentWidget());
        auto *pgl = new QGridLayout(pg);
        pgl->setContentsMargins(0, 0, 0, 0);
        // Two prices to a row: with the purchase price present, the member price is entry 2 and
        // moves to the second row.
        for (int i = 0; i < _prices.size(); ++i) {
            pgl->addWidget(detailLabel(_prices[i].first, pg, QStringLiteral("color: #969696;")), i / 2, (i % 2) * 2);
            pgl->addWidget(detailLabel(_prices[i].second, pg), i / 2, (i % 2) * 2 + 1);
        }
        price->addWidget(pg);
    } else {
        _priceTable = new HDProductDetailPriceView(_logic, price->parentWidget());
        price->addWidget(_priceTable);
    }

    lay->addWidget(detailSectionBand(_body));
    QVBoxLayout *stock = section(QStringLiteral("商品库存"));
    // The new view reads the record in its constructor, so it is filled without waiting for
    // another signal.
    _stock = new HDProductDetailStockView(_logic, stock->parentWidget());
    stock->addWidget(_stock);
}

void HDProductDetailView::onBack()
{
    // Told before the pop, so the listener hears "back" while the sheet is still open.
    if (detailChangeCallback())
        detailChangeCallback()(QStringLiteral("back"));
    IRouter::pop();
}

void HDProductDetailView::onPrint()
{
    // An empty name stands for a record that has not been loaded, as emptyDetail sets none.
    // Printing, editing and deleting all stop on it.
    if (_logic->productDetail.base.name.isEmpty()) {
        FrameworkHooks::callShowToast(QStringLiteral("商品信息为空"));
        return;
    }
    _logic->handlePrintLabel({});
}

void HDProductDetailView::onEdit()
{
    if (_logic->productDetail.base.name.isEmpty()) {
        FrameworkHooks::callShowToast(QStringLiteral("商品信息为空"));
        return;
    }
    // The callback needs the logic but not the page, so it guards the logic alone.
    QPointer<ProductDetailViewLogic> lg(_logic);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_product_edit"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<ProductEditViewSendPop>(FromWhere::productDetailView, _logic->productDetail,
                                                                                   Operation::modify)),
                            NestNavID::goldenDivide, [lg](const PopArguments &p) {
                                // Reloads only when the editor hands back a result; leaving it
                                // with an empty one keeps the record as it is.
                                if (lg && !p.isEmpty)
                                    lg->queryProductDetailRaw(lg->productDetail.base.id);
                            });
}

void HDProductDetailView::onDelete()
{
    const ProductDetail &d = _logic->productDetail;
    if (d.base.name.isEmpty()) {
        FrameworkHooks::callShowToast(QStringLiteral("商品信息为空"));
        return;
    }
    QPointer<HDProductDetailView> self(this);
    // Taken now, so that confirming deletes the goods named in the message even if the shared
    // record is replaced while the question is open.
    const int64_t id = d.base.id;
    ICommonAlertViewArgs a;
    a.title = QStringLiteral("确认删除");
    a.message = QStringLiteral("确定要删除【") + d.base.name + QStringLiteral("】吗？");
    a.rightOnTap = [self, id] {
        if (!self)
            return;
        // Copied out so that the deletion's callback does not depend on the page still existing
        // when the reply comes.
        QPointer<ProductListLogic> list = self->_list;
        self->_logic->toDelete([list](bool ok) {
            // Messages about a failure come from toDelete; the sheet stays open with the goods
            // still shown.
            if (!ok)
                return;
            if (list)
                list->onRefresh();
            // The goods list reloads at once, while the page for choosing sale goods is only
            // marked for a refresh.
            BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
            IRouter::pop();
        }, id);
    };
    ICommonAlertView::show(a);
}

void registerProductDetailPages()
{
    // Has to run before the path is first opened, since this is what ties it to the page.
    IBuildPage::registerPage(QStringLiteral("/hd_product_detail"), [](const SendArguments &a) { return new HDProductDetailView(a); });
}

ProductDetailViewLogic *HDProductDetailView::logic() const { return _logic; }
