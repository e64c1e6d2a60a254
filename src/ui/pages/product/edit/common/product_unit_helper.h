#pragma once
// The goods' units in the editor: the default unit of new goods, the unit chooser's choice, and
// a unit given only by name (looked up, created or left to be created on saving).
#include "api_center/model/product/unit.h"
#include "common/enum/shared_enums.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"

#include <functional>

class ProductEditState;

class ProductUnitHelper {
public:
    explicit ProductUnitHelper(ProductEditState *logic) : logic(logic) {}
    ProductEditState *logic;

    // A unit made locally from a name (id 0: created when the goods are saved).
    static Unit unitNamed(const QString &name);

    void getUnitList(Operation operation);
    void assembleUnitList();
    void chooseUnit(const QList<Unit> &units);
    // done runs on every outcome; false when the look-up itself failed (its message shown).
    void findUnit(std::function<void(bool ok)> done, const QString &name, Rx<FilterChecker> &checker, bool createNow = true);

private:
    void setFirstUnit(const Unit &unit);
};
