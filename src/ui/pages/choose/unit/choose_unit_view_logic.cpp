/*
 * Pages through units from the server and turns taps and edits into a result that is passed to
 * onTap and then to closeChooser. takeSend stores the caller's wishes and receiveData fills in the
 * units already set, before the user acts on either. Main unit and assist slots are kept apart
 * while editing and joined again, main first, in _saveUnit. A slot is filled by opening a second
 * chooser whose onTap leads back into applyMainUnitChoice or applyOtherUnitChoice. Slots already
 * used on a bill limit what switchMultiUnit, changeRatio and deleteAssistUnit may touch.
 */
#include "ui/pages/choose/unit/choose_unit_view_logic.h"

#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/framework_hooks.h"

#include <QPointer>
#include <QRegularExpression>
#include <cmath>

const QString ChooseUnitViewLogic::kNestedTag = QStringLiteral("choose_unit_view_logic_choose_unit");

namespace {

Json unitJsonList(const QList<Unit> &units)
{
    Json out = Json::array();
    for (const Unit &u : units)
        out.push_back(u.toJson());
    return out;
}

void unitToast(const QString &text) { FrameworkHooks::callShowToast(text); }

} // namespace

// A callback has no JSON form, so onTap is written as the marker text "Closure" when set and as
// null when not; it cannot be rebuilt from this output.
Json ChooseUnitSend::toJson() const
{
    return Json{{"isSelect", isSelect},
                {"isShowManage", isShowManage},
                {"onTap", onTap ? Json("Closure") : Json()},
                {"currentUnit", unitJsonList(currentUnit)},
                {"isOnlyChooseUnit", isOnlyChooseUnit},
                {"isShowMultipleUnit", isShowMultipleUnit},
                {"selectedUnits", unitJsonList(selectedUnits)}};
}

ChooseUnitViewLogic::ChooseUnitViewLogic(QObject *parent) : BaseListController<Unit>(parent)
{
    // The reload after a create, rename or delete runs under that change's success toast.
    _dismissOnlyOwnLoading = true;
}

// Only the four fields that later decisions read are taken over; currentUnit, isSelect and
// isShowManage are not. selectedUnits must be in place before a tap, because tapUnit checks
// against it.
void ChooseUnitViewLogic::takeSend(const ChooseUnitSend &send)
{
    onTap = send.onTap;
    isOnlyChooseUnit = send.isOnlyChooseUnit;
    isShowMultipleUnit = send.isShowMultipleUnit;
    selectedUnits = send.selectedUnits;
}

void ChooseUnitViewLogic::initConstant() { _loadData(false, true); }

void ChooseUnitViewLogic::loadStarting() { MineLogUtil::log(QStringLiteral("进入了 _loadProducts")); }

// Reads pageNum and searchText at the moment of the call, so both must be set before a load
// starts. The ticket travels through the callback unchanged and goes to loadSuc with the page it
// belongs to.
void ChooseUnitViewLogic::loadData(const ListTicket &ticket)
{
    UnitRequest request;
    request.page_num = pageNum;
    request.page_size = kPageSize;
    request.fuzzy_name = searchText();
    // A failed page calls nothing: the list stays, a pull or load-more under way is not ended and
    // an overlay ends by its own time.
    ProductApi::queryUnitList(
        this, request,
        [this, ticket](BackCode, const QString &, const Json &result) {
            const UnitList page = UnitList::fromJson(result);
            loadSuc(ticket, page.list, int(page.total));
        });
}

// Expects the order _saveUnit produces: the main unit first, then the assist units from small to
// large. An empty list changes nothing, and a single unit sets only the main unit, leaving
// isMultiUnit and assistUnits as they were.
void ChooseUnitViewLogic::receiveData(const QList<Unit> &units)
{
    if (units.isEmpty())
        return;
    currentUnits = units;
    mainUnitId = units.first().id;
    mainUnitName = units.first().name;
    if (units.size() > 1) {
        isMultiUnit = true;
        assistUnits = units.mid(1);
    }
    emit rebuild();
}

void ChooseUnitViewLogic::onSearchChanged(const QString &text)
{
    QPointer<ChooseUnitViewLogic> self(this);
    IDebounce::debounceValueChange([self, text] {
        // The debounced call can run after the page has closed or the controller has been
        // destroyed, so both are checked before a member is touched. searchText is set here, just
        // ahead of the refresh that reads it.
        if (!self || self->isClosed())
            return;
        self->searchText = text;
        self->onRefresh();
    });
}

// The name dialog is popped only on success; a refusal shows the server's message and leaves the
// dialog open with the typed name. finish runs last, after the refresh has been requested, and may
// be empty.
void ChooseUnitViewLogic::toCreateUnit(const QString &name, std::function<void(const Unit &)> finish)
{
    if (name.isEmpty()) {
        unitToast(QStringLiteral("请输入单位名称"));
        return;
    }
    ProductApi::createUnit(
        this, name, [](BackCode, const QString &msg) { unitToast(msg); },
        [this, finish](BackCode, const QString &, const Json &result) {
            // A result that is not an object is replaced by an empty one, so fromJson is always
            // given an object and finish still gets a Unit.
            const Unit made = Unit::fromJson(result.is_object() ? result : Json::object());
            IRouter::pop(); // the name dialog
            onRefresh();
            unitToast(QStringLiteral("创建成功"));
            if (finish)
                finish(made);
        });
}

void ChooseUnitViewLogic::updateUnit(int64_t id, const QString &name)
{
    ProductApi::updateUnit(
        this, id, name, [](BackCode, const QString &msg) { unitToast(msg); },
        [this](BackCode, const QString &, const Json &) {
            IRouter::pop(); // the name dialog
            onRefresh();
            unitToast(QStringLiteral("修改成功"));
        });
}

void ChooseUnitViewLogic::deleteUnit(int64_t id)
{
    ProductApi::deleteUnit(
        this, id, [](BackCode, const QString &msg) { unitToast(msg); },
        [this](BackCode, const QString &, const Json &) {
            onRefresh();
            unitToast(QStringLiteral("删除成功"));
        });
}

// Matches by id, whereas the checks made when a choice is applied to a slot compare names.
bool ChooseUnitViewLogic::isUnitInSet(const Unit &unit) const
{
    for (const Unit &u : selectedUnits)
        if (u.id == unit.id)
            return true;
    return false;
}

void ChooseUnitViewLogic::tapUnit(const Unit &unit)
{
    if (isOnlyChooseUnit && isUnitInSet(unit)) {
        unitToast(QStringLiteral("当前单位已存在请重新选择"));
        return;
    }
    if (isEditing() || !onTap)
        return;
    finishWith({unit});
}

// Builds the main unit from just its id and name. Its ratio is 1 because it is the base the larger
// units are counted in; other fields keep the defaults of Unit.
Unit ChooseUnitViewLogic::setSoFarMainUnit() const
{
    Unit u;
    u.id = mainUnitId;
    u.name = mainUnitName();
    u.ratio_direction = QStringLiteral("FORWARD");
    u.ratio_forward = 1;
    return u;
}

QList<Unit> ChooseUnitViewLogic::getSelectUnits() const { return QList<Unit>{setSoFarMainUnit()} + assistUnits(); }

// The nested chooser gets the whole set as selectedUnits, so tapUnit there refuses a unit that
// already fills a slot, the current main unit included. currentUnit stays empty until a main unit
// has a name.
void ChooseUnitViewLogic::chooseMainUnit()
{
    auto send = std::make_shared<ChooseUnitSend>();
    send->isSelect = true;
    if (!mainUnitName().isEmpty())
        send->currentUnit = {setSoFarMainUnit()};
    send->isOnlyChooseUnit = true;
    send->selectedUnits = getSelectUnits();
    QPointer<ChooseUnitViewLogic> self(this);
    send->onTap = [self](const QList<Unit> &picked) {
        if (self)
            self->applyMainUnitChoice(picked);
    };
    if (openNestedChooser)
        openNestedChooser(send);
}

void ChooseUnitViewLogic::chooseOtherUnit(int index)
{
    if (index < 0 || index >= assistUnits().size())
        return;
    auto send = std::make_shared<ChooseUnitSend>();
    send->isSelect = true;
    send->currentUnit = {assistUnits()[index]};
    send->isOnlyChooseUnit = true;
    send->selectedUnits = getSelectUnits();
    // The callback is held by the nested chooser, which may outlast this controller, hence the
    // guarded pointer. The index is checked again in applyOtherUnitChoice because the slots may
    // have changed by then.
    QPointer<ChooseUnitViewLogic> self(this);
    send->onTap = [self, index](const QList<Unit> &picked) {
        if (self)
            self->applyOtherUnitChoice(index, picked);
    };
    if (openNestedChooser)
        openNestedChooser(send);
}

// Only the first picked unit counts. A name already held by an assist slot is refused before
// anything is written, so the old main unit survives a refusal.
void ChooseUnitViewLogic::applyMainUnitChoice(const QList<Unit> &picked)
{
    if (picked.isEmpty())
        return;
    const Unit &u = picked.first();
    for (const Unit &a : assistUnits())
        if (a.name == u.name) {
            unitToast(QStringLiteral("当前单位已存在请重新选择"));
            return;
        }
    mainUnitId = u.id;
    mainUnitName = u.name;
    emit rebuild();
}

// Tells whether name is taken by the main unit or by a slot other than the given one. With slots
// "box" and "case", asking for "case" gives true for slot 0 and false for slot 1.
bool ChooseUnitViewLogic::_isUnitExist(const QString &name, int slot) const
{
    const QList<Unit> &aux = assistUnits();
    for (int i = 0; i < aux.size(); ++i)
        if (aux[i].name == name)
            return i != slot;
    return mainUnitName() == name;
}

void ChooseUnitViewLogic::applyOtherUnitChoice(int index, const QList<Unit> &picked)
{
    if (picked.isEmpty() || index < 0 || index >= assistUnits().size())
        return;
    const Unit &u = picked.first();
    // Picking the unit the slot already has ends here, which keeps the ratio entered for it.
    if (u.name.isEmpty() || assistUnits()[index].name == u.name)
        return;
    if (_isUnitExist(u.name, index)) {
        unitToast(QStringLiteral("当前单位已存在请重新选择"));
        return;
    }
    assistUnits.update([&](QList<Unit> &l) {
        // Only name, id and ratio are replaced; unit_index and has_bill stay with the slot. The
        // zero ratio makes _saveUnit refuse the set until a new one is typed.
        Unit slot = l[index];
        slot.name = u.name;
        slot.id = u.id;
        slot.ratio_forward = 0; // the ratio of the new unit is entered again
        l[index] = slot;
    });
    emit rebuild();
}

bool ChooseUnitViewLogic::isMultiSwitchShown() const
{
    return isShowMultipleUnit && !isEditing() && !UserStorage::isClothingShoes();
}

// One unit used on a bill is enough to fix the mode. The check looks at currentUnits, the units
// received, not at slots edited since.
bool ChooseUnitViewLogic::isMultiSwitchLocked() const
{
    for (const Unit &u : currentUnits())
        if (u.has_bill == 1)
            return true;
    return false;
}

// Switching on takes the main unit from the received units again, replacing one chosen meanwhile.
// Switching off keeps the assist slots, which _saveUnit then ignores.
void ChooseUnitViewLogic::switchMultiUnit(bool on)
{
    if (isMultiSwitchLocked())
        return;
    FrameworkHooks::callHideKeyboard();
    isMultiUnit = on;
    if (on && !currentUnits().isEmpty()) {
        mainUnitId = currentUnits().first().id;
        mainUnitName = currentUnits().first().name;
    }
    emit rebuild();
}

// The new slot is a blank: no name and ratio 0, both of which _saveUnit refuses until filled in.
// unit_index counts from 1, so the second slot gets 2.
void ChooseUnitViewLogic::addAssistUnit()
{
    if (assistUnits().size() >= 2) {
        unitToast(QStringLiteral("辅单位最多添加2个"));
        return;
    }
    Unit u;
    u.id = 0;
    u.ratio_direction = QStringLiteral("FORWARD");
    u.ratio_forward = 0;
    u.unit_index = assistUnits().size() + 1;
    assistUnits.update([&u](QList<Unit> &l) { l.append(u); });
    emit rebuild();
}

// A slot is open to change only if it is unused and lies above every used slot, since larger units
// build on smaller ones. If slot 1 (unit_index 2) has a bill, slot 0 (unit_index 1) is locked too;
// if only slot 0 has one, slot 1 stays open.
bool ChooseUnitViewLogic::_isEnableChange(int index) const
{
    const QList<Unit> &aux = assistUnits();
    if (index < 0 || index >= aux.size() || aux[index].has_bill == 1)
        return false;
    // Starts below any real index, so with no used slot an index of 0 or more passes.
    int64_t highestUsed = -1;
    for (const Unit &a : aux)
        if (a.has_bill == 1)
            highestUsed = std::max(highestUsed, a.unit_index);
    return aux[index].unit_index > highestUsed;
}

QString ChooseUnitViewLogic::lowerUnitName(int index) const
{
    if (index <= 0)
        return mainUnitName();
    return index - 1 < assistUnits().size() ? assistUnits()[index - 1].name : QString();
}

// _isEnableChange must come first: it rejects an index outside the list before the list is read
// with it. Both names are needed because the ratio relates the two units.
bool ChooseUnitViewLogic::isRatioEditable(int index) const
{
    return _isEnableChange(index) && !assistUnits()[index].name.isEmpty() && !lowerUnitName(index).isEmpty();
}

void ChooseUnitViewLogic::changeRatio(int index, const QString &text)
{
    // Whole numbers of up to four digits pass, and so does an empty field while the user is
    // retyping. Other text is dropped and the stored ratio stays.
    static const QRegularExpression wholeUpTo4(QStringLiteral("^[0-9]{0,4}$"));
    if (!isRatioEditable(index) || !wholeUpTo4.match(text).hasMatch())
        return;
    const double ratio = Check::checkDoubleValue(text.isEmpty() ? Json() : Json(text.toStdString()));
    assistUnits.update([&](QList<Unit> &l) {
        Unit slot = l[index];
        slot.ratio_forward = ratio;
        l[index] = slot;
    });
}

QString ChooseUnitViewLogic::ratioText(int index) const
{
    if (index < 0 || index >= assistUnits().size())
        return QString();
    return INumber::formatDoubleInvalidDigits(0, assistUnits()[index].ratio_forward);
}

void ChooseUnitViewLogic::deleteAssistUnit(int index)
{
    if (!_isEnableChange(index)) {
        unitToast(QStringLiteral("当前单位已经使用无法删除"));
        return;
    }
    FrameworkHooks::callHideKeyboard();
    // The deletion runs after a delay, in which the list may have shrunk, so the index is checked
    // again. When the last slot goes, multi-unit mode is switched off too.
    _later(kDeleteSlotDelayMs, [this, index] {
        if (index >= assistUnits().size())
            return;
        assistUnits.update([index](QList<Unit> &l) {
            l.removeAt(index);
            // With two slots at most one remains, and it becomes the first level above the main
            // unit. Deleting slot 0 thus turns the former unit_index 2 into 1.
            for (Unit &u : l)
                u.unit_index = 1;
        });
        if (assistUnits().isEmpty())
            isMultiUnit = false;
        emit rebuild();
    });
}

QString ChooseUnitViewLogic::slotTitle(int index) const
{
    if (assistUnits().size() == 2 && index == 0)
        return QStringLiteral("中单位");
    return QStringLiteral("大单位");
}

// onTap runs before the chooser closes. closeChooser gets a pointer to the caller's list, good
// only during the call, so a receiver must copy what it keeps.
void ChooseUnitViewLogic::finishWith(const QList<Unit> &result)
{
    if (onTap)
        onTap(result);
    if (closeChooser)
        closeChooser(&result);
}

// Searches the loaded pages for the main unit to return its full record. In single mode a main
// unit that is not loaded gives an empty list, not nullopt, and the chooser closes with null.
std::optional<QList<Unit>> ChooseUnitViewLogic::_saveUnit()
{
    FrameworkHooks::callHideKeyboard();
    auto loadedMain = [this]() -> std::optional<Unit> {
        for (const Unit &u : unitList())
            if (u.id == mainUnitId)
                return u;
        return std::nullopt;
    };
    if (!isMultiUnit()) {
        const std::optional<Unit> main = loadedMain();
        QList<Unit> result;
        if (main)
            result << *main;
        if (main && onTap)
            onTap(result);
        if (closeChooser)
            closeChooser(main && onTap ? &result : nullptr);
        return result;
    }
    if (mainUnitName().isEmpty()) {
        unitToast(QStringLiteral("请选择小单位"));
        return std::nullopt;
    }
    const QList<Unit> &aux = assistUnits();
    if (aux.isEmpty()) {
        unitToast(QStringLiteral("请选择多单位"));
        return std::nullopt;
    }
    for (int i = 0; i < aux.size(); ++i)
        if (aux[i].name.isEmpty()) {
            unitToast(QStringLiteral("请选择") + slotTitle(i));
            return std::nullopt;
        }
    for (int i = 0; i < aux.size(); ++i) {
        const double r = aux[i].ratio_forward;
        // Compared with a tolerance because the ratio is a double. A ratio of 0 is also what a new
        // or re-chosen slot starts with, so this catches slots never filled in.
        if (std::fabs(r) < 1e-7 || std::fabs(r - 1) < 1e-7) {
            unitToast(slotTitle(i) + QStringLiteral("的换算率不能为0或者1"));
            return std::nullopt;
        }
    }
    // If the main unit is not among the loaded pages, the record built from its id and name stands
    // in for it.
    const QList<Unit> result = QList<Unit>{loadedMain().value_or(setSoFarMainUnit())} + aux;
    finishWith(result);
    return result;
}
