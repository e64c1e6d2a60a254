/*
 * Builds the desktop member screens: the full table, the split view with a narrow list beside one
 * member's detail, and the tab page around them. One MemberHomeLogic serves both the table and the
 * split view; its isFullList flag tells the home page which of the two to build. Rows are painted,
 * not made of widgets, so one function places the action buttons for the painter and for the tap
 * test alike. The detail body is built again as a whole when its data changes. TabMemberLogic
 * switches the stacked pages through a callback, and the title tabs send their taps back to it.
 */
#include "ui/pages/member/hd/hd_member_pages.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/highlight_text.h"
#include "ui/component/text/shaped_texts.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/common/hd_list_detail_frame.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/member_ports.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "ui/pages/member/common/store_record_logic.h"
#include "ui/pages/member/common/tab_member_logic.h"
#include "ui/pages/member/hd/hd_store_record_pages.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/mainstay/tab_sub_pages.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include "ui/view/base/rebuild_later.h"
#include "ui/view/base/svg_picture.h"
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Sizes are in pixels, not points, so the text fits the rows and buttons, whose heights are fixed
// in pixels. Labels and painted cells share this function and so look alike.
QFont hdMemberFont(int px, bool bold = false)
{
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// The text is shown as passed; callers translate fixed captions themselves and pass member data as
// it is.
QLabel *hdMemberLabel(const QString &text, int px, QWidget *parent, const QColor &color = IColors::c_text_title(), bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setFont(hdMemberFont(px, bold));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// Text with each occurrence of the search text in the main colour, elided to the rect.
void hdMemberHighlight(QPainter &p, const QRect &rect, const QString &text, const QString &match, Qt::Alignment align)
{
    // The font stays set on the painter after the call, so a caller that draws more text with it
    // has to set its own.
    p.setFont(hdMemberFont(14));
    paintHighlightedText(p, rect, text, match, IColors::c_text_title(), align);
}

// The caption is also the object name. Callers pass it already translated, so findButton has to be
// given the text as shown on screen.
QWidget *hdMemberButton(const QString &text, QWidget *parent, std::function<void()> onTap, bool main = false, int width = 80)
{
    ICustomButtonArgs a;
    a.text = text;
    a.backgroundColors = {main ? IColors::c_main_default() : IColors::c_white()};
    a.borderColor = main ? IColors::c_main_default() : IColors::c_border_color();
    a.width = width;
    a.height = 34;
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(text);
    return b;
}

// The table and the split view each build their own search bar over the same controller. Starting
// from its keyword keeps the search text visible when one view replaces the other.
QWidget *hdMemberSearch(MemberHomeLogic *logic, QWidget *parent)
{
    QPointer<MemberHomeLogic> lp(logic);
    ISearchBarArgs sa;
    sa.hintText = iTr(QStringLiteral("会员名称/手机号/备注"));
    sa.text = logic->keyword;
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t);
    };
    auto *bar = new ISearchBar(sa, parent);
    bar->setObjectName(QStringLiteral("memberSearch"));
    return bar;
}

} // namespace

// ---- texts ----

QString MemberTexts::balance(double prepaid) { return QStringLiteral("¥ ") + INumber::formatCurrency(prepaid); }

// Gives the average amount per sale with two decimals, so a total of 300 over 4 sales is worked
// out as 75.
QString MemberTexts::average(double total, double count)
{
    // A member without sales has a count of zero. It is caught before the division, with a
    // tolerance because the count is a double.
    if (std::abs(count) <= INumber::kTolerance)
        return QStringLiteral("0.00");
    return INumber::toStringFromCalcDoubles(QStringLiteral("/"), 2, total, count);
}

// The test is on the formatted text, not on the input, so a time for which the formatter returns
// nothing also becomes the placeholder.
QString MemberTexts::lastSale(const QString &time)
{
    const QString text = IDateTime::commonExtendFormatDateTime(time);
    return text.isEmpty() ? QStringLiteral("--") : text;
}

// Collects the short tags in a fixed order: gender, birthday, place. Parts without a value are
// left out, so the list can be empty. A gender other than "1" or "0" gives no tag.
QStringList MemberTexts::tags(const CompanyDetail &d, const QString &areaText)
{
    QStringList out;
    if (d.gender == QLatin1String("1"))
        out << QStringLiteral("男生");
    else if (d.gender == QLatin1String("0"))
        out << QStringLiteral("女生");
    if (!d.birthday.isEmpty())
        out << d.birthday;
    // Area and street address are joined without a separator into one tag, so an area alone or an
    // address alone is enough to show it.
    const QString place = areaText + d.detail_address;
    if (!place.isEmpty())
        out << place;
    return out;
}

// ---- rows ----

QList<CommonListItem> HdMemberListCell::columns()
{
    // The positions are a contract. row() fills the cells by index, updateTotals writes into
    // column 2 and the tap handler tests for column 5, so a moved column has to be moved in those
    // places too.
    QList<CommonListItem> cols(6);
    const char *titles[] = {"会员名称", "手机号", "储值余额", "积分", "状态", "操作"};
    // The shares add up to 16, so the action column gets 4 of 16, a quarter of the width that is
    // shared out. With all three buttons it needs 148 pixels.
    const int flex[] = {3, 3, 2, 2, 2, 4};
    const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight, Qt::AlignHCenter};
    for (int i = 0; i < 6; ++i) {
        cols[i].title = iTr(QString::fromUtf8(titles[i]));
        cols[i].flex = flex[i];
        cols[i].titleAlignment = align[i] | Qt::AlignVCenter;
        // Title and total use the same alignment, so the sum stands in line with the heading of
        // its column.
        cols[i].bottomAlignment = align[i] | Qt::AlignVCenter;
    }
    cols[0].bottomText = iTr(QStringLiteral("合计："));
    return cols;
}

// Takes the rights as they are at this moment. The test for the more button must match
// moreEntries, which offers an entry for either of the same two rights; otherwise the button would
// open an empty menu.
HdMemberListCell::Rights HdMemberListCell::Rights::now()
{
    return Rights{AuthMember::chargeRefund(), AuthMember::modify(), AuthMember::stop() || AuthMember::delete_()};
}

// Places the buttons centred in the cell. The painter and the tap handler both call this, so what
// is drawn and what reacts stay in step. A button without its right keeps an empty rectangle,
// which callers test for; the edit button is placed in either case.
HdMemberListCell::Buttons HdMemberListCell::buttons(const QRect &cell, const Rights &rights)
{
    Buttons b;
    const bool recharge = rights.recharge;
    const int h = 28, wide = 52, gap = 8;
    const bool more = rights.more;
    // With all rights this is 60 + 52 + 36 = 148. In a cell 250 wide the row starts at 51, with
    // recharge at 51, edit at 111 and more at 171, which leaves 51 free on the right as well. With
    // edit alone the total is 52 and the button starts at 99.
    const int total = (recharge ? wide + gap : 0) + wide + (more ? gap + h : 0);
    int x = cell.left() + (cell.width() - total) / 2;
    const int y = cell.top() + (cell.height() - h) / 2;
    if (recharge) {
        b.recharge = QRect(x, y, wide, h);
        x += wide + gap;
    }
    b.edit = QRect(x, y, wide, h);
    x += wide + gap;
    if (more)
        b.more = QRect(x, y, h, h);
    return b;
}

// Each entry is a caption and an id. The caption of the status entry follows the member's state,
// but its id stays "status", so the handler has to work out the direction from the member.
QList<QPair<QString, QString>> HdMemberListCell::moreEntries(const Company &c)
{
    QList<QPair<QString, QString>> out;
    if (AuthMember::stop())
        out.append({c.status == 1 ? QStringLiteral("停用") : QStringLiteral("启用"), QStringLiteral("status")});
    if (AuthMember::delete_())
        out.append({QStringLiteral("删除"), QStringLiteral("delete")});
    return out;
}

// Builds a row for either layout. An index outside the list gives a row without data, which
// happens when the list has shrunk in the meantime; users of the row must check the data before
// casting it.
HDCommonListCell HdMemberListCell::row(MemberHomeLogic *logic, int index, bool isFullList, bool isSelected)
{
    HDCommonListCell row;
    row.index = index;
    if (!logic || index < 0 || index >= logic->items().size())
        return row;
    // The member is copied, and the painters below keep their own copies, so a repaint does not
    // read from a list that has been reloaded.
    const Company c = logic->items()[index];
    const QString match = logic->keyword;
    row.data = c;
    // The split view has one cell with the name above the phone. It has no action column, so the
    // rights are not read for it.
    if (!isFullList) {
        CommonListItem one;
        one.flex = 1;
        one.cellView = [c, match, isSelected](QPainter &p, const QRect &r) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(isSelected ? IColors::fromHexRGBO(0x00C9DD, 0.18) : IColors::c_white());
            p.drawRoundedRect(r.adjusted(-6, -4, 6, 4), 6, 6);
            // Each line gets half the height, rounded down: a height of 50 gives 25 and 25, while
            // 51 gives the same and leaves the last pixel row empty.
            const QRect top(r.left(), r.top(), r.width(), r.height() / 2);
            const QRect bottom(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2);
            hdMemberHighlight(p, top, c.name, match, Qt::AlignLeft);
            hdMemberHighlight(p, bottom, c.phone, match, Qt::AlignLeft);
            p.restore();
        };
        row.items = {one};
        return row;
    }
    QList<CommonListItem> cols = columns();
    cols[0].cellView = [c, match](QPainter &p, const QRect &r) { hdMemberHighlight(p, r, c.name, match, Qt::AlignLeft); };
    cols[1].cellView = [c, match](QPainter &p, const QRect &r) { hdMemberHighlight(p, r, c.phone, match, Qt::AlignHCenter); };
    cols[2].text = INumber::formatCurrency(c.prepaid_amt);
    cols[3].text = memberRealText(c.cur_bonus);
    const bool enabled = c.status == 1;
    cols[4].cellView = [enabled](QPainter &p, const QRect &r) {
        p.setFont(hdMemberFont(14));
        p.setPen(enabled ? IColors::c_text_title() : IColors::c_text_red());
        ShapedTexts::draw(p, r, Qt::AlignRight | Qt::AlignVCenter, enabled ? QStringLiteral("启用") : QStringLiteral("停用"));
    };
    // The rights are read once for each row and kept by the painter. A tap reads them again, so a
    // right changed later applies to the tap before the row is drawn anew.
    const Rights rights = Rights::now();
    const bool mayModify = rights.modify;
    cols[5].cellView = [mayModify, rights](QPainter &p, const QRect &r) {
        const Buttons b = buttons(r, rights);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(hdMemberFont(13));
        if (!b.recharge.isEmpty()) {
            p.setPen(IColors::c_main_default());
            p.setBrush(Qt::white);
            p.drawRoundedRect(b.recharge, 4, 4);
            ShapedTexts::draw(p, b.recharge, Qt::AlignCenter, QStringLiteral("充值"));
        }
        p.setPen(IColors::c_border_color());
        p.drawRoundedRect(b.edit, 4, 4);
        // Without the right to modify, the edit button is not hidden but greyed, and its tap does
        // nothing.
        p.setPen(mayModify ? IColors::c_text_title() : IColors::c_text_gray());
        ShapedTexts::draw(p, b.edit, Qt::AlignCenter, QStringLiteral("编辑"));
        if (!b.more.isEmpty()) {
            // Loaded at the first paint of a more button and then shared by all rows, so scrolling
            // does not load the picture again.
            static SvgPicture arrow(IImage::loadSvgProvider(QStringLiteral("icon_arrow_down")).path);
            p.setPen(IColors::c_border_color());
            p.drawRoundedRect(b.more, 4, 4);
            // Six pixels off each side of the 28 pixel square leave a 16 pixel arrow.
            arrow.render(&p, QRectF(b.more.adjusted(6, 6, -6, -6)));
        }
        p.restore();
    };
    row.items = cols;
    return row;
}

// Makes the list for both layouts; whether it is the full table or the narrow column is asked of
// the controller for each row. onMore may be left empty, as the split view does.
CommonListDetailView *HDMemberListView::make(MemberHomeLogic *logic, bool scrollToSelected, QWidget *parent, MoreMenu onMore)
{
    QPointer<MemberHomeLogic> lp(logic);
    // The row maker needs the view, but is handed over before the view exists. This shared holder
    // is filled right after creation, and its weak pointer does not keep the view alive.
    auto holder = std::make_shared<QPointer<CommonListDetailView>>();
    auto *view = CommonListDetailView::forList(
        logic,
        [lp, scrollToSelected, holder, onMore](int i) {
            if (!lp)
                return HDCommonListCell();
            const bool full = lp->isFullList();
            // Only the narrow list marks the selected row; in the full table the flag is false
            // whatever the selection is.
            HDCommonListCell row = HdMemberListCell::row(lp, i, full, !full && lp->selectedIndex() == i);
            row.onTap = [lp, scrollToSelected](const std::any &data, int index) {
                if (!lp || !data.has_value())
                    return;
                lp->goToDetail(std::any_cast<Company>(data), index, scrollToSelected);
            };
            // Rows of the narrow list have no buttons to test, and rows without data have no
            // member to act on, so both stop here with just the row tap.
            if (!full || !row.data.has_value())
                return row;
            const Company c = std::any_cast<Company>(row.data);
            // The actions column: its buttons take the tap from the row; beside them a tap
            // anywhere on the row opens the member.
            row.onCellTap = [lp, holder, onMore, c, i, rowCopy = row](int column, const QPoint &pos, const QPoint &global) {
                if (column != 5 || !lp)
                    return false;
                // The fixed width is a fallback for when the list view cannot be reached. Normally
                // the real row size is used, because the column widths, and with them the button
                // places, depend on it.
                QRect rowRect(0, 0, 1000, HdMemberListCell::kFullHeight);
                if (*holder && (*holder)->currentList() && (*holder)->currentList()->listView()) {
                    ICommonRefresher *list = (*holder)->currentList();
                    rowRect = QRect(QPoint(0, 0), list->listView()->visualRect(list->model()->index(i, 0)).size());
                }
                // The tap position is relative to the cell. The buttons are therefore worked out
                // again in a cell of the same size that starts at 0, 0, not at its place in the
                // row.
                const QRect cell = rowCopy.cellRects(rowRect).value(5);
                const HdMemberListCell::Buttons b =
                    HdMemberListCell::buttons(QRect(QPoint(0, 0), cell.size()), HdMemberListCell::Rights::now());
                // The button reacts 3 pixels beyond its sides and 6 above and below. With a gap of
                // 8 between buttons, 2 pixels stay free, so two neighbours do not both claim a
                // tap.
                if (!b.recharge.isEmpty() && b.recharge.adjusted(-3, -6, 3, 6).contains(pos)) {
                    // The index is looked up by id at the time of the tap, since the member may
                    // have moved since the row was built.
                    lp->jumperRechargePage(lp->indexOfId(c.id));
                    return true;
                }
                if (b.edit.adjusted(-3, -6, 3, 6).contains(pos)) {
                    // Without the right the tap is still taken, so a press on the grey button does
                    // not open the member's detail instead.
                    if (AuthMember::modify())
                        lp->jumperEditPage(c);
                    return true;
                }
                if (!b.more.isEmpty() && b.more.adjusted(-3, -6, 3, 6).contains(pos)) {
                    // Subtracting the position in the cell gives the cell's own corner on the
                    // screen. QRect::bottomRight lies one pixel inside the edge, hence the extra
                    // 1, 1: a button at 171, 8 that is 28 wide and high gives 199, 36.
                    if (onMore)
                        onMore(c, i, global - pos + b.more.bottomRight() + QPoint(1, 1)); // the button's bottom-right corner
                    return true;
                }
                return false;
            };
            return row;
        },
        {.rowHeight = double(HdMemberListCell::kFullHeight), .splitRowHeight = double(HdMemberListCell::kCompactHeight)}, parent);
    *holder = view;
    // The highlight is fixed when a row is built, so a new selection has to rebuild the items. The
    // view is the connection's context, so the connection ends with it.
    QObject::connect(&logic->selectedIndex, &RxBase::changed, view, [view] { view->reloadItems(); });
    return view;
}

// ---- list page ----

HDMemberListPage::HDMemberListPage(MemberHomeLogic *logic, QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("HDMemberListPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _logic = logic;
    // Done by this page alone. The detail page does not reset the list, so opening a member keeps
    // the rows that are already loaded.
    _logic->resetAndRefresh();
    QPointer<MemberHomeLogic> lp(_logic);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *top = new QWidget(this);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 10, 16, 10);
    topRow->setSpacing(12);
    // The cast is right as long as hdMemberSearch creates an ISearchBar.
    _search = static_cast<ISearchBar *>(hdMemberSearch(_logic, top));
    _search->setFixedWidth(320);
    topRow->addWidget(_search);
    topRow->addStretch();
    // Importing creates members, so the button needs the right to add as well as the right to
    // import.
    if (AuthMember::add() && AuthMember::import_()) {
        ICustomButtonArgs a;
        a.text = iTr(QStringLiteral("导入"));
        a.icon = IImage::assetSvg(QStringLiteral("icon_import"), {.iconSize = QSizeF(18, 18)});
        a.backgroundColors = {IColors::c_white()};
        a.borderColor = IColors::c_border_color();
        a.height = 36;
        a.padding = QMargins(12, 0, 12, 0);
        // The hook is copied into the button, so the tap does not need the controller. Without a
        // hook the button does nothing.
        a.onTap = [openImport = _logic->ports().openImport] {
            if (openImport)
                openImport();
        };
        _import = new ICustomButton(a, top);
        _import->setObjectName(QStringLiteral("memberImport"));
        topRow->addWidget(_import);
    }
    if (AuthMember::add()) {
        ICustomButtonArgs a;
        a.text = iTr(QStringLiteral("新增会员"));
        a.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.color = Qt::white, .iconSize = QSizeF(16, 16)});
        a.backgroundColors = {IColors::c_main_default()};
        a.height = 36;
        a.padding = QMargins(12, 0, 12, 0);
        a.onTap = [lp] {
            if (lp)
                lp->jumperAddPage();
        };
        _add = new ICustomButton(a, top);
        _add->setObjectName(QStringLiteral("memberAdd"));
        topRow->addWidget(_add);
    } else {
        auto *gap = new QWidget(top);
        gap->setFixedSize(110, 36); // the place stays, nothing reacts there
        topRow->addWidget(gap);
    }
    col->addWidget(top);
    auto *title = new CommonListTitleView(HdMemberListCell::columns(), {}, std::nullopt, this);
    col->addWidget(title);
    QPointer<HDMemberListPage> page(this);
    // The menu needs a widget to open over, so the table only reports the tap and this page shows
    // the menu. The page pointer is weak because the table keeps the callback.
    _table = HDMemberListView::make(_logic, true, this, [page](const Company &c, int index, const QPoint &global) {
        if (page)
            page->showMoreMenu(c, index, global);
    });
    col->addWidget(_table, 1);
    _totals = new CommonListBottomView(HdMemberListCell::columns(), this);
    col->addWidget(_totals);
    // The signal connected below reports later changes only, so the sum already present is shown
    // by this direct call.
    updateTotals();
    connect(&_logic->sumPrepaidAmt, &RxBase::changed, this, [this] { updateTotals(); });

}

// Starts from fresh columns each time and replaces only the balance total. The "合计" caption in
// column 0 comes along with the columns.
void HDMemberListPage::updateTotals()
{
    QList<CommonListItem> cols = HdMemberListCell::columns();
    cols[2].bottomText = INumber::formatCurrency(_logic->sumPrepaidAmt());
    _totals->setColumns(cols);
}

// Opens the menu for the member as it was when the row was built; the chosen id, not the caption,
// tells the controller what to do.
void HDMemberListPage::showMoreMenu(const Company &c, int index, const QPoint &globalPos)
{
    QList<OperationItem> items;
    for (const auto &e : HdMemberListCell::moreEntries(c)) {
        OperationItem it;
        it.name = e.first;
        it.id = e.second;
        // Enabling a member matches neither test and so keeps the menu's default text style.
        if (e.first == QLatin1String("停用") || e.second == QLatin1String("delete")) {
            TextSetArgs ta;
            // A status entry that gets this far is the disabling one, and it alone turns red.
            // Deleting gets a text set without a colour.
            ta.color = e.second == QLatin1String("status") ? IColors::c_text_red() : std::optional<QColor>();
            it.textSet = TextSet::set(e.first, ta);
        }
        items << it;
    }
    if (items.isEmpty())
        return;
    QPointer<MemberHomeLogic> lp(_logic);
    // Under the more button, 3 below it, its right edge on the button's.
    QWidget *area = window();
    // The tap comes in screen coordinates, while the menu is placed in those of the window.
    const QPoint corner = area->mapFromGlobal(globalPos);
    // The last argument is the distance from the window's right edge. In a window 1440 wide, a
    // corner at 1380 gives 60, which lines up the right edges of the menu and the button.
    PopupBulkMenuView::show(
        this, items, QPointF(corner.x(), corner.y() + 3),
        [lp, c, index](const OperationItem &chosen) {
            if (lp)
                lp->onHandleItem(c, index, chosen.id);
        },
        {}, std::nullopt, std::nullopt, double(area->width() - corner.x()));
}

// ---- detail page ----

HDMemberDetailPage::HDMemberDetailPage(MemberHomeLogic *logic, QWidget *parent) : BaseStateful(parent)
{
    _logic = logic;
    QPointer<MemberHomeLogic> lp(_logic);
    // The frame supplies the left and right parts with their layouts. This constructor fills the
    // left part first and lets hdListDetailRight complete the right one, so frame.right is read
    // only after that call.
    HDListDetailFrame frame = hdListDetailFrame(this, QStringLiteral("HDMemberDetailPage"), QStringLiteral("memberDetail"));
    QHBoxLayout *row = frame.row;
    QWidget *left = frame.left;
    QVBoxLayout *leftCol = frame.leftCol;
    QHBoxLayout *searchRow = frame.searchRow;
    searchRow->addWidget(hdMemberSearch(_logic, left), 1);
    if (AuthMember::add()) {
        ICustomButtonArgs a;
        a.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.iconSize = QSizeF(18, 18)});
        a.backgroundColors = {IColors::c_white()};
        a.borderColor = IColors::c_border_color();
        a.width = 40;
        a.height = 40;
        a.onTap = [lp] {
            if (lp)
                lp->jumperAddPage();
        };
        auto *add = new ICustomButton(a, left);
        add->setObjectName(QStringLiteral("memberAdd"));
        searchRow->addWidget(add);
    } else {
        auto *gap = new QWidget(left);
        gap->setFixedSize(40, 40);
        // Without the right to add, an empty square of the button's size keeps the search bar at
        // the same width.
        searchRow->addWidget(gap);
    }
    leftCol->addLayout(searchRow);
    auto *strip = hdMemberLabel(iTr(QStringLiteral("会员名称")), 14, left, IColors::c_text_read_only(), true);
    strip->setContentsMargins(16, 8, 16, 8);
    strip->setAutoFillBackground(true);
    QPalette sp = strip->palette();
    sp.setColor(QPalette::Window, IColors::c_sub_background());
    strip->setPalette(sp);
    leftCol->addWidget(strip);
    // No menu handler is passed, because the narrow rows have no more button.
    _list = HDMemberListView::make(_logic, false, left);
    leftCol->addWidget(_list, 1);
    row->addWidget(left, 1);

    hdListDetailRight(frame, this, QStringLiteral("memberDetail"));
    _right = frame.right;
    QVBoxLayout *rightCol = frame.rightCol;
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("会员详情"));
    nav.appBarStyle = QStringLiteral("onlyNavBar");
    nav.leadIconStyle = QStringLiteral("close");
    nav.leadCallback = [lp](const QString &) {
        if (lp)
            lp->closeDetail();
    };
    rightCol->addWidget(navigationBar(nav));
    _detail = hdDetailBody(_right, rightCol, [logic = _logic.data()](QWidget *stack) {
        // The list's own loading view: "正在加载" under the spinner.
        QWidget *loading = logic->getLoadingItem(stack);
        loading->setObjectName(QStringLiteral("memberDetailLoading"));
        return loading;
    });
    row->addWidget(_right);

    // The first body is built at once, even before a detail has arrived, so the layout functions
    // must cope with an empty detail.
    rebuildBody();
    // The body copies both values into labels when it is built, so a change in either needs a new
    // body. The area text is watched on its own because it is part of the tags.
    new RebuildLater(this, {&_logic->memberDetail, &_logic->areaText}, [this] { rebuildBody(); });
    // Connected before the loading call below, so a change of state during that call is heard. The
    // line after it takes over the state that already holds.
    connect(&_logic->detailLoading, &RxBase::changed, this, [this] { _detail.setLoading(_logic->detailLoading()); });
    _detail.setLoading(_logic->detailLoading());
    // The detail of the member shown (id 0 loads nothing).
    if (_logic->detailId > 0)
        _logic->loadDetailApi(_logic->detailId, [] {});
}

// The right part follows the width of the window, not of this page. A window 1440 wide gives
// 889.92, cut to 889, and the left part takes what remains.
void HDMemberDetailPage::resizeEvent(QResizeEvent *)
{
    const QWidget *win = window();
    _right->setFixedWidth(int((win ? win->width() : width()) * 0.618));
}

// Before a detail is there, the card shows an empty name and phone and leaves out the row of tags
// and the remark.
QWidget *HDMemberDetailPage::_layoutHeaderInfo(QWidget *parent)
{
    const std::optional<CompanyDetail> &d = _logic->memberDetail();
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("memberHeaderCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#memberHeaderCard { border-image: url(:/assets/svg/other/icon_member_info_bg.svg); border-radius: 12px; }"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(10);
    auto *nameRow = new QHBoxLayout();
    nameRow->setSpacing(8);
    nameRow->addWidget(hdMemberLabel(d ? d->name : QString(), 24, card, IColors::c_text_title(), true));
    nameRow->addSpacing(12);
    nameRow->addWidget(IImage::assetSvg(QStringLiteral("icon_phone"), {.iconSize = QSizeF(16, 16)}, card));
    nameRow->addWidget(hdMemberLabel(d ? d->phone : QString(), 16, card));
    nameRow->addStretch();
    col->addLayout(nameRow);
    if (d) {
        auto *tagRow = new QHBoxLayout();
        tagRow->setSpacing(8);
        for (const QString &t : MemberTexts::tags(*d, _logic->areaText())) {
            auto *chip = hdMemberLabel(t, 12, card, IColors::c_main_default());
            chip->setObjectName(QStringLiteral("memberTag"));
            chip->setStyleSheet(QStringLiteral("#memberTag { background: white; border-radius: 10px; padding: 2px 8px; }"));
            tagRow->addWidget(chip);
        }
        tagRow->addStretch();
        col->addLayout(tagRow);
        if (!d->remark.isEmpty())
            col->addWidget(hdMemberLabel(d->remark, 14, card, IColors::c_text_read_only()));
    }
    return card;
}

namespace {

// A card of the detail: icon, label, the "明细 >" link, the figure and its buttons.
QWidget *hdMemberFigureCard(QWidget *parent, const QString &icon, const QString &label, const QString &figure,
                            std::function<void()> onLink, const QList<QPair<QString, std::function<void()>>> &buttons,
                            const QList<bool> &shown)
{
    // The entries in shown belong to the buttons by position; a missing entry counts as shown.
    // Figure and rights are fixed when the card is built, so new values need a new card.
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("memberFigureCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#memberFigureCard { background: white; border: 1px solid #F1F5F9; border-radius: 10px; }"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(10);
    auto *head = new QHBoxLayout();
    head->addWidget(IImage::assetSvg(icon, {.iconSize = QSizeF(20, 20)}, card));
    head->addWidget(hdMemberLabel(iTr(label), 14, card, IColors::c_text_read_only()));
    head->addStretch();
    ICustomButtonArgs link;
    link.text = iTr(QStringLiteral("明细 >"));
    link.backgroundColors = {Qt::transparent};
    link.borderColor = QColor(Qt::transparent);
    link.height = 24;
    link.onTap = std::move(onLink);
    auto *linkButton = new ICustomButton(link, card);
    // The link is named by its untranslated label, for example "储值余额明细", which tells the links of
    // two cards apart. The buttons below are named by their translated caption.
    linkButton->setObjectName(label + QStringLiteral("明细"));
    head->addWidget(linkButton);
    col->addLayout(head);
    col->addWidget(hdMemberLabel(figure, 20, card, IColors::c_text_title(), true));
    auto *buttonRow = new QHBoxLayout();
    buttonRow->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
        QWidget *b = hdMemberButton(iTr(buttons[i].first), card, buttons[i].second, false, 72);
        // A hidden button keeps its place and does not react.
        QSizePolicy sp = b->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        b->setSizePolicy(sp);
        b->setVisible(shown.value(i, true));
        buttonRow->addWidget(b);
    }
    col->addLayout(buttonRow);
    return card;
}

} // namespace

// One right governs both recharge and refund, so the two buttons are shown or hidden together.
// Without a detail the balance is shown as 0.
QWidget *HDMemberDetailPage::_layoutAmt(QWidget *parent)
{
    const std::optional<CompanyDetail> &d = _logic->memberDetail();
    QPointer<MemberHomeLogic> lp(_logic);
    const bool may = AuthMember::chargeRefund();
    return hdMemberFigureCard(parent, QStringLiteral("icon_member_amt"), QStringLiteral("储值余额"), MemberTexts::balance(d ? d->prepaid_amt : 0),
                              [lp] {
                                  if (lp)
                                      lp->jumperAmtListDetail();
                              },
                              {{QStringLiteral("充值"),
                                [lp] {
                                    if (lp)
                                        lp->jumperRechargeShown();
                                }},
                               {QStringLiteral("退款"),
                                [lp] {
                                    if (lp)
                                        lp->jumperRefundPage();
                                }}},
                              {may, may});
}

// The points are shown as a whole number, and the adjust button has a right of its own, separate
// from the one for recharge and refund.
QWidget *HDMemberDetailPage::_layoutBouns(QWidget *parent)
{
    const std::optional<CompanyDetail> &d = _logic->memberDetail();
    QPointer<MemberHomeLogic> lp(_logic);
    return hdMemberFigureCard(parent, QStringLiteral("icon_member_bonus"), QStringLiteral("积分"),
                              INumber::formatDoubleNumber(0, d ? d->cur_bonus : 0),
                              [lp] {
                                  if (lp)
                                      lp->jumperBounsListDetail();
                              },
                              {{QStringLiteral("调整"),
                                [lp] {
                                    if (lp)
                                        lp->jumperBounsPage();
                                }}},
                              {AuthMember::adjustScore()});
}

// Total and count are read once and used for the average too, so the three figures agree with each
// other. Without a detail both are 0, and the average takes its zero case.
QWidget *HDMemberDetailPage::_layoutTransInfo(QWidget *parent)
{
    const std::optional<CompanyDetail> &d = _logic->memberDetail();
    const double total = d ? d->sum_total_amt : 0, count = d ? d->sum_sales : 0;
    auto *card = new QWidget(parent);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 12, 20, 12);
    col->addWidget(hdMemberLabel(iTr(QStringLiteral("交易信息")), 16, card, IColors::c_text_title(), true));
    auto *cells = new QHBoxLayout();
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("总交易额"), QStringLiteral("¥ ") + INumber::formatCurrency(total)},
        {QStringLiteral("总销售笔数"), INumber::formatDoubleNumber(0, count)},
        {QStringLiteral("客单价"), QStringLiteral("¥ ") + MemberTexts::average(total, count)},
        {QStringLiteral("上次销售日期"), MemberTexts::lastSale(d ? d->last_sales_times : QString())},
    };
    for (const auto &v : values) {
        auto *cell = new QVBoxLayout();
        cell->addWidget(hdMemberLabel(iTr(v.first), 13, card, IColors::c_text_gray()));
        cell->addWidget(hdMemberLabel(v.second, 17, card));
        cells->addLayout(cell, 1);
    }
    col->addLayout(cells);
    return card;
}

// Built through the callback that rebuildBody passes on, so the right to modify is read again with
// each new body. A hidden edit button keeps its space, and the bar its height.
QWidget *HDMemberDetailPage::_layoutBottomView(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addStretch();
    QPointer<MemberHomeLogic> lp(_logic);
    QWidget *edit = hdMemberButton(iTr(QStringLiteral("编辑")), bar, [lp] {
        if (lp)
            lp->jumperEditShown();
    }, true, 100);
    QSizePolicy sp = edit->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    edit->setSizePolicy(sp);
    edit->setVisible(AuthMember::modify());
    row->addWidget(edit);
    return bar;
}

// Makes the complete body from the controller's present values instead of changing single labels.
// Pointers to widgets of an earlier body must not be kept across this call.
void HDMemberDetailPage::rebuildBody()
{
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("memberDetailBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(14);
    col->addWidget(_layoutHeaderInfo(body));
    auto *cards = new QHBoxLayout();
    cards->setSpacing(12);
    cards->addWidget(_layoutAmt(body), 1);
    cards->addWidget(_layoutBouns(body), 1);
    col->addLayout(cards);
    auto *band = new QWidget(body);
    band->setFixedHeight(8);
    band->setAutoFillBackground(true);
    QPalette bp = band->palette();
    bp.setColor(QPalette::Window, IColors::c_background());
    band->setPalette(bp);
    col->addWidget(band);
    col->addWidget(_layoutTransInfo(body));
    col->addStretch();
    // The body was made without a parent and is handed over here. The bottom bar is passed as a
    // builder because it needs a parent that is supplied from inside.
    _detail.setContent(body, [this](QWidget *parent) { return _layoutBottomView(parent); });
}

// Reads the labels of the body at all depths; captions of the navigation bar and the bottom bar
// are not looked for there.
QStringList HDMemberDetailPage::shownTexts() const
{
    QStringList out;
    for (const QLabel *l : _detail.body->findChildren<QLabel *>())
        out << l->text();
    return out;
}

// Searches the right part by object name and returns the first match, also when that button is
// hidden for lack of a right. Null means that no widget has the name.
QWidget *HDMemberDetailPage::findButton(const QString &text) const
{
    for (QWidget *w : _right->findChildren<QWidget *>(text))
        return w;
    return nullptr;
}

// ---- home page ----

HDMemberHomePage::HDMemberHomePage(MemberHomeLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    // The page is an empty frame with one slot; rebuild puts the first view in, and later calls
    // exchange it.
    setObjectName(QStringLiteral("HDMemberHomePage"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // At once: only a tap switches it, and the old page goes later.
    connect(&_logic->isFullList, &RxBase::changed, this, [this] { rebuild(); });
}

void HDMemberHomePage::rebuild()
{
    const bool full = _logic->isFullList();
    // A signal without a real change of mode must not rebuild, since a new list page would reset
    // and reload the list.
    if (_current && full == _shownFull)
        return;
    if (_current) {
        _col->removeWidget(_current);
        // The switch can start from a tap inside the old page, so that page must outlive the
        // current call. It is hidden at once so that it is not seen beside the new one until it is
        // deleted.
        _current->hide();
        _current->deleteLater();
    }
    _shownFull = full;
    // Each return to the list builds a new list page, whose creation reloads the first page.
    _current = full ? static_cast<QWidget *>(new HDMemberListPage(_logic, this)) : static_cast<QWidget *>(new HDMemberDetailPage(_logic, this));
    _col->addWidget(_current);
}

// ---- tab page ----

HDTabMemberPage::HDTabMemberPage(TabMemberLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDTabMemberPage"));
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The sub-tab titles stand in the frame's title bar (memberTitleTabs).
    _pages = new QStackedWidget(this);
    buildPageView();
    col->addWidget(_pages, 1);
    QPointer<HDTabMemberPage> self(this);
    // The controller has a single slot for this callback, so the page created last receives the
    // changes. The weak pointer covers the case that the controller outlives the page.
    _logic->onTabChanged = [self](int index) {
        if (self)
            self->jumpTo(index);
    };
    // Runs one turn later, when construction is complete. Besides choosing the page this sets the
    // current menu and sends the bury point, so opening the tab goes through the same steps as a
    // switch.
    QTimer::singleShot(0, this, [this] { jumpTo(_logic->tabIndex); });
}

// Makes the pages in the order of the menus and without a parent, so the caller has to take them.
// A menu with another mark adds no page; page and tab indexes match only while each menu has one
// of these two marks.
QList<QWidget *> TabMemberLogic::pages()
{
    QList<QWidget *> made;
    for (const IMenu &m : tabMenus()) {
        if (m.mark == MenuMark::memMember)
            made << new HDMemberHomePage(MemberHomeLogic::obtain(ports()));
        else if (m.mark == MenuMark::memStoreRecord)
            made << new HDStoreRecordPage();
    }
    return made;
}

// Runs in the constructor and again on each show, so it must bear being repeated. The pages are
// passed as a function that makes them, not as finished widgets.
void HDTabMemberPage::buildPageView()
{
    fillTabSubPages(_pages, _marks, _logic->tabMenus(), _logic->tabIndex, [this] { return _logic->pages(); });
}

// The menus may have changed while the page was hidden, so they are passed on again here. The
// controller is checked because it is not owned by the page.
void HDTabMemberPage::showEvent(QShowEvent *e)
{
    BaseStateful::showEvent(e);
    if (_logic)
        buildPageView();
}

namespace {

// A tap on the title already shown: the segment reports only changes, the tab hears every tap.
class MemberShownTitleTap : public QObject {
public:
    // The segment is the parent of this filter, so _segment is valid while the filter lives, and
    // nobody has to delete the filter by hand.
    MemberShownTitleTap(ISlidingSegmentBase *segment, std::function<void(int)> onTap)
        : QObject(segment), _segment(segment), _onTap(std::move(onTap))
    {
        segment->installEventFilter(this);
    }

protected:
    // Only listens: it returns false in each case, so the segment still handles the release
    // itself.
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == _segment && e->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(e);
            // A filter sees the release before the segment does, so this is the selection before
            // that release is handled. A release outside its rectangle, over another title for
            // instance, is not reported from here.
            const int shown = _segment->selectedIndex();
            if (me->button() == Qt::LeftButton && _segment->segmentRect(shown).contains(me->position()) && _onTap)
                _onTap(shown);
        }
        return false;
    }

private:
    ISlidingSegmentBase *_segment;
    std::function<void(int)> _onTap;
};

} // namespace

// Returns null with fewer than two tabs, so the caller must be ready for no widget. The tabs are
// read once; changed menus need a new control.
QWidget *memberTitleTabs(TabMemberLogic *logic, QWidget *parent)
{
    const QStringList tabs = logic->tabs();
    if (tabs.size() < 2)
        return nullptr; // the frame shows the member menu's own title
    ISlidingSegmentArgs<int> a;
    for (int i = 0; i < tabs.size(); ++i)
        a.children.append({i, iTr(tabs[i])});
    // Keeps a stale index in range: 3 with two tabs becomes 1. The early return above makes sure
    // that the upper bound is not below 0.
    a.initialValue = qBound(0, logic->tabIndex, int(tabs.size()) - 1);
    QPointer<TabMemberLogic> guard(logic);
    // A change of title and a tap on the shown title do the same two steps in the same order:
    // report the tap, then viewDidAppear. A step added here belongs in the filter's callback below
    // as well.
    a.onValueChanged = [guard](const int &i) {
        if (!guard)
            return;
        guard->sendTabBarOnTap(i);
        guard->viewDidAppear();
    };
    auto *seg = new ISlidingSegmentControl<int>(a, parent);
    seg->setObjectName(QStringLiteral("MemberTitleTabs"));
    new MemberShownTitleTap(seg, [guard](int i) {
        if (!guard)
            return;
        guard->sendTabBarOnTap(i);
        guard->viewDidAppear();
    });
    return seg;
}

// The menu is set first, so the bury point sent at the end goes out with the new menu in place.
void HDTabMemberPage::jumpTo(int index)
{
    _logic->currentMenu = _logic->findTabMenu(index);
    // An index without a page leaves the shown page as it is, while the menu has been set and the
    // bury point is still sent.
    if (index >= 0 && index < _pages->count())
        _pages->setCurrentIndex(index);
    _logic->sendBuryPoint();
}

MemberHomeLogic *HDMemberListPage::logic() const { return _logic; }
MemberHomeLogic *HDMemberDetailPage::logic() const { return _logic; }
