/*
 * Builds the desktop goods list: a search and filter header, column titles, a painted list of
 * goods and a bar for actions on the ticked ones. These share one ProductListLogic: a tap calls
 * into it, its Rx values signal changed, and the connected handlers repaint the rows or rebuild
 * the header and the bar. Rows are not widgets; a short-lived cell object paints a row, and the
 * same static geometry functions later decide what a tap has hit, so drawing and hit testing have
 * to change together. Callbacks hold the logic and the views through QPointers and do nothing once
 * their target has gone.
 */
#include "ui/pages/product/tab/hd/hd_product_list_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/i_widgets/i_glyph_mark.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/popup_menu/i_popup_menu.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/unit_helper.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/func_module/import/hd_import_home_view.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/shaped_texts.h"

#include <QCache>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The sample text is only there to obtain a style, of which the font alone is used. The font is
// built on the first call and kept for the process, so a later change of the text style does not
// reach the rows.
QFont productListTitleFont()
{
    static const QFont f = TextSet::toTextStyleFromTextSet(TextSet::normal(QStringLiteral("名称"))).font();
    return f;
}

QFont productListSecondaryFont()
{
    static const QFont f = TextSet::toTextStyleFromTextSet(TextSet::normalSecondary(QStringLiteral("名称"))).font();
    return f;
}

// One line of a goods row, the search text in the highlight colour. A line with the search text in
// it is laid out in pieces; it is kept per text, search and style, so painting the row again does
// not lay it out again (a line without it draws as one kept text).
void productListText(QPainter &p, const QRect &rect, const TextSet &text, const QString &match)
{
    if (match.isEmpty() || !text.text.contains(match)) {
        TextBlock::rowText(text, match).paint(p, QRectF(rect), true);
        return;
    }
    // Laid-out texts hold font engines, which must go before the application's fonts do.
    static QCache<QString, TextBlock> highlighted(512);
    // The cache is a function static and would otherwise outlive the application object; a post
    // routine runs while QCoreApplication is being destroyed. Resetting the flag in it lets the
    // routine be registered again if the same process creates another application object.
    static bool dropsAtExit = false;
    if (!dropsAtExit) {
        qAddPostRoutine([] {
            highlighted.clear();
            dropsAtExit = false;
        });
        dropsAtExit = true;
    }
    const TextStyle st = TextSet::toTextStyleFromTextSet(text);
    // Whatever changes the laid-out result has to be in the key, or a row would be painted with a
    // block made for another style. The separator keeps neighbouring fields apart, so "ab" with
    // "c" and "a" with "bc" give different keys. The rectangle is left out because it is only
    // passed at paint time.
    const QString key = QStringList{text.text, match, st.color.name(QColor::HexArgb), QString::number(st.fontSize),
                                    QString::number(st.fontWeight), st.fontFamily, QString::number(st.height),
                                    QString::number(int(st.decoration))}
                            .join(QChar(0x1f));
    TextBlock *block = highlighted.object(key);
    if (!block) {
        // The cache owns the block from insert on. At the default cost of 1 against a limit of 512
        // the new block is kept and the least recently used ones are evicted, so the pointer is
        // still valid for the paint below.
        block = new TextBlock(TextBlock::rowText(text, match));
        highlighted.insert(key, block);
    }
    block->paint(p, QRectF(rect), true);
}

QString productListQty(double x) { return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), x, RoundingMode::roundDown); }

QString productListPrice(double x)
{
    // Fixed notation with ten decimals avoids the exponent form that QString::number can choose
    // for very large or very small values.
    return INumber::formatStringNumber(QString::number(x, 'f', 10), FuncSettingCenter::priceDigit());
}

// Prices and stock are doubles, so a value within the tolerance on either side of zero counts as
// zero; comparing with 0 directly would let rounding remains through.
bool productListZero(double x) { return std::fabs(x) <= INumber::kTolerance; }

void productListBox(QPainter &p, const QRect &box, bool ticked)
{
    p.setPen(QPen(ticked ? IColors::c_main_default() : IColors::c_border_color(), 1.2));
    p.setBrush(ticked ? IColors::c_main_default() : QColor(Qt::white));
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (!ticked)
        return;
    // The tick's corners are fixed pixel offsets from the edges of the box, so a change of
    // kBoxSize stretches it and these offsets need to be looked at again.
    QPainterPath tick;
    tick.moveTo(box.left() + 5, box.center().y());
    tick.lineTo(box.left() + 9, box.bottom() - 5);
    tick.lineTo(box.right() - 4, box.top() + 6);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

ICustomButton *productListButton(const QString &text, std::function<void()> onTap, QWidget *parent, bool filled = false,
                                 std::optional<QColor> textColor = std::nullopt, const QString &icon = QString())
{
    // An explicit textColor wins; without one, a filled button gets white text and an unfilled one
    // keeps the button's default. The object name is the caption itself, which is why
    // refreshHeader sets a fixed name on the category button, whose caption varies.
    ICustomButtonArgs a;
    a.text = text;
    if (!icon.isEmpty())
        a.icon = IImage::assetSvg(icon, {.color = filled ? IColors::c_text_white() : IColors::c_black(), .iconSize = QSizeF(16, 16)});
    a.backgroundColors = {filled ? IColors::c_main_default() : IColors::c_white()};
    a.borderColor = filled ? IColors::c_main_default() : IColors::c_border_color(Opa::p60);
    a.height = 36;
    a.padding = QMargins(14, 0, 14, 0);
    a.onTap = std::move(onTap);
    if (filled && !textColor)
        textColor = IColors::c_text_white();
    if (textColor) {
        TextStyleSet ts;
        ts.color = *textColor;
        a.textStyleSet = ts;
    }
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(text);
    return b;
}

// One option of a row's unit drop-down: a borderless row, the current unit in the main colour.
ICustomButton *productListUnitOption(const QString &text, bool current, std::function<void()> onTap, QWidget *parent)
{
    ICustomButtonArgs a;
    a.text = text;
    a.backgroundColors = {IColors::c_white()};
    a.borderColor = QColor(Qt::transparent);
    a.borderWidth = 0;
    a.height = 36;
    a.alignment = IAxisAlignment::start;
    a.padding = QMargins(12, 0, 12, 0);
    a.onTap = std::move(onTap);
    TextStyleSet ts;
    ts.color = current ? IColors::c_main_default() : IColors::c_text_black();
    a.textStyleSet = ts;
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(text);
    return b;
}

} // namespace

// ---- one row ----------------------------------------------------------------------------------

Unit HDProductListCell::getCurrentUnit(const ProductListLogic *logic) const
{
    // A stored choice is looked up only for goods with more than one unit. Goods without a stored
    // choice, and calls with a null logic, use the first listed unit; goods without units get a
    // default Unit.
    if (item.unit_list.size() > 1 && logic) {
        const auto it = logic->currentUnits().constFind(item.id);
        if (it != logic->currentUnits().constEnd())
            return it.value();
    }
    return item.unit_list.isEmpty() ? Unit{} : item.unit_list.first();
}

// Writes a stock held in base units as whole larger units followed by the rest. Each pass appends
// as many of its unit as fit to prefix and recurses with the next lower unit_index; index 0 ends
// the recursion and prints what is left. With a larger unit of 12 and a stock of 30, the first
// pass writes 2 and hands on 6, so the text is 2 larger units and 6 base units; -30 gives the same
// behind a minus sign.
QString HDProductListCell::getMultipleUnitStock(const Unit &unit, const QString &prefix, double x, const QList<Unit> &units)
{
    if (unit.unit_index == 0)
        return prefix + productListQty(x) + unit.name;
    // Whole units count toward zero and the rest is never negative: a negative stock is written
    // as its absolute value behind a minus sign, so the text still adds up.
    if (x < 0 && !productListZero(x))
        return prefix + QLatin1Char('-') + getMultipleUnitStock(unit, QString(), -x, units);
    const double r = UnitHelper::calculateTransformUnitRatio(unit.unit_index, 0, units);
    // The tolerance keeps a quotient that floating point left a hair under 3 from dropping to 2
    // whole units. A ratio too small to divide by counts as 0 whole units, which hands all of x on
    // to the smaller unit.
    const double whole = r > INumber::kTolerance ? std::floor(x / r + INumber::kTolerance) : 0;
    const QString text = prefix + QString::number(qint64(whole)) + unit.name;
    const Unit smaller = UnitHelper::getUnitByUnitIndex(unit.unit_index - 1, units);
    return getMultipleUnitStock(smaller, text, x - whole * r, units);
}

QString HDProductListCell::unitOptionText(const Unit &unit, const QList<Unit> &units)
{
    if (unit.unit_index == 0)
        return unit.name;
    QString ratio = QString::number(unit.ratio_forward, 'f', 10);
    // Trailing zeros go, but one decimal always stays: 12 starts as 12.0000000000 and ends as
    // 12.0, while 2.5000000000 ends as 2.5.
    while (ratio.endsWith(QLatin1Char('0')) && !ratio.endsWith(QStringLiteral(".0")))
        ratio.chop(1);
    return unit.name + QStringLiteral("（1") + unit.name + QStringLiteral(" = ") + ratio + UnitHelper::getPreUnitName(unit.unit_index, units) +
           QStringLiteral("）");
}

QString HDProductListCell::codeText(const Unit &unit) const
{
    // The goods' own code is the starting value, bar_code1 before bar_code. For multi-unit goods
    // the first sku entry with the shown unit's index replaces it, even when that entry's code is
    // empty; without such an entry the goods' own code stays.
    QString code = item.bar_code1.isEmpty() ? item.bar_code : item.bar_code1;
    if (isMultiUnit())
        for (const SpecUnitSkuItem &sku : item.spec_unit_sku_list)
            if (sku.unit_index == unit.unit_index) {
                code = sku.code;
                break;
            }
    return code;
}

QString HDProductListCell::retailText(const Unit &unit) const
{
    // Goods without multiple units show the minimum price, or the maximum when the minimum is
    // zero. Multi-unit goods show the price entry of the chosen unit, so the text changes with the
    // drop-down; a unit without an entry is shown with a price of 0.
    if (!isMultiUnit())
        return productListPrice(!productListZero(item.min_custom_prc1) ? item.min_custom_prc1 : item.max_custom_prc1);
    for (const PrcItem &p : item.prc_list)
        if (p.unit_index == unit.unit_index)
            return productListPrice(p.custom_prc1);
    return productListPrice(0);
}

QString HDProductListCell::memberText(const Unit &unit) const
{
    // Chosen like the retail price, but a zero result leaves the column blank instead of printing
    // 0. A missing entry and an unset custom_prc2 both end up as zero and so as blank.
    double x = 0;
    if (!isMultiUnit()) {
        x = !productListZero(item.min_custom_prc2) ? item.min_custom_prc2 : item.max_custom_prc2;
    } else {
        for (const PrcItem &p : item.prc_list)
            if (p.unit_index == unit.unit_index) {
                x = p.custom_prc2.value_or(0.0);
                break;
            }
    }
    return productListZero(x) ? QString() : productListPrice(x);
}

QString HDProductListCell::stockText(const Unit &unit) const
{
    // Only a larger unit of multi-unit goods is broken down into units with their names. In the
    // base unit, and for goods without multiple units, the bare quantity is shown.
    if (isMultiUnit() && unit.unit_index != 0)
        return getMultipleUnitStock(unit, QString(), item.sum_stock, item.unit_list);
    return productListQty(item.sum_stock);
}

QList<QRect> HDProductListCell::columns(const QRect &row, bool showUnit)
{
    // The first column takes three shares and the others one each; total has to stay the sum of
    // the weights. The 32 removed from the width is the 16 pixel margin on both sides. A row 732
    // wide with a unit column has 700 to share, giving 300 and then 100 four times.
    const QList<int> weights = showUnit ? QList<int>{3, 1, 1, 1, 1} : QList<int>{3, 1, 1, 1};
    const int total = showUnit ? 7 : 6;
    const int inner = row.width() - 32;
    QList<QRect> out;
    int x = row.left() + 16;
    for (int w : weights) {
        // Integer division rounds each width down, so a few pixels may stay unused at the right
        // end; the columns never run past the margin.
        const int width = inner * w / total;
        out << QRect(x, row.top(), width, row.height());
        x += width;
    }
    return out;
}

QRect HDProductListCell::boxRect(const QRect &row) { return QRect(row.left() + 16, row.top() + (kHeight - kBoxSize) / 2, kBoxSize, kBoxSize); }

QRect HDProductListCell::pictureRect(const QRect &row, bool showsBox)
{
    // With a tick box the picture moves right by the box and a gap of 12. Painting and tapping
    // must pass the same showsBox, or the picture would be drawn in one place and react in
    // another.
    const int left = row.left() + 16 + (showsBox ? kBoxSize + 12 : 0);
    return QRect(left, row.top() + (kHeight - kPictureSize) / 2, kPictureSize, kPictureSize);
}

QRect HDProductListCell::unitDropRect(const QRect &row, bool showUnit)
{
    // The null rectangle contains no point, so a list without a unit column has no drop-down area.
    if (!showUnit)
        return QRect();
    const QRect col = columns(row, true).at(1);
    // The field is 32 high around the middle of the row, 8 narrower than its column and at most
    // 150 wide: a column of 100 gives 92, a column of 200 gives 150.
    return QRect(col.left(), col.center().y() - 16, std::min(col.width() - 8, 150), 32);
}

void HDProductListCell::paint(QPainter &p, const QRect &rect, const ProductListLogic *logic, bool showUnit, QWidget *repaintTarget) const
{
    // The painter is handed in from outside, so its pen, brush, font and render hints are put back
    // at the end. The logic may be null: then no box is ticked, no text is highlighted and the
    // first unit is used.
    p.save();
    p.fillRect(rect, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<QRect> cols = columns(rect, showUnit);
    const Unit unit = getCurrentUnit(logic);
    const QString match = logic ? logic->searchText() : QString();
    if (showsBox)
        productListBox(p, boxRect(rect), logic && logic->isSelected(item.id));

    const QRect pic = pictureRect(rect, showsBox);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(pic), 6, 6);
    p.fillPath(rounded, IColors::c_sub_background());
    // When this returns false, a small outlined mark is drawn on the background square in place of
    // the picture.
    if (!paintNetworkPicture(p, QRectF(pic), rounded, item.picture1, repaintTarget)) {
        p.setPen(QPen(IColors::c_border_color(Opa::p60), 1.2));
        p.setBrush(Qt::NoBrush);
        const QRect mark = pic.adjusted(16, 18, -16, -18);
        p.drawRoundedRect(QRectF(mark), 2, 2);
    }
    int x = pic.right() + 10;
    // Keeps the name and the code 8 pixels clear of the next column.
    const int right = cols[0].right() - 8;
    // Goods with status 2 carry a tag in front of the name. Its width is measured from the
    // translated text, and x moves past it, which leaves less room for the name's first line.
    if (item.status == 2) {
        const QString tag = iTr(QStringLiteral("已停用"));
        p.setFont(productListSecondaryFont());
        const int tw = ShapedTexts::width(p, tag) + 10;
        const QRect chip(x, rect.top() + 14, tw, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(IColors::c_text_gray());
        p.drawRoundedRect(QRectF(chip), 3, 3);
        p.setPen(Qt::white);
        ShapedTexts::draw(p, chip, Qt::AlignCenter, tag);
        x += tw + 6;
    }
    // The name in at most two lines, cut with an ellipsis.
    const QFont title = productListTitleFont();
    const QString name = item.name.trimmed();
    // The longest head that fits the first line.
    const int cut = ShapedTexts::headThatFits(title, name, right - x);
    // A name that fits whole is drawn as one line, set lower so that it sits nearer the middle of
    // the space the two lines would take.
    if (cut >= name.size()) {
        productListText(p, QRect(x, rect.top() + 12, right - x, 24), TextSet::normal(name, {.color = IColors::c_text_title()}), match);
    } else {
        productListText(p, QRect(x, rect.top() + 4, right - x, 24), TextSet::normal(name.left(cut), {.color = IColors::c_text_title()}),
                        match);
        // The second line starts at the picture's edge again, not behind the tag, so it can be
        // wider than the first. Only this line is elided; the first was already cut to what fits.
        const int lineX = pic.right() + 10;
        productListText(p, QRect(lineX, rect.top() + 28, right - lineX, 22),
                        TextSet::normal(ShapedTexts::elided(title, name.mid(cut), right - lineX), {.color = IColors::c_text_title()}),
                        match);
    }
    productListText(p, QRect(pic.right() + 10, rect.top() + 50, right - pic.right() - 10, 20),
                    TextSet::normalSecondary(codeText(unit), {.color = IColors::c_text_hint()}), match);

    p.setFont(productListTitleFont());
    // Index of the next column to draw; the name has used column 0. The unit column advances it
    // only when shown, so the prices and the stock land correctly in both layouts.
    int c = 1;
    if (showUnit) {
        const QRect col = cols[c++];
        if (!isMultiUnit()) {
            p.setPen(IColors::c_text_black());
            ShapedTexts::draw(p, col.adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, item.unit_name);
        } else {
            const QRect drop = unitDropRect(rect, true);
            p.setPen(QPen(IColors::c_border_color(Opa::p60), 1));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(drop).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p.setPen(IColors::c_text_black());
            // The text keeps 8 pixels free on the left and 20 on the right for the triangle, hence
            // the 28 taken off the width when eliding.
            ShapedTexts::draw(p, drop.adjusted(8, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              ShapedTexts::elided(p, unit.name, drop.width() - 28));
            IGlyphMark::downTriangle().paint(p, QRect(drop.right() - 18, drop.top(), 14, drop.height()), p.font(),
                                             IColors::c_text_gray());
        }
    }
    p.setPen(IColors::c_text_black());
    ShapedTexts::draw(p, cols[c++].adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, retailText(unit));
    ShapedTexts::draw(p, cols[c++].adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, memberText(unit));
    // Stock is the last column. A stock written in several units can get long, so it is elided to
    // the column.
    const QRect stockCol = cols[c].adjusted(0, 0, -6, 0);
    ShapedTexts::draw(p, stockCol, Qt::AlignVCenter | Qt::AlignLeft, ShapedTexts::elided(p, stockText(unit), stockCol.width()));
    // QRect::bottom() is the last pixel row inside the rectangle, so the dividing line belongs to
    // this row and is not covered when the next one fills its background.
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), IColors::c_line());
    p.restore();
}

// ---- the list ---------------------------------------------------------------------------------

ProductListView::ProductListView(ProductListLogic *logic, QWidget *parent, bool showsSelection)
    : QWidget(parent), _logic(logic), _unitMenuController(std::make_unique<IPopupMenuController>()), _showsSelection(showsSelection)
{
    setObjectName(QStringLiteral("ProductListView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<ProductListLogic> lp(logic);
    QPointer<ProductListView> self(this);
    ICommonRefresherArgs a;
    a.enablePullUp = true;
    a.onRefresh = [lp] {
        if (lp)
            lp->onRefresh();
    };
    a.onLoading = [lp] {
        if (lp)
            lp->loadMore();
    };
    // A fixed row height; the painting, the hit tests and the placing of the unit menu all assume
    // kHeight.
    a.itemExtent = HDProductListCell::kHeight;
    a.itemBuilder = [self](QPainter &p, const QRect &rect, int index, const QStyleOptionViewItem &) {
        if (!self)
            return;
        // The rows are drawn on the list's viewport, so that is the widget handed on as the
        // repaint target, not this view.
        self->cellAt(index).paint(p, rect, self->_logic, self->showsUnit(), self->_refresher ? self->_refresher->listView()->viewport() : nullptr);
    };
    a.onItemTapAt = [self](int index, QPoint pos) {
        if (self)
            self->tapRow(index, pos);
    };
    a.emptyWidget = [] { return new IEmptyView({.icon = QStringLiteral("icon_none_product"), .text = iTr(QStringLiteral("搜索不到商品"))}); };
    a.scrollController = logic->scrollController();
    a.indexPage = logic->pageNum;
    _refresher = new ICommonRefresher(logic->refreshController(), true, int(logic->products().size()), a, this);
    col->addWidget(_refresher);
    // A new product list can change the number of rows, so the count is set here; the handlers
    // below leave it alone and only reload the rows.
    connect(&logic->products, &RxBase::changed, this, [this] {
        _refresher->setIndexPage(_logic->pageNum);
        _refresher->setItemCount(int(_logic->products().size()));
    });
    // A unit choice or a selection repaints the rows on screen; only their own texts change.
    for (RxBase *rx : std::initializer_list<RxBase *>{&logic->currentUnits, &logic->selectedIds, &logic->searchText})
        connect(rx, &RxBase::changed, this, [this] { _refresher->reloadItems(); });
    connect(logic, &BaseController::rebuild, this, [this] { rewire(); });
}

void ProductListView::rewire()
{
    // Reads the refresh controller and the page number from the logic again after its rebuild
    // signal, instead of relying on those taken at construction. The item count is left to the
    // products handler.
    _refresher->setController(_logic->refreshController());
    _refresher->setIndexPage(_logic->pageNum);
    _refresher->reloadItems();
}

// Painting and tapping both ask here. The page's title row applies the same condition by itself,
// so a change has to be made in both places or the titles no longer match the columns.
bool ProductListView::showsUnit() const { return !UserStorage::isClothingShoes(); }

HDProductListCell ProductListView::cellAt(int index) const
{
    HDProductListCell cell;
    cell.index = index;
    cell.showsBox = _showsSelection;
    // An index outside the list gives a cell with an empty item rather than a read past the end.
    // Otherwise the item is copied into the cell.
    if (index >= 0 && index < _logic->products().size())
        cell.item = _logic->products()[index];
    return cell;
}

void ProductListView::tapRow(int index, QPoint posInItem)
{
    // A tap can arrive for a row that is no longer in the list. After this check the areas are
    // tried in order, box, picture, unit field, and what none of them takes opens the detail page.
    if (index < 0 || index >= _logic->products().size())
        return;
    const HDProductListCell cell = cellAt(index);
    // The tap position is relative to the row, so the row is rebuilt at the origin with the width
    // of the viewport to get the same areas as when painting.
    const QRect row(0, 0, _refresher->listView()->viewport()->width(), HDProductListCell::kHeight);
    // The box reacts in a larger area than it is drawn in, 10 pixels more at the sides and 20
    // above and below. The picture starts 12 pixels after the box, so the two areas do not
    // overlap.
    if (_showsSelection && HDProductListCell::boxRect(row).adjusted(-10, -20, 10, 20).contains(posInItem)) {
        _logic->toggleProductSelection(cell.item.id);
        return;
    }
    // Goods without a picture fall through here, so a tap on the empty square opens the detail
    // page.
    if (HDProductListCell::pictureRect(row, _showsSelection).contains(posInItem) && !cell.item.picture1.isEmpty()) {
        iShowCommonAlert(new IBrowserPhotosPage({cell.item.picture1}, 0), {.barrierDismissible = true});
        return;
    }
    if (cell.isMultiUnit() && showsUnit() && HDProductListCell::unitDropRect(row, true).contains(posInItem)) {
        openUnitMenu(index);
        return;
    }
    _logic->goToDetail(cell.item);
}

// Left to Qt, the popup would be deleted with the viewport in the base class destructor, by which
// time the member _unitMenuController is already destroyed.
ProductListView::~ProductListView()
{
    // The menu goes before the controller it reports to.
    delete _unitPopup;
}

void ProductListView::openUnitMenu(int index)
{
    QWidget *vp = _refresher->listView()->viewport();
    if (!_unitPopup) {
        // The rows are painted, so the drop-down's anchor is an empty box laid over the row's
        // unit field while the menu is open; it lets every tap through.
        auto *anchor = new QWidget;
        anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPointer<ProductListView> self(this);
        IPopupMenuArgs pa;
        pa.child = anchor;
        pa.controller = _unitMenuController.get();
        pa.menuBuilder = [self]() -> QWidget * { return self ? self->buildUnitMenu() : nullptr; };
        _unitPopup = new IPopupMenu(pa, vp);
        _unitPopup->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Has to be set before showMenu, as buildUnitMenu takes its row from here. The popup itself is
    // created once and moved to whichever row is opened.
    _unitRow = index;
    const QRect row(0, 0, vp->width(), HDProductListCell::kHeight);
    const QRect visual = _refresher->listView()->visualRect(_refresher->model()->index(index, 0));
    // visualRect is in viewport coordinates, as is the popup's geometry, so its top already
    // accounts for scrolling; the field's rectangle was computed for a row at the origin and only
    // needs shifting down.
    _unitPopup->setGeometry(HDProductListCell::unitDropRect(row, true).translated(0, visual.top()));
    _unitPopup->show();
    // A menu still open belongs to the row opened before; it is closed first so that the new one
    // is built for this row.
    if (_unitMenuController->isShowing())
        _unitMenuController->hideMenu();
    _unitMenuController->showMenu();
}

QWidget *ProductListView::buildUnitMenu()
{
    // The list may have become shorter since the row was noted; then there is no menu to build.
    if (_unitRow < 0 || _unitRow >= _logic->products().size())
        return nullptr;
    const HDProductListCell cell = cellAt(_unitRow);
    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("productUnitMenu"));
    menu->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the border and background do not spread to the option
    // buttons inside it.
    menu->setStyleSheet(QStringLiteral("#productUnitMenu { background: white; border: 1px solid #E6E6E6; border-radius: 6px; }"));
    // At least as wide as the unit field it drops from; longer option texts may widen it.
    menu->setMinimumWidth(_unitPopup ? _unitPopup->width() : 0);
    auto *col = new QVBoxLayout(menu);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(0);
    const Unit current = _logic->getCurrentUnit(_unitRow);
    QPointer<ProductListView> self(this);
    // Row and unit index are copied into the callbacks, so an option keeps acting on the goods row
    // its menu was built for, even if _unitRow has changed since.
    const int row = _unitRow;
    for (const Unit &u : cell.item.unit_list) {
        const int64_t unitIndex = u.unit_index;
        col->addWidget(productListUnitOption(HDProductListCell::unitOptionText(u, cell.item.unit_list), u.unit_index == current.unit_index,
                                             [self, row, unitIndex] {
                                                 if (!self)
                                                     return;
                                                 self->_unitMenuController->hideMenu();
                                                 self->_logic->chooseUnit(row, unitIndex);
                                             },
                                             menu));
    }
    return menu;
}

// openUnitMenu creates the popup before it asks the controller to show anything, so the pointer is
// set whenever a menu is showing.
QWidget *ProductListView::unitMenu() const { return _unitMenuController->isShowing() ? _unitPopup->menuWidget() : nullptr; }

QList<ICustomButton *> ProductListView::unitOptions() const
{
    QWidget *menu = unitMenu();
    return menu ? menu->findChildren<ICustomButton *>() : QList<ICustomButton *>();
}

void ProductListView::closeUnitMenu() { _unitMenuController->hideMenu(); }

// ---- the bulk bar -----------------------------------------------------------------------------

HDProductListBottomView::HDProductListBottomView(ProductListLogic *logic, QWidget *parent)
    : QWidget(parent), _logic(logic), _menu(std::make_unique<IPopupMenuController>())
{
    setObjectName(QStringLiteral("HDProductListBottomView"));
    // A QWidget subclass without its own paintEvent draws a style sheet background only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDProductListBottomView { background: white; border-top: 1px solid #F1F5F9; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    _boxHolder = new QWidget(this);
    auto *holder = new QHBoxLayout(_boxHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_boxHolder);
    _allText = new QLabel(iTr(QStringLiteral("全选")), this);
    _allText->installEventFilter(this);
    row->addWidget(_allText);
    _count = new QLabel(this);
    _count->setStyleSheet(QStringLiteral("color: #969696;"));
    row->addWidget(_count);
    row->addStretch(1);
    QPointer<HDProductListBottomView> self(this);
    IPopupMenuArgs pa;
    // Made without a parent and handed to the popup menu as its child. The cast below is valid
    // because productListButton returns an ICustomButton, which the arguments only hold under a
    // more general type.
    pa.child = productListButton(iTr(QStringLiteral("批量操作")), [self] {
        if (self)
            self->_menu->showMenu();
    }, nullptr);
    _bulk = static_cast<ICustomButton *>(pa.child);
    pa.preferredPosition = PreferredPosition::top;
    pa.controller = _menu.get();
    pa.menuBuilder = [self]() -> QWidget * {
        auto *menu = new QWidget;
        menu->setObjectName(QStringLiteral("productBulkMenu"));
        menu->setAttribute(Qt::WA_StyledBackground);
        menu->setStyleSheet(QStringLiteral("#productBulkMenu { background: white; border: 1px solid #E6E6E6; border-radius: 6px; }"));
        auto *col = new QVBoxLayout(menu);
        col->setContentsMargins(6, 6, 6, 6);
        for (const FilterChecker &entry : ProductListLogic::bulkMenu()) {
            const bool danger = entry.tag == QLatin1String("delete");
            // The entry is captured by value, as the tap comes long after the loop has ended.
            auto *b = productListButton(iTr(entry.text), [self, entry] {
                if (!self)
                    return;
                self->_menu->hideMenu();
                self->_logic->onHandleItem(entry);
            }, menu, false, danger ? std::optional<QColor>(IColors::c_text_red()) : std::nullopt);
            col->addWidget(b);
        }
        return menu;
    };
    row->addWidget(new IPopupMenu(pa, this));
    _print = productListButton(iTr(QStringLiteral("打印标签")), [self] {
        if (self)
            self->_logic->batchPrintLabel();
    }, this, true);
    row->addWidget(_print);
    // Both signals matter: the tick compares the number of selected goods with the number of
    // loaded ones, so loading another page can clear it without any change to the selection.
    connect(&logic->selectedIds, &RxBase::changed, this, [this] { refresh(); });
    connect(&logic->products, &RxBase::changed, this, [this] { refresh(); });
    refresh();
}

// Ticked when the counts agree, also on an empty list (0 equals 0).
bool HDProductListBottomView::isAllTicked() const { return _logic->selectedIds().size() == _logic->products().size(); }

// The text acts like the box beside it: it selects everything unless all is ticked, and then
// clears the selection.
void HDProductListBottomView::tapAllText() { _logic->toggleAllProducts(!isAllTicked()); }

QStringList HDProductListBottomView::menuTexts() const
{
    // These are the texts before translation, while the menu buttons show them through iTr.
    // chooseMenu compares with the same untranslated texts.
    QStringList out;
    for (const FilterChecker &entry : ProductListLogic::bulkMenu())
        out << entry.text;
    return out;
}

void HDProductListBottomView::chooseMenu(const QString &text)
{
    // Takes the same steps as a tap on the menu entry. A text that matches no entry does nothing.
    for (const FilterChecker &entry : ProductListLogic::bulkMenu())
        if (entry.text == text) {
            _menu->hideMenu();
            _logic->onHandleItem(entry);
            return;
        }
}

bool HDProductListBottomView::eventFilter(QObject *watched, QEvent *event)
{
    // A QLabel has no click signal, so the release of the mouse button is caught here and
    // consumed.
    if (watched == _allText && event->type() == QEvent::MouseButtonRelease) {
        tapAllText();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HDProductListBottomView::refresh()
{
    // The box may be the one whose tap changed the selection: it goes a turn later.
    if (_box) {
        // Hiding at once takes the old box out of the layout's space; otherwise it would stand
        // beside its replacement until the deferred delete runs.
        _box->hide();
        _box->deleteLater();
    }
    ICheckBoxArgs a;
    a.selected = isAllTicked();
    QPointer<ProductListLogic> lp(_logic);
    a.onTap = [lp](bool selected) {
        if (lp)
            lp->toggleAllProducts(selected);
    };
    _box = new ICheckBox(a, _boxHolder);
    _boxHolder->layout()->addWidget(_box);
    _count->setText(iTr(QStringLiteral("已选")) + QString::number(_logic->selectedIds().size()) + iTr(QStringLiteral("个")));
}

// ---- the page ---------------------------------------------------------------------------------

HDProductListPage::HDProductListPage(QWidget *parent)
    : BaseStateful(parent), _logic(ProductListLogic::obtain()), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("HDProductListPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // Comes before the widgets are built, so the search text and the filter values they read at
    // construction are those the reset leaves behind.
    _logic->resetAndRefresh();
    auto *content = new QWidget(this);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<ProductListLogic> lp(_logic);

    auto *first = new QWidget(content);
    auto *firstRow = new QHBoxLayout(first);
    firstRow->setContentsMargins(16, 10, 16, 6);
    firstRow->setSpacing(10);
    ISearchBarArgs sa;
    sa.controller = _searchController.get();
    sa.hintText = iTr(UserStorage::isNYIndustry() ? QStringLiteral("商品名称/二维码/简拼/备注") : QStringLiteral("商品名称/条形码/简拼/备注"));
    sa.text = _logic->searchText();
    sa.suffixStyle = SuffixStyle::scan;
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    _search = new ISearchBar(sa, first);
    _search->setObjectName(QStringLiteral("productSearchBar"));
    firstRow->addWidget(_search);
    ISearchBarController *sc = _searchController.get();
    // Lets the logic write into the search bar. The callback holds a raw pointer to a controller
    // this page owns, so the destructor has to take it back. The inner test is needed because
    // calling an empty std::function throws.
    _logic->searchBarController.setText = [sc](const QString &t) {
        if (sc->setText)
            sc->setText(t);
    };
    firstRow->addWidget(new QLabel(iTr(QStringLiteral("商品分类：")), first));
    _categoryHolder = new QWidget(first);
    new QHBoxLayout(_categoryHolder);
    _categoryHolder->layout()->setContentsMargins(0, 0, 0, 0);
    firstRow->addWidget(_categoryHolder);
    firstRow->addStretch(1);
    // Importing needs the right to add goods as well as the right to import. Without the rights a
    // button is not created at all, rather than shown disabled.
    if (AuthProduct::add() && AuthProduct::import_()) {
        _import = productListButton(iTr(QStringLiteral("导入")), [] { HDImportHomeView::show(ImportType::product); }, first, false,
                                    std::nullopt, QStringLiteral("icon_import"));
        firstRow->addWidget(_import);
    }
    if (AuthProduct::add()) {
        _add = productListButton(iTr(QStringLiteral("新增商品")), [] {
            IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_product_add"), ITransition::push));
        }, first, true, std::nullopt, QStringLiteral("icon_add"));
        firstRow->addWidget(_add);
    }
    col->addWidget(first);

    // Only the empty row is made here; refreshHeader fills it with the two switches and replaces
    // them on each change.
    _switches = new QWidget(content);
    auto *switchRow = new QHBoxLayout(_switches);
    switchRow->setContentsMargins(16, 0, 16, 6);
    col->addWidget(_switches);

    auto *titles = new QWidget(content);
    titles->setObjectName(QStringLiteral("productColumnTitles"));
    IWidgetUtil::fillBackground(titles, QColor(0xF5F5F5));
    auto *titleRow = new QHBoxLayout(titles);
    titleRow->setContentsMargins(16, 8, 16, 8);
    const bool showUnit = !UserStorage::isClothingShoes();
    // Kept untranslated, since the loop below recognises the stock column by its text; iTr is
    // applied only to the labels. The order has to follow the order in which the cell paints its
    // columns.
    _titles = {QStringLiteral("商品名称/条码")};
    if (showUnit)
        _titles << QStringLiteral("单位");
    _titles << QStringLiteral("零售价") << QStringLiteral("会员价") << QStringLiteral("库存");
    for (const QString &t : _titles) {
        if (t == QStringLiteral("库存")) {
            auto *stock = new QWidget(titles);
            auto *sr = new QHBoxLayout(stock);
            sr->setContentsMargins(0, 0, 0, 0);
            auto *label = new QLabel(iTr(t), stock);
            label->setObjectName(QStringLiteral("stockTitle"));
            label->installEventFilter(this);
            _sortIcon = new QLabel(stock);
            _sortIcon->setObjectName(QStringLiteral("stockSortIcon"));
            sr->addWidget(label);
            sr->addWidget(_sortIcon);
            sr->addStretch(1);
            titleRow->addWidget(stock, 1);
            _sortIcon->installEventFilter(this);
            // The label and the icon both sort on a tap. The property marks them for eventFilter,
            // which therefore needs no list of widgets.
            for (QLabel *l : {label, _sortIcon}) {
                l->setCursor(Qt::PointingHandCursor);
                l->setProperty("stockSort", true);
            }
            continue;
        }
        auto *label = new QLabel(iTr(t), titles);
        label->setStyleSheet(QStringLiteral("color: #666666;"));
        // The same shares as HDProductListCell::columns, three for the name and one for each other
        // column; change both together.
        titleRow->addWidget(label, t == _titles.first() ? 3 : 1);
    }
    col->addWidget(titles);
    _list = new ProductListView(_logic, content);
    col->addWidget(_list, 1);
    _bottom = new HDProductListBottomView(_logic, content);
    col->addWidget(_bottom);

    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::productList;
    // The handler wraps the whole content of the page, and a scanned code goes to the logic
    // through this callback, apart from the search bar's own.
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new IKeyEventHandler(content, ka, this));

    // These values decide what the header shows: the category's name, the two switches and the
    // sort icon. A change of any of them rebuilds that part, and the call after the loop builds it
    // for the first time.
    for (RxBase *rx : std::initializer_list<RxBase *>{&_logic->selectedCategory, &_logic->isHideNoStock, &_logic->isHideStop,
                                                      &_logic->currentListSortType})
        connect(rx, &RxBase::changed, this, [this] { refreshHeader(); });
    refreshHeader();
}

HDProductListPage::~HDProductListPage()
{
    MineLogUtil::log(QStringLiteral("HDProductListPage"));
    if (_logic) {
        // The logic can outlive this page, and its callback points at the search controller
        // destroyed with the page. Left in place, the next text written by the logic would go
        // through a dangling pointer.
        _logic->searchBarController.setText = nullptr;
    }
}

QString HDProductListPage::sortIconName() const
{
    // An arrow shows only when the list is sorted by stock and has a direction; sorting by another
    // field, or no direction, gives the neutral icon.
    const ListSortType s = _logic->currentListSortType();
    if (s.name == SortTypeName::productStock && s.type == SortType::asc)
        return QStringLiteral("icon_sort_asc");
    if (s.name == SortTypeName::productStock && s.type == SortType::desc)
        return QStringLiteral("icon_sort_desc");
    return QStringLiteral("icon_sort_normal");
}

void HDProductListPage::tapStockSort()
{
    // Only the field is set here, the direction stays as it was. toChangeSortType runs afterwards,
    // so it already finds stock as the field to sort by.
    _logic->currentListSortType.update([](ListSortType &s) { s.name = SortTypeName::productStock; });
    _logic->toChangeSortType();
}

void HDProductListPage::resizeEvent(QResizeEvent *e)
{
    // The search bar follows the window rather than this widget: a window 1440 wide gives it 432.
    // Multiplying before dividing keeps the integer arithmetic from losing width early.
    BaseStateful::resizeEvent(e);
    // Three tenths of the window's width.
    if (_search && window())
        _search->setFixedWidth(window()->width() * 3 / 10);
}

void HDProductListPage::refreshHeader()
{
    // The category button is replaced because its caption carries the category's name. Deleting a
    // widget also takes it out of its layout, so nothing else needs clearing.
    delete _category;
    QPointer<ProductListLogic> cl(_logic);
    _category = productListButton(_logic->categoryName() + QStringLiteral(" ›"), [cl] {
        if (!cl)
            return;
        // The choice comes back later than the tap that opened the chooser, so the logic is
        // checked again inside the callback.
        CategoryMangeView::show([cl](const ICategoryPtr &c) {
            if (cl)
                cl->toChangeType(c);
        });
    }, _categoryHolder);
    _category->setObjectName(QStringLiteral("categoryButton"));
    _categoryHolder->layout()->addWidget(_category);
    _sortIcon->setPixmap(IImage::renderedSvg(sortIconName(), QSize(14, 14)));
    _sortIcon->setProperty("iconName", sortIconName());
    // The two switches follow the controller's flags.
    QLayout *row = _switches->layout();
    // takeAt hands over the layout item, which has to be deleted here, but not the widget it
    // refers to. That one goes with deleteLater, since a switch can cause this rebuild from its
    // own tap and must survive until the tap has returned. The stretch at the end has no widget
    // and is only deleted.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    QPointer<ProductListLogic> lp(_logic);
    ICheckCellArgs stock;
    stock.title = iTr(QStringLiteral("隐藏无库存"));
    stock.selected = _logic->isHideNoStock();
    stock.onTap = [lp](bool v) {
        if (lp)
            lp->toggleHideStock(v);
    };
    _hideNoStock = new ICheckCell(stock, _switches);
    ICheckCellArgs stop;
    stop.title = iTr(QStringLiteral("隐藏停用"));
    stop.selected = _logic->isHideStop();
    stop.onTap = [lp](bool v) {
        if (lp)
            lp->toggleHideStop(v);
    };
    _hideStop = new ICheckCell(stop, _switches);
    row->addWidget(_hideNoStock);
    row->addWidget(_hideStop);
    // The loop above removed the old stretch too, so it is added anew to keep the switches at the
    // left. The cast holds because the constructor gave _switches a QHBoxLayout.
    static_cast<QHBoxLayout *>(row)->addStretch(1);
}

bool HDProductListPage::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to whichever watched widget carries the stock sort mark; other events go on to the
    // base class.
    if (event->type() == QEvent::MouseButtonRelease && watched->property("stockSort").toBool()) {
        tapStockSort();
        return true;
    }
    return BaseStateful::eventFilter(watched, event);
}
