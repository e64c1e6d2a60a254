/*
 * Turns sale lines and stocktake lines into the one record the bill pages show, and writes that
 * record and the page arguments out as JSON. A shared template copies the facts both kinds of line
 * carry, then each from overload adds what its own source has and leaves the rest at the struct's
 * defaults. List conversion runs each line through from first and filters afterwards, because the
 * test reads the converted record's flag.
 */
#include "ui/pages/shared/bill_product_item.h"

#include "ui/pages/shared/func_setting_center.h"

namespace {

// A negative count asks the settings; 0 and above are taken as given, so -1 gives the setting, 0
// stays 0 and 2 stays 2.
int billLineDigits(int prcDigit) { return prcDigit < 0 ? FuncSettingCenter::priceDigit() : prcDigit; }

// The goods and line facts a sale line and a stocktake line both carry.
template <typename Line>
BillProductItem billLineCommon(const Line &l)
{
    // Both line types must spell these members alike, or the template stops compiling for one of
    // them. Fields not copied here keep their defaults, such as disc 1 and flag "z".
    BillProductItem b;
    b.product_id = l.product_id;
    b.product_name = l.product_name;
    b.spec_detail_names = l.spec_detail_names;
    b.unit_name = l.unit_name;
    b.remark = l.remark;
    b.product_spec = l.product_spec;
    b.use_batch = l.use_batch;
    b.use_shelf_life = l.use_shelf_life;
    b.sku_number = l.sku_number;
    b.sku_status = l.sku_status;
    b.bar_code = l.bar_code;
    b.spec_code = l.spec_code;
    b.picture = l.picture1;
    return b;
}

// The Line type picks the from overload, so both kinds share one filter. A stocktake line gets no
// flag of its own and keeps the default "z": onlyPositive passes all of them and onlyNegative
// none.
template <typename Line>
QList<BillProductItem> billLinesConvert(bool enable, const QList<Line> &lines, ValueStatus status, int prcDigit)
{
    QList<BillProductItem> out;
    out.reserve(lines.size());
    for (const Line &l : lines) {
        // One switch sets both editing and deleting; from may still turn editing off for a single
        // line.
        BillProductItem item = BillProductItem::from(l, enable, enable, prcDigit);
        const bool keep = status == ValueStatus::all || (status == ValueStatus::onlyPositive && item.flag == u"z")
                          || (status == ValueStatus::onlyNegative && item.flag == u"f");
        if (keep)
            out.push_back(std::move(item));
    }
    return out;
}

} // namespace

BillProductItem BillProductItem::from(const SaleItem &l, bool enableEdit, bool enableDelete, int prcDigit)
{
    BillProductItem b = billLineCommon(l);
    b.product_status = l.product_status;
    b.product_type = l.product_type;
    b.house_id = l.house_id;
    b.house_name = l.house_name;
    b.oprc = l.oprc;
    b.prc = l.prc;
    b.disc = l.disc;
    b.qty = l.qty;
    b.amt = l.amt;
    b.flag = l.flag;
    b.tax_rate = l.tax_rate;
    b.is_short_stock = l.is_short_stock;
    b.custom_header_data_list = l.custom_header_data_list;
    b.batches_items = l.batches_items;
    b.bundle_detail = l.bundle_detail;
    b.prc_detail = l.prc_detail;
    b.is_use_member_prc = l.is_use_member_prc;
    // One line has a single custom_prc1 and custom_prc2, so both ends of each range start out
    // equal.
    b.min_custom_prc1 = b.max_custom_prc1 = l.custom_prc1;
    b.min_custom_prc2 = b.max_custom_prc2 = l.custom_prc2;
    b.prc_digit = billLineDigits(prcDigit);
    b.enable_delete = enableDelete;
    // A line whose product_status is DELETE can't be edited whatever the caller asks, yet
    // enable_delete stays as passed.
    b.enable_edit = l.product_status == u"DELETE" ? false : enableEdit;
    return b;
}

// The unnamed digit count lets the list template call both overloads alike; it is not read, and
// prc_digit stays 0.
BillProductItem BillProductItem::from(const PddItem &l, bool enableEdit, bool enableDelete, int)
{
    BillProductItem b = billLineCommon(l);
    b.diff_qty = l.diff_qty;
    b.current_qty = l.current_qty;
    b.actual_qty = l.actual_qty;
    // Code that reads only qty gets the stocktake difference, not actual_qty or current_qty.
    b.qty = l.diff_qty;
    b.product_status = QString();
    b.house_id = 0;
    b.enable_edit = enableEdit;
    b.enable_delete = enableDelete;
    return b;
}

Json BillProductItem::toJson() const
{
    Json j = Json::object();
    j["product_id"] = product_id;
    j["product_type"] = product_type;
    j["product_name"] = product_name.toStdString();
    j["product_status"] = product_status.toStdString();
    j["picture"] = picture.toStdString();
    j["house_id"] = house_id;
    j["house_name"] = house_name.toStdString();
    j["spec_detail_names"] = spec_detail_names.toStdString();
    j["oprc"] = oprc;
    j["prc"] = prc;
    j["disc"] = disc;
    j["qty"] = qty;
    j["owe_qty"] = 0.0;
    j["pay_qty"] = 0.0;
    j["amt"] = amt;
    j["unit_name"] = unit_name.toStdString();
    j["remark"] = remark.toStdString();
    j["product_spec"] = product_spec.toStdString();
    j["enable_edit"] = enable_edit;
    j["enable_delete"] = enable_delete;
    j["prc_digit"] = prc_digit;
    j["flag"] = flag.toStdString();
    // Starting from an array makes an empty list come out as [] instead of null.
    Json bundle = Json::array();
    for (const Json &b : bundle_detail)
        bundle.push_back(b);
    j["bundle_detail"] = std::move(bundle);
    j["actual_qty"] = actual_qty;
    j["current_qty"] = current_qty;
    j["diff_qty"] = diff_qty;
    j["batch_name"] = "";
    j["production_date"] = "";
    j["use_batch"] = use_batch;
    j["use_shelf_life"] = use_shelf_life;
    Json batches = Json::array();
    for (const BatchItem &b : batches_items)
        batches.push_back(b.toJson());
    j["batches_items"] = std::move(batches);
    j["is_short_stock"] = is_short_stock;
    j["sku_number"] = sku_number.toStdString();
    j["sku_status"] = sku_status;
    j["tax_rate"] = tax_rate;
    Json headers = Json::array();
    for (const CustomHeaderItem &h : custom_header_data_list)
        headers.push_back(h.toJson());
    j["custom_header_data_list"] = std::move(headers);
    j["bar_code"] = bar_code.toStdString();
    j["spec_code"] = spec_code.toStdString();
    j["min_custom_prc1"] = min_custom_prc1;
    j["max_custom_prc1"] = max_custom_prc1;
    j["min_custom_prc2"] = min_custom_prc2;
    j["max_custom_prc2"] = max_custom_prc2;
    // The key is written even when there is no value, so a reader meets null and not a missing
    // key.
    j["prc_detail"] = prc_detail ? prc_detail->toJson() : Json(nullptr);
    j["is_use_member_prc"] = is_use_member_prc;
    return j;
}

QList<BillProductItem> BillProductsDispatcher::toProductItemsWith(bool enable, const QList<SaleItem> &lines,
                                                                  ValueStatus status, int prcDigit)
{
    return billLinesConvert(enable, lines, status, prcDigit);
}

QList<BillProductItem> BillProductsDispatcher::toProductItemsWith(bool enable, const QList<PddItem> &lines,
                                                                  ValueStatus status, int prcDigit)
{
    return billLinesConvert(enable, lines, status, prcDigit);
}

Json BillSendPop::toJson() const
{
    Json j = Json::object();
    // The enums go out as names, not as numbers.
    j["billType"] = enumName(billType).toStdString();
    j["id"] = id;
    j["operation"] = enumName(operation).toStdString();
    j["object"] = object;
    j["hasMoreSpecUnit"] = hasMoreSpecUnit;
    return j;
}

Json ChooseProductSendPop::toJson() const
{
    Json j = Json::object();
    j["billType"] = enumName(billType).toStdString();
    return j;
}
