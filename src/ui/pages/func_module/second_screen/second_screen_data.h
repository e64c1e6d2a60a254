#pragma once
// The message the main window sends to the customer-facing window, and the main window's
// holder that the cashier fills.
#include "api_center/model/bill/sale.h"
#include "api_center/model/other/vice_image_set.h"
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"

#include <QStringList>
#include <optional>

enum class SecondScreenType { welcome, cashier, none };
ORVANE_ENUM_NAMES(SecondScreenType, "welcome", "cashier", "none");

struct SecondScreenData {
    QString secondScreenType{};
    Sale sale{};
    double payAmt = 0.0;
    double diffAmt = 0.0;
    double freeAmt = 0.0;
    QStringList activityTip{};
    ViceImageSet imageSet{};

    // Every value through Check; a sale that does not read as a sale gives an empty one, so a
    // damaged message still shows something (`linesRead` false then).
    static SecondScreenData fromJson(const Json &map, bool *linesRead = nullptr);
    // The same, where only the lines at `changedLines` (ascending) differ from those `shown` was
    // read from: the others are moved over from `shown`, and no other line is looked at.
    static SecondScreenData fromJson(const Json &map, const QList<int> &changedLines, SecondScreenData &&shown,
                                     bool *linesRead = nullptr);
    // The places of the cart lines of message `now` that are not written exactly as the line at
    // the same place of message `before` (every line past before's among them); nullopt when
    // either message has no list of lines.
    static std::optional<QList<int>> changedLines(const Json &before, const Json &now);
    // Exactly the seven keys.
    Json toJson() const;
    // The same with `lines` as the sale's lines, each already written by SaleItem::toJson.
    Json toJson(Json lines) const;
};

// The main window's one second-screen record.
class SendDataController {
public:
    static SecondScreenData &sendData();
    // The cashier's sale (with the header's price and quantity decimals already set), its
    // full-reduction hints and the first amount of its discount breakdown.
    static void updateCashierHomeData(const Sale &sale, const QStringList &activityTip, double freeAmt);
    // The collect view's paid amount and its difference (paid minus due).
    static void updateCashierCollectViewData(double payAmt, double diffAmt);
    // The record to send: welcome starts from an empty one; every type takes the stored picture
    // setting.
    static const SecondScreenData &installSendData(SecondScreenType type);
    // Tests: back to the record of an empty map.
    static void reset();
};
