#include "ui/pages/choose/product/common/choose_product_helper.h"

#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

QSet<BillType> ChooseProductHelper::_putTags;
NormalProductsCallback ChooseProductHelper::saleProductsCallback;
NormalProductsCallback ChooseProductHelper::purProductsCallback;
PddProductsCallback ChooseProductHelper::pddProductsCallback;
ChooseProductHelper::OpenProductAddPage ChooseProductHelper::openProductAddPage;

namespace {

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

ChooseProductLogic *ChooseProductHelper::putChooseProductLogic(BillType type)
{
    const QString tag = tagOf(type);
    ChooseProductLogic *logic = nullptr;
    if (DI::isRegistered<ChooseProductLogic>(tag)) {
        logic = DI::find<ChooseProductLogic>(tag);
    } else {
        auto *made = new ChooseProductLogic(type);
        if (openProductAddPage)
            made->openProductAddPage = openProductAddPage;
        logic = DI::put(made, tag);
    }
    _putTags.insert(type);
    return logic;
}

ChooseProductLogic *ChooseProductHelper::findChooseProductLogic(BillType type)
{
    const QString tag = tagOf(type);
    return DI::isRegistered<ChooseProductLogic>(tag) ? DI::find<ChooseProductLogic>(tag) : nullptr;
}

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

void ChooseProductHelper::refreshAllLogicsProduct()
{
    for (BillType t : _tags()) {
        if (ChooseProductLogic *logic = findChooseProductLogic(t)) {
            MineLogUtil::log(QStringLiteral("已找到logic: ") + tagOf(t));
            logic->onRefresh();
        } else {
            MineLogUtil::log(QStringLiteral("未找到logic: ") + tagOf(t));
        }
    }
}

void ChooseProductHelper::refreshAllLogicsCategory()
{
    for (BillType t : _tags()) {
        if (ChooseProductLogic *logic = findChooseProductLogic(t)) {
            MineLogUtil::log(QStringLiteral("已找到logic: ") + tagOf(t));
            logic->_loadCategories();
        } else {
            MineLogUtil::log(QStringLiteral("未找到logic: ") + tagOf(t));
        }
    }
}

void ChooseProductHelper::resetForTest()
{
    _putTags.clear();
    saleProductsCallback = nullptr;
    purProductsCallback = nullptr;
    pddProductsCallback = nullptr;
}
