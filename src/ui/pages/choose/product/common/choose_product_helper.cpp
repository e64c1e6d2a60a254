/*
 * Holds one process-wide set of slots through which choosers and bill editors meet without knowing
 * each other. An editor puts in a callback by bill type, and a chooser's send looks the slot up
 * again by its own type and calls it with the cart and the touched line. Sale and sale return
 * share one slot and purchase and purchase return another, so accepting a callback replaces that
 * of the sibling type too. Stocktake lines go through a slot of their own.
 */
#include "ui/pages/choose/product/common/choose_product_helper.h"

#include "common/utils/mine_log_util.h"

QSet<BillType> ChooseProductHelper::_putTags;
NormalProductsCallback ChooseProductHelper::saleProductsCallback;
NormalProductsCallback ChooseProductHelper::purProductsCallback;
PddProductsCallback ChooseProductHelper::pddProductsCallback;
ChooseProductHelper::OpenProductAddPage ChooseProductHelper::openProductAddPage;
std::function<void()> ChooseProductHelper::gotoCashierSurePage;

namespace {

// Null for a type outside these four; both callers test it, so such a type is logged and otherwise
// ignored.
NormalProductsCallback *chooseHelperSlot(BillType type, NormalProductsCallback &sale, NormalProductsCallback &pur)
{
    switch (type) {
    case BillType::pur:
    case BillType::purReturn:
        return &pur;
    case BillType::sale:
    case BillType::saleReturn:
        return &sale;
    default:
        MineLogUtil::log(QStringLiteral("还没有实现的单据，请确认"));
        return nullptr;
    }
}

} // namespace

QString ChooseProductHelper::tagOf(BillType type) { return enumName(type); }

void ChooseProductHelper::removeTag(BillType type) { _putTags.remove(type); }

QSet<BillType> ChooseProductHelper::_tags() { return _putTags; }

void ChooseProductHelper::acceptNormalProductsCallback(BillType type, NormalProductsCallback callback)
{
    if (NormalProductsCallback *slot = chooseHelperSlot(type, saleProductsCallback, purProductsCallback))
        *slot = std::move(callback);
}

void ChooseProductHelper::sendNormalProductsCallback(BillType type, const SaleItem &touched, const QList<SaleItem> &cart)
{
    NormalProductsCallback *slot = chooseHelperSlot(type, saleProductsCallback, purProductsCallback);
    if (slot && *slot)
        (*slot)(cart, touched);
}

void ChooseProductHelper::sendPddProductsCallback(const PddItem &touched, const QList<PddItem> &cart)
{
    if (pddProductsCallback)
        pddProductsCallback(cart, touched);
}

void ChooseProductHelper::resetForTest()
{
    _putTags.clear();
    saleProductsCallback = nullptr;
    purProductsCallback = nullptr;
    pddProductsCallback = nullptr;
}
