/*
 * Builds the desktop marketing pages over one shared TabMarketingLogic: a full-width activity
 * table, and a split view with a narrow list on the left and the chosen activity's detail on the
 * right. The tab page swaps the two when isFullList changes and deletes the old one, so state that
 * must outlive a swap, such as the keyword and the shown record, is read back from the logic. Taps
 * and typing are handed to the logic, and its observable values drive the redraws. List rows are
 * painted rather than built of widgets, so painting and hit testing of the row buttons must share
 * the same rectangles.
 */
#include "ui/pages/marketing/hd/hd_marketing_pages.h"

#include "common/style/i_colors.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/highlight_text.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/common/hd_list_detail_frame.h"
#include "ui/pages/marketing/common/marketing_texts.h"
#include "ui/pages/marketing/common/marketing_page_steps.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/marketing/common/marketing_edit_logic.h"
#include "ui/pages/marketing/common/marketing_widgets.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

namespace {

// The name with each occurrence of the search text in the main colour, elided to the rect.
void hdMarketingHighlight(QPainter &p, const QRect &rect, const QString &text, const QString &match, int px = 14)
{
    // The font stays set on the painter after the call, so a caller that draws more text
    // afterwards must set its own or save and restore around it.
    p.setFont(marketingFont(px));
    paintHighlightedText(p, rect, text, match, IColors::c_text_title());
}

// Starts from the logic's keyword, so the typed text is still there when the other page builds its
// own bar. Both callbacks trim first: " tea " and "tea" are the same search. The list page casts
// the result to ISearchBar, so this must go on returning one.
QWidget *hdMarketingSearch(TabMarketingLogic *logic, QWidget *parent)
{
    QPointer<TabMarketingLogic> lp(logic);
    ISearchBarArgs sa;
    sa.hintText = iTr(QStringLiteral("活动名称"));
    sa.text = logic->keyword;
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t.trimmed());
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t.trimmed());
    };
    auto *bar = new ISearchBar(sa, parent);
    bar->setObjectName(QStringLiteral("marketingSearch"));
    return bar;
}

// Each column is an untranslated title with its stretch factor; the translation happens here, so
// callers must not translate first. A column without an entry in align is set to the left. The
// stretches have to match those of the rows below, or the headings drift away from their columns.
QWidget *hdMarketingHeadingStrip(const QList<QPair<QString, int>> &columns, const QList<Qt::Alignment> &align, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("marketingHeadings"));
    // The Window colour set below is painted only with auto-fill on; without it the parent would
    // show through.
    strip->setAutoFillBackground(true);
    QPalette sp = strip->palette();
    sp.setColor(QPalette::Window, IColors::c_sub_background());
    strip->setPalette(sp);
    strip->setFixedHeight(40);
    auto *row = new QHBoxLayout(strip);
    // The side padding is the list cell's own, which keeps the headings in line with the painted
    // rows.
    row->setContentsMargins(HDCommonListCell::kDefaultPadding, 0, HDCommonListCell::kDefaultPadding, 0);
    for (int i = 0; i < columns.size(); ++i) {
        QLabel *l = marketingLabel(iTr(columns[i].first), 14, strip, IColors::c_text_read_only(), true);
        l->setAlignment(align.value(i, Qt::AlignLeft) | Qt::AlignVCenter);
        row->addWidget(l, columns[i].second);
    }
    return strip;
}

QWidget *hdMarketingLine(QWidget *parent, int height = 1)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(height);
    line->setAutoFillBackground(true);
    QPalette lp = line->palette();
    lp.setColor(QPalette::Window, IColors::c_line());
    line->setPalette(lp);
    return line;
}

// One action in two shapes: with text it is the 48 px high button of the full table's top bar,
// without it a 40 by 40 icon that fits beside the search field of the split view. Both carry the
// same object name and the same tap.
QWidget *hdMarketingAddButton(TabMarketingLogic *logic, QWidget *parent, bool withText)
{
    QPointer<TabMarketingLogic> lp(logic);
    ICustomButtonArgs a;
    if (withText) {
        a.text = iTr(QStringLiteral("新增活动"));
        a.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.color = Qt::white, .iconSize = QSizeF(16, 16)});
        a.backgroundColors = {IColors::c_main_default()};
        a.height = 48;
        a.padding = QMargins(14, 0, 14, 0);
    } else {
        a.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.iconSize = QSizeF(18, 18)});
        a.backgroundColors = {IColors::c_white()};
        a.borderColor = IColors::c_border_color();
        a.width = 40;
        a.height = 40;
    }
    a.onTap = [lp] {
        if (lp)
            lp->jumperAddPage();
    };
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(QStringLiteral("marketingAdd"));
    return b;
}

// The detail header's colours by type.
struct HdMarketingTheme {
    // top starts the card's gradient, name colours the activity's name and pill is passed to the
    // pill flow.
    QColor top, name, pill;
};

// Type 1 gets the red set; every other value, 0 and unknown types included, falls back to the blue
// one.
HdMarketingTheme hdMarketingTheme(int64_t type)
{
    if (type == 1)
        return {QColor(0xFF, 0xE5, 0xE3), QColor(0x6D, 0x1E, 0x18), QColor(0xFF, 0x75, 0x68)};
    return {QColor(0xD9, 0xF1, 0xFF), QColor(0x18, 0x38, 0x6D), QColor(0x48, 0xBB, 0xFE)};
}

// The header card: the type's gradient to white at 60 % of the height, corner radius 8.
class HdMarketingHeaderCard : public QWidget {
public:
    HdMarketingHeaderCard(QColor top, QWidget *parent) : QWidget(parent), _top(top) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient is in widget coordinates and follows the current height: on a card 200 px
        // high the colour has faded to white at y = 120.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, _top);
        g.setColorAt(0.6, Qt::white);
        g.setColorAt(1, Qt::white);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, g);
    }

private:
    QColor _top;
};

// Red gives a white button with red border and text; otherwise the button is filled with the main
// colour and has white text. The text must arrive translated, as it is shown unchanged.
QWidget *hdMarketingActionButton(const QString &text, QWidget *parent, std::function<void()> onTap, bool red)
{
    ICustomButtonArgs a;
    a.text = text;
    a.backgroundColors = {red ? IColors::c_white() : IColors::c_main_default()};
    a.borderColor = red ? IColors::c_text_red() : IColors::c_main_default();
    a.textStyleSet = TextSet::normal(QString(), {.color = red ? IColors::c_text_red() : IColors::c_text_white()});
    a.width = 124;
    a.height = 40;
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    // findButton() looks a button up by this name, so it has to be asked for the translated text,
    // not for the key that marketingDetailActions() returns.
    b->setObjectName(text);
    return b;
}

} // namespace

// ---- detail actions ----

// ---- rows ----

QList<CommonListItem> HDMarketingListCell::columns()
{
    // The three arrays run in parallel and must keep five entries each. row() fills the columns by
    // number and the tap handler in make() expects the operations at index 4, so moving or adding
    // a column means changing those places too.
    QList<CommonListItem> cols(5);
    const char *titles[] = {"名称", "类型", "时间", "状态", "操作"};
    const int flex[] = {3, 2, 3, 2, 2};
    const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter};
    for (int i = 0; i < 5; ++i) {
        cols[i].title = iTr(QString::fromUtf8(titles[i]));
        cols[i].flex = flex[i];
        cols[i].titleAlignment = align[i] | Qt::AlignVCenter;
    }
    return cols;
}

// Statuses 1 and 2 offer edit and end, each only with its own right; any other status offers copy,
// if the user may add. The list can be empty: status 2 with neither right gives no button. The
// strings are untranslated keys, which tapOperation() compares and the painter translates, so they
// must not be translated here.
QStringList HDMarketingListCell::operations(const Marketing &m)
{
    const int64_t status = m.activity_base.status;
    QStringList out;
    if (status == 1 || status == 2) {
        if (AuthMarketing::add()) // the row's edit goes with the add right; the detail's with the modify right
            out << QStringLiteral("编辑");
        if (AuthMarketing::end())
            out << QStringLiteral("结束");
    } else if (AuthMarketing::add()) {
        out << QStringLiteral("复制");
    }
    return out;
}

// Centres the buttons as one group in the cell. Two buttons take 2 * kButtonWidth + kButtonGap,
// and half of the remaining width goes to the left of the first. In a cell narrower than the group
// that remainder is negative, so the buttons stick out evenly on both sides. Both the painter and
// tapOperation() use this, which keeps the tap areas under the drawn buttons.
QList<QRect> HDMarketingListCell::buttonRects(const QRect &cell, int count)
{
    QList<QRect> out;
    if (count <= 0)
        return out;
    const int total = count * kButtonWidth + (count - 1) * kButtonGap;
    int x = cell.left() + (cell.width() - total) / 2;
    const int y = cell.top() + (cell.height() - kButtonHeight) / 2;
    for (int i = 0; i < count; ++i) {
        out << QRect(x, y, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kButtonGap;
    }
    return out;
}

// Lays the buttons out again from the record and the cell's size, so pos must be relative to the
// cell's top left corner. True means the tap is used up; false lets the row treat it as a tap on
// itself.
bool HDMarketingListCell::tapOperation(TabMarketingLogic *logic, const Marketing &m, const QSize &cell, const QPoint &pos)
{
    const QStringList ops = operations(m);
    const QList<QRect> rects = buttonRects(QRect(QPoint(0, 0), cell), int(ops.size()));
    for (int i = 0; i < rects.size(); ++i) {
        // The tap area is larger than the drawn button by 3 px at each side and 6 px above and
        // below. With a gap smaller than 6 px neighbouring areas would overlap, and the left
        // button would win because it is tested first.
        if (!rects[i].adjusted(-3, -6, 3, 6).contains(pos))
            continue;
        // The tap did hit a button, so it counts as used even with no logic left to act on it.
        if (!logic)
            return true;
        if (ops[i] == QStringLiteral("编辑"))
            logic->jumperEditPage(Operation::modify, m);
        else if (ops[i] == QStringLiteral("结束"))
            logic->toFinishActivity(m);
        else
            logic->jumperCopyPage(m);
        return true;
    }
    return false;
}

// Turns one item of the logic into a painted row: a single two-line cell in the split view, the
// five columns in the full table. The painters capture copies of what they draw, so they don't
// depend on the logic's list staying the same until the next paint.
HDCommonListCell HDMarketingListCell::row(TabMarketingLogic *logic, int index, bool isFullList, bool isSelected)
{
    HDCommonListCell row;
    row.index = index;
    // An index outside the list gives a row without data. make() tests for that before it casts,
    // so such a row opens nothing and has no buttons.
    if (!logic || index < 0 || index >= logic->items().size())
        return row;
    const MarketingListItem m = logic->items()[index];
    const QString match = logic->keyword;
    // Stored as MarketingListItem; the any_cast calls in make() must name exactly this type, since
    // a cast to a different one, even its base class, throws.
    row.data = m;
    const ActivityBase b = m.activity_base;
    if (!isFullList) {
        CommonListItem one;
        one.flex = 1;
        const QString type = MarketingTexts::typeText(b.type), dates = MarketingTexts::shortDatesText(b);
        one.cellView = [b, match, type, dates](QPainter &p, const QRect &r) {
            p.save();
            const QRect top(r.left(), r.top(), r.width(), r.height() / 2);
            const QRect bottom(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2);
            p.setFont(marketingFont(14));
            // The type text is measured first and keeps its full width plus 8 px of space; the
            // name gets what is left. In a cell 200 px wide with a type of 56 px, the name is
            // elided at 136 px.
            const int typeWidth = p.fontMetrics().horizontalAdvance(type) + 8;
            hdMarketingHighlight(p, top.adjusted(0, 0, -typeWidth, 0), b.name, match);
            p.setPen(IColors::c_text_title());
            p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, type);
            p.setFont(marketingFont(13));
            p.setPen(IColors::c_text_hint());
            p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, dates);
            p.restore();
        };
        row.items = {one};
        // The selection is part of the built row, so a change of selectedIndex shows only after
        // the rows are built again; make() connects that.
        row.background = isSelected ? IColors::c_row_selected() : IColors::c_white();
        return row;
    }
    QList<CommonListItem> cols = columns();
    cols[0].cellView = [b, match](QPainter &p, const QRect &r) { hdMarketingHighlight(p, r, b.name, match); };
    cols[1].text = MarketingTexts::typeText(b.type);
    const QString time = MarketingTexts::listTimeText(b);
    cols[2].cellView = [time](QPainter &p, const QRect &r) {
        p.setFont(marketingFont(14));
        p.setPen(IColors::c_text_title());
        const QFontMetrics fm = p.fontMetrics();
        // At most two lines, the second elided.
        const int w = fm.horizontalAdvance(time);
        if (w <= r.width()) {
            p.drawText(r, Qt::AlignCenter, time);
            return;
        }
        // Drops characters from the end until the first line fits, but keeps at least one, so even
        // a very narrow column draws something. If 18 of 30 characters fit, the first line takes
        // those 18 and the other 12 go to the second line, which is elided if they are too wide.
        // The break can fall anywhere, not just at a space.
        int cut = int(time.size());
        while (cut > 1 && fm.horizontalAdvance(time.left(cut)) > r.width())
            --cut;
        const QString second = fm.elidedText(time.mid(cut), Qt::ElideRight, r.width());
        const int h = fm.height();
        // Centres the pair of lines: with a cell height of 60 and a line height of 18 the first
        // line starts 12 px below the top.
        const int y = r.top() + (r.height() - 2 * h) / 2;
        p.drawText(QRect(r.left(), y, r.width(), h), Qt::AlignHCenter | Qt::AlignVCenter, time.left(cut));
        p.drawText(QRect(r.left(), y + h, r.width(), h), Qt::AlignHCenter | Qt::AlignVCenter, second);
    };
    cols[3].text = MarketingTexts::listStatusText(b.status);
    const QStringList ops = operations(m);
    cols[4].cellView = [ops](QPainter &p, const QRect &r) {
        // r is the cell's place in the list while the tap handler works from (0, 0); buttonRects()
        // adds the cell's origin, so both get the same layout.
        const QList<QRect> rects = buttonRects(r, int(ops.size()));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(marketingFont(13));
        for (int i = 0; i < rects.size(); ++i) {
            const bool red = ops[i] == QStringLiteral("结束");
            p.setBrush(Qt::white);
            p.setPen(red ? IColors::c_text_red() : IColors::c_border_color());
            p.drawRoundedRect(rects[i], 4, 4);
            p.setPen(red ? IColors::c_text_red() : IColors::c_text_title());
            p.drawText(rects[i], Qt::AlignCenter, iTr(ops[i]));
        }
        p.restore();
    };
    row.items = cols;
    return row;
}

// Creates the list for both pages. Each row asks isFullList again when it is built, so its form
// follows the logic's mode, not the page that holds it. scrollToRow is only passed on to
// goToDetail(): the full table gives true, the split view false.
CommonListDetailView *HDMarketingListView::make(TabMarketingLogic *logic, bool scrollToRow, QWidget *parent)
{
    QPointer<TabMarketingLogic> lp(logic);
    // The row callback needs the view that forList() has yet to return, so it shares a slot that
    // is filled right after the call. Until then the slot is null, and it turns null again when
    // the view is deleted, which is why the callback tests it.
    auto holder = std::make_shared<QPointer<CommonListDetailView>>();
    auto *view = CommonListDetailView::forList(
        logic,
        [lp, scrollToRow, holder](int i) {
            if (!lp)
                return HDCommonListCell();
            const bool full = lp->isFullList();
            HDCommonListCell row = HDMarketingListCell::row(lp, i, full, !full && lp->selectedIndex() == i);
            row.onTap = [lp, scrollToRow](const std::any &data, int index) {
                if (!lp || !data.has_value())
                    return;
                lp->goToDetail(std::any_cast<MarketingListItem>(data), index, scrollToRow);
            };
            // Rows of the split view have no operations column, and a row without data would make
            // the cast below throw.
            if (!full || !row.data.has_value())
                return row;
            const MarketingListItem m = std::any_cast<MarketingListItem>(row.data);
            // rowCopy is taken while onCellTap is still empty, so the stored callback does not
            // contain itself. The copy is there for its cellRects(), which needs the row's
            // columns.
            row.onCellTap = [lp, holder, m, rowCopy = row](int column, const QPoint &pos, const QPoint &) {
                if (column != 4)
                    return false;
                // A stand-by width for when the list view can't be reached. The real viewport
                // width matters because the column's width decides where the centred buttons lie.
                int width = 1000;
                if (*holder && (*holder)->currentList() && (*holder)->currentList()->listView())
                    width = (*holder)->currentList()->listView()->viewport()->width();
                // Just the size of this cell is passed on, as tapOperation() places the buttons
                // from (0, 0).
                const QRect cell = rowCopy.cellRects(QRect(0, 0, width, HDMarketingListCell::kFullHeight)).value(4);
                // A button takes its own tap; the rest of the cell opens the detail as the row does.
                return HDMarketingListCell::tapOperation(lp, m, cell.size(), pos);
            };
            return row;
        },
        {.rowHeight = double(HDMarketingListCell::kFullHeight),
         .splitRowHeight = double(HDMarketingListCell::kShortHeight),
         .emptyName = QStringLiteral("marketingEmpty")},
        parent);
    *holder = view;
    // The selected row's background is fixed when the row is built, so the items are reloaded when
    // the selection moves. With view as the context object the connection ends with the view.
    QObject::connect(&logic->selectedIndex, &RxBase::changed, view, [view] { view->reloadItems(); });
    return view;
}

// ---- list page ----

HDMarketingListPage::HDMarketingListPage(TabMarketingLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDMarketingListPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    QPointer<TabMarketingLogic> lp(_logic);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *top = new QWidget(this);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 10, 16, 10);
    topRow->setSpacing(12);
    // The cast holds only as long as hdMarketingSearch() creates an ISearchBar.
    _search = static_cast<ISearchBar *>(hdMarketingSearch(_logic, top));
    _search->setFixedWidth(310);
    topRow->addWidget(_search);
    topRow->addStretch();
    // The right is read once, while the page is built; a later change shows when the page is
    // created again.
    if (AuthMarketing::add()) {
        _add = hdMarketingAddButton(_logic, top, true);
        topRow->addWidget(_add);
    } else {
        // As high as the button with text, so the top bar measures 48 + 2 * 10 = 68 px with or
        // without the right to add.
        auto *gap = new QWidget(top);
        gap->setFixedHeight(48);
        topRow->addWidget(gap);
    }
    col->addWidget(top);
    _status = new HDMarketingStatusBarView(
        _logic, [lp](int status, int index) {
            if (lp)
                lp->toChangeType(status, index);
        },
        this);
    col->addWidget(_status);
    // The headings come from the same columns() as the rows, so titles, widths and order can't
    // differ between them.
    col->addWidget(new CommonListTitleView(HDMarketingListCell::columns(), {}, std::nullopt, this));
    _list = HDMarketingListView::make(_logic, true, this);
    col->addWidget(_list, 1);
}

// ---- goods of the detail ----

HDMarketingDetailProCell::HDMarketingDetailProCell(TabMarketingLogic *logic, const ProductTransItem &item, QWidget *parent)
    : QWidget(parent), _item(item)
{
    setObjectName(QStringLiteral("HDMarketingDetailProCell"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto *first = new QHBoxLayout();
    first->setSpacing(8);
    IImageArgs ia;
    ia.iconSize = QSizeF(48, 48);
    first->addWidget(IImage::network(item.picture1, ia, this));
    auto *names = new QVBoxLayout();
    names->setSpacing(2);
    auto *name = new ICommonText(TextSet::normal(item.name, {.fontSize = IFontSize::s14}),
                                 {.overflow = TextOverflow::ellipsis, .maxLines = 2}, this);
    name->setObjectName(QStringLiteral("marketingGoodsName"));
    names->addWidget(name);
    auto *code = new ICommonText(TextSet::disable(item.bar_code, {.fontSize = IFontSize::s12}),
                                 {.overflow = TextOverflow::ellipsis, .maxLines = 1}, this);
    code->setObjectName(QStringLiteral("marketingGoodsCode"));
    names->addWidget(code);
    first->addLayout(names, 1);
    // The stretches 3, 1, 1, 1 repeat those of the heading strip in HDMarketingDetailProView;
    // change both together.
    row->addLayout(first, 3);
    QLabel *unit = marketingLabel(item.unit_name, 14, this);
    unit->setAlignment(Qt::AlignCenter);
    row->addWidget(unit, 1);
    QLabel *retail = marketingLabel(MarketingTexts::retailPriceText(item, logic->priceDigit), 14, this);
    retail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(retail, 1);
    QLabel *member = marketingLabel(MarketingTexts::memberPriceText(item, FuncSettingCenter::priceDigit()), 14, this);
    member->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(member, 1);
    col->addLayout(row);
    col->addWidget(hdMarketingLine(this));
}

QStringList HDMarketingDetailProCell::texts() const
{
    QStringList out;
    for (const QLabel *l : findChildren<QLabel *>())
        out << l->text();
    return out;
}

HDMarketingDetailProView::HDMarketingDetailProView(TabMarketingLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDMarketingDetailProView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(hdMarketingHeadingStrip({{QStringLiteral("商品名称/条形码"), 3}, {QStringLiteral("单位"), 1},
                                            {QStringLiteral("零售价"), 1}, {QStringLiteral("会员价"), 1}},
                                           {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight}, this));
    // The rows have a layout of their own, so a rebuild can empty it without touching the heading
    // above.
    _rows = new QVBoxLayout();
    _rows->setSpacing(0);
    col->addLayout(_rows);
    rebuild();
    // At once: the rows take no tap.
    connect(&_logic->activityProducts, &RxBase::changed, this, [this] { rebuild(); });
}

// Replaces all cells by new ones for the current goods. With the logic gone it just clears the
// rows.
void HDMarketingDetailProView::rebuild()
{
    for (HDMarketingDetailProCell *c : cells()) {
        // deleteLater() leaves the old cell alive until control returns to the event loop. Taking
        // it out of the layout and hiding it now keeps it from showing beside the new cells and
        // from being counted by cells().
        _rows->removeWidget(c);
        c->hide();
        c->deleteLater();
    }
    if (!_logic)
        return;
    for (const ProductTransItem &p : _logic->activityProducts())
        _rows->addWidget(new HDMarketingDetailProCell(_logic, p, this));
}

// The layout is the only record of the current cells, so there is no second list to keep in step;
// cells waiting for deletion have already left it.
QList<HDMarketingDetailProCell *> HDMarketingDetailProView::cells() const
{
    QList<HDMarketingDetailProCell *> out;
    for (int i = 0; i < _rows->count(); ++i)
        if (auto *c = qobject_cast<HDMarketingDetailProCell *>(_rows->itemAt(i)->widget()))
            out << c;
    return out;
}

// ---- detail page ----

HDMarketingDetailPage::HDMarketingDetailPage(TabMarketingLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    HDListDetailFrame frame = hdListDetailFrame(this, QStringLiteral("HDMarketingDetailPage"), QStringLiteral("marketingDetail"));
    QPointer<TabMarketingLogic> lp(_logic);
    QWidget *left = frame.left;
    frame.searchRow->addWidget(hdMarketingSearch(_logic, left), 1);
    if (AuthMarketing::add()) {
        _add = hdMarketingAddButton(_logic, left, false);
        frame.searchRow->addWidget(_add);
    }
    frame.leftCol->addLayout(frame.searchRow);
    _status = new HDMarketingStatusBarView(
        _logic, [lp](int status, int index) {
            if (lp)
                lp->toChangeType(status, index);
        },
        left);
    frame.leftCol->addWidget(_status);
    // Left and right alignment follow the short row, which paints the name at the left and the
    // type at the right edge of one cell.
    frame.leftCol->addWidget(hdMarketingHeadingStrip({{QStringLiteral("名称"), 3}, {QStringLiteral("类型"), 2}}, {Qt::AlignLeft, Qt::AlignRight}, left));
    _list = HDMarketingListView::make(_logic, false, left);
    frame.leftCol->addWidget(_list, 1);
    frame.row->addWidget(left, 1);

    hdListDetailRight(frame, this, QStringLiteral("marketingDetail"), QStringLiteral(" border-radius: 8px;"));
    _right = frame.right;
    NavigationBarOptions nav;
    nav.appBarStyle = QStringLiteral("onlyNavBar");
    nav.leadIconStyle = QStringLiteral("close");
    nav.backgroundColor = QColor(Qt::transparent);
    // The navigation bar is built once, while the activity can change; the label is kept so that
    // rebuildBody() can set a new type text in place.
    _title = marketingLabel(MarketingTexts::typeText(_logic->marketing().activity_base.type), 18, nullptr, IColors::c_text_title(), true);
    _title->setAlignment(Qt::AlignCenter);
    nav.title = _title;
    nav.leadCallback = [lp](const QString &) {
        if (lp)
            lp->closeDetail();
    };
    frame.rightCol->addWidget(navigationBar(nav));
    _detail = hdDetailBody(_right, frame.rightCol, [logic = _logic.data()](QWidget *stack) {
        QWidget *loading = logic->getLoadingItem(stack);
        loading->setObjectName(QStringLiteral("marketingDetailLoading"));
        return loading;
    });
    frame.row->addWidget(_right);

    // The first body is built directly, as RebuildLater is set up only for later changes of the
    // record. The body holds the action buttons, whose tap may itself change the record, so it is
    // not replaced at once as the goods rows are.
    rebuildBody();
    new RebuildLater(this, {&_logic->marketing}, [this] { rebuildBody(); });
    connect(&_logic->detailLoading, &RxBase::changed, this, [this] { _detail.setLoading(_logic->detailLoading()); });
    // The connection reports only later changes; this call takes over a loading state that began
    // before the page existed.
    _detail.setLoading(_logic->detailLoading());
}

void HDMarketingDetailPage::resizeEvent(QResizeEvent *)
{
    const QWidget *win = window();
    // The share is taken of the whole window, not of this page: in a window 1600 px wide the right
    // side gets 988 px (988.8 cut off), and the left column takes what the page has left.
    _right->setFixedWidth(int((win ? win->width() : width()) * 0.618));
}

bool HDMarketingDetailPage::isLoadingShown() const { return _detail.isLoading(); }

QString HDMarketingDetailPage::titleText() const { return _title ? _title->text() : QString(); }

QWidget *HDMarketingDetailPage::_layoutHeader(QWidget *parent)
{
    const Marketing m = _logic->marketing();
    const HdMarketingTheme theme = hdMarketingTheme(m.activity_base.type);
    auto *card = new HdMarketingHeaderCard(theme.top, parent);
    card->setObjectName(QStringLiteral("marketingHeader"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 24, 20, 24);
    col->setSpacing(14);
    QLabel *name = marketingLabel(m.activity_base.name, 28, card, theme.name);
    QFont f = name->font();
    f.setWeight(QFont::Medium);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setObjectName(QStringLiteral("marketingName"));
    col->addWidget(name);
    auto *pills = new MarketingPillFlow(MarketingTexts::pills(m), theme.pill, m.activity_base.type == 1 ? 20 : 16, card);
    pills->setObjectName(QStringLiteral("marketingPills"));
    // shownTexts() reads the pill texts back from this property, so it must be set from the same
    // list as the flow.
    pills->setProperty("pills", MarketingTexts::pills(m));
    col->addWidget(pills);
    return card;
}

QWidget *HDMarketingDetailPage::_layoutTerms(QWidget *parent)
{
    const ActivityBase b = _logic->marketing().activity_base;
    auto *box = new QWidget(parent);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(4, 0, 4, 0);
    col->setSpacing(8);
    for (const QString &line : {iTr(QStringLiteral("适用顾客：")) + MarketingTexts::scopeText(b.customer_scope_type),
                                iTr(QStringLiteral("活动日期：")) + MarketingTexts::desktopDatesText(b),
                                iTr(QStringLiteral("时间段：")) + MarketingTexts::timesText(b)}) {
        QLabel *l = marketingLabel(line, 14, box, IColors::c_text_read_only());
        l->setWordWrap(true);
        col->addWidget(l);
    }
    return box;
}

// Makes one button for each action that marketingDetailActions() allows for the record. The taps
// capture a copy of the record, so they act on the activity shown when the bar was built;
// rebuildBody() supplies a new bar after a change.
QWidget *HDMarketingDetailPage::_layoutButtons(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(0);
    row->addStretch();
    const Marketing m = _logic->marketing();
    QPointer<TabMarketingLogic> lp(_logic);
    const QStringList actions = marketingDetailActions(m);
    for (int i = 0; i < actions.size(); ++i) {
        if (i > 0)
            row->addSpacing(16);
        // The untranslated key goes to marketingRunDetailAction() and into the test for red, while
        // the button gets the translation.
        const QString text = actions[i];
        row->addWidget(hdMarketingActionButton(iTr(text), bar, [lp, m, text] { marketingRunDetailAction(lp, m, text); },
                                               text == QStringLiteral("结束")));
    }
    // buttonTexts() returns these untranslated keys.
    bar->setProperty("actions", actions);
    return bar;
}

// Builds the whole body anew from the current record instead of updating its parts. The goods view
// is part of the body, so its connection to activityProducts goes with the old one. The buttons
// are handed over as a builder, because setContent() supplies their parent.
void HDMarketingDetailPage::rebuildBody()
{
    if (_title)
        _title->setText(MarketingTexts::typeText(_logic->marketing().activity_base.type));
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("marketingDetailBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(16, 8, 16, 16);
    col->setSpacing(16);
    col->addWidget(_layoutHeader(body));
    col->addWidget(_layoutTerms(body));
    col->addWidget(marketingLabel(iTr(QStringLiteral("活动商品")), 16, body, IColors::c_text_title(), true));
    col->addWidget(new HDMarketingDetailProView(_logic, body));
    // Takes up the spare height, so a short activity stays at the top instead of being spread over
    // the page.
    col->addStretch();
    _detail.setContent(body, [this](QWidget *parent) { return _layoutButtons(parent); });
}

// Gathers the body's label texts but skips labels that sit directly in a goods cell, which has its
// own texts(). The pills come last, whatever their place on the page. The title and the bottom
// buttons lie outside the body and are not included.
QStringList HDMarketingDetailPage::shownTexts() const
{
    QStringList out;
    for (const QLabel *l : _detail.body->findChildren<QLabel *>())
        if (!l->parentWidget() || !qobject_cast<HDMarketingDetailProCell *>(l->parentWidget()))
            out << l->text();
    if (auto *pills = _detail.body->findChild<QWidget *>(QStringLiteral("marketingPills")))
        out << pills->property("pills").toStringList();
    return out;
}

// Gives an empty list while there is no bottom bar, as findButton() gives null.
QStringList HDMarketingDetailPage::buttonTexts() const { return _detail.bottom ? _detail.bottom->property("actions").toStringList() : QStringList(); }

QWidget *HDMarketingDetailPage::findButton(const QString &text) const { return _detail.bottom ? _detail.bottom->findChild<QWidget *>(text) : nullptr; }

// ---- tab page ----

HDTabMarketingPage::HDTabMarketingPage(TabMarketingLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDTabMarketingPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    // The reset comes before the first rebuild(), so the page is built for the mode the logic has
    // afterwards. The connection is made last, and a switch during the reset causes no extra
    // build.
    _logic->resetAndRefresh();
    rebuild();
    // At once: only a tap switches it, and the old page goes later.
    connect(&_logic->isFullList, &RxBase::changed, this, [this] { rebuild(); });
}

void HDTabMarketingPage::rebuild()
{
    const bool full = _logic->isFullList();
    // A change signal that leaves the mode as shown keeps the page, and with it the scroll
    // position and the widgets' state. The first call has no current page and always builds.
    if (_current && full == _shownFull)
        return;
    if (_current) {
        _col->removeWidget(_current);
        _current->hide();
        // The switch can come from a tap inside the old page, such as a row that opens its detail.
        // Deleting the page directly would destroy widgets whose handlers are still running, so it
        // is hidden now and deleted from the event loop.
        _current->deleteLater();
    }
    _shownFull = full;
    // The two page types differ, and the conditional needs one common type, hence the casts.
    _current = full ? static_cast<QWidget *>(new HDMarketingListPage(_logic, this)) : static_cast<QWidget *>(new HDMarketingDetailPage(_logic, this));
    _col->addWidget(_current);
}

TabMarketingLogic *HDMarketingListPage::logic() const { return _logic; }
TabMarketingLogic *HDMarketingDetailPage::logic() const { return _logic; }
TabMarketingLogic *HDTabMarketingPage::logic() const { return _logic; }
