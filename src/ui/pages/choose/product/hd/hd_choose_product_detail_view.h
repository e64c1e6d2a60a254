#pragma once
// The desktop pop-up in which one product's attribute values, unit, price, discount, quantity
// or weight (on a stocktake the counted quantity) are chosen before the line goes into a cart.
// It shows the working line of its ChooseProductDetailLogic and passes every edit to it.
// Also the unit switch control, a segmented row of the product's units.
#include "api_center/model/bill/pdd.h"
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/company/company.h"
#include "api_center/model/product/product_detail.h"
#include "common/utils/i_hotkey.h"
#include "ui/pages/choose/product/common/choose_product_detail_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <variant>

class ChooseActivityBadge;
class ICustomButton;
class IAddSubTextField;
class INumberTextField;
class QLabel;
class QVBoxLayout;
class Route;

using ChooseLine = std::variant<SaleItem, PddItem>;
using ChooseLineCallback = std::function<void(const ChooseLine &line, Operation operation)>;

class UnitSwitchCell : public QWidget {
    Q_OBJECT
public:
    UnitSwitchCell(int64_t unitIndex, const QList<Unit> &units, std::function<void(const Unit &)> onTap, QWidget *parent = nullptr);

    // "箱（12个）" for an auxiliary unit whose lower unit is known, else the name alone.
    static QString labelOf(const Unit &unit, const QList<Unit> &units);
    const QList<ICustomButton *> &buttons() const { return _buttons; }
    int64_t currentIndex() const { return _current; }
    void tap(int position);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void _build();
    void _place();

    int64_t _current;
    QList<Unit> _units;
    std::function<void(const Unit &)> _onTap;
    QList<ICustomButton *> _buttons;
};

struct HDChooseProductDetailShowArgs {
    std::function<void()> onCancel;
    Operation operation = Operation::add;
    std::optional<SaleItem> saleItem;
    std::optional<PddItem> pddItem;
    // Runs whenever the pop-up has closed, by any way (the chooser clears its busy mark here).
    std::function<void()> onClosed;
};

class HDChooseProductDetailView : public QWidget {
    Q_OBJECT
public:
    HDChooseProductDetailView(ChooseProductDetailLogic *logic, Operation operation, bool showPrice, ChooseLineCallback callback,
                              std::function<void()> onCancel, QWidget *parent = nullptr);
    ~HDChooseProductDetailView() override;

    static Route *show(BillType billType, const Company &company, ChooseLineCallback callback, const ProductDetail &productDetail,
                       HDChooseProductDetailShowArgs args = {});
    // The editor over a line of a sale's cart; edited gets the line as the clerk changed it.
    static void editSaleLine(const Company &customer, const ProductDetail &productDetail, const SaleItem &line,
                             std::function<void(const SaleItem &)> edited);

    ChooseProductDetailLogic *logic() const { return _logic; }
    void confirm();
    void cancel();
    void handleHotkey(Hotkey hotkey);
    void close();

    // What the clerk sees, for the screens' tests.
    QString titleText() const;
    QString infoText() const; // header lines joined by "\n"
    QList<ICustomButton *> specChips(int group) const;
    UnitSwitchCell *unitSwitch() const { return _unitSwitch; }
    INumberTextField *weightField() const { return _weight; }
    INumberTextField *priceField() const { return _price; }
    INumberTextField *discField() const { return _disc; }
    INumberTextField *amountField() const { return _amount; }
    IAddSubTextField *qtyStepper() const { return _qty; }
    IAddSubTextField *actualStepper() const { return _actual; }
    QWidget *weightBlock() const { return _weightBlock; }
    QWidget *qtyBlock() const { return _qtyBlock; }
    QWidget *priceBlock() const { return _priceBlock; }
    QLabel *stockTip() const { return _stockTip; }
    QWidget *connectLink() const { return _connect; }
    QLabel *scaleIcon() const { return _scaleIcon; }
    QLabel *activityBadge() const;

private:
    void _buildSpecs(QVBoxLayout *into);
    void _refresh();
    void _buildChips();

    QPointer<ChooseProductDetailLogic> _logic;
    Operation _operation;
    bool _showPrice;
    ChooseLineCallback _callback;
    std::function<void()> _onCancel;
    QLabel *_title = nullptr;
    ChooseActivityBadge *_badge = nullptr;
    QLabel *_scaleIcon = nullptr;
    QLabel *_name = nullptr;
    QLabel *_barCode = nullptr;
    QLabel *_spec = nullptr;
    QLabel *_stock = nullptr;
    QLabel *_priceLine = nullptr;
    QWidget *_unitBox = nullptr;
    UnitSwitchCell *_unitSwitch = nullptr;
    QList<QWidget *> _chipRows;
    QList<QList<ICustomButton *>> _chips;
    QWidget *_weightBlock = nullptr;
    INumberTextField *_weight = nullptr;
    QLabel *_weightSuffix = nullptr;
    QLabel *_scaleState = nullptr;
    QWidget *_connect = nullptr;
    QWidget *_priceBlock = nullptr;
    INumberTextField *_price = nullptr;
    QWidget *_discBox = nullptr;
    INumberTextField *_disc = nullptr;
    QWidget *_qtyBlock = nullptr;
    IAddSubTextField *_qty = nullptr;
    QLabel *_stockTip = nullptr;
    INumberTextField *_amount = nullptr;
    QWidget *_pddBlock = nullptr;
    QLabel *_bookQty = nullptr;
    QLabel *_actualQty = nullptr;
    QLabel *_diffQty = nullptr;
    IAddSubTextField *_actual = nullptr;
    bool _done = false;
};
