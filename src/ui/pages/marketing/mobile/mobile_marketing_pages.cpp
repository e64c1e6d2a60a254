/*
 * Builds the phone's marketing screens: the activity list, one activity's detail, the weekday
 * sheet and the activity editor. The pages read activities from their controllers and send taps
 * and typed text back to them; when a watched value changes, the detail and the editor rebuild
 * their whole content instead of patching it. The editor also keeps a snapshot of the state it
 * last laid out, so that typing in a field does not replace that field under the user. Callbacks
 * hold QPointers, since a menu, a picker or a sheet can answer after its page or controller has
 * gone.
 */
#include "ui/pages/marketing/mobile/mobile_marketing_pages.h"
#include "ui/component/text/highlight_text.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/common/common_product_items_view.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/marketing/common/marketing_edit_logic.h"
#include "ui/pages/marketing/common/marketing_widgets.h"
#include "ui/pages/marketing/common/marketing_ports.h"
#include "ui/pages/marketing/common/marketing_page_steps.h"
#include "ui/pages/marketing/common/marketing_status_bar_view.h"
#include "ui/pages/marketing/common/marketing_texts.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A section's title, inset as the rows under it.
QLabel *mobileMarketingSectionTitle(const QString &text, QWidget *parent)
{
    QLabel *l = marketingLabel(iTr(text), 16, parent, IColors::c_text_title(), true);
    l->setContentsMargins(16, 0, 16, 0);
    return l;
}

// The style sheet selects by object name, so the white stays on this widget and is not inherited
// by its children. A plain QWidget paints a style sheet background only with WA_StyledBackground
// set. Renaming the widget later would make the selector miss it.
QWidget *mobileMarketingWhite(QWidget *parent, const QString &name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(name));
    return w;
}

// Each entry pairs a label with a tag, and chosen receives the tag whichever way the menu is
// shown. A showMenu port takes over completely and gets the labels untranslated; without one, the
// labels are translated here and the sheet is opened.
void mobileMarketingMenu(const MarketingPorts &ports, const QList<QPair<QString, QString>> &entries,
                         std::function<void(const QString &)> chosen)
{
    if (ports.showMenu) {
        ports.showMenu(entries, std::move(chosen));
        return;
    }
    QList<TextSet> menus;
    for (const auto &e : entries) {
        TextSetArgs a;
        a.tag = e.second;
        if (e.second == QLatin1String("end"))
            a.color = IColors::c_text_red();
        menus << TextSet::normal(iTr(e.first), a);
    }
    ICommonSheetMenus::show([chosen](const TextSet &menu) { chosen(menu.tag); }, menus);
}

double mobileMarketingNumber(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

// A goods row of the activity's goods table, one of each; editable rows can be deleted.
BillProductItem mobileMarketingGoodsRow(int64_t id, const QString &name, const QString &picture, const QString &unit,
                                        const QString &spec, const QString &barCode, bool editable)
{
    // Prices are left for the caller to fill in, because the detail and the editor take them from
    // different fields. The one editable flag sets both the edit and the delete right of the row.
    BillProductItem it;
    it.product_id = id;
    it.product_name = name;
    it.picture = picture;
    it.unit_name = unit;
    it.qty = 1;
    it.product_spec = spec;
    it.bar_code = barCode;
    it.enable_edit = editable;
    it.enable_delete = editable;
    return it;
}

} // namespace

// ---- list ----

bool MobileMarketingListCell::hasMore(const Marketing &m)
{
    // Must agree with menuEntries: the dots are drawn and tappable just when that list has an
    // entry. In status 3 only the add right counts, since copying is the single choice there; in
    // other statuses either the end or the modify right is enough.
    if (m.activity_base.status == 3)
        return AuthMarketing::add();
    return AuthMarketing::end() || AuthMarketing::modify();
}

// Status 3 offers copying alone. Other statuses put editing before ending, each behind its own
// right, so the result is empty for a user who holds neither.
QList<QPair<QString, QString>> MobileMarketingListCell::menuEntries(const Marketing &m)
{
    QList<QPair<QString, QString>> out;
    if (m.activity_base.status == 3) {
        if (AuthMarketing::add())
            out.append({QStringLiteral("复制"), QStringLiteral("copy")});
        return out;
    }
    if (AuthMarketing::modify())
        out.append({QStringLiteral("编辑"), QStringLiteral("edit")});
    if (AuthMarketing::end())
        out.append({QStringLiteral("结束"), QStringLiteral("end")});
    return out;
}

// Covers the right end of the row's lower half. As QRect::right() is left + width - 1, a 375 by 80
// row at the origin gives x = 374 - 40 = 334, y = 40, width 32 and height 40 - 4 = 36.
QRect MobileMarketingListCell::moreRect(const QRect &row) { return QRect(row.right() - 40, row.top() + row.height() / 2, 32, row.height() / 2 - 4); }

// Without a controller, or with an index outside the items, the row comes back with its index but
// no data and no cells. Callers must therefore test data before casting it.
HDCommonListCell MobileMarketingListCell::row(TabMarketingLogic *logic, int index, std::function<void(const Marketing &, const QString &)> onTap)
{
    HDCommonListCell row;
    row.index = index;
    if (!logic || index < 0 || index >= logic->items().size())
        return row;
    // A copy, not a reference: the painter and the tap callback below outlive this call, and the
    // controller's list may change in the meantime.
    const MarketingListItem m = logic->items()[index];
    row.data = m;
    const QString match = logic->keyword;
    const bool more = hasMore(m);
    CommonListItem one;
    one.flex = 1;
    const ActivityBase b = m.activity_base;
    // The whole row is one stretched cell that paints itself: name and type in the upper half,
    // dates and the dots in the lower. It captures just the values it draws, and save and restore
    // keep its font and pen from leaking into whatever is painted next.
    one.cellView = [b, match, more](QPainter &p, const QRect &r) {
        p.save();
        const QRect top(r.left(), r.top(), r.width(), r.height() / 2);
        const QRect bottom(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2);
        p.setFont(marketingFont(16));
        const QString type = MarketingTexts::typeText(b.type);
        // The type is measured first and the name gets what is left, so a long name cannot run
        // under it. With a type 32 pixels wide in a 300 pixel cell, the name has 300 - (32 + 12) =
        // 256.
        const int typeWidth = p.fontMetrics().horizontalAdvance(type) + 12;
        // The search text in the main colour.
        paintHighlightedText(p, QRect(top.left(), top.top(), top.width() - typeWidth, top.height()), b.name, match,
                             IColors::c_text_title());
        p.setPen(IColors::c_text_title());
        p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, type);
        p.setFont(marketingFont(13));
        p.setPen(IColors::c_text_hint());
        p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, MarketingTexts::shortDatesText(b));
        if (more) {
            // Rendered at the first row that needs the dots and shared by the later ones, so
            // painting does not render the SVG again for each row.
            static const QPixmap dots = IImage::renderedSvg(QStringLiteral("icon_3point_horizontal"), QSize(20, 20));
            const QRect mr(bottom.right() - 24, bottom.center().y() - 10, 20, 20);
            p.drawPixmap(mr, dots);
        }
        p.restore();
    };
    row.items = {one};
    // Passes on the captured activity, not the one at this index by then, and reports the tap as
    // "cell". Taps on the dots are picked out by the list page's onCellTap.
    row.onTap = [m, onTap](const std::any &, int) {
        if (onTap)
            onTap(m, QStringLiteral("cell"));
    };
    return row;
}

// The controller must not be null here: its ports, search controller and texts are read straight
// away. The guarded pointers below are only for callbacks that run later.
MobileMarketingListPage::MobileMarketingListPage(TabMarketingLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("MobileMarketingListPage"));
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    QPointer<TabMarketingLogic> lp(_logic);
    QPointer<MobileMarketingListPage> self(this);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("营销"));
    nav.backgroundColor = IColors::c_background();
    nav.leadCallback = [pop = _logic->ports().pop](const QString &) { pop(std::nullopt); };
    // The add right is read once, while the page is being built. Without it there is no button and
    // _add is not set here.
    if (AuthMarketing::add()) {
        ICustomButtonArgs a;
        a.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.iconSize = QSizeF(22, 22)});
        a.backgroundColors = {Qt::transparent};
        a.borderColor = QColor(Qt::transparent);
        a.width = 36;
        a.height = 36;
        a.onTap = [lp] {
            if (lp)
                lp->jumperAddPage();
        };
        _add = new ICustomButton(a);
        _add->setObjectName(QStringLiteral("add"));
        nav.tails = {_add};
        // The bar takes the tap on its tail item (the item itself is drawn only).
        nav.tailCallback = [onTap = a.onTap](const QString &) { onTap(); };
    }
    col->addWidget(navigationBar(nav));
    ISearchBarArgs sa;
    sa.controller = &_logic->searchBarController;
    sa.hintText = iTr(QStringLiteral("活动名称"));
    sa.text = _logic->keyword;
    sa.labelText = _logic->searchLabelText;
    // Typing and submitting go to different controller calls, both with the outer spaces removed,
    // so a keyword of blanks arrives as an empty one.
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t.trimmed());
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t.trimmed(), true);
    };
    // The label text is emptied before the refresh, so that the refresh already finds it cleared.
    sa.onLabelCleared = [lp] {
        if (!lp)
            return;
        lp->searchLabelText.clear();
        lp->onRefresh();
    };
    auto *search = new ISearchBar(sa, this);
    search->setObjectName(QStringLiteral("marketingSearch"));
    auto *searchBox = mobileMarketingWhite(this, QStringLiteral("mobileMarketingSearchRow"));
    auto *sr = new QHBoxLayout(searchBox);
    sr->setContentsMargins(12, 8, 12, 8);
    sr->addWidget(search);
    col->addWidget(searchBox);
    col->addWidget(new HDMarketingStatusBarView(
        _logic, [lp](int status, int index) {
            if (lp)
                lp->toChangeType(status, index);
        },
        this));
    _list = CommonListDetailView::forList(
        _logic.data(),
        [lp, self](int i) {
            HDCommonListCell row = MobileMarketingListCell::row(lp, i, [self, i](const Marketing &m, const QString &what) {
                if (!self)
                    return;
                if (what == QLatin1String("more"))
                    self->openMenu(m);
                else if (self->logic())
                    self->logic()->goToDetail(MarketingListItem(m), i, true);
            });
            // The order of the test matters: a row for a bad index has no data, and any_cast would
            // throw on it. The cast type must stay the exact type that row() stores,
            // MarketingListItem.
            const bool more = row.data.has_value() && MobileMarketingListCell::hasMore(std::any_cast<MarketingListItem>(row.data));
            if (more) {
                const MarketingListItem m = std::any_cast<MarketingListItem>(row.data);
                // Returns true just when the menu was opened. Rows without any menu entry do not
                // get this handler at all.
                row.onCellTap = [self, m](int, const QPoint &pos, const QPoint &) {
                    if (!self || !self->list() || !self->list()->currentList())
                        return false;
                    // The width is read at the tap, so the hit area follows a resized list. It is
                    // larger than the drawn icon: in a list 375 wide it starts at x = 311, and it
                    // reaches 8 pixels above the middle of the row.
                    const int width = self->list()->currentList()->width();
                    // The more icon: the right end of the second line.
                    if (pos.x() < width - 64 || pos.y() < MobileMarketingListCell::kHeight / 2 - 8)
                        return false;
                    self->openMenu(m);
                    return true;
                };
            }
            return row;
        },
        {.rowHeight = double(MobileMarketingListCell::kHeight), .splitRowHeight = double(MobileMarketingListCell::kHeight)}, this);
    col->addWidget(_list, 1);
}

// The entries are worked out anew when the menu opens, so the rights that count are those of this
// moment; if none is left, no empty menu appears.
void MobileMarketingListPage::openMenu(const Marketing &m)
{
    const QList<QPair<QString, QString>> entries = MobileMarketingListCell::menuEntries(m);
    if (entries.isEmpty())
        return;
    QPointer<TabMarketingLogic> lp(_logic);
    // The menu answers later, so the callback keeps its own copy of the activity and acts on the
    // one that was tapped, even if the list has changed. An unknown tag does nothing.
    mobileMarketingMenu(_logic->ports(), entries, [lp, m](const QString &tag) {
        if (!lp)
            return;
        if (tag == QLatin1String("copy"))
            lp->jumperCopyPage(m);
        else if (tag == QLatin1String("edit"))
            lp->jumperEditPage(Operation::modify, m);
        else if (tag == QLatin1String("end"))
            lp->toFinishActivity(m);
    });
}

// ---- detail ----

MobileMarketingDetailPage::MobileMarketingDetailPage(TabMarketingLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("MobileMarketingDetailPage"));
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    NavigationBarOptions nav;
    nav.backgroundColor = IColors::c_background();
    // The label is kept because it lives in the navigation bar, outside the content that rebuild()
    // replaces; rebuild() only gives it a new text.
    _title = marketingLabel(MarketingTexts::typeText(_logic->marketing().activity_base.type), 18, nullptr, IColors::c_text_title(), true);
    _title->setAlignment(Qt::AlignCenter);
    nav.title = _title;
    QPointer<TabMarketingLogic> lp(_logic);
    // The page is popped first and the detail closed afterwards. The controller is tested after
    // the pop because popping may have destroyed it, while pop itself is a copy held by the
    // callback.
    nav.leadCallback = [lp, pop = _logic->ports().pop](const QString &) {
        pop(std::nullopt);
        if (lp)
            lp->closeDetail();
    };
    _col->addWidget(navigationBar(nav));
    // Needs _col and _title to exist already, as rebuild() writes to both.
    rebuild();
    // Watches the activity, the loading flag and the goods, so a change of one of them replaces
    // the content.
    new RebuildLater(this, {&_logic->marketing, &_logic->detailLoading, &_logic->activityProducts}, [this] { rebuild(); });
}

// Makes the content from scratch out of the controller's present values: the loading view alone,
// or a scrolling panel with a fixed action bar below it. Pointers to widgets inside the old
// content are invalid after this.
void MobileMarketingDetailPage::rebuild()
{
    // The old content is hidden at once but deleted later, since one of its own buttons may still
    // be inside the tap that led here. Taking it out of the layout first keeps the old and the new
    // from sharing the space.
    if (_content) {
        _col->removeWidget(_content);
        _content->hide();
        _content->deleteLater();
    }
    // The bar is a child of the content just dropped. Clearing the pointer lets buttonTexts()
    // answer with an empty list during loading instead of reaching into a deleted widget.
    _bottom = nullptr;
    const Marketing m = _logic->marketing();
    const ActivityBase b = m.activity_base;
    _title->setText(MarketingTexts::typeText(b.type));
    _content = new QWidget(this);
    auto *col = new QVBoxLayout(_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // While loading, neither the terms nor the action bar is made, so no action can be started on
    // an activity that is still being fetched.
    if (_logic->detailLoading()) {
        QWidget *loading = ICommonRefresher::loadingItem(_content);
        loading->setObjectName(QStringLiteral("marketingDetailLoading"));
        col->addWidget(loading, 1);
        _col->addWidget(_content, 1);
        return;
    }
    auto *scroll = new QScrollArea(_content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because the scroll area takes ownership in setWidget below.
    auto *panel = mobileMarketingWhite(nullptr, QStringLiteral("mobileMarketingPanel"));
    auto *pcol = new QVBoxLayout(panel);
    pcol->setContentsMargins(0, 0, 0, 12);
    pcol->setSpacing(10);
    // Type 1 gets the red tints for the header, name and pills, and every other type the blue
    // ones.
    const bool discount = b.type == 1;
    auto *header = new QWidget(panel);
    header->setObjectName(QStringLiteral("mobileMarketingHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The tint fades from the top edge into white at 60 percent of the header's height, so the
    // header runs into the white panel without an edge.
    header->setStyleSheet(QStringLiteral("#mobileMarketingHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                                         "stop:0.6 white, stop:1 white); }")
                              .arg(discount ? QStringLiteral("#FFE5E3") : QStringLiteral("#D9F1FF")));
    auto *hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(16, 16, 16, 12);
    hcol->setSpacing(10);
    hcol->addWidget(marketingLabel(b.name, 24, header, discount ? QColor(0x6D, 0x1E, 0x18) : QColor(0x18, 0x38, 0x6D)));
    auto *pills = new MarketingPillFlow(MarketingTexts::pills(m), discount ? QColor(0xFF7568) : QColor(0x48BBFE), 18, header);
    pills->setObjectName(QStringLiteral("mobileMarketingPills"));
    // The texts are stored on the widget as well, because shownTexts() reads QLabels and takes the
    // pills from this property.
    pills->setProperty("pills", MarketingTexts::pills(m));
    hcol->addWidget(pills);
    pcol->addWidget(header);
    const QList<QPair<QString, QString>> terms = {
        {QStringLiteral("适用顾客："), MarketingTexts::scopeText(b.customer_scope_type)},
        {QStringLiteral("日期："), MarketingTexts::phoneDatesText(b)},
        {QStringLiteral("时间段："), MarketingTexts::timesText(b)},
        {QStringLiteral("活动状态："), MarketingTexts::detailStatusText(b.status)},
    };
    for (const auto &t : terms) {
        auto *row = new QHBoxLayout();
        row->setContentsMargins(16, 0, 16, 0);
        // The names are translated here, whereas the values arrive as finished texts. The fixed
        // width lines the values up in one column, and a long value wraps within its own part.
        QLabel *label = marketingLabel(iTr(t.first), 15, panel, IColors::c_text_read_only());
        label->setFixedWidth(130);
        row->addWidget(label);
        QLabel *value = marketingLabel(t.second, 15, panel);
        value->setWordWrap(true);
        row->addWidget(value, 1);
        pcol->addLayout(row);
    }
    auto *line = new QWidget(panel);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette lpal = line->palette();
    lpal.setColor(QPalette::Window, IColors::c_line());
    line->setPalette(lpal);
    pcol->addWidget(line);
    // With no goods the table is left out altogether, which is why goodsView() can be null on a
    // fully loaded page.
    const QList<ProductTransItem> goods = _logic->activityProducts();
    if (!goods.isEmpty()) {
        QList<BillProductItem> items;
        for (const ProductTransItem &g : goods) {
            // Passing false makes the row read-only; goods are changed in the editor alone. The
            // lowest first price serves as both price and amount, and the minimum and maximum of
            // both price levels are passed along with it.
            BillProductItem it = mobileMarketingGoodsRow(g.id, g.name, g.picture1, g.unit_name, g.product_spec, g.bar_code, false);
            it.oprc = g.min_custom_prc1;
            it.amt = g.min_custom_prc1;
            it.prc_digit = _logic->priceDigit;
            it.min_custom_prc1 = g.min_custom_prc1;
            it.max_custom_prc1 = g.max_custom_prc1;
            it.min_custom_prc2 = g.min_custom_prc2;
            it.max_custom_prc2 = g.max_custom_prc2;
            items << it;
        }
        auto *table = new CommonProductItemsView(BillType::marketing, items, QStringLiteral("z"), {}, 2, panel);
        table->setObjectName(QStringLiteral("mobileMarketingGoods"));
        pcol->addWidget(table);
    }
    pcol->addStretch();
    scroll->setWidget(panel);
    col->addWidget(scroll, 1);
    // The bar belongs to the content and not to the scrolling panel, so the actions stay in view
    // however long the goods table is.
    _bottom = mobileMarketingWhite(_content, QStringLiteral("mobileMarketingBottom"));
    // setStyleSheet replaces the sheet the helper has set, so the white background must be
    // repeated along with the top line.
    _bottom->setStyleSheet(QStringLiteral("#mobileMarketingBottom { background: white; border-top: 1px solid %1; }")
                               .arg(IColors::c_line().name()));
    auto *brow = new QHBoxLayout(_bottom);
    brow->setContentsMargins(16, 10, 16, 10);
    brow->addStretch();
    QPointer<TabMarketingLogic> lp(_logic);
    // The untranslated action text is the key throughout: it decides the red style, names the
    // button and selects the action to run. iTr is applied just to the caption, so translating
    // earlier would break the comparisons.
    const QStringList actions = marketingDetailActions(m);
    for (int i = 0; i < actions.size(); ++i) {
        if (i > 0)
            brow->addSpacing(16);
        const QString text = actions[i];
        const bool red = text == QStringLiteral("结束");
        ICustomButtonArgs a;
        a.text = iTr(text);
        a.backgroundColors = {red ? IColors::c_white() : IColors::c_main_default()};
        a.borderColor = red ? IColors::c_text_red() : IColors::c_main_default();
        a.textStyleSet = TextSet::normal(QString(), {.color = red ? IColors::c_text_red() : IColors::c_text_white()});
        a.width = 124;
        a.height = 40;
        // The button acts on the activity this content was built from. A newer value brings a
        // rebuild and with it new buttons holding the newer copy.
        a.onTap = [lp, m, text] { marketingRunDetailAction(lp, m, text); };
        auto *button = new ICustomButton(a, _bottom);
        button->setObjectName(text);
        brow->addWidget(button);
    }
    _bottom->setProperty("actions", actions);
    col->addWidget(_bottom);
    _col->addWidget(_content, 1);
}

// Relies on the object name given in the loading branch of rebuild(); the two strings must stay
// the same.
bool MobileMarketingDetailPage::isLoadingShown() const
{
    return _content && _content->findChild<QWidget *>(QStringLiteral("marketingDetailLoading")) != nullptr;
}

// Null before any content exists, during loading and for an activity without goods, so callers
// must test the result.
QWidget *MobileMarketingDetailPage::goodsView() const
{
    return _content ? _content->findChild<QWidget *>(QStringLiteral("mobileMarketingGoods")) : nullptr;
}

// Gathers the text of each label at any depth of the content, then the pills. The title is not
// among them, because it sits in the navigation bar.
QStringList MobileMarketingDetailPage::shownTexts() const
{
    QStringList out;
    if (!_content)
        return out;
    for (const QLabel *l : _content->findChildren<QLabel *>())
        out << l->text();
    if (auto *pills = _content->findChild<QWidget *>(QStringLiteral("mobileMarketingPills")))
        out << pills->property("pills").toStringList();
    return out;
}

// Gives the untranslated keys in the order of the buttons, and an empty list while the activity is
// loading.
QStringList MobileMarketingDetailPage::buttonTexts() const { return _bottom ? _bottom->property("actions").toStringList() : QStringList(); }

// ---- week sheet ----

MobileSelectWeekView::MobileSelectWeekView(QList<int> days, Done done, QWidget *parent)
    : QWidget(parent), _days(std::move(days)), _done(std::move(done))
{
    // The sheet works on its own copy of the days, so the caller's list is untouched until
    // confirm() hands over the result.
    setObjectName(QStringLiteral("MobileSelectWeekView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileSelectWeekView { background: white; border-top-left-radius: 12px; border-top-right-radius: 12px; }"));
    setFixedHeight(480);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *head = new QHBoxLayout();
    head->setContentsMargins(16, 8, 16, 8);
    QPointer<MobileSelectWeekView> self(this);
    // Both head buttons are made here and differ in colour, name and action. Their taps go through
    // the guarded pointer because they may run when the sheet is already on its way out.
    auto button = [this, self](const QString &text, const QString &name, bool main, std::function<void()> tap) {
        ICustomButtonArgs a;
        a.text = iTr(text);
        a.backgroundColors = {Qt::transparent};
        a.borderColor = QColor(Qt::transparent);
        a.textStyleSet = TextSet::normal(QString(), {.color = main ? IColors::c_main_default() : IColors::c_text_read_only()});
        a.height = 40;
        a.padding = QMargins(8, 0, 8, 0);
        a.onTap = std::move(tap);
        auto *b = new ICustomButton(a, this);
        b->setObjectName(name);
        return b;
    };
    head->addWidget(button(QStringLiteral("取消"), QStringLiteral("weekCancel"), false, [self] {
        if (self)
            self->cancel();
    }));
    QLabel *title = marketingLabel(iTr(QStringLiteral("重复")), 17, this, IColors::c_text_title(), true);
    title->setAlignment(Qt::AlignCenter);
    head->addWidget(title, 1);
    head->addWidget(button(QStringLiteral("确定"), QStringLiteral("weekConfirm"), true, [self] {
        if (self)
            self->confirm();
    }));
    col->addLayout(head);
    // The days have a layout of their own, so rebuild() can empty it without touching the head
    // above or the stretch below.
    _rows = new QVBoxLayout();
    _rows->setSpacing(0);
    col->addLayout(_rows);
    col->addStretch();
    rebuild();
}

void MobileSelectWeekView::rebuild()
{
    // takeAt gives up the layout's ownership, so each item is deleted here, and its widget
    // separately, since deleting the item does not delete the widget. The loop ends when takeAt
    // returns null on the empty layout.
    while (QLayoutItem *item = _rows->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QStringList names = IDateTime::chineseWeekNames();
    QPointer<MobileSelectWeekView> self(this);
    // Days run from 1 to 7 while the names are indexed from 0, so day 1 takes the first name.
    // value() yields an empty title, not a failed assertion, if the list should be shorter.
    for (int d = 1; d <= 7; ++d) {
        ICheckCellArgs a;
        a.title = names.value(d - 1);
        a.selected = _days.contains(d);
        a.iconStyle = CheckIconStyle::square;
        a.padding = QMargins(16, 12, 16, 12);
        // The cell's own new state is ignored: _days decides what is selected, and the rebuilt
        // cells are drawn from it.
        a.onTap = [self, d](bool) {
            if (self)
                self->toggle(d);
        };
        auto *cell = new ICheckCell(a, this);
        cell->setObjectName(QStringLiteral("weekDay%1").arg(d));
        _rows->addWidget(cell);
        // A separator line under each day, aligned with the row's text.
        auto *line = new ILineSolid({.lineSet = LineSet{16, 16}}, this);
        line->setObjectName(QStringLiteral("weekDayLine%1").arg(d));
        _rows->addWidget(line);
    }
}

// Removing takes out every occurrence, so a day given twice by the caller still goes off with one
// tap. Added days go to the end, which leaves the list unsorted until confirm().
void MobileSelectWeekView::toggle(int day)
{
    if (_days.contains(day))
        _days.removeAll(day);
    else
        _days.append(day);
    // Waits for the event loop, since the rebuild drops the very cell whose tap is still running.
    // With the sheet as context object, the call is cancelled if the sheet is destroyed first.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

// Days picked as 5, 1, 3 are handed over as 1, 3, 5. An empty choice is passed on like any other,
// so the receiver must cope with no days.
void MobileSelectWeekView::confirm()
{
    std::sort(_days.begin(), _days.end());
    // The days and the callback are copied to locals, and the pop is static, so nothing after the
    // callback starts depends on this sheet's members.
    const QList<int> days = _days;
    Done done = _done;
    if (done)
        done(days);
    IRouter::pop();
}

// Closes without calling the callback, which is how the changed days are dropped.
void MobileSelectWeekView::cancel() { IRouter::pop(); }

Route *MobileSelectWeekView::show(const QList<int> &days, Done done)
{
    return iShowCommonSheet(new MobileSelectWeekView(days, std::move(done)));
}

// ---- editor ----

MobileMarketingEditPage::MobileMarketingEditPage(MarketingEditLogic *logic, const SendArguments &arguments, QWidget *parent)
    : BaseStateful(parent)
{
    // Made before anything else because quietly() and scheduleRebuild() use it. A requested
    // rebuild is skipped when the content already shows the present state, so a change that has
    // been undone or already laid out costs nothing.
    _rebuildLater = new RebuildLater(this, [this] {
        if (state() != _shownState)
            rebuild();
    });
    QVBoxLayout *col = nullptr;
    NavigationBarOptions nav;
    // This call fills in the column, the title label and the bar options, which start out empty
    // and are used below. _logic is set from it too, so the guarded copy may only be made
    // afterwards.
    _logic = marketingEditPageStart(logic, this, QStringLiteral("MobileMarketingEditPage"), QStringLiteral("#E4F0F5"), arguments, col, _title,
                                    nav);
    QPointer<MarketingEditLogic> lp(_logic);
    ICustomButtonArgs sa;
    sa.text = iTr(QStringLiteral("保存"));
    sa.backgroundColors = {Qt::transparent};
    sa.borderColor = QColor(Qt::transparent);
    sa.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()});
    sa.height = 36;
    sa.padding = QMargins(8, 0, 8, 0);
    sa.onTap = [lp] {
        if (lp)
            lp->toSave();
    };
    _save = new ICustomButton(sa);
    _save->setObjectName(QStringLiteral("save"));
    nav.tails = {_save};
    // As with the add button on the list, the bar handles the tap on its tail, so the same action
    // is given to it.
    nav.tailCallback = [onTap = sa.onTap](const QString &) { onTap(); };
    col->addWidget(navigationBar(nav));
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    col->addWidget(_scroll, 1);
    rebuild();
    // The title follows every change, but a quiet one schedules no rebuild. Connecting after the
    // first rebuild() means that the first layout finds no listener of this page.
    connect(&_logic->marketing, &RxBase::changed, this, [this] {
        _title->setText(marketingEditTitle(_logic));
        if (!_quiet)
            scheduleRebuild();
    });
    // The chooser may be absent. The chosen goods are not part of the activity value watched
    // above, so confirming them needs its own connection.
    if (_logic->chooser())
        connect(&_logic->chooser()->confirmedProducts, &RxBase::changed, this, [this] { scheduleRebuild(); });
}

QString MobileMarketingEditPage::titleText() const { return _title->text(); }

// Searches only inside the scrolled content, so the save button in the bar is not found here. The
// result is valid until the next rebuild, which replaces those widgets.
QWidget *MobileMarketingEditPage::findNamed(const QString &name) const
{
    return _scroll->widget() ? _scroll->widget()->findChild<QWidget *>(name) : nullptr;
}

// Only the arrow rows carry the "shown" property; for another widget, or a name that is not there,
// the result is an empty string.
QString MobileMarketingEditPage::rowText(const QString &name) const
{
    QWidget *row = findNamed(name);
    return row ? row->property("shown").toString() : QString();
}

// Reduces what the layout depends on to one string for comparison: the activity as JSON, the
// warning flags of each rule and the number of chosen goods. A value that newly affects the layout
// must be added here, or changing it alone will not bring a rebuild.
QString MobileMarketingEditPage::state() const
{
    const Marketing &m = _logic->marketing();
    QString flags;
    // Each rule adds three digits, so a rule with only reduce_amt_warn set contributes "010". That
    // makes a warning that appears or disappears count as a change by itself.
    for (const ActivityFullDiscRules &r : m.activity_full_disc_rules)
        flags += QString::number(int(r.full_amt_warn)) + QString::number(int(r.reduce_amt_warn)) + QString::number(int(r.reduce_over_full_warn));
    return QString::fromStdString(m.toJson().dump()) + flags + QString::number(_logic->chosenItems().size());
}

// For changes that come from a field the user is typing in. A rebuild would destroy that field
// along with its focus and cursor, and the field already shows the new text, so the controller is
// updated without one.
void MobileMarketingEditPage::quietly(const std::function<void()> &change)
{
    // Has to be worked out before the change. Only if the content matched the controller until now
    // may the snapshot move on with it; if a rebuild is pending or something else differs, the old
    // snapshot stays, so that the due rebuild is not skipped.
    const bool inStep = !_rebuildLater->isPending() && state() == _shownState;
    _quiet = true;
    change();
    _quiet = false;
    if (inStep)
        _shownState = state();
}

void MobileMarketingEditPage::scheduleRebuild() { _rebuildLater->request(); }

// Days 1, 3 and 5 are stored as "1, 3, 5" with repeat type 2. All seven give type 1, which the
// repeat row shows as every day; an empty choice gives an empty text and type 2.
void MobileMarketingEditPage::weekChosen(const QList<int> &days)
{
    QStringList parts;
    for (int d : days)
        parts << QString::number(d);
    _logic->toChangeWeekDays(parts.join(QStringLiteral(", ")));
    _logic->toChangeRepeatType(days.size() == 7 ? 1 : 2);
}

// The tags must match, letter for letter, those in the scope menu built in rebuild(). Any other
// tag leaves the scope as it was.
void MobileMarketingEditPage::scopeChosen(const QString &tag)
{
    if (tag == QLatin1String("all"))
        _logic->toChangeCustomerScope(1);
    else if (tag == QLatin1String("memeber"))
        _logic->toChangeCustomerScope(2);
}

// Lays the whole form out again from the controller. Since all fields are replaced, it should be
// reached through scheduleRebuild() or the constructor, and not from inside a field's callback.
void MobileMarketingEditPage::rebuild()
{
    // Laying out the rules numbers them, as on the desktop.
    _quiet = true;
    // Numbering can change the activity and so fire the changed signal; with _quiet set, that does
    // not ask for another rebuild while this one is running.
    _logic->numberRules();
    _quiet = false;
    // Taken after the numbering. An earlier snapshot would differ from the numbered rules, and the
    // next request would rebuild a form that is already up to date.
    _shownState = state();
    const Marketing m = _logic->marketing();
    const ActivityBase b = m.activity_base;
    // In this mode the repeat and time rows and the button for adding a rule are left out; the
    // name, scope, dates, discount or amounts, and goods are still laid out.
    const bool onlyEdit = _logic->operation == Operation::onlyEditNoSave;
    QPointer<MobileMarketingEditPage> self(this);
    QPointer<MarketingEditLogic> lp(_logic);
    auto *content = new QWidget();
    // The sections stand on the app's background; the gaps between them are the dividers.
    IWidgetUtil::fillBackground(content, IColors::c_background());
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    // Makes one row that opens a chooser. The title is translated here, but the shown text must
    // come ready for display; it is also kept as a property for rowText().
    auto arrow = [content](const QString &title, const QString &shown, const QString &name, std::function<void()> tap) {
        IArrowChooseCellArgs a;
        a.title = iTr(title);
        a.content = shown;
        a.onTap = std::move(tap);
        a.radius = 0;
        auto *cell = new IArrowChooseCell(a, content);
        cell->setObjectName(name);
        cell->setProperty("shown", shown);
        return cell;
    };
    // 基本信息
    auto *basic = mobileMarketingWhite(content, QStringLiteral("mobileMarketingBasic"));
    auto *bcol = new QVBoxLayout(basic);
    bcol->setContentsMargins(0, 8, 0, 8);
    bcol->addWidget(mobileMarketingSectionTitle(QStringLiteral("基本信息"), basic));
    INormalInputCellArgs na;
    na.title = iTr(QStringLiteral("活动名称"));
    na.showRedStar = true;
    na.maxLength = 50;
    na.text = b.name;
    na.textAlign = Qt::AlignRight;
    // Goes through quietly() so that the name field survives its own typing. The inner lambda
    // needs no test of its own, because quietly() runs it at once.
    na.textDidChange = [self](const QString &t) {
        if (self)
            self->quietly([self, t] { self->_logic->toChangeName(t); });
    };
    auto *name = new INormalInputCell(na, basic);
    name->setObjectName(QStringLiteral("marketingName"));
    bcol->addWidget(name);
    // Any scope other than 2 is shown as 1, so an unset value of 0 reads as all customers. This
    // affects the display alone and does not write to the activity.
    bcol->addWidget(arrow(QStringLiteral("适用顾客"), MarketingTexts::scopeText(b.customer_scope_type == 2 ? 2 : 1),
                          QStringLiteral("marketingScope"), [self] {
                              if (!self)
                                  return;
                              mobileMarketingMenu(self->_logic->ports(),
                                                  {{QStringLiteral("全部顾客"), QStringLiteral("all")}, {QStringLiteral("店铺会员"), QStringLiteral("memeber")}},
                                                  [self](const QString &tag) {
                                                      if (self)
                                                          self->scopeChosen(tag);
                                                  });
                          }));
    col->addWidget(basic);
    // 活动时间
    auto *time = mobileMarketingWhite(content, QStringLiteral("mobileMarketingTime"));
    auto *tcol = new QVBoxLayout(time);
    tcol->setContentsMargins(0, 8, 0, 8);
    tcol->addWidget(mobileMarketingSectionTitle(QStringLiteral("活动时间"), time));
    tcol->addWidget(arrow(QStringLiteral("日期"), MarketingTexts::shortDatesText(b), QStringLiteral("marketingDates"), [lp] {
        if (!lp)
            return;
        // Read at the tap and not taken from the copy made during layout, so the picker opens with
        // the dates the controller holds now.
        const ActivityBase now = lp->marketing().activity_base;
        const QDate today = IDateTime::currentDateTime().date();
        const QDate start = QDate::fromString(now.start_date, QStringLiteral("yyyy-MM-dd"));
        // The date passed along is the stored start if it is valid and not after today, otherwise
        // today. If today is the 10th, a start on the 1st gives the 1st and a start on the 20th
        // gives the 10th; an empty or unreadable start also gives today.
        if (lp->ports().pickRange)
            lp->ports().pickRange(now.start_date, now.end_date, false, start.isValid() && start <= today ? start : today,
                                                 [lp](const QString &s, const QString &e) {
                                                     // The picker's two values are passed on in reverse
                                                     // order. Both are plain strings, so the compiler
                                                     // would not notice if they were swapped.
                                                     if (lp)
                                                         lp->toChooseDate(e, s);
                                                 });
    }));
    if (!onlyEdit) {
        const QString repeatText = b.repeat_type == 1 ? iTr(QStringLiteral("每天")) : _logic->getWeeksText(_logic->getWeekDays());
        tcol->addWidget(arrow(QStringLiteral("重复"), repeatText, QStringLiteral("marketingRepeat"), [self] {
            if (!self)
                return;
            // The same callback serves the port and the built-in sheet. It answers after the tap
            // has ended, hence the new test of the page.
            auto done = [self](const QList<int> &days) {
                if (self)
                    self->weekChosen(days);
            };
            const QList<int> days = self->_logic->getWeekDays();
            if (self->_logic->ports().showWeekSheet)
                self->_logic->ports().showWeekSheet(days, done);
            else
                MobileSelectWeekView::show(days, done);
        }));
        tcol->addWidget(arrow(QStringLiteral("时间段"), MarketingTexts::timesText(b), QStringLiteral("marketingTimes"), [lp] {
            if (!lp)
                return;
            const ActivityBase now = lp->marketing().activity_base;
            if (lp->ports().pickRange)
                lp->ports().pickRange(now.start_time, now.end_time, true, QDate(), [lp](const QString &s, const QString &e) {
                    // As with the dates, the two values go to the controller in reverse order.
                    if (lp)
                        lp->toChooseTime(e, s);
                });
        }));
    }
    col->addWidget(time);
    // 活动内容
    auto *box = mobileMarketingWhite(content, QStringLiteral("mobileMarketingContent"));
    auto *ccol = new QVBoxLayout(box);
    ccol->setContentsMargins(0, 8, 0, 8);
    ccol->addWidget(mobileMarketingSectionTitle(QStringLiteral("活动内容"), box));
    // Type 1 has a single discount field; every other type gets the list of amount rules, each
    // with a threshold and a reduction.
    if (b.type == 1) {
        INumberInputCellArgs da;
        da.title = iTr(QStringLiteral("折扣"));
        da.showRedStar = true;
        // The discount is optional: unset, it leaves the field empty instead of showing 0.
        // Clearing the field by hand does send 0, as empty text parses to that.
        da.field.text = b.disc ? MarketingTexts::plainNumber(*b.disc) : QString();
        da.field.textAlign = Qt::AlignRight;
        da.field.suffix = marketingLabel(QStringLiteral("%"), 14, nullptr);
        da.field.inputFormatter = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 2, .maxValue = 99.99});
        da.field.textDidChange = [self](const QString &t) {
            if (self)
                self->quietly([self, v = mobileMarketingNumber(t)] { self->_logic->toChangeDisc(v); });
        };
        auto *disc = new INumberInputCell(da, box);
        disc->setObjectName(QStringLiteral("marketingDisc"));
        ccol->addWidget(disc);
    } else {
        // One formatter is shared by all amount fields of this layout, so they have the same
        // limits; the shared pointer keeps it alive as long as a field uses it.
        const auto formatter =
            std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 2, .integerLimit = 14, .maxValue = 999999999999.99});
        for (int i = 0; i < m.activity_full_disc_rules.size(); ++i) {
            const ActivityFullDiscRules r = m.activity_full_disc_rules[i];
            auto *row = new QHBoxLayout();
            row->setContentsMargins(16, 4, 16, 4);
            row->setSpacing(8);
            // Builds either amount field of a rule; full tells the threshold from the reduction.
            // Capturing by reference is fine only because the lambda is called within this pass of
            // the loop.
            auto field = [&](double value, bool full) {
                INumberInputCellArgs ca;
                ca.padding = QMargins(0, 0, 0, 0);
                INumberTextFieldArgs &fa = ca.field;
                fa.text = INumber::formatStringNumber(QString::number(value, 'f', 2), 2);
                fa.prefix = marketingLabel(QStringLiteral("¥"), 14, nullptr);
                fa.inputFormatter = formatter;
                // The text callback runs long after the loop has ended, so it keeps the rule's
                // index by value.
                const int index = i;
                fa.textDidChange = [self, index, full](const QString &t) {
                    if (!self)
                        return;
                    const double v = mobileMarketingNumber(t);
                    // Only the amount that was typed is filled in and the other goes as nullopt.
                    // Typing 100 as the threshold of the second rule calls toChangeRule(1, 100,
                    // nullopt).
                    self->quietly([self, index, full, v] {
                        self->_logic->toChangeRule(index, full ? std::optional<double>(v) : std::nullopt,
                                                   full ? std::nullopt : std::optional<double>(v));
                    });
                };
                // Rules are checked when a field loses focus, not at each key, so a half-typed
                // amount is not judged. The call is not wrapped in quietly(), so warnings it
                // changes can bring the rebuild that shows them.
                fa.focusStatusCallback = [lp](bool has, const QString &) {
                    if (lp && !has)
                        lp->validateRule();
                };
                auto *f = new INumberInputCell(ca, box);
                f->setObjectName(full ? QStringLiteral("marketingFull%1").arg(i) : QStringLiteral("marketingReduce%1").arg(i));
                return f;
            };
            row->addWidget(marketingLabel(iTr(QStringLiteral("满")), 15, box));
            row->addWidget(field(r.full_amt, true), 1);
            row->addWidget(marketingLabel(iTr(QStringLiteral("减")), 15, box));
            row->addWidget(field(r.reduce_amt, false), 1);
            // The first rule has no delete button, so this page cannot remove the last one left.
            if (i > 0) {
                ICustomButtonArgs del;
                del.icon = IImage::assetSvg(QStringLiteral("icon_delete"), {.iconSize = QSizeF(20, 20)});
                del.backgroundColors = {Qt::transparent};
                del.borderColor = QColor(Qt::transparent);
                del.width = 32;
                del.height = 32;
                del.onTap = [lp, i] {
                    if (lp)
                        lp->removeRule(i);
                };
                auto *d = new ICustomButton(del, box);
                d->setObjectName(QStringLiteral("marketingRuleDelete%1").arg(i));
                row->addWidget(d);
            } else {
                row->addSpacing(32); // the first rule keeps the icon's place blank
            }
            ccol->addLayout(row);
            // The warnings form a line of two equal halves under the two amounts. A side without a
            // warning still gets an empty label, which keeps the other text under its own field.
            if (r.full_amt_warn || r.reduce_amt_warn || r.reduce_over_full_warn) {
                auto *errors = new QHBoxLayout();
                errors->setContentsMargins(16, 0, 16, 0);
                errors->addWidget(marketingLabel(r.full_amt_warn ? iTr(QStringLiteral("需大于上个规则的金额")) : QString(), 12, box,
                                                       IColors::c_text_red()),
                                  1);
                // A reduction above its threshold takes precedence: if both reduction warnings are
                // set, only that one is shown.
                const QString second = r.reduce_over_full_warn ? iTr(QStringLiteral("优惠金额不可大于达成金额"))
                                       : r.reduce_amt_warn     ? iTr(QStringLiteral("需大于上个规则的金额"))
                                                               : QString();
                errors->addWidget(marketingLabel(second, 12, box, IColors::c_text_red()), 1);
                ccol->addLayout(errors);
            }
        }
        if (!onlyEdit) {
            ICustomButtonArgs add;
            add.text = iTr(QStringLiteral("添加规则"));
            add.backgroundColors = {IColors::c_white()};
            add.borderColor = IColors::c_main_default();
            add.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()});
            add.height = 36;
            add.padding = QMargins(12, 0, 12, 0);
            add.onTap = [lp] {
                if (lp)
                    lp->addRule();
            };
            auto *a = new ICustomButton(add, box);
            a->setObjectName(QStringLiteral("marketingAddRule"));
            auto *ar = new QHBoxLayout();
            ar->setContentsMargins(16, 4, 16, 4);
            ar->addWidget(a);
            ar->addStretch();
            ccol->addLayout(ar);
        }
    }
    col->addWidget(box);
    // Goods
    auto *goods = mobileMarketingWhite(content, QStringLiteral("mobileMarketingGoodsBlock"));
    auto *gcol = new QVBoxLayout(goods);
    gcol->setContentsMargins(0, 8, 0, 8);
    auto *ghead = new QHBoxLayout();
    ghead->setContentsMargins(16, 0, 16, 0);
    ghead->addWidget(marketingLabel(iTr(QStringLiteral("已选商品")), 16, goods, IColors::c_text_title(), true));
    ghead->addStretch();
    ICustomButtonArgs choose;
    choose.text = iTr(QStringLiteral("选择商品"));
    choose.backgroundColors = {IColors::c_main_default()};
    choose.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_white()});
    choose.height = 34;
    choose.padding = QMargins(12, 0, 12, 0);
    choose.onTap = [lp] {
        if (lp)
            lp->toChooseProduct();
    };
    auto *chooseButton = new ICustomButton(choose, goods);
    chooseButton->setObjectName(QStringLiteral("marketingChooseGoods"));
    ghead->addWidget(chooseButton);
    gcol->addLayout(ghead);
    // The order of these lines matters, because a row's position in the table is the index later
    // used to delete it.
    const QList<SaleItem> lines = _logic->chosenItems();
    if (!lines.isEmpty()) {
        QList<BillProductItem> items;
        for (const SaleItem &l : lines) {
            BillProductItem it = mobileMarketingGoodsRow(l.id, l.product_name, l.picture1, l.unit_name, l.product_spec, l.bar_code, true);
            it.oprc = l.oprc;
            it.amt = l.amt;
            it.prc_digit = FuncSettingCenter::priceDigit();
            // The line's own price and second custom price go into the maximum fields; the minimum
            // fields are not set here, unlike in the detail, which shows a range.
            it.max_custom_prc1 = l.prc;
            it.max_custom_prc2 = l.custom_prc2;
            items << it;
        }
        // One goods row per line, nothing around them: the block's own header names them.
        auto *table = CommonProductItemsView::rowsOnly(
            BillType::marketing, items,
            [lp](const BillProductItem &, int index) {
                // The index is the row's position, which matches chosenItems() as laid out above.
                // Sorting or filtering the rows before building the table would delete the wrong
                // product.
                if (lp)
                    lp->deleteProduct(index);
            },
            FuncSettingCenter::qtyDigit(), goods);
        table->setObjectName(QStringLiteral("mobileMarketingEditGoods"));
        gcol->addWidget(table);
    }
    col->addWidget(goods);
    col->addStretch();
    // The scroll area takes ownership of the new content and deletes the previous one immediately,
    // without waiting for the event loop. Nothing may hold on to a widget of the old form beyond
    // this point.
    _scroll->setWidget(content);
}

// Gives null once the controller has been destroyed, which is why the row tap tests it before
// opening the detail.
TabMarketingLogic *MobileMarketingListPage::logic() const { return _logic; }
MarketingEditLogic *MobileMarketingEditPage::logic() const { return _logic; }
