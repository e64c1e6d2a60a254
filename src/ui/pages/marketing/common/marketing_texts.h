#pragma once
// Texts of the activity pages, shared by the desktop and phone layouts.
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/product/product_trans.h"

#include <QStringList>

class MarketingTexts {
public:
    // "限时折扣" for type 1, otherwise "满减".
    static QString typeText(int64_t type);
    // A number as plain text: the shortest form in fixed notation, a whole number with ".0" (85.0).
    static QString plainNumber(double v);
    // The list rows: "未开始", "进行中", otherwise "已结束".
    static QString listStatusText(int64_t status);
    // The phone detail: "未开始", "已开始", "已结束", otherwise "未知状态".
    static QString detailStatusText(int64_t status);
    // Both dates as 2025.03.01, joined by "~".
    static QString listTimeText(const ActivityBase &b);
    // start_date + " 至 " + end_date as they come.
    static QString shortDatesText(const ActivityBase &b);
    static QString scopeText(int64_t customerScopeType);
    // The desktop terms line after "活动日期：" (the week days follow without a separator) and the
    // phone one after "日期：" ("; " before them).
    static QString desktopDatesText(const ActivityBase &b);
    static QString phoneDatesText(const ActivityBase &b);
    static QString timesText(const ActivityBase &b);
    // The header pills: one discount pill, or one per rule.
    static QStringList pills(const Marketing &m);
    // The goods row's prices: the retail price (a range when the bounds differ) and the member price.
    static QString retailPriceText(const ProductTransItem &p, int priceDigit);
    static QString memberPriceText(const ProductTransItem &p, int priceDigit);
};
