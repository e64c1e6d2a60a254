#pragma once
// The unit chooser's controller: the merchant's units page by page with search, creating,
// renaming and deleting them, and composing one unit or a multi-unit set (a small unit and at
// most two larger ones, each with a whole-number ratio to the unit below it).
#include "api_center/api/api_call.h"
#include "api_center/model/product/unit.h"
#include "router/router_arguments.h"
#include "ui/base/base_list_controller.h"

#include <functional>

// The chooser's argument.
class ChooseUnitSend : public IParams {
public:
    bool isSelect = false;
    bool isShowManage = false;
    std::function<void(const QList<Unit> &)> onTap;
    QList<Unit> currentUnit;
    bool isOnlyChooseUnit = false;
    bool isShowMultipleUnit = false;
    QList<Unit> selectedUnits;

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("ChooseUnitSend"); }
};

class ChooseUnitViewLogic : public BaseListController<Unit> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kDeleteSlotDelayMs = 200;
    static const QString kNestedTag; // "choose_unit_view_logic_choose_unit"

    explicit ChooseUnitViewLogic(QObject *parent = nullptr);

    Rx<QList<Unit>> &unitList = items;
    Rx<QList<Unit>> currentUnits;
    Rx<bool> isEditing{false};
    Rx<bool> isMultiUnit{false};
    Rx<QString> mainUnitName;
    int64_t mainUnitId = 0;
    Rx<QList<Unit>> assistUnits;
    Rx<QString> searchText;

    // What the caller asked for (set from its ChooseUnitSend before the list shows).
    std::function<void(const QList<Unit> &)> onTap;
    bool isOnlyChooseUnit = false;
    bool isShowMultipleUnit = false;
    QList<Unit> selectedUnits;

    // Set by the screen: opens a nested chooser; closes this chooser (result: the units chosen, or null).
    std::function<void(std::shared_ptr<ChooseUnitSend>)> openNestedChooser;
    std::function<void(const QList<Unit> *result)> closeChooser;

    void takeSend(const ChooseUnitSend &send);

    void initConstant() override;
    void loadStarting() override;
    void loadData(const ListTicket &ticket) override;
    void receiveData(const QList<Unit> &units);
    // Every edit of the search field; the list reloads 300 ms after typing pauses.
    void onSearchChanged(const QString &text);

    void toCreateUnit(const QString &name, std::function<void(const Unit &)> finish = {});
    void updateUnit(int64_t id, const QString &name);
    void deleteUnit(int64_t id);

    // A tap on a row: in a nested chooser a unit of the set is refused; otherwise the unit is
    // the result at once.
    void tapUnit(const Unit &unit);
    // Hands the result to onTap and closes the chooser.
    void finishWith(const QList<Unit> &result);
    bool isUnitInSet(const Unit &unit) const;

    QList<Unit> getSelectUnits() const;
    void chooseMainUnit();
    void chooseOtherUnit(int index);
    void applyMainUnitChoice(const QList<Unit> &picked);
    void applyOtherUnitChoice(int index, const QList<Unit> &picked);

    bool isMultiSwitchShown() const;
    bool isMultiSwitchLocked() const;
    void switchMultiUnit(bool on);
    void addAssistUnit();
    bool _isEnableChange(int index) const;
    bool isRatioEditable(int index) const;
    void changeRatio(int index, const QString &text);
    QString ratioText(int index) const;
    // The name of the level below slot index (the main unit for slot 0).
    QString lowerUnitName(int index) const;
    void deleteAssistUnit(int index);
    QString slotTitle(int index) const;
    static QString mainSlotTitle() { return QStringLiteral("小单位"); }

    // Confirm: gives the result handed to onTap, none when a check refused it.
    std::optional<QList<Unit>> _saveUnit();

private:
    bool _isUnitExist(const QString &name, int slot) const;
    Unit setSoFarMainUnit() const;
};
