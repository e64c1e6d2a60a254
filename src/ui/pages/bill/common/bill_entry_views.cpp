/*
 * Builds three small pieces for bill pages: the bar for choosing or scanning goods, the trade-type
 * panel, and the frame of the desktop editor. The bar's halves are plain widgets without click
 * signals, so the bar filters their events and turns a mouse release into a debounced callback.
 * The panel fills its list from a fixed table and maps a clicked row back to that table by
 * position, then reports the choice and pops itself.
 */
#include "ui/pages/bill/common/bill_entry_views.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "router/i_router.h"
#include "ui/view/base/base_page.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/bill/common/hd_list_detail_frame.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// tint: none keeps the icon's own colours.
QWidget *entryHalf(const QString &icon, std::optional<QColor> tint, const QString &text, const QString &name, QWidget *parent)
{
    auto *half = new QWidget(parent);
    half->setObjectName(name);
    half->setCursor(Qt::PointingHandCursor);
    auto *col = new QVBoxLayout(half);
    col->setContentsMargins(0, 10, 0, 10);
    col->setSpacing(4);
    auto *img = IImage::assetSvg(icon, {.color = tint, .iconSize = QSizeF(24, 24)}, half);
    // The icon and the label let mouse events through to the half. Otherwise they would receive
    // the release themselves, and the event filter, which watches only the half, could miss it.
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(img, 0, Qt::AlignHCenter);
    auto *label = new QLabel(text, half);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(label, 0, Qt::AlignHCenter);
    return half;
}

} // namespace

ChooseProductEntryCell::ChooseProductEntryCell(std::function<void()> onChoose, std::function<void()> onScan, QWidget *parent)
    : QWidget(parent), _onChoose(std::move(onChoose)), _onScan(std::move(onScan))
{
    setObjectName(QStringLiteral("chooseProductEntry"));
    IWidgetUtil::fillBackground(this, Qt::white);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    _choose = entryHalf(QStringLiteral("icon_add_product"), IColors::c_main_default(), QStringLiteral("选择商品"), QStringLiteral("entryChoose"), this);
    _scan = entryHalf(QStringLiteral("icon_scan_product"), std::nullopt, QStringLiteral("扫码添加"), QStringLiteral("entryScan"), this);
    auto *line = new QWidget(this);
    line->setFixedSize(1, 24);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    // Equal stretch keeps both halves the same width, whatever their texts, with the 1 px line
    // between them.
    row->addWidget(_choose, 1);
    row->addWidget(line, 0, Qt::AlignVCenter);
    row->addWidget(_scan, 1);
    _choose->installEventFilter(this);
    _scan->installEventFilter(this);
}

bool ChooseProductEntryCell::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release counts as a tap; other events pass on unchanged.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    // Qt sends the release to the widget that was pressed even when the pointer has left it.
    // Dragging off a half before letting go therefore cancels the tap.
    if (!w->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
        return false;
    // Each half debounces under a key of its own, so the two actions are kept apart.
    if (watched == _choose && _onChoose)
        IDebounce::debounce(_onChoose, QStringLiteral("addProduct"));
    else if (watched == _scan && _onScan)
        IDebounce::debounce(_onScan, QStringLiteral("scanProduct"));
    // A release inside a half is consumed even if its callback is empty.
    return watched == _choose || watched == _scan;
}

// The order is part of the contract: choose uses the list row as an index into this table, so row
// 2 is "销售退款" with id "2".
QList<OperationItem> ChooseTradeTypeView::tradeTypes()
{
    const QList<std::pair<const char *, const char *>> rows = {{"全部", "0"},     {"销售", "1"}, {"销售退款", "2"},
                                                              {"充值", "3"},     {"充值退款", "4"}, {"进/退货", "5"}};
    QList<OperationItem> out;
    for (const auto &[name, id] : rows) {
        OperationItem item;
        // The literals are narrow strings holding Chinese text, so they are decoded explicitly as
        // UTF-8.
        item.name = QString::fromUtf8(name);
        item.id = QString::fromUtf8(id);
        out << item;
    }
    return out;
}

ChooseTradeTypeView::ChooseTradeTypeView(Chosen onChosen, QWidget *parent) : QWidget(parent), _onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("chooseTradeTypeView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#chooseTradeTypeView { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions bar;
    bar.titleText = QStringLiteral("选择交易类型");
    col->addWidget(BasePageBar::build(bar, this));
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("tradeTypeList"));
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 14px 16px; border-bottom: 1px solid #F1F5F9; }"));
    for (const OperationItem &item : tradeTypes())
        list->addItem(item.name);
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem *item) { choose(list->row(item)); });
    col->addWidget(list, 1);
}

// Reports the type first and pops afterwards, so the callback runs while the panel is still open.
// A row outside the table, such as -1, neither reports nor closes; without a callback a valid row
// still closes the panel.
void ChooseTradeTypeView::choose(int row)
{
    const QList<OperationItem> types = tradeTypes();
    if (row < 0 || row >= types.size())
        return;
    if (_onChosen)
        _onChosen(types[row]);
    IRouter::pop();
}

// On a choice onChosen runs before closed, because choose pops the panel only after reporting.
void ChooseTradeTypeView::showTradeTypeMenu(Chosen onChosen, std::function<void()> closed)
{
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.onClosed = std::move(closed);
    iShowCommonAlert(new ChooseTradeTypeView(std::move(onChosen)), a);
}

HDBillEditBody hdBillEditBody(const QString &name)
{
    HDBillEditBody b;
    // Created without a parent, so the caller has to place content in a widget or layout that
    // takes ownership. The row layout belongs to content and goes with it.
    b.content = new QWidget;
    b.row = new QHBoxLayout(b.content);
    b.row->setContentsMargins(0, 0, 0, 0);
    b.row->setSpacing(0);
    const HDWhiteColumn left = hdWhiteColumn(b.content, name);
    b.left = left.panel;
    b.col = left.col;
    return b;
}
