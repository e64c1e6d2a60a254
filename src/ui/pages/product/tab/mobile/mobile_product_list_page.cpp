/*
 * Draws the phone's goods list page, its sort panel and the small goods management page. The list
 * page wires a search bar, a filter bar and the shared ProductListView to one ProductListLogic:
 * input goes to the logic, and changes to its filterBars flow back into the filter bar. A tap on a
 * filter opens the category panel, the sort panel or the bulk menu under the bar, and each choice
 * ends in a call on the logic. Callbacks hold the logic by QPointer, since they can run after it
 * is gone.
 */
#include "ui/pages/product/tab/mobile/mobile_product_list_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/pages/choose/unit/choose_unit_view_logic.h"
#include "ui/pages/product/bulk_operation/mobile_choose_category_drop_view.h"
#include "ui/pages/product/category/category_manage_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/product/tab/hd/hd_product_list_page.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

// ---- sort panel -------------------------------------------------------------------------------

MobileSortDropView::MobileSortDropView(ListSortType *current, QList<ListSortType> options,
                                       std::function<void(const ListSortType &)> onChoose, double top, std::function<void()> didHideCallback,
                                       QWidget *parent)
    : OrvanePopupChild(parent), _current(current), _options(std::move(options)), _onChoose(std::move(onChoose)), _top(top),
      _didHide(std::move(didHideCallback))
{
    setObjectName(QStringLiteral("MobileSortDropView"));
    // An empty list is replaced by one default option, so the panel has at least one row to draw
    // and tap.
    if (_options.isEmpty())
        _options = {ListSortType{SortType::normal, SortTypeName::productCreateTime}};
    // _slide runs from 0 (panel fully above its top edge) to 1 (fully open). The same animation is
    // played backwards by dismiss.
    _anim = new QVariantAnimation(this);
    _anim->setDuration(kAnimationMs);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _slide = v.toDouble();
        update();
    });
    _anim->start();
}

// The offset comes in window coordinates and is converted for the popup. Its x is dropped, because
// the panel spans the whole width. The panel keeps the pointer current and both reads and writes
// through it, so the sort record must live as long as the panel.
OrvanePopupRoute *MobileSortDropView::show(QWidget *context, ListSortType *current, std::function<void(const ListSortType &)> onChoose,
                                           QPointF offset, QList<ListSortType> options, std::function<void()> didHideCallback)
{
    const double top = OrvanePopup::fromWindow(context, offset).y();
    auto *panel = new MobileSortDropView(current, std::move(options), std::move(onChoose), top, std::move(didHideCallback));
    return OrvanePopup::show(context, panel, true, QPointF(0, top));
}

// One text per option in the same order, as paintEvent looks the texts up by option index.
QStringList MobileSortDropView::rowTexts() const
{
    QStringList out;
    for (const ListSortType &o : _options)
        out << iTr(QStringLiteral("按") + sortTypeNameText(o.name));
    return out;
}

QRect MobileSortDropView::panelRect() const
{
    const int h = rowHeight() * int(_options.size()) + 20;
    // The height stays fixed and the top edge moves. With two rows of 40 the height is 100; at a
    // _top of 120 the panel starts at y 20 for slide 0, at 70 for 0.5 and at 120 for 1.
    return QRect(0, int(_top - h * (1 - _slide)), width(), h);
}

void MobileSortDropView::dismiss()
{
    // Stopping first makes the backward run start from the fully open position, even if the
    // opening slide was still going.
    _anim->stop();
    _anim->setDirection(QAbstractAnimation::Backward);
    _anim->start();
    // Called as the closing slide begins, not when it ends.
    if (_didHide)
        _didHide();
}

// Tapping the current row steps its direction on: desc becomes asc, and asc becomes normal.
// Tapping another row starts from that option's own type, so one offered as normal is chosen as
// desc. An index outside the options is ignored.
void MobileSortDropView::tapRow(int i)
{
    if (i < 0 || i >= _options.size())
        return;
    const bool isCurrent = _current && _current->name == _options[i].name;
    // A copy is changed, so the entries in _options keep the type they were offered with.
    ListSortType record = isCurrent ? *_current : _options[i];
    // normal -> desc -> asc -> normal
    record.type = record.type == SortType::normal ? SortType::desc : record.type == SortType::desc ? SortType::asc : SortType::normal;
    // Just the row that is already current is written back here; a newly chosen sort reaches its
    // owner through the callback.
    if (isCurrent)
        *_current = record;
    // Copied to a local because popping the route can destroy this panel and its members before
    // the callback is called.
    auto choose = _onChoose;
    // Dismissed (backward slide, didHideCallback) as the route closes, then chosen.
    OrvanePopupRoute::pop(this);
    if (choose)
        choose(record);
}

void MobileSortDropView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Cut at its top edge while it slides.
    p.setClipRect(QRect(0, int(_top), width(), height()));
    const QRect panel = panelRect();
    QPainterPath path;
    const double r = 8;
    const QRectF b(panel);
    // The top corners are square, so the panel joins the bar above it; the bottom two are rounded
    // with a radius of 8.
    path.moveTo(b.topLeft());
    path.lineTo(b.topRight());
    path.lineTo(b.right(), b.bottom() - r);
    path.quadTo(b.bottomRight(), QPointF(b.right() - r, b.bottom()));
    path.lineTo(b.left() + r, b.bottom());
    path.quadTo(b.bottomLeft(), QPointF(b.left(), b.bottom() - r));
    path.closeSubpath();
    p.fillPath(path, Qt::white);
    const QStringList texts = rowTexts();
    for (int i = 0; i < _options.size(); ++i) {
        // Rows are inset by 16 on both sides, so a panel 360 wide has rows of 328. The vertical
        // steps must match those in mouseReleaseEvent, or taps would land on the wrong row.
        const QRect row(16, panel.top() + kListTop + i * rowHeight(), width() - 32, rowHeight());
        const bool isCurrent = _current && _current->name == _options[i].name;
        QFont f = font();
        f.setPixelSize(16);
        f.setWeight(isCurrent ? QFont::Medium : QFont::Normal);
        p.setFont(f);
        p.setPen(isCurrent ? IColors::c_main_default() : QColor(0, 0, 0, 222));
        p.drawText(row, Qt::AlignVCenter | Qt::AlignLeft, texts[i]);
        if (isCurrent) {
            const bool up = _current->type == SortType::asc;
            // The icons are rendered in device pixels, 24 by 24 at a ratio of 2, and drawn into a
            // 12 by 12 logical square, which keeps them sharp.
            const QSize px = QSize(12, 12) * devicePixelRatio();
            const QColor on = IColors::c_main_default(), off = IColors::c_text_gray();
            p.drawPixmap(QRect(row.right() - 12, row.center().y() - 12, 12, 12),
                         IImage::renderedSvg(QStringLiteral("icon_sort_up"), px, up ? on : off));
            p.drawPixmap(QRect(row.right() - 12, row.center().y(), 12, 12),
                         IImage::renderedSvg(QStringLiteral("icon_sort_down"), px, up ? off : on));
        }
        // The hairline separates neighbouring rows, so the last row has none.
        if (i + 1 < _options.size()) {
            p.setPen(QPen(QColor(150, 150, 150, 77), 0.5));
            p.drawLine(row.bottomLeft(), row.bottomRight());
        }
    }
}

void MobileSortDropView::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    // A release outside the white panel closes it without choosing.
    if (!panelRect().contains(pos)) {
        OrvanePopupRoute::pop(this);
        return;
    }
    // The room above the first row picks nothing.
    const int y = pos.y() - panelRect().top() - kListTop;
    // The sign is tested before dividing because integer division rounds towards zero: with rows
    // of 40, a y of -5 would give row 0. Room below the last row gives an index that tapRow
    // rejects.
    if (y >= 0)
        tapRow(y / rowHeight());
}

// ---- the list page ----------------------------------------------------------------------------

QList<QPair<QString, QString>> MobileProductListPage::bulkEntries()
{
    // Label printing is offered to everyone, while the status entry needs the stop permission.
    // tapFilter picks the icon and the action by these keys, so both places must change together.
    QList<QPair<QString, QString>> out{{QStringLiteral("print"), iTr(QStringLiteral("批量打印标签"))}};
    if (AuthProduct::stop())
        out << qMakePair(QStringLiteral("status"), iTr(QStringLiteral("批量启用/停用")));
    return out;
}

MobileProductListPage::MobileProductListPage(QWidget *parent)
    : BaseStateful(parent), _logic(ProductListLogic::obtain()), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("MobileProductListPage"));
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    auto *content = new QWidget(this);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // A guarded copy for the lambdas below, so they hold neither this nor a bare logic pointer.
    QPointer<ProductListLogic> lp(_logic);

    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("商品"));
    QList<QWidget *> tails;
    QHash<QString, QString> tailRoutes;
    // The helper captures by reference and is used just inside this constructor. The route is
    // copied into the stored tap handler, and the order of the calls gives the order of the
    // buttons.
    auto tail = [&](const QString &tag, const QString &route) {
        ICustomButtonArgs a;
        const QString icon = tag == QLatin1String("add") ? QStringLiteral("icon_add") : QStringLiteral("icon_product_setting");
        a.icon = IImage::assetSvg(icon, {.iconSize = QSizeF(22, 22)});
        a.backgroundColors = {Qt::transparent};
        a.borderWidth = 0;
        a.width = 36;
        a.height = 36;
        a.onTap = [route] { IRouter::jumpToNextPage(SendArguments(route, ITransition::push)); };
        auto *b = new ICustomButton(a);
        b->setObjectName(tag); // the bar's tag of the item
        tailRoutes.insert(tag, route);
        tails << b;
        _appBarTags << tag;
    };
    tail(QStringLiteral("setting"), QStringLiteral("/mobile_product_manage"));
    // Without the add permission the button is left out altogether, and its tag has no route
    // either.
    if (AuthProduct::add())
        tail(QStringLiteral("add"), QStringLiteral("/mobile_product_add"));
    nav.tails = tails;
    // The bar takes the tap on its tail items (the buttons themselves are drawn only).
    nav.tailCallback = [tailRoutes](const QString &tag) {
        if (tailRoutes.contains(tag))
            IRouter::jumpToNextPage(SendArguments(tailRoutes.value(tag), ITransition::push));
    };
    col->addWidget(navigationBar(nav));

    ISearchBarArgs sa;
    sa.controller = _searchController.get();
    sa.hintText = iTr(UserStorage::isNYIndustry() ? QStringLiteral("商品名称/二维码/简拼/备注") : QStringLiteral("商品名称/条形码/简拼/备注"));
    // Shows the search text the logic already holds, so the bar agrees with the list when the page
    // is opened again.
    sa.text = _logic->searchText();
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = sa.onChanged;
    sa.tailStyle = TailStyle::filter;
    sa.onTail = [lp] {
        if (lp)
            lp->goToFilterPage();
    };
    _search = new ISearchBar(sa, content);
    col->addWidget(_search);
    ISearchBarController *sc = _searchController.get();
    // Lets the logic set the text of the visible search bar. The lambda holds a bare pointer to
    // this page's controller, which is why the destructor must clear it.
    _logic->searchBarController.setText = [sc](const QString &t) {
        if (sc->setText)
            sc->setText(t);
    };

    // The filters are assembled before they are read, so the bar starts out filled; the connection
    // below carries later changes.
    _logic->assembleFilterBar();
    IFilterBarArgs fa;
    fa.filters = filterRecords(_logic->filterBars());
    QPointer<MobileProductListPage> self(this);
    fa.onTap = [self](const Filter &f) {
        if (self)
            self->tapFilter(f.tag);
    };
    _filterBar = new IFilterBar(fa, content);
    col->addWidget(_filterBar);
    connect(&_logic->filterBars, &RxBase::changed, this, [this] { _filterBar->setFilters(filterRecords(_logic->filterBars())); });

    _list = new ProductListView(_logic, content, false);
    col->addWidget(_list, 1);

    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::mobileProductList;
    // Scanned codes go straight to the logic, whatever the search bar shows.
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The handler wraps the whole content, navigation bar included, rather than the list alone.
    outer->addWidget(new IKeyEventHandler(content, ka, this));
}

MobileProductListPage::~MobileProductListPage()
{
    // The logic can outlive the page, and its setText would then reach a controller that was
    // destroyed with the page.
    if (_logic)
        _logic->searchBarController.setText = nullptr;
}

// Dispatches on the filter's tag; an unknown tag does no more than hide the keyboard.
void MobileProductListPage::tapFilter(const QString &tag)
{
    FrameworkHooks::callHideKeyboard();
    QPointer<ProductListLogic> lp(_logic);
    // Handed to both panels so the filter bar can be rebuilt from the logic's state; the sort
    // panel calls it when it starts to close.
    auto reassemble = [lp] {
        if (lp)
            lp->assembleFilterBar();
    };
    // Both panels stand under the filter bar: its bottom centre, in window coordinates.
    const QPointF bottom(_filterBar->mapTo(window(), QPoint(_filterBar->width() / 2, _filterBar->height())));
    if (tag == QLatin1String("type")) {
        MobileChooseCategoryDropView::show(this, _logic->selectedCategory(), reassemble,
                                           [lp](const ICategoryPtr &c) {
                                               // Ignores a null category and the one already
                                               // selected. Ids are compared rather than pointers,
                                               // since two objects can stand for the same category.
                                               if (!lp || !c || (lp->selectedCategory() && lp->selectedCategory()->id == c->id))
                                                   return;
                                               lp->toChangeType(c);
                                               lp->assembleFilterBar();
                                           },
                                           bottom);
    } else if (tag == QLatin1String("sort")) {
        // The panel needs a writable record because it steps the current sort in place, while
        // value() hands out a const one. The logic must therefore stay alive while the panel is
        // open.
        auto *current = const_cast<ListSortType *>(&_logic->currentListSortType.value());
        MobileSortDropView::show(this, current, [lp](const ListSortType &s) {
            if (!lp)
                return;
            // Stores the chosen record through update even when the panel has already written it
            // in place, and then asks for a refresh under the new sort.
            lp->currentListSortType.update([&](ListSortType &v) { v = s; });
            lp->onRefresh();
        }, bottom, ProductListLogic::getSortOptions(), reassemble);
    } else if (tag == QLatin1String("batch")) {
        QList<OperationItem> items;
        for (const auto &[key, text] : bulkEntries()) {
            OperationItem it;
            it.id = key;
            it.name = text;
            it.icon = key == QLatin1String("print") ? QStringLiteral("icon_batch_print") : QStringLiteral("icon_batch_product_status");
            items << it;
        }
        // The bulk menu hangs from the bar's bottom right corner, unlike the two panels, which use
        // its bottom centre.
        const QPoint corner = _filterBar->mapTo(window(), QPoint(_filterBar->width(), _filterBar->height()));
        PopupBulkMenuView::show(this, items, QPointF(corner), [lp](const OperationItem &it) {
            if (!lp)
                return;
            // The action is chosen by key and not by the shown text, which is translated.
            if (it.id == QLatin1String("print"))
                lp->jumpToBatchEditPage();
            else if (it.id == QLatin1String("status"))
                lp->jumpToBulkEditProductPage();
        });
    }
}

// ---- goods management -------------------------------------------------------------------------

MobileProductManagePage::MobileProductManagePage(QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("MobileProductManagePage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("商品管理"));
    col->addWidget(navigationBar(nav));
    IArrowChooseCellArgs category;
    category.title = iTr(QStringLiteral("商品分类"));
    category.onTap = [] {
        // A new argument object is made for each tap, so one visit can't pass its state on to the
        // next. With canChoose false and isShowManage true, the category page is opened for
        // managing, not for picking.
        auto send = std::make_shared<MobileCategoryManageSend>();
        send->canChoose = false;
        send->isShowManage = true;
        send->showAllCategory = true;
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/category_manage"), ITransition::push, FromWhere::none, QString(), QString(), send));
    };
    category.showSeparator = true;
    auto *c1 = new IArrowChooseCell(category, this);
    // The object name stays untranslated, so the cell can be found by the same name in every
    // language.
    c1->setObjectName(QStringLiteral("商品分类"));
    col->addWidget(c1);
    IArrowChooseCellArgs unit;
    unit.title = iTr(QStringLiteral("单位"));
    unit.onTap = [] {
        auto send = std::make_shared<ChooseUnitSend>();
        // As with the categories, the unit page is opened with selecting off and managing on.
        send->isSelect = false;
        send->isShowManage = true;
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/unit_manage"), ITransition::push, FromWhere::none, QString(), QString(), send));
    };
    unit.showSeparator = true;
    auto *c2 = new IArrowChooseCell(unit, this);
    c2->setObjectName(QStringLiteral("单位"));
    col->addWidget(c2);
    // The stretch takes up the spare height, which keeps the two cells at the top.
    col->addStretch(1);
}

void registerMobileProductListPages()
{
    // The pages are made without a parent on each request, so whoever asked for one has to take it
    // over. The manage route must match the one behind the list page's setting button.
    IBuildPage::registerPage(QStringLiteral("/mobile_product_list"), [](const SendArguments &) { return new MobileProductListPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_product_manage"), [](const SendArguments &) { return new MobileProductManagePage(); });
}
