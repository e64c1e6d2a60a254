/*
 * Shows recognised order lines in a painted table beside the goods they were matched to, with
 * replace and delete in each row and one button that confirms the list. The rows live in the logic
 * object; its rowsChanged signal runs _reload(), which sets the table's height and count, and
 * getItemData() turns a row index into cells. The row buttons are painted and are not widgets, so
 * a tap is matched against the same rectangles that painting uses. The logic opens its two panels
 * through function members that the constructor fills in before it calls initConstant().
 */
#include "ui/pages/ai/recognition/v2/ai_product_list_v2_page.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/ai/recognition/ai_product_list_v2_logic.h"
#include "ui/pages/ai/recognition/v2/ai_choose_product_spec_view.h"
#include "ui/pages/ai/recognition/v2/ai_replace_product_page.h"
#include "ui/pages/bill/common/stock_line_table.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QLabel>
#include <algorithm>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include "ui/view/base/svg_picture.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include <QVBoxLayout>

namespace {

constexpr int kListV2Margin = 16;
constexpr int kListV2CheckSide = 18;

CommonListItem listV2Column(const QString &title, int flex)
{
    CommonListItem c;
    c.title = title;
    c.flex = flex;
    c.titleAlignment = Qt::AlignCenter;
    return c;
}

QFont listV2Font(int pixelSize)
{
    QFont f;
    f.setPixelSize(pixelSize);
    return f;
}

void listV2PaintTextButton(QPainter &p, const QRect &r, const QString &text, const QColor &color)
{
    p.setFont(listV2Font(14));
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace

AIProductListV2Page::AIProductListV2Page(const AIBillPorts &ports, const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _logic(new AIProductListV2Logic(ports, arguments, this))
{
    setObjectName(QStringLiteral("AIProductListV2Page"));
    IWidgetUtil::fillBackground(this, IColors::c_background());

    _newMark = new IMark({.markStyle = MarkStyle::newCreate}, this);
    // The mark sits in no layout, so it is given its size here. The grab below and the placing in
    // _paintState() both rely on that size.
    _newMark->resize(_newMark->sizeHint());
    _newMark->hide();
    // Drawn once, outside any paint: a widget rendered inside another's paint of a window grab
    // comes out blank.
    _newMarkPicture = _newMark->grab();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.titleText = QStringLiteral("确认商品");
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));

    // One scrolling list of the heading, the title row and the rows, 16 in on every side: the
    // table itself never scrolls, it is as high as its rows.
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("aiListV2Scroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(_scroll);
    body->setObjectName(QStringLiteral("aiListV2Body"));
    IWidgetUtil::fillBackground(body, Qt::white);
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(kListV2Margin, kListV2Margin, kListV2Margin, kListV2Margin);
    inner->setSpacing(12);
    auto *heading = new QLabel(QStringLiteral("以下为匹配内容："), body);
    heading->setObjectName(QStringLiteral("aiListV2Heading"));
    heading->setFont(listV2Font(16));
    inner->addWidget(heading);
    QPointer<AIProductListV2Page> self(this);
    // A request that arrives after the page is gone gets an empty cell.
    _table = new StockLineTable(headingColumns(), [self](int i) { return self ? self->getItemData(i) : HDCommonListCell{}; }, nullptr,
                                kRowHeight, body);
    _table->setObjectName(QStringLiteral("aiListV2Table"));
    if (QListView *lv = _table->list()->listView())
        lv->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inner->addWidget(_table);
    // Takes up the spare height under a short table, so the heading and the rows stay at the top.
    inner->addStretch(1);
    _scroll->setWidget(body);
    col->addWidget(_scroll, 1);

    auto *foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("aiListV2Foot"));
    IWidgetUtil::fillBackground(foot, Qt::white);
    auto *footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(kListV2Margin, 10, kListV2Margin, 10);
    footRow->addStretch();
    ICustomButtonArgs ba;
    ba.text = QStringLiteral("录入单据");
    ba.height = 44;
    ba.width = 200;
    ba.backgroundColors = {IColors::c_main_default()};
    ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    ba.onTap = [self] {
        if (self)
            self->_logic->confirm();
    };
    _confirm = new ICustomButton(ba, foot);
    _confirm->setObjectName(QStringLiteral("aiListV2Confirm"));
    footRow->addWidget(_confirm);
    col->addSpacing(kListV2Margin);
    col->addWidget(foot);

    // Neither of these two hooks captures the page, so they do not depend on its lifetime.
    _logic->showSpecChooser = [](const Json &detail, std::function<void(const SpecUnitSkuItem &)> chosen) {
        AIChooseProductSpecView::show(std::move(chosen), detail);
    };
    _logic->showReplacePanel = [](const AIProductModel &row, std::function<void(const PopArguments &)> closed) {
        showReplacePanel(row, std::move(closed));
    };
    // Connected before initConstant(), so that row changes signalled from there reach the table.
    // The direct _reload() covers the rows that the logic already holds by now.
    connect(_logic, &AIProductListV2Logic::rowsChanged, this, &AIProductListV2Page::_reload);
    _reload();
    _logic->initConstant();
}

QList<CommonListItem> AIProductListV2Page::headingColumns()
{
    // The order must match the Column enum, because getItemData() uses its values as indexes into
    // this list. The flex values add up to 12, so a column with 2 asks for a sixth of the width.
    return {listV2Column(QStringLiteral("关键词"), 2), listV2Column(QStringLiteral("商品"), 2),
            listV2Column(QStringLiteral("数量"), 1),   listV2Column(QStringLiteral("单价"), 1),
            listV2Column(QStringLiteral("金额"), 1),   listV2Column(QStringLiteral("单位"), 1),
            listV2Column(QStringLiteral("状态说明"), 2), listV2Column(QStringLiteral("操作"), 2)};
}

// Places the button left of the cell's middle, over the full height. In a cell 200 wide it covers
// x 48 to 95, and the delete button covers 104 to 151, with a gap of 8 between them. In a cell
// narrower than 104 the pair would reach past its edges.
QRect AIProductListV2Page::replaceRect(const QSize &cell)
{
    const int w = 48;
    return QRect(cell.width() / 2 - w - 4, 0, w, cell.height());
}

// Mirrors replaceRect() on the other side of the middle. The width and the gap are written in both
// methods, so change them together.
QRect AIProductListV2Page::deleteRect(const QSize &cell)
{
    const int w = 48;
    return QRect(cell.width() / 2 + 4, 0, w, cell.height());
}

// Centres the icon and the tip as one group. With a cell at x 0 that is 200 wide, a lead of 22 and
// a tip 78 wide, 100 are left over, so the icon starts at 50 and the text at 72. A tip too long
// for the cell leaves nothing over, and the text starts right after the lead.
QRectF AIProductListV2Page::stateTextRect(const QRect &cell, const QString &tip, int lead)
{
    const QFont font = listV2Font(16);
    const QFontMetrics fm(font);
    const int textW = std::min(fm.horizontalAdvance(tip), cell.width() - lead);
    const int x = cell.left() + std::max(0, (cell.width() - lead - textW) / 2) + lead;
    // QRect::right() is the last pixel inside the cell, so 1 is added to reach its true edge.
    const double width = cell.right() + 1 - x;
    // The lines the tip breaks into there, at most two (the second cut with an ellipsis).
    const int lines = markedTextLines(tip, font, width, 2);
    // With a font height of 20 and a line spacing of 22, two lines come to 42; in a row 64 high
    // the text then starts 11 below the top.
    const double height = fm.height() + std::max(0, lines - 1) * fm.lineSpacing();
    return QRectF(x, cell.top() + (cell.height() - height) / 2, width, height);
}

void AIProductListV2Page::_paintState(QPainter &p, const QRect &r, const AIProductModel &row) const
{
    const QString tip = AIProductListV2Logic::tipOf(row);
    // The font and the limit of two lines must be the ones stateTextRect() measures with, or the
    // text would be drawn to a different layout than the one it was centred for.
    const QFont font = listV2Font(16);
    if (row.has_product) {
        // Loaded at the first paint of a matched row and then shared by later paints, so the file
        // is not read again for every cell.
        static SvgPicture check(IImage::loadSvgProvider(QStringLiteral("icon_ai_check")).path);
        const int lead = kListV2CheckSide + 4;
        const QRectF text = stateTextRect(r, tip, lead);
        check.render(&p, QRectF(text.left() - lead, r.center().y() - kListV2CheckSide / 2.0, kListV2CheckSide, kListV2CheckSide));
        paintMarkedText(p, text, tip, QString(), font, IColors::c_text_title(), IColors::c_main_default(), 2);
        return;
    }
    const QSize mark = _newMark->size();
    const int lead = mark.width() + 4;
    const QRectF text = stateTextRect(r, tip, lead);
    // The target rectangle uses the widget's own size, so the mark keeps that size on screen even
    // when the grabbed pixmap holds more pixels on a high-density display.
    p.drawPixmap(QRect(QPoint(int(text.left()) - lead, r.center().y() - mark.height() / 2), mark), _newMarkPicture);
    paintMarkedText(p, text, tip, QString(), font, IColors::c_text_title(), IColors::c_main_default(), 2);
}

HDCommonListCell AIProductListV2Page::getItemData(int index) const
{
    HDCommonListCell row;
    row.index = index;
    // An index outside the rows yields a cell that has its index but no items.
    if (index < 0 || index >= _logic->rows.size())
        return row;
    // Taken as a copy, because the state painter below keeps it after this call has returned, when
    // the logic's rows may have changed.
    const AIProductModel line = _logic->rows.at(index);
    QList<CommonListItem> cols = headingColumns();
    cols[keyword].text = AIProductListV2Logic::keywordText(line);
    cols[goods].text = AIProductListV2Logic::goodsText(line);
    cols[qty].text = AIProductListV2Logic::qtyText(line);
    cols[prc].text = AIProductListV2Logic::prcText(line);
    cols[amt].text = AIProductListV2Logic::amtText(line);
    cols[unit].text = AIProductListV2Logic::unitText(line);
    // The cast just satisfies the guarded pointer's type; the lambdas call const methods through
    // it.
    QPointer<AIProductListV2Page> self(const_cast<AIProductListV2Page *>(this));
    cols[state].cellView = [self, line](QPainter &p, const QRect &r) {
        if (self)
            self->_paintState(p, r, line);
    };
    cols[actions].cellView = [](QPainter &p, const QRect &r) {
        // The button rectangles are relative to the cell, so they are moved to the cell's place in
        // the painted row.
        listV2PaintTextButton(p, replaceRect(r.size()).translated(r.topLeft()), QStringLiteral("更换"), IColors::c_main_default());
        listV2PaintTextButton(p, deleteRect(r.size()).translated(r.topLeft()), QStringLiteral("删除"), IColors::c_text_red());
    };
    row.items = cols;
    QPointer<AIProductListV2Logic> lp(_logic);
    // Rows take no taps of their own; only the two buttons of the actions cell act.
    row.onCellTap = [self, lp, index](int column, const QPoint &pos, const QPoint &) {
        if (!self || !lp || column != actions)
            return true;
        // If the index has left the rows by now, cellRect() is empty. The button rectangles then
        // have no height and contain no point, so the tap does nothing.
        const QSize cell = self->cellRect(index, actions).size();
        // The position is compared without a shift: it has to be relative to the cell, as the
        // rectangles are.
        if (replaceRect(cell).contains(pos))
            lp->changeProduct(index);
        else if (deleteRect(cell).contains(pos))
            lp->deleteRow(index);
        return true;
    };
    return row;
}

QRect AIProductListV2Page::cellRect(int index, int column) const
{
    QListView *lv = _table->list()->listView();
    if (!lv || index < 0 || index >= _logic->rows.size())
        return QRect();
    const QRect visual = lv->visualRect(_table->list()->model()->index(index, 0));
    // The columns are computed from the row's present rectangle in the list. An unknown column
    // gives an empty rectangle through value().
    return getItemData(index).cellRects(visual).value(column);
}

void AIProductListV2Page::_reload()
{
    const int count = int(_logic->rows.size());
    // The height has to follow the row count because the table does not scroll: three rows need
    // the title height plus 192. Without this, added rows would be cut off.
    _table->setFixedHeight(CommonListTitleView::kHeight + count * kRowHeight);
    _table->setCount(count);
}

Route *AIProductListV2Page::showReplacePanel(const AIProductModel &row, std::function<void(const PopArguments &)> closed)
{
    auto *page = new AIReplaceProductPage(SendArguments(QStringLiteral("/ai_replace_product"), ITransition::present, FromWhere::none,
                                                        QString(), QString(), std::make_shared<AIReplaceProductSendPop>(row)));
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    a.onPopInvokedResult = [closed](bool, const std::any &result) {
        if (!closed)
            return;
        // The pointer form of any_cast returns null when the result is empty or of another type,
        // where the reference form would throw. Both cases go on to the empty result, so the
        // caller still hears of the close.
        if (const auto *pop = std::any_cast<PopArguments>(&result))
            closed(*pop);
        else
            closed(PopArguments::emptyResult());
    };
    return iShowCommonAlert(page, a);
}
