#pragma once
// The message the main window sends to the customer-facing window, and the main window's
// holder that the cashier fills.
#include "api_center/model/bill/sale.h"
#include "api_center/model/other/vice_image_set.h"
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"

#include <QStringList>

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
    // damaged message still shows something.
    static SecondScreenData fromJson(const Json &map);
    // The same, taking each line whose record stands as in the message `before` from `shown` (that
    // message as read) instead of reading it again: a change of one line reads one line.
    static SecondScreenData fromJson(const Json &map, const Json &before, const SecondScreenData &shown);
    // The same, where only the lines at `changedLines` (ascending) differ from those `shown` was
    // read from: the others are moved over from `shown`, and no other line is looked at. Sets
    // `linesRead` false when the sale could not be read (the sale is then empty).
    static SecondScreenData fromJson(const Json &map, const QList<int> &changedLines, SecondScreenData &&shown,
                                     bool *linesRead = nullptr);
    // Exactly the seven keys.
    Json toJson() const;
    // The same with `lines` in place of the written lines of the sale (the changes of a message).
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
