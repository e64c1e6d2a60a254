#pragma once
// One sale line on the customer-facing window (read-only), painted as a row of the line list
// (cashier_product_list.h), its picture the photo cell the list places over it: a cart of
// hundreds of lines costs its layout only for the lines that change. The cashier has its own row class of the same name; this one
// lives in its own namespace.
#include "api_center/model/bill/sale_item.h"
#include "ui/component/text/i_common_text_view.h"

#include <QRect>
#include <QStringList>

class QPainter;
class QWidget;

namespace second_screen {

class CashierProductCell {
public:
    CashierProductCell(const SaleItem &item, int priceDigits, int qtyDigits);

    // The texts as drawn: "￥5.00 x " + "1.5 kg", and the line amount.
    static QString priceText(const SaleItem &item, int priceDigits);
    static QString qtyText(const SaleItem &item, int qtyDigits);
    static QString amountText(const SaleItem &item);
    // Everything of a line the cell draws: two lines that give the same list look the same.
    static QStringList drawnOf(const SaleItem &item, int priceDigits, int qtyDigits);
    const QStringList &drawn() const { return _drawn; }
    // The texts in the order they are drawn: name, spec (when any), price with quantity, amount.
    QStringList texts() const;

    // Where the row's 56 x 56 photo cell sits in the row.
    static QRect photoRect(const QRect &row);
    const QString &picture() const { return _drawn[0]; }
    // The row at a width: the picture, the name over the variant tag, the price line and the rule.
    int heightForWidth(int width) const;
    // No row is lower: the picture and the gaps around it, whatever the texts.
    static int minimumHeight();
    // Unbounded, one line per text (what the list reports as its own size hint).
    QSize naturalSize() const;
    // chip draws the variant tag's frame at the size it is given (a hidden frame in the tag's style).
    void paint(QPainter &p, const QRect &rect, QWidget *target, QWidget *chip) const;

private:
    struct Places {
        int width = -1;
        int height = 0;
        QRect name, chip, spec, price, amount, rule;
    };
    const Places &placesAt(int width) const;

    QStringList _drawn;
    TextBlock _name;
    TextBlock _spec;
    TextBlock _priceQty;
    TextBlock _amount;
    mutable Places _places; // one width: the list lays every row out at its own width
};

} // namespace second_screen
