#pragma once
// The texts of the goods detail screens, from the record and the number settings.
#include "api_center/model/product/product_detail.h"

#include <QString>

class ProductDetailTexts {
public:
    // Cut toward zero to the quantity decimals, with at least one decimal place (12 -> "12.0").
    static QString stock(double x);
    // Cut toward zero to the quantity decimals, trailing zeros dropped (12.50 -> "12.5", 12 -> "12").
    static QString phoneStock(double x);
    // Rounded to the quantity decimals, trailing zeros dropped (the phone stock edit's text).
    static QString phoneStockEdit(double x);
    // The price's shortest text, rounded as a decimal to the price decimals.
    static QString price(double x);
    // Unit i of the price table: its name, and for a further unit of a multi-unit goods
    // "（" + units of the next smaller unit in one + that unit's name + "）".
    static QString unitText(const QList<Unit> &units, int i);
    // The names of the non-empty pictures, in order.
    static QStringList pictures(const Base &base);
};
