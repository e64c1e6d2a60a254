/*
 * Builds the supplier panel and opens it on a controller that is looked up by tag or created. The
 * controller holds the suppliers, the mode and the paging state; the view keeps a filtered copy of
 * the rows, and painting and tapping both index that copy. A change of the controller's items
 * refills the copy and reloads the list. The edit and delete buttons are no widgets: they are
 * painted into the actions cell, and a tap is matched against rectangles computed from the same
 * column layout. The mode must be set before the view is built, because the constructor reads it
 * for title, header and add button.
 */
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"

#include "ui/pages/basic_material/supplier/supplier_alerts.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kSupplierActionW = 56;
constexpr int kSupplierActionH = 30;
// Serves both as the list's item extent and as the height of the rectangle used for hit-testing;
// were the two to differ, the tap areas would drift away from the painted buttons.
constexpr int kSupplierRowHeight = 56;

// The two buttons centred in the actions cell.
QRect supplierEditIn(const QRect &cell)
{
    // The pair straddles the centre with a gap of 8. In a cell at 0,0 of 200 by 56 the centre is
    // 99,27, so edit starts at 39,12 and covers x 39 to 94; delete, shifted by 56 + 8, covers x
    // 103 to 158.
    const QPoint c = cell.center();
    return QRect(c.x() - kSupplierActionW - 4, c.y() - kSupplierActionH / 2, kSupplierActionW, kSupplierActionH);
}

void supplierActionButton(QPainter &p, const QRect &r, const QString &text, const QColor &color)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1 wide pen on pixel centres, so the border stays sharp and
    // inside r.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(TextSet::toTextStyleFromTextSet(TextSet::normalSecondary(text)).font());
    p.drawText(r, Qt::AlignCenter, text);
}

QRect supplierActionsCell(const QRect &rect, bool isSelectMode)
{
    // Select mode has no actions column, and the null rectangle tells the callers that there are
    // no buttons.
    if (isSelectMode)
        return QRect();
    HDCommonListCell row;
    // Only the column layout matters here, so headings without a supplier are enough. The actions
    // are the third column, index 2, and contentRect narrows the cell to its content area.
    row.items = HDSupplierListHeader::columnsFor(false);
    const QList<QRect> cells = row.cellRects(rect);
    return cells.size() > 2 ? HDCommonListItemCell::contentRect(cells[2], true) : QRect();
}

} // namespace

HDSupplierListHeader::HDSupplierListHeader(bool isSelectMode, QWidget *parent)
    : CommonListTitleView(columnsFor(isSelectMode), {}, std::nullopt, parent)
{
    setObjectName(QStringLiteral("HDSupplierListHeader"));
}

// One definition serves the heading row, the supplier rows and the button geometry, which keeps
// them aligned. A supplier only fills in the cell texts; titles and widths stay the same. Row
// actions need both logic and supplier.
QList<CommonListItem> HDSupplierListHeader::columnsFor(bool isSelectMode, const SupplierListLogic *logic, const Company *supplier)
{
    QList<CommonListItem> cols = listColumns({{iTr(QStringLiteral("供应商名称")), 30, Qt::AlignLeft}, {iTr(QStringLiteral("电话")), 25}});
    if (supplier) {
        cols[0].text = supplier->name;
        cols[1].text = SupplierListLogic::shownPhone(*supplier);
    }
    if (!isSelectMode) {
        CommonListItem actions = listColumns({{iTr(QStringLiteral("操作")), 20}}).first();
        if (supplier && logic) {
            // A row that may not be edited or deleted shows "--" in place of the buttons; hitAt
            // asks the same question, so such a row has no hidden tap areas.
            if (logic->showsRowActions(*supplier))
                actions.cellView = [](QPainter &p, const QRect &cell) {
                    const QRect e = supplierEditIn(cell);
                    supplierActionButton(p, e, iTr(QStringLiteral("编辑")), IColors::c_main_default());
                    supplierActionButton(p, e.translated(kSupplierActionW + 8, 0), iTr(QStringLiteral("删除")), IColors::c_text_red());
                };
            else
                actions.text = QStringLiteral("--");
        }
        cols << actions;
    }
    return cols;
}

QStringList HDSupplierListHeader::headings() const
{
    QStringList out;
    for (const CommonListItem &c : columns())
        out << c.title;
    return out;
}

HDCommonListCell HDSupplierListCell::row(int index, const SupplierListLogic &logic, const Company &c)
{
    HDCommonListCell cell;
    cell.index = index;
    cell.items = HDSupplierListHeader::columnsFor(logic.isSelectMode(), &logic, &c);
    cell.background = c.id == logic.companyId ? IColors::c_row_selected() : QColor(Qt::white);
    return cell;
}

QRect HDSupplierListCell::editRect(const QRect &rect, bool isSelectMode)
{
    const QRect cell = supplierActionsCell(rect, isSelectMode);
    return cell.isNull() ? QRect() : supplierEditIn(cell);
}

QRect HDSupplierListCell::deleteRect(const QRect &rect, bool isSelectMode)
{
    const QRect e = editRect(rect, isSelectMode);
    return e.isNull() ? QRect() : e.translated(kSupplierActionW + 8, 0);
}

HDSupplierListCell::Hit HDSupplierListCell::hitAt(const QRect &rect, const QPoint &pos, const SupplierListLogic &logic,
                                                  const Company &c)
{
    // Without this check a tap on the "--" cell could still land in a button rectangle, since the
    // rectangles depend on the mode and not on the supplier.
    if (!logic.showsRowActions(c))
        return Hit::row;
    if (editRect(rect, logic.isSelectMode()).contains(pos))
        return Hit::edit;
    if (deleteRect(rect, logic.isSelectMode()).contains(pos))
        return Hit::remove;
    return Hit::row;
}

HDSupplierListView::HDSupplierListView(SupplierListLogic *logic, QString tag, QWidget *parent)
    : QWidget(parent), _logic(logic), _tag(std::move(tag)), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("HDSupplierListView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // The panel is as high as the window (the layer would centre a shorter one).
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(logic->isSelectMode() ? QStringLiteral("选择供应商") : QStringLiteral("管理供应商"));
    col->addWidget(IAppBar::navigationBar([this](const QString &) { back(); }, bar, this));

    auto *top = new QHBoxLayout;
    top->setContentsMargins(16, 8, 16, 8);
    ISearchBarArgs sa;
    sa.controller = _searchController.get();
    sa.hintText = iTr(QStringLiteral("供应商名称/手机号"));
    sa.text = logic->match();
    // The callbacks hold a guarded pointer because the controller is not owned by the view and may
    // be destroyed before it; they then do nothing.
    QPointer<SupplierListLogic> lp(logic);
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t);
    };
    _search = new ISearchBar(sa, this);
    _search->setFixedWidth(int(dialogWindowSize().width() * 0.3));
    top->addWidget(_search);
    top->addStretch();
    if (logic->showsAddButton()) {
        ICustomButtonArgs ba;
        ba.text = iTr(QStringLiteral("新增供应商"));
        ba.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.color = Qt::white, .size = QSizeF(18, 18)});
        ba.backgroundColors = {IColors::c_main_default()};
        ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
        ba.height = 40;
        ba.padding = QMargins(14, 0, 14, 0);
        ba.onTap = [lp] {
            if (lp)
                lp->gotoEdit(SupplierListLogic::newSupplier());
        };
        _add = new ICustomButton(ba, this);
        _add->setObjectName(QStringLiteral("addSupplier"));
        top->addWidget(_add);
    }
    col->addLayout(top);

    _header = new HDSupplierListHeader(logic->isSelectMode(), this);
    col->addWidget(_header);

    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    ra.itemExtent = kSupplierRowHeight;
    ra.scrollController = &logic->scrollController;
    ra.indexPage = logic->pageNum;
    ra.onRefresh = [lp] {
        if (lp)
            lp->onRefresh();
    };
    ra.onLoading = [lp] {
        if (lp)
            lp->loadMore();
    };
    ra.emptyWidget = [] { return new IEmptyView(); };
    // The index counts in _shown, not in the controller's items, and an index outside it paints
    // nothing.
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        if (_logic && i >= 0 && i < _shown.size())
            HDSupplierListCell::row(i, *_logic, _shown[i]).paint(p, r);
    };
    ra.onItemTapAt = [this](int i, const QPoint &pos) { tapRow(i, pos); };
    _list = new ICommonRefresher(logic->refreshController, true, 0, std::move(ra), this);
    col->addWidget(_list, 1);

    connect(&logic->items, &RxBase::changed, this, &HDSupplierListView::syncRows);
    connect(&logic->isSelectMode, &RxBase::changed, this, [this] { _list->reloadItems(); });
    // The refresh controller and page number are read again here, so the list does not keep
    // working with the values it was constructed with.
    connect(logic, &BaseController::rebuild, this, [this] {
        if (!_logic)
            return;
        _list->setController(_logic->refreshController);
        _list->setIndexPage(_logic->pageNum);
        _list->reloadItems();
    });
    // The first fill has to wait until _list exists, as syncRows writes to it.
    syncRows();
}

// Defined here because the header only forward-declares ISearchBarController, and unique_ptr needs
// the complete type to delete it.
HDSupplierListView::~HDSupplierListView() = default;

void HDSupplierListView::syncRows()
{
    if (!_logic)
        return;
    _shown.clear();
    // The entry with id 0 is kept only when isWithAll is set. With ids 0, 7, 9 and isWithAll off,
    // _shown holds 7 and 9, so row 0 is supplier 7.
    for (const Company &c : _logic->items())
        if (_logic->isWithAll || c.id != 0)
            _shown << c;
    _list->setIndexPage(_logic->pageNum);
    _list->setItemCount(int(_shown.size()));
    _list->reloadItems();
}

void HDSupplierListView::tapRow(int index, const QPoint &pos)
{
    if (!_logic || index < 0 || index >= _shown.size())
        return;
    // A copy, not a reference: if the controller changes its items during the calls below,
    // syncRows clears _shown and a reference would dangle.
    const Company c = _shown[index];
    // The origin is 0,0 because pos is relative to the row. The viewport's width is preferred over
    // the panel's, since the columns, and with them the buttons, are laid out across it.
    const QRect rowRect(0, 0, _list->listView() ? _list->listView()->viewport()->width() : width(), kSupplierRowHeight);
    // In select mode a tap anywhere in the row picks the supplier and closes the panel; otherwise
    // only the two buttons react.
    if (_logic->isSelectMode()) {
        _logic->pick(c);
        closePanel();
        return;
    }
    switch (HDSupplierListCell::hitAt(rowRect, pos, *_logic, c)) {
    case HDSupplierListCell::Hit::edit: _logic->gotoEdit(c); break;
    case HDSupplierListCell::Hit::remove: _logic->deleteSupplier(c); break;
    case HDSupplierListCell::Hit::row: break;
    }
}

void HDSupplierListView::closePanel()
{
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}

void HDSupplierListView::back()
{
    closePanel();
    DI::remove<SupplierListLogic>(QString());
}

Route *HDSupplierListView::show(HDSupplierListShowArgs args)
{
    const QString tag = args.tag.value_or(QString());
    SupplierListLogic *logic = DI::find<SupplierListLogic>(tag);
    if (!logic) {
        // The controller belongs to the route that opened the panel and goes with it.
        Navigator *nav = IRouter::navigatorOf(NestNavID::appMain);
        Route *owner = nav ? nav->topRoute() : nullptr;
        // The scope lives until the end of this block, so put runs inside it and ties the
        // controller to the owner route. With no route on top, it is registered without a scope.
        std::optional<DI::RouteScope> scope;
        if (owner)
            scope.emplace(owner->id());
        logic = DI::put(new SupplierListLogic(supplierAlertPorts()), tag);
    }
    if (!logic)
        return nullptr;
    // These settings come before the view is constructed, and they are written on every opening,
    // so a controller found under the tag does not keep the callback or highlighted supplier of an
    // earlier one.
    logic->mayManage = true;
    logic->applyMode(tag);
    logic->onSelectItem = std::move(args.onSelectItem);
    logic->companyId = args.companyId;
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    a.onPopInvokedResult = std::move(args.onPopInvokedWithResult);
    return iShowCommonAlert(new HDSupplierListView(logic, tag), a);
}
