/*
 * Draws the stocktake editor for desktop and phone on top of one PddEditLogic, which owns the
 * lines. The table asks for rows by index; a stepper, typed text or the multi-unit dialog hands
 * its count to the controller, whose signals lead to refresh, where row count, remark and total
 * are read again. Lines can move while a field or dialog is open, so late reports compare the
 * goods id before they write. The chooser should exist before a page is built, since its signal is
 * connected only in the constructor.
 */
#include "ui/pages/bill/pdd/hd/hd_pdd_edit_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/shaped_texts.h"
#include "ui/pages/basic_material/empty/hd_bill_empty_view.h"
#include "ui/pages/bill/common/bill_entry_views.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/common/stock_line_table.h"
#include "ui/pages/bill/pdd/common/pdd_edit_logic.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_page.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/view/base/back_guard.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollArea>
#include "ui/view/base/svg_picture.h"
#include <QVBoxLayout>

namespace {


// Without a width the column is described by its flex alone; the narrow number and icon columns
// pass a width as well.
CommonListItem pddEditColumn(const QString &title, int flex, Qt::Alignment align, std::optional<double> width = std::nullopt)
{
    CommonListItem c;
    c.title = title;
    c.flex = flex;
    c.titleAlignment = align;
    c.width = width;
    return c;
}

// Both editors use this pair. Saving goes through a QPointer, so a click that arrives after the
// controller is gone does nothing; leaving the page after a save is up to the controller.
QWidget *pddEditBottomButtons(PddEditLogic *logic, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<PddEditLogic> lp(logic);
    row->addWidget(stockviews::button(QStringLiteral("取消"), QStringLiteral("pddEditCancel"), w, [] { IRouter::pop(); }, false));
    row->addWidget(stockviews::button(QStringLiteral("保存"), QStringLiteral("pddEditSave"), w,
                                      [lp] {
                                          if (lp)
                                              lp->saveBill();
                                      },
                                      true));
    return w;
}

// Only lines count as work worth asking about: with none the page closes at once. Otherwise
// leaving depends on the answer to the confirm port, and without that port the page stays open.
void pddEditConfirmLeave(PddEditLogic *logic)
{
    if (logic->products().isEmpty()) {
        IRouter::pop();
        return;
    }
    const auto &hooks = logic->ports();
    if (hooks.confirm)
        hooks.confirm(QStringLiteral("单据未保存"), QStringLiteral("单据尚未保存，确认要离开本页面吗？"), [] { IRouter::pop(); });
}

StockLineTable *pddEditTable(PddEditLogic *logic, QWidget *parent)
{
    // The callbacks can be called while the cart is changing, so each one checks the controller
    // and the index again and reads the current lines instead of keeping a copy.
    QPointer<PddEditLogic> lp(logic);
    // Rows as high as their goods texts, laid out once per line and width for measuring and painting.
    auto kept = std::make_shared<stockviews::GoodsTextRows>();
    auto *table = new StockLineTable(
        PddEditViews::headingColumns(),
        [lp, kept](int i) -> HDCommonListCell {
            // An index the cart no longer has gives a blank row; the height callback below answers
            // the same case with the least row height.
            if (!lp || i < 0 || i >= lp->products().size())
                return HDCommonListCell{};
            return lp->pddViews.getItemData(lp->products()[i], i, kept);
        },
        &logic->scrollController, stockviews::kEditorRowLeast, parent, [lp, kept](int i, int width) {
            if (!lp || i < 0 || i >= lp->products().size())
                return stockviews::kEditorRowLeast;
            // The texts are wrapped at the width the goods column gets out of the whole row, so a
            // change to the heading's columns changes row heights too.
            const int w = stockviews::goodsTextsWidth(PddEditViews::headingColumns(), width);
            return stockviews::goodsRowHeight(stockviews::goodsTexts(*kept, i, w, PddEditViews::goodsCell(lp->products()[i])));
        });
    table->setObjectName(QStringLiteral("pddTable"));
    QPointer<StockLineTable> tp(table);
    // Set only now because it needs the finished table. The texts are shared with the row
    // callbacks and may outlive the table, hence the guarded pointer.
    kept->heightChanged = [tp] {
        if (tp)
            tp->relayoutSoon();
    };
    return table;
}

} // namespace

// ---- pieces ----

QList<CommonListItem> PddEditViews::headingColumns()
{
    // The order is a contract: getItemData fills the columns by number, and its tap handler treats
    // 0 as the goods and 5 as the delete icon. Moving a column means changing all three places.
    return {pddEditColumn(QStringLiteral("商品名称/条码"), 5, Qt::AlignLeft),
            pddEditColumn(QStringLiteral("单位"), 2, Qt::AlignCenter),
            pddEditColumn(QStringLiteral("账面库存"), 1, Qt::AlignCenter, 80),
            pddEditColumn(QStringLiteral("实际库存"), 5, Qt::AlignCenter),
            pddEditColumn(QStringLiteral("盈亏数量"), 1, Qt::AlignRight, 80),
            pddEditColumn(QString(), 1, Qt::AlignRight, 30)};
}

// Takes its decimals from the same setting as actualFormatter, so a count put into the field fits
// the field's own input rule.
QString PddEditViews::actualText(const PddItem &line)
{
    return INumber::formatDoubleNumber(FuncSettingCenter::qtyDigit(), line.actual_qty);
}

// Made anew on each call, so a changed decimals setting holds for the next field. With 2 decimals
// -12345678.25 fits, while 123456789 has one integer digit too many.
std::shared_ptr<const InputNumberFormatter> PddEditViews::actualFormatter()
{
    return std::make_shared<InputNumberFormatter>(
        InputNumberFormatterArgs{.decimalLimit = FuncSettingCenter::qtyDigit(), .integerLimit = 8, .signed_ = true});
}

bool PddEditViews::acceptsActual(const QString &text) { return actualFormatter()->accepts(text); }

// The dialog gets a copy of the line's units and count as they are when it opens. An index out of
// range yields a default line here, not a crash.
void PddEditViews::openStockInput(int index) const
{
    QPointer<PddEditLogic> lp(_logic);
    const PddItem line = _logic->products().value(index);
    // The dialog reports once, on "确定"; the line may have moved by then, so it is found again.
    const int64_t sku = line.product_sku_id;
    iShowCommonAlert(new HdProductStockInputView(line.units, line.actual_qty, [lp, index, sku](double total) {
        if (!lp)
            return;
        const QList<PddItem> lines = lp->products();
        // The remembered row is tried first and the goods are searched for only when it no longer
        // matches. Opened on row 2, with row 0 deleted meanwhile, the goods are now on row 1: row
        // 2 is past the end or holds other goods, and the loop finds 1. If the goods themselves
        // were deleted, at stays -1 and the total is dropped.
        int at = index;
        if (at < 0 || at >= lines.size() || lines[at].product_sku_id != sku) {
            at = -1;
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].product_sku_id == sku) {
                    at = i;
                    break;
                }
        }
        if (at >= 0)
            lp->changeActual(at, total);
    }));
}

// The strings in texts and the pieces made by parts name the same three values in the same order;
// a text added to one belongs in the other. The lambda holds copies because it can run after the
// line is gone.
stockviews::GoodsCell PddEditViews::goodsCell(const PddItem &line)
{
    const QString name = line.product_name, spec = line.spec_detail_names, code = line.bar_code;
    return {.picture = line.picture1,
            .texts = {name, spec, code},
            .parts = [name, spec, code] {
                return QList<TextStackPart>{stockviews::goodsName(name), stockviews::goodsTag(spec), stockviews::goodsGrey(code)};
            }};
}

// Builds one row from the line as it is now. Everything painted later is captured by value, while
// actions go back to the controller by index. The views must be bound to a controller, as the row
// colour reads its selection.
HDCommonListCell PddEditViews::getItemData(const PddItem &line, int index, stockviews::GoodsRows kept) const
{
    HDCommonListCell row;
    row.index = index;
    QList<CommonListItem> cols = headingColumns();
    const int digits = FuncSettingCenter::qtyDigit();
    const QString picture = line.picture1;
    stockviews::goodsColumn(cols[0], goodsCell(line), kept ? kept : std::make_shared<stockviews::GoodsTextRows>(), index);
    cols[1].text = line.unit_name;
    cols[2].text = stockviews::plainQty(line.current_qty, digits);
    // The counted quantity: the line's own stepper stands in its cell while the row is on screen.
    const PddEditViews self(_logic);
    // Captures a copy of the views and the index, not the line: the stepper reads the line itself
    // when it is made, so it starts from the current count.
    cols[3].cellWidget = [self, index](QWidget *parent) { return self.actualStepper(index, parent); };
    // The key names the goods and the kind of input, not the row. Goods 1001 give "1001" with one
    // unit and "1001/more" with several, so the two kinds of input are never taken for each other.
    cols[3].cellWidgetKey = QString::number(line.product_sku_id) + (isEditMore(line) ? QStringLiteral("/more") : QString());
    cols[3].editorRect = [](const QRect &content) { return stockviews::stepperEditorRect(content); };
    QPointer<PddEditLogic> lp(_logic);
    const double diff = line.diff_qty;
    cols[4].cellView = [diff, digits](QPainter &p, const QRect &r) {
        stockviews::rowFont(p);
        // The tolerance keeps a tiny negative remainder of floating-point arithmetic from turning
        // a zero difference red. The total uses the same limit in isDifNegative.
        p.setPen(diff >= -INumber::kTolerance ? IColors::c_main_default() : IColors::c_text_red());
        ShapedTexts::draw(p, r, Qt::AlignRight | Qt::AlignVCenter, stockviews::signedQty(diff, digits));
    };
    cols[5].cellView = [](QPainter &p, const QRect &r) {
        stockviews::rowFont(p);
        // Loaded at the first paint and shared by all rows afterwards, so painting does not load
        // the icon each time.
        static SvgPicture icon(IImage::loadSvgProvider(QStringLiteral("icon_delete")).path);
        // A square of 16 at the right edge, centred in height: with the cell's centre at y 40 it
        // reaches from 32 to 48.
        icon.render(&p, QRectF(r.right() - 16, r.center().y() - 8, 16, 16));
    };
    row.items = cols;
    row.data = line;
    row.background = index == _logic->selectedIndex() ? IColors::c_row_selected() : QColor(Qt::white);
    // Only the goods cell and the delete cell act on a tap. The goods cell reports itself whether
    // the position hit the picture; the remaining columns answer false.
    row.onCellTap = [lp, index, picture](int column, const QPoint &pos, const QPoint &) {
        if (!lp)
            return true;
        switch (column) {
        case 0: return stockviews::tapGoodsPicture(pos, picture);
        case 5: lp->deleteItem(index); return true;
        default: return false;
        }
    };
    return row;
}

// Makes the input for one line. Goods of one unit are stepped or typed in place; goods of several
// units get the edit action, which opens the multi-unit dialog. Every way ends in the controller,
// and the field is then filled from the controller's line rather than from what was entered.
QWidget *PddEditViews::actualStepper(int index, QWidget *parent) const
{
    QPointer<PddEditLogic> lp(_logic);
    const PddItem line = _logic->products().value(index);
    IAddSubTextFieldArgs a;
    // The same test decides the cell's key in getItemData, so input kind and key change together.
    a.addSubState = isEditMore(line) ? AddSubState::editMore : AddSubState::addSubChange;
    a.text = actualText(line);
    a.subLeftPadding = 0;
    a.addRightPadding = 0;
    a.inputFormatter = actualFormatter();
    a.addCallback = [lp, index](double step) {
        if (lp)
            lp->plusActual(index, step);
    };
    a.subCallback = [lp, index](double step) {
        if (lp)
            lp->minusActual(index, step);
    };
    // The field reports once more as it closes, when the lines may have moved: the line is its goods'.
    const int64_t sku = line.product_sku_id;
    // Unlike the dialog, this does not search for the goods. If row 1 is deleted while its field
    // is open, the closing report finds other goods at row 1 and is dropped instead of giving them
    // the typed count.
    a.textDidChange = [lp, index, sku](const QString &text) {
        if (!lp)
            return;
        const QList<PddItem> lines = lp->products();
        if (index < lines.size() && lines[index].product_sku_id == sku)
            lp->changeActualText(index, text);
    };
    const PddEditViews self(_logic);
    a.moreCallback = [lp, index, self] {
        if (lp)
            self.openStockInput(index);
    };
    // A step or a typed count changes the line: the field shows it again unless it is being typed in.
    return stockviews::openLineStepper(a, QStringLiteral("pddActual"), _logic,
                                       [lp, index](const IAddSubTextField *) -> std::optional<QString> {
                                           // Reads the line afresh instead of using the copy taken
                                           // above, which still has the count from before the
                                           // change. A row past the end offers no text.
                                           if (lp && index < lp->products().size())
                                               return actualText(lp->products()[index]);
                                           return std::nullopt;
                                       },
                                       parent);
}

// The new view has no text yet; the page's refresh fills it through syncRemark.
PddRemarkView *PddEditViews::layoutRemark(QWidget *parent) const
{
    QPointer<PddEditLogic> lp(_logic);
    return new PddRemarkView(
        [lp] {
            if (lp)
                lp->gotoInputRemark();
        },
        parent);
}

void PddEditViews::syncRemark(PddRemarkView *view) const
{
    // The bill's remark is the source and the reactive one follows it. Assigning can bring the
    // page's refresh back in here, since refresh listens to remark; the comparison ends that
    // round, because the second pass finds both equal.
    if (_logic->remark() != _logic->pdd.base.remark)
        _logic->remark = _logic->pdd.base.remark;
    view->setText(remarkText());
}

QWidget *PddEditViews::mobileDivider(QWidget *parent)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("pddMobileDivider"));
    band->setFixedHeight(kDividerHeight);
    IWidgetUtil::fillBackground(band, kPageBackground);
    return band;
}

// ---- remark control ----

PddRemarkView::PddRemarkView(std::function<void()> onTap, QWidget *parent) : QWidget(parent), _onTap(std::move(onTap))
{
    // Placed by hand: the icon follows the text, which is cut to the room the icon leaves.
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("pddRemarkText"));
    _icon = IImage::assetSvg(QStringLiteral("icon_edit"), {.iconSize = QSizeF(16, 16)}, this);
    _icon->setObjectName(QStringLiteral("pddRemarkIcon"));
    // The fixed height makes the layout take it from sizeHint, while the width may shrink to the
    // minimum and cut the text.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void PddRemarkView::setText(const QString &text)
{
    if (text == _text)
        return;
    _text = text;
    // The hint depends on the text, so the layout has to be told. The text is cut again right away
    // as well, because a new text need not bring a resize.
    updateGeometry();
    elide();
}

QString PddRemarkView::shownText() const { return _label->text(); }

QSize PddRemarkView::sizeHint() const
{
    const QFontMetrics fm = _label->fontMetrics();
    // Measured on the full text, not the cut one; otherwise a view once shortened would never ask
    // for its room back. The extra pixel matches the label width set in elide.
    return QSize(fm.horizontalAdvance(_text) + 1 + kGap + kIcon, qMax(fm.height(), kIcon));
}

QSize PddRemarkView::minimumSizeHint() const
{
    const QFontMetrics fm = _label->fontMetrics();
    // Leaves room for the label, an ellipsis and the icon, so the edit icon stays in view however
    // narrow the row gets.
    return QSize(fm.horizontalAdvance(QStringLiteral("备注…")) + kGap + kIcon, qMax(fm.height(), kIcon));
}

void PddRemarkView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    elide();
}

void PddRemarkView::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a left button released inside the view counts, so a press can be taken back by dragging
    // out.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
        _onTap();
}

void PddRemarkView::elide()
{
    // One line: what does not fit ends in an ellipsis.
    const QFontMetrics fm = _label->fontMetrics();
    // Below the width of icon and gap the room would be negative; it is held at 0.
    const QString shown = fm.elidedText(_text, Qt::ElideRight, qMax(0, width() - kIcon - kGap));
    _label->setText(shown);
    // The cut text is measured again, so the icon stands right behind what is shown and not at the
    // far edge.
    const int w = fm.horizontalAdvance(shown);
    _label->setGeometry(0, 0, w + 1, height());
    _icon->setGeometry(w + kGap, (height() - kIcon) / 2, kIcon, kIcon);
}

QString PddEditViews::remarkText() const
{
    // An empty remark shows the bare label, which is then the place to tap for entering one.
    return _logic->remark().isEmpty() ? QStringLiteral("备注") : QStringLiteral("备注 :") + _logic->remark();
}

QString PddEditViews::difText() const { return stockviews::signedQty(_logic->diffTotal(), FuncSettingCenter::qtyDigit()); }
// Uses the limit of the row differences, so a total that is zero but for rounding is not red.
bool PddEditViews::isDifNegative() const { return _logic->diffTotal() < -INumber::kTolerance; }

// ---- desktop editor ----

HDPddEditPage::HDPddEditPage(PddEditLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDPddEditPage"));
    QPointer<PddEditLogic> lp(_logic);
    const HDBillEditBody body = hdBillEditBody(QStringLiteral("pddEditLeft"));
    QWidget *content = body.content;
    QHBoxLayout *row = body.row;
    QWidget *left = body.left;
    QVBoxLayout *col = body.col;
    NavigationBarOptions nav;
    nav.titleText = QStringLiteral("新增盘点单");
    QPointer<HDPddEditPage> self(this);
    // The back arrow goes through goBack, which asks before counted lines are lost.
    nav.leadCallback = [self](const QString &) {
        if (self)
            self->goBack();
    };
    col->addWidget(navigationBar(nav));
    // The heading stays over the empty state.
    _table = pddEditTable(_logic, left);
    // Belongs to the table and not to the page, which is why the column heading remains visible
    // with no lines.
    _table->setEmptyView(new HdBillEmptyView(std::nullopt));
    col->addWidget(_table, 1);
    auto *remarkRow = new QHBoxLayout;
    remarkRow->setContentsMargins(16, 8, 16, 8);
    remarkRow->addStretch();
    _remark = _logic->pddViews.layoutRemark(left);
    _remark->setObjectName(QStringLiteral("pddEditRemark"));
    remarkRow->addWidget(_remark, 1, Qt::AlignRight);
    col->addLayout(remarkRow);
    auto *line = new QFrame(left);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #F1F5F9;"));
    col->addWidget(line);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 10, 16, 12);
    bottom->addWidget(stockviews::label(QStringLiteral("盈亏总数："), QStringLiteral("pddEditDifLabel"), left));
    _dif = stockviews::label(QString(), QStringLiteral("pddEditDif"), left, 22, true);
    bottom->addWidget(_dif);
    bottom->addStretch();
    bottom->addWidget(pddEditBottomButtons(_logic, left));
    col->addLayout(bottom);
    row->addWidget(left, 1);
    // The chooser sizes itself to 0.618 of the width it is given: here it takes the other 0.382.
    const double screen = dialogWindowSize().width();
    // The width passed in is scaled up so that the chooser's own share comes out right. For a
    // window 1280 wide, 1280 * 0.382 / 0.618 is about 791, and 0.618 of that is about 489, which
    // is 0.382 of 1280.
    row->addWidget(new HDChooseProductView(BillType::pdd, screen * (1 - HDChooseProductView::kGolden) / HDChooseProductView::kGolden, content));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::pddEdit;
    // Scanned codes go to the chooser, whose cart is this editor's list of lines, so a scan adds
    // goods the same way as picking them does.
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp && lp->chooser())
            lp->chooser()->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
    connect(_logic, &BaseController::rebuild, this, [this] { refresh(); });
    // The lines are the chooser's cart, so its changes have to refresh the page too. Without a
    // chooser at this point, only the controller's own signals do.
    if (_logic->chooser())
        connect(&_logic->chooser()->selectedPddProducts, &RxBase::changed, this, [this] { refresh(); });
    // The selection is among these because the row background in getItemData depends on it.
    for (RxBase *rx : std::initializer_list<RxBase *>{&_logic->remark, &_logic->diffTotal, &_logic->selectedIndex})
        connect(rx, &RxBase::changed, this, [this] { refresh(); });
    // The signals report later changes only; this call shows the lines, remark and total that
    // exist already.
    refresh();
}

bool HDPddEditPage::isShowingEmpty() const { return _table->isShowingEmpty(); }

void HDPddEditPage::goBack() { pddEditConfirmLeave(_logic); }

// Reads everything anew and takes no hint of what changed, so any signal can call it, even several
// times for one change. It must not alter the lines, or it would set itself off again.
void HDPddEditPage::refresh()
{
    const PddEditViews &views = _logic->pddViews;
    const int n = int(_logic->products().size());
    MineLogUtil::log(QStringLiteral("_logic.products =") + QString::number(n));
    _table->setCount(n);
    views.syncRemark(_remark);
    _dif->setText(views.difText());
    // The sign of the total decides the colour, so it is set on each refresh along with the text.
    QPalette pal = _dif->palette();
    pal.setColor(QPalette::WindowText, views.isDifNegative() ? IColors::c_text_red() : IColors::c_main_default());
    _dif->setPalette(pal);
}

// ---- phone editor ----

MobilePddEditPage::MobilePddEditPage(PddEditLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("MobilePddEditPage"));
    QPointer<PddEditLogic> lp(_logic);
    auto *content = new QWidget(this);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = QStringLiteral("新增盘点单");
    QPointer<MobilePddEditPage> self(this);
    nav.leadCallback = [self](const QString &) {
        if (self)
            self->goBack();
    };
    col->addWidget(navigationBar(nav));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("mobilePddEditBody"));
    IWidgetUtil::fillBackground(body, PddEditViews::kPageBackground);
    auto *bcol = new QVBoxLayout(body);
    bcol->setContentsMargins(0, 0, 0, 0);
    bcol->setSpacing(0);
    // Shared by the two ways into the chooser. The ports are copied into the lambda, so it can
    // still open the page without going through the controller.
    auto openChooser = [lp, hooks = _logic->ports()](bool scanner) {
        // Goods are loaded ahead only for browsing and only when none are there yet; goods already
        // loaded are kept, and the scanner does not need the list.
        if (!scanner && lp && lp->chooser() && lp->chooser()->products().isEmpty())
            lp->chooser()->onRefresh();
        if (scanner)
            MineLogUtil::log(QStringLiteral("典11"));
        if (hooks.openPage)
            hooks.openPage(SendArguments(QStringLiteral("/mobile_choose_product"), ITransition::push, FromWhere::none, QString(),
                                         QString(), std::make_shared<MobileChooseProductSend>(BillType::pdd, scanner)),
                           {});
    };
    bcol->addWidget(PddEditViews::mobileDivider(body));
    bcol->addWidget(new ChooseProductEntryCell([openChooser] { openChooser(false); }, [openChooser] { openChooser(true); }, body));
    bcol->addWidget(PddEditViews::mobileDivider(body));
    // Table, divider and remark share one box, so refresh can hide them together while the cart is
    // empty.
    _linesBox = new QWidget(body);
    auto *lcol = new QVBoxLayout(_linesBox);
    lcol->setContentsMargins(0, 0, 0, 0);
    lcol->setSpacing(0);
    _table = pddEditTable(_logic, _linesBox);
    _table->setMinimumHeight(360);
    lcol->addWidget(_table);
    lcol->addWidget(PddEditViews::mobileDivider(_linesBox));
    auto *remarkBox = new QWidget(_linesBox);
    IWidgetUtil::fillBackground(remarkBox, Qt::white);
    auto *remarkRow = new QHBoxLayout(remarkBox);
    remarkRow->setContentsMargins(16, 12, 16, 12);
    _remark = _logic->pddViews.layoutRemark(remarkBox);
    _remark->setObjectName(QStringLiteral("mobilePddEditRemark"));
    remarkRow->addWidget(_remark, 1);
    lcol->addWidget(remarkBox);
    bcol->addWidget(_linesBox);
    bcol->addStretch();
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    // Stands below the scroll area and not in it, so the total and the buttons stay in view
    // however long the list is.
    _bottom = new QWidget(this);
    _bottom->setObjectName(QStringLiteral("mobilePddEditBottom"));
    auto *brow = new QHBoxLayout(_bottom);
    brow->setContentsMargins(16, 8, 16, 8);
    brow->addWidget(stockviews::label(QStringLiteral("盈亏总数："), QStringLiteral("mobilePddDifLabel"), _bottom));
    _dif = stockviews::label(QString(), QStringLiteral("mobilePddDif"), _bottom, 20, true);
    brow->addWidget(_dif);
    brow->addStretch();
    brow->addWidget(pddEditBottomButtons(_logic, _bottom));
    col->addWidget(_bottom);
    // The scanner adds goods through the stocktake chooser, as on the desktop editor.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::pddEdit;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp && lp->chooser())
            lp->chooser()->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));
    connect(_logic, &BaseController::rebuild, this, [this] { refresh(); });
    if (_logic->chooser())
        connect(&_logic->chooser()->selectedPddProducts, &RxBase::changed, this, [this] { refresh(); });
    // The selection is not listened to here, unlike on the desktop page.
    for (RxBase *rx : std::initializer_list<RxBase *>{&_logic->remark, &_logic->diffTotal})
        connect(rx, &RxBase::changed, this, [this] { refresh(); });
    // A system back asks as the title bar's back does: the counted lines are never dropped unasked.
    BackGuard::install(this, [self] {
        if (self)
            self->goBack();
    });
    refresh();
}

void MobilePddEditPage::goBack() { pddEditConfirmLeave(_logic); }

// Does the work of the desktop refresh and also hides the lines and the bottom bar when the cart
// is empty, leaving only the entry to the chooser. The first goods picked bring both back through
// the chooser's signal.
void MobilePddEditPage::refresh()
{
    const PddEditViews &views = _logic->pddViews;
    const int n = int(_logic->products().size());
    _linesBox->setVisible(n > 0);
    _bottom->setVisible(n > 0);
    _table->setCount(n);
    views.syncRemark(_remark);
    _dif->setText(views.difText());
    QPalette pal = _dif->palette();
    pal.setColor(QPalette::WindowText, views.isDifNegative() ? IColors::c_text_red() : IColors::c_main_default());
    _dif->setPalette(pal);
}

PddEditLogic *HDPddEditPage::logic() const { return _logic; }
PddEditLogic *MobilePddEditPage::logic() const { return _logic; }
