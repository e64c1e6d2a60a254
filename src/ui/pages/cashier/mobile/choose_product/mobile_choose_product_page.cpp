/*
 * Builds the phone page where goods are picked for a bill: a category column, a search row,
 * sub-category chips, a pull-to-refresh list of goods and a bottom cart bar. The state sits in the
 * ChooseProductLogic found by bill type; the views look it up, draw from it, send taps back to it
 * and redraw when its signals fire. List rows are painted rather than being widgets, so the
 * quantity steppers are real controls laid over the list's viewport and matched to rows by a
 * queued sync. When the logic's scan flag is on, a camera box with the chosen lines takes the
 * place of the main content. The page settles the bill type and the scan flag first, then builds
 * the body, which reads both in its constructor.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/view/base/base_page.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/choose/product/common/cart_animation_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_view_parts.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_cell.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_popups.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_did_choose_product_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QFont chooseMobileFont(int px, bool medium = false)
{
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::DemiBold);
    return f;
}

} // namespace

// ---- category column ----

MobileChooseCategoryColumn::MobileChooseCategoryColumn(BillType billType, QWidget *parent) : QWidget(parent), _billType(billType)
{
    setObjectName(QStringLiteral("MobileChooseCategoryColumn"));
    setFixedWidth(kWidth);
    if (ChooseProductLogic *c = logic()) {
        // The minimum height has to follow the number of categories: the column sits in a
        // resizable scroll area, which scrolls just when the widget's minimum is taller than the
        // viewport. A repaint alone would leave added rows out of reach.
        connect(&c->categories, &RxBase::changed, this, [this] {
            updateGeometry();
            setMinimumHeight(sizeHint().height());
            update();
        });
        connect(&c->selectedCategoryId, &RxBase::changed, this, qOverload<>(&QWidget::update));
        setMinimumHeight(sizeHint().height());
    }
}

ChooseProductLogic *MobileChooseCategoryColumn::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

// One fixed-height row per category, so 12 categories ask for 12 * kRowHeight pixels; without a
// logic the height is 0.
QSize MobileChooseCategoryColumn::sizeHint() const
{
    const ChooseProductLogic *c = logic();
    return QSize(kWidth, c ? int(c->categories().size()) * kRowHeight : 0);
}

// A row counts as marked when its category is selected or when one below it is, so the parent
// stays lit while one of its chips is chosen. An index outside the list gives false.
bool MobileChooseCategoryColumn::isMarked(int index) const
{
    const ChooseProductLogic *c = logic();
    if (!c || index < 0 || index >= c->categories().size())
        return false;
    const ICategoryPtr &cat = c->categories().at(index);
    return c->isCategorySelected(cat) || c->isSubCategorySelected(cat);
}

void MobileChooseCategoryColumn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_background());
    const ChooseProductLogic *c = logic();
    if (!c)
        return;
    for (int i = 0; i < c->categories().size(); ++i) {
        const QRect r(0, i * kRowHeight, kWidth, kRowHeight);
        const bool marked = isMarked(i);
        if (marked) {
            p.fillRect(r, Qt::white);
            // The accent strip is 3 px wide and inset 14 px at the top and the bottom, which is
            // where the 28 comes from. It is drawn after the white fill, which would otherwise
            // cover it.
            p.fillRect(QRect(0, r.top() + 14, 3, kRowHeight - 28), IColors::c_main_default());
        }
        const QFont f = chooseMobileFont(14, marked);
        p.setFont(f);
        p.setPen(marked ? IColors::c_main_default() : IColors::c_text_black());
        const QRect t = r.adjusted(6, 0, -6, 0);
        p.drawText(t, Qt::AlignCenter, QFontMetrics(f).elidedText(c->categories().at(i)->name, Qt::ElideRight, t.width()));
    }
}

// Rows have equal height, so the division gives the row: with a height of 50, y = 120 would be row
// 2. A release below the last row gives an index that tapRow rejects.
void MobileChooseCategoryColumn::mouseReleaseEvent(QMouseEvent *e) { tapRow(int(e->position().y()) / kRowHeight); }

void MobileChooseCategoryColumn::tapRow(int index)
{
    ChooseProductLogic *c = logic();
    if (!c || index < 0 || index >= c->categories().size())
        return;
    // Taken by value, not by reference, because onCategoryTap may change the very list this entry
    // comes from.
    const ICategoryPtr cat = c->categories().at(index);
    c->onCategoryTap(cat);
}

// ---- the body ----

MobileChooseProductView::MobileChooseProductView(BillType billType, const CashierPorts &ports, QWidget *parent)
    : QWidget(parent), _billType(billType), _cashierPorts(ports), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("MobileChooseProductView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ChooseProductLogic *c = logic();
    if (!c)
        return; // nothing registered: an empty body
    MobileChooseProductPopups::install(c);
    buildMain();
    // The logic is looked up, not owned, and can outlive this view, so the closures stored in it
    // check a guarded pointer before they touch the view.
    QPointer<MobileChooseProductView> self(this);
    // The newest view owns the slot; it empties the slot when it goes.
    c->scanAddAnimation = [self](const QString &picture) {
        if (self)
            self->flyScanned(picture);
    };
    c->scanAddAnimationOwner = this;
    // The slots forward to this view's own search controller through a raw pointer, so they must
    // not be called after the view is gone; the destructor empties them. The inner test covers a
    // controller whose function is not set.
    c->searchBarController.setText = [sc = _searchController.get()](const QString &t) {
        if (sc->setText)
            sc->setText(t);
    };
    c->searchBarController.setLabelText = [sc = _searchController.get()](const QString &t) {
        if (sc->setLabelText)
            sc->setLabelText(t);
    };
    // Connected first and then run once by hand: the flag may already be on when the view is
    // built, as the page sets it beforehand, and in that case no change signal would come.
    connect(&c->isShowScanView, &RxBase::changed, this, &MobileChooseProductView::showScanViewIfOn);
    showScanViewIfOn();
}

MobileChooseProductView::~MobileChooseProductView()
{
    // The logic may already be gone when the view is destroyed, so it is looked up again. The
    // animation slot is emptied just by its current owner; a newer view that has taken it over
    // keeps it.
    if (ChooseProductLogic *c = logic()) {
        if (c->scanAddAnimationOwner == this) {
            c->scanAddAnimation = nullptr;
            c->scanAddAnimationOwner = nullptr;
        }
        c->searchBarController.setText = nullptr;
        c->searchBarController.setLabelText = nullptr;
    }
}

ChooseProductLogic *MobileChooseProductView::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

void MobileChooseProductView::buildMain()
{
    ChooseProductLogic *c = logic();
    QPointer<ChooseProductLogic> lp(c);
    _main = new QWidget(this);
    layout()->addWidget(_main);
    auto *col = new QVBoxLayout(_main);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 8);
    searchRow->setSpacing(8);
    ISearchBarArgs sa;
    sa.controller = _searchController.get();
    sa.shapeStyle = ShapeStyle::oval;
    sa.hintText = QStringLiteral("商品名称/简拼/条形码/备注");
    sa.text = c->searchText;
    sa.suffixStyle = SuffixStyle::scan;
    // The text is stored at once but the refresh is debounced, so fast typing does not start a
    // query per key. The debounced call runs later, hence the second test that the logic still
    // exists and is not closed. Submitting or clearing the label refreshes without the delay.
    sa.onChanged = [lp](const QString &t) {
        if (!lp)
            return;
        lp->searchText = t;
        IDebounce::debounceValueChange([lp] {
            if (lp && !lp->isClosed())
                lp->onRefresh();
        });
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (!lp)
            return;
        lp->searchText = t;
        lp->onRefresh();
    };
    sa.onLabelCleared = [lp] {
        if (!lp)
            return;
        lp->searchText.clear();
        lp->onRefresh();
    };
    QPointer<MobileChooseProductView> self(this);
    sa.onScan = [self] {
        if (self)
            self->scanIntoSearch();
    };
    _search = new ISearchBar(sa, _main);
    searchRow->addWidget(_search, 1);
    // Select-all exists for marketing bills alone; elsewhere _selectAll stays null and
    // rebuildSelectAll returns early. The tick box is not made here: rebuildSelectAll inserts it
    // at position 0, in front of the text.
    if (_billType == BillType::marketing) {
        _selectAll = new QWidget(_main);
        _selectAll->setObjectName(QStringLiteral("mobileChooseSelectAll"));
        auto *box = new QHBoxLayout(_selectAll);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(4);
        auto *text = new MobileTapLabel(QStringLiteral("全选"), [self] {
            if (!self)
                return;
            if (ChooseProductLogic *l = self->logic())
                l->toggleAllProducts(!l->isAllSelected());
        }, _selectAll);
        text->setObjectName(QStringLiteral("mobileChooseSelectAllText"));
        box->addWidget(text);
        searchRow->addWidget(_selectAll);
        rebuildSelectAll();
    }
    col->addLayout(searchRow);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Made without a parent because QScrollArea::setWidget takes ownership of it below.
    _categories = new MobileChooseCategoryColumn(_billType);
    auto *catScroll = new QScrollArea(_main);
    catScroll->setFrameShape(QFrame::NoFrame);
    catScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    catScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    catScroll->setWidgetResizable(true);
    catScroll->setFixedWidth(MobileChooseCategoryColumn::kWidth);
    catScroll->setWidget(_categories);
    body->addWidget(catScroll);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    _chipScroll = new QScrollArea(_main);
    _chipScroll->setObjectName(QStringLiteral("mobileChooseChips"));
    _chipScroll->setFrameShape(QFrame::NoFrame);
    _chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _chipScroll->setWidgetResizable(true);
    _chipScroll->setFixedHeight(44);
    right->addWidget(_chipScroll);

    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    // Rows share one fixed height, which lets the list place them without measuring.
    ra.itemExtent = MobileChooseProductCell::kHeight;
    ra.onRefresh = [lp] {
        if (lp)
            lp->manualDragRefresh();
    };
    ra.onLoading = [lp] {
        if (lp)
            lp->loadMore();
    };
    const BillType type = _billType;
    // Paints one row straight from the logic's goods. The index is checked because the list's row
    // count and the goods can differ for a moment. _bar is read at paint time since it is created
    // after the list, and it may still be null.
    ra.itemBuilder = [self, lp, type](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &o) {
        if (!lp || !self || i < 0 || i >= lp->products().size())
            return;
        const bool inCart = type == BillType::marketing && lp->isExistProduct(lp->products().at(i));
        const MobileChooseProductCell cell(i, type, inCart, self->_bar ? self->_bar->cartKey() : nullptr);
        cell.paint(p, r, paintTargetOf(o));
        // A row painted without its stepper (just shown, or the list just made) gets one.
        if (cell.showsStepper() && !self->stepperAt(i))
            self->scheduleSteppers();
    };
    ra.onItemTapAt = [self](int i, QPoint pos) {
        if (self)
            self->tapRow(i, pos);
    };
    ra.emptyWidget = [self] { return self ? self->emptyView() : new QWidget; };
    ra.indexPage = c->pageNum;
    ra.scrollController = &c->scrollController;
    _list = new ICommonRefresher(c->refreshController, true, int(c->products().size()), std::move(ra), _main);
    right->addWidget(_list, 1);
    body->addLayout(right, 1);
    col->addLayout(body, 1);

    MobileCommonBottomActionBarArgs ba;
    ba.doneTap = [self] {
        if (self)
            mobileChooserSure(self->_billType, self);
    };
    ba.onCartTap = [type, ports = _cashierPorts] { MobileDidChooseProductView::show(type, ports); };
    _bar = new MobileCommonBottomActionBar(_billType, ba, _main);
    col->addWidget(_bar);

    chooseFollowGoods(this, c, _list, _categories);
    // The rows are painted from the cart's state, so a cart change has to reload them even when
    // the goods themselves stay the same.
    connect(&c->selectedProducts, &RxBase::changed, _list, &ICommonRefresher::reloadItems);
    connect(c, &ChooseProductLogic::cartChanged, _list, &ICommonRefresher::reloadItems);
    // The steppers are separate widgets and do not follow a repaint of the list, so they get their
    // own sync. Several of these signals may fire for one action; scheduleSteppers folds them into
    // a single run.
    for (RxBase *rx : std::initializer_list<RxBase *>{&c->selectedProducts, &c->products, &c->company})
        connect(rx, &RxBase::changed, this, &MobileChooseProductView::scheduleSteppers);
    connect(c, &ChooseProductLogic::cartChanged, this, &MobileChooseProductView::scheduleSteppers);
    connect(c, &BaseController::rebuild, this, &MobileChooseProductView::scheduleSteppers);
    // The categories and a page of goods come from the cloud, maybe under a finger on a chip.
    new RebuildLater(this, {&c->categories, &c->selectedCategoryId}, [this] { rebuildChips(); });
    // The tick depends on both lists: loading another page can untick it without any change to the
    // selection.
    if (_billType == BillType::marketing)
        new RebuildLater(this, {&c->selectedProducts, &c->products}, [this] { rebuildSelectAll(); });
    // The connections above cover later changes; these two calls give the first state.
    rebuildChips();
    scheduleSteppers();
}

// The chips are held by guarded pointers, so those already deleted are left out of the result.
QList<MobileTapLabel *> MobileChooseProductView::subCategoryChips() const
{
    QList<MobileTapLabel *> out;
    for (const QPointer<MobileTapLabel> &chip : _chips)
        if (chip)
            out.push_back(chip);
    return out;
}

void MobileChooseProductView::rebuildChips()
{
    ChooseProductLogic *c = logic();
    if (!c || !_chipScroll)
        return;
    ICategoryPtr top;
    // Finds the top category whose children become chips: the first one that is selected itself or
    // has the selected category below it. Tapping a chip selects a child, so without the second
    // test the row would vanish after that tap.
    for (const ICategoryPtr &cat : c->categories())
        if (cat->id == c->selectedCategoryId() || c->isSubCategorySelected(cat)) {
            top = cat;
            break;
        }
    _chips.clear();
    // takeWidget hands the old row back to the caller, so it has to be deleted here. The deletion
    // is deferred because the change may have started from a tap on one of its chips.
    if (QWidget *old = _chipScroll->takeWidget())
        old->deleteLater();
    // The strip is hidden when there is nothing to show, which gives its 44 px back to the list.
    _chipScroll->setVisible(top && !top->children.isEmpty());
    if (!top || top->children.isEmpty())
        return;
    _chipRow = new QWidget;
    auto *row = new QHBoxLayout(_chipRow);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    QPointer<ChooseProductLogic> lp(c);
    for (const ICategoryPtr &child : top->children) {
        auto *chip = new MobileTapLabel(child->name, [lp, child] {
            if (lp)
                lp->onCategoryTap(child);
        }, _chipRow);
        const bool on = c->isCategorySelected(child);
        chip->setObjectName(QStringLiteral("mobileChooseChip"));
        chip->setAttribute(Qt::WA_StyledBackground);
        chip->setProperty("selected", on);
        chip->setStyleSheet(QStringLiteral("#mobileChooseChip { background: %1; border-radius: 14px; padding: 2px 10px; } QLabel { color: %2; }")
                                .arg(on ? IColors::c_main_default(Opa::p10).name(QColor::HexArgb) : IColors::c_background().name(),
                                     on ? IColors::c_main_default().name() : IColors::c_text_black().name()));
        row->addWidget(chip);
        _chips.push_back(chip);
    }
    row->addStretch();
    // Set last, with the layout already in place: QScrollArea expects a widget to have its layout
    // before it is handed over.
    _chipScroll->setWidget(_chipRow);
}

// An empty list is not ticked, whatever isAllSelected answers for zero goods.
bool MobileChooseProductView::isSelectAllTicked() const
{
    ChooseProductLogic *c = logic();
    return c && !c->products().isEmpty() && c->isAllSelected();
}

void MobileChooseProductView::tapSelectAll()
{
    if (ChooseProductLogic *c = logic())
        c->toggleAllProducts(!isSelectAllTicked());
}

void MobileChooseProductView::rebuildSelectAll()
{
    if (!_selectAll)
        return;
    // The old box is detached as well as deleted later. deleteLater leaves it alive until the
    // event loop runs, and while it was still a child, the next findChild could return it instead
    // of the new box.
    if (auto *old = _selectAll->findChild<ICheckBox *>()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    ICheckBoxArgs a;
    a.selected = isSelectAllTicked();
    a.iconSize = QSizeF(20, 20);
    QPointer<MobileChooseProductView> self(this);
    a.onTap = [self](bool wanted) {
        if (ChooseProductLogic *c = self ? self->logic() : nullptr)
            c->toggleAllProducts(wanted);
    };
    auto *box = new ICheckBox(a, _selectAll);
    box->setObjectName(QStringLiteral("mobileChooseSelectAllBox"));
    static_cast<QHBoxLayout *>(_selectAll->layout())->insertWidget(0, box);
}

QWidget *MobileChooseProductView::emptyView()
{
    return chooseGoodsEmptyView(_billType, logic(), QSize(140, 40), QStringLiteral("mobileChooseEmpty"),
                                QStringLiteral("mobileChooseAddProduct"));
}

// The rectangle is in viewport coordinates, so a row scrolled 20 px past the top edge has a top of
// -20. An unknown row gives a null rectangle, which callers detect with isValid().
QRect MobileChooseProductView::rowRect(int index) const
{
    QListView *v = _list ? _list->listView() : nullptr;
    if (!v || index < 0 || index >= _list->itemCount())
        return {};
    return v->visualRect(v->model()->index(index, 0));
}

void MobileChooseProductView::tapRow(int index, QPoint pos)
{
    ChooseProductLogic *c = logic();
    if (!c || index < 0 || index >= c->products().size())
        return;
    // A quantity still being typed gives up the focus before the row acts on the tap.
    endStepperEditing();
    const QRect r = rowRect(index);
    const bool inCart = _billType == BillType::marketing && c->isExistProduct(c->products().at(index));
    const MobileChooseProductCell cell(index, _billType, inCart, _bar ? _bar->cartKey() : nullptr);
    // The hit test uses a cell built from the same inputs as the painted one, so the touch areas
    // match what is on screen. pos is relative to the row, whereas r places the row in the
    // viewport.
    const auto action = cell.actionAt(pos, r.size());
    if (action == MobileChooseProductCell::Action::detail) {
        // The earlier bubble goes first, so that two are not left open on the list.
        if (_bubble)
            _bubble->deleteLater();
        QWidget *host = _list->listView() ? _list->listView()->viewport() : this;
        _bubble = showChooseActivityBubble(chooseActivityTexts(c->products().at(index)),
                                           cell.rectOf(MobileChooseProductCell::Action::detail, r.size()).translated(r.topLeft()), host);
        return;
    }
    cell.tap(action, _list->listView() ? _list->listView()->viewport() : this, r);
}

IPopUpFollowerView *MobileChooseProductView::activityBubble() const { return _bubble.data(); }

// Finds the stepper by product id and also requires that it was last placed at this row. If a
// product moves from row 2 to row 5, its entry still says 2, so stepperAt(5) gives null until the
// next sync; the row's painter sees that and asks for one.
IAddSubTextField *MobileChooseProductView::stepperAt(int index) const
{
    ChooseProductLogic *c = logic();
    if (!c || index < 0 || index >= c->products().size())
        return nullptr;
    const auto it = _steppers.constFind(c->products().at(index).id);
    return it == _steppers.constEnd() || it->index != index ? nullptr : it->field.data();
}

// Queues one sync for any number of requests. It must be queued because the list's painter calls
// this, and widgets should not be created or moved in the middle of a paint.
void MobileChooseProductView::scheduleSteppers()
{
    if (_stepperSyncQueued)
        return;
    _stepperSyncQueued = true;
    QPointer<MobileChooseProductView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Cleared before the sync, not after, so that a request raised during the sync queues
            // another run instead of being lost.
            self->_stepperSyncQueued = false;
            self->syncSteppers();
        },
        Qt::QueuedConnection);
}

// Matches the stepper widgets to the rows on screen in two passes. The first goes through the
// visible rows, makes or reuses a stepper by product id and records the id in shown. The second
// removes entries that were not shown, except one that still has the focus.
void MobileChooseProductView::syncSteppers()
{
    ChooseProductLogic *c = logic();
    QListView *v = _list ? _list->listView() : nullptr;
    if (v != _stepperList) {
        // A list made anew: the steppers went with the old one's viewport.
        _steppers.clear();
        _stepperList = v;
        if (v) {
            // Connected directly rather than through scheduleSteppers, so the steppers move in the
            // same step as the rows while scrolling and do not trail behind them.
            connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, &MobileChooseProductView::syncSteppers);
            v->viewport()->installEventFilter(this);
        }
    }
    const auto indexOf = [c](int64_t productId) {
        for (int i = 0; c && i < c->products().size(); ++i)
            if (c->products().at(i).id == productId)
                return i;
        return -1;
    };
    // Each product keeps its stepper while its row stays on screen, wherever the list moves the
    // row: a press on it and its release reach the same control.
    QSet<int64_t> shown;
    // isVisibleTo(this) turns false when the main content is hidden behind the scan box. shown
    // then stays empty and the second pass removes the steppers that do not have the focus.
    if (c && v && v->isVisibleTo(this)) {
        QWidget *viewport = v->viewport();
        // The smaller of the two counts is used because they can differ during an update: with 20
        // rows in the list and 12 goods left, the last index visited is 11.
        const int count = std::min(int(c->products().size()), _list->itemCount());
        // Probes the top and bottom edges of the viewport for the first and last rows. If the
        // goods do not fill the viewport, the bottom probe hits nothing and the range runs to
        // count - 1. With no goods that is -1, and the loop does not run.
        const QModelIndex first = v->indexAt(QPoint(1, 0));
        const QModelIndex last = v->indexAt(QPoint(1, viewport->height() - 1));
        const int from = first.isValid() ? first.row() : 0;
        const int to = last.isValid() ? std::min(last.row(), count - 1) : count - 1;
        QPointer<MobileChooseProductView> self(this);
        const auto focusLost = [self] {
            if (self)
                self->scheduleSteppers();
        };
        for (int i = from; i <= to; ++i) {
            const QRect r = rowRect(i);
            const MobileChooseProductCell cell(i, _billType, false, _bar ? _bar->cartKey() : nullptr);
            const int64_t productId = c->products().at(i).id;
            // A product listed twice gets one stepper, at its first visible row, because the map
            // is keyed by product id.
            if (!r.isValid() || !r.intersects(viewport->rect()) || !cell.showsStepper() || shown.contains(productId))
                continue;
            // operator[] adds an empty entry for a new product. The field can also be null in an
            // existing entry, when the widget was deleted elsewhere; both cases lead to a new
            // stepper.
            RowStepper &s = _steppers[productId];
            if (!s.field) {
                s.field = new IAddSubTextField(cell.stepperArgs(viewport, focusLost), viewport);
                s.field->setObjectName(QStringLiteral("mobileChooseStepper"));
                // A child added to a parent that is already visible stays hidden until it is shown
                // explicitly.
                s.field->show();
            } else if (!s.field->focusNode->hasFocus()) {
                // Skipped while the field has the focus, so that a number being typed is not
                // replaced. focusLost queues another sync, which brings the stepper up to date
                // afterwards.
                s.field->rebuild(cell.stepperArgs(viewport, focusLost));
            }
            s.index = i;
            // stepperRect works inside the row; the translation moves it into the viewport. For a
            // row with its top at -20, the stepper shifts up by 20 as well.
            s.field->setGeometry(MobileChooseProductCell::stepperRect(s.field->sizeHint(), r.size()).translated(r.topLeft()));
            shown.insert(productId);
        }
    }
    for (auto it = _steppers.begin(); it != _steppers.end();) {
        IAddSubTextField *f = it->field;
        if (f && shown.contains(it.key())) {
            ++it;
            continue;
        }
        // Deleting a focused field would cut off the typing, so it is kept even when its row has
        // scrolled away.
        if (f && f->focusNode->hasFocus()) {
            // Still typed into: it follows its row until its field lets go.
            it->index = indexOf(it.key());
            // If the product has left the list, the index is -1 and the rectangle is invalid, so
            // the field stays where it is.
            const QRect r = rowRect(it->index);
            if (r.isValid())
                f->move(MobileChooseProductCell::stepperRect(f->size(), r.size()).translated(r.topLeft()).topLeft());
            ++it;
            continue;
        }
        // Hidden at once, so it does not linger over the wrong row, and deleted later because this
        // sync may have been set off by the field itself.
        if (f) {
            f->hide();
            f->deleteLater();
        }
        // erase returns the next entry, which keeps the loop valid while it removes from the map
        // it walks.
        it = _steppers.erase(it);
    }
}

// Losing the focus can run focusLost, which just queues a sync, so that callback does not change
// _steppers while this loop walks it.
void MobileChooseProductView::endStepperEditing()
{
    for (const RowStepper &s : std::as_const(_steppers))
        if (s.field && s.field->focusNode->hasFocus())
            s.field->focusNode->unfocus();
}

void MobileChooseProductView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleSteppers();
}

void MobileChooseProductView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    scheduleSteppers();
}

// Watches the list's viewport, which can be resized or shown without this view getting such an
// event itself, for example when the main content returns after scanning. The event is passed on,
// not consumed.
bool MobileChooseProductView::eventFilter(QObject *watched, QEvent *event)
{
    if (_stepperList && watched == _stepperList->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        scheduleSteppers();
    return QWidget::eventFilter(watched, event);
}

void MobileChooseProductView::scanIntoSearch()
{
    QPointer<MobileChooseProductView> self(this);
    // The code arrives later, perhaps after the view has gone, so the callback checks the guarded
    // pointer first.
    IScanCodeDispatcher::scanCode([self](const QString &code) {
        if (self)
            self->onScannedSearch(code);
    });
}

// An empty code changes nothing. Otherwise the code is shown as a label in the search bar, stored
// as the search text and queried at once, without the typing delay.
void MobileChooseProductView::onScannedSearch(const QString &code)
{
    ChooseProductLogic *c = logic();
    if (!c || code.isEmpty())
        return;
    if (c->searchBarController.setLabelText)
        c->searchBarController.setLabelText(code);
    c->searchText = code;
    c->onRefresh();
}

void MobileChooseProductView::showScanViewIfOn()
{
    ChooseProductLogic *c = logic();
    const bool on = c && c->isShowScanView();
    // The existence of _scanBox stands for what is on screen. If it already agrees with the flag
    // there is nothing to do, so repeated signals do not build a second camera.
    if (on == bool(_scanBox))
        return;
    if (!on) {
        _scanBox->hide();
        // Deferred because the switch-off can come from the back button inside this very box.
        // _scanView and _scanChosen are its descendants and go with it, so their pointers are
        // reset too.
        _scanBox->deleteLater();
        _scanBox = nullptr;
        _scanView = nullptr;
        _scanChosen = nullptr;
        if (_main)
            _main->show();
        return;
    }
    QPointer<ChooseProductLogic> lp(c);
    _scanBox = new QWidget(this);
    _scanBox->setObjectName(QStringLiteral("mobileChooseScanBox"));
    auto *col = new QVBoxLayout(_scanBox);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *black = new QWidget(_scanBox);
    black->setObjectName(QStringLiteral("mobileChooseCamera"));
    IWidgetUtil::fillBackground(black, Qt::black);
    // The camera takes a quarter of the window height: 200 px of 800. The chosen lines get the
    // rest through their stretch of 1.
    black->setFixedHeight(dialogWindowSize().height() / 4);
    auto *bcol = new QVBoxLayout(black);
    bcol->setContentsMargins(0, 0, 0, 0);
    IScanCodeViewArgs a;
    a.scanMode = ScanMode::single;
    a.showBackButton = true;
    // One barcode is handled at a time. The flag is raised before the query starts, so the same
    // code seen again in the next camera frame is dropped; pauseScan reads that flag too.
    a.scanCallback = [lp](const QString &code) {
        if (!lp || code.isEmpty() || lp->isScanQuerying())
            return;
        lp->isScanQuerying = true;
        lp->queryProductDetailFromBarcode(code);
    };
    a.touchCallback = [lp](ScanTouch touch) {
        if (lp && touch == ScanTouch::navBack)
            lp->toScan(false);
    };
    a.pauseScan = [lp] { return lp && lp->isScanQuerying(); };
    _scanView = new IScanCodeView(std::move(a), black);
    _scanView->setObjectName(QStringLiteral("mobileChooseScanView"));
    bcol->addWidget(_scanView);
    col->addWidget(black);
    _scanChosen = new MobileDidChooseProductView(_billType, _cashierPorts, _scanBox);
    col->addWidget(_scanChosen, 1);
    if (_main)
        _main->hide();
    layout()->addWidget(_scanBox);
}

// Sends the product picture flying to the cart. With the scan box open, the target is a computed
// point, as the main bar is hidden then; otherwise it is the bar's cart icon, passed as a key.
void MobileChooseProductView::flyScanned(const QString &picture)
{
    QWidget *w = window();
    if (!w)
        return;
    const QPointF start(w->width() / 2.0, w->height() * kScanStartY);
    if (_scanBox && _scanChosen) {
        QPointer<MobileChooseProductView> self(this);
        // Where the cart icon of the chosen lines' bar sits under the camera; a desktop window
        // has no system inset at its bottom.
        constexpr int kBottomInset = 0;
        // In a window 800 px high this gives y = 800 - 78 + 36 = 758, at x = 30.
        const QPointF end(30, w->height() - (78 + kBottomInset) + 36);
        QTimer::singleShot(0, this, [self, start, end, picture] {
            // The scan view went before the frame ended: nothing flies.
            if (!self || !self->_scanChosen)
                return;
            CartAnimationOptions o;
            o.startOffset = start + QPointF(0, 50);
            o.endOffset = end;
            o.duration = 500;
            o.parabolicWidth = 150;
            // The count and the end point are recorded just for a flight that really started.
            if (CartAnimationHelper::showCartAnimation(CartAnimationHelper::createProductImageAnimation(picture), self, o)) {
                ++self->_scanFlights;
                self->_lastScanFlightEnd = end;
            }
        });
        return;
    }
    if (!_bar)
        return;
    CartAnimationOptions o;
    o.startOffset = start;
    o.endKey = _bar->cartKey();
    if (CartAnimationHelper::showCartAnimation(CartAnimationHelper::createProductImageAnimation(picture), this, o))
        ++_scanFlights;
}

// ---- the page ----

MobileChooseProductPage::MobileChooseProductPage(const SendArguments &args, const CashierPorts &ports, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileChooseProductPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    bool openScan = false;
    // Without arguments of this type the bill type stays unset, and the page ends up with a bar
    // and no body.
    if (const auto *send = args.paramsAs<MobileChooseProductSend>()) {
        _billType = send->billType;
        openScan = send->isOpenScan;
    }
    _chooser = _billType ? ChooseProductHelper::findChooseProductLogic(*_billType) : nullptr;
    // A bill type with no registered logic is treated as no bill type, so the checks of _billType
    // further down cover both cases. Otherwise the scan flag is set here, ahead of the body, whose
    // constructor reads it.
    if (!_chooser)
        _billType.reset();
    else
        _chooser->isShowScanView = openScan;

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions bar;
    bar.leadCallback = [this](const QString &) { goBack(); };
    // An unset bill type compares unequal to pur, so such a page gets the plain title instead of
    // the switch.
    if (_billType == BillType::pur) {
        ISlidingSegmentArgs<int> sa;
        sa.children = {{0, QStringLiteral("进货")}, {1, QStringLiteral("退货")}};
        sa.initialValue = 0;
        sa.look.duration = 200;
        sa.look.thumbShadow = SegmentThumbShadow{}; // black at 26 %, no blur
        sa.onValueChanged = [this](const int &v) { chooseFlag(v); };
        auto *sw = new ISlidingSegmentControl<int>(sa);
        sw->setObjectName(QStringLiteral("mobileChooseFlag"));
        _switch = sw;
        bar.title = sw;
        // The page opens on the purchase side.
        if (_chooser && _chooser->flag != u"z")
            chooseFlag(0);
    } else {
        _title = QStringLiteral("选商品");
        bar.titleText = _title;
    }
    col->addWidget(BasePageBar::build(bar, inner));
    if (_billType) {
        _body = new MobileChooseProductView(*_billType, ports, inner);
        col->addWidget(_body, 1);
    } else {
        col->addStretch(1);
    }
    // Codes from the key handler go to the logic, not to the search box. The handler wraps the
    // whole content, bar included.
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::chooseProductView;
    QPointer<ChooseProductLogic> lp(_chooser.data());
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    // With no logic to receive them, scanned codes are dropped by an empty callback.
    if (!_billType)
        ka.scanCodeCallBack = [](const QString &) {};
    auto *handler = new IKeyEventHandler(inner, ka, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(handler);
}

// Segment 1 (退货) stores "f" and any other value stores "z". The flag is set before
// updateFilterProducts, so the update sees the new side.
void MobileChooseProductPage::chooseFlag(int value)
{
    if (!_chooser)
        return;
    _chooser->flag = value == 1 ? QStringLiteral("f") : QStringLiteral("z");
    _chooser->updateFilterProducts();
}

void MobileChooseProductPage::goBack()
{
    // The search text lives in the logic, which the page does not own, and a new search bar starts
    // from it. Left in place, it would still filter the goods the next time the page opens.
    if (_chooser && !_chooser->searchText.isEmpty()) {
        _chooser->searchText.clear();
        _chooser->onRefresh();
    }
    mobileCloseRoute(this);
}
