/*
 * Builds the staff management screens in two forms: a table with dialogs for the desktop, and a
 * painted list with an edit page for the phone. Both work on one StaffManageLogic taken from DI;
 * the views draw its items and send taps back to it as StaffOperatorStatus values. The desktop
 * dialog edits a shared Operator record and rebuilds its fields itself, while the phone page edits
 * the controller's observable editOperator and rebuilds when that changes. The controller reaches
 * the dialogs through the ports filled in at the end. The phone edit page looks the controller up
 * without creating it, so something must have registered it first.
 */
#include "ui/pages/setting/staff/staff_views.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "platform/devices/codes_api.h"
#include "platform/devices/device_plugin.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_common_sheet_menus.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "common/utils/i_debounce.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/choose/role/choose_role_logic.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/setting/role_auth/role_auth_pages.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>
#include <optional>

// Ports count just for the call that creates the controller. Once one is registered, later callers
// get that instance and their ports are ignored, so the first screen to open decides which dialogs
// are used.
StaffManageLogic *obtainStaffManageLogic(const StaffManagePorts &ports)
{
    if (DI::isRegistered<StaffManageLogic>())
        return DI::find<StaffManageLogic>();
    return DI::put(new StaffManageLogic(ports));
}

namespace {

// The smallest version that holds the text's UTF-8 bytes at level L; nothing when it does not fit.
std::optional<CodeModules> staffQrEncode(const QString &text)
{
    // A codes plugin that can't be opened and a text that can't be encoded both end in nullopt, so
    // callers see one kind of failure.
    auto *codes = static_cast<CodesApi *>(DevicePlugin::open(QStringLiteral("codes"), kCodesEntryName, kCodesApiVersion));
    CodeModules code;
    if (!codes || !codes->qrEncode(text.toUtf8(), &code))
        return std::nullopt;
    return code;
}

} // namespace

// Encodes the text anew on each call and keeps just the version; 0 means there is no code for it.
int staffQrVersion(const QString &text)
{
    const auto code = staffQrEncode(text);
    return code ? code->version : 0;
}

// Gives a null image for a side of zero or less and for text that can't be encoded. Otherwise the
// result is a square of at least `side` pixels, and larger when the code has more modules than
// that.
QImage staffQrImage(const QString &text, int side)
{
    if (side <= 0)
        return {};
    const auto code = staffQrEncode(text);
    if (!code)
        return {};
    // Whole pixels per module keep the edges sharp; what is left over is a white border.
    const int modules = code->width;
    // With side 200 and 57 modules, unit is 200 / 57 = 3, the code covers 171 pixels and edge
    // stays 200. With side 20 the quotient is 0, so unit is raised to 1 and edge grows to 57;
    // otherwise no module would be visible.
    const int unit = std::max(1, side / modules);
    const int edge = std::max(side, modules * unit);
    // Integer halves: of 29 spare pixels 14 go to the left and top, and 15 to the right and
    // bottom.
    const int offset = (edge - modules * unit) / 2;
    QImage img(edge, edge, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels, and the loop below paints the dark
    // modules alone, so the light ones and the border come from this fill.
    img.fill(Qt::white);
    QPainter p(&img);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->dark(x, y))
                p.fillRect(offset + x * unit, offset + y * unit, unit, unit, Qt::black);
    return img;
}

// Phone labels go through iTr, desktop labels are fixed text. The wording also differs between the
// two for edit and reboot, so the pairs can't be merged into one string.
QString staffActionLabel(StaffOperatorStatus status, bool phone)
{
    switch (status) {
    case StaffOperatorStatus::edit: return phone ? iTr(QStringLiteral("编辑")) : QStringLiteral("修改");
    case StaffOperatorStatus::stop: return phone ? iTr(QStringLiteral("停用")) : QStringLiteral("停用");
    case StaffOperatorStatus::invocation: return phone ? iTr(QStringLiteral("启用")) : QStringLiteral("启用");
    case StaffOperatorStatus::reboot: return phone ? iTr(QStringLiteral("重新激活")) : QStringLiteral("激活");
    case StaffOperatorStatus::delete_: return phone ? iTr(QStringLiteral("删除")) : QStringLiteral("删除");
    }
    // Reached just for a value outside the enum. As the switch has no default label, a compiler
    // can warn when a new status is left out.
    return QString();
}

namespace {

// These tags travel with the sheet menu's entries and are compared again in
// MobileStaffCell::showMenu. A new tag needs a branch there too, since a tag without one is
// treated as edit.
QString staffMenuTag(StaffOperatorStatus s)
{
    switch (s) {
    case StaffOperatorStatus::delete_: return QStringLiteral("delete");
    case StaffOperatorStatus::invocation: return QStringLiteral("invocation");
    case StaffOperatorStatus::stop: return QStringLiteral("stop");
    case StaffOperatorStatus::reboot: return QStringLiteral("reboot");
    case StaffOperatorStatus::edit: return QStringLiteral("edit");
    }
    return QString();
}

// Rows are painted: the status tag is an IMark of the style, drawn at the left of `at`,
// centred in its height. Gives the width it took.
int staffRenderMark(QPainter &p, const QRect &at, MarkStyle style)
{
    if (style == MarkStyle::none)
        return 0;
    // This widget is in no layout, so it has to be given its size by hand before grab() renders it
    // into a pixmap. It is a temporary that lives for this one paint.
    IMark mark({.markStyle = style});
    mark.resize(mark.sizeHint());
    p.drawPixmap(QPoint(at.left(), at.center().y() - mark.height() / 2), mark.grab());
    return mark.width();
}

// Turns the texts of MobileStaffCell::markText into styles by exact comparison. The literals in
// both places must stay equal; a text that differs, or an empty one, simply gets no mark.
MarkStyle staffMarkStyle(const QString &text)
{
    if (text == QStringLiteral("当前"))
        return MarkStyle::current;
    if (text == QStringLiteral("已停用"))
        return MarkStyle::stop;
    if (text == QStringLiteral("未激活"))
        return MarkStyle::noActive;
    return MarkStyle::none;
}

// A null `op` gives the header titles with empty cells, a record gives one row. Sharing the list
// keeps header and rows in the same column order, and the index 4 used for the actions here, in
// the row's tap handler and in actionRect depends on that order.
QList<CommonListItem> staffColumns(const Operator *op)
{
    const auto col = settingkit::tableColumn;
    QList<CommonListItem> out{col(QStringLiteral("名称"), QString(), 2), col(QStringLiteral("手机号"), op ? op->phone : QString(), 3),
                              col(QStringLiteral("角色"), op ? op->role_name : QString(), 2),
                              col(QStringLiteral("状态"), op ? StaffManageLogic::statusText(op->user_status) : QString(), 2),
                              col(QStringLiteral("操作"), QString(), 3)};
    if (op) {
        // The painters below run after this function has returned, when the record behind `op` may
        // be gone, so they capture copies of the name and labels instead of the pointer.
        const QString name = op->operator_name;
        const bool own = op->operator_id == UserStorage::getOperator().operator_id;
        out[0].text = name;
        out[0].cellView = [name, own](QPainter &p, const QRect &r) {
            QFont f = p.font();
            f.setPixelSize(15);
            p.setFont(f);
            p.setPen(IColors::c_text_black());
            // Room for the mark and a gap of 6 is set aside before the name is shortened, so a
            // long name can't push the mark out of the cell. With a cell of 200 and a mark 34
            // wide, markW is 40 and the name is cut to fit 160.
            const int markW = own ? IMark({.markStyle = MarkStyle::current}).sizeHint().width() + 6 : 0;
            const QString shown = QFontMetrics(f).elidedText(name, Qt::ElideRight, r.width() - markW);
            const int textW = QFontMetrics(f).horizontalAdvance(shown);
            p.drawText(QRect(r.left(), r.top(), textW + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
            if (own)
                staffRenderMark(p, QRect(r.left() + textW + 6, r.top(), markW, r.height()), MarkStyle::current);
        };
        QStringList labels;
        // Labels keep the order of rowActions. tapAction turns a slot number back into an action
        // by that same order, so sorting or filtering here alone would make a button run its
        // neighbour's action.
        for (StaffOperatorStatus s : StaffManageLogic::rowActions(*op))
            labels << staffActionLabel(s, false);
        out[4].cellView = [labels](QPainter &p, const QRect &r) { settingkit::ActionSlots::paintCentred(p, r, labels); };
    }
    return out;
}

// The dialogs open on the main navigator; a dialog closes itself only while it is the top route.
void staffCloseRouteOf(QWidget *w)
{
    // pop() takes off whatever route is on top. A save callback can arrive when another page
    // already covers the dialog, and without this test that page would be closed instead.
    if (Route *r = Route::of(w); r && r->isCurrent())
        IRouter::pop();
}

// Adding the input to the box's layout also makes the box its parent, so title and input go away
// together when the box is deleted.
QWidget *staffField(const QString &title, QWidget *input, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(settingkit::label(title, 15, IColors::c_text_black(), 500, box));
    v->addWidget(input);
    return box;
}

// Builds the country code button placed before the phone number. It is created without a parent,
// for the input cell to take in through its prefix argument. Read-only greys the text as well as
// disabling the tap.
QWidget *staffCCodePrefix(const QString &ccode, bool readOnly, std::function<void()> onTap)
{
    ICustomButtonArgs a;
    // An empty code is shown as +86 but not written into the record. The stored code has to be
    // without its plus: "852" becomes "+852" here, which is why both picker callbacks strip a
    // leading one.
    a.text = QStringLiteral("+") + (ccode.isEmpty() ? QStringLiteral("86") : ccode);
    a.textStyleSet = TextSet::normal(a.text, {.color = readOnly ? IColors::c_text_read_only() : IColors::c_text_black(),
                                               .fontSize = IFontSize::s15});
    a.icon = IImage::assetSvg(QStringLiteral("icon_dropdown"), {.size = QSizeF(12, 12)});
    a.iconPosition = IconPosition::right;
    a.spacing = 4;
    a.backgroundColors = {Qt::transparent};
    a.borderColor = Qt::transparent;
    a.padding = QMargins(8, 4, 8, 4);
    a.enable = !readOnly;
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a);
    b->setObjectName(QStringLiteral("staffCCode"));
    return b;
}

// The field's side area is as wide as it is told; the code's text plus the button's margins
// (the area keeps one unit for its edge).
double staffCCodePrefixWidth(QWidget *prefix) { return prefix->sizeHint().width() + 1; }

FormatterList staffPhoneDigits()
{
    // The formatter is handed out by reference and belongs to someone else, so the shared pointer
    // gets a deleter that does nothing; the usual one would delete an object it doesn't own.
    return {std::shared_ptr<const TextInputFormatter>(&InputFormatter::onlyNumber(), [](const TextInputFormatter *) {})};
}

} // namespace

// ---- desktop table ----

HDStaffManageView::HDStaffManageView(StaffManageLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDStaffManageView"));
    QVBoxLayout *col = settingkit::tablePanel(this, QStringLiteral("staffPanel"), 20);
    QWidget *panel = col->parentWidget();
    // Callbacks below capture guarded pointers, which turn null when the controller or view is
    // destroyed, so a late tap ends quietly.
    QPointer<StaffManageLogic> lp = _logic;
    auto *addButton = settingkit::addButton(QStringLiteral("新增员工"), [lp] {
        if (lp)
            lp->toAddOperator();
    }, QStringLiteral("staffAdd"), panel);
    // Hidden without the right, keeping its place.
    QSizePolicy keep = addButton->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    addButton->setSizePolicy(keep);
    addButton->setVisible(AuthSetting::staffAdd());
    _add = addButton;
    col->addWidget(addButton, 0, Qt::AlignLeft);
    QPointer<HDStaffManageView> self(this);
    // Column titles come from the null-record form of staffColumns; the lambda then builds a row
    // for an index. An index outside the current items gives a row with no cells instead of
    // reading past the list.
    _table = CommonListView::forList(_logic.data(), staffColumns(nullptr), [lp, self](int i) {
        HDCommonListCell row;
        row.index = i;
        if (!lp || i < 0 || i >= lp->items().size())
            return row;
        const Operator op = lp->items().at(i);
        row.items = staffColumns(&op);
        // The count is taken together with the painted labels, so hit testing divides the cell the
        // same way as the drawing.
        const int count = int(StaffManageLogic::rowActions(op).size());
        row.onCellTap = [self, i, count](int column, const QPoint &pos, const QPoint &) {
            if (column != 4)
                return false;
            // From here on the tap counts as handled, also when it falls between two action labels
            // and runs nothing.
            if (!self)
                return true;
            // Just the size of this rectangle is used, since hitCentred is given `pos` together
            // with a size and no origin.
            const QRect cell = self->actionRect(i, -1);
            const int slot = settingkit::ActionSlots::hitCentred(pos, count, cell.size());
            if (slot >= 0)
                self->tapAction(i, slot);
            return true;
        };
        return row;
    }, {}, panel);
    col->addWidget(_table, 1);
}

// Gives the place of a row's actions cell, or of one action in it, in the coordinates of the
// list's viewport. A negative slot asks for the whole cell. A missing list, an index out of range
// or a slot beyond the row's actions gives an empty rectangle.
QRect HDStaffManageView::actionRect(int index, int slot) const
{
    ICommonRefresher *list = _table ? _table->refresher() : nullptr;
    QListView *lv = list ? list->listView() : nullptr;
    if (!lv || !_logic || index < 0 || index >= _logic->items().size())
        return {};
    const QRect visual = lv->visualRect(list->model()->index(index, 0));
    const HDCommonListCell row = _table->rows()->row(index);
    // Cells are laid out for a row at the origin and then moved to where the row really is: a cell
    // at x 600 in a row whose top is at y 120 ends up at (600, 120). value(4) yields an empty
    // rectangle if the row has fewer cells, where at(4) would be out of range.
    const QRect cell = row.cellRects(QRect(QPoint(0, 0), visual.size())).value(4).translated(visual.topLeft());
    if (slot < 0)
        return cell; // the whole actions cell
    const int count = int(StaffManageLogic::rowActions(_logic->items().at(index)).size());
    if (slot >= count)
        return {};
    // The slot is computed relative to the cell, so it needs the cell's own offset on top.
    return settingkit::ActionSlots::centredSlotRect(slot, count, cell.size()).translated(cell.topLeft());
}

// Works the actions out again from the current items instead of trusting what was painted. If the
// list has become shorter or the row now has fewer actions, an index or slot that no longer exists
// is dropped.
void HDStaffManageView::tapAction(int index, int slot)
{
    if (!_logic || index < 0 || index >= _logic->items().size())
        return;
    // A copy, so the record stays valid for the whole call even if the controller replaces its
    // items meanwhile.
    const Operator op = _logic->items().at(index);
    const QList<StaffOperatorStatus> actions = StaffManageLogic::rowActions(op);
    if (slot >= 0 && slot < actions.size())
        _logic->updateOperatorStatus(op, actions.at(slot));
}

// ---- edit dialog ----

HDStaffEditView::HDStaffEditView(StaffManageLogic *logic, Operation operation, OperatorRef op, QWidget *parent)
    : QWidget(parent), _operation(operation), _op(op ? std::move(op) : std::make_shared<Operator>(StaffManageLogic::blankOperator())),
      _logic(logic)
{
    // A null record has been replaced by a blank one in the initialisers, because rebuild()
    // dereferences _op without a test.
    setObjectName(QStringLiteral("HDStaffEditView"));
    _card = settingkit::panel(QStringLiteral("staffEditCard"), this);
    auto *v = new QVBoxLayout(_card);
    v->setContentsMargins(24, 20, 24, 20);
    v->setSpacing(16);
    auto *title = settingkit::label(operation == Operation::add ? QStringLiteral("新增用户") : QStringLiteral("修改用户"), 18,
                                    IColors::c_text_title(), 500, _card);
    title->setObjectName(QStringLiteral("staffEditTitle"));
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    auto *fields = new QWidget(_card);
    _fields = new QVBoxLayout(fields);
    _fields->setContentsMargins(0, 0, 0, 0);
    _fields->setSpacing(14);
    v->addWidget(fields);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    auto *cancel = settingkit::button(QStringLiteral("取消"), [this] { close(); }, QStringLiteral("staffEditCancel"), false, 16, _card);
    auto *ok = settingkit::button(QStringLiteral("确定"), [this] { sure(); }, QStringLiteral("staffEditSure"), true, 16, _card);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(ok, 1);
    v->addLayout(buttons);
    // Needs _card and _fields to exist: it clears the one and measures the other.
    rebuild();
    if (_logic)
        connect(_logic, &StaffManageLogic::rolesLoaded, this, [this] {
            // Roles may arrive after the dialog is open. The fields are rebuilt just while the
            // role cell has no choices to offer; doing it on each later load would replace the
            // input cells under the user's cursor for nothing.
            if (!_rolesOffered && _logic && !_logic->roles.isEmpty() && StaffManageLogic::canChangeRole(*_op))
                rebuild();
        });
    // Modify opens at once with the record it was given, then fetches the detail. The reply takes
    // the place of _op, and rebuild() ties the new cells to the new record.
    if (_operation == Operation::modify && _logic) {
        QPointer<HDStaffEditView> self(this);
        _logic->loadOperatorDetail(
            [self](OperatorRef fresh) {
                if (!self)
                    return; // the dialog closed meanwhile: the record is dropped
                self->_op = std::move(fresh);
                self->rebuild();
            },
            *_op);
    }
}

// The record is shared, not copied: what is typed in the dialog is written straight into the
// object the caller passed. With a null `op` the dialog owns a blank record instead.
Route *HDStaffEditView::show(const StaffManagePorts &ports, Operation operation, OperatorRef op)
{
    return iShowCommonAlert(new HDStaffEditView(obtainStaffManageLogic(ports), operation, std::move(op)));
}

// Recreates all fields from _op. It runs after changes the cells can't show by themselves, such as
// a new role, country code or loaded record. Typing writes to _op without coming here, so the text
// cell keeps its cursor.
void HDStaffEditView::rebuild()
{
    IWidgetUtil::clearLayout(_fields);
    QWidget *parent = _fields->parentWidget();
    const bool modify = _operation == Operation::modify;
    HDNormalInputCellArgs name;
    name.text = _op->operator_name;
    name.hintText = QStringLiteral("请输入2-20字的姓名");
    name.maxLength = 20;
    // Cells hold the record weakly, so they don't keep it alive once _op points to another one; a
    // callback whose record is gone does nothing.
    std::weak_ptr<Operator> weak = _op;
    name.textDidChange = [weak](const QString &t) {
        if (auto op = weak.lock())
            op->operator_name = t;
    };
    auto *nameCell = new HDNormalInputCell(name);
    nameCell->setObjectName(QStringLiteral("staffName"));
    _fields->addWidget(staffField(QStringLiteral("用户名称"), nameCell, parent));

    HDNormalInputCellArgs phone;
    phone.text = _op->phone;
    phone.hintText = QStringLiteral("请输入手机号");
    phone.maxLength = 15;
    phone.keyboardType = Qt::ImhDigitsOnly;
    // The phone number can't be changed on an existing user. Its country code is locked along with
    // it, through the read-only prefix here and the early return in tapCCode.
    phone.cellStatus = modify ? CellStatus::disable : CellStatus::enable;
    QPointer<HDStaffEditView> self(this);
    // The keyboard type is merely a hint to input methods; this formatter is what restricts the
    // text to digits, from a physical keyboard too.
    phone.inputFormatters = staffPhoneDigits();
    phone.prefix = staffCCodePrefix(_op->ccode, modify, [self] {
        if (self)
            self->tapCCode();
    });
    // Measured from the finished button, so it has to follow the prefix. A longer code such as
    // +852 gets a wider area than +86 because each change of code rebuilds the field.
    phone.prefixWidth = staffCCodePrefixWidth(phone.prefix);
    phone.textDidChange = [weak](const QString &t) {
        if (auto op = weak.lock())
            op->phone = t;
    };
    auto *phoneCell = new HDNormalInputCell(phone);
    phoneCell->setObjectName(QStringLiteral("staffPhone"));
    _fields->addWidget(staffField(QStringLiteral("手机号"), phoneCell, parent));

    const bool canChange = StaffManageLogic::canChangeRole(*_op);
    ISelectiveCellArgs role;
    role.maxShowCount = 5;
    role.cellStyle = canChange ? CellStyle::bold : CellStyle::grey;
    // Choices are filled in just when this record's role may be changed. Otherwise the cell is
    // grey, shows the present role and has an empty list.
    if (canChange && _logic)
        for (const Role &r : _logic->roles) {
            FilterChecker c;
            c.text = r.name;
            c.id = r.id;
            c.tag = QString::number(r.id);
            role.checkers << c;
        }
    role.onTapSelect = [self](const QList<FilterChecker> &chosen) {
        if (self && !chosen.isEmpty())
            self->chooseRole(chosen.first().text);
    };
    QList<FilterChecker> selected;
    // Either an id or a name is enough to show a role: id 0 with a name is still shown, while id 0
    // with no name leaves the cell unselected.
    if (_op->role_id > 0 || !_op->role_name.isEmpty()) {
        FilterChecker c;
        c.text = _op->role_name;
        c.id = _op->role_id;
        c.tag = QString::number(_op->role_id);
        selected << c;
    }
    // Remembers whether choices were offered, which the rolesLoaded handler reads to decide if
    // another rebuild is worthwhile.
    _rolesOffered = !role.checkers.isEmpty();
    _roleCell = new ISelectiveCell(selected, role);
    _roleCell->setObjectName(QStringLiteral("staffRole"));
    _fields->addWidget(staffField(QStringLiteral("所属角色"), _roleCell, parent));
    _card->adjustSize();
    // The card is positioned by hand, and new fields can change its height without the dialog
    // being resized, so the placing code is called directly. Null marks that there is no real
    // event.
    if (width() > 0)
        resizeEvent(nullptr);
}

void HDStaffEditView::chooseRole(const QString &name)
{
    // Permission is tested again here, as the record may have been replaced since the cell was
    // built. A name that matches no role leaves the record as it is.
    if (!_logic || !StaffManageLogic::canChangeRole(*_op))
        return;
    // By name: of two roles sharing a name the first is taken.
    for (const Role &r : _logic->roles)
        if (r.name == name) {
            _op->role_id = r.id;
            _op->role_name = r.name;
            rebuild();
            return;
        }
}

void HDStaffEditView::tapCCode()
{
    if (_operation == Operation::modify)
        return;
    MineLogUtil::log(QStringLiteral("点击切换地区代码"));
    FrameworkHooks::callHideKeyboard();
    QPointer<HDStaffEditView> self(this);
    SendArguments args = ChooseCCodePage::arguments(true);
    args.params = std::make_shared<ChooseCCodeSendPop>(QString(), true);
    // The picker answers later, possibly after this dialog has closed, so the guard is tested
    // before the result is read.
    ChooseCCodePage::show(args, [self](const PopArguments &result) {
        if (!self || result.isEmpty)
            return;
        if (const auto *pop = result.paramsAs<ChooseCCodeSendPop>()) {
            // "+852" is stored as "852", and the prefix button puts the plus back. A bare "+" or
            // an empty code leaves the previous one in place.
            QString code = pop->ccode;
            if (code.startsWith(QLatin1Char('+')))
                code.remove(0, 1);
            if (!code.isEmpty()) {
                self->_op->ccode = code;
                self->rebuild();
            }
        }
    });
}

// Hands the record over as it stands and leaves the dialog open; it closes when the controller
// runs the callback, so the entered data stays on screen until then.
void HDStaffEditView::sure()
{
    if (!_logic)
        return;
    QPointer<HDStaffEditView> self(this);
    _logic->saveOperatorInfo(_operation, *_op, [self] {
        if (self)
            staffCloseRouteOf(self);
    });
}

void HDStaffEditView::close() { staffCloseRouteOf(this); }

void HDStaffEditView::resizeEvent(QResizeEvent *e)
{
    // The base class needs a real event, and rebuild() calls this with null just to place the card
    // again.
    if (e)
        QWidget::resizeEvent(e);
    // 40 % of the screen, 30 % free at each side.
    const int w = int(width() * 0.4);
    const int h = _card->sizeHint().height();
    // In a dialog 1000 wide the card is 400 wide and starts at x 300. If it is taller than the
    // dialog, the top is held at 0, so the title stays visible and the lower end is what runs out
    // of view.
    _card->setGeometry((width() - w) / 2, std::max(0, (height() - h) / 2), w, h);
}

// ---- invitation dialog ----

HDStaffActivationView::HDStaffActivationView(QString ticket, std::function<void()> close, QWidget *parent)
    : QWidget(parent), _ticket(std::move(ticket)), _url(StaffManageLogic::_installActivationUrl(_ticket)), _close(std::move(close))
{
    // The initialisers build _url from the member _ticket, as the parameter has already been moved
    // from. Members are initialised in the order of their declaration, so _ticket must be declared
    // before _url.
    setObjectName(QStringLiteral("HDStaffActivationView"));
    _card = settingkit::panel(QStringLiteral("staffActivationCard"), this);
    auto *v = new QVBoxLayout(_card);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 10, 12, 0);
    top->addStretch(1);
    ICustomButtonArgs x;
    x.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.size = QSizeF(16, 16)});
    x.backgroundColors = {Qt::transparent};
    x.borderColor = Qt::transparent;
    x.padding = QMargins(6, 6, 6, 6);
    x.onTap = [this] { tapClose(); };
    auto *closeButton = new ICustomButton(x, _card);
    closeButton->setObjectName(QStringLiteral("staffActivationClose"));
    top->addWidget(closeButton);
    v->addLayout(top);
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    line->addWidget(IImage::assetSvg(QStringLiteral("icon_weixin"), {.size = QSizeF(20, 20)}, _card));
    auto *text = new QLabel(_card);
    text->setObjectName(QStringLiteral("staffActivationText"));
    text->setTextFormat(Qt::RichText);
    const QString sentence = iTr(QStringLiteral("请让员工用微信扫下方二维码加入店铺"));
    // The sentence is escaped first and the span inserted afterwards; the other way round the
    // span's own tags would be shown as text. A translation without the replaced word is shown
    // whole, in one colour.
    QString html = sentence.toHtmlEscaped();
    html.replace(QStringLiteral("微信"), QStringLiteral("<span style=\"color:%1\">微信</span>").arg(IColors::c_main_default().name()));
    text->setText(html);
    QFont f = text->font();
    f.setPixelSize(16);
    text->setFont(f);
    line->addWidget(text);
    line->addStretch(1);
    v->addSpacing(8);
    v->addLayout(line);
    auto *qr = new QLabel(_card);
    qr->setObjectName(QStringLiteral("staffActivationQr"));
    qr->setFixedSize(200, 200);
    // When no code can be made the image is null and the label stays blank, still 200 by 200
    // because of its fixed size, so the card keeps its shape.
    qr->setPixmap(QPixmap::fromImage(qrImage()));
    qr->setScaledContents(true);
    v->addSpacing(16);
    v->addWidget(qr, 0, Qt::AlignHCenter);
    v->addSpacing(40);
    MineLogUtil::log(QStringLiteral("邀请营业员的url: ") + _url);
}

QImage HDStaffActivationView::qrImage() const { return staffQrImage(_url, 200); }

void HDStaffActivationView::show(const QString &ticket, std::function<void()> close)
{
    iShowCommonAlert(new HDStaffActivationView(ticket, std::move(close)));
}

// The dialog doesn't take itself off the navigator. That is left to the callback handed to show();
// with an empty callback the tap has no effect.
void HDStaffActivationView::tapClose()
{
    if (_close)
        _close();
}

void HDStaffActivationView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Four fifths of the width up to a limit of 500: a window 400 wide gives 320, one 1000 wide
    // gives 500 instead of 800.
    const int w = std::min(500, int(width() * 0.8));
    const int h = _card->sizeHint().height();
    _card->setGeometry((width() - w) / 2, std::max(0, (height() - h) / 2), w, h);
}

// ---- phone ----

QString MobileStaffCell::markText(const Operator &op)
{
    // Being the signed-in user comes before the status, so one's own row reads 当前 even when its
    // status is 2 or 4. Other status values have no mark.
    if (op.operator_id == UserStorage::getUser().uid)
        return QStringLiteral("当前");
    if (op.user_status == 2)
        return QStringLiteral("已停用");
    if (op.user_status == 4)
        return QStringLiteral("未激活");
    return QString();
}

QString MobileStaffCell::roleText(const Operator &op) { return op.role_name.isEmpty() ? iTr(QStringLiteral("管理员")) : op.role_name; }

// An owner's row, with is_owner 1, shows the dots to managers alone; other rows show them to
// everyone. Painting and tap handling both ask here, so hidden dots can't be tapped.
bool MobileStaffCell::showsMore(const Operator &op) { return op.is_owner != 1 || AuthUser::isManager(); }

// Used for drawing and for hit testing, so a change moves both. For a row 360 wide at the origin,
// right() is 359 and the area covers x 311 to 350 and y 38 to 67.
QRect MobileStaffCell::moreRect(const QRect &r) { return QRect(r.right() - 48, r.top() + 38, 40, 30); }

// Puts edit first and delete second, then the rest in their given order: stop, edit, delete
// becomes edit, delete, stop. Actions that rowActions doesn't offer are not added.
QList<StaffOperatorStatus> MobileStaffCell::menuActions(const Operator &op)
{
    const QList<StaffOperatorStatus> actions = StaffManageLogic::rowActions(op);
    QList<StaffOperatorStatus> out;
    if (actions.contains(StaffOperatorStatus::edit))
        out << StaffOperatorStatus::edit;
    if (actions.contains(StaffOperatorStatus::delete_))
        out << StaffOperatorStatus::delete_;
    for (StaffOperatorStatus s : actions)
        if (s != StaffOperatorStatus::edit && s != StaffOperatorStatus::delete_)
            out << s;
    return out;
}

void MobileStaffCell::showMenu(StaffManageLogic *logic, const Operator &op)
{
    QList<TextSet> menus;
    for (StaffOperatorStatus s : menuActions(op))
        menus << TextSet::normal(staffActionLabel(s, true),
                                 {.tag = staffMenuTag(s),
                                  .color = s == StaffOperatorStatus::delete_ ? IColors::c_text_red() : IColors::c_text_black()});
    // The sheet may outlast the controller, so it is held by a guarded pointer, while the record
    // is captured by value and doesn't depend on the list.
    QPointer<StaffManageLogic> l(logic);
    ICommonSheetMenus::show([l, op](const TextSet &menu) {
        if (!l)
            return;
        // Edit is the starting value and has no branch of its own below; the other tags come from
        // staffMenuTag and must match it letter by letter.
        StaffOperatorStatus s = StaffOperatorStatus::edit;
        if (menu.tag == QStringLiteral("delete"))
            s = StaffOperatorStatus::delete_;
        else if (menu.tag == QStringLiteral("invocation"))
            s = StaffOperatorStatus::invocation;
        else if (menu.tag == QStringLiteral("stop"))
            s = StaffOperatorStatus::stop;
        else if (menu.tag == QStringLiteral("reboot"))
            s = StaffOperatorStatus::reboot;
        l->updateOperatorStatus(op, s);
    }, menus);
}

// Draws one row straight onto the list: name and mark in the upper line, role in the lower one,
// dots at the right. The painter's font and pen are left changed, so code drawing after this has
// to set its own.
void MobileStaffCell::paint(QPainter &p, const QRect &r, const Operator &op, QWidget *dots)
{
    p.fillRect(r, Qt::white);
    const QString mark = markText(op);
    QFont f = p.font();
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(mark == QStringLiteral("已停用") ? IColors::c_text_stop() : IColors::c_text_black());
    const MarkStyle style = staffMarkStyle(mark);
    const int markW = style == MarkStyle::none ? 0 : IMark({.markStyle = style}).sizeHint().width() + 6;
    // 32 is the margin of 16 on both sides. In a row 360 wide with markW 40 the name may take 288;
    // the mark then starts 22 from the left plus the name's width, which is the margin and a gap
    // of 6.
    const QString name = QFontMetrics(f).elidedText(op.operator_name, Qt::ElideRight, r.width() - 32 - markW);
    const int nameW = QFontMetrics(f).horizontalAdvance(name);
    p.drawText(QRect(r.left() + 16, r.top() + 8, nameW + 2, 28), Qt::AlignVCenter | Qt::AlignLeft, name);
    staffRenderMark(p, QRect(r.left() + 22 + nameW, r.top() + 8, markW, 28), style);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(IColors::c_text_black(Opa::p40));
    // Taking 80 off the width keeps the role clear of the dots: in a row 360 wide at the origin
    // the text ends at x 295 and the dots' area begins at 311.
    p.drawText(QRect(r.left() + 16, r.top() + 38, r.width() - 80, 28), Qt::AlignVCenter | Qt::AlignLeft, roleText(op));
    if (dots && showsMore(op)) {
        const QRect area = moreRect(r);
        const QSize size = dots->size();
        // grab() renders the widget even though it is hidden. `dots` may be null, which the test
        // above covers, and the row is then drawn without them.
        p.drawPixmap(QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), dots->grab());
    }
    // bottom() is the last pixel row inside the rectangle, so the separator stays within its own
    // row and isn't painted over by the next one.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), IColors::c_line());
}

MobileStaffManagePage::MobileStaffManagePage(StaffManageLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("MobileStaffManagePage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = QStringLiteral("员工管理");
    // Without the right to add staff the bar gets no add button at all, unlike the table, where
    // the button is hidden but keeps its space.
    if (AuthSetting::staffAdd())
        bar.tails = {NavBarItem{QStringLiteral("add"), static_cast<QWidget *>(IImage::assetSvg(QStringLiteral("icon_add"), {.size = QSizeF(22, 22)}))}};
    QPointer<StaffManageLogic> lp = _logic;
    bar.tailCallback = [lp](const QString &tag) {
        if (lp && tag == QStringLiteral("add"))
            lp->toAddOperator();
    };
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    ra.itemExtent = MobileStaffCell::kHeight;
    ra.emptyWidget = [] { return new IEmptyView(); };
    // Rows are painted: the one more-actions picture is drawn into each of them.
    _dots = IImage::mine3PointHorizontal(this);
    _dots->setObjectName(QStringLiteral("staffDots"));
    // A hidden widget isn't sized by a layout, and both its size and its picture are read while
    // painting, so the size is fixed here.
    _dots->setFixedSize(24, 24);
    _dots->hide();
    QPointer<QWidget> dots = _dots;
    ra.itemBuilder = [lp, dots](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        if (lp && i >= 0 && i < lp->items().size())
            MobileStaffCell::paint(p, r, lp->items().at(i), dots);
    };
    QPointer<MobileStaffManagePage> self(this);
    ra.onItemTapAt = [lp, self](int i, QPoint pos) {
        if (!lp || !self || i < 0 || i >= lp->items().size())
            return;
        const Operator op = lp->items().at(i);
        // The tap position is compared with a row placed at the origin, so the viewport's width is
        // needed to find the right edge. Without a list the width is 0.
        const int width = self->_list && self->_list->listView() ? self->_list->listView()->viewport()->width() : 0;
        // The dots' area is widened by 8 on each side to make it easier to hit; in a row 360 wide
        // that is x 303 to 358 and y 30 to 75. Taps there open the menu and return, so they don't
        // also open the edit page.
        if (MobileStaffCell::showsMore(op) &&
            MobileStaffCell::moreRect(QRect(0, 0, width, MobileStaffCell::kHeight)).adjusted(-8, -8, 8, 8).contains(pos)) {
            MobileStaffCell::showMenu(lp, op);
            return;
        }
        // Quick repeated taps share one key, so they are debounced together even on different
        // rows, which keeps a double tap from asking for the edit page twice.
        IDebounce::debounce([lp, op] {
            if (lp)
                lp->updateOperatorStatus(op, StaffOperatorStatus::edit);
        }, QStringLiteral("mobileStaffRow"));
    };
    _list = ICommonRefresher::forList(_logic.data(), true, std::move(ra), this);
    col->addWidget(_list, 1);
}

// Finds the controller without creating one, and takes no ports. It has to be registered before
// this page is built, as happens when the staff list page is opened.
MobileStaffEditPage::MobileStaffEditPage(QWidget *parent) : QWidget(parent), _logic(DI::find<StaffManageLogic>())
{
    setObjectName(QStringLiteral("MobileStaffEditPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    if (_logic)
        // At once: only this page's own choices change it.
        connect(&_logic->editOperator, &RxBase::changed, this, &MobileStaffEditPage::rebuild);
    // The first build; later ones come from the signal connected above. It needs _col, to which
    // the content is added.
    rebuild();
}

// Sends what the fields have gathered in editOperator. The page stays open until the controller
// runs the callback, which pops it.
void MobileStaffEditPage::save()
{
    if (!_logic)
        return;
    // Operation none: the controller adds.
    _logic->saveOperatorInfo(Operation::none, _logic->editOperator(), [] { IRouter::pop(); });
}

void MobileStaffEditPage::applyRole(const QString &name)
{
    if (!_logic || !StaffManageLogic::canChangeRole(_logic->editOperator()))
        return;
    // By name: of two roles sharing a name the first is taken.
    for (const Role &r : _logic->roles)
        if (r.name == name) {
            // Changing the value through update() lets the change signal run, and the rebuild it
            // triggers shows the new role. A name not found among the roles changes nothing.
            _logic->editOperator.update([&r](Operator &op) {
                op.role_id = r.id;
                op.role_name = r.name;
            });
            return;
        }
}

void MobileStaffEditPage::rebuild()
{
    // A rebuild can be started from a callback of a widget inside the old content, so that content
    // is deleted later, from the event loop. Hiding it first takes it out of the layout at once,
    // so old and new aren't shown together.
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto *c = new QVBoxLayout(_content);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = QStringLiteral("修改用户");
    bar.tails = {NavBarItem{QStringLiteral("save"), QStringLiteral("保存")}};
    bar.tailCallback = [this](const QString &tag) {
        if (tag == QStringLiteral("save"))
            save();
    };
    c->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, _content));
    auto *body = new QWidget(_content);
    auto *b = new QVBoxLayout(body);
    b->setContentsMargins(12, 12, 12, 12);
    b->setSpacing(0);
    // A snapshot for filling the fields. It can't be what the text callbacks write back, since it
    // grows stale with the first key typed.
    const Operator op = _logic ? _logic->editOperator() : StaffManageLogic::blankOperator();
    QPointer<StaffManageLogic> lp = _logic;
    INormalInputCellArgs name;
    name.title = QStringLiteral("用户名称");
    name.hintText = QStringLiteral("请输入2-20字的姓名");
    name.maxLength = 20;
    name.text = op.operator_name;
    name.textAlign = Qt::AlignRight;
    name.showSeparator = true;
    name.radius = 0;
    name.textDidChange = [lp](const QString &t) {
        if (lp) {
            // Starts from the present value, not from the snapshot, so a phone number typed
            // earlier survives an edit of the name.
            Operator edited = lp->editOperator();
            edited.operator_name = t;
            // The change signal would rebuild the page and replace the field being typed in, after
            // which the cursor would be lost. The signal is blocked until the end of this scope,
            // so the value is stored silently.
            QSignalBlocker block(&lp->editOperator);
            lp->editOperator.set(edited);
        }
    };
    auto *nameCell = new INormalInputCell(name, body);
    nameCell->setObjectName(QStringLiteral("staffName"));
    b->addWidget(nameCell);
    INormalInputCellArgs phone;
    phone.title = QStringLiteral("手机号");
    phone.hintText = QStringLiteral("请输入手机号");
    phone.maxLength = 15;
    phone.keyboardType = Qt::ImhDigitsOnly;
    phone.inputFormatters = staffPhoneDigits();
    phone.text = op.phone;
    phone.textAlign = Qt::AlignRight;
    phone.showSeparator = true;
    phone.radius = 0;
    QPointer<MobileStaffEditPage> self(this);
    // Unlike in the desktop dialog, the code can be tapped here whatever record is being edited.
    phone.prefix = staffCCodePrefix(op.ccode, false, [self, lp] {
        if (!self || !lp)
            return;
        MineLogUtil::log(QStringLiteral("点击切换地区代码"));
        FrameworkHooks::callHideKeyboard();
        SendArguments args = ChooseCCodePage::arguments(true);
        args.params = std::make_shared<ChooseCCodeSendPop>(QString(), true);
        ChooseCCodePage::show(args, [lp](const PopArguments &result) {
            // The pointer is taken before the tests but isn't used until they have passed; a
            // result without the expected parameters ends here as well.
            const auto *pop = result.paramsAs<ChooseCCodeSendPop>();
            if (!lp || result.isEmpty || !pop)
                return;
            QString code = pop->ccode;
            if (code.startsWith(QLatin1Char('+')))
                code.remove(0, 1);
            // The signal isn't blocked this time: the rebuild is what puts the new code into the
            // prefix and fits its width.
            if (!code.isEmpty())
                lp->editOperator.update([&code](Operator &o) { o.ccode = code; });
        });
    });
    phone.prefixWidth = staffCCodePrefixWidth(phone.prefix);
    phone.textDidChange = [lp](const QString &t) {
        if (lp) {
            Operator edited = lp->editOperator();
            edited.phone = t;
            // Blocked for the same reason as in the name field: each digit would otherwise rebuild
            // the page.
            QSignalBlocker block(&lp->editOperator);
            lp->editOperator.set(edited);
        }
    };
    auto *phoneCell = new INormalInputCell(phone, body);
    phoneCell->setObjectName(QStringLiteral("staffPhone"));
    b->addWidget(phoneCell);
    IArrowChooseCellArgs role;
    role.title = QStringLiteral("所属角色");
    role.content = op.role_name;
    role.cellStatus = StaffManageLogic::canChangeRole(op) ? CellStatus::enable : CellStatus::disable;
    // Capturing the record is enough here, as the id sent is that of the role on screen and a
    // change of role rebuilds this row with a new copy.
    role.onTap = [self, op] {
        if (!self)
            return;
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_role"), ITransition::push, FromWhere::none, QString(),
                                              QString(), std::make_shared<ChooseRoleSendPop>(op.role_id, QString())),
                                NestNavID::appMain, [self](const PopArguments &result) {
                                    // The same type goes both ways: the present role's id is sent
                                    // out and the chosen name comes back. applyRole then looks the
                                    // name up among the controller's roles to get the id.
                                    const auto *pop = result.paramsAs<ChooseRoleSendPop>();
                                    if (self && !result.isEmpty && pop)
                                        self->applyRole(pop->name);
                                });
    };
    auto *roleCell = new IArrowChooseCell(role, body);
    roleCell->setObjectName(QStringLiteral("staffRoleRow"));
    b->addWidget(roleCell);
    b->addStretch(1);
    c->addWidget(body, 1);
    _col->addWidget(_content);
}

// Fills the ports with this module's own dialogs, which is how the controller opens screens
// without knowing their classes.
StaffManagePorts staffScreenPorts()
{
    StaffManagePorts ports;
    ports.showActivation = [](const QString &ticket, std::function<void()> close) {
        HDStaffActivationView::show(ticket, std::move(close));
    };
    ports.showConfirm = [](const QString &title, const QString &message, std::function<void()> onSure) {
        ICommonAlertViewArgs a;
        a.title = title;
        a.message = message;
        a.rightOnTap = std::move(onSure);
        ICommonAlertView::show(a);
    };
    // The edit dialog works on the controller that opens it, made with the dialogs above.
    const StaffManagePorts dialogs = ports;
    ports.showEditStaff = [dialogs](Operation operation, OperatorRef op) { HDStaffEditView::show(dialogs, operation, std::move(op)); };
    return ports;
}

// Registers builders, which run when a route is opened. The list page creates the controller if
// there is none yet, and the edit page relies on that, so the list route has to be opened first
// unless the controller is already registered.
void registerStaffPages(const StaffManagePorts &ports)
{
    IBuildPage::registerPage(QStringLiteral("/mobile_staff_manage"),
                             [ports](const SendArguments &) { return new MobileStaffManagePage(obtainStaffManageLogic(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_staff_edit"), [](const SendArguments &) { return new MobileStaffEditPage(); });
}
