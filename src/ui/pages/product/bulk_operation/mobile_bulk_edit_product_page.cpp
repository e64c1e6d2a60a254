#include "ui/pages/product/bulk_operation/mobile_bulk_edit_product_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/product/bulk_operation/bulk_product_cell.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/product/bulk_operation/mobile_choose_category_drop_view.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/pages/setting/language/imodel/system_def_tr_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

BulkProductCellData bulkEditCellData(const BulkEditProductLogic &logic, const ProductBatchItem &row)
{
    BulkProductCellData d;
    d.picked = logic.checkIsSelectProduct(row);
    d.picture = row.picture1;
    d.name = row.name;
    d.match = logic.match();
    d.specNames = row.spec_base_name_list;
    d.skuNumber = row.sku_number;
    d.barCode = row.bar_code;
    return d;
}

} // namespace

void MobileBulkEditProductCell::paint(QPainter &p, const QRect &rect, const BulkEditProductLogic &logic, const ProductBatchItem &row, QWidget *repaintTarget)
{
    BulkProductCellData d = bulkEditCellData(logic, row);
    d.repaintTarget = repaintTarget;
    BulkProductCell::paint(p, rect, d);
}

int MobileBulkEditProductCell::heightFor(const BulkEditProductLogic &logic, const ProductBatchItem &row, int width)
{
    return BulkProductCell::heightFor(bulkEditCellData(logic, row), width);
}

MobileBulkEditProductListView::MobileBulkEditProductListView(BulkEditProductLogic *logic, QWidget *parent)
    : QWidget(parent), _logic(logic)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    ra.itemExtent = MobileBulkEditProductCell::kHeight;
    ra.itemExtentAt = [this](int i, int width) {
        if (!_logic || i < 0 || i >= _logic->items().size())
            return MobileBulkEditProductCell::kHeight;
        return MobileBulkEditProductCell::heightFor(*_logic, _logic->items()[i], width);
    };
    ra.emptyWidget = [] {
        IEmptyViewArgs e;
        e.svg = QStringLiteral("icon_none_product");
        e.text = iTr(QStringLiteral("暂无商品数据"));
        return new IEmptyView(e);
    };
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &o) {
        if (_logic && i >= 0 && i < _logic->items().size())
            MobileBulkEditProductCell::paint(p, r, *_logic, _logic->items()[i], paintTargetOf(o));
    };
    ra.onItemTapAt = [this](int i, QPoint pos) {
        if (!_logic || i < 0 || i >= _logic->items().size())
            return;
        if (!BulkProductCell::tapPicture(pos, _logic->items()[i].picture1))
            _logic->toggleRow(i);
    };
    _list = ICommonRefresher::forList(logic, true, std::move(ra), this);
    col->addWidget(_list);
}

MobileBulkEditProductPage::MobileBulkEditProductPage(const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileBulkEditProductPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileBulkEditProductPage { background: white; }"));
    _logic = DI::put<BulkEditProductLogic>(new BulkEditProductLogic);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("批量启用/停用"));
    bar.leadIconStyle = arguments.transition == ITransition::present ? LeadIconStyle::close : LeadIconStyle::back;
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    if (!_logic)
        return;
    QPointer<BulkEditProductLogic> lp(_logic);

    ISearchBarArgs sa;
    sa.controller = &_searchController;
    sa.hintText = iTr(QStringLiteral("名称/条形码/简拼"));
    sa.text = _logic->match();
    sa.margin = QMargins(16, 8, 16, 8);
    sa.suffixStyle = SuffixStyle::scan;
    sa.tailStyle = TailStyle::filter;
    sa.onChanged = [lp](const QString &t) {
        const QString text = t.trimmed();
        IDebounce::debounceValueChange([lp, text] {
            if (lp && !lp->isClosed())
                lp->setMatch(text);
        });
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->setMatch(t.trimmed());
    };
    sa.onScan = [this] { scan(); };
    sa.onLabelCleared = [lp] {
        if (lp)
            lp->setMatch(QString());
    };
    sa.onTail = [this] { goToFilterPage(); };
    _search = new ISearchBar(sa, this);
    col->addWidget(_search);

    IFilterBarArgs fa;
    fa.onTap = [this](const Filter &f) {
        if (f.tag == QStringLiteral("type"))
            openCategoryDrop();
    };
    _filterBar = new IFilterBar(fa, this);
    col->addWidget(_filterBar);
    rebuildFilterBar();

    _listView = new MobileBulkEditProductListView(_logic, this);
    col->addWidget(_listView, 1);

    _bottom = new QWidget(this);
    col->addWidget(_bottom);
    rebuildBottomBar();
    connect(&_logic->currentSelectCount, &RxBase::changed, this, [this] { rebuildBottomBar(); });
    connect(&_logic->isSelectAll, &RxBase::changed, this, [this] { rebuildBottomBar(); });
    connect(_logic, &BaseController::rebuild, this, [this] {
        if (_listView && _listView->refresher())
            _listView->refresher()->reloadItems();
    });
}

MobileBulkEditProductPage::~MobileBulkEditProductPage()
{
    if (_logic)
        DI::remove<BulkEditProductLogic>();
}

void MobileBulkEditProductPage::rebuildFilterBar()
{
    if (!_logic || !_filterBar)
        return;
    Filter f;
    f.tag = QStringLiteral("type");
    const QString name = _logic->currentCategory() ? _logic->currentCategory()->name : QString();
    f.name = name.isEmpty() ? iTr(QStringLiteral("全部类别")) : SystemDefTrHelper::iTrCategoryName(name);
    f.iconStyle = IconStyle::triangle;
    _filterBar->setFilters({f});
}

void MobileBulkEditProductPage::rebuildBottomBar()
{
    if (!_logic)
        return;
    qDeleteAll(_bottom->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    delete _bottom->layout();
    auto *h = new QHBoxLayout(_bottom);
    h->setContentsMargins(16, 8, 16, 8);
    h->setSpacing(8);
    QPointer<BulkEditProductLogic> lp(_logic);
    _allBox = new ICheckBox({.selected = _logic->isSelectAll(), .iconSize = QSizeF(20, 20), .onTap = [lp](bool) {
                                 if (lp)
                                     lp->toggleSelectAll();
                             }},
                            _bottom);
    h->addWidget(_allBox);
    h->addWidget(new QLabel(iTr(QStringLiteral("全选")), _bottom));
    const int n = _logic->currentSelectCount();
    _count = new QLabel(iTr(QStringLiteral("已选")) + QString::number(n) + iTr(QStringLiteral("个")), _bottom);
    h->addWidget(_count);
    h->addStretch(1);
    ICustomButtonArgs recover;
    recover.text = iTr(QStringLiteral("启用"));
    TextStyleSet dim;
    dim.color = n > 0 ? IColors::c_text_title() : IColors::c_text_hint();
    recover.textStyleSet = dim;
    recover.backgroundColors = {QColor(Qt::white)};
    recover.borderColor = IColors::c_border_color();
    recover.width = 96;
    recover.height = 40;
    recover.enable = n > 0;
    recover.debounceMark = QStringLiteral("bulkRecover");
    recover.onTap = [lp] {
        if (lp)
            lp->recoverProducts();
    };
    _recover = new ICustomButton(recover, _bottom);
    ICustomButtonArgs stop = recover;
    stop.text = iTr(QStringLiteral("停用"));
    TextStyleSet white;
    white.color = QColor(Qt::white);
    stop.textStyleSet = white;
    stop.backgroundColors = {IColors::c_main_default()};
    stop.borderColor.reset();
    stop.debounceMark = QStringLiteral("bulkStop");
    stop.onTap = [lp] {
        if (lp)
            lp->stopProducts();
    };
    _stop = new ICustomButton(stop, _bottom);
    h->addWidget(_recover);
    h->addWidget(_stop);
}

void MobileBulkEditProductPage::goToFilterPage()
{
    if (!_logic)
        return;
    QPointer<BulkEditProductLogic> lp(_logic);
    CommonFilterView::show(
        _logic->filterLogic(),
        [lp] {
            if (lp)
                lp->onRefresh();
        },
        {FilterType::product});
}

void MobileBulkEditProductPage::openCategoryDrop()
{
    if (!_logic)
        return;
    FrameworkHooks::callHideKeyboard();
    QPointer<MobileBulkEditProductPage> self(this);
    MobileChooseCategoryDropView::show(
        _filterBar, _logic->currentCategory(), CategoryType::productType,
        [self](const ICategoryPtr &c) {
            if (self && self->_logic)
                self->_logic->setCategory(c);
        },
        [self] {
            if (self)
                self->rebuildFilterBar();
        });
}

void MobileBulkEditProductPage::scan()
{
    QPointer<MobileBulkEditProductPage> self(this);
    bulkScanCode(this, [self](const QString &code) {
        if (!self || !self->_logic)
            return;
        if (self->_searchController.setLabelText)
            self->_searchController.setLabelText(code);
        self->_logic->setMatch(code);
    });
}
