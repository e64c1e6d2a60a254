/*
 * Shows the goods list's bulk dialogs: move to a category, generate barcodes, start or stop goods,
 * and the outcome of a deletion. The first three share a base that keeps one card and replaces its
 * whole content when a followed value of ProductListLogic changes. Taps write the choice to that
 * controller, or to the barcode dialog's own _scope, and the next build draws it. Button callbacks
 * look the controller up in DI when tapped and do nothing with it if it is gone. The deletion
 * result stands apart: it reads its data once, when constructed.
 */
#include "ui/pages/product/tab/hd/hd_product_list_dialogs.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A width or height of 0 leaves that side unfixed; the start/stop dialog passes both as 0 and sets
// its width on resize. The style is bound to the object name so that the white rounded background
// does not spread to the widgets inside the card.
QWidget *productDialogCard(QWidget *parent, QSize size)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("productDialogCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#productDialogCard { background: white; border-radius: 8px; }"));
    if (size.width() > 0)
        card->setFixedWidth(size.width());
    if (size.height() > 0)
        card->setFixedHeight(size.height());
    return card;
}

ISelectiveCellArgs productDialogChoice(const QString &title, std::function<void()> onTap)
{
    ISelectiveCellArgs a;
    // Translated here, so callers pass the untranslated title.
    a.title = iTr(title);
    a.showRedStar = true;
    a.width = 238;
    a.onTap = std::move(onTap);
    return a;
}

FilterChecker productDialogValue(const QString &text, int64_t id = 0)
{
    FilterChecker c;
    c.text = text;
    c.id = id;
    return c;
}

// "只修改选中商品(" with the number of ticked goods.
QString selectedScopeText(const ProductListLogic *l)
{
    // The number is joined on after translation, so the lookup text stays the same for any count:
    // three ticked goods give the translated prefix, then "3)".
    return iTr(QStringLiteral("只修改选中商品(")) + QString::number(l->selectedIds().size()) + QStringLiteral(")");
}

} // namespace

// Does not call rebuild() itself: during a base constructor the virtual build() cannot reach the
// subclass yet. Each subclass constructor calls rebuild() instead, and a new dialog on this base
// must do the same or its card stays empty.
HDProductListDialogBase::HDProductListDialogBase(QSize cardSize, QWidget *parent) : ICommonAlertPage(parent)
{
    _card->hide();
    _rebuildLater = new RebuildLater(this, [this] { rebuild(); });
    _cardWidget = productDialogCard(this, cardSize);
    auto *outer = new QVBoxLayout(_cardWidget);
    outer->setContentsMargins(24, 20, 24, 20);
    setCard(_cardWidget);
    // A change to any of these asks for a new build. A value that build() shows but that is
    // missing here needs its own call to rebuildLater(), as _scope in the barcode dialog does.
    if (ProductListLogic *l = logic())
        _rebuildLater->follow({&l->selectedIds, &l->products, &l->moveType, &l->currentCategory, &l->targetCategory,
                               &l->startStopType, &l->startStopStatus});
}

ProductListLogic *HDProductListDialogBase::logic() const { return DI::find<ProductListLogic>(); }

void HDProductListDialogBase::rebuildLater()
{
    // A tap inside the card may be what changed the value, and a finger may be on it still.
    _rebuildLater->request();
}

void HDProductListDialogBase::rebuild()
{
    // Deletes the title, rows, fields and buttons at once, as they are children of _content. That
    // is why taps go through rebuildLater(): run directly from a tap, this would destroy the cell
    // whose callback is still running. _rows is cleared with it because its pointers no longer
    // lead anywhere.
    delete _content;
    _rows.clear();
    _content = new QWidget(_cardWidget);
    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The subclass fills the column and parents its widgets to _content, so the next rebuild
    // removes them too. When no controller is registered, build() returns early and the card stays
    // blank.
    build(column);
    _cardWidget->layout()->addWidget(_content);
}

void HDProductListDialogBase::addTitle(QVBoxLayout *column, const QString &text)
{
    // Translates the text itself, unlike addScopeRow(), which expects it translated already.
    _title = new ICommonText(TextSet::navigationTitle(iTr(text)), {.textAlign = Qt::AlignHCenter}, _content);
    _title->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(_title);
}

void HDProductListDialogBase::addScopeRow(QVBoxLayout *column, const QString &text, bool selected, std::function<void()> onTap)
{
    ICheckCellArgs a;
    a.title = text; // translated by the caller, counts included
    a.selected = selected;
    a.iconStyle = CheckIconStyle::circle;
    // The bool from the cell is dropped. Which row is marked depends only on the selected value
    // given at the next build, so two rows behave as one either-or choice, and tapping the marked
    // row does not clear it.
    a.onTap = [onTap = std::move(onTap)](bool) {
        if (onTap)
            onTap();
    };
    auto *cell = new ICheckCell(a, _content);
    _rows << cell;
    column->addWidget(cell);
}

void HDProductListDialogBase::addButtons(QVBoxLayout *column, std::function<void()> onSure)
{
    // Takes up the spare height, which keeps the buttons at the bottom of a card with a fixed
    // height.
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    ICustomButtonArgs cancel;
    cancel.text = iTr(QStringLiteral("取消"));
    cancel.backgroundColors = {IColors::c_white()};
    cancel.borderColor = IColors::c_border_color();
    cancel.height = 40;
    cancel.width = 120;
    cancel.onTap = [] { IRouter::pop(); };
    _cancel = new ICustomButton(cancel, _content);
    ICustomButtonArgs sure;
    sure.text = iTr(QStringLiteral("确定"));
    sure.backgroundColors = {IColors::c_main_default()};
    sure.height = 40;
    sure.width = 120;
    // Nothing is closed here, unlike the cancel button: onSure decides whether and when the dialog
    // goes away.
    sure.onTap = std::move(onSure);
    _sure = new ICustomButton(sure, _content);
    row->addStretch(1);
    row->addWidget(_cancel);
    row->addWidget(_sure);
    row->addStretch(1);
    column->addLayout(row);
}

// ---- move -------------------------------------------------------------------------------------

HDMoveCategoryDialog::HDMoveCategoryDialog(QWidget *parent) : HDProductListDialogBase(QSize(540, 380), parent) { rebuild(); }

Route *HDMoveCategoryDialog::show() { return iShowCommonAlert(new HDMoveCategoryDialog); }

void HDMoveCategoryDialog::chooseCurrent()
{
    // The callback captures neither the dialog nor the controller, so it stays valid if either has
    // gone by the time a category is picked.
    CategoryMangeView::show([](const ICategoryPtr &c) {
        if (auto *l = DI::find<ProductListLogic>())
            l->chooseCurrentCategory(c);
    });
}

void HDMoveCategoryDialog::chooseTarget()
{
    // Looked up again at the time of picking, for the same reason as in chooseCurrent().
    CategoryMangeView::show([](const ICategoryPtr &c) {
        if (auto *l = DI::find<ProductListLogic>())
            l->chooseTargetCategory(c);
    });
}

void HDMoveCategoryDialog::build(QVBoxLayout *column)
{
    ProductListLogic *l = logic();
    if (!l)
        return;
    addTitle(column, QStringLiteral("批量移至分类"));
    // Move type 1 covers the ticked goods, type 2 a whole category. The tap reports the type to
    // the controller, and a change of moveType brings the new build.
    addScopeRow(column, selectedScopeText(l), l->moveType() == 1, [] {
        if (auto *pl = DI::find<ProductListLogic>())
            pl->toChooseMoveType(1);
    });
    addScopeRow(column, iTr(QStringLiteral("修改某分类下的所有商品")), l->moveType() == 2, [] {
        if (auto *pl = DI::find<ProductListLogic>())
            pl->toChooseMoveType(2);
    });
    auto *fields = new QHBoxLayout;
    fields->setSpacing(16);
    // rebuild() has just deleted the previous cell, and with type 1 no new one is made, so the
    // pointer must be reset or it would dangle.
    _currentCell = nullptr;
    if (l->moveType() == 2) {
        // Before a category is chosen the pointer is null and the field shows an empty name.
        const QString name = l->currentCategory() ? l->currentCategory()->name : QString();
        _currentCell = new ISelectiveCell({productDialogValue(name)}, productDialogChoice(QStringLiteral("现分类"), [this] { chooseCurrent(); }), _content);
        _currentCell->setObjectName(QStringLiteral("现分类"));
        fields->addWidget(_currentCell);
    }
    const QString target = l->targetCategory() ? l->targetCategory()->name : QString();
    _targetCell = new ISelectiveCell({productDialogValue(target)}, productDialogChoice(QStringLiteral("移至为"), [this] { chooseTarget(); }), _content);
    _targetCell->setObjectName(QStringLiteral("移至为"));
    fields->addWidget(_targetCell);
    fields->addStretch(1);
    column->addLayout(fields);
    // The dialog stays open after this tap; closing it is left to the controller, which holds the
    // route that show() returned.
    addButtons(column, [] {
        if (auto *pl = DI::find<ProductListLogic>())
            pl->toMoveType();
    });
}

// ---- barcodes ---------------------------------------------------------------------------------

HDProductSetCodeModeDialog::HDProductSetCodeModeDialog(QWidget *parent) : HDProductListDialogBase(QSize(344, 260), parent) { rebuild(); }

Route *HDProductSetCodeModeDialog::show() { return iShowCommonAlert(new HDProductSetCodeModeDialog); }

QList<int64_t> HDProductSetCodeModeDialog::idsToSend() const
{
    ProductListLogic *l = logic();
    if (!l)
        return {};
    // The ticked ids go out as they are, including goods that already have a barcode. The other
    // scope goes through the rows now held in products and keeps those where both code fields are
    // empty: of 20 rows, 5 without any code give 5 ids.
    if (_scope == 0)
        return l->selectedIds();
    QList<int64_t> ids;
    for (const ProductTransItem &row : l->products())
        if (row.bar_code.isEmpty() && row.bar_code1.isEmpty())
            ids << row.id;
    return ids;
}

void HDProductSetCodeModeDialog::build(QVBoxLayout *column)
{
    ProductListLogic *l = logic();
    if (!l)
        return;
    addTitle(column, QStringLiteral("批量生成条形码"));
    addScopeRow(column, selectedScopeText(l), _scope == 0, [this] {
        // _scope is a plain member that nothing follows, so the redraw has to be requested by
        // hand. It is deferred because this cell is itself part of the content to be deleted.
        _scope = 0;
        rebuildLater();
    });
    addScopeRow(column, iTr(QStringLiteral("修改当前查询下所有的商品(")) + QString::number(l->products().size()) + QStringLiteral(")"), _scope == 1, [this] {
        _scope = 1;
        rebuildLater();
    });
    addButtons(column, [this] {
        // Collected before the pop, while the dialog and its _scope still exist. This dialog
        // closes right after handing over the ids, without waiting for a reply.
        const QList<int64_t> ids = idsToSend();
        if (auto *pl = DI::find<ProductListLogic>())
            pl->batchCreateProductCode(ids);
        IRouter::pop();
    });
}

// ---- start and stop ---------------------------------------------------------------------------

HDStartProductDialog::HDStartProductDialog(QWidget *parent) : HDProductListDialogBase(QSize(0, 0), parent) { rebuild(); }

Route *HDStartProductDialog::show() { return iShowCommonAlert(new HDStartProductDialog); }

void HDStartProductDialog::build(QVBoxLayout *column)
{
    ProductListLogic *l = logic();
    if (!l)
        return;
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.backgroundColor = IColors::c_white();
    bar.leadIconStyle = LeadIconStyle::none;
    bar.tails = {NavBarItem{QStringLiteral("close"), static_cast<QWidget *>(IImage::mineClose(IColors::c_text_black(), QSizeF(18, 18)))}};
    // Receives the tag of the tapped tail item, so the string compared here must match the one
    // given in tails.
    bar.tailCallback = [](const QString &tag) {
        if (tag == QLatin1String("close"))
            IRouter::pop();
    };
    QWidget *top = IAppBar::navigationBar({}, bar, _content);
    // The bar creates this widget, so it is fetched by object name; findChild gives null if no
    // child bears that name.
    _close = top->findChild<QWidget *>(QStringLiteral("navTail_close"));
    column->addWidget(top);
    addTitle(column, QStringLiteral("批量启用/停用商品"));
    addScopeRow(column, selectedScopeText(l), l->startStopType() == 1, [] {
        if (auto *pl = DI::find<ProductListLogic>())
            pl->startStopType = 1;
    });
    // This count is productTrans.total, not the size of products that the barcode dialog shows.
    // The tap sets startStopType directly, and as the base follows that value, the row marks are
    // redrawn on the next build.
    addScopeRow(column, iTr(QStringLiteral("修改当前查询条件下的所有商品(")) + QString::number(l->productTrans.total) + QStringLiteral(")"),
                l->startStopType() == 2, [] {
        if (auto *pl = DI::find<ProductListLogic>())
            pl->startStopType = 2;
    });
    ISelectiveCellArgs a = productDialogChoice(QStringLiteral("修改为"), {});
    // The ids tell the two choices apart, 1 for start and 2 for stop, while the texts are
    // translated for display.
    a.checkers = {productDialogValue(iTr(QStringLiteral("启用")), 1), productDialogValue(iTr(QStringLiteral("停用")), 2)};
    // An empty pick leaves the earlier status in place; otherwise the first entry becomes the new
    // status, and the base redraws the cell with it.
    a.onTapSelect = [](const QList<FilterChecker> &picked) {
        auto *pl = DI::find<ProductListLogic>();
        if (pl && !picked.isEmpty())
            pl->startStopStatus = picked.first();
    };
    // Filled from the controller's status on each build, so the choice survives the replacement of
    // the content.
    _statusCell = new ISelectiveCell({productDialogValue(iTr(l->startStopStatus().text), l->startStopStatus().id)}, a, _content);
    _statusCell->setObjectName(QStringLiteral("修改为"));
    column->addWidget(_statusCell);
    addButtons(column, [] {
        if (auto *pl = DI::find<ProductListLogic>())
            pl->handleStartStop();
    });
}

void HDStartProductDialog::resizeEvent(QResizeEvent *e)
{
    // The card was made without a fixed size, so its width is set again at each resize, rounded
    // down: a page 1366 wide gives 546. The height stays with the content.
    HDProductListDialogBase::resizeEvent(e);
    // The middle 40 % of the screen: the page covers the window it is shown on.
    _cardWidget->setFixedWidth(int(width() * 0.4));
}

// ---- failed deletions -------------------------------------------------------------------------

namespace {

// Three columns in the weights 1 : 3 : 3.
void paintFailedLine(QPainter &p, const QRect &r, const QStringList &cells, bool header)
{
    // Whole-number division can leave a few pixels over, and the last column takes them. A width
    // of 705 gives a unit of 100 and columns of 100, 300 and 305, so the line is always filled.
    const int unit = r.width() / 7;
    const QRect cols[3] = {QRect(r.left(), r.top(), unit, r.height()), QRect(r.left() + unit, r.top(), unit * 3, r.height()),
                           QRect(r.left() + unit * 4, r.top(), r.width() - unit * 4, r.height())};
    if (header)
        p.fillRect(r, IColors::c_sub_background());
    p.setPen(header ? IColors::c_text_gray() : IColors::c_text_black());
    // The second bound covers a list with fewer than three cells, which leaves the other columns
    // blank. Text is inset 8 pixels on both sides, hence the 16 taken off before eliding: a column
    // 100 wide has 84 for text.
    for (int i = 0; i < 3 && i < cells.size(); ++i)
        p.drawText(cols[i].adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(cells[i], Qt::ElideRight, cols[i].width() - 16));
    p.setPen(IColors::c_line());
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Paints three columns from a model with a single one: the cells of a row travel together as a
// string list under Qt::UserRole. The base paint is not called, so a selected or hovered row looks
// like the others.
class FailedLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        paintFailedLine(*p, option.rect, index.data(Qt::UserRole).toStringList(), false);
    }
    // The height fixes each line at 44 pixels; paint() takes its width from option.rect, not from
    // the 100 given here.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(100, 44); }
};

// Uses the same painting function as the rows, so the column weights and text insets cannot drift
// apart.
class FailedHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFailedLine(p, rect(), {iTr(QStringLiteral("序号")), iTr(QStringLiteral("商品名称")), iTr(QStringLiteral("关联单据"))}, true);
    }
};

} // namespace

// Nothing is followed here, so a later change of deleteProductData does not reach an open dialog.
HDFailedProductView::HDFailedProductView(QWidget *parent) : ICommonAlertPage(parent)
{
    _card->hide();
    _cardWidget = productDialogCard(this, QSize(0, 500));
    auto *col = new QVBoxLayout(_cardWidget);
    col->setContentsMargins(24, 20, 24, 20);
    col->setSpacing(12);
    auto *title = new QLabel(iTr(QStringLiteral("批量删除-结果")), _cardWidget);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    col->addWidget(title);
    ProductListLogic *l = DI::find<ProductListLogic>();
    // A copy, so the texts and rows below come from one and the same result; without a controller
    // a default-made result is shown.
    const DeleteProductData data = l ? l->deleteProductData() : DeleteProductData{};
    _result = new QLabel(_cardWidget);
    _result->setObjectName(QStringLiteral("deleteResult"));
    // Needed for the span tags below, which colour the two counts, to be read as markup.
    _result->setTextFormat(Qt::RichText);
    _result->setText(iTr(QStringLiteral("成功删除")) + QStringLiteral("<span style='color:%1'>%2</span>").arg(IColors::c_main_default().name()).arg(data.success_count) +
                     iTr(QStringLiteral("个商品，")) + QStringLiteral("<span style='color:%1'>%2</span>").arg(IColors::c_text_red().name()).arg(data.failed_count) +
                     iTr(QStringLiteral("个商品删除失败")));
    col->addWidget(_result);
    col->addWidget(new QLabel(iTr(QStringLiteral("以下商品存在关联单据，故无法删除：")), _cardWidget));
    auto *header = new FailedHeader(_cardWidget);
    header->setFixedHeight(40);
    col->addWidget(header);
    // The view does not take ownership of its model, so the dialog is made its parent and deletes
    // it.
    auto *model = new QStandardItemModel(this);
    for (int i = 0; i < data.failed_products.size(); ++i) {
        auto *item = new QStandardItem;
        // Numbered from 1 for the reader. The role must be the one that the delegate and
        // lineTexts() read.
        item->setData(QStringList{QString::number(i + 1), data.failed_products[i].name, data.failed_products[i].reason}, Qt::UserRole);
        model->appendRow(item);
    }
    _list = new QListView(_cardWidget);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setModel(model);
    // The view does not own its delegate either, hence the list as parent.
    _list->setItemDelegate(new FailedLineDelegate(_list));
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The list has the only stretch in this column, so it gets the height the other parts leave
    // and scrolls when the lines need more.
    col->addWidget(_list, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ICustomButtonArgs ok;
    ok.text = iTr(QStringLiteral("知道了"));
    ok.backgroundColors = {IColors::c_main_default()};
    ok.height = 40;
    ok.width = 120;
    ok.onTap = [] { IRouter::pop(); };
    _ok = new ICustomButton(ok, _cardWidget);
    row->addWidget(_ok);
    col->addLayout(row);
    // A fifth of the width free on each side, three tenths of the height above and a fifth below.
    delete layout();
}

Route *HDFailedProductView::show() { return iShowCommonAlert(new HDFailedProductView); }

// Gives each row as its three cells joined by spaces, read from the model, so rows scrolled out of
// view or elided on screen are complete here.
QStringList HDFailedProductView::lineTexts() const
{
    QStringList out;
    const auto *model = _list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        out << model->index(i, 0).data(Qt::UserRole).toStringList().join(QLatin1Char(' '));
    return out;
}

void HDFailedProductView::resizeEvent(QResizeEvent *e)
{
    // The constructor deleted the page's layout, so the card is sized and placed by hand after the
    // base has handled the event.
    ICommonAlertPage::resizeEvent(e);
    const int w = width(), h = height();
    const int top = int(h * 0.3);
    // Half the page height, held between 200 and 500: a page 800 high gives 400, one 1500 high
    // gives 500.
    const int height = std::min(500, std::max(200, int(h * 0.5)));
    _cardWidget->setFixedSize(std::max(300, int(w * 0.6)), height);
    // Moves the card up when three tenths from the top would push it past the bottom edge. On a
    // page 250 high the card is 200, so it sits at 50 instead of 75; the inner max keeps it from
    // starting above the page when the page is lower than the card.
    _cardWidget->move(int(w * 0.2), std::min(top, std::max(0, h - height)));
}
