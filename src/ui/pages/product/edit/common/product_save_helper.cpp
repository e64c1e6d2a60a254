/*
 * Checks the edited goods, writes the form's state into the goods record and sends it to be
 * created or updated. An add runs validate, then checkCategoryAndUnit, which waits for a category
 * or unit known only by name, then toSaveData and the request; a modification goes from validate
 * straight to toSaveData. isSaving spans the request, so a second tap sends nothing, and either
 * reply clears it. After success the other screens are told to refresh, and the editor is popped
 * or the new id is passed to a callback.
 */
#include "ui/pages/product/edit/common/product_save_helper.h"

#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/pages/product/edit/common/product_edit_state.h"
#include "ui/pages/product/edit/common/product_price_helper.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

constexpr int64_t kSeePurchasePrice = 216;

// Controllers of the goods list and detail are defined by their own screens; they are reached
// by class name while registered.
void invokeOnRegistered(const char *className, const char *method)
{
    // Class and method are found by name at run time, so renaming either one breaks the call
    // without a compile error. With no instance registered nothing happens.
    for (QObject *o : DI::instancesOfClass(QString::fromLatin1(className)))
        QMetaObject::invokeMethod(o, method);
}

} // namespace

// Stops at the first problem, shows it as a toast and returns false. It is more than a check: it
// also syncs the price rows and evens them out for clothing, so it has to run before toSaveData.
bool ProductSaveHelper::validate()
{
    ProductDetail &g = logic->goods();
    if (g.base.name.isEmpty()) {
        IToast::showToast(QStringLiteral("请输入商品名称"));
        return false;
    }
    // The checks below read the goods' own rows, which must first match what the screens edited.
    logic->syncPrcList();
    if (UserStorage::isClothingShoes() && !g.prc_list.isEmpty()) {
        // A copy, so the loop does not read from the list it is writing to.
        const PrcItem first = g.prc_list.first();
        for (PrcItem &p : g.prc_list) {
            p.pur_prc = first.pur_prc;
            p.custom_prc1 = first.custom_prc1;
            p.custom_prc2 = first.custom_prc2;
            p.custom_prc3 = first.custom_prc3;
            p.custom_prc4 = first.custom_prc4;
            p.custom_prc5 = first.custom_prc5;
            p.custom_prc6 = first.custom_prc6;
            p.custom_prc7 = first.custom_prc7;
            p.custom_prc8 = first.custom_prc8;
            p.custom_prc9 = first.custom_prc9;
            p.custom_prc10 = first.custom_prc10;
        }
        // Mirrors the evened-out prices back, so the screens and the member price check below see
        // the same rows.
        logic->currentPrcList.set(g.prc_list);
    }
    // Initial stock needs a purchase price, but it is demanded only of users who hold this
    // permission.
    if (AuthStorage::common(kSeePurchasePrice)) {
        for (const StockListItem &s : g.stock_list) {
            if (ProductPriceHelper::isZero(s.init_stock))
                continue;
            // Only a missing row or an absent price stops the save; an entered purchase price of 0
            // passes.
            auto row = std::find_if(g.prc_list.cbegin(), g.prc_list.cend(), [&s](const PrcItem &p) { return product_edit::sameSpecUnit(p, s); });
            if (row == g.prc_list.cend() || !row->pur_prc) {
                IToast::showToast(QStringLiteral("请输入进货价"));
                return false;
            }
        }
    }
    // An absent member price is fine, an explicit 0 is not. Loaded records had their zeros cleared
    // in receiveProductDetail.
    for (const PrcItem &p : logic->currentPrcList.value()) {
        if (p.custom_prc2 && ProductPriceHelper::isZero(*p.custom_prc2)) {
            IToast::showToast(QStringLiteral("会员价不能为 0"));
            return false;
        }
    }
    return true;
}

// Works on the live goods, not on a copy, so attributes removed here are gone from the editor as
// well, even if the request then fails. The returned reference is to that same record.
ProductDetail &ProductSaveHelper::toSaveData()
{
    ProductDetail &g = logic->goods();
    g.spec_list.removeIf([](const SpecItem &s) { return s.spec_details.isEmpty(); });
    const QStringList &pictures = logic->pictureList.value();
    QString *pictureSlots[] = {&g.base.picture1, &g.base.picture2, &g.base.picture3, &g.base.picture4, &g.base.picture5};
    // All five slots are written: with two pictures, slots three to five are emptied, so removed
    // pictures do not linger. Pictures past the fifth are not saved.
    for (int i = 0; i < 5; ++i)
        *pictureSlots[i] = i < pictures.size() ? pictures.at(i) : QString();
    g.base.bar_code = logic->barcode.value();
    if (logic->operation == Operation::add) {
        // The initial stock is bought at the purchase price of the first price row.
        const std::optional<double> price = g.prc_list.isEmpty() ? std::nullopt : g.prc_list.first().pur_prc;
        for (StockListItem &s : g.stock_list)
            s.init_prc = price;
    }
    // Goods with attributes or several units carry their codes on the SKU rows, so the own barcode
    // is cleared. This has to follow the removal of empty attributes above, or an attribute
    // without values would count.
    if (!g.spec_list.isEmpty() || g.unit_list.size() >= 2)
        g.base.bar_code.clear();
    return g;
}

// Runs a step against a timer and calls done once, with whichever ends first. A timeout does not
// cancel the step: a late reply no longer reaches done, but may still change the goods.
void ProductSaveHelper::waitStep(const QString &timeoutText, const std::function<void(std::function<void(bool)>)> &step,
                                 std::function<void(bool ok)> done)
{
    // Shared by the timer and the step's callback, both of which can outlive this call.
    auto settled = std::make_shared<bool>(false);
    auto finish = [settled, done, timeoutText](bool ok, bool timedOut) {
        if (*settled)
            return;
        *settled = true;
        // An abandoned save says nothing: the form stays as it was for another try.
        if (timedOut)
            MineLogUtil::log(QStringLiteral("创建分类和单位时出错: ") + timeoutText);
        done(ok && !timedOut);
    };
    // Started before the step, which may answer at once; the timer then finds the flag set and
    // does nothing. Without a scope there is no time limit.
    if (QObject *scope = logic->callScope())
        QTimer::singleShot(kWaitMs, scope, [finish] { finish(false, true); });
    step([finish](bool ok) { finish(ok, false); });
}

// Resolves the unit first and then the category, one after the other, and gives done a single
// outcome. A failed unit step ends the chain before the category is tried.
void ProductSaveHelper::checkCategoryAndUnit(std::function<void(bool ok)> done)
{
    QPointer<ProductEditState> lp(logic);
    auto categoryStep = [this, lp, done](bool ok) {
        if (!lp)
            return;
        if (!ok) {
            done(false);
            return;
        }
        const Base &b = lp->goods().base;
        // Only a name with id 0 needs work. An empty name means no category was chosen, and a
        // nonzero id is already known to the cloud.
        if (b.product_type_name.isEmpty() || b.product_type_id != 0) {
            done(true);
            return;
        }
        const QString name = b.product_type_name;
        waitStep(QStringLiteral("分类处理超时"), [lp, name](std::function<void(bool)> stepDone) {
            lp->findCategory(true, stepDone, name);
        }, done);
    };
    const QList<Unit> &units = logic->goods().unit_list;
    // Only the first unit is looked at; with no units, no name or a known id, the category step
    // follows directly.
    if (units.isEmpty() || units.first().name.isEmpty() || units.first().id != 0) {
        categoryStep(true);
        return;
    }
    const QString name = units.first().name;
    waitStep(QStringLiteral("单位处理超时"), [lp, name](std::function<void(bool)> stepDone) {
        lp->findUnit(stepDone, name, true);
    }, categoryStep);
}

// Goods that fail validation go no further, and finish is not called for them or for a failed
// create.
void ProductSaveHelper::toAdd(std::function<void(int64_t id)> finish)
{
    if (!validate())
        return;
    AppGuideHelper &guide = IGuideHelper();
    if (guide.guideType == GuideType::product) {
        guide.checkOneTaskFinish([](bool finished) {
            if (finished)
                return;
            GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padCreateItemTutorialComplete);
            IGuideHelper().finishBeginnerTasks({GuideType::product});
        });
    }
    QPointer<ProductEditState> lp(logic);
    checkCategoryAndUnit([this, lp, finish](bool ok) {
        if (!lp)
            return;
        if (!ok)
            return;
        // Taken only now, so the record includes the ids that the category and unit steps have
        // just filled in.
        const ProductDetail &record = toSaveData();
        // One goods record per save: a tap while the create is under way sends nothing.
        if (isSaving.value())
            return;
        isSaving.set(true);
        ProductApi::createProduct(
            lp.data(), record,
            [this, lp](BackCode, const QString &msg) {
                isSaving.set(false);
                IToast::showToast(msg);
            },
            [this, lp, finish](BackCode, const QString &, const Json &result) {
                isSaving.set(false);
                MineLogUtil::log(QStringLiteral("保存商品：") + QString::fromStdString(result.dump()));
                afterAdd(Check::checkIntValue(Check::checkMapValue(result).value("id", Json())), finish);
            });
    });
}

void ProductSaveHelper::afterAdd(int64_t id, const std::function<void(int64_t)> &finish)
{
    IToast::showToast(QStringLiteral("新增成功"));
    // The cashier's page gets the id through the pop arguments of its nested navigator. The
    // cashier's search gets it through finish and nothing is popped here. Other origins just go
    // back one page.
    switch (logic->fromWhere) {
    case FromWhere::cashierView:
        IRouter::pop(PopArguments::make(std::make_shared<ProductAddViewCallback>(FromWhere::cashierView, id)), NestNavID::goldenDivide);
        break;
    case FromWhere::cashierFromSearchAdd:
        if (finish)
            finish(id);
        break;
    default:
        IRouter::pop();
        break;
    }
    // The goods chooser is only marked and the goods list is told to refresh right away.
    BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
    invokeOnRegistered("ProductListLogic", "onRefresh");
}

void ProductSaveHelper::toSave()
{
    if (!validate())
        return;
    const ProductDetail &record = toSaveData();
    if (isSaving.value())
        return;
    isSaving.set(true);
    QPointer<ProductEditState> lp(logic);
    ProductApi::updateProduct(
        logic, record,
        [this, lp](BackCode, const QString &msg) {
            isSaving.set(false);
            IToast::showToast(msg);
        },
        [this, lp](BackCode, const QString &msg, const Json &) {
            isSaving.set(false);
            // The other screens are updated before the pop, while the editor and its goods can
            // still be read. The editor is checked again before the pop because afterSave calls
            // into other code.
            if (lp)
                afterSave();
            IToast::showToast(msg);
            if (lp)
                IRouter::pop(PopArguments::make(), lp->savedPopNavigator);
        });
}

void ProductSaveHelper::afterSave()
{
    const int64_t id = logic->goods().base.id;
    // The cashier may not be open, so it is looked up only when registered.
    if (DI::isRegistered<CashierLogic>())
        DI::find<CashierLogic>()->refreshSaleItems(id);
    invokeOnRegistered("ProductListLogic", "onRefresh");
    BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
    if (const auto &saved = logic->ports().goodsSaved)
        saved();
    // The pointer clears itself when the detail controller is destroyed, so a closed detail page
    // is skipped.
    if (logic->detailViewLogic)
        logic->detailViewLogic->queryProductDetailRaw();
}
