#pragma once
// The two views in which a clerk returns goods of a sale: the page "/sale_return" for a line
// return of a settled sale and the whole-bill pop-up for an unsettled credit sale. Both show the
// one SaleReturnLogic and rebuild whenever it notifies them.
#include "ui/view/base/base_page.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/bill/sale/common/sale_return_logic.h"

#include <QLabel>
#include <QList>
#include <QPointer>

class IAddSubInputCell;
class IAddSubTextField;
class ICheckBox;
class INormalTextField;
class QVBoxLayout;
class Route;

// The column titles of the lines, with "全退" after the last.
class HDSaleReturnHeader : public QWidget {
    Q_OBJECT
public:
    explicit HDSaleReturnHeader(SaleReturnLogic *logic, QWidget *parent = nullptr);
    QLabel *fullQtyButton() const { return _full; }

private:
    QLabel *_full = nullptr;
};

// One line of the sale: product, price, quantity, reduction, returnable amount, return stepper.
class HDSaleReturnCell : public QWidget {
    Q_OBJECT
public:
    HDSaleReturnCell(int index, SaleReturnLogic *logic, QWidget *parent = nullptr);
    const SaleItem &saleItem() const;
    int qtyFloatNum() const;
    int prcFloatNum() const;
    IAddSubInputCell *stepperCell() const { return _stepperCell; }
    IAddSubTextField *stepper() const { return _stepper; }
    QStringList columnTexts() const; // price, quantity, reduction, returnable amount
    QString qtyText() const;         // the return quantity as the stepper shows it
    // Shows the line as the controller has it now.
    void refresh();

private:
    int _index;
    QPointer<SaleReturnLogic> _logic;
    IAddSubInputCell *_stepperCell = nullptr;
    IAddSubTextField *_stepper = nullptr;
    QList<QLabel *> _columns;
};

class HDSaleReturnPage : public BaseStateless<SaleReturnLogic> {
    Q_OBJECT
public:
    explicit HDSaleReturnPage(QWidget *parent = nullptr);
    const Sale &sale() const;

    QList<HDSaleReturnCell *> cells() const { return _cells; }
    HDSaleReturnHeader *header() const { return _header; }
    QString sumText() const;
    QString totalText() const;
    ICheckBox *otherAmtBox() const { return _otherBox; }
    QList<ICheckBox *> reasonBoxes() const { return _reasonBoxes; }
    QList<ICheckBox *> wayBoxes() const { return _wayBoxes; }
    QStringList wayTitles() const { return _wayTitles; }
    QLabel *remarkLabel() const { return _remark; }
    QWidget *confirmButton() const { return _confirm; }

    void rebuildView();

private:
    QWidget *_linesBox = nullptr;
    QWidget *_card = nullptr;
    QStringList _linesKey;
    QWidget *_cardTail = nullptr; // the sum and other-charges rows
    QWidget *_below = nullptr;    // reasons, refund ways and the bottom bar
    HDSaleReturnHeader *_header = nullptr;
    QList<HDSaleReturnCell *> _cells;
    QLabel *_sum = nullptr;
    QLabel *_sumAmt = nullptr;
    ICheckBox *_otherBox = nullptr;
    QLabel *_total = nullptr;
    QList<ICheckBox *> _reasonBoxes;
    QList<ICheckBox *> _wayBoxes;
    QStringList _wayTitles;
    QLabel *_remark = nullptr;
    QWidget *_confirm = nullptr;
};

class HDSaleReturnAllView : public BaseStateless<SaleReturnLogic> {
    Q_OBJECT
public:
    explicit HDSaleReturnAllView(QWidget *parent = nullptr);
    static Route *show();
    const Sale &sale() const;

    QList<ICheckBox *> reasonBoxes() const { return _reasonBoxes; }
    INormalTextField *remarkField() const { return _remarkField; }
    QWidget *confirmButton() const { return _confirm; }
    QString amountText() const;
    QString countText() const;

    void rebuildView();

private:
    QWidget *_body = nullptr;
    QList<ICheckBox *> _reasonBoxes;
    INormalTextField *_remarkField = nullptr;
    QWidget *_confirm = nullptr;
    QLabel *_amount = nullptr;
    QLabel *_count = nullptr;
};

// The sale-order routes and the real dialogs, pages and devices behind SaleBillPorts.
// The real dialogs, pages and devices of the sale-bill controllers.
SaleBillPorts saleScreenPorts();
// The sale-order routes; every sale-bill controller is made with these ports.
std::function<void(int64_t saleId)> registerSaleOrderPages(SaleBillPorts ports);
