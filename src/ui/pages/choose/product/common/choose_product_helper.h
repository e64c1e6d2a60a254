#pragma once
// The goods choosers, one per bill type (tag = the bill type's name), and the cart callbacks
// through which a chooser hands its cart to the editor of the bill.
#include "api_center/model/bill/pdd.h"
#include "api_center/model/bill/sale_item.h"
#include "common/enum/shared_enums.h"

#include <QSet>
#include <functional>

class ChooseProductLogic;
struct ProductDetail;

using NormalProductsCallback = std::function<void(const QList<SaleItem> &cart, const SaleItem &touched)>;
using PddProductsCallback = std::function<void(const QList<PddItem> &cart, const PddItem &touched)>;

class ChooseProductHelper {
public:
    static QString tagOf(BillType type);
    // An already registered chooser stays, with its cart. These two and the refreshes below
    // are defined in choose_product_logic.cpp.
    static ChooseProductLogic *putChooseProductLogic(BillType type);
    static ChooseProductLogic *findChooseProductLogic(BillType type);
    static void removeTag(BillType type);
    static QSet<BillType> _tags();

    static void acceptNormalProductsCallback(BillType type, NormalProductsCallback callback);
    static void sendNormalProductsCallback(BillType type, const SaleItem &touched, const QList<SaleItem> &cart);
    static void sendPddProductsCallback(const PddItem &touched, const QList<PddItem> &cart);
    static PddProductsCallback pddProductsCallback;

    // Opens the goods editor for a chooser's "新增商品" and answers with the saved goods' id; the
    // editor's pages install it, and every chooser made here from then on takes it.
    using OpenProductAddPage = std::function<void(const ProductDetail &, std::function<void(int64_t id)>)>;
    static OpenProductAddPage openProductAddPage;
    // The cashier's phone checkout, which the sale chooser's confirm opens; the cashier installs it.
    static std::function<void()> gotoCashierSurePage;

    static void refreshAllLogicsProduct();
    static void refreshAllLogicsCategory();

    // Forgets every tag and callback (tests start from a fresh process state).
    static void resetForTest();

private:
    static QSet<BillType> _putTags;
    static NormalProductsCallback saleProductsCallback;
    static NormalProductsCallback purProductsCallback;
};
