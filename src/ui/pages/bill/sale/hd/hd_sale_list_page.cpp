/*
 * Draws the sales tab: a bill list that either fills the tab or stands beside the detail view of
 * the selected bill. The controller's isFullList picks between the two, and its change signal
 * makes the tab and the list swap their widgets to match. For a row, the table asks HDSaleListCell
 * for columns built from the controller's item, with closures that paint later. Taps, filter
 * choices and scanned codes go back to the controller, whose signals then redraw rows and sums.
 * The tab page and the tab's registration share one controller, so both work on the same list.
 */
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"

#include "ui/pages/func_module/export/hd_export_home_view.h"

#include "common/helper_center/global.h"
#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "router/i_build_page.h"
#include "ui/view/base/root_theme.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/component/text/highlight_text.h"
#include "ui/component/text/shaped_texts.h"
#include "ui/component/text/text_set.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include "ui/view/base/svg_picture.h"
#include <QVBoxLayout>

namespace {

// Shared by saleListTag, which draws at this height, and by fullColumns and splitHeight, which
// reserve room for it; a tag of another height would no longer fit their sums.
constexpr int kSaleTagHeight = 20;

// set goes both into the arguments and into the style conversion, so the two agree on the weight.
// Measuring and painting must use the same font: printRect and splitHeight rely on the default one
// matching what the cells draw.
QFont saleListFont(WhatSet set = WhatSet::normal, std::optional<IFontSize> size = std::nullopt)
{
    TextSetArgs a;
    a.fontSize = size;
    a.whatSet = set;
    return TextSet::toTextStyleFromTextSet(TextSet::set(QStringLiteral("名称"), a), set).font();
}

// Text with every occurrence of match in the main colour, elided to the rect's width.
void saleListHighlight(QPainter &p, const QRect &rect, const QString &text, const QString &match, const QColor &color)
{
    paintHighlightedText(p, rect, text, match, color);
}

// A red mark on a pale red ground; gives its width.
int saleListTag(QPainter &p, int x, int y, const QString &text)
{
    // The save and restore keep the tag's small font, brush and pen from leaking into what the
    // caller paints next.
    p.save();
    p.setFont(saleListFont(WhatSet::normal, IFontSize::s12));
    // Five pixels of ground on either side of the text: a text 36 wide gives a tag 46 wide. The
    // caller adds its own gap to the returned width to place a second tag.
    const int w = ShapedTexts::width(p, text) + 10;
    const QRect r(x, y, w, kSaleTagHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(IColors::fromHexRGBO(0xFA2918, 0.1));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(IColors::c_text_red());
    ShapedTexts::draw(p, r, Qt::AlignCenter, text);
    p.restore();
    return w;
}

// align places the title alone; a cell's text has its own alignment, which fullColumns sets for
// the amount.
CommonListItem saleListColumn(const QString &title, int flex, Qt::Alignment align = Qt::AlignCenter)
{
    CommonListItem c;
    c.title = title;
    c.flex = flex;
    c.titleAlignment = align;
    return c;
}

} // namespace

// ---- row ----

SaleTransItem HDSaleListCell::saleItem() const
{
    // The controller may be gone, or its list may have become shorter than the index this cell was
    // made for; both end in the blank item below.
    if (_logic && index >= 0 && index < _logic->items().size())
        return _logic->items()[index];
    SaleTransItem blank = SaleTransItem::fromJson(Json::object());
    // Status 2 means money is still owed in oweTag, showsPrint and moreActions, so the blank item
    // is given 1 to count as settled.
    blank.settlement_status = 1;
    return blank;
}

// Returns and voided bills carry no debt mark, even with settlement_status 2.
QString HDSaleListCell::oweTag(const SaleTransItem &item)
{
    const bool owes = item.type != QLatin1String("RETURN") && item.status != QLatin1String("INVALID") &&
                      item.settlement_status == 2;
    return owes ? QStringLiteral("未结清") : QString();
}

// The void check comes first, so a bill that was partly refunded and then voided reads as voided
// and not as refunded. An unlisted refund_status gives an empty text, which the painters take as
// no tag.
QString HDSaleListCell::stateTag(const SaleTransItem &item)
{
    if (item.status == QLatin1String("INVALID"))
        return QStringLiteral("已作废");
    switch (item.refund_status) {
    case 3: return QStringLiteral("全部退款");
    case 4: return QStringLiteral("部分退款");
    case 1: return QStringLiteral("退款中");
    case 2: return QStringLiteral("退款失败");
    default: return QString();
    }
}

// Whatever is not SALE reads as a refund bill, an empty type included.
QString HDSaleListCell::typeText(const SaleTransItem &item)
{
    return item.type == QLatin1String("SALE") ? QStringLiteral("销售单") : QStringLiteral("退款单");
}

QString HDSaleListCell::dateText(const SaleTransItem &item)
{
    return IDateTime::commonFormatDateTime(item.create_at, IDateFormat::ex_dot_full);
}

// The one rule behind the whole actions column: showsPrint, moreActions, the "--" text and the tap
// handler all start from it, so what is drawn and what can be tapped agree.
bool HDSaleListCell::hasActions(const SaleTransItem &item)
{
    return item.type != QLatin1String("RETURN") && item.status != QLatin1String("INVALID");
}

// An unsettled bill (settlement_status 2) offers no receipt, though it may still have the more
// menu.
bool HDSaleListCell::showsPrint(const SaleTransItem &item)
{
    return hasActions(item) && item.settlement_status != 2;
}

// Depends on the user's rights as well as on the bill, so it can be empty for a bill that has
// actions; callers test for that before drawing or opening the menu. The id, not the shown name,
// is what reaches the controller's onHandleItem.
QList<OperationItem> HDSaleListCell::moreActions(const SaleTransItem &item)
{
    QList<OperationItem> out;
    if (!hasActions(item))
        return out;
    // A fully refunded bill (3) has nothing left to return. The name changes for an unsettled
    // bill, but the id stays "return" for both.
    if (item.refund_status != 3 && AuthSale::returnRefund()) {
        OperationItem r;
        r.name = item.settlement_status == 2 ? QStringLiteral("整单退货") : QStringLiteral("退货/退款");
        r.id = QStringLiteral("return");
        out << r;
    }
    if (AuthSale::scrap()) {
        OperationItem v;
        v.name = QStringLiteral("作废");
        v.id = QStringLiteral("invalid");
        out << v;
    }
    return out;
}

// Centres the text and the more button as one group, 8 apart, and gives the text's part. In a cell
// 200 wide starting at 0, a text of 56 makes w 60 and the group 92, so x is 54. Painting and hit
// testing both call this, so they must pass cells of the same size.
QRect HDSaleListCell::printRect(const QRect &cell)
{
    const int w = ShapedTexts::width(saleListFont(), QStringLiteral("打印小票")) + 4;
    const int total = w + 8 + 24;
    const int x = cell.left() + (cell.width() - total) / 2;
    return QRect(x, cell.center().y() - 14, w, 28);
}

// Without the print text the 24-pixel button stands alone in the middle. Otherwise it follows the
// text: QRect's right() is the last pixel inside, so adding 9 leaves a gap of 8. With print at 54
// and 60 wide, right() is 113 and the button starts at 122.
QRect HDSaleListCell::moreRect(const QRect &cell, bool withPrint)
{
    if (!withPrint)
        return QRect(cell.center().x() - 12, cell.center().y() - 12, 24, 24);
    const QRect print = printRect(cell);
    return QRect(print.right() + 9, cell.center().y() - 12, 24, 24);
}

// The indexes below follow the order of HDSaleListHeader::columns(true); moving a column there
// means moving it here and in the page's tap handler, which looks for column 6. The paint closures
// hold copies of the item and the search text, because they run after this short-lived cell is
// gone.
QList<CommonListItem> HDSaleListCell::fullColumns(const SaleTransItem &item) const
{
    QList<CommonListItem> cols = HDSaleListHeader::columns(true);
    const QString match = _logic ? _logic->searchText : QString();
    cols[0].cellView = [item, match](QPainter &p, const QRect &r) {
        p.setFont(saleListFont());
        const int lineH = p.fontMetrics().height();
        const bool tags = !oweTag(item).isEmpty() || !stateTag(item).isEmpty();
        // Centres the code line, or the code line with the tags under it as one block. With a line
        // height of 20 the block is 20 + 4 + 20 = 44, so it starts 22 above the centre; without
        // tags the line starts 10 above it.
        const int top = r.center().y() - (tags ? (lineH + 4 + kSaleTagHeight) / 2 : lineH / 2);
        saleListHighlight(p, QRect(r.left() + 2, top, r.width() - 4, lineH), item.code, match, IColors::c_text_black());
        int x = r.left() + 2;
        if (!oweTag(item).isEmpty())
            x += saleListTag(p, x, top + lineH + 4, oweTag(item)) + 4;
        if (!stateTag(item).isEmpty())
            saleListTag(p, x, top + lineH + 4, stateTag(item));
    };
    cols[1].cellView = [item, match](QPainter &p, const QRect &r) {
        p.setFont(saleListFont());
        // The highlighted text is centred by hand: its measured width, capped to the column less
        // 4, sets where the rect starts. The rect gets 2 pixels more than that width, so a name
        // that fits has a little slack before eliding.
        const int w = std::min(r.width() - 4, ShapedTexts::width(p, item.company_name));
        saleListHighlight(p, QRect(r.center().x() - w / 2, r.top(), w + 2, r.height()), item.company_name, match,
                          IColors::c_text_black());
    };
    cols[2].text = typeText(item);
    cols[3].text = INumber::formatDoubleNumber(2, item.total_amt, RoundingMode::roundPlain, true);
    cols[3].alignment = Qt::AlignRight;
    cols[4].text = dateText(item);
    cols[5].text = item.maker_name;
    if (!hasActions(item)) {
        cols[6].text = QStringLiteral("--");
    } else {
        // Worked out once when the row is built, so painting asks for no rights. The tap handler
        // asks again at the moment of the tap.
        const bool print = showsPrint(item);
        const bool more = !moreActions(item).isEmpty();
        cols[6].cellView = [print, more](QPainter &p, const QRect &r) {
            if (print) {
                p.setFont(saleListFont());
                p.setPen(IColors::c_main_default());
                ShapedTexts::draw(p, printRect(r), Qt::AlignCenter, QStringLiteral("打印小票"));
            }
            if (more) {
                // Static, so the arrow is loaded at the first paint that needs it and then shared
                // by all rows.
                static SvgPicture arrow(IImage::loadSvgProvider(QStringLiteral("icon_arrow_down")).path);
                const QRect m = moreRect(r, print);
                p.setPen(IColors::c_border_color());
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(m, 4, 4);
                arrow.render(&p, m.adjusted(3, 3, -3, -3));
            }
        };
    }
    return cols;
}

// One height for every split row: three lines with 4 under each, a tag line and 2 spare. With a
// line height of 20 that is 72 + 22 = 94 between the paddings. A row without a name or tags keeps
// the same height and leaves the rest blank. Change it together with the steps of y in
// splitColumns.
int HDSaleListCell::splitHeight()
{
    const int lineH = QFontMetrics(saleListFont()).height();
    return 2 * HDCommonListCell::kDefaultPadding + 3 * (lineH + 4) + kSaleTagHeight + 2;
}

// Stacks name, date, code and tags in one column, with the amount at the top right. There is no
// actions column here, so printing and the more menu are not offered from a split row.
QList<CommonListItem> HDSaleListCell::splitColumns(const SaleTransItem &item) const
{
    QList<CommonListItem> cols = HDSaleListHeader::columns(false);
    const QString match = _logic ? _logic->searchText : QString();
    cols[0].cellView = [item, match](QPainter &p, const QRect &r) {
        // y moves down by a line and its gap after each text drawn, which is how a skipped name
        // pulls the rest up.
        p.setFont(saleListFont());
        const int lineH = p.fontMetrics().height();
        int y = r.top();
        if (item.company_is_sys != 1) { // the walk-in customer shows no name and no gap
            saleListHighlight(p, QRect(r.left(), y, r.width(), lineH), item.company_name, match, IColors::c_text_black());
            y += lineH + 4;
        }
        p.setPen(IColors::c_text_black(Opa::p60));
        ShapedTexts::draw(p, QRect(r.left(), y, r.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter, dateText(item));
        y += lineH + 4;
        saleListHighlight(p, QRect(r.left(), y, r.width(), lineH), item.code, match, IColors::c_text_black(Opa::p60));
        y += lineH + 4;
        int x = r.left();
        if (!oweTag(item).isEmpty())
            x += saleListTag(p, x, y, oweTag(item)) + 4;
        if (!stateTag(item).isEmpty())
            saleListTag(p, x, y, stateTag(item));
    };
    cols[1].cellView = [item](QPainter &p, const QRect &r) {
        p.setFont(saleListFont(WhatSet::medium));
        p.setPen(IColors::c_text_black());
        ShapedTexts::draw(p, r, Qt::AlignRight | Qt::AlignTop,
                          INumber::formatDoubleNumber(2, item.total_amt, RoundingMode::roundPlain, true));
    };
    return cols;
}

// Turns the bill at index into what the table draws. The item is taken once and copied into the
// columns, the data and the closures, so they all speak of the same bill even if the controller's
// list changes afterwards.
HDCommonListCell HDSaleListCell::row() const
{
    HDCommonListCell row;
    row.index = index;
    const SaleTransItem item = saleItem();
    // An item without a code, such as the blank one from saleItem, gets no columns and no tap; the
    // page sees the empty items and adds no button handling either.
    if (item.code.isEmpty()) {
        row.drawsNothing = true; // nor takes any room
        return row;
    }
    row.items = isExpand ? fullColumns(item) : splitColumns(item);
    row.data = item;
    // The full list shows no detail beside it, so a selection is marked in split mode alone.
    if (!isExpand && isSelected)
        row.background = IColors::c_main_default(Opa::p10);
    auto tap = onTap;
    // The any_cast needs row.data to hold exactly a SaleTransItem and throws on another type, so
    // the two must change together. The callback is copied because the row outlives this cell.
    if (tap)
        row.onTap = [tap](const std::any &d, int i) { tap(std::any_cast<SaleTransItem>(d), i); };
    return row;
}

// ---- header ----

QList<CommonListItem> HDSaleListHeader::columns(bool isExpand)
{
    // The split list's two columns, in the order splitColumns fills them by index.
    if (!isExpand)
        return {saleListColumn(QStringLiteral("订单"), 35, Qt::AlignLeft),
                saleListColumn(QStringLiteral("应收金额"), 20, Qt::AlignRight)};
    return {saleListColumn(QStringLiteral("订单信息"), 30, Qt::AlignLeft), saleListColumn(QStringLiteral("客户"), 22),
            saleListColumn(QStringLiteral("单据类型"), 15),
            saleListColumn(QStringLiteral("应收金额"), 20, Qt::AlignRight),
            saleListColumn(QStringLiteral("单据日期"), 32), saleListColumn(QStringLiteral("收银员"), 22),
            saleListColumn(QStringLiteral("操作"), 26)};
}

// ---- list page ----

HDSaleListPage::HDSaleListPage(SaleListDetailLogic *controller, QWidget *parent)
    : BaseStateful(parent), _logic(controller)
{
    setObjectName(QStringLiteral("HDSaleListPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    SaleListDetailLogic *logic = _logic;
    // Runs before the signals below are connected, so changes it makes at once are not heard; the
    // widgets read the controller's state as they are built, and updateSums fills the totals by
    // hand.
    logic->resetAndRefresh();

    auto *content = new QWidget;
    _col = new QVBoxLayout(content);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    _top = new QWidget(content);
    _topRow = new QHBoxLayout(_top);
    _topRow->setContentsMargins(16, 10, 16, 10);
    _topRow->setSpacing(12);
    // _layoutSearchBar puts the bar into _topRow itself, so _top and _topRow must exist by now.
    // rebuildTop leaves it alone, which keeps the typed text when the list changes between full
    // and split.
    _search = static_cast<ISearchBar *>(_layoutSearchBar());
    _col->addWidget(_top);
    rebuildTop();

    // The closures below may run after the controller has gone, so they hold a guarded pointer and
    // test it before use.
    QPointer<SaleListDetailLogic> lp(logic);
    _table = CommonListDetailView::forList(
        logic,
        [lp, this](int i) {
            // Called for each row the table needs. The mode and the selection are read afresh, so
            // a reload is enough to show a change of either.
            HDSaleListCell cell;
            cell._logic = lp;
            cell.index = i;
            cell.isExpand = lp ? lp->isFullList() : true;
            cell.isSelected = lp && !lp->isFullList() && lp->selectedIndex() == i;
            cell.onTap = [lp](const SaleTransItem &item, int index) {
                if (lp)
                    lp->goToDetail(item, index, lp->isFullList());
            };
            HDCommonListCell row = cell.row();
            if (cell.isExpand && !row.items.isEmpty()) {
                const SaleTransItem item = cell.saleItem();
                QPointer<HDSaleListPage> page(this);
                // Only the print and more buttons take their taps; the rest of the actions cell
                // ("--" included) opens the bill as the row does.
                row.onCellTap = [lp, page, i, item, rowCopy = row](int column, const QPoint &pos, const QPoint &global) {
                    // Returning false leaves the tap to the row, and returning true marks it as
                    // used here.
                    if (column != 6 || !lp || !HDSaleListCell::hasActions(item))
                        return false;
                    // The buttons were painted, not made as widgets, so their places must be
                    // worked out again from the row's real size. Only the size is kept: pos counts
                    // from the cell's own corner, so where the row is scrolled to does not matter.
                    // The 1-wide rect stands in when there is no list to ask.
                    QRect rowRect(0, 0, 1, HDSaleListCell::kFullHeight);
                    if (page && page->_table && page->_table->currentList() && page->_table->currentList()->listView()) {
                        ICommonRefresher *list = page->_table->currentList();
                        rowRect = QRect(QPoint(0, 0), list->listView()->visualRect(list->model()->index(i, 0)).size());
                    }
                    const QRect cellRect = rowCopy.cellRects(rowRect).value(6);
                    const QRect local(QPoint(0, 0), cellRect.size());
                    const bool print = HDSaleListCell::showsPrint(item);
                    // The touch area is 4 wider on each side and 6 taller above and below than the
                    // text. The more button below gets the same margins, and since the two are 8
                    // apart their areas meet without overlapping.
                    if (print && HDSaleListCell::printRect(local).adjusted(-4, -6, 4, 6).contains(pos)) {
                        lp->printBill(item);
                        return true;
                    }
                    const QRect more = HDSaleListCell::moreRect(local, print);
                    if (!HDSaleListCell::moreActions(item).isEmpty() && more.adjusted(-4, -6, 4, 6).contains(pos)) {
                        // global - pos is the cell's corner on the screen. bottomRight() is the
                        // last pixel inside the button, so one more each way gives its true outer
                        // corner: a button from 122 to 145 ends at 146.
                        if (page)
                            page->_showMoreAction(item, global - pos + more.bottomRight() + QPoint(1, 1));
                        return true;
                    }
                    return false;
                };
            }
            return row;
        },
        {.rowHeight = double(HDSaleListCell::kFullHeight), .splitRowHeight = double(HDSaleListCell::splitHeight())},
        content);
    // Called before the table joins the layout: the header is added at the end, and the table then
    // lands under it.
    rebuildHeader();
    _col->addWidget(_table, 1);

    auto *sums = new QWidget(content);
    sums->setObjectName(QStringLiteral("saleListSums"));
    IWidgetUtil::fillBackground(sums, QColor(0xE4F0F5));
    auto *sumRow = new QHBoxLayout(sums);
    sumRow->setContentsMargins(16, 12, 16, 12);
    _sumCount = new QLabel(sums);
    _sumAmt = new QLabel(sums);
    _sumCount->setFont(saleListFont(WhatSet::medium));
    _sumAmt->setFont(saleListFont(WhatSet::medium));
    sumRow->addWidget(_sumCount);
    sumRow->addStretch();
    sumRow->addWidget(_sumAmt);
    _col->addWidget(sums);
    updateSums();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::saleList;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    // The handler wraps the whole content, and a code scanned for the sale list is passed on to
    // the controller.
    outer->addWidget(new IKeyEventHandler(content, ka, this));

    connect(&logic->total, &RxBase::changed, this, [this] { updateSums(); });
    connect(&logic->sumTotalAmt, &RxBase::changed, this, [this] { updateSums(); });
    // The top row goes first, as it adds or removes the period bar above the header; rebuildHeader
    // then reads the header's place from the settled layout.
    connect(&logic->isFullList, &RxBase::changed, this, [this] {
        rebuildTop();
        rebuildHeader();
    });
    // The highlight is part of the row that the builder returns, so a new selection shows only
    // once the rows are built again.
    connect(&logic->selectedIndex, &RxBase::changed, this, [this] { _table->reloadItems(); });
    connect(logic, &BaseController::rebuild, this, [this] { _table->reloadItems(); });
}

HDSaleListPage::~HDSaleListPage() = default;

// Fixed at 320 wide, so that the filters beside it take what is left.
QWidget *HDSaleListPage::_layoutSearchBar()
{
    BillListSearch::BarArgs a;
    a.hint = QStringLiteral("单号/会员名称/手机号/商品");
    ISearchBar *bar = BillListSearch::buildBar(_logic, _logic, a, _top);
    bar->setFixedWidth(320);
    _topRow->addWidget(bar);
    return bar;
}

QWidget *HDSaleListPage::_layoutFilter()
{
    QPointer<SaleListDetailLogic> lp(_logic);
    ICustomButtonArgs ba;
    ba.icon = IImage::assetSvg(QStringLiteral("icon_filter"), {.iconSize = QSizeF(20, 20)});
    ba.width = 44;
    ba.height = 40;
    ba.backgroundColors = {Qt::white};
    ba.borderWidth = 1;
    ba.onTap = [lp] {
        if (lp)
            lp->showFilter();
    };
    auto *b = new ICustomButton(ba, _top);
    b->setObjectName(QStringLiteral("saleFilterButton"));
    return b;
}

// The full list's filters, laid out in the top row instead of behind the filter button. Built anew
// at each change to the full list, so the choices start from what the filter holds at that time.
QWidget *HDSaleListPage::_layoutExpandChooseBar()
{
    auto *bar = new QWidget(_top);
    bar->setObjectName(QStringLiteral("saleFilterBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QPointer<SaleListDetailLogic> lp(_logic);
    CommonFilterLogic *filter = _logic->saleFilter;
    // Kept apart from choice because the cashier cell needs the same arguments again when its
    // options are refilled. chosen is copied into the closure, which outlives this call.
    auto choiceArgs = [](const QList<FilterChecker> &options, std::function<void(const FilterChecker &)> chosen,
                         std::function<void()> onTap) {
        ISelectiveCellArgs a;
        a.checkers = options;
        a.width = 130;
        a.onTap = std::move(onTap);
        a.onTapSelect = [chosen](const QList<FilterChecker> &picked) {
            if (!picked.isEmpty()) // a choice without an option changes nothing
                chosen(picked.first());
        };
        return a;
    };
    auto choice = [bar, row, choiceArgs](const QString &label, const QString &name, const FilterChecker &current,
                                         const QList<FilterChecker> &options, std::function<void(const FilterChecker &)> chosen,
                                         std::function<void()> onTap = {}) {
        auto *l = new QLabel(label, bar);
        l->setFont(saleListFont());
        row->addWidget(l);
        auto *cell = new ISelectiveCell({current}, choiceArgs(options, std::move(chosen), std::move(onTap)), bar);
        cell->setObjectName(name);
        row->addWidget(cell);
        return cell;
    };
    // Without a filter the choices are left out and the bar holds at most the export button.
    if (filter) {
        choice(QStringLiteral("单据类型："), QStringLiteral("saleTypeChoice"), filter->saleType(), filter->saleTypeOptions,
               [lp, filter](const FilterChecker &c) {
                   // Stored before the refresh, so that the list is asked for with the new choice.
                   // The other two choices keep the same order.
                   filter->saleType = c;
                   if (lp)
                       lp->onRefresh(std::nullopt, true);
               });
        // The cell knows only texts and tags, so the operator's number travels as text: 42 becomes
        // "42" here and is read back as 42 in operatorChosen. A tag that is no number, or is
        // empty, is read back as 0.
        auto currentOperator = [filter] {
            FilterChecker op;
            op.text = filter->selectedOperator().operator_name;
            op.tag = QString::number(filter->selectedOperator().operator_id);
            return op;
        };
        auto operatorChosen = [lp, filter](const FilterChecker &c) {
            Operator o;
            o.operator_id = c.tag.toLongLong();
            o.operator_name = c.text;
            o.user_status = 1;
            o.type = 1;
            filter->selectedOperator = o;
            if (lp)
                lp->onRefresh(std::nullopt, true);
        };
        QPointer<HDSaleListPage> self(this);
        // Asks for the staff list when the cell is tapped; the answer comes through
        // operatorCheckers below. Without a tab helper the cell offers what it already has.
        auto operatorTap = [self] {
            if (CommonTabHelper *helper = ICommonTabHelper(); helper && self)
                helper->loadAllOperators(self.data());
        };
        ISelectiveCell *cashier = choice(QStringLiteral("收银员："), QStringLiteral("saleOperatorChoice"), currentOperator(),
                                         _logic->operatorCheckers(), operatorChosen, operatorTap);
        // A staff list that arrives later (a tap, the tab's own load) refills the choices.
        connect(&_logic->operatorCheckers, &RxBase::changed, cashier,
                [cashier, lp, choiceArgs, currentOperator, operatorChosen, operatorTap] {
                    // The callbacks are handed over again, since they are part of the arguments,
                    // and the current operator is read afresh so that the choice shown survives
                    // the refill.
                    if (lp)
                        cashier->rebuild({currentOperator()}, choiceArgs(lp->operatorCheckers(), operatorChosen, operatorTap));
                });
        choice(QStringLiteral("单据状态："), QStringLiteral("salePayChoice"), filter->salePayStatus(),
               filter->salePayStatusOptions, [lp, filter](const FilterChecker &c) {
                   filter->salePayStatus = c;
                   if (lp)
                       lp->onRefresh(std::nullopt, true);
               });
    }
    row->addStretch();
    // The right is checked when the bar is built, so a change of rights shows after the next build
    // of the bar.
    if (AuthSale::export_()) {
        // "导出" exports the list's query; its drop-down "导出记录" opens the sale export records.
        auto *exp = new HdExportEntry(
            QMargins(),
            [lp] {
                if (lp)
                    lp->exportList();
            },
            [](const QString &) { HDExportHomeView::show(ExportType::sale); }, bar);
        exp->setObjectName(QStringLiteral("saleExport"));
        row->addWidget(exp);
    }
    return bar;
}

// Made without a parent; rebuildTop puts it into the column, which gives it one.
QWidget *HDSaleListPage::_layoutTime()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("saleTimeBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 8);
    QPointer<SaleListDetailLogic> lp(_logic);
    CommonFilterLogic *filter = _logic->saleFilter;
    ICustomDateViewArgs da;
    da.timeItem = filter ? filter->timeRange() : TimeItem();
    da.margin = QMargins();
    da.onChanged = [lp](const TimeItem &t) {
        if (lp)
            lp->changeTime(t);
    };
    auto *dates = new ICustomDateView(da, bar);
    dates->setObjectName(QStringLiteral("saleDates"));
    // The chips show the list's period, whoever chose it (a chip, the custom box, the filter).
    if (filter)
        connect(&filter->timeRange, &RxBase::changed, dates, [dates, filter] { dates->setTimeItem(filter->timeRange()); });
    row->addWidget(dates, 1);
    auto *hide = new QCheckBox(QStringLiteral("隐藏作废单据"), bar);
    hide->setObjectName(QStringLiteral("saleHideInvalid"));
    usePrimaryColour(hide);
    // With no filter the box shows as ticked, and toggling it changes nothing.
    hide->setChecked(filter ? filter->hideInvalid() : true);
    connect(hide, &QCheckBox::toggled, this, [lp, filter](bool on) {
        if (!filter)
            return;
        // The refresh is handed over as a callback, so it is up to changeHideInvalid when the list
        // is loaded again.
        filter->changeHideInvalid(on, [lp] {
            if (lp)
                lp->onRefresh(std::nullopt, true);
        });
    });
    // The filter sheet sets the same flag (and refreshes the list itself).
    if (filter)
        connect(&filter->hideInvalid, &RxBase::changed, hide, [hide, filter] {
            // Without the blocker, setChecked would emit toggled and send the same change back
            // through changeHideInvalid, with a second refresh.
            const QSignalBlocker quiet(hide);
            hide->setChecked(filter->hideInvalid());
        });
    row->addWidget(hide);
    return bar;
}

// Swaps the mode's widgets around the search bar: the filter bar and the period bar for the full
// list, the filter button for the split one. The constructor calls it once, and isFullList calls
// it at each change.
void HDSaleListPage::rebuildTop()
{
    const bool expand = _logic->isFullList();
    for (QWidget *w : {_filterButton, _filterBar}) {
        if (w) {
            _topRow->removeWidget(w);
            // deleteLater keeps the old widget alive until control is back in the event loop, so a
            // handler of its own that is still running can finish. The pointers are cleared below,
            // so a later rebuild does not touch it again.
            w->deleteLater();
        }
    }
    _filterButton = nullptr;
    _filterBar = nullptr;
    if (expand) {
        _filterBar = _layoutExpandChooseBar();
        _topRow->addWidget(_filterBar, 1);
    } else {
        _filterButton = _layoutFilter();
        _topRow->addWidget(_filterButton);
        _topRow->addStretch();
    }
    if (_timeBar) {
        _col->removeWidget(_timeBar);
        _timeBar->deleteLater();
        _timeBar = nullptr;
    }
    if (expand) {
        _timeBar = _layoutTime();
        // Index 0 is the top row, so the period bar goes right under it and pushes the header and
        // the table down.
        _col->insertWidget(1, _timeBar);
    }
    _builtExpand = expand;
}

void HDSaleListPage::rebuildHeader()
{
    const bool expand = _logic->isFullList();
    // Right above the table (at the end while the table is not in yet).
    int at = _header ? _col->indexOf(_header) : _col->indexOf(_table);
    // The old header's index was taken before it is removed, so the new one takes the same place:
    // with the period bar present the order is top 0, period 1, header 2, table 3, and the new
    // header goes in at 2.
    if (_header) {
        _col->removeWidget(_header);
        _header->deleteLater();
    }
    _header = new CommonListTitleView(HDSaleListHeader::columns(expand));
    if (at < 0)
        at = _col->count();
    _col->insertWidget(at, _header);
}

// Shows the controller's own total and sum, not a count of the loaded rows. Needs both labels, so
// the constructor calls it after making them.
void HDSaleListPage::updateSums()
{
    _sumCount->setText(QStringLiteral("合计：共") + QString::number(_logic->total()) + QStringLiteral("单"));
    _sumAmt->setText(QStringLiteral("￥ ") +
                     INumber::formatDoubleNumber(2, _logic->sumTotalAmt(), RoundingMode::roundPlain, true));
}

void HDSaleListPage::_showMoreAction(const SaleTransItem &item, const QPoint &buttonCorner)
{
    // The list of actions is asked for again here, so an empty menu is not opened even if a caller
    // did not check.
    const QList<OperationItem> actions = HDSaleListCell::moreActions(item);
    if (actions.isEmpty())
        return;
    // Under the more button, 3 below it, its right edge on the button's.
    QWidget *win = window();
    // The pop-up is placed in window coordinates, while the corner comes in screen ones.
    const QPoint corner = win->mapFromGlobal(buttonCorner);
    QPointer<SaleListDetailLogic> lp(_logic);
    // The last argument is the distance from the window's right edge: with the corner at 1146 in a
    // window 1200 wide it is 54, which lines the menu up with the button. The item is copied, so
    // the choice still refers to the tapped bill if the list changes while the menu is open.
    PopupBulkMenuView::show(
        this, actions, QPointF(corner.x(), corner.y() + 3),
        [lp, item](const OperationItem &chosen) {
            if (lp)
                lp->onHandleItem(item, chosen.id);
        },
        {}, std::nullopt, std::nullopt, double(win->width() - corner.x()));
}

// ---- the tab ----

SaleListDetailLogic *TabSalePage::saleLogic(const SaleBillPorts &ports)
{
    // The first caller creates the controller and its ports count; later calls get the same one
    // back and their ports are ignored.
    if (DI::isRegistered<SaleListDetailLogic>())
        return DI::find<SaleListDetailLogic>();
    return DI::put(new SaleListDetailLogic(ports));
}

// Both entries go through saleLogic, so whichever runs first makes the controller and the other
// finds it. The closures keep their own copy of the ports, as they run long after this call.
void TabSalePage::registerPage(const SaleBillPorts &ports)
{
    IBuildPage::registerPage(QStringLiteral("/tab_sale"), [ports](const SendArguments &) { return new TabSalePage(saleLogic(ports)); });
    TabControllers::add(MenuMark::sale, {[ports]() -> BaseController * { return saleLogic(ports); }});
}

// rebuild() sets up the first state by hand, because the signal connected after it reports changes
// only. The list gets the stretch and so takes the width that the detail leaves.
TabSalePage::TabSalePage(SaleListDetailLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("TabSalePage"));
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _list = new HDSaleListPage(_logic, this);
    _row->addWidget(_list, 1);
    rebuild();
    connect(&_logic->isFullList, &RxBase::changed, this, [this] { rebuild(); });
}

// Creates the detail view on entering split mode and removes it on leaving. A call that finds the
// mode unchanged keeps the view it has.
void TabSalePage::rebuild()
{
    if (_logic->isFullList()) {
        if (_detail) {
            _row->removeWidget(_detail);
            _detail->deleteLater();
            _detail = nullptr;
        }
        return;
    }
    if (!_detail) {
        _detail = new HDSaleDetailPage(_logic, false, this);
        _row->addWidget(_detail);
    }
    // A new detail view has no width yet and no resize need follow, so the width is set at once.
    // Passing null works because resizeEvent does not use its argument; code added there must not
    // read the event.
    resizeEvent(nullptr);
}

void TabSalePage::resizeEvent(QResizeEvent *)
{
    if (!_detail)
        return;
    const QWidget *win = window();
    // The share is taken of the window's width, not the tab's: a window 1200 wide gives 741.6, cut
    // to 741. The list gets the rest of the tab.
    _detail->setFixedWidth(int((win ? win->width() : width()) * 0.618));
}

SaleListDetailLogic *HDSaleListPage::logic() const { return _logic; }
