/*
 * Builds the desktop goods panel for one bill type and paints the category column beside it. Both
 * widgets look the chooser up by bill type when they need it, so cart, goods list and scan flag
 * are read from there, and without a chooser the grid is built with no items. A tap goes from the
 * grid through tapTile to a temporary cell, while changes come back as RxBase::changed signals
 * that repaint, resize or rebuild parts. The constructor builds layout, grid and column before it
 * connects the signals and calls syncPanels, which relies on them. The destructor takes back the
 * search bar hooks lent to the chooser.
 */
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"

#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/hd/hd_ai_balance_product_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_popups.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_hotkey.h"
#include "storage/user_storage.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/choose/product/common/choose_view_parts.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QFont chooseColumnFont(bool medium)
{
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(15);
    f.setWeight(medium ? QFont::DemiBold : QFont::Normal);
    return f;
}

} // namespace

// ---- category column ----

HDChooseCategoryColumn::HDChooseCategoryColumn(BillType billType, QWidget *parent) : QWidget(parent), _billType(billType)
{
    setObjectName(QStringLiteral("HDChooseCategoryColumn"));
    setFixedWidth(kWidth);
    // Signals are connected once, here, so the chooser has to be registered before the column is
    // built.
    if (ChooseProductLogic *c = logic()) {
        // The scroll area resizes this widget to its viewport but respects the minimum height, so
        // that height is what makes a long column scroll. Three categories, one of them open with
        // two children, need 3 * 58 + 2 * 44 = 262.
        const auto relayout = [this] {
            updateGeometry();
            setMinimumHeight(sizeHint().height());
            update();
        };
        connect(&c->categories, &RxBase::changed, this, relayout);
        // A new selection is answered with a repaint alone; the row heights are not measured
        // again.
        connect(&c->selectedCategoryId, &RxBase::changed, this, qOverload<>(&QWidget::update));
        relayout();
    }
}

// Looked up on each call instead of stored, so the column keeps no pointer that could outlive the
// chooser. The result may be null, and the callers here test for it.
ChooseProductLogic *HDChooseCategoryColumn::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

// Flattens the category tree into visible rows from top to bottom, in widget coordinates.
// Painting, hit testing and the size hint share this list, so they agree on where a row is. With
// the first category open and holding two children, the tops are 0, 58 and 102, and the next
// category starts at 146.
QList<HDChooseCategoryColumn::Row> HDChooseCategoryColumn::rows() const
{
    QList<Row> out;
    const ChooseProductLogic *c = logic();
    if (!c)
        return out;
    int y = 0;
    for (const ICategoryPtr &cat : c->categories()) {
        out.push_back({cat, false, QRect(0, y, kWidth, kRowHeight)});
        y += kRowHeight;
        if (cat->isExpanded)
            for (const ICategoryPtr &child : cat->children) {
                out.push_back({child, true, QRect(0, y, kWidth, kChildHeight)});
                y += kChildHeight;
            }
    }
    return out;
}

QSize HDChooseCategoryColumn::sizeHint() const
{
    const QList<Row> r = rows();
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1: a single row of 58
    // has its bottom at 57.
    return QSize(kWidth, r.isEmpty() ? 0 : r.last().rect.bottom() + 1);
}

void HDChooseCategoryColumn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_background());
    const ChooseProductLogic *c = logic();
    if (!c)
        return;
    for (const Row &r : rows()) {
        // Children are white whether selected or not; a top-level row turns white when it is
        // selected itself or isSubCategorySelected answers yes for it. Other rows keep the fill
        // painted above.
        const bool selected = c->isCategorySelected(r.category);
        if (r.isChild || selected || c->isSubCategorySelected(r.category))
            p.fillRect(r.rect, Qt::white);
        if (selected) {
            // The marker is inset by 12 at both ends, so it is 34 tall on a top-level row and 20
            // on a child row.
            p.fillRect(QRect(r.rect.left(), r.rect.top() + 12, 3, r.rect.height() - 24), IColors::c_main_default());
        }
        // The selected row uses a heavier and usually wider font, so the name is shortened with
        // the metrics of the font it is drawn in.
        const QFont f = chooseColumnFont(selected);
        p.setFont(f);
        p.setPen(selected ? IColors::c_main_default() : IColors::c_text_black(r.isChild ? Opa::p60 : Opa::p100));
        const QRect textRect = r.rect.adjusted(8, 0, -8, 0);
        p.drawText(textRect, Qt::AlignCenter, QFontMetrics(f).elidedText(r.category->name, Qt::ElideRight, textRect.width()));
    }
}

void HDChooseCategoryColumn::mouseReleaseEvent(QMouseEvent *e)
{
    // The rows do not overlap, so the first hit ends the search; a release below the last row does
    // nothing.
    const QList<Row> r = rows();
    for (int i = 0; i < r.size(); ++i)
        if (r.at(i).rect.contains(e->position().toPoint())) {
            tapRow(i);
            return;
        }
}

// The index counts visible rows, children included: with the first category open and holding two
// children, index 3 is the second category.
void HDChooseCategoryColumn::tapRow(int index)
{
    const QList<Row> r = rows();
    if (index < 0 || index >= r.size())
        return;
    const ICategoryPtr category = r.at(index).category;
    // The callback carries the category and not its index, so a list that changes before it runs
    // cannot send the tap to another row. The QPointer turns null if the column is destroyed
    // meanwhile.
    QPointer<HDChooseCategoryColumn> self(this);
    IDebounce::debounce(
        [self, category] {
            if (!self)
                return;
            if (ChooseProductLogic *c = self->logic())
                c->onCategoryTap(category);
        },
        QString(), 0.4);
}

// ---- the panel ----

GridDelegate HDChooseProductView::gridFor(BillType billType, double screenWidth)
{
    GridDelegate g;
    g.mainAxisSpacing = kSpacing;
    g.crossAxisSpacing = kSpacing;
    switch (billType) {
    case BillType::pur:
    case BillType::purReturn:
    case BillType::pdd:
        g.crossAxisCount = 1;
        g.mainAxisExtent = 90;
        break;
    default:
        // The limit is strict: a screen of exactly 1360 gets two columns of height 160, one of
        // 1361 gets three of height 180.
        g.crossAxisCount = screenWidth > 1360 ? 3 : 2;
        g.mainAxisExtent = screenWidth > 1360 ? 180 : 160;
    }
    return g;
}

QString HDChooseProductView::hintFor(BillType billType)
{
    QString hint = UserStorage::isNYIndustry() ? QStringLiteral("商品名称/简拼/二维码/备注") : QStringLiteral("商品名称/简拼/条形码/备注");
    // Only the sale hint names the hotkey; line breaks are taken out of the key name so that the
    // hint stays on one line.
    if (billType == BillType::sale)
        hint += IHotkey::findKeyName(Hotkey::f3).remove(QLatin1Char('\n'));
    return hint;
}

// _gridDelegate is computed from _screenWidth, which works because the header declares
// _screenWidth first. Swapping the two declarations would read the width before it is set.
HDChooseProductView::HDChooseProductView(BillType billType, std::optional<double> screenWidth, QWidget *parent)
    : QWidget(parent), _billType(billType), _screenWidth(screenWidth.value_or(dialogWindowSize().width())),
      _gridDelegate(gridFor(billType, _screenWidth)), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("HDChooseProductView"));
    IWidgetUtil::fillBackground(this, IColors::c_white());
    // The fraction is cut off: a screen of 1366 gives 844, one of 1920 gives 1186.
    setFixedWidth(int(_screenWidth * kGolden));
    ChooseProductLogic *c = logic();
    // The callbacks below hold this QPointer, which turns null when the chooser is destroyed
    // before the panel.
    QPointer<ChooseProductLogic> lp(c);
    // The desktop pop-ups, unless the owner of the chooser has put its own in place.
    if (c && !c->openSpecPopup && !c->openWeighPopup && !c->openNewProductPopup)
        HDChooseProductPopups::install(c);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _main = new QWidget(this);
    outer->addWidget(_main);
    auto *row = new QHBoxLayout(_main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *goods = new QVBoxLayout;
    goods->setContentsMargins(int(ISize::padding_lr), 12, int(ISize::padding_lr), 0);
    goods->setSpacing(12);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 0, 0);
    ISearchBarArgs sa;
    sa.controller = _searchController.get();
    sa.hintText = hintFor(billType);
    sa.text = c ? c->searchText : QString();
    // The text is stored at once, but the refresh waits for the debounce. By then the chooser may
    // be gone or closed, so both are tested inside the delayed callback.
    sa.onChanged = [lp](const QString &t) {
        if (!lp)
            return;
        lp->searchText = t;
        IDebounce::debounceValueChange([lp] {
            if (lp && !lp->isClosed())
                lp->onRefresh();
        });
    };
    // Submitting refreshes at once, without the debounce.
    sa.onSubmitted = [lp](const QString &t) {
        if (!lp)
            return;
        lp->searchText = t;
        lp->onRefresh();
    };
    _search = new ISearchBar(sa, this);
    searchRow->addWidget(_search, 1);
    // On other bill types _selectAll stays null, which rebuildSelectAll takes as its sign to do
    // nothing.
    if (billType == BillType::marketing) {
        _selectAll = new QWidget(this);
        _selectAll->setObjectName(QStringLiteral("chooseSelectAll"));
        auto *box = new QHBoxLayout(_selectAll);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(6);
        auto *label = new QLabel(QStringLiteral("全选"), _selectAll);
        label->setObjectName(QStringLiteral("chooseSelectAllText"));
        // A QLabel has no click signal, so eventFilter catches the mouse release on the text.
        label->installEventFilter(this);
        box->addWidget(label);
        searchRow->addWidget(_selectAll);
        // Has to follow the creation of the box layout, into which the check box is inserted.
        rebuildSelectAll();
    }
    searchRow->addSpacing(8);
    goods->addLayout(searchRow);

    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    ra.gridDelegate = _gridDelegate;
    ra.onRefresh = [lp] {
        if (lp)
            lp->manualDragRefresh();
    };
    ra.onLoading = [lp] {
        if (lp)
            lp->loadMore();
    };
    const BillType type = billType;
    QPointer<HDChooseProductView> self(this);
    // The tile height is read through self at paint time because setScreenWidth can change it. The
    // index is checked because a paint may ask for goods the list no longer holds.
    ra.itemBuilder = [lp, self, type](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &o) {
        if (!lp || !self || i < 0 || i >= lp->products().size())
            return;
        const double tileHeight = self->_gridDelegate.mainAxisExtent;
        const ProductTransItem &item = lp->products().at(i);
        const bool chosen = type == BillType::marketing && lp->isExistProduct(item);
        HDChooseProductCell(tileHeight, type, chosen, false, item).paint(p, r, paintTargetOf(o));
    };
    ra.onItemTapAt = [this](int i, QPoint pos) { tapTile(i, pos); };
    ra.emptyWidget = [this] { return emptyView(); };
    // The grid works with the chooser's own refresh and scroll controllers. Without a chooser it
    // gets a fresh refresh controller and no items.
    if (c) {
        ra.indexPage = c->pageNum;
        ra.scrollController = &c->scrollController;
    }
    _grid = new ICommonRefresher(c ? c->refreshController : RefreshController::make(), true,
                                 c ? int(c->products().size()) : 0, std::move(ra), this);
    goods->addWidget(_grid, 1);
    row->addLayout(goods, 1);

    _categories = new HDChooseCategoryColumn(billType);
    _categoryScroll = new QScrollArea(this);
    _categoryScroll->setFrameShape(QFrame::NoFrame);
    _categoryScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _categoryScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A short column is stretched to the viewport; a tall one keeps its minimum height and scrolls
    // by wheel, as both bars are off. setWidget takes ownership of the column, which was created
    // without a parent.
    _categoryScroll->setWidgetResizable(true);
    _categoryScroll->setFixedWidth(HDChooseCategoryColumn::kWidth);
    _categoryScroll->setWidget(_categories);
    _categoryScroll->viewport()->setAutoFillBackground(true);
    QPalette pal = _categoryScroll->viewport()->palette();
    pal.setColor(QPalette::Window, IColors::c_background());
    _categoryScroll->viewport()->setPalette(pal);
    row->addWidget(_categoryScroll);

    if (!c)
        return;
    // The chooser's controller is a relay to this panel's own one. The inner function is tested
    // when the call comes, since it may not be set. The raw pointer stays valid until the
    // destructor clears these three hooks.
    c->searchBarController.setText = [sc = _searchController.get()](const QString &t) {
        if (sc->setText)
            sc->setText(t);
    };
    c->searchBarController.setLabelText = [sc = _searchController.get()](const QString &t) {
        if (sc->setLabelText)
            sc->setLabelText(t);
    };
    c->searchBarController.setFirstResponder = [sc = _searchController.get()](bool focus) {
        if (sc->setFirstResponder)
            sc->setFirstResponder(focus);
    };
    chooseFollowGoods(this, c, _grid, _categories);
    // The tiles keep the width the grid rule gives them: a scroll bar taking its room beside them
    // once the list grows would narrow every tile. Wheel and drag still scroll the grid.
    const auto noScrollBar = [grid = _grid] {
        if (QListView *list = grid->listView())
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    };
    // Applied now and again after each change of the goods; the list view is fetched anew each
    // time because it can be null.
    noScrollBar();
    connect(&c->products, &RxBase::changed, _grid, noScrollBar);
    connect(&c->isShowScanView, &RxBase::changed, this, &HDChooseProductView::syncPanels);
    // If there is no AI logic for the bill type, _ai stays null and syncPanels treats the AI panel
    // as closed.
    if (ChooseAiBalanceProductLogic *ai = ChooseAiBalanceProductLogic::of(billType)) {
        _ai = ai;
        connect(&ai->isShowAiBalance, &RxBase::changed, this, &HDChooseProductView::syncPanels);
        connect(&ai->isConfirmProduct, &RxBase::changed, this, &HDChooseProductView::syncPanels);
    }
    // The signals report changes only, so flags that were already on before the panel was built
    // are picked up here.
    syncPanels();
    if (billType == BillType::marketing) {
        // A change of the cart leaves the goods list as it is, yet the chosen mark on the tiles
        // depends on the cart, so the tiles are drawn again.
        connect(&c->selectedProducts, &RxBase::changed, _grid, &ICommonRefresher::reloadItems);
        new RebuildLater(this, {&c->selectedProducts, &c->products}, [this] { rebuildSelectAll(); });
    }
}

// One of three shows: the camera scanner while the chooser's scan flag is on, else the AI scale's
// panel while it is open and nothing is confirmed, else the goods area. The scanner and the AI
// panel are built only while they show, so the camera runs only then.
void HDChooseProductView::syncPanels()
{
    ChooseProductLogic *c = logic();
    const bool scan = c && c->isShowScanView();
    // The scanner wins when both flags are on: the AI panel is then removed, and built afresh once
    // scanning ends if its flags still ask for it.
    const bool ai = !scan && _ai && _ai->isShowAiBalance() && !_ai->isConfirmProduct();
    // The back button's callback can lead here while the scanner is still handling the touch, so
    // deletion is put off. It is hidden at once, and the pointer is cleared so that a later call
    // can build a new one.
    if (!scan && _scanView) {
        _scanView->hide();
        _scanView->deleteLater();
        _scanView = nullptr;
    }
    if (!ai && _aiPanel) {
        _aiPanel->hide();
        _aiPanel->deleteLater();
        _aiPanel = nullptr;
    }
    // The goods area is hidden and not destroyed, so its search bar and grid survive a scan.
    _main->setVisible(!scan && !ai);
    // The null test keeps repeated signals from stacking a second scanner into the layout.
    if (scan && !_scanView) {
        QPointer<ChooseProductLogic> lp(c);
        IScanCodeViewArgs a;
        a.scanMode = ScanMode::single;
        a.showBackButton = true;
        a.scanCallback = [lp](const QString &code) {
            if (lp && !code.isEmpty())
                lp->queryProductDetailFromBarcode(code);
        };
        a.touchCallback = [lp](ScanTouch touch) {
            if (lp && touch == ScanTouch::navBack)
                lp->toScan(false);
        };
        _scanView = new IScanCodeView(std::move(a), this);
        _scanView->setObjectName(QStringLiteral("chooseScanView"));
        layout()->addWidget(_scanView);
    }
    if (ai && !_aiPanel) {
        _aiPanel = new HDAiBalanceProductView(_billType, this);
        layout()->addWidget(_aiPanel);
    }
}

bool HDChooseProductView::isSelectAllTicked() const
{
    // An empty goods list counts as not ticked, whatever isAllSelected answers for it.
    ChooseProductLogic *c = logic();
    return c && !c->products().isEmpty() && c->isAllSelected();
}

// The check box keeps no state of its own: it is built again whenever the cart or the list changes.
void HDChooseProductView::rebuildSelectAll()
{
    if (!_selectAll)
        return;
    if (_selectAllBox) {
        // A tap on the box itself rebuilds it: it goes once its own event is over.
        _selectAllBox->setObjectName(QString());
        // With its name cleared, a lookup of chooseSelectAllBox finds the new box while this one
        // waits for deletion. A hidden widget takes no room in the layout, so the two do not stand
        // side by side.
        _selectAllBox->hide();
        _selectAllBox->deleteLater();
    }
    ICheckBoxArgs a;
    a.selected = isSelectAllTicked();
    a.iconSize = QSizeF(24, 24);
    QPointer<HDChooseProductView> self(this);
    // Passes on the wanted state without touching the box, whose tick is computed from the chooser
    // at the next rebuild.
    a.onTap = [self](bool wanted) {
        if (ChooseProductLogic *c = self ? self->logic() : nullptr)
            c->toggleAllProducts(wanted);
    };
    _selectAllBox = new ICheckBox(a, _selectAll);
    _selectAllBox->setObjectName(QStringLiteral("chooseSelectAllBox"));
    // Position 0 keeps the box left of its label after each rebuild. The cast relies on the
    // constructor having given _selectAll a QHBoxLayout.
    static_cast<QHBoxLayout *>(_selectAll->layout())->insertWidget(0, _selectAllBox);
}

bool HDChooseProductView::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("chooseSelectAllText")) {
        // The text carries no wanted state, unlike the box, so it asks for the opposite of the
        // current one. The release is consumed even without a chooser.
        if (ChooseProductLogic *c = logic())
            c->toggleAllProducts(!c->isAllSelected());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void HDChooseProductView::setScreenWidth(double screenWidth)
{
    // Widths are compared in whole pixels, so a move from 1360.2 to 1360.9 is ignored, as are zero
    // and negative widths.
    if (screenWidth <= 0 || int(screenWidth) == int(_screenWidth))
        return;
    _screenWidth = screenWidth;
    setFixedWidth(int(_screenWidth * kGolden));
    const GridDelegate grid = gridFor(_billType, _screenWidth);
    // Going from 1366 to 1920 widens the panel but keeps three columns of 180, so the grid is left
    // alone; going from 1360 to 1366 passes this test and changes the grid.
    if (grid.crossAxisCount == _gridDelegate.crossAxisCount && grid.mainAxisExtent == _gridDelegate.mainAxisExtent)
        return;
    // Stored before the grid is told, so that a repaint it causes already reads the new tile
    // height.
    _gridDelegate = grid;
    _grid->setGridDelegate(grid);
}

HDChooseProductView::~HDChooseProductView()
{
    // The hooks point into _searchController, which dies with this view, while the chooser may
    // live on and call them.
    if (ChooseProductLogic *c = logic()) {
        c->searchBarController.setText = nullptr;
        c->searchBarController.setLabelText = nullptr;
        c->searchBarController.setFirstResponder = nullptr;
    }
}

IPopUpFollowerView *HDChooseProductView::activityBubble() const { return _bubble.data(); }

HDAiBalanceProductView *HDChooseProductView::aiPanel() const { return _aiPanel.data(); }

ChooseProductLogic *HDChooseProductView::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

QWidget *HDChooseProductView::emptyView()
{
    return chooseGoodsEmptyView(_billType, logic(), QSize(150, 44), QStringLiteral("chooseProductEmpty"), QStringLiteral("chooseAddProduct"));
}

// One model row of the list holds a whole row of tiles. With three columns, index 4 is in row 1,
// column 1; if that row is 830 wide, a tile is (830 - 20) / 3 = 270 wide and this one starts 280
// from the row's left edge.
QRect HDChooseProductView::tileRect(int index) const
{
    QListView *list = _grid->listView();
    if (!list || index < 0 || index >= _grid->itemCount())
        return {};
    const int per = std::max(1, _gridDelegate.crossAxisCount);
    const QRect row = list->visualRect(list->model()->index(index / per, 0));
    if (!row.isValid())
        return {};
    const double w = (row.width() - _gridDelegate.crossAxisSpacing * (per - 1)) / per;
    return QRect(int(row.left() + (index % per) * (w + _gridDelegate.crossAxisSpacing)), row.top(), int(w),
                 int(_gridDelegate.mainAxisExtent));
}

void HDChooseProductView::tapTile(int index, QPoint posInTile)
{
    ChooseProductLogic *c = logic();
    if (!c || index < 0 || index >= c->products().size())
        return;
    // Copied, so the item stays valid even if the tap changes the goods list.
    const ProductTransItem item = c->products().at(index);
    const bool chosen = _billType == BillType::marketing && c->isExistProduct(item);
    const HDChooseProductCell cell(_gridDelegate.mainAxisExtent, _billType, chosen, false, item);
    // A covered tile reacts in its detail area alone; a tap elsewhere on it ends here and does not
    // reach cell.tap(). posInTile is relative to the tile, so detailRect needs only the tile's
    // size.
    if (cell.face() == HDChooseProductCell::Face::covered) {
        const QRect tile = tileRect(index);
        if (cell.detailRect(tile.size()).contains(posInTile))
            showActivityBubble(index);
        return;
    }
    cell.tap();
}

void HDChooseProductView::showActivityBubble(int index)
{
    ChooseProductLogic *c = logic();
    QListView *list = _grid->listView();
    if (!c || !list)
        return;
    // Relies on the index check already made by tapTile.
    const ProductTransItem item = c->products().at(index);
    const HDChooseProductCell cell(_gridDelegate.mainAxisExtent, _billType, false, false, item);
    const QStringList texts = cell.activityBubble();
    if (texts.size() < 3)
        return;
    const QRect tile = tileRect(index);
    // detailRect is relative to the tile; moved by the tile's corner it is in viewport
    // coordinates, which fit the viewport passed as parent below.
    const QRect detail = cell.detailRect(tile.size()).translated(tile.topLeft());
    // Replaces the previous pop-up, so they do not pile up; the QPointer is null if that one has
    // already been destroyed.
    if (_bubble)
        _bubble->deleteLater();
    _bubble = showChooseActivityBubble(texts, detail, list->viewport());
}
