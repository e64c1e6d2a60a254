/*
 * Lists the held sales in a side panel, where each can be taken back or deleted. The page makes
 * its cells bit by bit: scrolling, a new scroll range or a resize runs buildRowsInView, which
 * appends rows a screen ahead. A change in the logic goes through RebuildLater to rebuildBody,
 * which starts the list afresh. Cells know their sale only by its index, so they are right only
 * for the list they were built from. Taking goes from the cell through onTake to the page, which
 * restores the sale and closes, while deleting goes straight to the logic.
 */
#include "ui/pages/cashier/common/view/wait_finish_sale_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kWaitTileWidth = 200;
// Also the side of the square product picture and the base of the strip's height.
constexpr int kWaitTileHeight = 64;

QLabel *waitSaleLabel(const QString &text, int px, const QColor &color, bool medium, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::Medium);
    l->setFont(f);
    QPalette pal = l->palette();
    // WindowText is the palette role in which a QLabel draws its text.
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// The filled flag switches text, background and border together, so a button is either white on
// the main colour or black on white with a grey-style border colour.
ICustomButton *waitSaleButton(const QString &text, bool filled, const QString &debounce, std::function<void()> onTap,
                              QWidget *parent)
{
    ICustomButtonArgs a;
    a.text = text;
    a.textStyleSet = TextSet::normal(QString(), {.color = filled ? QColor(Qt::white) : IColors::c_text_black()});
    a.backgroundColors = {filled ? IColors::c_main_default() : IColors::c_white()};
    a.borderColor = filled ? IColors::c_main_default() : IColors::c_border_color();
    a.width = 96;
    a.height = 38;
    a.debounceMark = debounce;
    a.onTap = std::move(onTap);
    return new ICustomButton(a, parent);
}

} // namespace

// ---- WaitFinishSaleCell ----

WaitFinishSaleCell::WaitFinishSaleCell(int index, CashierLogic *logic, QWidget *parent)
    : BaseStateless(QString(), parent), _index(index), _logic(logic)
{
    setObjectName(QStringLiteral("WaitFinishSaleCell"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#WaitFinishSaleCell { background: white; border-radius: 8px; }"));
    // Points into the logic's list, so it is used only inside this constructor and no callback
    // captures it.
    const Sale *s = _sale();
    // An index without a sale leaves the cell blank: no layout, no buttons and no texts.
    if (!s)
        return;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(8);
    const QString member = memberText(*s);
    // An empty member text means the line is left out altogether, not shown blank.
    if (!member.isEmpty()) {
        col->addWidget(waitSaleLabel(member, 15, IColors::c_text_black(), true, this));
        _texts << member;
    }
    auto *summary = new QHBoxLayout;
    summary->setSpacing(0);
    summary->addWidget(waitSaleLabel(timeText(*s), 14, IColors::c_text_black(Opa::p80), false, this), 3);
    const QString sum = summaryText(*s);
    auto *right = waitSaleLabel(QString(), 14, IColors::c_text_black(Opa::p80), false, this);
    right->setTextFormat(Qt::RichText);
    // Splits the summary at the currency sign, which summaryText always writes, so that the amount
    // alone gets the highlight colour. In "共3件，￥25.00" the part from ￥ on is coloured. Both parts
    // are escaped because the label takes rich text.
    const int amountAt = int(sum.indexOf(QStringLiteral("￥")));
    right->setText(sum.left(amountAt).toHtmlEscaped() +
                   QStringLiteral("<span style=\"color:#FF6824; font-weight:500;\">%1</span>").arg(sum.mid(amountAt).toHtmlEscaped()));
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary->addWidget(right, 2);
    col->addLayout(summary);
    // Keeps the plain wording, without the markup, for texts().
    _texts << timeText(*s) << sum;

    auto *strip = new QScrollArea(this);
    strip->setObjectName(QStringLiteral("waitSaleGoods"));
    // The 16 beyond a tile's height leave room for the horizontal scroll bar when the tiles run
    // wider than the cell.
    strip->setFixedHeight(kWaitTileHeight + 16);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row of tiles keeps its own width instead of being squeezed into the cell, which is what
    // makes it scroll sideways.
    strip->setWidgetResizable(false);
    strip->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    auto *tiles = new QWidget;
    auto *tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->setSpacing(8);
    for (const SaleItem &line : s->items) {
        auto *tile = new QWidget(tiles);
        tile->setFixedSize(kWaitTileWidth, kWaitTileHeight);
        auto *tr = new QHBoxLayout(tile);
        tr->setContentsMargins(0, 0, 0, 0);
        tr->setSpacing(8);
        IImageArgs ia;
        ia.size = QSizeF(kWaitTileHeight, kWaitTileHeight);
        QWidget *picture = IImage::network(line.picture1, ia, tile);
        picture->setFixedSize(kWaitTileHeight, kWaitTileHeight);
        tr->addWidget(picture);
        auto *texts = new QVBoxLayout;
        auto *name = waitSaleLabel(line.product_name, 13, IColors::c_text_black(), false, tile);
        name->setWordWrap(true);
        // Room for two lines of the name and 2 spare pixels: a line spacing of 18 gives 38.
        // Anything longer is cut off.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(name);
        texts->addWidget(waitSaleLabel(tilePriceText(line.prc), 13, IColors::c_text_red(), false, tile));
        tr->addLayout(texts, 1);
        tileRow->addWidget(tile);
        ++_tiles;
    }
    // Sizes the row once all its tiles are in, because the scroll area won't resize it.
    tiles->adjustSize();
    strip->setWidget(tiles);
    col->addWidget(strip);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    QPointer<WaitFinishSaleCell> self(this);
    // onTake is looked up at the tap, so the page can set it after the cell is built.
    _take = waitSaleButton(QStringLiteral("取单"), true, QStringLiteral("list"), [self] {
        if (self && self->onTake)
            self->onTake();
    }, this);
    _take->setObjectName(QStringLiteral("waitSaleTake"));
    QPointer<CashierLogic> lp(logic);
    // Calls the logic directly with the index from the build. The page hears of the removal
    // through the list's change signal and builds new cells.
    _delete = waitSaleButton(QStringLiteral("删除"), false, QStringLiteral("删除"), [lp, index] {
        if (lp)
            lp->deleteWaitFinishSale(index);
    }, this);
    _delete->setObjectName(QStringLiteral("waitSaleDelete"));
    buttons->addWidget(_take);
    buttons->addWidget(_delete);
    buttons->addStretch();
    col->addLayout(buttons);
}

// Looks the sale up afresh on each call and gives null for a missing logic or an index out of
// range. The pointer must not be kept across a change of the list.
const Sale *WaitFinishSaleCell::_sale() const
{
    if (!_logic || _index < 0 || _index >= _logic->waitFinishSales().size())
        return nullptr;
    return &_logic->waitFinishSales().at(_index);
}

// The empty result for a flag of 1 is what makes the constructor skip the member line.
QString WaitFinishSaleCell::memberText(const Sale &sale)
{
    if (sale.base.company_is_sys == 1)
        return QString();
    return QStringLiteral("会员：") + sale.base.company_name;
}

QString WaitFinishSaleCell::timeText(const Sale &sale) { return QStringLiteral("挂单时间：") + sale.base.create_at; }

// The quantity takes its number of decimals from the settings and the amount is formatted with 2.
// The ￥ must stay in front of the amount, since the cell splits the text there.
QString WaitFinishSaleCell::summaryText(const Sale &sale)
{
    return QStringLiteral("共") + INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), sale.sum_qty) +
           QStringLiteral("件，￥") + INumber::formatDoubleNumber(2, sale.base.total_amt);
}

// Prints the fewest digits that read back as the same double, without an exponent, and gives whole
// prices one decimal: 12 becomes ￥12.0 and 12.5 stays ￥12.5.
QString WaitFinishSaleCell::tilePriceText(double prc)
{
    QString t = QString::number(prc, 'f', QLocale::FloatingPointShortest);
    if (!t.contains(QLatin1Char('.')))
        t += QStringLiteral(".0");
    return QStringLiteral("￥") + t;
}

QStringList WaitFinishSaleCell::texts() const { return _texts; }

// ---- WaitFinishSalePage ----

WaitFinishSalePage::WaitFinishSalePage(CashierLogic *logic, QWidget *parent)
    : BaseStateless(QString(), parent), _logic(logic)
{
    setObjectName(QStringLiteral("WaitFinishSalePage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(navigationBar({.appBarStyle = enumName(AppBarStyle::normalStateOrWinSysToolNull),
                                  .leadCallback = [this](const QString &) { close(); },
                                  .titleText = iTr(QStringLiteral("挂单"))}));
    _content = new QWidget(content);
    _body = new QVBoxLayout(_content);
    _body->setContentsMargins(0, 0, 0, 0);
    col->addWidget(_content, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::waitSale;
    QPointer<WaitFinishSalePage> self(this);
    ka.hotkeyCallBack = [self](Hotkey k) {
        if (self)
            self->hotkeyCallBack(k);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
    // The first build needs _content and _body from above. With a null logic it shows the empty
    // view, and nothing is connected afterwards.
    rebuildBody();
    if (!logic)
        return;
    // A product's answer may rename a held sale's lines under a finger on 取单.
    auto *later = new RebuildLater(this, [this] { rebuildBody(); });
    connect(logic, &BaseController::rebuild, later, &RebuildLater::request);
    // Both signals feed the same RebuildLater, so a changed list and a general refresh end in the
    // same full rebuild.
    connect(&logic->waitFinishSales, &RxBase::changed, later, &RebuildLater::request);
}

Route *WaitFinishSalePage::show(CashierLogic *logic)
{
    CommonAlertArgs a;
    a.barrierDismissible = true;
    a.isGoldenScreen = true;
    return iShowCommonAlert(new WaitFinishSalePage(logic), a);
}

// Throws away the current list or empty view and starts again from the logic's list. The new list
// begins at the top with only its first rows made.
void WaitFinishSalePage::rebuildBody()
{
    while (QLayoutItem *item = _body->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Hidden at once because deleteLater waits for the event loop, and a button inside may
            // still be handling its tap.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Cleared before the count is checked: the old scroll area lives on for a moment, and with
    // null pointers a late signal from its bar makes buildRowsInView return.
    _scroll = nullptr;
    _rows = nullptr;
    const int count = _logic ? int(_logic->waitFinishSales().size()) : 0;
    if (count == 0) {
        auto *empty = new IEmptyView({}, _content);
        empty->setObjectName(QStringLiteral("waitSaleEmpty"));
        _body->addWidget(empty);
        return;
    }
    _scroll = nullptr;
    _rows = nullptr;
    auto *scroll = new QScrollArea(_content);
    scroll->setObjectName(QStringLiteral("waitSaleList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("waitSaleRows"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(10);
    // The stretch stays last and holds the rows at the top; cells are inserted before it.
    rows->addStretch();
    scroll->setWidget(list);
    _body->addWidget(scroll);
    _scroll = scroll;
    _rows = rows;
    _builtRows = 0;
    // The built height is measured from the top of the list, so it starts with the margin above
    // the first row.
    _builtHeight = rows->contentsMargins().top();
    // Rows are made as they come into view: when the list is laid out, resized or scrolled.
    scroll->viewport()->installEventFilter(this);
    QScrollBar *bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &WaitFinishSalePage::buildRowsInView);
    // Added rows lengthen the range, which calls the method again. This ends once enough height is
    // built or the sales run out.
    connect(bar, &QScrollBar::rangeChanged, this, &WaitFinishSalePage::buildRowsInView);
    buildRowsInView();
}

// Appends cells in list order until enough height is built. Rows are never removed when scrolling
// back, so _builtRows only grows between rebuilds. The lower bound of 1 keeps the target above
// zero while the viewport has no height yet.
void WaitFinishSalePage::buildRowsInView()
{
    if (!_scroll || !_rows || !_logic)
        return;
    const int count = int(_logic->waitFinishSales().size());
    // What is in view and one screen more below it.
    const int needed = _scroll->verticalScrollBar()->value() + 2 * std::max(_scroll->viewport()->height(), 1);
    QWidget *list = _scroll->widget();
    // With a viewport of 600 scrolled to 300 the target is 1500. Rows of 200 with a spacing of 10
    // start from 12, so the eighth row, reaching 1692, is the last one made.
    while (_builtRows < count && _builtHeight < needed) {
        const int i = _builtRows;
        auto *cell = new WaitFinishSaleCell(i, _logic, list);
        cell->onTake = [this, i] { take(i); };
        // Layout position and sale index are the same number, because rows are made in order and
        // without gaps.
        _rows->insertWidget(i, cell);
        // The layout hasn't placed the new cell yet, so its size hint stands in for the real
        // height.
        _builtHeight += cell->sizeHint().height() + _rows->spacing();
        ++_builtRows;
    }
}

// A taller viewport can need more rows without any scrolling. The event is only observed and goes
// on to the base class.
bool WaitFinishSalePage::eventFilter(QObject *watched, QEvent *event)
{
    if (_scroll && watched == _scroll->viewport() && event->type() == QEvent::Resize)
        buildRowsInView();
    return QWidget::eventFilter(watched, event);
}

// Returns only the cells made so far, which may be fewer than the held sales. With the empty view
// in place the list is empty.
QList<WaitFinishSaleCell *> WaitFinishSalePage::cells() const
{
    QList<WaitFinishSaleCell *> out;
    for (int i = 0; i < _body->count(); ++i)
        if (auto *scroll = qobject_cast<QScrollArea *>(_body->itemAt(i)->widget()))
            out = scroll->widget()->findChildren<WaitFinishSaleCell *>(QString(), Qt::FindDirectChildrenOnly);
    return out;
}

bool WaitFinishSalePage::showsEmptyView() const
{
    return _body->count() == 1 && qobject_cast<IEmptyView *>(_body->itemAt(0)->widget());
}

void WaitFinishSalePage::hotkeyCallBack(Hotkey hotkey)
{
    MineLogUtil::log(QStringLiteral("hotkeyCallBack-----") + enumName(hotkey));
    if (hotkey == Hotkey::esc)
        close();
}

// Checks the index again, since the list may have shrunk after the cell was built. In that case
// nothing is restored and the page stays open.
void WaitFinishSalePage::take(int index)
{
    CashierLogic *c = _logic;
    if (!c || index < 0 || index >= c->waitFinishSales().size())
        return;
    c->restoreLastSale(index);
    close();
}

// Pops only when this page's own route is on top, because pop() takes the top route and would
// otherwise close a pop-up lying above this one.
void WaitFinishSalePage::close()
{
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}
