#pragma once
// One line of the current sale in the cashier's cart list, painted (the list holds no widget per
// line): picture, name with the "新" mark, attribute chip, prices and quantity, subtotal, and
// the marks row (会员价, line discount, 库存不足). It reads the line by index from the cashier
// every time, so after a deletion a row shows the line that moved into its place.
#include "api_center/model/bill/sale_item.h"

#include <QRect>
#include <QString>

class CashierLogic;
class QPainter;
class QWidget;

class CashierProductCell {
public:
    // The least row height; a row whose name or attribute chip takes two lines is taller.
    static constexpr int kHeight = 124;
    static constexpr int kPicture = 50;
    static constexpr int kPadding = 12;
    // Screens at least this wide end the price row with the subtotal.
    static constexpr double kWideWidth = 1280;

    CashierProductCell(int index, CashierLogic *logic);

    // The texts as drawn.
    static QString priceText(const SaleItem &line);              // "￥" + prc
    static QString qtyText(const SaleItem &line);                // " x " + qty + unit
    static QString amountText(const SaleItem &line);             // "￥" + amt, 2 decimals
    static QString retailText(const SaleItem &line);             // struck-out retail price, "" for none
    static QString discMarkText(const SaleItem &line);           // "9.5折", "" for none
    static bool isUseMemberPrc(const SaleItem &line, int64_t companyIsSys);
    static bool isWide(double screenWidth) { return screenWidth >= kWideWidth; }

    // Where the picture and the delete icon sit in a row of that size.
    static QRect pictureRect(const QSize &row);
    static QRect deleteRect(const QSize &row);

    // The row's height at that width (its name and chip wrap to two lines each).
    int height(int width) const;
    // target is repainted when the line's picture has loaded.
    void paint(QPainter &p, const QRect &rect, double screenWidth, QWidget *target = nullptr) const;
    // A tap at pos in the row: the picture opens the browser, the delete icon removes the line,
    // anywhere else selects the line and opens its editor.
    void tapAt(QPoint pos, const QSize &row) const;

private:
    const SaleItem *_saleItem() const;
    int _index;
    CashierLogic *_logic;
};
