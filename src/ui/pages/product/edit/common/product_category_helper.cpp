/*
 * Keeps the goods' category id and name and the form's category checker in step, whether the
 * category comes from the default, a choice or a bare name. The look-ups request the category list
 * and write to the goods only if the editor still exists when the reply arrives. A name that finds
 * no id is either created in the cloud at once or kept with id 0, which marks it for creation when
 * new goods are saved.
 */
#include "ui/pages/product/edit/common/product_category_helper.h"

#include "api_center/api/category_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/product/edit/common/product_edit_state.h"

#include <QPointer>

namespace {

// A reply without "types" gives an empty list and entries that are not objects are skipped, so
// callers can loop over the result directly.
QList<ICategoryPtr> categoryRoots(const Json &result)
{
    QList<ICategoryPtr> out;
    const Json &map = Check::checkMapValue(result);
    for (const Json &t : Check::checkListValue(map.value("types", Json::array())))
        if (t.is_object())
            out.append(ICategory::fromJson(t));
    return out;
}

} // namespace

// Writes the record to be saved and the checker together so they cannot differ. It does not
// rebuild the views; callers follow it with toUpdate().
void ProductCategoryHelper::setCategory(int64_t id, const QString &name)
{
    logic->goods().base.product_type_id = id;
    logic->goods().base.product_type_name = name;
    FilterChecker c;
    c.text = name;
    c.id = id;
    logic->categoryChecker.set(c);
}

void ProductCategoryHelper::getCategoryList()
{
    QPointer<ProductEditState> lp(logic);
    CategoryApi::queryProductType(logic, [this, lp](BackCode, const QString &, const Json &result) {
        if (!lp)
            return;
        MineLogUtil::log(QStringLiteral("获取所有分类：") + QString::fromStdString(result.dump()));
        // Only new goods get a default; goods being modified keep the category they were loaded
        // with.
        if (lp->operation != Operation::add)
            return;
        for (const ICategoryPtr &c : categoryRoots(result)) {
            if (c->name == QStringLiteral("未分类")) {
                lp->currentCategory = c;
                setCategory(c->id, c->name);
                lp->toUpdate();
                return;
            }
        }
    });
}

void ProductCategoryHelper::chooseCategory(const ICategoryPtr &category)
{
    if (!category)
        return;
    setCategory(category->id, category->name);
    logic->toUpdate();
}

void ProductCategoryHelper::findCategory(bool createNow, std::function<void(bool ok)> done, const QString &name)
{
    QPointer<ProductEditState> lp(logic);
    CategoryApi::queryProductType(
        logic,
        [this, lp, createNow, done, name](BackCode, const QString &, const Json &result) {
            if (!lp)
                return;
            MineLogUtil::log(QStringLiteral("获取所有分类：") + QString::fromStdString(result.dump()));
            if (lp->operation == Operation::add) {
                for (const ICategoryPtr &c : categoryRoots(result)) {
                    if (c->name == name) {
                        setCategory(c->id, c->name);
                        lp->toUpdate();
                        break;
                    }
                }
            }
            const Base &b = lp->goods().base;
            // Nothing is left to do when the goods already hold this name with an id. If they hold
            // another category and the list had no match, the names differ and the new name is
            // still taken over.
            if (b.product_type_name != name || b.product_type_id == 0) {
                if (createNow) {
                    CategoryApi::createProductType(
                        lp.data(), name, 0,
                        [done](BackCode, const QString &msg) {
                            IToast::showToast(msg);
                            if (done)
                                done(true);
                        },
                        [this, lp, done, name](BackCode, const QString &, const Json &created) {
                            if (!lp)
                                return;
                            setCategory(Check::checkIntValue(Check::checkMapValue(created).value("id", Json())), name);
                            lp->toUpdate();
                            if (done)
                                done(true);
                        });
                    return;
                }
                // Id 0 with a name means "not created yet"; checkCategoryAndUnit looks for exactly
                // this pair before an add.
                setCategory(0, name);
                lp->toUpdate();
            }
            if (done)
                done(true);
        },
        // A failed lookup changes nothing; a save waiting on it runs out of time.
        nullptr);
}
