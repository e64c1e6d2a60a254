/*
 * Shows the phone's supplier list as a view over one SupplierListLogic, which is found in or put
 * into DI under a tag made from the page's origin. Rows flow one way: when the controller's items
 * change, syncRows copies those to show into _shown, and painting and taps both index that copy.
 * The cell turns a tap position into "center" or "more"; "more" opens the edit and delete menu,
 * while "center" picks the supplier and pops the page, in a choose mode only. The constructor
 * applies the mode before it builds widgets, because the title and the add button are decided
 * there once.
 */
#include "ui/pages/basic_material/supplier/mobile_supplier_list_page.h"

#include "ui/pages/basic_material/supplier/supplier_alerts.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "ui/component/text/i_common_text_view.h"
#include "common/i18n/i18n_text.h"

#include <QPainter>
#include <QVBoxLayout>

void MobileSupplierListCell::paint(QPainter &p, const QRect &rect, const SupplierListLogic &logic, const Company &c)
{
    p.fillRect(rect, Qt::white);
    // Text stops short of the icon, which starts 40 px from the right edge. In a row 375 wide,
    // right() is 374: the icon starts at 334, and the text ends at 326, or at 318 when the wider
    // "more" zone is kept free.
    const int right = showsMore(logic, c) ? kMoreWidth : 48;
    const QRect text = rect.adjusted(16, 0, -right, 0);
    const bool phone = showsPhone(c);
    // With a phone the 72 px row splits into a name band at 10 to 38 and a phone band at 40 to 62;
    // without one the name gets the full height.
    const QRect nameRect = phone ? QRect(text.left(), rect.top() + 10, text.width(), 28) : text;
    TextBlock::rowText(TextSet::normal(c.name, {.color = IColors::c_text_title()}), logic.match()).paint(p, QRectF(nameRect), true);
    if (phone) {
        const QRect line(text.left(), rect.top() + 40, text.width(), 22);
        p.drawPixmap(QRect(line.left(), line.center().y() - 8, 16, 16),
                     IImage::renderedSvg(QStringLiteral("icon_phone_prefix"), QSize(16, 16)));
        TextBlock::rowText(TextSet::normalSecondary(SupplierListLogic::shownPhone(c), {.color = IColors::c_text_black(Opa::p60)}),
                           logic.match())
            .paint(p, QRectF(line.adjusted(22, 0, 0, 0)), true);
    }
    // The check mark wins over the three dots. A companyId of 0 marks the "全部" row, since that
    // entry's id is 0 too.
    if (c.id == logic.companyId)
        p.drawPixmap(QRect(rect.right() - 40, rect.center().y() - 12, 24, 24),
                     IImage::renderedSvg(QStringLiteral("icon_check"), QSize(24, 24), IColors::c_main_default()));
    else if (showsMore(logic, c))
        p.drawPixmap(QRect(rect.right() - 40, rect.center().y() - 12, 24, 24),
                     IImage::renderedSvg(QStringLiteral("icon_3point_horizontal"), QSize(24, 24)));
    // Drawn on the row's last pixel line, inside rect, so the next row does not paint over it.
    p.fillRect(QRect(rect.left() + 16, rect.bottom(), rect.width() - 16, 1), IColors::c_line());
}

QString MobileSupplierListCell::tagAt(const QRect &rect, const QPoint &pos, const SupplierListLogic &logic, const Company &c)
{
    // The zone spans the full row height and begins where the text ends, so it is much wider than
    // the 24 px icon. pos has to be in the same coordinates as rect. At width 375 an x of 318 or
    // more is "more", and 317 is "center".
    if (showsMore(logic, c) && pos.x() >= rect.right() - kMoreWidth)
        return QStringLiteral("more");
    return QStringLiteral("center");
}

QString MobileSupplierListPage::tagFor(FromWhere where) { return where == FromWhere::none ? QString() : enumText(where); }

MobileSupplierListPage::MobileSupplierListPage(const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileSupplierListPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileSupplierListPage { background: white; }"));
    _tag = tagFor(arguments.where);
    _logic = DI::find<SupplierListLogic>(_tag); // one the tag already holds is reused
    if (!_logic)
        _logic = DI::put(new SupplierListLogic(supplierAlertPorts()), _tag);
    _logic->mayManage = true;
    // Must come before the title and the add button below: both depend on the mode fields set here
    // and are not rebuilt later.
    _logic->applyOrigin(arguments.where);
    _logic->companyId = 0;
    SupplierListLogic *logic = _logic;
    // The callbacks below hold this guarded pointer because the controller belongs to DI and can
    // be gone while the widgets still exist.
    QPointer<SupplierListLogic> lp(logic);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(logic->isSelectMode() ? QStringLiteral("选择供应商") : QStringLiteral("管理供应商"));
    if (logic->showsAddButton()) {
        _addItem = IImage::assetSvg(QStringLiteral("icon_add"), {.color = IColors::c_main_default(), .size = QSizeF(24, 24)});
        _addItem->setObjectName(QStringLiteral("addSupplier"));
        bar.tails = {NavBarItem{QStringLiteral("add"), _addItem}};
        bar.tailCallback = [lp](const QString &tag) {
            if (lp && tag == QStringLiteral("add"))
                lp->gotoEdit(SupplierListLogic::newSupplier());
        };
    }
    col->addWidget(IAppBar::navigationBar([this](const QString &) { back(); }, bar, this));

    ISearchBarArgs sa;
    sa.hintText = iTr(QStringLiteral("供应商名称/手机号"));
    // A reused controller may still hold a keyword, so the field starts with the text its rows
    // were asked for with.
    sa.text = logic->match();
    sa.margin = QMargins(16, 8, 16, 8);
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t);
    };
    _search = new ISearchBar(sa, this);
    col->addWidget(_search);

    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    // Has to stay the height that tapRow assumes for its row rectangle, or taps would be tested
    // against the wrong geometry.
    ra.itemExtent = MobileSupplierListCell::kHeight;
    ra.scrollController = &logic->scrollController;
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
            MobileSupplierListCell::paint(p, r, *_logic, _shown[i]);
    };
    ra.onItemTapAt = [this](int i, const QPoint &pos) { tapRow(i, pos); };
    _list = new ICommonRefresher(logic->refreshController, true, 0, std::move(ra), this);
    col->addWidget(_list, 1);
    connect(&logic->items, &RxBase::changed, this, &MobileSupplierListPage::syncRows);
    // A rebuild may come with another refreshController, so the list is given the current one
    // before it redraws.
    connect(logic, &BaseController::rebuild, this, [this] {
        if (!_logic)
            return;
        _list->setController(_logic->refreshController);
        _list->reloadItems();
    });
    // A reused controller may already hold rows, and no change signal would announce them.
    syncRows();
}

void MobileSupplierListPage::syncRows()
{
    if (!_logic)
        return;
    // Positions in _shown can differ from those in items: with items of ids 0, 7, 9 and isWithAll
    // false, index 0 is supplier 7. Row indexes from the list are therefore valid for _shown only.
    _shown.clear();
    for (const Company &c : _logic->items())
        if (_logic->isWithAll || c.id != 0)
            _shown << c;
    _list->setIndexPage(_logic->pageNum);
    _list->setItemCount(int(_shown.size()));
    _list->reloadItems();
}

void MobileSupplierListPage::tapRow(int index, const QPoint &pos)
{
    if (!_logic || index < 0 || index >= _shown.size())
        return;
    // The row is as wide as the viewport, not the page, so the "more" zone matches what was
    // painted. The page width serves only when there is no list view.
    const int w = _list->listView() ? _list->listView()->viewport()->width() : width();
    const QRect row(0, 0, w, MobileSupplierListCell::kHeight);
    onCellTap(_shown[index], index, MobileSupplierListCell::tagAt(row, pos, *_logic, _shown[index]));
}

void MobileSupplierListPage::onCellTap(const Company &company, int, const QString &tag)
{
    if (!_logic)
        return;
    if (tag == QStringLiteral("more")) {
        // Checked again here because this method is public and can be called with "more" for a row
        // that offers no actions.
        if (!MobileSupplierListCell::showsMore(*_logic, company))
            return;
        // The menu outlives this call, so it takes its own copy of the company and does not depend
        // on _shown, which a refresh may replace meanwhile.
        QPointer<SupplierListLogic> lp(_logic);
        ICommonSheetMenus::show(
            [lp, company](const TextSet &menu) {
                if (!lp)
                    return;
                if (menu.tag == QStringLiteral("edit"))
                    lp->gotoEdit(company);
                else if (menu.tag == QStringLiteral("delete"))
                    lp->deleteSupplier(company);
            },
            {TextSet::normal(iTr(QStringLiteral("编辑")), {.tag = QStringLiteral("edit")}),
             TextSet::normal(iTr(QStringLiteral("删除")), {.tag = QStringLiteral("delete"), .color = IColors::c_text_red()})});
        return;
    }
    // In manage mode a tap outside the "more" zone ends here without effect.
    if (!_logic->isSelectMode())
        return;
    // The controller's onSelectItem runs first, while the page is still open; the pop then
    // delivers the same supplier as the page's result.
    _logic->pick(company);
    IRouter::pop(PopArguments::make(std::make_shared<CompanySendPop>(company)));
}

void MobileSupplierListPage::back()
{
    DI::remove<SupplierListLogic>(QString());
    IRouter::pop();
}
