/*
 * Builds the phone screens for members: a searchable list with totals, a detail page, an editor
 * and two record lists, with the routes that open them. The pages read their values from
 * controllers, send taps and edits back to them, and refresh when the observed fields change. List
 * and record rows are painted instead of being made of widgets, so the member row's height,
 * drawing and tap area come from shared static helpers that have to stay in agreement. Tap and
 * edit callbacks hold the controller in a QPointer and test it, since they may run after it is
 * gone.
 */
#include "ui/pages/member/mobile/mobile_member_pages.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_build_page.h"
#include "ui/view/base/svg_picture.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/member/common/member_edit_logic.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "ui/pages/member/hd/hd_member_pages.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Sized in pixels, not points, because the painted rows place their text in rectangles of fixed
// pixel size.
QFont mobileMemberFont(int px, bool bold = false)
{
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// The colour is set through the palette's WindowText role, which QLabel uses for plain text. A
// style sheet put on the label later may set a background without touching it, as the tag chips
// do.
QLabel *mobileMemberLabel(const QString &text, int px, QWidget *parent, const QColor &color = IColors::c_text_title(), bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setFont(mobileMemberFont(px, bold));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// The debounce mark and the object name come from the text and the icon, so a tail with an icon
// alone is marked and named after that icon. Callers that want a steadier name set it afterwards.
QWidget *mobileMemberTail(const QString &text, const QString &icon, QWidget *parent, std::function<void()> onTap)
{
    ICustomButtonArgs a;
    a.text = text;
    if (!icon.isEmpty())
        a.icon = IImage::assetSvg(icon, {.color = IColors::c_black(Opa::p80), .iconSize = QSizeF(20, 20)});
    a.backgroundColors = {Qt::transparent};
    a.borderColor = QColor(Qt::transparent);
    a.height = 36;
    a.padding = QMargins(8, 0, 8, 0);
    a.debounceMark = text + icon;
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(text.isEmpty() ? icon : text);
    return b;
}

// A text tail item of the top bar, drawn as the bar draws its text items; the bar runs the tap
// (through the page's tail callback, debounced).
QWidget *mobileMemberTextTail(const QString &text, const QString &tag)
{
    auto *t = new ICommonText(TextSet::normal(text, {.color = IColors::c_text_black(), .fontSize = IFontSize::main,
                                                     .fontWeight = WhatFontWeight::normal}),
                              {.overflow = TextOverflow::ellipsis, .maxLines = 1});
    t->setObjectName(tag);
    return t;
}

// A record list of painted cells over a list controller.
template <typename Logic, typename Record>
CommonListView *mobileRecordList(Logic *logic, std::function<QStringList(const Record &)> texts, QWidget *parent)
{
    // The list keeps the row builder and calls it later, so it watches the controller through a
    // QPointer. items() is read again on each call, so the row shows what stands at that index
    // then.
    QPointer<Logic> lp(logic);
    return CommonListView::forList(
        logic, {},
        [lp, texts](int i) {
            HDCommonListCell row;
            row.index = i;
            // An index outside the current items, or a controller that is gone, gives a row with
            // its index and no cells instead of a read past the end.
            if (!lp || i < 0 || i >= lp->items().size())
                return row;
            const QStringList t = texts(lp->items()[i]);
            CommonListItem one;
            // Captures the finished texts by value, so painting depends neither on the record nor
            // on the controller.
            one.cellView = [t](QPainter &p, const QRect &r) {
                p.setFont(mobileMemberFont(14));
                // The first line, then one line per label/value pair.
                const int lines = 1 + int(t.size() - 2) / 2;
                // Eight texts make 1 + 6 / 2 = 4 lines. A rectangle 120 high allows 30 each and is
                // held to 28, one of 100 gives 25, so the lines shrink to share a low row. qMax
                // keeps the divisor at 1 or more: an empty list would make 0 lines.
                const int lineH = qMin(28, r.height() / qMax(1, lines));
                // t[0] | t[1] on the first line, then label/value pairs: the bill code follows its
                // label, the later values stand at the right.
                p.setPen(IColors::c_text_title());
                // value() gives an empty string for a missing index, so a list with fewer than two
                // texts draws nothing here instead of failing.
                p.drawText(QRect(r.left(), r.top(), r.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter, t.value(0));
                p.drawText(QRect(r.left(), r.top(), r.width(), lineH), Qt::AlignRight | Qt::AlignVCenter, t.value(1));
                for (int k = 2; k + 1 < t.size(); k += 2) {
                    const QRect line(r.left(), r.top() + lineH * (k / 2), r.width(), lineH);
                    p.setPen(IColors::c_text_gray());
                    QRect label;
                    // drawText() reports the label's bounding rectangle here; its width is where
                    // the bill code starts when k is 2.
                    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, t[k], &label);
                    p.setPen(IColors::c_text_title());
                    if (k == 2)
                        p.drawText(line.adjusted(label.width(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, t[k + 1]);
                    else
                        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, t[k + 1]);
                }
            };
            row.items = {one};
            return row;
        },
        {.rowHeight = 120}, parent);
}

} // namespace

// ---- list ----

QRect MobileMemberListCell::moreRect(const QRect &row) { return QRect(row.right() - 36, row.top() + 58, 32, 28); }

// Pairs the label shown with the tag that onHandleItem() gets when the entry is picked. Each entry
// hangs on its own permission, so the result can be empty. The labels are the untranslated texts.
QList<QPair<QString, QString>> MobileMemberListCell::sheetEntries(const Company &c)
{
    QList<QPair<QString, QString>> out;
    if (AuthMember::chargeRefund())
        out.append({QStringLiteral("充值"), QStringLiteral("recharge")});
    if (AuthMember::modify())
        out.append({QStringLiteral("编辑"), QStringLiteral("modify")});
    // Status 1 offers 停用, any other value 启用. Both carry the tag "status", so the tag alone does
    // not tell the direction.
    if (AuthMember::stop())
        out.append({c.status == 1 ? QStringLiteral("停用") : QStringLiteral("启用"), QStringLiteral("status")});
    if (AuthMember::delete_())
        out.append({QStringLiteral("删除"), QStringLiteral("delete")});
    return out;
}

// Trims the remark just as heightFor() and row() do when they test for an empty one, so a remark
// of blanks counts as none everywhere. Measuring passes an empty match, painting the search
// keyword.
TextBlock MobileMemberListCell::remarkText(const Company &c, const QString &match)
{
    return TextBlock::rowText(TextSet::normal(iTr(QStringLiteral("备注")) + QStringLiteral("：") + c.remark.trimmed(),
                                              {.color = IColors::fromHexRGBO(0x3C3C43, 0.6), .fontSize = IFontSize::s12}),
                              match, 2);
}

// The text stands 8 in from either side, hence the 16, and the box gets 8 of extra height: text
// 33.2 high gives 34 + 8 = 42. The inset has to stay equal to the one row() paints with, or the
// text would wrap differently from how it was measured.
int MobileMemberListCell::remarkBoxHeight(const TextBlock &text, int contentWidth)
{
    return int(std::ceil(text.heightForWidth(contentWidth - 16))) + 8;
}

// Used by nameShift() to measure and by row() to paint, so a change of font or line limit here
// reaches both.
TextBlock MobileMemberListCell::nameText(const Company &c, const QString &match)
{
    return TextBlock::rowText(
        TextSet::normal(c.name, {.color = IColors::c_text_title(), .fontSize = IFontSize::s16, .fontWeight = WhatFontWeight::medium}), match, 2);
}

static TextBlock phoneText(const Company &c, const QString &match)
{
    return TextBlock::rowText(TextSet::normal(c.phone, {.fontSize = IFontSize::s14}), match);
}

// Returned by value although widgets cannot be copied: the caller's variable is built in place,
// which works because the return expression is itself the new object. A named local here would not
// compile.
static IMark stopMark() { return IMark({.markStyle = MarkStyle::stop, .text = iTr(QStringLiteral("已停用"))}); }

// Rounded up so the last digit is not cut, and held to half the content so the name keeps some
// room. With a content width of 351, a number measuring 98.3 takes 99 and an overlong one 175.
int MobileMemberListCell::phoneWidth(const Company &c, int contentWidth)
{
    return std::min(int(std::ceil(phoneText(c, QString()).naturalSize().width())), contentWidth / 2);
}

// Only status 2 carries the stop mark; the name then starts 6 after it, otherwise at the left
// edge. nameShift() needs the same offset as row(), because the mark narrows the name and can make
// it wrap.
int MobileMemberListCell::nameLeft(const Company &c)
{
    if (c.status != 2)
        return 0;
    IMark mark = stopMark();
    return mark.sizeHint().width() + 6;
}

// Gives the extra height a wrapped name needs beyond kNameHeight, or 0 when it fits. With a
// content width of 351, a phone of 99 and no mark, the name gets 351 - 99 - 24 = 228. The 24
// covers the phone icon, which starts 20 before the number, and a gap of 4.
int MobileMemberListCell::nameShift(const Company &c, int contentWidth)
{
    // The phone and its icon take the right; the name has the rest, on two lines at most.
    const int width = std::max(0, contentWidth - phoneWidth(c, contentWidth) - 24 - nameLeft(c));
    return std::max(0, int(std::ceil(nameText(c, QString()).heightForWidth(width))) - kNameHeight);
}

// Has to follow the vertical steps of row(): what is painted lower or taller there must be added
// here, or the row cuts it off. The content is 24 narrower than the row, 12 on either side.
int MobileMemberListCell::heightFor(const Company &c, int width)
{
    // Padding 12 above and below the content; the gap under the last line is smaller without a remark.
    const int shift = nameShift(c, width - 24);
    // A shift of 20 gives kLinesBottom + 50: 12 above, 20 for the name's second line, 6 of gap and
    // 12 below.
    if (c.remark.trimmed().isEmpty())
        return 12 + kLinesBottom + shift + 6 + 12;
    // The remark box starts at kRemarkTop plus the shift, the same place where row() draws it, and
    // adds its measured height.
    return 12 + kRemarkTop + shift + remarkBoxHeight(remarkText(c, QString()), width - 24) + 12 + 12;
}

// Copies the member and the keyword into the painter, so drawing does not touch the controller.
// Without a controller, or with an index out of range, the row comes back without data, which the
// list page takes as a sign that there is nothing to tap.
HDCommonListCell MobileMemberListCell::row(MemberHomeLogic *logic, int index)
{
    HDCommonListCell row;
    row.index = index;
    if (!logic || index < 0 || index >= logic->items().size())
        return row;
    const Company c = logic->items()[index];
    const QString match = logic->keyword;
    // Stored as a Company inside a std::any. The list page casts it back with any_cast<Company>,
    // which throws on another type, so the two have to change together.
    row.data = c;
    // Asked once when the row is built, not at each paint; the tap handler asks again before it
    // opens the sheet.
    const bool more = MemberHomeLogic::isShowMoreMenu();
    CommonListItem one;
    one.cellView = [c, match, more](QPainter &p, const QRect &r) {
        // Paired with restore() at the end, so the hint, font, pen and brush set here do not carry
        // over into what the list paints next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const int x = r.left() + nameLeft(c);
        if (c.status == 2) {
            IMark mark = stopMark();
            // The mark is rendered without ever being shown as a window. It needs an explicit size
            // because no layout gives it one and grab() takes the widget at its current size.
            mark.setAttribute(Qt::WA_DontShowOnScreen);
            mark.resize(mark.sizeHint());
            // Drawn into a picture first: a widget renders nothing into a list's painter directly.
            p.drawPixmap(QPoint(r.left(), r.top() + (kNameHeight - mark.height()) / 2), mark.grab());
        }
        // The phone takes what it needs at the right; the name has the rest, on two lines at most, and
        // a second line moves the lines under it down.
        const int shift = nameShift(c, r.width());
        const int phoneW = phoneWidth(c, r.width());
        // The height leaves out the shift, so the number and its icon keep their place when the
        // name wraps.
        const QRect phoneRect(r.right() - phoneW, r.top(), phoneW, kNameHeight);
        p.drawPixmap(QRect(phoneRect.left() - 20, phoneRect.center().y() - 8, 16, 16),
                     IImage::renderedSvg(QStringLiteral("icon_phone_prefix"), QSize(16, 16), IColors::fromHexRGBO(0x00BCD1)));
        phoneText(c, match).paint(p, QRectF(phoneRect), true);
        nameText(c, match).paint(p, QRectF(x, r.top(), std::max(0, phoneRect.left() - 24 - x), kNameHeight + shift), true);
        // The lines below the name are placed from this moved rectangle: with a shift of 20 the
        // points line starts 20 + 32 = 52 below the top of the row.
        const QRect lines = r.adjusted(0, shift, 0, 0);
        p.setFont(mobileMemberFont(14));
        p.setPen(IColors::c_text_hint());
        p.drawText(QRect(lines.left(), lines.top() + 32, 60, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("积分:"));
        p.setPen(IColors::c_text_title());
        p.drawText(QRect(lines.left() + 44, lines.top() + 32, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, INumber::formatDoubleNumber(0, c.cur_bonus));
        p.setPen(IColors::c_text_hint());
        p.drawText(QRect(lines.left(), lines.top() + 58, 80, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("储值余额:"));
        p.setPen(IColors::c_text_title());
        p.drawText(QRect(lines.left() + 72, lines.top() + 58, 200, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("¥ ") + INumber::formatCurrency(c.prepaid_amt));
        if (more) {
            // Takes the moved rectangle, and the tap handler moves its own by the same
            // nameShift(), so the dots and the area that reacts to them travel together. The icon
            // is 20 by 20, centred in that area.
            const QRect dots = moreRect(lines);
            p.drawPixmap(QRect(dots.center().x() - 10, dots.center().y() - 10, 20, 20),
                         IImage::renderedSvg(QStringLiteral("icon_3point_horizontal"), QSize(20, 20), IColors::c_text_gray()));
        }
        const QString remark = c.remark.trimmed();
        if (!remark.isEmpty()) {
            const TextBlock text = remarkText(c, match);
            const int top = lines.top() + kRemarkTop;
            // The box takes its measured height unless the row has less room: 42 wanted with 36
            // left gives 36. The room counts as at least 28, so with 10 left the box is still 28
            // high.
            const int height = std::min(remarkBoxHeight(text, r.width()), std::max(28, r.bottom() - top));
            const QRect box(r.left(), top, r.width(), height);
            p.setPen(Qt::NoPen);
            p.setBrush(IColors::c_background());
            p.drawRoundedRect(box, 6, 6);
            text.paint(p, QRectF(box.adjusted(8, 0, -8, 0)), true);
        }
        p.restore();
    };
    row.items = {one};
    return row;
}

// The controller must not be null, as the keyword and the totals are read from it unchecked while
// the page is built. The page does not own it.
MobileMemberListPage::MobileMemberListPage(MemberHomeLogic *logic, QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("MobileMemberListPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _logic = logic;
    QPointer<MemberHomeLogic> lp(_logic);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("会员"));
    // Without this permission the bar gets neither the button nor a tail callback.
    if (AuthMember::add()) {
        QPointer<MobileMemberListPage> self(this);
        auto add = [self] {
            IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_member_edit"), ITransition::present), NestNavID::appMain,
                                    [self](const PopArguments &result) {
                                        // The page can be gone by the time the editor is popped,
                                        // so self is tested; an empty result leaves the page as it
                                        // is.
                                        if (self && !result.isEmpty)
                                            self->update();
                                    });
        };
        _add = mobileMemberTail(QString(), QStringLiteral("icon_add"), nullptr, add);
        // Replaces the name the helper took from the icon.
        _add->setObjectName(QStringLiteral("add"));
        nav.tails = {_add};
        // The bar takes the tap on its tail item (the item itself is drawn only).
        nav.tailCallback = [add](const QString &) { add(); };
    }
    col->addWidget(navigationBar(nav));
    ISearchBarArgs sa;
    sa.hintText = iTr(QStringLiteral("会员名称/手机号/备注"));
    // Starts from the controller's keyword, so a page built anew shows the search that is still in
    // force.
    sa.text = _logic->keyword;
    sa.margin = QMargins(12, 8, 12, 8);
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t);
    };
    col->addWidget(new ISearchBar(sa, this));
    auto *totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("mobileMemberTotals"));
    auto *halves = new QHBoxLayout(totals);
    halves->setContentsMargins(12, 6, 12, 6);
    halves->setSpacing(0);
    // Both labels start empty with equal stretch; updateTotals() fills them at the end of the
    // constructor and after later changes.
    _count = mobileMemberLabel(QString(), 14, totals, IColors::c_text_read_only());
    _prepaid = mobileMemberLabel(QString(), 14, totals, IColors::c_text_read_only());
    halves->addWidget(_count, 1);
    halves->addWidget(_prepaid, 1);
    col->addWidget(totals);
    QPointer<MobileMemberListPage> self(this);
    _list = CommonListDetailView::forList(
        _logic.data(),
        [lp, self](int i) {
            // row() copes with a null controller itself, so lp is passed on without a test.
            HDCommonListCell row = MobileMemberListCell::row(lp, i);
            // Ignores a row without data. selectedIndex is set first, so the call that opens the
            // detail page already finds it.
            row.onTap = [lp](const std::any &data, int index) {
                if (!lp || !data.has_value())
                    return;
                lp->selectedIndex = index;
                lp->jumperMobileDetailPage(std::any_cast<Company>(data));
            };
            if (row.data.has_value()) {
                const Company c = std::any_cast<Company>(row.data);
                // Answers true only when it has opened the sheet. The member and the index are
                // copied, so the sheet gets the ones the row was built with.
                row.onCellTap = [self, c, i](int, const QPoint &pos, const QPoint &) {
                    if (!self || !MemberHomeLogic::isShowMoreMenu())
                        return false;
                    const int contentWidth = self->width() - 24;
                    // Rebuilds the area row() draws the dots in, measured from the content's top
                    // left corner. On a page 375 wide the content is 351 and the area spans x 314
                    // to 345; with 8 added on each side for the finger, 306 to 353.
                    const QRect cell(0, MobileMemberListCell::nameShift(c, contentWidth), contentWidth, MobileMemberListCell::kLinesBottom);
                    if (!MobileMemberListCell::moreRect(cell).adjusted(-8, -8, 8, 8).contains(pos))
                        return false;
                    self->openSheet(c, i);
                    return true;
                };
            }
            return row;
        },
        {.rowHeight = double(MobileMemberListCell::kHeight), .rowHeightAt = [lp](int i, int width) {
             // kHeight serves when there is no member to measure. Otherwise the height is worked
             // out per row and width, as names and remarks may wrap.
             if (!lp || i < 0 || i >= lp->items().size())
                 return MobileMemberListCell::kHeight;
             return MobileMemberListCell::heightFor(lp->items()[i], width);
         }},
        this);
    col->addWidget(_list, 1);
    // Called once by hand, because the connections below react only to later changes. Giving this
    // as their context ends them with the page, even if the controller lives on.
    updateTotals();
    connect(&_logic->total, &RxBase::changed, this, [this] { updateTotals(); });
    connect(&_logic->sumPrepaidAmt, &RxBase::changed, this, [this] { updateTotals(); });
}

// Writes both labels whichever value changed. It runs from the constructor and from signals of the
// controller's own members, so _logic is used without a test.
void MobileMemberListPage::updateTotals()
{
    _count->setText(iTr(QStringLiteral("会员数量：")) + QString::number(_logic->total()));
    _prepaid->setText(iTr(QStringLiteral("储值余额：¥ ")) + INumber::formatCurrency(_logic->sumPrepaidAmt()));
}

// Offers the entries the permissions allow and sends the chosen tag to onHandleItem(). c is a
// reference here, but the lambda copies it, as the choice comes after this method has returned.
void MobileMemberListPage::openSheet(const Company &c, int index)
{
    QList<TextSet> menus;
    for (const auto &e : MobileMemberListCell::sheetEntries(c)) {
        TextSetArgs a;
        a.tag = e.second;
        if (e.second == QLatin1String("delete"))
            a.color = IColors::c_text_red();
        menus << TextSet::normal(e.first, a);
    }
    QPointer<MemberHomeLogic> lp(_logic);
    ICommonSheetMenus::show([lp, c, index](const TextSet &chosen) {
        if (lp)
            lp->onHandleItem(c, index, chosen.tag);
    }, menus);
}

// ---- detail ----

MobileMemberDetailPage::MobileMemberDetailPage(MemberHomeLogic *logic, QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("MobileMemberDetailPage"));
    // QColor reads this number as red, green and blue and makes it opaque, so no alpha digits are
    // needed.
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    _logic = logic;
    QPointer<MemberHomeLogic> lp(_logic);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("会员详情"));
    if (AuthMember::modify()) {
        nav.tails = {mobileMemberTextTail(iTr(QStringLiteral("编辑")), QStringLiteral("edit"))};
        nav.tailCallback = [lp](const QString &) {
            if (lp)
                lp->jumperEditShown();
        };
    }
    col->addWidget(navigationBar(nav));
    _scroll = new QScrollArea(this);
    // Lets the scroll area fit the body to its own width; otherwise the body would keep its
    // preferred size.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    col->addWidget(_scroll, 1);
    // Builds a first body at once, so the page is not blank before a change arrives. The two
    // fields listed next are the ones rebuildBody() reads; a further observable used there has to
    // be added to that list, or the page would go stale.
    rebuildBody();
    new RebuildLater(this, {&_logic->memberDetail, &_logic->areaText}, [this] { rebuildBody(); });
}

// The controller is shared with the list page and may outlive this one, so its detail has to be
// cleared by hand. The reset is skipped when the controller is gone or DI no longer gives the same
// one.
MobileMemberDetailPage::~MobileMemberDetailPage()
{
    // The next member opened starts from an empty page.
    if (_logic && DI::find<MemberHomeLogic>() == _logic)
        _logic->memberDetail = std::nullopt;
}

// Makes the whole body anew from the controller's values and swaps it in, so no widget is updated
// in place. The detail may be empty; texts then fall back to an empty string and numbers to 0.
void MobileMemberDetailPage::rebuildBody()
{
    // Refers into the controller, so it is read only during this call. The callbacks below capture
    // lp instead, because they run later.
    const std::optional<CompanyDetail> &d = _logic->memberDetail();
    QPointer<MemberHomeLogic> lp(_logic);
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(10);
    auto *card = new QWidget(body);
    card->setObjectName(QStringLiteral("mobileMemberCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the labels inside do not take the picture as well.
    card->setStyleSheet(QStringLiteral("#mobileMemberCard { border-image: url(:/assets/svg/other/icon_mobile_member_info_bg.svg); }"));
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(16, 14, 16, 14);
    cardCol->addWidget(mobileMemberLabel(d ? d->name : QString(), 24, card, IColors::c_text_title(), true));
    auto *phone = new QHBoxLayout();
    phone->addWidget(IImage::assetSvg(QStringLiteral("icon_phone"), {.iconSize = QSizeF(14, 14)}, card));
    phone->addWidget(mobileMemberLabel(d ? d->phone : QString(), 14, card));
    phone->addStretch();
    cardCol->addLayout(phone);
    if (d) {
        // The tags as chips, as on the desktop.
        const QStringList tags = MemberTexts::tags(*d, _logic->areaText());
        // No row is added for an empty list, which would leave a gap in the card. The stretch
        // after the chips keeps them at the left.
        if (!tags.isEmpty()) {
            auto *tagRow = new QHBoxLayout();
            tagRow->setSpacing(8);
            for (const QString &t : tags) {
                QLabel *chip = mobileMemberLabel(t, 12, card, IColors::c_main_default());
                chip->setObjectName(QStringLiteral("memberTag"));
                chip->setStyleSheet(QStringLiteral("#memberTag { background: white; border-radius: 10px; padding: 2px 8px; }"));
                tagRow->addWidget(chip);
            }
            tagRow->addStretch();
            cardCol->addLayout(tagRow);
        }
        if (!d->remark.isEmpty())
            cardCol->addWidget(mobileMemberLabel(d->remark, 14, card, IColors::c_text_read_only()));
    }
    col->addWidget(card);
    auto *cards = new QHBoxLayout();
    // Makes one white box with a label and link, a large value and a button. The label and button
    // texts are passed untranslated and go through iTr() in here.
    auto figure = [body](const QString &label, const QString &value, const QString &button, bool shown, std::function<void()> onLink,
                         std::function<void()> onButton) {
        auto *box = new QWidget(body);
        box->setObjectName(QStringLiteral("mobileFigure"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("#mobileFigure { background: white; border-radius: 8px; }"));
        auto *v = new QVBoxLayout(box);
        auto *head = new QHBoxLayout();
        head->addWidget(mobileMemberLabel(iTr(label), 13, box, IColors::c_text_read_only()));
        head->addStretch();
        head->addWidget(mobileMemberTail(QStringLiteral(" >"), QString(), box, std::move(onLink)));
        v->addLayout(head);
        v->addWidget(mobileMemberLabel(value, 20, box, IColors::c_text_title(), true));
        ICustomButtonArgs a;
        a.text = iTr(button);
        a.backgroundColors = {IColors::c_white()};
        a.borderColor = IColors::c_main_default();
        a.height = 30;
        a.onTap = std::move(onButton);
        auto *b = new ICustomButton(a, box);
        // Named by the untranslated text, so a look-up by name does not depend on the language.
        b->setObjectName(button);
        QSizePolicy sp = b->sizePolicy();
        // A hidden button keeps its room, so the two boxes stay equally high when the user has
        // only one of the two permissions.
        sp.setRetainSizeWhenHidden(true);
        b->setSizePolicy(sp);
        b->setVisible(shown);
        v->addWidget(b);
        return box;
    };
    // The permission covers the button alone; the link to the records stays visible without it.
    cards->addWidget(figure(QStringLiteral("储值余额"), MemberTexts::balance(d ? d->prepaid_amt : 0), QStringLiteral("充值"),
                            AuthMember::chargeRefund(),
                            [lp] {
                                if (lp)
                                    lp->jumperAmtListDetail();
                            },
                            [lp] {
                                if (lp)
                                    lp->jumperRechargeShown();
                            }),
                     1);
    cards->addWidget(figure(QStringLiteral("积分"), INumber::formatDoubleNumber(0, d ? d->cur_bonus : 0), QStringLiteral("调整"),
                            AuthMember::adjustScore(),
                            [lp] {
                                if (lp)
                                    lp->jumperBounsListDetail();
                            },
                            [lp] {
                                if (lp)
                                    lp->jumperBounsPage();
                            }),
                     1);
    col->addLayout(cards);
    // Both are 0 without a member, so MemberTexts::average() is also called with a count of 0.
    const double total = d ? d->sum_total_amt : 0, count = d ? d->sum_sales : 0;
    auto *trade = new QWidget(body);
    trade->setObjectName(QStringLiteral("mobileTrade"));
    trade->setAttribute(Qt::WA_StyledBackground);
    trade->setStyleSheet(QStringLiteral("#mobileTrade { background: white; border-radius: 8px; }"));
    auto *grid = new QVBoxLayout(trade);
    grid->addWidget(mobileMemberLabel(iTr(QStringLiteral("交易信息")), 15, trade, IColors::c_text_title(), true));
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("总交易额(¥)"), INumber::formatCurrency(total)},
        {QStringLiteral("总销售笔数"), INumber::formatDoubleNumber(0, count)},
        {QStringLiteral("客单价(¥)"), MemberTexts::average(total, count)},
        {QStringLiteral("上次销售日期"), MemberTexts::lastSale(d ? d->last_sales_times : QString())},
    };
    // Four values make two lines: i = 0 takes 0 and 1, i = 2 takes 2 and 3. The inner loop reads i
    // + 1 without a test, so the list has to keep an even length.
    for (int i = 0; i < values.size(); i += 2) {
        auto *line = new QHBoxLayout();
        for (int k = i; k < i + 2; ++k) {
            auto *cell = new QVBoxLayout();
            cell->addWidget(mobileMemberLabel(iTr(values[k].first), 12, trade, IColors::c_text_gray()));
            cell->addWidget(mobileMemberLabel(values[k].second, 16, trade));
            line->addLayout(cell, 1);
        }
        grid->addLayout(line);
    }
    col->addWidget(trade);
    col->addStretch();
    // setWidget() takes ownership and deletes the previous body with its children, so no pointer
    // into an old body may be kept; _body is renewed right after.
    _scroll->setWidget(body);
    _body = body;
}

QStringList MobileMemberDetailPage::shownTexts() const
{
    QStringList out;
    // Searches at any depth, so the labels nested in the card, the figures and the trade box are
    // found too.
    for (const QLabel *l : _body->findChildren<QLabel *>())
        out << l->text();
    return out;
}

// ---- editor ----

MobileMemberEditPage::MobileMemberEditPage(QWidget *parent) : BaseStateless<MemberEditLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("MobileMemberEditPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // May be null, for the route's binding makes the controller, not this page. Only the bar is
    // built then.
    MemberEditLogic *logic = controller();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // A missing controller counts as adding, so the title is settled in that case too.
    const bool adding = !logic || logic->operation != Operation::modify;
    QPointer<MemberEditLogic> lp(logic);
    NavigationBarOptions nav;
    nav.titleText = iTr(adding ? QStringLiteral("新增会员") : QStringLiteral("编辑会员"));
    _save = mobileMemberTextTail(iTr(QStringLiteral("保存")), QStringLiteral("save"));
    nav.tails = {_save};
    nav.tailCallback = [lp](const QString &) {
        if (lp)
            lp->save();
    };
    col->addWidget(navigationBar(nav));
    if (!logic)
        return;
    // Gives the cells their starting texts only. The text cells are not made again in refresh(),
    // so a change of companyDetail does not disturb typing.
    const CompanyDetail &d = logic->companyDetail();
    auto *form = new QVBoxLayout();
    form->setContentsMargins(16, 8, 16, 8);
    form->setSpacing(0);
    auto text = [this, form](const QString &title, const QString &value, bool star, std::function<void(const QString &)> changed,
                             FormatterList formatters = {}, Qt::InputMethodHints keyboard = Qt::ImhNone) {
        INormalInputCellArgs a;
        a.title = iTr(title);
        a.showRedStar = star;
        a.redStarPosition = RedStarPosition::left;
        a.keyboardType = keyboard;
        a.showSeparator = true;
        a.text = value;
        a.inputFormatters = std::move(formatters);
        // Change and submit share one callback, so a confirmed text reaches the same setter as a
        // typed one.
        a.textDidChange = changed;
        a.textSubmitted = changed;
        auto *cell = new INormalInputCell(a, this);
        cell->setObjectName(title);
        form->addWidget(cell);
    };
    // The choice rows are made again with their values (refresh); each stands in its own holder.
    auto choice = [this, form](QWidget **holder) {
        *holder = new QWidget(this);
        // The holder keeps the row's place in the form while the cell inside it is replaced.
        // refresh() adds new cells to this layout, so it has to exist before refresh() runs; zero
        // margins line it up with the text cells.
        auto *box = new QVBoxLayout(*holder);
        box->setContentsMargins(0, 0, 0, 0);
        form->addWidget(*holder);
    };
    // onlyNumber() gives a reference to a formatter this page does not own, so the shared_ptr gets
    // a deleter that does nothing; the default one would delete that object.
    text(QStringLiteral("手机号"), d.phone, true, [lp](const QString &t) {
        if (lp)
            lp->setPhone(t);
    }, {std::shared_ptr<const TextInputFormatter>(&InputFormatter::onlyNumber(), [](const TextInputFormatter *) {})}, Qt::ImhDialableCharactersOnly);
    text(QStringLiteral("名称"), d.name, false, [lp](const QString &t) {
        if (lp)
            lp->setName(t);
    });
    choice(&_gender);
    choice(&_birthday);
    choice(&_area);
    text(QStringLiteral("地址"), d.detail_address, false, [lp](const QString &t) {
        if (lp)
            lp->setAddress(t);
    });
    // The opening balance and points are asked for only with a new member; while editing, this
    // page has no cells for them and does not call their setters.
    if (adding) {
        auto number = [this, form](const QString &title, const QString &value, std::shared_ptr<const InputNumberFormatter> formatter,
                                   std::function<void(const QString &)> changed) {
            INumberInputCellArgs a;
            a.title = iTr(title);
            a.showSeparator = true;
            a.field.text = value;
            a.field.inputFormatter = std::move(formatter);
            a.field.textAlign = Qt::AlignRight;
            a.field.focusResponderOfText = FocusResponderOfText::clean;
            a.field.whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatLastInput;
            a.field.textDidChange = changed;
            a.field.textSubmitted = changed;
            auto *cell = new INumberInputCell(a, this);
            cell->setObjectName(title);
            form->addWidget(cell);
        };
        // The balance formatter sets only its two decimals. The one for the points below is
        // stricter: no decimals, a minimum of 0 and no sign.
        number(QStringLiteral("初始余额"), memberRealText(d.init_amt),
               std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 2}), [lp](const QString &t) {
                   if (lp)
                       lp->setInitAmt(t);
               });
        number(QStringLiteral("初始积分"), memberRealText(d.init_bonus),
               std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 0, .minValue = 0, .signed_ = false}),
               [lp](const QString &t) {
                   if (lp)
                       lp->setInitBonus(t);
               });
    }
    IRemarkTextFieldArgs ra;
    ra.remarkFormat = RemarkFormat::upDown;
    ra.title = iTr(QStringLiteral("备注"));
    ra.text = d.remark;
    ra.hintText = iTr(QStringLiteral("请输入备注"));
    ra.maxLength = 200;
    ra.maxLines = 5;
    ra.textDidChange = [lp](const QString &t) {
        if (lp)
            lp->setRemark(t);
    };
    ra.textSubmitted = ra.textDidChange;
    auto *remark = new IRemarkTextField(ra, this);
    remark->setObjectName(QStringLiteral("备注"));
    form->addSpacing(8);
    form->addWidget(remark);
    form->addStretch();
    col->addLayout(form, 1);
    // Puts the first cells into the three holders, so it has to follow the choice() calls. Both
    // fields are observed afterwards because refresh() takes the area from areaText and the other
    // two values from companyDetail.
    refresh();
    connect(&logic->companyDetail, &RxBase::changed, this, [this] { refresh(); });
    connect(&logic->areaText, &RxBase::changed, this, [this] { refresh(); });
}

// Brings the three choice rows up to date. It also runs for changes that touch none of them, so
// place() leaves a row alone when its value is the same.
void MobileMemberEditPage::refresh()
{
    MemberEditLogic *logic = controller();
    if (!logic || !_gender)
        return;
    QPointer<MemberEditLogic> lp(logic);
    auto place = [this](QWidget *holder, const QString &title, const QString &value, std::function<void()> onTap) {
        if (auto *old = holder->findChild<IArrowChooseCell *>(QString(), Qt::FindDirectChildrenOnly)) {
            // The property "shown" remembers the value the cell was made with. A cell without a
            // value view is made again even when the value is equal.
            if (old->valueView() && old->property("shown").toString() == value)
                return;
            // Hidden at once because deleteLater() waits for the event loop, and the old cell
            // would stand beside the new one until then. A plain delete could destroy a cell whose
            // own tap led to this change.
            old->hide();
            old->deleteLater();
        }
        IArrowChooseCellArgs a;
        a.title = iTr(title);
        a.content = value;
        a.onTap = std::move(onTap);
        a.showSeparator = true;
        auto *cell = new IArrowChooseCell(a, holder);
        cell->setObjectName(title);
        cell->setProperty("shown", value);
        holder->layout()->addWidget(cell);
    };
    place(_gender, QStringLiteral("性别"), MemberEditLogic::genderText(logic->companyDetail().gender), [lp] {
        if (lp)
            lp->toChooseSex();
    });
    place(_birthday, QStringLiteral("生日"), logic->companyDetail().birthday, [lp] {
        if (lp)
            lp->toChooseBirthday();
    });
    place(_area, QStringLiteral("所在区域"), logic->areaText(), [lp] {
        // Taps go through a debounce under a fixed mark. lp is tested in the inner lambda, at the
        // moment the call is made, not at the tap.
        IDebounce::debounce([lp] {
            if (lp)
                lp->toChooseAtArea();
        }, QStringLiteral("mobileMemberArea"));
    });
}

// ---- records ----

QStringList MobileStoreRecordDetailCell::texts(const PrepaidRecord &r)
{
    // Eight texts in the order mobileRecordList() expects: two for the first line, then three
    // pairs of label and value. A text added singly would be dropped there as a label without a
    // value. An empty bill code becomes --, so its line is not left blank.
    return {r.create_at,
            StoreRecordDetailLogic::typeText(r.type),
            iTr(QStringLiteral("单据编号：")),
            r.bill_code.isEmpty() ? QStringLiteral("--") : r.bill_code,
            iTr(QStringLiteral("余额变动：")),
            StoreRecordDetailLogic::amountText(r),
            iTr(QStringLiteral("操作人:")),
            r.operator_name};
}

MobileStoreRecordDetailPage::MobileStoreRecordDetailPage(QWidget *parent) : BaseStateless<StoreRecordDetailLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("MobileStoreRecordDetailPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    StoreRecordDetailLogic *logic = controller();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<StoreRecordDetailLogic> lp(logic);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("余额变动明细"));
    // Given to both the button and the bar, and tests the controller when it runs.
    const auto filter = [lp] {
        if (lp)
            lp->showFilter();
    };
    nav.tails = {mobileMemberTail(QString(), QStringLiteral("icon_filter"), nullptr, filter)};
    nav.tails[0]->setObjectName(QStringLiteral("filter"));
    // The bar takes the tap on its tail item (the item itself is drawn only).
    nav.tailCallback = [filter](const QString &) { filter(); };
    col->addWidget(navigationBar(nav));
    // Without a controller there are no records to list, so the page keeps its bar and makes no
    // list.
    if (!logic)
        return;
    // Both template arguments are written out because Record cannot be deduced from a function
    // pointer that still has to become a std::function.
    _list = mobileRecordList<StoreRecordDetailLogic, PrepaidRecord>(logic, &MobileStoreRecordDetailCell::texts, this);
    col->addWidget(_list, 1);
}

QStringList MobilePointsDetailCell::texts(const BonusRecord &r)
{
    // Six texts make 1 + 4 / 2 = 3 lines, one fewer than a balance change, as no operator is
    // listed. A negative change shows its minus sign, a positive one gets no plus.
    return {r.create_at, PointsDetailLogic::originText(r.origin), iTr(QStringLiteral("单据编号：")),
            r.bill_code.isEmpty() ? QStringLiteral("--") : r.bill_code, iTr(QStringLiteral("积分变动：")), QString::number(r.bonus)};
}

MobilePointsDetailsPage::MobilePointsDetailsPage(QWidget *parent) : BaseStateless<PointsDetailLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("MobilePointsDetailsPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // Follows the same steps as MobileStoreRecordDetailPage, down to the early return without a
    // controller, so a change to the bar or to that path usually concerns both pages.
    PointsDetailLogic *logic = controller();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<PointsDetailLogic> lp(logic);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("积分明细"));
    const auto filter = [lp] {
        if (lp)
            lp->showFilter();
    };
    nav.tails = {mobileMemberTail(QString(), QStringLiteral("icon_filter"), nullptr, filter)};
    nav.tails[0]->setObjectName(QStringLiteral("filter"));
    // The bar takes the tap on its tail item (the item itself is drawn only).
    nav.tailCallback = [filter](const QString &) { filter(); };
    col->addWidget(navigationBar(nav));
    if (!logic)
        return;
    _list = mobileRecordList<PointsDetailLogic, BonusRecord>(logic, &MobilePointsDetailCell::texts, this);
    col->addWidget(_list, 1);
}

// The list and the detail page both get their controller from MemberHomeLogic::obtain(), which is
// how the detail page can show what was picked in the list. The ports are copied into those
// builders, since they run after this call has returned.
void registerMobileMemberPages(const MemberPorts &ports)
{
    IBuildPage::registerPage(QStringLiteral("/mobile_member_list"),
                             [ports](const SendArguments &) { return new MobileMemberListPage(MemberHomeLogic::obtain(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_member_detail"),
                             [ports](const SendArguments &) { return new MobileMemberDetailPage(MemberHomeLogic::obtain(ports)); });
    // Their controllers come from the route's bindings (registerMemberPages).
    IBuildPage::registerPage(QStringLiteral("/mobile_member_edit"), [](const SendArguments &) { return new MobileMemberEditPage(); });
    // This key, like those of the editor and the points page, has to match the string bound in
    // registerMemberPages(); otherwise the page opens without a controller.
    IBuildPage::registerPage(QStringLiteral("/mobile_store_record_detail"),
                             [](const SendArguments &) { return new MobileStoreRecordDetailPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_points_details"), [](const SendArguments &) { return new MobilePointsDetailsPage(); });
}

// Can be null: the page does not own the controller, and _logic clears itself when the controller
// is destroyed.
MemberHomeLogic *MobileMemberListPage::logic() const { return _logic; }
