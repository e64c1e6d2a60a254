/*
 * Draws the unit chooser: a list whose rows are painted and hit-tested by hand, a frame around it
 * with bar, switch, multi-unit panel and footer, and a phone page hosting that frame. Taps and
 * edits go to ChooseUnitViewLogic, whose observable fields signal back and cause a repaint or a
 * rebuild. The list is built once and follows those signals itself, while the other areas are
 * emptied and filled again on each rebuild, so pointers into them do not last. The logic must be
 * registered and given its data before the list is created, because the list reads it in its
 * constructor.
 */
#include "ui/pages/choose/unit/choose_unit_view.h"

#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/view/base/rebuild_later.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QColor unitRowTint() { return QColor(0, 201, 221, IColors::alphaOf(0.06)); }

QWidget *unitWhiteBox(QWidget *parent = nullptr)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, IColors::c_white());
    w->setPalette(pal);
    return w;
}

// Empties a holder: its widgets and its spacers.
void unitClearBox(QWidget *box)
{
    QLayout *lay = box->layout();
    // takeAt hands over the layout item, so it is deleted here; the widget in it still belongs to
    // the box and has to be removed separately.
    while (QLayoutItem *item = lay->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater keeps the widget alive until control is back in the event loop, so a
            // handler of that widget still on the stack does not lose its object. Hiding it takes
            // the old widget off the screen in the meantime.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QFont unitFont(int px, bool medium = false)
{
    QFont f = QFont(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::Medium);
    return f;
}

} // namespace

// ---- UnitListView ---------------------------------------------------------------------------------

UnitListView::UnitListView(ChooseUnitViewLogic *logic, QList<Unit> currentUnit, bool isOnlyChooseUnit, QWidget *parent)
    : QWidget(parent), _logic(logic), _currentUnit(std::move(currentUnit)), _nested(isOnlyChooseUnit)
{
    setObjectName(QStringLiteral("UnitListView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    // Callbacks that need only the logic capture this guard, so they do nothing once the logic is
    // destroyed.
    QPointer<ChooseUnitViewLogic> guard(logic);
    _search = new ISearchBar({.hintText = QStringLiteral("请输入单位"),
                              .text = logic->searchText(),
                              .onChanged = [guard](const QString &t) {
                                  if (guard)
                                      guard->onSearchChanged(t);
                              }},
                             top);
    row->addWidget(_search, 1);
    {
        _add = new ICustomButton({.text = QStringLiteral("新增"),
                                  .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()}),
                                  .icon = IImage::assetSvg(QStringLiteral("icon_add"), {.color = IColors::c_main_default(),
                                                                                        .size = QSizeF(18, 18)}),
                                  .spacing = 4,
                                  .backgroundColors = {IColors::c_white()},
                                  .borderColor = IColors::c_main_default(),
                                  .width = 96,
                                  .height = 40,
                                  .onTap = [this] { openCreate(); }},
                                 top);
        row->addWidget(_add);
        // Units are added outside multi-unit mode only.
        _add->setVisible(!logic->isMultiUnit());
        connect(&logic->isMultiUnit, &RxBase::changed, _add, [this] {
            if (_logic)
                _add->setVisible(!_logic->isMultiUnit());
        });
    }
    col->addWidget(top);

    ICommonRefresherArgs args;
    args.enablePullUp = true;
    args.onRefresh = [guard] {
        if (guard)
            guard->onRefresh();
    };
    args.onLoading = [guard] {
        if (guard)
            guard->loadMore();
    };
    args.itemExtent = kRowHeight;
    args.scrollController = &logic->scrollController;
    args.indexPage = logic->pageNum;
    // Rows are not widgets: painting and taps both arrive as an index into _rows, so the item
    // count given to the refresher has to match that list.
    args.itemBuilder = [this](QPainter &p, const QRect &rect, int index, const QStyleOptionViewItem &) { paintRow(p, rect, index); };
    args.onItemTapAt = [this](int index, QPoint at) { tapRow(index, at); };
    _empty = new IEmptyView({.icon = QStringLiteral("icon_none_search_result"), .text = QStringLiteral("暂无查询结果")}, this);
    _empty->setObjectName(QStringLiteral("unitEmptyView"));
    col->addWidget(_empty, 1);
    _refresher = new ICommonRefresher(logic->refreshController, true, 0, std::move(args), this);
    col->addWidget(_refresher, 1);
    syncRows();

    // New items change which rows exist and need a full sync. The two signals below leave _rows as
    // it is and change only how rows look, so a reload is enough.
    connect(&logic->items, &RxBase::changed, this, [this] { syncRows(); });
    connect(&logic->isEditing, &RxBase::changed, this, [this] { _refresher->reloadItems(); });
    connect(&logic->currentUnits, &RxBase::changed, this, [this] { _refresher->reloadItems(); });
    // The refresher was given its controller and page number at construction; both are handed over
    // again here so that it does not keep working with earlier ones.
    connect(logic, &BaseController::rebuild, this, [this] {
        if (!_logic)
            return;
        _refresher->setController(_logic->refreshController);
        _refresher->setIndexPage(_logic->pageNum);
        _refresher->reloadItems();
    });
}

// Filters the logic's units into _rows and brings the refresher and the empty view in line. Units
// "A", "" and "B" give two rows, so row 1 is "B" although it is unit 2 in the logic's list; row
// indexes must not be used on unitList(). Visibility is decided by the unfiltered list, so the
// refresher and the empty view are not shown together.
void UnitListView::syncRows()
{
    if (!_logic)
        return;
    _rows.clear();
    for (const Unit &u : _logic->unitList())
        if (!u.name.isEmpty()) // a unit without a name takes no row
            _rows << u;
    if (_refresher) {
        _refresher->setIndexPage(_logic->pageNum);
        _refresher->setItemCount(int(_rows.size()));
        _refresher->reloadItems();
        // The empty view stands for no unit loaded at all; nameless units keep the pullable list.
        _refresher->setVisible(!_logic->unitList().isEmpty());
    }
    if (_empty)
        _empty->setVisible(_logic->unitList().isEmpty());
}

// QRect::right() is left + width - 1. For a row of 400 by 56 at the origin the left edge is 399 -
// 16 - 56 = 327 and the top is (56 - 32) / 2 = 12. editRect moves this box 56 + 12 = 68 to the
// left, to 259. Painting and hit-testing both use these two methods, so a change here moves the
// drawn button and its tap area together.
QRect UnitListView::deleteRect(const QRect &row) const
{
    return QRect(row.right() - 16 - kButtonWidth, row.top() + (row.height() - 32) / 2, kButtonWidth, 32);
}

QRect UnitListView::editRect(const QRect &row) const { return deleteRect(row).translated(-(kButtonWidth + 12), 0); }

// Grey marks units that are already in the set, apart from the one being replaced, and only in the
// nested chooser. If the logic reports units 3 and 7 as in the set and the chooser was opened with
// 7, then 3 is grey and 7 is not. Grey changes the text colour only; tapRow still hands such a
// unit to the logic.
bool UnitListView::isGreyed(const Unit &unit) const
{
    if (!_nested || !_logic || !_logic->isUnitInSet(unit))
        return false;
    return _currentUnit.isEmpty() || _currentUnit.first().id != unit.id;
}

// _currentUnit is the list given at construction, so the tint marks the unit that was current when
// the chooser opened. Only its first entry counts, and an empty list tints nothing.
bool UnitListView::isTinted(const Unit &unit) const
{
    return !_currentUnit.isEmpty() && _currentUnit.first().id == unit.id;
}

void UnitListView::paintRow(QPainter &p, const QRect &rect, int index)
{
    // syncRows refills _rows before it sets the new count, so the refresher can for a moment still
    // know more rows than there are.
    if (index < 0 || index >= _rows.size())
        return;
    const Unit &u = _rows[index];
    // The painter may go on to other rows, so the font, pen and render hint set here must not leak
    // out; each save needs the restore at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, isTinted(u) ? unitRowTint() : IColors::c_white());
    p.setFont(unitFont(16));
    p.setPen(isGreyed(u) ? IColors::c_text_hint() : IColors::c_text_title());
    const QRect textRect = rect.adjusted(16, 0, -16, 0);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, u.name);
    if (u.is_weighing == 1) {
        // Measured while the 16 pixel font is still set; after the switch to 12 pixels the mark
        // would overlap the name. In a row starting at 0, a name 32 wide puts the mark at 16 + 32
        // + 8 = 56, ending at 96.
        const int nameWidth = p.fontMetrics().horizontalAdvance(u.name);
        const QRectF mark(textRect.left() + nameWidth + 8, rect.center().y() - 10, 40, 20);
        QPainterPath path;
        path.addRoundedRect(mark, 4, 4);
        p.fillPath(path, IColors::c_assist_orange(Opa::p10));
        p.setPen(IColors::c_assist_orange());
        p.setFont(unitFont(12));
        p.drawText(mark, Qt::AlignCenter, QStringLiteral("称重"));
    }
    // Weighing units get no buttons, and tapRow ignores them in this mode too; both conditions
    // have to change together.
    if (_logic && _logic->isEditing() && u.is_weighing != 1) {
        p.setFont(unitFont(14));
        // The boxes are worked out in row coordinates, as in tapRow, and then moved to where the
        // row lies. In a row whose top is 112, the box at y 12 is drawn at y 124.
        const QRect local(0, 0, rect.width(), rect.height());
        for (const auto &[box, text, color] : {std::tuple{editRect(local), QStringLiteral("编辑"), IColors::c_main_default()},
                                               std::tuple{deleteRect(local), QStringLiteral("删除"), IColors::c_text_red()}}) {
            // A 1 pixel pen is centred on its path; the half-pixel inset puts the line on whole
            // pixels and keeps the border from blurring.
            const QRectF r = QRectF(box.translated(rect.topLeft())).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath path;
            path.addRoundedRect(r, 4, 4);
            p.setPen(QPen(color, 1));
            p.drawPath(path);
            p.drawText(r, Qt::AlignCenter, text);
        }
    }
    p.setPen(QPen(IColors::c_line(), 1));
    p.drawLine(rect.left() + 16, rect.bottom(), rect.right(), rect.bottom());
    p.restore();
}

// While editing, a row is no choice: a tap counts only inside one of the two buttons and anything
// else is dropped. The default position (-1, -1) lies in neither, so a call without a position
// does nothing in that mode. Outside editing the position is not looked at.
void UnitListView::tapRow(int index, QPoint inRow)
{
    if (!_logic || index < 0 || index >= _rows.size())
        return;
    // Taken by value: syncRows clears _rows, and a reference into it would dangle if handling the
    // tap led there.
    const Unit unit = _rows[index];
    if (_logic->isEditing()) {
        if (unit.is_weighing == 1)
            return;
        // The buttons are placed from the right edge, so the width must be that of the painted
        // row. The viewport leaves out a scroll bar; with one 12 pixels wide, the widget's own
        // width would shift both tap areas 12 pixels to the right.
        const QRect local(0, 0, _refresher->listView() ? _refresher->listView()->viewport()->width() : width(), kRowHeight);
        if (editRect(local).contains(inRow))
            openEdit(unit);
        else if (deleteRect(local).contains(inRow))
            openDelete(unit);
        return;
    }
    _logic->tapUnit(unit);
}

void UnitListView::openCreate()
{
    QPointer<ChooseUnitViewLogic> guard(_logic);
    auto name = std::make_shared<NormalAlertFactor>();
    name->hint = QStringLiteral("请输入名称");
    IMultiNormalTextFieldAlertArgs args;
    args.autofocus = true;
    args.rightButtonText = QStringLiteral("新增并选中");
    // The alert stays while the unit is made: the controller closes it on success and refuses an
    // empty name itself.
    args.rightTapAutoDismiss = false;
    args.rightOnTap = [guard](const QList<NormalAlertValue> &values) {
        if (!guard)
            return;
        // value(0) gives a default value if the list is empty, so nothing is indexed out of range.
        // The new unit is passed on as the choice only if an onTap is set; otherwise the unit is
        // made and the chooser is not finished from here.
        guard->toCreateUnit(values.value(0).value, [guard](const Unit &made) {
            if (guard && guard->onTap)
                guard->finishWith({made});
        });
    };
    IMultiNormalTextFieldAlert::show({name}, QStringLiteral("新增单位"), std::move(args));
}

void UnitListView::openEdit(const Unit &unit)
{
    QPointer<ChooseUnitViewLogic> guard(_logic);
    // Only the id is captured, because the reference passed in points to a local copy in tapRow
    // that is gone when the button is pressed. With rightTapAutoDismiss off, the dialog does not
    // close on the button press itself.
    const int64_t id = unit.id;
    ITextFieldAlertView::show(
        QStringLiteral("请输入名称"),
        [guard, id](const QString &text) {
            if (guard)
                guard->updateUnit(id, text);
        },
        QStringLiteral("编辑单位"), {.text = unit.name, .autofocus = true, .rightTapAutoDismiss = false});
}

void UnitListView::openDelete(const Unit &unit)
{
    QPointer<ChooseUnitViewLogic> guard(_logic);
    // As in openEdit, the id is copied because the unit does not live until the answer comes.
    const int64_t id = unit.id;
    ICommonAlertViewArgs args;
    args.title = QStringLiteral("确认删除");
    args.message = QStringLiteral("确定要删除该单位分类吗？");
    args.rightOnTap = [guard, id] {
        FrameworkHooks::callHideKeyboard();
        if (guard)
            guard->deleteUnit(id);
    };
    ICommonAlertView::show(args);
}

// ---- ChooseUnitView -------------------------------------------------------------------------------

ChooseUnitView::ChooseUnitView(const ChooseUnitSend &send, QWidget *parent)
    : QWidget(parent), _send(send), _tag(send.isOnlyChooseUnit ? ChooseUnitViewLogic::kNestedTag : QString())
{
    setObjectName(QStringLiteral("ChooseUnitView"));
    _rebuildLater = new RebuildLater(this, [this] { rebuild(); });
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, IColors::c_white());
    setPalette(pal);

    // A nested chooser and the chooser that opened it keep separate controllers.
    if (DI::isRegistered<ChooseUnitViewLogic>(_tag))
        DI::remove<ChooseUnitViewLogic>(_tag, true);
    // The send and both hooks are set before put, so nothing that finds the controller through DI
    // sees it half set up. A controller left under the same tag has been removed by now, which
    // means that opening a second chooser of the same kind takes the logic away from the first.
    auto *made = new ChooseUnitViewLogic;
    made->takeSend(send);
    made->openNestedChooser = [](std::shared_ptr<ChooseUnitSend> nested) { ChooseUnitView::show(*nested); };
    made->closeChooser = [this](const QList<Unit> *) { close(); }; // the choice went to onTap
    // put returns the instance that holds the tag. If that is a different one, made is deleted, so
    // from here on only _logic may be used.
    _logic = DI::put<ChooseUnitViewLogic>(made, _tag);
    if (_logic != made)
        delete made;
    // Has to come before the list is created below, since its constructor reads the search text,
    // the page number and the units.
    _logic->receiveData(send.currentUnit);

    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _chrome = new QWidget(this);
    new QVBoxLayout(_chrome);
    _chrome->layout()->setContentsMargins(0, 0, 0, 0);
    _chrome->layout()->setSpacing(0);
    _column->addWidget(_chrome);
    _multiPanel = new QWidget(this);
    new QVBoxLayout(_multiPanel);
    _multiPanel->layout()->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_multiPanel, 1);
    _list = new UnitListView(_logic, send.currentUnit, send.isOnlyChooseUnit, this);
    _column->addWidget(_list, 1);
    _footer = new QWidget(this);
    new QHBoxLayout(_footer);
    _column->addWidget(_footer);

    // The bar, switch row, panel and footer hold values copied in at build time, so a change to
    // one of these fields shows only after a rebuild.
    for (RxBase *rx : std::initializer_list<RxBase *>{&_logic->isEditing, &_logic->isMultiUnit, &_logic->mainUnitName})
        connect(rx, &RxBase::changed, this, [this] { scheduleRebuild(); });
    connect(&_logic->assistUnits, &RxBase::changed, this, [this] {
        // A ratio typed into a slot changes the slots too; the field being typed in must stay.
        if (_assistRows.size() != _logic->assistUnits().size())
            scheduleRebuild();
    });
    connect(_logic, &BaseController::rebuild, this, [this] { scheduleRebuild(); });
    // Called directly rather than scheduled, so the bar, panel and footer exist as soon as the
    // constructor returns.
    rebuild();
}

// Removes the controller only if the tag still leads to this view's own. A newer chooser may have
// taken the tag over, and removing by tag alone would then destroy the controller that one is
// using.
ChooseUnitView::~ChooseUnitView()
{
    if (_logic && DI::find<ChooseUnitViewLogic>(_tag) == _logic)
        DI::remove<ChooseUnitViewLogic>(_tag, true);
}

Route *ChooseUnitView::show(const ChooseUnitSend &send)
{
    CommonAlertArgs args;
    args.isGoldenScreen = true;
    // A tap beside the panel must not throw away a half-finished choice.
    args.barrierDismissible = false;
    return iShowCommonAlert(new ChooseUnitView(send), std::move(args));
}

void ChooseUnitView::registerPage()
{
    IBuildPage::registerPage(QStringLiteral("/unit_manage"), [](const SendArguments &a) { return new MobileChooseUnitPage(a); });
}

// The panel is looked for on show because the parent may not be set yet at construction. The
// object name tells the dialog from the phone page: inside MobileChooseUnitPage the parent has
// another name, so the height is left to that page's layout. On a repeated show, installing the
// same filter again does not make it run twice.
void ChooseUnitView::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (QWidget *panel = parentWidget(); panel && panel->objectName() == QLatin1String("alertPanel")) {
        panel->installEventFilter(this);
        setFixedHeight(panel->height());
    }
}

// The height was fixed in showEvent, so it would not follow the panel without this. The event is
// passed on and not consumed, so the panel still handles its own resize.
bool ChooseUnitView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setFixedHeight(parentWidget()->height());
    return QWidget::eventFilter(watched, event);
}

void ChooseUnitView::scheduleRebuild() { _rebuildLater->request(); }

// This and the two lookups below find their widget by the object name given in buildMultiPanel, so
// the names must stay the same in both places. They return null for a slot out of range, which
// includes every slot while the multi-unit panel is not shown. The result must not be kept across
// a rebuild.
QLineEdit *ChooseUnitView::ratioField(int slot) const
{
    return slot >= 0 && slot < _assistRows.size() ? _assistRows[slot]->findChild<QLineEdit *>(QStringLiteral("ratioField")) : nullptr;
}

QWidget *ChooseUnitView::assistChooseArea(int slot) const
{
    return slot >= 0 && slot < _assistRows.size() ? _assistRows[slot]->findChild<QWidget *>(QStringLiteral("slotChoose")) : nullptr;
}

QWidget *ChooseUnitView::assistDeleteButton(int slot) const
{
    return slot >= 0 && slot < _assistRows.size() ? _assistRows[slot]->findChild<QWidget *>(QStringLiteral("slotDelete")) : nullptr;
}

// Reached from the back button, the cancel button and the logic's closeChooser hook, possibly more
// than once. The flag is never reset, so one view pops once; a second pop could take away the page
// underneath.
void ChooseUnitView::close()
{
    if (_closing)
        return;
    _closing = true;
    IRouter::pop();
}

void ChooseUnitView::rebuild()
{
    if (!_logic)
        return;
    ChooseUnitViewLogic *l = _logic;
    const bool nested = _send.isOnlyChooseUnit;
    // The modes exclude each other in a fixed order: nested comes before multi, and multi before
    // editing. With both isMultiUnit and isEditing set, the view counts as multi, has no manage
    // action and keeps its footer.
    const bool multi = !nested && l->isMultiUnit();
    const bool editing = !nested && !multi && l->isEditing();

    // The old widgets are about to be deleted, so the members pointing to them are reset first.
    // _back has no reset because it is assigned again on every run.
    unitClearBox(_chrome);
    _switchRow = nullptr;
    _actionButton = nullptr;
    _action.clear();
    _title = multi || !editing ? QStringLiteral("选择单位") : QStringLiteral("管理单位");
    auto *title = new ICommonText(TextSet::navigationTitle(_title), {.textAlign = Qt::AlignCenter});
    _back = IAppBar::layoutLeadTailButton(BarItemType::lead, IImage::mineBack(), [this] { close(); }, true);
    _back->setObjectName(QStringLiteral("unitBack"));
    QWidget *right = new QWidget;
    if (!nested && !multi) {
        _action = editing ? QStringLiteral("取消管理") : QStringLiteral("管理");
        auto *text = new ICommonText(TextSet::normal(_action, {.color = IColors::c_main_default()}));
        // Only the flag is flipped here. Its changed signal brings the new title, label and footer
        // through scheduleRebuild, and the list reloads on the same signal to show or drop its row
        // buttons.
        _actionButton = IAppBar::layoutLeadTailButton(BarItemType::tail, text, [this] {
            if (_logic)
                _logic->isEditing = !_logic->isEditing();
        }, false, 96.0);
        _actionButton->setObjectName(QStringLiteral("unitManageAction"));
        delete right;
        right = _actionButton;
    }
    auto *bar = IAppBar::navigationBarFullCustom(IColors::c_white(), _back, right, title);
    _chrome->layout()->addWidget(bar);
    if (!nested && l->isMultiSwitchShown() && !l->isEditing()) {
        QPointer<ChooseUnitViewLogic> guard(l);
        _switchRow = new ISwitcherCell({.title = QStringLiteral("多单位"),
                                        .value = l->isMultiUnit(),
                                        .enable = !l->isMultiSwitchLocked(),
                                        .onChanged = [guard](bool v) {
                                            if (guard)
                                                guard->switchMultiUnit(v);
                                        }});
        _switchRow->setObjectName(QStringLiteral("multiUnitSwitch"));
        _chrome->layout()->addWidget(_switchRow);
    }

    unitClearBox(_multiPanel);
    _assistRows.clear();
    _mainRow = nullptr;
    _addUnit = nullptr;
    _multiPanel->setVisible(multi);
    // The panel and the list share the column and exactly one is shown. The list is hidden rather
    // than destroyed, so its widgets are still there when multi-unit mode ends.
    _list->setVisible(!multi);
    if (multi)
        _multiPanel->layout()->addWidget(buildMultiPanel());

    unitClearBox(_footer);
    _sure = _cancel = nullptr;
    _footer->setVisible(!nested && !editing);
    if (!nested && !editing) {
        // The cast holds because the constructor gave _footer a QHBoxLayout. The stretch pushes
        // both buttons to the right and is added anew each time, since unitClearBox takes out
        // spacers as well as widgets.
        auto *row = static_cast<QHBoxLayout *>(_footer->layout());
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        row->addStretch(1);
        _cancel = new ICustomButton({.text = QStringLiteral("取消"),
                                     .textStyleSet = TextSet::normal(),
                                     .backgroundColors = {IColors::c_white()},
                                     .borderColor = IColors::c_black(Opa::p10),
                                     .width = 120,
                                     .height = 44,
                                     .onTap = [this] { close(); }},
                                    _footer);
        _sure = new ICustomButton({.text = QStringLiteral("确定"),
                                   .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_white()}),
                                   .backgroundColors = {IColors::c_main_default()},
                                   .width = 120,
                                   .height = 44,
                                   .onTap = [this] {
                                       // Unlike cancel, this does not close the view itself;
                                       // closing is left to the logic through closeChooser.
                                       if (_logic)
                                           _logic->_saveUnit();
                                   }},
                                  _footer);
        row->addWidget(_cancel);
        row->addWidget(_sure);
    }
}

// Builds the whole editor from the logic's present state and returns it without a parent; the
// caller's layout adopts it. Apart from ratio fields being typed in, its texts are fixed at build
// time, so a changed name or title needs a new panel.
QWidget *ChooseUnitView::buildMultiPanel()
{
    ChooseUnitViewLogic *l = _logic;
    QPointer<ChooseUnitViewLogic> guard(l);
    auto *panel = unitWhiteBox();
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 8, 16, 8);
    col->setSpacing(8);
    auto *mainRow = new IArrowChooseCell({.title = ChooseUnitViewLogic::mainSlotTitle(),
                                          .content = l->mainUnitName(),
                                          .hintText = QStringLiteral("请选择"),
                                          .onTap = [guard] {
                                              FrameworkHooks::callHideKeyboard();
                                              if (guard)
                                                  guard->chooseMainUnit();
                                          },
                                          .showSeparator = true});
    mainRow->setObjectName(QStringLiteral("mainUnitRow"));
    _mainRow = mainRow;
    col->addWidget(mainRow);

    const QList<Unit> aux = l->assistUnits();
    // Each row's handlers keep the slot index, not the unit. Deleting slot 0 of two makes the old
    // slot 1 the new slot 0; the changed count then schedules a rebuild, which numbers the rows
    // again.
    for (int i = 0; i < aux.size(); ++i) {
        auto *row = new QWidget(panel);
        row->setObjectName(QStringLiteral("assistRow"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        auto *choose = new IArrowChooseCell({.title = l->slotTitle(i),
                                             .content = aux[i].name,
                                             .hintText = QStringLiteral("请选择"),
                                             .onTap = [guard, i] {
                                                 FrameworkHooks::callHideKeyboard();
                                                 if (guard)
                                                     guard->chooseOtherUnit(i);
                                             }},
                                            row);
        choose->setObjectName(QStringLiteral("slotChoose"));
        choose->setFixedWidth(260);
        h->addWidget(choose);
        auto *line = new QWidget(row);
        line->setFixedSize(1, 28);
        line->setAutoFillBackground(true);
        QPalette lp = line->palette();
        lp.setColor(QPalette::Window, IColors::c_border_color());
        line->setPalette(lp);
        h->addWidget(line);
        const bool editable = l->isRatioEditable(i);
        // The row reads as an equation: a slot named "箱" with ratio 12 over "个" shows "1箱 = ", the
        // field with 12, then "个".
        auto *left = new ICommonText(TextSet::normal(QStringLiteral("1") + aux[i].name + QStringLiteral(" = ")), {}, row);
        h->addWidget(left);
        auto *field = new QLineEdit(l->ratioText(i), row);
        field->setObjectName(QStringLiteral("ratioField"));
        // The validator matches the whole text, so at most four digits can be typed, up to 9999.
        // Empty text and 0 are accepted as well, so changeRatio can be handed either.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), field));
        field->setAlignment(Qt::AlignCenter);
        field->setFont(unitFont(16));
        field->setFixedSize(80, 36);
        field->setEnabled(editable);
        // textEdited fires for the user's typing but not for setText, so text set by code does not
        // come back to the logic as input.
        connect(field, &QLineEdit::textEdited, this, [guard, i](const QString &t) {
            if (guard)
                guard->changeRatio(i, t);
        });
        h->addWidget(field);
        h->addWidget(new ICommonText(TextSet::normal(l->lowerUnitName(i)), {}, row));
        h->addStretch(1);
        auto *del = new ICustomButton({.text = QStringLiteral("删除"),
                                       .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_red()}),
                                       .backgroundColors = {IColors::c_white()},
                                       .borderColor = IColors::c_white(),
                                       .width = 56,
                                       .height = 36,
                                       .onTap = [guard, i] {
                                           if (guard)
                                               guard->deleteAssistUnit(i);
                                       }},
                                      row);
        del->setObjectName(QStringLiteral("slotDelete"));
        h->addWidget(del);
        _assistRows << row;
        col->addWidget(row);
    }
    // With the main unit, two slots make three units at most. Adding the second slot changes the
    // count, so the rebuild drops this button, and deleting a slot brings it back.
    if (aux.size() < 2) {
        _addUnit = new ICustomButton({.text = QStringLiteral("添加单位"),
                                      .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()}),
                                      .backgroundColors = {IColors::c_white()},
                                      .borderColor = IColors::c_main_default(),
                                      .width = 160,
                                      .height = 40,
                                      .onTap = [guard] {
                                          if (guard)
                                              guard->addAssistUnit();
                                      }},
                                     panel);
        col->addWidget(_addUnit, 0, Qt::AlignHCenter);
    }
    col->addStretch(1);
    return panel;
}

// ---- MobileChooseUnitPage ---------------------------------------------------------------------------

MobileChooseUnitPage::MobileChooseUnitPage(const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileChooseUnitPage"));
    ChooseUnitSend send;
    // Missing parameters, or parameters of another type, leave the default ChooseUnitSend in
    // place, so the page still opens. Given ones are copied, so the page does not depend on how
    // long the arguments live.
    if (const auto *given = arguments.paramsAs<ChooseUnitSend>())
        send = *given;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    _view = new ChooseUnitView(send, this);
    _view->popsAsPage = true;
    col->addWidget(_view);
}
