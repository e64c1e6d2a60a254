#pragma once
// The phone sheet of one sale line: unit, price, discount, quantity or weight, and the
// attribute values when the caller allows it. It edits the working line of a
// ChooseProductDetailLogic and hands the finished line back.
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/company/company.h"
#include "api_center/model/product/product_detail.h"
#include "ui/pages/choose/product/common/choose_product_detail_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class IAddSubTextField;
class INumberTextField;
class MobileTapLabel;
class ChooseActivityBadge;
class ICommonText;
class QLabel;
class QVBoxLayout;
class Route;
class UnitSwitchCell;

using MobileLineCallback = std::function<void(const SaleItem &line, Operation operation)>;

struct MobileChooseProductDetailShowArgs {
    bool canModifySpec = true;
    std::optional<SaleItem> saleItem;
    // Runs whenever the sheet has closed, by any way.
    std::function<void()> onClosed;
};

class MobileChooseProductDetailView : public QWidget {
    Q_OBJECT
public:
    MobileChooseProductDetailView(ChooseProductDetailLogic *logic, bool canModifySpec, bool showPrice, MobileLineCallback callback,
                                  QWidget *parent = nullptr);
    ~MobileChooseProductDetailView() override;

    static Route *show(BillType billType, const Company &company, MobileLineCallback callback, const ProductDetail &productDetail,
                       MobileChooseProductDetailShowArgs args = {});

    ChooseProductDetailLogic *logic() const { return _logic; }
    void confirm();
    void cancel();

    QString nameText() const;
    QString barCodeText() const; // "" when the line is left out
    QString specTagText() const; // "" when the tag is left out
    // The bordered tag of the line's attribute names and its text (at most two lines).
    QWidget *specTag() const { return _specTag; }
    ICommonText *specTagView() const { return _specText; }
    QString stockText() const;
    bool showsSpecSection() const { return _specBox != nullptr; }
    QList<MobileTapLabel *> specChips(int group) const;
    INumberTextField *priceField() const { return _price; }
    INumberTextField *discField() const { return _disc; }
    INumberTextField *weightField() const { return _weight; }
    QLabel *weightTitle() const { return _weightTitle; }
    QLabel *activityBadge() const;
    ICommonText *nameView() const { return _name; }
    INumberTextField *amountField() const { return _amount; }
    IAddSubTextField *qtyStepper() const { return _qty; }
    QWidget *closeButton() const { return _close; }
    UnitSwitchCell *unitSwitch() const { return _unitSwitch; }

private:
    void _refresh();
    void _buildChips();
    void _close_();

    QPointer<ChooseProductDetailLogic> _logic;
    bool _canModifySpec;
    bool _showPrice;
    MobileLineCallback _callback;
    ICommonText *_name = nullptr;
    ChooseActivityBadge *_badge = nullptr;
    QLabel *_weightTitle = nullptr;
    QWidget *_specTag = nullptr;
    ICommonText *_specText = nullptr;
    QLabel *_barCode = nullptr;
    QLabel *_priceLine = nullptr;
    QLabel *_stock = nullptr;
    QWidget *_close = nullptr;
    QWidget *_unitBox = nullptr;
    UnitSwitchCell *_unitSwitch = nullptr;
    QWidget *_specBox = nullptr;
    QList<QList<MobileTapLabel *>> _chips;
    INumberTextField *_price = nullptr;
    INumberTextField *_disc = nullptr;
    INumberTextField *_weight = nullptr;
    IAddSubTextField *_qty = nullptr;
    QLabel *_stockTip = nullptr;
    INumberTextField *_amount = nullptr;
    bool _done = false;
};
