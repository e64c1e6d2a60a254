/*
 * Shows the product lines of a bill as a table whose rows are painted, not built from widgets. The
 * constructor copies each line to be shown into a BillProductItemCell, and a QListView asks these
 * cells for their height and painting through its delegate. As the rows have no child widgets,
 * eventFilter takes the viewport's mouse events and finds what was hit from the same rectangles
 * the cells are laid out with. Painting, measuring and hit testing therefore have to change
 * together. _openRow names the one row drawn slid aside with its delete action uncovered.
 */
#include "ui/pages/bill/common/common_product_items_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/shaped_texts.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kProductItemsPadding = 12;
constexpr int kProductItemsPicture = 56;
constexpr int kProductItemsSlideOpen = 24; // drag distance that opens the delete action

QFont productItemsFont(WhatSet set, std::optional<IFontSize> size = std::nullopt)
{
    TextSetArgs a;
    a.fontSize = size;
    a.whatSet = set;
    // The text is only a sample; the font is all that is taken from the result.
    return TextSet::toTextStyleFromTextSet(TextSet::set(QStringLiteral("名称"), a), set).font();
}

QList<CommonListItem> productItemsColumns(const QStringList &titles)
{
    QList<CommonListItem> cols;
    for (int i = 0; i < titles.size(); ++i) {
        CommonListItem c;
        c.title = titles[i];
        // The goods column weighs 5 and the others 2 each, so with five headings it has 5 of 13
        // shares.
        c.flex = i == 0 ? 5 : 2;
        c.titleAlignment = i == 0 ? Qt::AlignLeft : Qt::AlignCenter;
        cols << c;
    }
    return cols;
}


QFont productItemsSpecFont() { return productItemsFont(WhatSet::normalSecondary, IFontSize::s13); }

// Only a purchase table keeps to its flag's lines; a purchase return table shows them all.
bool productItemsShown(BillType t, const BillProductItem &line, const QString &flag)
{
    return t != BillType::pur || line.flag == flag;
}

} // namespace

// ---- row ----

bool BillProductItemCell::canSeePrc() const
{
    return billType != BillType::pur || AuthOther::pricePurCost();
}

bool BillProductItemCell::isStop() const
{
    return item.product_status == QLatin1String("STOP") || item.sku_status == 1;
}

bool BillProductItemCell::isDiffNegative() const
{
    return INumber::compare(item.diff_qty, 0) == Compare::ALessThanB;
}

QString BillProductItemCell::codeText() const
{
    return item.spec_code.isEmpty() ? item.bar_code : item.spec_code;
}

QStringList BillProductItemCell::columnTexts() const
{
    const bool pdd = billType == BillType::pdd;
    const bool p = canSeePrc();
    // The signs are dropped on a copy, because item itself is what pressDelete hands to the
    // callback.
    BillProductItem line = item;
    if (CommonProductItemsView::isPurchase(billType)) {
        line.qty = std::abs(line.qty);
        line.amt = std::abs(line.amt);
    }
    QString third, fifth;
    if (pdd) {
        third = INumber::formatDoubleInvalidDigits(qtyDigits, line.current_qty);
        const QString diff = INumber::formatDoubleInvalidDigits(qtyDigits, line.diff_qty, RoundingMode::roundDown);
        // The sign is judged on the stored difference, not on the rounded text, and a difference
        // of zero gets a plus.
        fifth = isDiffNegative() ? diff : QStringLiteral("+") + diff;
    } else {
        // A prc_digit of 0 means the line sets no precision of its own, so the setting decides.
        const int digits = line.prc_digit != 0 ? int(line.prc_digit) : FuncSettingCenter::priceDigit();
        third = p ? INumber::formatCurrency(line.oprc, digits) : QStringLiteral("***");
        // A missing price right masks both columns, while canSeeAmt can mask the amount alone.
        fifth = !p ? QStringLiteral("***") : !canSeeAmt ? QStringLiteral("****") : INumber::formatCurrency(line.amt, 2);
    }
    const QString fourth = INumber::formatDoubleInvalidDigits(qtyDigits, pdd ? line.actual_qty : line.qty);
    // Four texts for five columns: the goods column is painted separately, so text i - 1 belongs
    // to cell i.
    return {line.unit_name, third, fourth, fifth};
}

// Tells whether the callback was called; without a callback, or on a line that may not be deleted,
// nothing happens.
bool BillProductItemCell::pressDelete() const
{
    if (!removeOnTap || !item.enable_delete)
        return false;
    removeOnTap(item, index);
    return true;
}

// The goods column without the picture: 56 for the picture and a gap of 8 move the left edge by
// 64. paint and nameRect work out the same rectangle themselves, so a change here is needed there
// too.
QRect BillProductItemCell::textRect(const QRect &row, BillType billType)
{
    const QList<QRect> cells = HDCommonListItemCell::layout(
        CommonProductItemsView::headingColumns(billType),
        row.adjusted(kProductItemsPadding, kProductItemsPadding, -kProductItemsPadding, -kProductItemsPadding));
    return cells[0].adjusted(kProductItemsPicture + 8, 0, -HDCommonListItemCell::kRightGap, 0);
}

QStringList BillProductItemCell::specLines(int rowWidth) const
{
    if (item.spec_detail_names.isEmpty())
        return {};
    // Only the width matters, so the row is placed at the origin. The 8 taken off is the 4 pixels
    // paint leaves inside the tag's frame on either side.
    const int w = textRect(QRect(0, 0, rowWidth, kHeight), billType).width() - 8;
    return ShapedTexts::brokenLines(productItemsSpecFont(), item.spec_detail_names, std::max(w, 1), 2);
}

// Adds up the parts that paint draws, always counting two lines for the name. With line spacings
// of 20 and 16, a code and a tag on two lines, it is 24 + 40 + 18 + 34 = 116, and kHeight is the
// least it returns. A part added to paint but not here would be cut off by the row's clip.
int BillProductItemCell::height(int rowWidth) const
{
    // A size tag on two lines needs more than the usual row.
    const QFontMetrics name(productItemsFont(WhatSet::enable)), small(productItemsSpecFont());
    int h = 2 * kProductItemsPadding + name.lineSpacing() * 2;
    if (!codeText().isEmpty())
        h += small.lineSpacing() + 2;
    const QStringList spec = specLines(rowWidth);
    if (!spec.isEmpty())
        h += small.lineSpacing() * int(spec.size()) + 2;
    return std::max(kHeight, h);
}

// Serves both painting and hit testing: paint passes the shifted row, eventFilter the row as the
// list places it.
QRect BillProductItemCell::pictureRect(const QRect &row)
{
    return QRect(row.left() + kProductItemsPadding, row.center().y() - kProductItemsPicture / 2, kProductItemsPicture,
                 kProductItemsPicture);
}

QRect BillProductItemCell::nameRect(const QRect &row, BillType billType)
{
    const QList<QRect> cells = HDCommonListItemCell::layout(
        CommonProductItemsView::headingColumns(billType),
        row.adjusted(kProductItemsPadding, kProductItemsPadding, -kProductItemsPadding, -kProductItemsPadding));
    const QRect text = cells[0].adjusted(kProductItemsPicture + 8, 0, -HDCommonListItemCell::kRightGap, 0);
    const QFontMetrics fm(productItemsFont(WhatSet::enable));
    // The area is two lines high even when the name fills only one, so a tap just under a short
    // name still counts.
    return QRect(text.left(), text.top(), text.width(), fm.lineSpacing() * 2);
}

// slideOffset is how many pixels the row is pushed to the left; the strip this frees on the right
// holds the delete action. The clip cuts off what is pushed out over the left edge.
void BillProductItemCell::paint(QPainter &p, const QRect &row, double slideOffset) const
{
    p.save();
    p.setClipRect(row);
    if (slideOffset > 0) {
        // QRect::right() is the last pixel inside, hence the + 1: a row from 0 to 299 with an
        // offset of 60 has its action from 240 to 299.
        const QRect action(int(row.right() + 1 - slideOffset), row.top(), int(slideOffset), row.height());
        p.fillRect(action, IColors::c_text_red());
        constexpr int kIcon = 24;
        const QRect icon(action.center().x() - kIcon / 2, action.center().y() - kIcon / 2, kIcon, kIcon);
        const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        // The icon is rendered in device pixels, 48 by 48 at a ratio of 2, and then marked with
        // that ratio so that it is drawn at 24 without blurring.
        QPixmap pm = IImage::renderedSvg(QStringLiteral("icon_delete"), QSize(kIcon, kIcon) * dpr, QColor(Qt::white));
        pm.setDevicePixelRatio(dpr);
        p.drawPixmap(icon, pm);
    }
    const QRect body = row.translated(-int(slideOffset), 0);
    if (isShadedReadOnly())
        p.fillRect(body, IColors::fromHexRGBO(0x3C3C43, 20.0 / 255.0));
    const QList<CommonListItem> cols = CommonProductItemsView::headingColumns(billType);
    const QList<QRect> cells = HDCommonListItemCell::layout(
        cols, body.adjusted(kProductItemsPadding, kProductItemsPadding, -kProductItemsPadding, -kProductItemsPadding));
    // Goods: picture, name (two lines at most), code, attribute tag.
    const QRect pic = pictureRect(body);
    IBrowserPhotosCell::paint(p, pic, {item.picture}, dynamic_cast<QWidget *>(p.device()));
    QRect text = cells[0].adjusted(kProductItemsPicture + 8, 0, -HDCommonListItemCell::kRightGap, 0);
    p.setFont(productItemsFont(isStop() ? WhatSet::stop : WhatSet::enable));
    p.setPen(isStop() ? IColors::c_text_stop() : IColors::c_text_title());
    const QFontMetrics fm = p.fontMetrics();
    const QStringList name = ShapedTexts::brokenLines(p.font(), item.product_name, std::max(text.width(), 1), 2);
    const QRect nameRect(text.left(), text.top(), text.width(), fm.lineSpacing() * int(name.size()));
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignTop, name.join(QLatin1Char('\n')));
    // y moves down past each part that is drawn, so a one-line name or a missing code leaves no
    // gap above the next part.
    int y = nameRect.bottom() + 1;
    p.setFont(productItemsFont(WhatSet::normalSecondary, IFontSize::s13));
    if (!codeText().isEmpty()) {
        p.setPen(IColors::c_text_black(Opa::p60));
        p.drawText(QRect(text.left(), y, text.width(), p.fontMetrics().lineSpacing()), Qt::AlignLeft,
                   p.fontMetrics().elidedText(codeText(), Qt::ElideRight, text.width()));
        y += p.fontMetrics().lineSpacing() + 2;
    }
    // height() breaks the tag through the same call, so at the same row width the tag gets as many
    // lines as room was kept for.
    if (const QStringList spec = specLines(row.width()); !spec.isEmpty()) {
        const QFontMetrics sfm = p.fontMetrics();
        int w = 0;
        for (const QString &l : spec)
            w = std::max(w, sfm.horizontalAdvance(l));
        const QRect tag(text.left(), y, w + 8, sfm.lineSpacing() * int(spec.size()) + 2);
        p.setPen(IColors::c_border_color());
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tag, 2, 2);
        p.setPen(IColors::c_text_black(Opa::p60));
        p.drawText(tag.adjusted(4, 1, -4, -1), Qt::AlignLeft | Qt::AlignVCenter, spec.join(QLatin1Char('\n')));
    }
    // Unit, price or book stock, quantity, amount or difference.
    const QStringList texts = columnTexts();
    p.setFont(productItemsFont(WhatSet::normal));
    for (int i = 1; i < cells.size() && i - 1 < texts.size(); ++i) {
        QColor c = IColors::c_text_title();
        // Column 4 is the difference between actual and book stock, the only one coloured by its
        // sign.
        if (i == 4 && billType == BillType::pdd)
            c = isDiffNegative() ? IColors::c_text_red() : IColors::c_main_default();
        p.setPen(c);
        HDCommonListItemCell::paintText(p, HDCommonListItemCell::contentRect(cells[i], i == cells.size() - 1), texts[i - 1],
                                        Qt::AlignCenter);
    }
    p.restore();
}

// ---- table ----

QString CommonProductItemsView::titleText(BillType billType, const QList<BillProductItem> &items, const QString &flag,
                                          int qtyDigits)
{
    QString name;
    if (billType == BillType::marketing)
        name = QStringLiteral("活动商品");
    else if (isPurchase(billType))
        name = flag == QLatin1String("f") ? QStringLiteral("退货商品") : QStringLiteral("进货商品");
    else
        name = flag == QLatin1String("f") ? QStringLiteral("退货商品") : QStringLiteral("销售商品");
    // Purchase titles end here without a quantity. The others add up all lines with their signs,
    // so 3 and -1 show as 2.
    if (isPurchase(billType))
        return name + QStringLiteral(" ");
    double qty = 0;
    for (const BillProductItem &l : items)
        qty += l.qty;
    return name + QStringLiteral(" (") + INumber::formatDoubleInvalidDigits(qtyDigits, qty) + QStringLiteral(") ");
}

// The order here has to match columnTexts, and the cells take their column widths from the same
// list, so heading and rows stay in line.
QList<CommonListItem> CommonProductItemsView::headingColumns(BillType billType)
{
    if (billType == BillType::pdd)
        return productItemsColumns({QStringLiteral("商品名称/条码"), QStringLiteral("单位"), QStringLiteral("账面库存"),
                                    QStringLiteral("实际库存"), QStringLiteral("盈亏数量")});
    return productItemsColumns({QStringLiteral("商品名称/条码"), QStringLiteral("单位"), QStringLiteral("单价"),
                                QStringLiteral("数量"), QStringLiteral("小计")});
}

QString CommonProductItemsView::countText(BillType billType, const QList<BillProductItem> &items, const QString &flag)
{
    // Other bills count lines here, not quantities.
    if (!isPurchase(billType))
        return QStringLiteral("共") + QString::number(items.size()) + QStringLiteral("种商品");
    // Any flag but "f" is taken as "z". For lines of z 2, f -3 and z 4 the flag "z" gives 6 and
    // "f" gives 3.
    const QString want = flag == QLatin1String("f") ? QStringLiteral("f") : QStringLiteral("z");
    double qty = 0;
    for (const BillProductItem &l : items)
        if (l.flag == want)
            qty += std::abs(l.qty);
    return (want == QLatin1String("f") ? QStringLiteral("退货数量") : QStringLiteral("进货数量")) + QStringLiteral("共 ") +
           INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), qty);
}

QString CommonProductItemsView::sumText(BillType billType, const QList<BillProductItem> &items, const QString &flag,
                                        int qtyDigits)
{
    if (billType == BillType::pdd) {
        double diff = 0;
        for (const BillProductItem &l : items)
            diff += l.diff_qty;
        return QStringLiteral("盈亏总数：") + INumber::formatDoubleInvalidDigits(qtyDigits, diff);
    }
    double amt = 0;
    // Uses the same test as the constructor, so the total covers just the rows on show. Purchase
    // amounts count by size: -30 and -20 give 50.
    for (const BillProductItem &l : items)
        if (productItemsShown(billType, l, flag))
            amt += isPurchase(billType) ? std::abs(l.amt) : l.amt;
    const QString sum = INumber::formatDoubleNumber(2, amt);
    if (!isPurchase(billType))
        return QStringLiteral("合计金额 ¥") + sum;
    const QString label = flag == QLatin1String("f") ? QStringLiteral("退货金额  ¥") : QStringLiteral("进货金额  ¥");
    const bool p = billType != BillType::pur || AuthOther::pricePurCost();
    return label + (p ? sum : QStringLiteral("***"));
}

CommonProductItemsView::CommonProductItemsView(BillType billType, QList<BillProductItem> items, QString flag,
                                               BillLineCallBack removeOnTap, int qtyDigits, QWidget *parent)
    : CommonProductItemsView(billType, std::move(items), std::move(flag), std::move(removeOnTap), qtyDigits, false, parent)
{
}

// Gives the table without heading, title and bottom bar. The fixed flag "z" means that a
// BillType::pur table made this way shows its z lines only.
CommonProductItemsView *CommonProductItemsView::rowsOnly(BillType billType, QList<BillProductItem> items, BillLineCallBack removeOnTap,
                                                         int qtyDigits, QWidget *parent)
{
    return new CommonProductItemsView(billType, std::move(items), QStringLiteral("z"), std::move(removeOnTap), qtyDigits, true, parent);
}

CommonProductItemsView::CommonProductItemsView(BillType billType, QList<BillProductItem> items, QString flag,
                                               BillLineCallBack removeOnTap, int qtyDigits, bool rowsOnly, QWidget *parent)
    : QWidget(parent), _billType(billType), _items(std::move(items)), _flag(std::move(flag))
{
    // The parameters items, flag and possibly others have been moved from, so the code below reads
    // _items and _flag.
    setObjectName(QStringLiteral("commonProductItemsView"));
    const bool canSeeAmt = !isPurchase(billType) || AuthOther::pricePurCost();
    for (int i = 0; i < _items.size(); ++i) {
        if (!productItemsShown(billType, _items[i], _flag))
            continue;
        BillProductItemCell cell;
        cell.billType = billType;
        // The index is the place in the full list, not the table row: with lines flagged z, f, z
        // and a BillType::pur table for "f", row 0 carries index 1.
        cell.index = i;
        cell.item = _items[i];
        cell.canSeeAmt = canSeeAmt;
        cell.removeOnTap = removeOnTap;
        cell.qtyDigits = qtyDigits;
        _rows << cell;
    }

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (billType == BillType::pdd)
        col->addSpacing(10);
    if (!rowsOnly)
        col->addWidget(new CommonListTitleView(headingColumns(billType), {}, std::nullopt, body));

    _model = new RefresherListModel;
    _model->setParent(this);
    // The model knows only how many rows there are, so _rows has to be filled before this.
    _model->setCount(int(_rows.size()), 1, false);
    auto *delegate = new RefresherItemDelegate(
        [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
            if (i < 0 || i >= _rows.size())
                return;
            const double offset = i == _openRow ? r.width() * BillProductItemCell::kDeleteShare : 0;
            _rows[i].paint(p, r, offset);
            // The dividing line covers the row's last pixel line and is left out under the last
            // row.
            if (i + 1 < _rows.size())
                p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), IColors::c_line());
        },
        double(BillProductItemCell::kHeight), std::nullopt, this);
    // Replaces the fixed height given above by each cell's own, measured at the width the view
    // has.
    delegate->setExtentAt([this](int i, int width) {
        return i >= 0 && i < _rows.size() ? _rows[i].height(width) : BillProductItemCell::kHeight;
    });
    _list = new QListView(body);
    _list->setObjectName(QStringLiteral("billProductRows"));
    _list->setModel(_model);
    _list->setItemDelegate(delegate);
    _list->setFrameShape(QFrame::NoFrame);
    // With uniform sizes the view would take one row's height for all, and a row with a two-line
    // tag would not fit.
    _list->setUniformItemSizes(false);
    // The list is made as tall as its rows together, so it has nothing to scroll itself.
    _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A first estimate only; fitRows sets the real height once the viewport has been given its
    // width.
    _list->setFixedHeight(int(_rows.size()) * BillProductItemCell::kHeight);
    // An item view gets its mouse events on the viewport, so the filter has to sit there and not
    // on the list.
    _list->viewport()->installEventFilter(this);
    col->addWidget(_list);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (rowsOnly) {
        outer->addWidget(body);
        return;
    }
    auto *bar = new QWidget(body);
    bar->setObjectName(QStringLiteral("billProductBottom"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(kProductItemsPadding, 10, kProductItemsPadding, 10);
    auto *count = new QLabel(countText(billType, _items, _flag), bar);
    count->setObjectName(QStringLiteral("billProductCount"));
    auto *sum = new QLabel(sumText(billType, _items, _flag, qtyDigits), bar);
    sum->setObjectName(QStringLiteral("billProductSum"));
    count->setFont(productItemsFont(WhatSet::normal));
    sum->setFont(productItemsFont(WhatSet::medium));
    barRow->addWidget(count);
    barRow->addStretch();
    barRow->addWidget(sum);
    col->addWidget(bar);

    // A BillType::pdd table keeps its heading and bottom bar but has no title and does not fold.
    if (billType == BillType::pdd) {
        outer->addWidget(body);
        return;
    }
    auto *title = new QLabel(titleText(billType, _items, _flag, qtyDigits));
    title->setObjectName(QStringLiteral("billProductTitle"));
    TextSetArgs ta;
    ta.fontSize = IFontSize::s18;
    title->setFont(TextSet::toTextStyleFromTextSet(TextSet::medium(title->text(), ta), WhatSet::medium).font());
    title->setContentsMargins(kProductItemsPadding, 12, kProductItemsPadding, 12);
    _shrink = new IShrinkWidget(title, body, true, this);
    // A QWidget subclass paints the background from its style sheet only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#commonProductItemsView { background: white; border-radius: 8px; }"));
    outer->addWidget(_shrink);
}

IPopUpFollowerView *CommonProductItemsView::nameFollower() const { return _nameFollower; }

// row is used unchecked and has to be a valid index into _rows; eventFilter calls this only after
// checking it.
void CommonProductItemsView::showNameBubble(int row)
{
    delete _nameFollower; // its bubble goes with it
    IPopUpFollowerViewArgs a;
    a.followerText = _rows[row].item.product_name;
    a.isShowTop = true;
    // The rows are painted: an unseen follower over the tapped name places the bubble.
    _nameFollower = new IPopUpFollowerView(nullptr, a, _list->viewport());
    _nameFollower->setObjectName(QStringLiteral("billProductNameBubble"));
    // The follower lies over the name, so it must let the mouse through to the viewport.
    _nameFollower->setAttribute(Qt::WA_TransparentForMouseEvents);
    // visualRect is in viewport coordinates, which fit because the viewport is the follower's
    // parent.
    _nameFollower->setGeometry(BillProductItemCell::nameRect(_list->visualRect(_model->index(row, 0)), _billType));
    _nameFollower->hide();
    _nameFollower->showBubble();
}

void CommonProductItemsView::fitRows()
{
    // Before the viewport has a width, the list's own width is used.
    const int w = _list->viewport()->width() > 0 ? _list->viewport()->width() : _list->width();
    int h = 0;
    for (const BillProductItemCell &c : _rows)
        h += c.height(w);
    // A new height resizes the viewport and brings eventFilter back here. The second pass finds
    // the height already right, which ends the loop.
    if (_list->height() != h)
        _list->setFixedHeight(h);
    _list->doItemsLayout(); // the rows' heights follow the new width

}

// A row out of range, such as the -1 of a press below the rows, or one that cannot slide leaves
// the open row as it is.
void CommonProductItemsView::openDelete(int row)
{
    if (row < 0 || row >= _rows.size() || !_rows[row].canSlide())
        return;
    _openRow = row; // one open row at a time
    _list->viewport()->update();
}

void CommonProductItemsView::closeDelete()
{
    _openRow = -1;
    _list->viewport()->update();
}

// Returning true keeps an event from the list. Presses, moves and resizes pass on; a release is
// kept when it ended a drag or dealt with an open row.
bool CommonProductItemsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _list->viewport())
        return false;
    if (event->type() == QEvent::Resize) {
        fitRows();
        return false;
    }
    auto rowAt = [this](const QPoint &pos) { return _list->indexAt(pos).row(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        _pressPos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // A press below the last row gives -1, and the drag test then ignores it.
        _pressRow = rowAt(_pressPos);
        _slid = false;
        return false;
    }
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // Only a drag to the left counts: pressed at 200, the row opens at 175 but not yet at 176.
        // _slid lets this happen once per press.
        if (!_slid && _pressRow >= 0 && _pressPos.x() - pos.x() > kProductItemsSlideOpen) {
            _slid = true;
            openDelete(_pressRow);
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // This release ends the drag; treated as a tap, it would close the row it has just opened.
        if (_slid)
            return true;
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int row = rowAt(pos);
        if (row >= 0 && row == _openRow) {
            const QRect r = _list->visualRect(_model->index(row, 0));
            // The hit area is the strip that paint uncovers. If kDeleteShare were 0.2, a row from
            // 0 to 299 would take taps from x = 239 on.
            if (pos.x() >= r.right() - r.width() * BillProductItemCell::kDeleteShare) {
                // The callback may change the bill and this table with it, so the cell is copied
                // and the row closed first. Nothing of this object is used after the call.
                const BillProductItemCell cell = _rows[row];
                closeDelete();
                cell.pressDelete();
                return true;
            }
        }
        // While a row is open, a release outside its action does nothing else, even on a picture
        // or a name.
        if (_openRow >= 0) { // a tap on a row closes the open action
            closeDelete();
            return true;
        }
        // With no row open, the picture and the name react to a tap; elsewhere on the row the
        // release just passes on.
        if (row >= 0) {
            const QRect r = _list->visualRect(_model->index(row, 0));
            if (BillProductItemCell::pictureRect(r).contains(pos)) {
                IBrowserPhotosCell cell({_rows[row].item.picture});
                cell.tap();
            } else if (BillProductItemCell::nameRect(r, _billType).contains(pos)) {
                showNameBubble(row);
            }
        }
        return false;
    }
    default:
        return false;
    }
}
