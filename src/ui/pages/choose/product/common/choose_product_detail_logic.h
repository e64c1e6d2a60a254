#pragma once
// The controller behind the line pop-ups (attribute and unit, weighing): it fits out a private
// copy of one bill line (attribute values, unit, price, discount, amount, quantity or weight,
// or a stocktake's counted quantity) and never touches a cart; the screen hands the copy back.
#include "api_center/model/bill/pdd.h"
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/product/product_detail.h"
#include "common/enum/shared_enums.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/pages/shared/bill_common_dispatcher.h"

#include <array>
#include <optional>

class ChooseProductLogic;

// Which of price, discount or amount the user edited.
enum class ChangeType { prc, disc, amt };
ORVANE_ENUM_NAMES(ChangeType, "prc", "disc", "amt");

class ChooseProductDetailLogic : public BaseController {
    Q_OBJECT
public:
    explicit ChooseProductDetailLogic(QObject *parent = nullptr);
    ~ChooseProductDetailLogic() override;

    BillType billType = BillType::sale;
    const Operation operation = Operation::add;
    BillCommonDispatcher billDispatcher;
    SaleItem saleItem{};
    PddItem pddItem{};
    ProductDetail productDetail{};
    Rx<bool> isBalanceReady{false};

    // Loading, in this order.
    void setBillType(BillType type) { billType = type; }
    void receiveProductDetail(const ProductDetail &detail);
    void receiveItem(const std::optional<SaleItem> &line = std::nullopt);
    void receiveItem(const PddItem &line);
    // A scanned code named this SKU: the new line takes its attribute values and unit.
    void presetSku(int64_t productSkuId);
    void initWeightInstance();

    // Changes.
    void selectSpec(const SpecDetail &value, int groupIndex);
    void toChangeUnit(const Unit &unit);
    void toChangeQty(OperationType operationType, std::optional<double> qty = std::nullopt);
    void toChangeActualQty(OperationType operationType, std::optional<double> qty = std::nullopt);
    void toChangePrice(ChangeType change, double value);
    void connectBalance();
    // The weight field took the focus: typed weights win over the scale from now on.
    void setModifyWeight(bool modifying) { saleItem.is_modify_weight = modifying; }
    // One scale reading in the line's unit.
    void onWeightReading(double weight);

    // Completion.
    void completeItem();
    void setPriceDetailForSaleItem(SaleItem &line, const QList<PrcItem> &prices) const;
    // False, with a toast, when the chosen attribute values name no SKU of the goods: the line
    // would sell SKU 0, or on an edited line the SKU of the values chosen before, under the new
    // values' names.
    bool checkCombination() const;
    // The confirmation of the pop-ups with a scale: the typed-weight mark goes, then checkItem.
    bool confirmItem();
    // Finishes the line and lets the chooser check it; false (with the reason as a toast) keeps
    // the pop-up open.
    bool checkItem();

    // Values for display.
    bool isWeighing() const;
    bool isWeightProduct() const;
    double stockNum() const;
    double retailPrice() const;
    double vipPrice() const;
    QString specName() const;
    QString barCode() const;
    std::array<int64_t, 3> detailIds() const;
    bool isDiscActivity() const;
    bool isFullDiscActivity() const;
    ChooseProductLogic *chooseProductLogic() const;

    void viewWillAppear() override;

private:
    bool isPdd() const { return billType == BillType::pdd; }
    bool isPurBill() const { return billType == BillType::pur || billType == BillType::purReturn; }
    bool isSale() const { return billType == BillType::sale; }
    bool isMemberPriced() const;
    void _initItem();
    void _assembleSaleItem();
    void _setInitSpec();
    void _setInitSpecPdd();
    void _setPddItemQty();
    void _setItemPrice();
    void _setCurStock();
    void _syncItemData();
    QString _getPriceKey() const;
    double _getPriceByLevel(const PrcItem &row, const QString &key) const;
    PrcItem _priceRow() const;
    const SpecUnitSkuItem *_matchingSku(bool withUnit) const;
    void _recalculate();
};
