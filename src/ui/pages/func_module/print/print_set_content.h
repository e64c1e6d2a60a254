#pragma once
// The merchant's receipt and label print contents as the cloud keeps them, and their local copy
// (bound to the merchant). The records keep every key the cloud sent, so nothing is lost before
// the print pages read them.
#include "common/utils/json_types.h"

struct SmallTicketSetContent {
    Json map = Json::object(); // unit, hy, czye, syjf, dpdz, dpdh, yj and whatever else came

    static SmallTicketSetContent fromJson(const Json &map);
    Json toJson() const { return map; }
    void savePrintStorage() const;
    static SmallTicketSetContent stored();
};

struct LabelSetContent {
    bool labelGoodsName = false;
    bool labelLsj = false;
    bool labelHyj = false;
    bool labelCode = false;
    bool labelSize = false;
    bool labelColor = false;

    static LabelSetContent fromJson(const Json &map);
    Json toJson() const;
    void savePrintStorage() const;
    static LabelSetContent stored();
};
