/*
 * Builds the form for adding or editing a member and the dialog that shows it.
 * MemberEditDialog::show registers and fills a MemberEditLogic before it creates the page, whose
 * constructor reads the starting values from it. Input then goes from the rows to the controller's
 * setters, and changes of companyDetail or areaText come back through refresh(). Closing the
 * dialog removes the controller, so the callbacks hold it by QPointer.
 */
#include "ui/pages/member/hd/hd_member_other_edit_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/pages/member/common/member_edit_logic.h"
#include "ui/pages/member/common/store_record_detail_logic.h"
#include "ui/pages/member/common/member_send.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The choice rows take the form's look: the title above a bordered box, "请选择" while empty.
ISelectiveCellArgs editChoiceArgs(const QString &title, std::function<void()> onTap)
{
    ISelectiveCellArgs a;
    a.title = iTr(title);
    a.titlePosition = MarkPosition::top;
    a.margin = QMargins(0, 4, 0, 4);
    a.onTap = std::move(onTap);
    return a;
}

// The tag is the gender code and doubles as the numeric id: "1" gives id 1.
FilterChecker editGenderOption(const QString &tag)
{
    FilterChecker c;
    c.tag = tag;
    c.id = tag.toLongLong();
    c.text = MemberEditLogic::genderText(tag);
    return c;
}

// No option for "2" (not given), "男" for "1", "女" for any other value.
QList<FilterChecker> editGenderSelection(const QString &gender)
{
    if (gender == QLatin1String("2"))
        return {};
    return {editGenderOption(gender == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"))};
}

// A choice row shows a selection, not plain text, so the value is wrapped as a single option. An
// empty text still gives one option, with an empty label.
QList<FilterChecker> editShownValue(const QString &text)
{
    FilterChecker c;
    c.text = text;
    return {c};
}

// The same callback receives typed and submitted text, so the controller is up to date without a
// submit. The object name is the untranslated title and therefore does not change with the
// language.
HDNormalInputCell *editTextRow(const QString &title, const QString &text, bool star, std::function<void(const QString &)> changed,
                               QWidget *parent, FormatterList formatters = {}, Qt::InputMethodHints keyboard = Qt::ImhNone)
{
    HDNormalInputCellArgs a;
    a.title = iTr(title);
    a.titlePosition = MarkPosition::top;
    a.showRedStar = star;
    a.text = text;
    a.inputFormatters = std::move(formatters);
    a.keyboardType = keyboard;
    a.textDidChange = changed;
    a.textSubmitted = changed;
    a.margin = QMargins(0, 4, 0, 4);
    auto *cell = new HDNormalInputCell(a, parent);
    cell->setObjectName(title);
    return cell;
}

// A number row: the title above, the number left-aligned, preset as a plain decimal.
HDNumberInputCell *editNumberRow(const QString &title, const QString &text, int decimals, std::function<void(const QString &)> changed,
                                 QWidget *parent)
{
    // changed is copied into textSubmitted first and moved into the cell afterwards; the other way
    // round, submitting would call an empty function.
    HDNumberInputCellArgs a;
    a.title = iTr(title);
    a.text = text;
    a.inputFormatter = std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = decimals});
    a.textAlign = Qt::AlignLeft;
    a.textSubmitted = changed;
    auto *cell = new HDNumberInputCell(QMargins(0, 4, 0, 4), QMargins(), std::move(changed), a, parent);
    cell->setObjectName(title);
    return cell;
}

} // namespace

// Expects the controller to be registered already. The row pointers are kept as members because
// refresh() writes to them later.
HDMemberEditPage::HDMemberEditPage(QWidget *parent) : BaseStateless<MemberEditLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HDMemberEditPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    MemberEditLogic *logic = controller();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // A missing controller counts as adding, so the bar still gets a title; the constructor then
    // stops and the page has no form.
    const bool adding = !logic || logic->operation != Operation::modify;
    NavigationBarOptions nav;
    nav.titleText = iTr(adding ? QStringLiteral("新增会员") : QStringLiteral("编辑会员"));
    nav.appBarStyle = adding ? QStringLiteral("normal") : QStringLiteral("normalStateOrWinSysToolNull");
    col->addWidget(navigationBar(nav));
    if (!logic)
        return;
    // The callbacks below can run after the dialog has removed its controller, so they hold this
    // QPointer and test it before each use.
    QPointer<MemberEditLogic> lp(logic);
    const CompanyDetail &d = logic->companyDetail();
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget();
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(24, 16, 24, 16);
    form->setSpacing(6);
    auto *heading = new QLabel(iTr(QStringLiteral("基本信息")), body);
    QFont hf;
    hf.setPixelSize(16);
    hf.setBold(true);
    heading->setFont(hf);
    form->addWidget(heading);
    // The digit formatter is passed by the address of an object this page does not own. The
    // shared_ptr therefore has a deleter that does nothing; the default one would delete that
    // object.
    _phone = editTextRow(QStringLiteral("手机号"), d.phone, true, [lp](const QString &t) {
        if (lp)
            lp->setPhone(t);
    }, body, {std::shared_ptr<const TextInputFormatter>(&InputFormatter::onlyNumber(), [](const TextInputFormatter *) {})},
                          Qt::ImhDialableCharactersOnly);
    form->addWidget(_phone);
    _name = editTextRow(QStringLiteral("名称"), d.name, false, [lp](const QString &t) {
        if (lp)
            lp->setName(t);
    }, body);
    form->addWidget(_name);
    // The row carries its own two options, so it needs no onTap. "2" (not given) is not offered
    // and shows as an empty row.
    ISelectiveCellArgs gender = editChoiceArgs(QStringLiteral("性别"), nullptr);
    gender.checkers = {editGenderOption(QStringLiteral("1")), editGenderOption(QStringLiteral("0"))};
    gender.onTapSelect = [lp](const QList<FilterChecker> &chosen) {
        // An empty choice leaves the stored gender as it was.
        if (lp && !chosen.isEmpty())
            lp->setGender(chosen.first().tag);
    };
    _gender = new ISelectiveCell(editGenderSelection(d.gender), gender, body);
    _gender->setObjectName(QStringLiteral("性别"));
    form->addWidget(_gender);
    // The tap only asks the controller for a date. A new date is shown once companyDetail reports
    // the change and refresh() rewrites the row.
    _birthday = new ISelectiveCell(editShownValue(d.birthday), editChoiceArgs(QStringLiteral("生日"), [lp] {
        if (lp)
            lp->toChooseBirthday();
    }), body);
    _birthday->setObjectName(QStringLiteral("生日"));
    form->addWidget(_birthday);
    _area = new ISelectiveCell(editShownValue(logic->areaText()), editChoiceArgs(QStringLiteral("所在区域"), [lp] {
        // The delayed call checks lp itself, because the controller can go away between the tap
        // and the call.
        IDebounce::debounce([lp] {
            if (lp)
                lp->toChooseAtArea();
        }, QStringLiteral("memberArea"));
    }), body);
    _area->setObjectName(QStringLiteral("所在区域"));
    form->addWidget(_area);
    _address = editTextRow(QStringLiteral("地址"), d.detail_address, false, [lp](const QString &t) {
        if (lp)
            lp->setAddress(t);
    }, body);
    form->addWidget(_address);
    // The starting balance, with up to two decimals, and the starting points, in whole numbers,
    // can be entered only for a new member. No pointer to these rows is kept, so refresh() does
    // not rewrite them; the same goes for the remark below.
    if (adding) {
        form->addWidget(editNumberRow(QStringLiteral("初始余额"), memberRealText(d.init_amt), 2, [lp](const QString &t) {
            if (lp)
                lp->setInitAmt(t);
        }, body));
        form->addWidget(editNumberRow(QStringLiteral("初始积分"), memberRealText(d.init_bonus), 0, [lp](const QString &t) {
            if (lp)
                lp->setInitBonus(t);
        }, body));
    }
    INormalTextFieldArgs ra;
    ra.text = d.remark;
    ra.hintText = iTr(QStringLiteral("请输入备注"));
    ra.maxLength = 200;
    ra.maxLines = 5;
    ra.borderColor = IColors::c_border_color();
    ra.textDidChange = [lp](const QString &t) {
        if (lp)
            lp->setRemark(t);
    };
    ra.textSubmitted = ra.textDidChange;
    auto *remark = new INormalTextField(ra, body);
    remark->setObjectName(QStringLiteral("memberRemark"));
    remark->setMinimumHeight(90);
    form->addWidget(remark);
    form->addStretch();
    // The scroll area takes ownership of body, which is why body was made without a parent. Its
    // layout is complete before this call, as QScrollArea needs it to be for sizing.
    scroll->setWidget(body);
    col->addWidget(scroll, 1);

    // The buttons sit outside the scroll area, which takes the spare height, so they stay in view
    // however long the form is.
    auto *bottom = new QWidget(this);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(24, 10, 24, 10);
    row->addStretch();
    ICustomButtonArgs cancel;
    cancel.text = iTr(QStringLiteral("取消"));
    cancel.backgroundColors = {IColors::c_white()};
    cancel.borderColor = IColors::c_border_color();
    cancel.width = 100;
    cancel.height = 38;
    // Leaves without calling save(). What was typed has already reached the controller, but is
    // lost with it when the dialog closes.
    cancel.onTap = [] { IRouter::pop(); };
    row->addWidget(new ICustomButton(cancel, bottom));
    ICustomButtonArgs save;
    save.text = iTr(QStringLiteral("保存"));
    save.backgroundColors = {IColors::c_main_default()};
    save.width = 100;
    save.height = 38;
    save.margin = QMargins(12, 0, 0, 0);
    save.debounceMark = QStringLiteral("memberEditSave");
    save.onTap = [lp] {
        if (lp)
            lp->save();
    };
    _save = new ICustomButton(save, bottom);
    _save->setObjectName(QStringLiteral("memberSave"));
    row->addWidget(_save);
    col->addWidget(bottom);
    // Comes after all rows exist, since refresh() uses the three choice rows without a null check.
    refresh();
    QPointer<HDMemberEditPage> self(this);
    auto onChange = [self] {
        if (self)
            self->refresh();
    };
    // The area text is a value of its own beside companyDetail, so both are watched. With the page
    // as context object, Qt ends the connections when the page is destroyed.
    connect(&logic->companyDetail, &RxBase::changed, this, onChange);
    connect(&logic->areaText, &RxBase::changed, this, onChange);
}

// Copies the controller's values into the rows and writes only where the shown text differs.
// Without that comparison, setting a text could report a change to the controller and lead
// straight back here.
void HDMemberEditPage::refresh()
{
    MemberEditLogic *logic = controller();
    if (!logic)
        return;
    const CompanyDetail &d = logic->companyDetail();
    // A field being typed in keeps what is typed.
    auto put = [](HDNormalInputCell *cell, const QString &text) {
        if (cell && cell->field()->editor() && !cell->field()->editor()->hasFocus() && cell->field()->text() != text)
            cell->field()->setText(text);
    };
    put(_phone, d.phone);
    put(_name, d.name);
    put(_address, d.detail_address);
    // The choice rows show what the controller holds; a row already showing it is left alone.
    const QList<FilterChecker> gender = editGenderSelection(d.gender);
    // An empty selection is compared as an empty text, so a gender of "2" clears a row that still
    // shows one.
    const QString genderShown = gender.isEmpty() ? QString() : gender.first().text;
    if (_gender->shownText() != genderShown)
        _gender->logic()->selection.set(gender);
    if (_birthday->shownText() != d.birthday)
        _birthday->logic()->selection.set(editShownValue(d.birthday));
    if (_area->shownText() != logic->areaText())
        _area->logic()->selection.set(editShownValue(logic->areaText()));
}

// Opens the form over the current page. The callback belongs to the controller and is stored
// before the page exists.
Route *MemberEditDialog::show(const MemberPorts &ports, const SendArguments &arguments, std::function<void(const CompanyDetail &)> callback)
{
    auto *logic = new MemberEditLogic(ports);
    // Only one edit dialog can be open. If a controller is already registered, the new one is
    // deleted, nothing is shown, the callback is dropped and the caller gets nullptr.
    if (DI::put<MemberEditLogic>(logic) != logic) {
        delete logic;
        return nullptr;
    }
    logic->editCallBack = std::move(callback);
    // Must come before the page is created: its constructor reads operation and the member's data
    // to choose the title, the rows and their first values.
    logic->updateInitData(arguments);
    // The page fills the right 61.8 % of the window, full height; the left 38.2 % stays uncovered.
    auto *panel = new QWidget;
    auto *row = new QHBoxLayout(panel);
    // The left part is kept free by the layout margin, with the fraction cut off: a window 1366
    // wide gives 521.8 and so a margin of 521.
    row->setContentsMargins(int(dialogWindowSize().width() * 0.382), 0, 0, 0);
    row->addWidget(new HDMemberEditPage(panel), 1);
    CommonAlertArgs args;
    args.arguments = arguments;
    // Frees the registration when the dialog closes. If it stayed, the check at the top would turn
    // down the next call.
    args.onClosed = [] { DI::remove<MemberEditLogic>(); };
    return iShowCommonAlert(panel, args);
}
