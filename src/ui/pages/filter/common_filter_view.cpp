/*
 * Builds the filter sheet and the phone page that hosts it. CommonFilterView edits a private copy
 * of the list's filter: the controls write to that copy, its change signals schedule a rebuild,
 * and the rebuild replaces the whole scroll body with controls showing the new values. The small
 * cells and chips therefore hold only what they were built with and report taps through callbacks.
 * Confirming copies the edits back to the list's filter, closes the sheet and then runs the
 * callback, while closing leaves the list's filter untouched. MobileCommonFilterPage waits until
 * it is first shown to read its route's arguments and create the same view.
 */
#include "ui/pages/filter/common_filter_view.h"

#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"

#include "common/helper_center/global.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "router/navigator.h"
#include "ui/component/bar/bar_paint.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/view/base/rebuild_later.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Width handed to each selective cell. With kSectionPadding on both sides such a section needs 16
// + 265 + 16 = 297.
constexpr int kSelectiveWidth = 265;
constexpr int kSectionPadding = 16;

// A faint tint behind a chip that is on, so the text and border drawn over it in the main colour
// stay readable.
QColor filterChipFill() { return QColor(0, 201, 221, IColors::alphaOf(0.08)); }

// The colour goes through the palette's Window role, which a plain QWidget paints only because
// autoFillBackground is on. Without that flag the strip would show the white body behind it.
QWidget *filterSeparator(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("filterSeparator"));
    bar->setFixedHeight(4);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, IColors::c_background());
    bar->setPalette(pal);
    return bar;
}

} // namespace

// ---- FilterSwitchCell ----------------------------------------------------------------------------

FilterSwitchCell::FilterSwitchCell(const QString &title, bool value, std::function<void(bool)> onChanged, QMargins outerInsets,
                                   QMargins innerInsets, QWidget *parent)
    : QWidget(parent), _titleText(title)
{
    setObjectName(QStringLiteral("FilterSwitchCell"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(outerInsets);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(innerInsets);
    row->setSpacing(8);
    outer->addLayout(row);
    auto *titleView = new ICommonText(TextSet::enable(title), {.maxLines = 1}, this);
    row->addWidget(titleView, 1, Qt::AlignVCenter);
    // The text follows the value given at construction and is not updated afterwards. A new value
    // appears when the owner builds a new cell.
    _state = new ICommonText(TextSet::hint(value ? QStringLiteral("隐藏") : QStringLiteral("不隐藏")), {}, this);
    row->addWidget(_state, 0, Qt::AlignVCenter);
    _switch = new ISwitch(this);
    _switch->value = value;
    // The tap reports the opposite of the value the cell was built with: a cell made with true
    // calls onChanged(false). A second tap on the same cell would report false again, so the owner
    // has to replace the cell after a change, as rebuildBody does.
    _switch->onTap = [onChanged, value] {
        if (onChanged)
            onChanged(!value);
    };
    row->addWidget(_switch, 0, Qt::AlignVCenter);
}

QString FilterSwitchCell::stateText() const { return _state->plainText(); }

// ---- FilterBottomToolBar -------------------------------------------------------------------------

FilterBottomToolBar::FilterBottomToolBar(std::function<void()> onReset, std::function<void()> onSure, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FilterBottomToolBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    _reset = new ICustomButton({.text = QStringLiteral("清空条件"),
                                .textStyleSet = TextSet::normal(),
                                .backgroundColors = {IColors::c_white()},
                                .borderColor = IColors::c_black(Opa::p10),
                                .height = 44,
                                .onTap = std::move(onReset)},
                               this);
    _sure = new ICustomButton({.text = QStringLiteral("确定"),
                               .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_white()}),
                               .backgroundColors = {IColors::c_main_default()},
                               .height = 44,
                               .onTap = std::move(onSure)},
                              this);
    // Equal stretch factors give both buttons the same share of the row, whatever the length of
    // their texts.
    row->addWidget(_reset, 1);
    row->addWidget(_sure, 1);
}

// Fills the bar white itself, so it does not depend on the palette or background of the widget
// that holds it.
void FilterBottomToolBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_white());
}

// ---- FilterToggleChip ----------------------------------------------------------------------------

FilterToggleChip::FilterToggleChip(const QString &text, bool on, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), _text(text), _on(on), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("FilterToggleChip"));
    // The layout can neither stretch nor squeeze the chip: it stays at the 120 by 44 of sizeHint.
    // The drawing in paintEvent relies on there being room for a 32 by 32 mark.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void FilterToggleChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the edges in by half a pixel centres the 1 wide pen on a pixel row, which keeps the
    // border sharp and uncut. For a 120 by 44 chip the box runs from 0.5 to 119.5 across and from
    // 0.5 to 43.5 down.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 4, 4);
    p.fillPath(shape, _on ? filterChipFill() : IColors::c_white());
    const QColor edge = _on ? IColors::c_main_default() : IColors::c_border_color();
    p.setPen(QPen(edge, 1));
    p.drawPath(shape);
    // The multi-select mark in the top right corner, in its own colours when on.
    p.save();
    // The clip cuts the mark to the rounded corner. The surrounding save and restore limit it to
    // the icon, so the text below is drawn unclipped.
    p.setClipPath(shape);
    // With the box's right edge at 119.5, the mark starts at x = 87.5. An off chip passes the
    // border colour as a tint, and an on chip passes no tint.
    barpaint::icon(p, QStringLiteral("icon_multi_select"), QRectF(box.right() - 32, box.top(), 32, 32),
                   _on ? std::nullopt : std::optional<QColor>(IColors::c_border_color()));
    p.restore();
    p.setPen(_on ? IColors::c_main_default() : IColors::c_text_title());
    QFont f = font();
    f.setPixelSize(15);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, _text);
}

// Only a release inside the chip counts, so dragging off it before letting go cancels the tap. _on
// is not flipped here: the callback changes the filter, and the rebuild that follows makes a new
// chip with the new state.
void FilterToggleChip::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (rect().contains(e->position().toPoint()) && _onTap)
        _onTap();
}

// ---- CommonFilterView ----------------------------------------------------------------------------

CommonFilterView::CommonFilterView(CommonFilterLogic *filterLogic, OnSure onSure, QList<FilterType> types, QWidget *parent)
    : QWidget(parent), _logic(filterLogic), _onSure(std::move(onSure)), _types(std::move(types))
{
    setObjectName(QStringLiteral("CommonFilterView"));
    // Created before the signals below are connected, because each of them ends in
    // scheduleRebuild, which uses this object.
    _rebuildLater = new RebuildLater(this, [this] { rebuildBody(); });
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, IColors::c_white());
    setPalette(pal);

    // The working copy belongs to the sheet and goes with it.
    _working = filterLogic ? filterLogic->deepCopy() : new CommonFilterLogic;
    _working->setParent(this);
    // These are the values the sections display. A new section that shows another field of the
    // filter needs that field in this list, or its control would keep the old value after an edit
    // or a reset.
    for (RxBase *rx : std::initializer_list<RxBase *>{&_working->selectedCompany, &_working->timeRange, &_working->purStatuses,
                                                      &_working->hideInvalid, &_working->hideStopProduct,
                                                      &_working->hideNoStockProduct, &_working->saleType,
                                                      &_working->salePayStatus, &_working->selectedOperator,
                                                      &_working->recordType})
        connect(rx, &RxBase::changed, this, [this] { scheduleRebuild(); });

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *closeIcon = IImage::mineClose(std::nullopt, QSizeF(24, 24));
    auto *title = new ICommonText(TextSet::navigationTitle(QStringLiteral("筛选")), {.textAlign = Qt::AlignCenter});
    _close = IAppBar::layoutLeadTailButton(BarItemType::lead, closeIcon, [this] { tapClose(); }, true);
    _close->setObjectName(QStringLiteral("filterClose"));
    auto *bar = IAppBar::navigationBarFullCustom(IColors::c_background(), _close, new QWidget, title);
    bar->setObjectName(QStringLiteral("filterTitleBar"));
    col->addWidget(bar);

    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    col->addWidget(_scroll, 1);

    _toolBar = new FilterBottomToolBar([this] { tapReset(); }, [this] { tapSure(); }, this);
    col->addWidget(_toolBar);
    // Has to come after _scroll is made, since rebuildBody reads its scroll bar and puts the body
    // into it.
    rebuildBody();
}

// The view keeps only a weak pointer to filterLogic, so the caller still owns the filter and may
// destroy it while the sheet is open.
Route *CommonFilterView::show(CommonFilterLogic *filterLogic, OnSure onSure, const QList<FilterType> &types)
{
    auto *view = new CommonFilterView(filterLogic, std::move(onSure), types);
    CommonAlertArgs args;
    args.isGoldenScreen = true;
    args.barrierDismissible = false;
    return iShowCommonAlert(view, std::move(args));
}

// _sections is a map sorted by its enum key, not by place, so the order is found from each block's
// top edge measured in the scroll body. Blocks at y = 0 and y = 120 come out in that order
// whatever their keys. The answer means something only once the body has been laid out.
QList<FilterType> CommonFilterView::shownOrder() const
{
    QList<QPair<int, FilterType>> byY;
    for (auto it = _sections.cbegin(); it != _sections.cend(); ++it)
        byY << qMakePair(it.value()->mapTo(_scroll->widget(), QPoint(0, 0)).y(), it.key());
    std::sort(byY.begin(), byY.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<FilterType> out;
    for (const auto &p : byY)
        out << p.second;
    return out;
}

void CommonFilterView::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // In the dialog's panel the sheet takes the full height.
    if (QWidget *panel = parentWidget()) {
        // Qt moves a filter that is already installed instead of adding it twice, so showing the
        // sheet again does not double the resize handling.
        panel->installEventFilter(this);
        // Under another parent, such as MobileCommonFilterPage, the name does not match and the
        // parent's layout sets the height.
        if (panel->objectName() == QLatin1String("alertPanel"))
            setFixedHeight(panel->height());
    }
}

// Keeps the height in step when the panel is resized after the first show. The event is only
// watched: it goes on to the base class and is not consumed here.
bool CommonFilterView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && parentWidget()->objectName() == QLatin1String("alertPanel"))
        setFixedHeight(parentWidget()->height());
    return QWidget::eventFilter(watched, event);
}

void CommonFilterView::scheduleRebuild()
{
    // Later, not now: the control that reported the change is still in its own event handler.
    _rebuildLater->request();
}

void CommonFilterView::rebuildBody()
{
    // Read before the old body is taken out, because that resets the bar's range. It is restored
    // at the end, so an edit far down the sheet does not jump back to the top.
    const int keep = _scroll->verticalScrollBar()->value();
    // takeWidget hands ownership back to the caller, so the old body must be deleted here. The
    // deletion is deferred because events for its controls may still be in progress.
    if (QWidget *old = _scroll->takeWidget())
        old->deleteLater();
    // The map points into the old body, so it is emptied together with it. A lookup then finds a
    // block of the new body or null.
    _sections.clear();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("filterBody"));
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, IColors::c_white());
    body->setPalette(pal);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < _types.size(); ++i) {
        QWidget *block = buildSection(_types[i], body);
        if (!block)
            continue;
        // One entry per type: if a type is listed twice, both blocks are laid out but only the
        // later one can be found through sectionWidget or shownOrder.
        _sections.insert(_types[i], block);
        col->addWidget(block);
        // The separator goes after a block only when another type follows in the list: three types
        // give strips after the first and the second. A type without a block skips its own strip
        // as well.
        if (i + 1 < _types.size())
            col->addWidget(filterSeparator(body));
    }
    col->addSpacing(30);
    // Takes the surplus height when the sections are shorter than the sheet, so they stay packed
    // at the top.
    col->addStretch(1);
    // The layout is installed and filled before the body is handed over, because QScrollArea sizes
    // the widget by the layout it has at this point.
    _scroll->setWidget(body);
    _scroll->verticalScrollBar()->setValue(keep);
}

// Puts a caption above a control that does not draw its own title. The control may arrive without
// a parent; the block adopts it, so it is deleted with the body.
QWidget *CommonFilterView::titled(const QString &title, QWidget *control, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *col = new QVBoxLayout(block);
    col->setContentsMargins(kSectionPadding, kSectionPadding, kSectionPadding, kSectionPadding);
    col->setSpacing(8);
    col->addWidget(new ICommonText(TextSet::normal(title), {}, block));
    control->setParent(block);
    col->addWidget(control);
    return block;
}

// Makes the block of one type from the current values of the working copy. Callbacks write to that
// copy and never to _logic, so an edit reaches the list only through tapSure. Null means there is
// no block for the type.
QWidget *CommonFilterView::buildSection(FilterType type, QWidget *parent)
{
    CommonFilterLogic *w = _working;
    // Shared shape of the pick-one sections. An empty shown text selects nothing. Otherwise the
    // option with the same text is selected, which also brings its id; without a match a checker
    // with only the text stands in, so a supplier's name still appears although that section
    // passes no options. If two options share a text, the later one wins.
    auto selective = [parent](const QString &title, const QString &shown, QList<FilterChecker> options, CellStyle style,
                              std::function<void()> onTap, std::function<void(const QList<FilterChecker> &)> onPick) {
        auto *block = new QWidget(parent);
        auto *col = new QVBoxLayout(block);
        col->setContentsMargins(kSectionPadding, kSectionPadding, kSectionPadding, kSectionPadding);
        QList<FilterChecker> selected;
        if (!shown.isEmpty()) {
            FilterChecker current;
            current.text = shown;
            for (const FilterChecker &o : options)
                if (o.text == shown)
                    current = o;
            selected << current;
        }
        // options is moved into the cell here, so the search through it has to be finished before
        // this point.
        auto *cell = new ISelectiveCell(selected,
                                        {.title = title,
                                         .checkers = std::move(options),
                                         .onTap = std::move(onTap),
                                         .onTapSelect = std::move(onPick),
                                         .showPopRightMark = false,
                                         .cellStyle = style,
                                         .width = kSelectiveWidth},
                                        block);
        col->addWidget(cell, 0, Qt::AlignLeft);
        return block;
    };

    switch (type) {
    case FilterType::supplier:
        return selective(QStringLiteral("选择供应商"), w->selectedCompany().name, {},
                         AuthPur::supplierSee() ? CellStyle::bold : CellStyle::grey, [this] { openSupplier(); }, {});
    // Reads the same selectedCompany as the supplier section. A sheet that listed both types would
    // show one name in both, and a choice in either would replace the other.
    case FilterType::member:
        return selective(QStringLiteral("选择会员"), w->selectedCompany().name, {}, CellStyle::bold, [this] { openMember(); }, {});
    case FilterType::time: {
        // The view is built with the range held now. A range picked later goes to the working
        // copy, whose change signal brings a new view with it.
        auto *date = new ICustomDateView({.timeItem = w->timeRange(),
                                          .onChanged = [w](const TimeItem &item) { w->changeTime(item); },
                                          .dateType = DateType::filter,
                                          .margin = QMargins()});
        return titled(QStringLiteral("选择日期"), date, parent);
    }
    case FilterType::purStatus: {
        auto *chips = new QWidget;
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // Each chip asks separately whether its status is in the set, so none, one or both can be
        // on. A tap passes only its own status, and changePurStatus works out the new set.
        for (PurStatus s : {PurStatus::onlyPur, PurStatus::onlyPurReturn})
            row->addWidget(new FilterToggleChip(purStatusLabel(s), w->purStatuses().contains(s), [w, s] { w->changePurStatus(s); }));
        row->addStretch(1);
        return titled(QStringLiteral("单据类型"), chips, parent);
    }
    case FilterType::hideInvalid:
        return new FilterSwitchCell(QStringLiteral("隐藏作废单据"), w->hideInvalid(), [w](bool v) { w->changeHideInvalid(v); }, {},
                                    QMargins(16, 12, 16, 12), parent);
    case FilterType::operator_: {
        MineLogUtil::log(QStringLiteral("selectedOperator: ") + QString::fromStdString(w->selectedOperator().toJson().dump()));
        QPointer<CommonFilterView> self(this);
        return selective(
            QStringLiteral("选择收银员"), w->selectedOperator().operator_name, w->getOperatorCheckers(), CellStyle::bold,
            [self] {
                if (CommonTabHelper *helper = ICommonTabHelper(); helper && self)
                    helper->loadAllOperators(self.data());
            },
            [w](const QList<FilterChecker> &picked) {
                // An empty pick leaves the earlier operator in place, and it also keeps first()
                // from being called on an empty list.
                if (picked.isEmpty())
                    return;
                // A picked checker supplies only the id and the name, so user_status and type are
                // filled with fixed values here.
                Operator op;
                op.operator_id = picked.first().id;
                op.operator_name = picked.first().text;
                op.user_status = 1;
                op.type = 1;
                w->selectedOperator = op;
            });
    }
    // The three option sections like this one take the first picked entry whole and ignore an
    // empty pick, so a value once chosen is replaced but not cleared by the cell. Clearing goes
    // through tapReset.
    case FilterType::saleType:
        return selective(QStringLiteral("单据类型"), w->saleType().text, w->saleTypeOptions, CellStyle::bold, {},
                         [w](const QList<FilterChecker> &p) {
                             if (!p.isEmpty())
                                 w->saleType = p.first();
                         });
    case FilterType::salePayStatus:
        return selective(QStringLiteral("单据状态"), w->salePayStatus().text, w->salePayStatusOptions, CellStyle::bold, {},
                         [w](const QList<FilterChecker> &p) {
                             if (!p.isEmpty())
                                 w->salePayStatus = p.first();
                         });
    // Two switches share one type and one block, so sectionWidget returns them together and no
    // separator strip is put between them.
    case FilterType::product: {
        auto *block = new QWidget(parent);
        auto *col = new QVBoxLayout(block);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        col->addWidget(new FilterSwitchCell(QStringLiteral("隐藏无库存商品"), w->hideNoStockProduct(),
                                            [w](bool v) { w->changeHideNoStockProduct(v); }, {}, QMargins(16, 12, 16, 12), block));
        col->addWidget(new FilterSwitchCell(QStringLiteral("隐藏停用商品"), w->hideStopProduct(),
                                            [w](bool v) { w->changeHideStopProduct(v); }, {}, QMargins(16, 12, 16, 12), block));
        return block;
    }
    case FilterType::recordType:
        return selective(QStringLiteral("记录类型"), w->recordType().text, w->recordTypeOptions, CellStyle::bold, {},
                         [w](const QList<FilterChecker> &p) {
                             if (!p.isEmpty())
                                 w->recordType = p.first();
                         });
    }
    // Reached by a type that has no case above; rebuildBody then leaves it out.
    return nullptr;
}

// The choice arrives later through the callback, when the sheet may already be gone, hence the
// weak pointer. changeCompany alters the working copy, and the section shows the new name after
// the rebuild.
void CommonFilterView::openSupplier()
{
    QPointer<CommonFilterView> self(this);
    HDSupplierListView::show({.companyId = _working->selectedCompany().id,
                              .tag = QStringLiteral("filter_pur"),
                              .onSelectItem = [self](const Company &company) {
                                  if (self)
                                      self->_working->changeCompany(company);
                              }});
}

void CommonFilterView::openMember()
{
    // The filter's member, with "全部" first and no add button.
    QPointer<CommonFilterView> self(this);
    HDChooseMemberPage::show(_working->selectedCompany(),
                             [self](const Company &company) {
                                 if (!self)
                                     return;
                                 MineLogUtil::log(QStringLiteral("company company: ") + QString::fromStdString(company.toJson().dump()));
                                 self->_working->changeCompany(company);
                             },
                             HDChooseMemberShowArgs{.isContainWhole = true, .isNeedAdd = false});
}

// The one way out for both the close button and the confirm button. _closing is set once and not
// cleared, so a second tap while the sheet is leaving cannot pop the route underneath it.
void CommonFilterView::closeSheet()
{
    if (_closing)
        return;
    _closing = true;
    IRouter::pop();
}

void CommonFilterView::tapClose() { closeSheet(); }

// Clears only the working copy and keeps the sheet open. The list still has its old filter until
// the user confirms, and closing instead discards the reset too.
void CommonFilterView::tapReset() { _working->reset(); }

// The order matters: the edits are copied to the list's filter first, so the callback already
// reads the new values, and the sheet is popped before the callback, so a route the callback opens
// is not the one removed.
void CommonFilterView::tapSure()
{
    if (_closing)
        return;
    // _logic is null if no filter was given or if it has been destroyed since. Nothing is copied
    // then, but the sheet still closes and the callback still runs.
    if (_logic)
        _working->deepCopy(_logic);
    // A local copy, because popping the route may destroy this view. Nothing after closeSheet
    // touches a member.
    OnSure onSure = _onSure;
    closeSheet();
    MineLogUtil::log(QStringLiteral("onSure =") + (onSure ? QStringLiteral("Closure") : QStringLiteral("null")));
    if (onSure)
        onSure();
}

// ---- MobileCommonFilterPage ------------------------------------------------------------------------

MobileCommonFilterPage::MobileCommonFilterPage(const QList<FilterType> &types, QWidget *parent)
    : QWidget(parent), _types(types)
{
    setObjectName(QStringLiteral("MobileCommonFilterPage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
}

// Creation waits for the first show because the page must already sit in its route for Route::of
// to find the arguments. Later shows return early, which keeps the view and its unsaved edits.
void MobileCommonFilterPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_view)
        return;
    const CommonFilterSendPop *send = nullptr;
    if (const Route *route = Route::of(this))
        if (const auto *args = std::any_cast<SendArguments>(&route->settings().arguments))
            send = args->paramsAs<CommonFilterSendPop>();
    // An empty list in the arguments does not override the types given to the constructor.
    if (send && !send->types.isEmpty())
        _types = send->types;
    // Without arguments the view gets no filter and no callback: it edits a fresh filter, and
    // confirming just closes it.
    _view = new CommonFilterView(send ? send->filterLogic : nullptr, send ? send->onSure : CommonFilterView::OnSure(), _types, this);
    layout()->addWidget(_view);
}

void MobileCommonFilterPage::registerPage()
{
    // The builder ignores the arguments passed to it, as the page reads them from its route in
    // showEvent.
    IBuildPage::registerPage(QStringLiteral("/mobile_common_filter"),
                             [](const SendArguments &) { return new MobileCommonFilterPage(QList<FilterType>()); });
}
