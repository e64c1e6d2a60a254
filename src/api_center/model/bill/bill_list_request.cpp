/*
 * Builds the JSON bodies of two bill list requests, key by key. The first drops the filters that
 * are not set, while the second sends all its keys whatever they hold.
 */
#include "api_center/model/bill/bill_list_request.h"

Json CommonTransRequest::toJson() const
{
    Json out = Json::object();
    // A member wrapped in orNull can become null and is then left out at the end. Those assigned
    // directly, such as the texts, are sent even when empty, so a new optional filter needs the
    // wrapper.
    out["shop_id"] = orNull(shop_id);
    out["company_id"] = company_id;
    out["start_date"] = start_date.toStdString();
    out["end_date"] = end_date.toStdString();
    out["fuzzy_code"] = fuzzy_code.toStdString();
    out["fuzzy_express_num"] = fuzzy_express_num.toStdString();
    out["fuzzy_remark"] = fuzzy_remark.toStdString();
    out["operator_id"] = orNull(operator_id);
    out["maker_id"] = orNull(maker_id);
    out["order_by"] = order_by.toStdString();
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["pay_status"] = orNull(pay_status);
    out["product_code"] = product_code.toStdString();
    out["product_id"] = product_id;
    out["status"] = status.toStdString();
    out["desc"] = desc;
    out["type"] = orNull(type);
    out["strcmp"] = strcmp.toStdString();
    out["delivery_status"] = orNull(delivery_status);
    out["invoice_status"] = orNull(invoice_status);
    out["need_batch_opt"] = orNull(need_batch_opt);
    out["batch_opt_size"] = orNull(batch_opt_size);
    out["house_ids"] = orNull(house_ids);
    out["item_type"] = orNull(item_type);
    out["sorder_id"] = orNull(sorder_id);
    out["wd_sorder_id"] = orNull(wd_sorder_id);
    // Comes after the last assignment; a null added below it would be sent as null.
    removeNullEntries(out);
    return out;
}

Json PddTransRequest::toJson() const
{
    Json out = Json::object();
    out["desc"] = desc;
    out["end_date"] = end_date.toStdString();
    out["hide_no_diff"] = hide_no_diff;
    // House 0 is sent as an empty text and not as a number: 0 gives "", 15 gives 15. The ids below
    // have no such case and go out as 0.
    out["house_id"] = house_id == 0 ? Json("") : Json(house_id);
    out["operator_id"] = operator_id;
    out["maker_id"] = maker_id;
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["start_date"] = start_date.toStdString();
    out["status"] = status.toStdString();
    out["strcmp"] = strcmp.toStdString();
    out["order_by"] = order_by.toStdString();
    out["product_code"] = product_code.toStdString();
    return out;
}
