/*
 * Builds the phone's sale list and sale detail, both driven by a SaleListDetailLogic. The list
 * page puts search, time range, totals and a painted row list over the controller's items, and a
 * tapped row goes back to the controller to open the bill. The detail page finds or creates its
 * controller under a tag derived from where it was opened, then rebuilds its whole body whenever
 * the observed state changes. Both pages hold the controller through guarded pointers, since
 * callbacks can outlive it. Registration at the end ties the pages to their routes and reuses a
 * list controller that already exists.
 */
#include "ui/pages/bill/sale/mobile/mobile_sale_pages.h"

#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/i_widgets/i_tap_area.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/bill/common/common_product_items_view.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/component/popup/popup_custom_view.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/bill/common/bill_list_search.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/component/text/text_set.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"

#include "ui/component/key_event/i_key_event_handler.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The row painter stacks its texts from the top: with a name the marks start at 12 + 22 + 20 + 22
// = 76 and are 18 high, so they end at 94 and fit into 112. Adding a text line or enlarging a step
// means raising this height too.
constexpr int kMobileSaleRowHeight = 112;

QString mobileMoney(double x) { return INumber::formatCurrency(x); }

// The colour is set through the palette, so a style sheet placed on the label later takes over, as
// the detail page's tag chips do.
QLabel *mobileText(const QString &text, QWidget *parent, int px = 14, const QColor &color = IColors::c_text_title(), bool bold = false)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

// Draws text on one line from the rect's left, every occurrence of keyword in the highlight colour,
// cut with an ellipsis at the rect's right edge.
void mobilePaintHighlighted(QPainter &p, const QRect &r, const QString &text, const QString &keyword, const QColor &base,
                            const QColor &highlight)
{
    const QFontMetrics fm(p.font());
    const QString shown = fm.elidedText(text, Qt::ElideRight, r.width());
    const QList<QPair<QString, bool>> runs = MobileSaleListCell::highlightRuns(shown, keyword);
    int x = r.left();
    for (const auto &run : runs) {
        p.setPen(run.second ? highlight : base);
        const int w = fm.horizontalAdvance(run.first);
        // The extra pixel of width keeps the last glyph of a run from being clipped; x still
        // advances by w alone, so no gap appears between runs.
        p.drawText(QRect(x, r.top(), w + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, run.first);
        x += w;
    }
}

// Paints one bill: name, date, code and marks on the left, the amount on the right; the search text
// stands out in the name and the code.
void mobilePaintSaleRow(QPainter *p, const QRect &r, const SaleTransItem &item, const QString &keyword, const QFont &font)
{
    if (item.code.isEmpty())
        return;
    p->save();
    p->fillRect(r, IColors::c_white());
    p->fillRect(QRect(r.left() + 16, r.bottom(), r.width() - 16, 1), IColors::c_line());
    QFont f = font;
    f.setPixelSize(15);
    int y = r.top() + 12;
    const QString name = MobileSaleListCell::nameText(item);
    // The left-hand texts get two thirds of the row, which leaves room for the amount on the
    // right: in a row 360 wide they are cut at 240.
    const int textWidth = r.width() * 2 / 3;
    if (!name.isEmpty()) {
        p->setFont(f);
        mobilePaintHighlighted(*p, QRect(r.left() + 16, y, textWidth, 20), name, keyword, IColors::c_text_title(), IColors::c_main_default());
        // y moves on only when there is a name, so for a bill without one the date, code and marks
        // slide up by 22 and leave no gap.
        y += 22;
    }
    f.setPixelSize(13);
    p->setFont(f);
    p->setPen(IColors::c_text_gray());
    p->drawText(QRect(r.left() + 16, y, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter, MobileSaleListCell::dateText(item));
    y += 20;
    mobilePaintHighlighted(*p, QRect(r.left() + 16, y, textWidth, 18), item.code, keyword, IColors::c_black(Opa::p60), IColors::c_main_default());
    y += 22;
    int x = r.left() + 16;
    f.setPixelSize(11);
    p->setFont(f);
    for (const QString &mark : MobileSaleListCell::marks(item)) {
        // The chip is as wide as its text plus 6 pixels on either side, and the next one starts 6
        // pixels after it.
        const int w = QFontMetrics(f).horizontalAdvance(mark) + 12;
        const QRect chip(x, y, w, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xFF, 0xEC, 0xEC));
        p->drawRoundedRect(chip, 3, 3);
        p->setPen(IColors::c_text_red());
        p->drawText(chip, Qt::AlignCenter, mark);
        x += w + 6;
    }
    f.setPixelSize(17);
    f.setBold(true);
    p->setFont(f);
    p->setPen(IColors::c_text_title());
    p->drawText(QRect(r.left(), r.top(), r.width() - 16, r.height()), Qt::AlignRight | Qt::AlignVCenter, MobileSaleListCell::amountText(item));
    p->restore();
}

// The state tag of a bill (first rule wins), or "".
QString mobileStateTag(const QString &status, int64_t refundStatus)
{
    if (status == QStringLiteral("INVALID"))
        return QStringLiteral("已作废");
    switch (refundStatus) {
    case 1: return QStringLiteral("退款中");
    case 2: return QStringLiteral("退款失败");
    case 3: return QStringLiteral("全部退款");
    case 4: return QStringLiteral("部分退款");
    default: return QString();
    }
}

} // namespace

// ---- list model and row ----

MobileSaleListModel::MobileSaleListModel(SaleListDetailLogic *logic, QObject *parent) : QAbstractListModel(parent), _logic(logic)
{
    reload();
}

// The count is the one taken at the last reload, not the controller's current one, so views see a
// change in row number only inside a model reset. A valid parent has no children because the model
// is flat.
int MobileSaleListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : _rows; }

QVariant MobileSaleListModel::data(const QModelIndex &index, int role) const
{
    // The controller's list may have become shorter since the last reload, so the row is checked
    // against the live list and not against _rows.
    if (role == Qt::DisplayRole && _logic && index.row() < _logic->items().size())
        return _logic->items()[index.row()].code;
    return {};
}

void MobileSaleListModel::reload()
{
    beginResetModel();
    _rows = _logic ? int(_logic->items().size()) : 0;
    endResetModel();
}

// Returns a copy, so the caller can keep it after the controller's list changes. For a null
// controller or a bad index it returns a blank whose empty code stops both painting and tapping;
// its settlement status of 1 keeps the unsettled mark off it.
SaleTransItem MobileSaleListCell::saleItem(const SaleListDetailLogic *logic, int index)
{
    if (logic && index >= 0 && index < logic->items().size())
        return logic->items()[index];
    SaleTransItem blank = SaleTransItem::fromJson(Json::object());
    blank.settlement_status = 1;
    return blank;
}

// Splits text into consecutive runs flagged true where they match the keyword; joined together
// they give the text again. Matching is case-sensitive and doesn't overlap: "A12B12" with "12"
// gives A, 12, B, 12 with the second and fourth flagged, and "aaa" with "aa" gives aa flagged,
// then a. An empty keyword yields the whole text as one plain run, and an empty text yields no
// runs.
QList<QPair<QString, bool>> MobileSaleListCell::highlightRuns(const QString &text, const QString &keyword)
{
    QList<QPair<QString, bool>> runs;
    if (keyword.isEmpty()) {
        if (!text.isEmpty())
            runs << qMakePair(text, false);
        return runs;
    }
    int from = 0;
    while (from < text.size()) {
        const int at = int(text.indexOf(keyword, from));
        if (at < 0) {
            runs << qMakePair(text.mid(from), false);
            break;
        }
        if (at > from)
            runs << qMakePair(text.mid(from, at - from), false);
        runs << qMakePair(text.mid(at, keyword.size()), true);
        // Moving past the whole match guarantees progress; the empty keyword, for which this step
        // would be zero, has already been handled above.
        from = at + int(keyword.size());
    }
    return runs;
}

// A bill booked on a system company shows no name, and the row painter then skips that line.
QString MobileSaleListCell::nameText(const SaleTransItem &item) { return item.company_is_sys == 1 ? QString() : item.company_name; }

QString MobileSaleListCell::dateText(const SaleTransItem &item)
{
    return IDateTime::commonFormatDateTime(item.create_at, IDateFormat::ex_dot_full);
}

// Yields at most two marks, the unsettled one first. A sale with settlement status 2 and refund
// status 4 gives 未结清 and 部分退款; once voided it gives 已作废 alone. Returns never carry the unsettled
// mark.
QStringList MobileSaleListCell::marks(const SaleTransItem &item)
{
    QStringList out;
    if (!isReturn(item) && item.status != QStringLiteral("INVALID") && item.settlement_status == 2)
        out << QStringLiteral("未结清");
    const QString state = mobileStateTag(item.status, item.refund_status);
    if (!state.isEmpty())
        out << state;
    return out;
}

QString MobileSaleListCell::amountText(const SaleTransItem &item)
{
    return INumber::formatDoubleNumber(2, item.total_amt, RoundingMode::roundPlain, true);
}

// ---- the phone list ----

MobileSaleListPage::MobileSaleListPage(SaleListDetailLogic *controller, QWidget *parent)
    : BaseStateful(parent)
{
    setObjectName(QStringLiteral("MobileSaleListPage"));
    _logic = controller;
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    auto *content = new QWidget(this);
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    NavigationBarOptions bar;
    bar.titleText = iTr(QStringLiteral("订单"));
    bar.leadIconStyle = QStringLiteral("none");
    v->addWidget(navigationBar(bar));

    // The callbacks below capture this guarded pointer rather than the page's member, so each can
    // check whether the controller still exists before using it.
    QPointer<SaleListDetailLogic> logic = _logic;
    // The list's search-bar controller drives this bar: a scan clears its text and shows the code
    // as its label.
    BillListSearch::BarArgs search;
    search.hint = QStringLiteral("单号/会员名称/手机号/商品");
    search.objectName = QStringLiteral("mobileSaleSearchBar");
    search.tailStyle = TailStyle::filter;
    search.onTail = [logic] {
        if (logic)
            logic->showFilter();
    };
    v->addWidget(BillListSearch::buildBar(_logic, _logic, search, this));

    CommonFilterLogic *filter = _logic->saleFilter;
    // Unlike the desktop time bar, a range chosen here reloads without the loading overlay.
    auto *dates = new MobileTimeView(filter ? filter->timeRange() : TimeItem(), [logic](const TimeItem &item) {
        if (!logic)
            return;
        if (logic->saleFilter)
            logic->saleFilter->timeRange = item;
        logic->onRefresh(std::nullopt, false);
    }, QMargins(16, 10, 16, 10), this);
    dates->setObjectName(QStringLiteral("mobileSaleTimeView"));
    if (filter) // the range chosen in the filter sheet (or on the desktop list) shows here too
        connect(&filter->timeRange, &RxBase::changed, dates, [dates, filter] { dates->setTimeItem(filter->timeRange()); });
    v->addWidget(dates);

    auto *sums = new QWidget(this);
    sums->setAttribute(Qt::WA_StyledBackground);
    sums->setStyleSheet(QStringLiteral("background:%1;").arg(IColors::c_main_default(Opa::p10).name(QColor::HexArgb)));
    auto *sh = new QHBoxLayout(sums);
    sh->setContentsMargins(16, 8, 16, 8);
    _count = mobileText(QString(), sums);
    _sum = mobileText(QString(), sums, 14, IColors::c_text_title(), true);
    sh->addWidget(_count);
    sh->addStretch();
    sh->addWidget(_sum);
    v->addWidget(sums);

    // The list pane of the desktop list, without a column header: pull down refreshes, pull up
    // loads the next page, no rows show the controller's empty view.
    QPointer<MobileSaleListPage> page(this);
    _table = CommonListDetailView::forList(
        _logic.data(),
        [logic, page](int index) {
            HDCommonListCell cell;
            cell.index = index;
            cell.padding = QMargins();
            // The bill is copied into the cell, so a repaint doesn't depend on the index still
            // being valid. The keyword, by contrast, is read from the controller at each paint,
            // and a highlight follows the search text without building new cells.
            const SaleTransItem item = MobileSaleListCell::saleItem(logic, index);
            cell.data = item;
            CommonListItem body;
            body.cellView = [item, logic](QPainter &p, const QRect &rect) {
                QFont font(TextSet::textFontFamily());
                mobilePaintSaleRow(&p, rect, item, logic ? logic->searchText : QString(), font);
            };
            cell.items = {body};
            // Blank rows get no tap handler. For the others the page is checked first, because the
            // cell's callback may be held longer than the page lives.
            if (!item.code.isEmpty())
                cell.onTap = [page](const std::any &, int i) {
                    if (page)
                        page->tapRow(i);
                };
            return cell;
        },
        CommonListDetailArgs{.rowHeight = double(kMobileSaleRowHeight), .emptyName = QStringLiteral("mobileSaleEmpty")}, this);
    _table->setObjectName(QStringLiteral("mobileSaleList"));
    v->addWidget(_table, 1);
    // The same key scope as the desktop list: a scanned code becomes the goods-code filter.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::saleList;
    ka.scanCodeCallBack = [logic](const QString &code) {
        if (logic)
            logic->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));

    // The button exists only for clerks who may add sales; otherwise _cashier stays null and
    // resizeEvent leaves it out. When the cashier page is popped, viewDidAppear tells the
    // controller that the list is visible again.
    if (AuthSale::add()) {
        _cashier = new ICustomButton({.text = QStringLiteral("收银"),
                                      .backgroundColors = {IColors::c_main_default()},
                                      .radius = 28,
                                      .width = 56,
                                      .height = 56,
                                      .onTap = [logic] {
                                          IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_cashier")), NestNavID::appMain,
                                                                  [logic](const PopArguments &) {
                                                                      if (logic)
                                                                          logic->viewDidAppear();
                                                                  });
                                      }},
                                     this);
        // The button is in no layout, so it has to be raised above the key handler that fills the
        // page, and resizeEvent gives it its position.
        _cashier->raise();
    }
    // Three sources lead to the same refresh: a general rebuild, a change of the items and a
    // change of the full-list flag. The direct call at the end fills the labels, which were
    // created empty, without waiting for a signal.
    connect(_logic, &BaseController::rebuild, this, [this] { _refreshView(); });
    connect(&_logic->items, &RxBase::changed, this, [this] { _refreshView(); });
    connect(&_logic->isFullList, &RxBase::changed, this, [this] { _refreshView(); });
    _refreshView();
}

MobileSaleListPage::~MobileSaleListPage() = default;

// Rows and totals are renewed together. The count and the sum come from the controller's own
// totals, not from adding up the loaded rows, so they need not match what is on screen while pages
// are still to be loaded.
void MobileSaleListPage::_refreshView()
{
    if (!_logic)
        return;
    _table->reloadItems();
    _count->setText(QStringLiteral("合计：共") + QString::number(_logic->total()) + QStringLiteral("单"));
    _sum->setText(QStringLiteral("￥ ") + INumber::formatDoubleNumber(2, _logic->sumTotalAmt(), RoundingMode::roundPlain, true));
}

void MobileSaleListPage::resizeEvent(QResizeEvent *event)
{
    BaseStateful::resizeEvent(event);
    // The button is 56 by 56, so these offsets leave 20 pixels to its right and 40 below it. On a
    // page of 360 by 640 it sits at 284, 544.
    if (_cashier)
        _cashier->move(width() - 76, height() - 96); // floats over the list's lower right corner
}

ICommonRefresher *MobileSaleListPage::refresher() const { return _table ? _table->currentList() : nullptr; }

// Both this and refresher() return null as long as there is no table or no current list in it, so
// callers must check.
QListView *MobileSaleListPage::listView() const { return refresher() ? refresher()->listView() : nullptr; }

QString MobileSaleListPage::sumsText() const { return _count->text() + QLatin1Char('|') + _sum->text(); }

void MobileSaleListPage::tapRow(int index)
{
    // The index was fixed when the cell was built, and the list may have been reloaded or
    // shortened since, so it is checked again before the bill is read.
    if (!_logic || index < 0 || index >= _logic->items().size())
        return;
    _logic->goToDetail(_logic->items()[index], index, false);
}

// ---- the phone detail ----

MobileSaleDetailPage::MobileSaleDetailPage(const SaleBillPorts &ports, const SendArguments &arguments, QWidget *parent)
    : BaseStateful(parent)
{
    setObjectName(QStringLiteral("MobileSaleDetailPage"));
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    initConstant(ports, arguments);
    _frame = new QWidget(this);
    v->addWidget(_frame, 1);
    if (_logic) {
        connect(_logic, &BaseController::rebuild, this, [this] { _rebuild(); });
        connect(&_logic->detailLoading, &RxBase::changed, this, [this] { _rebuild(); });
        connect(&_logic->currentSale, &RxBase::changed, this, [this] { _rebuild(); });
        connect(&_logic->isReturn, &RxBase::changed, this, [this] { _rebuild(); });
        connect(&_logic->totalQty, &RxBase::changed, this, [this] { _rebuild(); });
    }
    _rebuild();
}

// Chooses the controller this page shares. Opened without an origin, it looks under the empty tag,
// the one the phone list also uses, and so shows the sale that controller holds; with an origin it
// uses a tag of its own. The bill id counts only when no controller is registered under the tag
// and a new one is made.
void MobileSaleDetailPage::initConstant(const SaleBillPorts &ports, const SendArguments &arguments)
{
    int64_t billId = 0;
    // Parameters of another kind, or none, leave the id at 0 and the origin as it was initialised.
    if (auto pop = std::dynamic_pointer_cast<const BillSendPop>(arguments.params)) {
        billId = pop->id;
        _origin = arguments.where;
    }
    _tag = _origin == FromWhere::none ? QString() : enumText(_origin);
    if (DI::isRegistered<SaleListDetailLogic>(_tag)) {
        _logic = DI::find<SaleListDetailLogic>(_tag);
        return;
    }
    _logic = DI::put(new SaleListDetailLogic(ports, billId, true), _tag);
}

// The saleDetail origin gives the linked bill a controller under its own tag, so the sale on the
// page beneath isn't replaced. It also makes the new page show its links as plain text, so
// following links ends after one step.
void MobileSaleDetailPage::_gotoOriginBillDetail(int64_t billId)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_sale_detail"), ITransition::push, FromWhere::saleDetail, QString(),
                                          QString(), std::make_shared<BillSendPop>(BillType::none, billId, Operation::add)));
}

QStringList MobileSaleDetailPage::shownTexts() const { return _texts; }
QStringList MobileSaleDetailPage::actionTexts() const { return _actions; }

void MobileSaleDetailPage::tapMore()
{
    if (!_more || !_logic)
        return;
    QPointer<SaleListDetailLogic> logic = _logic;
    ICommonSheetMenus::show(
        [logic](const TextSet &menu) {
            // The id is read when the menu item is chosen, not when the sheet opens, so the bill
            // voided is the controller's current one at that moment.
            if (logic && menu.tag == QStringLiteral("invalid"))
                logic->invalidBill(logic->currentSale().base.id);
        },
        {TextSet::normal(QStringLiteral("作废"), {.tag = QStringLiteral("invalid"), .color = IColors::c_text_red()})});
}

// Throws away the body and builds it again from the controller's present state. While it runs it
// also collects the visible texts and button captions, which shownTexts and actionTexts return
// afterwards.
void MobileSaleDetailPage::_rebuild()
{
    if (!_logic)
        return;
    // These pointers refer to children of the old frame, so they are cleared before it goes. A row
    // not built this time stays null, and the tap methods rely on that.
    _texts.clear();
    _payRow = nullptr;
    _discountRow = nullptr;
    _linkRow = nullptr;
    _actions.clear();
    _more = nullptr;
    QWidget *old = _frame;
    _frame = new QWidget(this);
    // replaceWidget hands back the layout item of the old frame, which the caller owns and has to
    // delete; the widget itself is not deleted with it.
    delete static_cast<QVBoxLayout *>(layout())->replaceWidget(old, _frame);
    old->hide();
    // The rebuild can be set off by a tap inside the old frame, whose handler is then still
    // running, so deletion waits for the event loop. Hiding it first keeps it from showing until
    // then.
    old->deleteLater();

    const bool loading = _logic->detailLoading();
    const Sale &s = _logic->currentSale();
    const SaleBase &b = s.base;
    const bool isReturn = _logic->isReturn();
    const bool linkedPage = _origin == FromWhere::saleDetail;
    const bool fromReport = _origin == FromWhere::tabReport;
    auto *v = new QVBoxLayout(_frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    const QString title = loading ? QString() : iTr(isReturn ? QStringLiteral("退款单") : QStringLiteral("销售单"));
    _texts << title;
    NavigationBarOptions bar;
    bar.titleText = title;
    bar.leadCallback = [](const QString &) { IRouter::pop(); };
    // Voiding is offered only on the clerk's own way into a valid sale: not for returns, linked
    // bills, bills opened from a report or bills already voided, and only with the scrap
    // permission.
    const bool showMore = !isReturn && !linkedPage && !fromReport && b.status != QStringLiteral("INVALID") && AuthSale::scrap();
    if (showMore) {
        auto *more = new ITapLabel(QString(), [this] { tapMore(); }, _frame);
        more->setObjectName(QStringLiteral("more"));
        more->setPixmap(IImage::renderedSvg(QStringLiteral("icon_3point_horizontal"), QSize(22, 22), IColors::c_text_title()));
        bar.tails = {more};
        // The bar takes the tap on its tail item (the item itself is drawn only).
        bar.tailCallback = [this](const QString &) { tapMore(); };
        _more = more;
    }
    v->addWidget(navigationBar(bar));
    // While loading, only the bar with an empty title and the loading item are shown. Returning
    // here keeps the code below from presenting a sale that isn't there yet.
    if (loading) {
        v->addWidget(ICommonRefresher::loadingItem(_frame), 1);
        return;
    }

    auto *scroll = new QScrollArea(_frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *column = new QWidget(scroll);
    auto *cv = new QVBoxLayout(column);
    cv->setContentsMargins(12, 12, 12, 12);
    cv->setSpacing(8);
    // Each call appends a new white card to the column and returns its layout, so the order of the
    // calls is the order on screen.
    auto card = [&]() {
        auto *c = new QWidget(column);
        c->setAttribute(Qt::WA_StyledBackground);
        c->setStyleSheet(QStringLiteral("background:#FFFFFF;border-radius:8px;"));
        auto *l = new QVBoxLayout(c);
        l->setContentsMargins(16, 10, 16, 10);
        l->setSpacing(6);
        cv->addWidget(c);
        return l;
    };
    const TextStyleSet plainStyle;
    TextStyleSet mainStyle;
    mainStyle.color = IColors::c_main_default();
    TextStyleSet redStyle;
    redStyle.color = IColors::c_text_red();
    TextStyleSet bigMainStyle = mainStyle;
    bigMainStyle.fontSize = IFontSize::s18;
    // A read-only title and value on one row.
    auto row = [&](QVBoxLayout *into, const QString &left, const QString &right, const TextStyleSet &style = {}) {
        // Title and value are recorded as one string, so shownTexts lists each row the way it
        // reads.
        _texts << left + right;
        auto *cell = new IOnlyShowTextCell({.title = left, .value = right, .valueStyle = style}, column);
        into->addWidget(cell);
        return cell;
    };
    // A row that opens something: the title on the left and, on the right, one text of several runs
    // (the code and its link, the amount and " 明细"), each in its own style; a tap anywhere on it
    // opens what it names.
    auto runsRow = [&](QVBoxLayout *into, const QString &left, const QList<QPair<QString, TextStyleSet>> &runs,
                       std::function<void()> onTap) -> QWidget * {
        QString right;
        QList<TextSet> value;
        for (const auto &[text, style] : runs) {
            right += text;
            value << ICellText::withStyle(TextSet::enable(text), style);
        }
        _texts << left + right;
        auto *tap = new ITapArea(std::move(onTap), column);
        tap->setObjectName(QStringLiteral("mobileSaleTapRow"));
        auto *h = new QHBoxLayout(tap);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto *title = new ICommonText(TextSet::normal(left), {.overflow = TextOverflow::ellipsis, .maxLines = 3}, tap);
        title->setObjectName(QStringLiteral("cellTitle"));
        // Capping the title's width leaves the rest of the row to the value, which takes the
        // stretch.
        title->setMaximumWidth(int(ISize::tabletSize().width() / 2));
        h->addWidget(title, 0, Qt::AlignTop);
        auto *text = new ICommonText(value, {.whatText = WhatText::rich, .textAlign = Qt::AlignRight}, tap);
        text->setObjectName(QStringLiteral("cellValue"));
        h->addWidget(text, 1, Qt::AlignTop);
        into->addWidget(tap);
        return tap;
    };

    // Header card.
    QVBoxLayout *head = card();
    row(head, isReturn ? QStringLiteral("退款单号：") : QStringLiteral("订单号："), b.code);
    // The refund or void state comes before the settlement tag. A sale with refund status 4 and
    // settlement status 2 shows 部分退款 and 未结清, both red; a settled one without refunds shows a
    // single grey 已结清. Settlement values other than 1 and 2 add nothing.
    QList<QPair<QString, bool>> tags; // text, red
    const QString state = mobileStateTag(b.status, b.refund_status);
    if (!state.isEmpty())
        tags.append({state, true});
    if (!isReturn && b.status != QStringLiteral("INVALID")) {
        if (b.settlement_status == 1)
            tags.append({QStringLiteral("已结清"), false});
        else if (b.settlement_status == 2)
            tags.append({QStringLiteral("未结清"), true});
    }
    if (!tags.isEmpty()) {
        // Right-aligned chips; the refund under way carries its notice bubble, as on the desktop.
        auto *tagRow = new QWidget(column);
        tagRow->setObjectName(QStringLiteral("mobileSaleTags"));
        auto *th = new QHBoxLayout(tagRow);
        th->setContentsMargins(0, 0, 0, 0);
        th->setSpacing(6);
        th->addStretch();
        QStringList shown;
        for (const auto &[t, red] : tags) {
            QLabel *chip = mobileText(t, tagRow, 12, red ? IColors::c_text_red() : IColors::c_text_gray());
            chip->setObjectName(QStringLiteral("mobileSaleTag"));
            chip->setStyleSheet(red ? QStringLiteral("color:#FA2918; background:rgba(250,41,24,0.1); padding:2px 6px; border-radius:3px;")
                                    : QStringLiteral("color:#666666; background:#EEEEEE; padding:2px 6px; border-radius:3px;"));
            if (t == QStringLiteral("退款中") && b.status != QStringLiteral("INVALID"))
                th->addWidget(HDSaleDetailPage::refundingTag(chip, tagRow));
            else
                th->addWidget(chip);
            shown << t;
        }
        head->addWidget(tagRow);
        _texts << shown.join(QLatin1Char(' '));
    }
    QPointer<MobileSaleDetailPage> self(this);
    // On a page that was itself reached through a link the code is plain text. Otherwise the row
    // is tappable, and the debounce keeps a quick double tap from pushing the same detail twice.
    // The target id is captured by value because the sale it was read from can change before the
    // tap.
    auto link = [&](const QString &left, const QString &code, const QString &suffix, int64_t target) {
        if (linkedPage) {
            row(head, left, code);
            return;
        }
        _linkRow = runsRow(head, left, {{code, plainStyle}, {suffix, mainStyle}}, [self, target] {
            IDebounce::debounce([self, target] {
                if (self)
                    self->_gotoOriginBillDetail(target);
            });
        });
    };
    // A return points to its original sale, while a sale points to a return only if it has refund
    // records, and then to the first of them.
    if (isReturn)
        link(QStringLiteral("原订单号："), b.bind_sale_code, QStringLiteral(" 查看原单"), b.bind_sale_id);
    else if (!s.refund_records.isEmpty())
        link(QStringLiteral("退款单号："), s.refund_records.first().code, QStringLiteral(" 查看"), s.refund_records.first().sale_id);
    // The reason appears only while the refund status is 2, the failed state, and only if there is
    // one to show.
    if (b.refund_status == 2 && !b.refund_fail_reason.isEmpty()) {
        auto *fail = new QWidget(column);
        fail->setObjectName(QStringLiteral("mobileSaleRefundFail"));
        auto *fh = new QHBoxLayout(fail);
        fh->setContentsMargins(0, 0, 0, 0);
        fh->setSpacing(4);
        fh->addStretch();
        fh->addWidget(IImage::assetSvg(QStringLiteral("icon_warning"), {.iconSize = QSizeF(16, 16)}, fail));
        fh->addWidget(mobileText(b.refund_fail_reason, fail, 14, IColors::c_text_red()));
        head->addWidget(fail);
        _texts << b.refund_fail_reason;
    }
    row(head, QStringLiteral("单据日期："), IDateTime::commonFormatDateTime(b.create_at, IDateFormat::ex_dot_full));
    row(head, QStringLiteral("客户："), b.company_name);
    row(head, QStringLiteral("收银员："), b.maker_name);

    // Lines: the read-only bill lines table, lines of both signs.
    const QList<BillProductItem> lineItems =
        BillProductsDispatcher::toProductItemsWith(false, s.items, ValueStatus::all, int(b.price_float_num));
    // A bill without lines gets no table, though the divider and the totals card still follow.
    if (!lineItems.isEmpty()) {
        auto *lines = new CommonProductItemsView(BillType::sale, lineItems, QStringLiteral("z"), {},
                                                 int(b.qty_float_num), column);
        lines->setObjectName(QStringLiteral("mobileSaleLines"));
        cv->addWidget(lines);
    }
    auto *divider = new QWidget(column);
    divider->setObjectName(QStringLiteral("mobileSaleDivider"));
    divider->setFixedHeight(1);
    IWidgetUtil::fillBackground(divider, IColors::c_line());
    cv->addWidget(divider);
    {
        QVBoxLayout *sum = card();
        row(sum, QStringLiteral("共") + INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), _logic->totalQty()) +
                     QStringLiteral("件   "),
            QStringLiteral("￥ ") + INumber::formatDoubleNumber(2, b.bill_amt));
    }

    // Amounts.
    QVBoxLayout *amounts = card();
    if (!isReturn) {
        row(amounts, QStringLiteral("原价合计："), QStringLiteral("￥") + mobileMoney(_logic->retailPriceTotal));
        // The amount shown is that of the first entry, not a sum formed here. With an empty list
        // the row shows zero and can't be tapped, since there are no details to open.
        const double pref = _logic->preferentials.isEmpty() ? 0.0 : _logic->preferentials.first().amount;
        if (_logic->preferentials.isEmpty())
            row(amounts, QStringLiteral("优惠合计："), QStringLiteral("￥ ") + mobileMoney(pref));
        else
            _discountRow = runsRow(amounts, QStringLiteral("优惠合计："),
                                   {{QStringLiteral("￥ ") + mobileMoney(pref), plainStyle}, {QStringLiteral(" 明细"), mainStyle}},
                                   [self] {
                                       if (self)
                                           self->tapPreferential();
                                   });
        row(amounts, QStringLiteral("其他费用："), QStringLiteral("￥") + mobileMoney(b.express_amt));
        row(amounts, QStringLiteral("应收金额："), QStringLiteral("￥") + mobileMoney(b.total_amt), bigMainStyle);
        // Builds the payment text with one part per record and the prepaid deposit at the end.
        // Accounts A with 50 and B with 30 plus a deposit of 20 read as A, B and 预存款 with their
        // amounts, joined by 、.
        QStringList runs;
        bool failed = false;
        for (const PayRecord &p : s.pay_records) {
            runs << p.acct_name + QStringLiteral("￥ ") + mobileMoney(p.amt);
            // One failed record is enough to flag the whole row: it needs a pay code and a status
            // from 4 to 6. Records without a pay code don't count, whatever their status.
            failed = failed || (!p.pay_code.isEmpty() && p.pay_status >= 4 && p.pay_status <= 6);
        }
        // The tolerance keeps a rounding remainder from appearing as a deposit.
        if (b.prepaid_amt > INumber::kTolerance)
            runs << QStringLiteral("预存款") + QStringLiteral("￥ ") + mobileMoney(b.prepaid_amt);
        // With neither records nor a deposit the row is plain and _payRow stays null, so
        // tapPayRecords does nothing.
        if (runs.isEmpty())
            row(amounts, QStringLiteral("实收金额："), QStringLiteral("￥") + mobileMoney(b.bill_pay_amt + b.prepaid_amt));
        else {
            QList<QPair<QString, TextStyleSet>> pay = {{runs.join(QStringLiteral("、")), plainStyle},
                                                       {QStringLiteral(" 明细"), mainStyle}};
            if (failed)
                pay.append({QStringLiteral("    在线账户支付失败"), redStyle});
            _payRow = runsRow(amounts, QStringLiteral("支付方式："), pay, [self] {
                if (self)
                    self->tapPayRecords();
            });
        }
    } else {
        // Absolute values are compared because a return's amounts may be negative, and both parts
        // must be zero within the tolerance. A return with -30 paid back and no deposit doesn't
        // show the tip.
        if (std::abs(b.bill_pay_amt) <= INumber::kTolerance && std::abs(b.prepaid_amt) <= INumber::kTolerance) {
            auto *tip = new QWidget(column);
            tip->setObjectName(QStringLiteral("mobileSaleReturnTip"));
            tip->setAttribute(Qt::WA_StyledBackground);
            // The selector limits the background to the tip itself; a bare rule would pass down to
            // the icon and the label inside it.
            tip->setStyleSheet(QStringLiteral("#mobileSaleReturnTip { background: rgba(250,100,0,0.1); border-radius: 4px; }"));
            auto *tr = new QHBoxLayout(tip);
            tr->setContentsMargins(8, 4, 8, 4);
            tr->addWidget(IImage::assetSvg(QStringLiteral("icon_tip"), {.iconSize = QSizeF(16, 16)}, tip), 0, Qt::AlignTop);
            QLabel *text = mobileText(QStringLiteral("因原销售单是赊账交易，尚未实际收款，故无需实际退回金额"), tip, 14,
                                      IColors::c_assist_orange());
            text->setWordWrap(true);
            tr->addWidget(text, 1);
            amounts->addWidget(tip);
            _texts << text->text();
        }
        row(amounts, QStringLiteral("其他费用："), QStringLiteral("￥") + mobileMoney(b.express_amt));
        row(amounts, QStringLiteral("应退金额："), QStringLiteral("￥") + mobileMoney(b.total_amt));
        row(amounts, QStringLiteral("实退金额："), QStringLiteral("￥") + mobileMoney(b.bill_pay_amt + b.prepaid_amt), bigMainStyle);
        if (!b.acct_name.isEmpty())
            row(amounts, QStringLiteral("退款方式："), b.acct_name);
        row(amounts, QStringLiteral("退款类型："), QStringLiteral("退货退款"));
        row(amounts, QStringLiteral("退款原因："), b.refund_reason_remark);
    }
    if (!b.remark.isEmpty())
        row(card(), QStringLiteral("备注："), b.remark);
    // The stretch takes up spare height, so a short bill keeps its cards at the top instead of
    // spreading them out.
    cv->addStretch();
    // The scroll area takes ownership of the column here, after its layout has been set, which Qt
    // needs for the content to show.
    scroll->setWidget(column);
    v->addWidget(scroll, 1);

    // Action bar.
    if (isReturn || b.status == QStringLiteral("INVALID") || fromReport || linkedPage)
        return;
    // This point is reached only for a valid sale that was opened neither from a report nor
    // through a link; the other bills have no action bar and leave _actions empty.
    auto *actions = new QWidget(_frame);
    actions->setAttribute(Qt::WA_StyledBackground);
    actions->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    auto *ah = new QHBoxLayout(actions);
    ah->setContentsMargins(12, 8, 12, 8);
    QPointer<SaleListDetailLogic> logic = _logic;
    // The id and both states are copied because b refers into the controller, and the tap handlers
    // run long after this method has returned.
    const int64_t id = b.id;
    const int64_t settlement = b.settlement_status;
    const int64_t refund = b.refund_status;
    // Three equal slots, return, print, collect: a button that is not offered leaves its slot empty.
    auto empty = [&] { ah->addWidget(new QWidget(actions), 1); };
    auto button = [&](const QString &text, bool white, std::function<void()> onTap) {
        _actions << text;
        ICustomButtonArgs a{.text = text, .backgroundColors = {white ? IColors::c_white() : IColors::c_main_default()}, .height = 40};
        if (white)
            a.borderColor = IColors::c_border_color();
        a.onTap = std::move(onTap);
        auto *btn = new ICustomButton(a, actions);
        btn->setObjectName(text);
        ah->addWidget(btn, 1);
    };
    // Status 3, fully refunded, removes the button. With 1 or 4 it stays, but a tap only shows the
    // message; with 0 or 2, no refund yet or a failed one, it goes on to the return. An unsettled
    // sale is labelled as a whole-bill return, and its settlement status is passed along.
    if (AuthSale::returnRefund() && refund != 3)
        button(settlement == 2 ? QStringLiteral("整单退货") : QStringLiteral("退货/退款"), true, [logic, id, settlement, refund] {
            if (!logic)
                return;
            if (refund != 0 && refund != 2) {
                IToast::showToast(QStringLiteral("订单不支持多次退款"));
                return;
            }
            logic->gotoReturnBill(id, settlement);
        });
    else
        empty();
    // Printing and collecting exclude each other: settlement status 2 offers the collect button in
    // the third slot and leaves the second empty, and other values do the reverse.
    if (settlement != 2)
        button(QStringLiteral("打印小票"), false, [logic] {
            if (logic)
                logic->gotoPrint();
        });
    else
        empty();
    if (settlement == 2)
        button(QStringLiteral("收尾款"), false, [logic] {
            if (logic)
                logic->gotoCollectMoney();
        });
    else
        empty();
    v->addWidget(actions);
}

// The pop-ups open just above the tapped row, at the right.
static void mobileDetailPanel(QWidget *anchor, QWidget *content)
{
    if (!anchor) {
        delete content;
        return;
    }
    content->adjustSize();
    QWidget *win = anchor->window();
    const QPoint top = anchor->mapTo(win, QPoint(0, 0));
    // The top edge lies above the row by the content's height, the pop-up's padding at top and
    // bottom and a gap of 10. With the row at 500 and content 180 high that is 310 less the two
    // paddings.
    const double y = top.y() - content->sizeHint().height() - 2 * PopupPanelBox::kPaddingTB - 10;
    PopupCustomView::show(content, anchor, {}, QPointF(top.x(), y), std::nullopt, 16.0);
}

// The list is checked as it is now, but the row dates from the last rebuild and may be null if the
// list was empty then; mobileDetailPanel copes with that.
void MobileSaleDetailPage::tapPreferential()
{
    if (_logic && !_logic->preferentials.isEmpty())
        mobileDetailPanel(_discountRow, HDSaleDetailPage::discDetailPanel(_logic->preferentials));
}

void MobileSaleDetailPage::tapPayRecords()
{
    // The null check also keeps a panel from being built for a bill whose payment row is plain
    // text.
    if (_logic && _payRow)
        mobileDetailPanel(_payRow, HDSaleDetailPage::payDetailPanel(_logic->currentSale().base));
}

// The builders run whenever a route is opened, long after this call, so each captures its own copy
// of the ports.
void registerMobileSalePages(const SaleBillPorts &ports)
{
    IBuildPage::registerPage(QStringLiteral("/mobile_sale_list"), [ports](const SendArguments &) {
        // An existing list controller keeps its filter, search text and loaded items when the page
        // is opened again. The ports go only into a controller made here; one already registered
        // keeps those it was given.
        SaleListDetailLogic *logic =
            DI::isRegistered<SaleListDetailLogic>() ? DI::find<SaleListDetailLogic>() : DI::put(new SaleListDetailLogic(ports));
        return new MobileSaleListPage(logic);
    });
    IBuildPage::registerPage(QStringLiteral("/mobile_sale_detail"),
                             [ports](const SendArguments &arguments) { return new MobileSaleDetailPage(ports, arguments); });
}
