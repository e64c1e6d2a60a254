#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "router/navigator.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kSupplierActionW = 56;
constexpr int kSupplierActionH = 30;

QRect supplierActionsColumn(const QRect &rect, bool isSelectMode)
{
    const QList<QRect> cols = ChooserTable::columnRects(rect, HDSupplierListHeader::columnsFor(isSelectMode));
    return cols.size() > 2 ? cols[2] : QRect();
}

} // namespace

HDSupplierListHeader::HDSupplierListHeader(bool isSelectMode, QWidget *parent)
    : ChooserTableHeader(columnsFor(isSelectMode), parent)
{
    setObjectName(QStringLiteral("HDSupplierListHeader"));
}

QList<ChooserColumn> HDSupplierListHeader::columnsFor(bool isSelectMode)
{
    QList<ChooserColumn> cols = {
        {iTr(QStringLiteral("供应商名称")), 30, Qt::AlignLeft, Qt::AlignLeft},
        {iTr(QStringLiteral("电话")), 25, Qt::AlignCenter, Qt::AlignCenter},
    };
    if (!isSelectMode)
        cols << ChooserColumn{iTr(QStringLiteral("操作")), 20, Qt::AlignCenter, Qt::AlignCenter};
    return cols;
}

QRect HDSupplierListCell::editRect(const QRect &rect, bool isSelectMode)
{
    const QRect col = supplierActionsColumn(rect, isSelectMode);
    if (col.isNull())
        return QRect();
    const QPoint c = col.center();
    return QRect(c.x() - kSupplierActionW - 4, c.y() - kSupplierActionH / 2, kSupplierActionW, kSupplierActionH);
}

QRect HDSupplierListCell::deleteRect(const QRect &rect, bool isSelectMode)
{
    const QRect e = editRect(rect, isSelectMode);
    return e.isNull() ? QRect() : e.translated(kSupplierActionW + 8, 0);
}

void HDSupplierListCell::paint(QPainter &p, const QRect &rect, const SupplierListLogic &logic, const Company &c)
{
    const bool select = logic.isSelectMode();
    QList<ChooserCell> cells = {{c.name, {}, false}, {SupplierListLogic::shownPhone(c), IColors::c_text_black(Opa::p60), false}};
    const bool actions = logic.showsRowActions(c);
    if (!select)
        cells << ChooserCell{actions ? QString() : QStringLiteral("--"), IColors::c_text_gray(), false};
    ChooserTable::paintRow(p, rect, HDSupplierListHeader::columnsFor(select), cells, c.id == logic.companyId);
    if (!actions)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QRect e = editRect(rect, select), d = deleteRect(rect, select);
    p.setPen(QPen(IColors::c_main_default(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(e).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.drawText(e, Qt::AlignCenter, iTr(QStringLiteral("编辑")));
    p.setPen(QPen(IColors::c_text_red(), 1));
    p.drawRoundedRect(QRectF(d).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.drawText(d, Qt::AlignCenter, iTr(QStringLiteral("删除")));
}

HDSupplierListCell::Hit HDSupplierListCell::hitAt(const QRect &rect, const QPoint &pos, const SupplierListLogic &logic,
                                                  const Company &c)
{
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
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDSupplierListView { background: white; }"));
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
    ra.itemExtent = ChooserTable::kRowHeight;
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
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        if (_logic && i >= 0 && i < _shown.size())
            HDSupplierListCell::paint(p, r, *_logic, _shown[i]);
    };
    ra.onItemTapAt = [this](int i, const QPoint &pos) { tapRow(i, pos); };
    _list = new ICommonRefresher(logic->refreshController, true, 0, std::move(ra), this);
    col->addWidget(_list, 1);

    connect(&logic->items, &RxBase::changed, this, &HDSupplierListView::syncRows);
    connect(&logic->isSelectMode, &RxBase::changed, this, [this] { _list->reloadItems(); });
    connect(logic, &BaseController::rebuild, this, [this] {
        if (!_logic)
            return;
        _list->setController(_logic->refreshController);
        _list->setIndexPage(_logic->pageNum);
        _list->reloadItems();
    });
    syncRows();
}

HDSupplierListView::~HDSupplierListView() = default;

void HDSupplierListView::syncRows()
{
    if (!_logic)
        return;
    _shown.clear();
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
    const Company c = _shown[index];
    const QRect rowRect(0, 0, _list->listView() ? _list->listView()->viewport()->width() : width(), ChooserTable::kRowHeight);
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
        std::optional<DI::RouteScope> scope;
        if (owner)
            scope.emplace(owner->id());
        logic = DI::put<SupplierListLogic>(tag);
    }
    if (!logic)
        return nullptr;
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
