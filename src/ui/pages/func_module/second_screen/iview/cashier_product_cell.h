#pragma once
// One sale line on the customer-facing window (read-only). The cashier has its own row class of
// the same name; this one lives in its own namespace.
#include "api_center/model/bill/sale_item.h"

#include <QStringList>
#include <QWidget>

namespace second_screen {

class CashierProductCell : public QWidget {
    Q_OBJECT
public:
    CashierProductCell(const SaleItem &item, int priceDigits, int qtyDigits, QWidget *parent = nullptr);

    // The texts as drawn: "￥5.00 x " + "1.5 kg", and the line amount.
    static QString priceText(const SaleItem &item, int priceDigits);
    static QString qtyText(const SaleItem &item, int qtyDigits);
    static QString amountText(const SaleItem &item);
    // Everything of a line the cell draws: two lines that give the same list look the same.
    static QStringList drawnOf(const SaleItem &item, int priceDigits, int qtyDigits);
    const QStringList &drawn() const { return _drawn; }

private:
    QStringList _drawn;
};

} // namespace second_screen
