/*
 * Turns a sale's payments, return bills and delivery into JSON and back. Each struct has one key
 * table, built on first use, which its fromJson and toJson both go through, so a row added there
 * is read and written alike. There is no choice of shape: the writers pass WhatJson::none.
 */
#include "api_center/model/bill/pay_record.h"

namespace {

const RecordFields<PayRecord> &payFields()
{
    // The member's type decides how a value is converted, so pay_code must stay a QString: above
    // 9007199254740992 a double no longer holds every whole number, and the last digits of a
    // longer code could change.
    static const RecordFields<PayRecord> f{
        {"amt", &PayRecord::amt},
        {"acct_id", &PayRecord::acct_id},
        {"acct_name", &PayRecord::acct_name},
        {"online_pay", &PayRecord::online_pay},
        {"pay_status", &PayRecord::pay_status},
        {"pay_code", &PayRecord::pay_code},
    };
    return f;
}

const RecordFields<RefundRecord> &refundFields()
{
    static const RecordFields<RefundRecord> f{
        {"sale_id", &RefundRecord::sale_id},
        {"code", &RefundRecord::code},
    };
    return f;
}

const RecordFields<Delivery> &deliveryFields()
{
    static const RecordFields<Delivery> f{
        {"area_name", &Delivery::area_name},
        {"ccode", &Delivery::ccode},
        {"city_code", &Delivery::city_code},
        {"delivery_method", &Delivery::delivery_method},
        {"detail_address", &Delivery::detail_address},
        {"express_com", &Delivery::express_com},
        {"express_num", &Delivery::express_num},
        {"link_man", &Delivery::link_man},
        {"phone", &Delivery::phone},
        {"province_code", &Delivery::province_code},
        {"region_code", &Delivery::region_code},
    };
    return f;
}

} // namespace

PayRecord PayRecord::fromJson(const Json &map) { return payFields().read(map); }
Json PayRecord::toJson() const { return payFields().write(*this, WhatJson::none); }

RefundRecord RefundRecord::fromJson(const Json &map) { return refundFields().read(map); }
Json RefundRecord::toJson() const { return refundFields().write(*this, WhatJson::none); }

Delivery Delivery::fromJson(const Json &map) { return deliveryFields().read(map); }
// Every value is a number or a text, so there is never a null to remove.
Json Delivery::toJson() const { return deliveryFields().write(*this, WhatJson::none); }
