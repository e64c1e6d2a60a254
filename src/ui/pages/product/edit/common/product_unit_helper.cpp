/*
 * Fills and changes the goods' unit list, whose first entry is the one a single choice or a
 * looked-up name replaces. A unit comes from the default of new goods, from the chooser, or from a
 * bare name resolved by findUnit. The unit list and the checker shown in the form are changed
 * together, and the SKU rows are rebuilt after a choice because they are made per unit. Replies
 * are dropped once the editor state is gone.
 */
#include "ui/pages/product/edit/common/product_unit_helper.h"

#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/product/edit/common/product_edit_state.h"

#include <QPointer>

Unit ProductUnitHelper::unitNamed(const QString &name)
{
    Unit u;
    u.name = name;
    return u;
}

void ProductUnitHelper::getUnitList(Operation operation)
{
    UnitRequest request;
    request.page_num = 1;
    request.page_size = 20;
    QPointer<ProductEditState> lp(logic);
    ProductApi::queryUnitList(logic, request, [lp, operation](BackCode, const QString &, const Json &result) {
        // Dismissed before the editor is checked, so the loading sign also goes away when the
        // editor was closed while the request ran.
        LoadingManager::dismiss();
        if (!lp)
            return;
        const UnitList units = UnitList::fromJson(Check::checkMapValue(result));
        // Judged when the reply arrives, not when the request is sent: a unit set in the meantime
        // is not overwritten by the default.
        if (units.list.isEmpty() || operation != Operation::add || !lp->goods().unit_list.isEmpty())
            return;
        // The first system unit of the page becomes the default; if there is none, the list stays
        // empty.
        for (const Unit &u : units.list) {
            if (u.is_sys == 1) {
                lp->goods().unit_list.append(u);
                lp->product.refresh();
                lp->toUpdate();
                return;
            }
        }
    });
}

void ProductUnitHelper::assembleUnitList()
{
    // A goods record always carries a unit list; nothing to make.
}

void ProductUnitHelper::chooseUnit(const QList<Unit> &units)
{
    // The list is stored before the SKU rebuild, which loops over it. The checker shows the first
    // unit; an empty choice leaves it blank.
    logic->goods().unit_list = units;
    FilterChecker checker;
    if (!units.isEmpty()) {
        checker.text = units.first().name;
        checker.id = units.first().id;
    }
    logic->unitChecker.set(checker);
    logic->assembleSpecUnitSkuListFromExist();
    logic->assemblePrcList();
    logic->product.refresh();
    logic->toUpdate();
}

void ProductUnitHelper::setFirstUnit(const Unit &unit)
{
    // Just the first entry is replaced, so auxiliary units behind it stay.
    QList<Unit> &units = logic->goods().unit_list;
    if (units.isEmpty())
        units.append(unit);
    else
        units.first() = unit;
}

void ProductUnitHelper::findUnit(std::function<void(bool ok)> done, const QString &name, Rx<FilterChecker> &checker, bool createNow)
{
    UnitRequest request;
    request.page_num = 1;
    request.page_size = 10;
    request.fuzzy_name = name;
    QPointer<ProductEditState> lp(logic);
    // Kept as a bare pointer until the reply, so the caller must pass a checker that lives at
    // least as long as the editor state.
    Rx<FilterChecker> *target = &checker;
    auto setChecker = [target](const QString &text, int64_t id) {
        FilterChecker c;
        c.text = text;
        c.id = id;
        target->set(c);
    };
    // A failed lookup changes nothing; a save waiting on it runs out of time.
    ProductApi::queryUnitList(
        logic, request,
        [this, lp, done, name, createNow, setChecker](BackCode, const QString &, const Json &result) {
            if (!lp)
                return;
            MineLogUtil::log(QStringLiteral("查询单位：") + QString::fromStdString(result.dump()));
            const UnitList units = UnitList::fromJson(Check::checkMapValue(result));
            // Creation needs an empty result as well as createNow. If the search for 箱 finds just
            // 大箱, nothing is created and the name goes on below with id 0.
            if (units.list.isEmpty() && createNow) {
                ProductApi::createUnit(
                    lp.data(), name,
                    [done](BackCode, const QString &msg) {
                        IToast::showToast(msg);
                        if (done)
                            done(true);
                    },
                    [this, lp, done, setChecker](BackCode, const QString &, const Json &created) {
                        if (!lp)
                            return;
                        const Json &unit = Check::checkMapValue(created);
                        setChecker(Check::checkStringValue(unit.value("name", Json())), Check::checkIntValue(unit.value("id", Json())));
                        setFirstUnit(Unit::fromJson(unit));
                        lp->product.refresh();
                        lp->toUpdate();
                        if (done)
                            done(true);
                    });
                return;
            }
            // The search is fuzzy, so the name is compared again here: of 大箱 and 箱, a search for 箱
            // takes the second.
            auto exact = std::find_if(units.list.cbegin(), units.list.cend(), [&name](const Unit &u) { return u.name == name; });
            if (exact != units.list.cend()) {
                setChecker(exact->name, exact->id);
                setFirstUnit(*exact);
            } else {
                // Id 0 with a name marks a unit not yet in the cloud; the form shows it as new.
                setChecker(name, 0);
                setFirstUnit(unitNamed(name));
            }
            if (done)
                done(true);
        });
}
