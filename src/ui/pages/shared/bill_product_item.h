/*
 * Holds the display record for one goods line, the converters that fill it, and the argument
 * objects bill pages are opened with. The record is a plain value: from builds it out of a sale or
 * stocktake line, toProductItemsWith does so for a filtered list, and toJson writes it out. The
 * argument classes implement IParams by giving a JSON form and a type name.
 */
#pragma once
// One goods line as the bill pages show it, and the arguments bill pages are opened with.
#include "api_center/model/bill/custom_header_item.h"
#include "api_center/model/bill/pdd.h"
#include "api_center/model/bill/sale_item.h"
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"

#include <optional>

struct BillProductItem {
    int64_t product_id = 0;
    int64_t product_type = 1;
    QString product_name{};
    QString product_status{};
    QString picture{};
    int64_t house_id = 0;
    QString house_name{};
    QString spec_detail_names{};
    double oprc = 0.0;
    double prc = 0.0;
    double disc = 1.0; // the bare default is 1, a converted line carries its own percentage
    double qty = 0.0;
    double owe_qty = 0.0;
    double pay_qty = 0.0;
    double amt = 0.0;
    QString unit_name{};
    QString remark{};
    QString product_spec{};
    bool enable_edit = true;
    bool enable_delete = true;
    // A converted sale line holds the count already settled by from; a converted stocktake line
    // keeps 0.
    int64_t prc_digit = 0; // 0: the price-decimals setting
    // The list filter compares this with "z" for onlyPositive and "f" for onlyNegative, so a
    // record whose source has no flag counts as positive.
    QString flag = QStringLiteral("z");
    QList<Json> bundle_detail{};
    double diff_qty = 0.0;
    double current_qty = 0.0;
    double actual_qty = 0.0;
    bool use_batch = false;
    bool use_shelf_life = false;
    bool is_short_stock = false;
    QString batch_name{};
    QString production_date{};
    QList<BatchItem> batches_items{};
    QString sku_number{};
    int64_t sku_status = 0;
    double tax_rate = 0.0;
    QList<CustomHeaderItem> custom_header_data_list{};
    QString bar_code{};
    QString spec_code{};
    double min_custom_prc1 = 0.0;
    double max_custom_prc1 = 0.0;
    double min_custom_prc2 = 0.0;
    double max_custom_prc2 = 0.0;
    // Filled from a sale line; when empty it goes out as null.
    std::optional<PrcDetail> prc_detail{};
    bool is_use_member_prc = false;

    // prcDigit below 0 takes the price decimals from the settings.
    static BillProductItem from(const SaleItem &line, bool enableEdit, bool enableDelete, int prcDigit = -1);
    // prcDigit has no effect on a stocktake line.
    static BillProductItem from(const PddItem &line, bool enableEdit, bool enableDelete, int prcDigit = -1);
    Json toJson() const;
};

class BillProductsDispatcher {
public:
    // enable sets both editing and deleting, and the lines that pass the filter keep their source
    // order.
    static QList<BillProductItem> toProductItemsWith(bool enable, const QList<SaleItem> &lines, ValueStatus status,
                                                     int prcDigit = -1);
    static QList<BillProductItem> toProductItemsWith(bool enable, const QList<PddItem> &lines, ValueStatus status,
                                                     int prcDigit = -1);
};

class BillSendPop : public IParams {
public:
    BillSendPop() = default;
    // Not explicit, so a bare BillType converts to these arguments with id 0, Operation::add and a
    // null object.
    BillSendPop(BillType billType, int64_t id = 0, Operation operation = Operation::add,
                Json object = nullptr, bool hasMoreSpecUnit = false)
        : billType(billType), id(id), operation(operation), object(std::move(object)), hasMoreSpecUnit(hasMoreSpecUnit)
    {
    }

    BillType billType = BillType::none;
    int64_t id = 0;
    Operation operation = Operation::add;
    Json object = nullptr; // the record handed to the page in its JSON form, null for none
    bool hasMoreSpecUnit = false;

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("BillSendPop"); }
};

class ChooseProductSendPop : public IParams {
public:
    // Built without an argument this means BillType::marketing, where BillSendPop falls back to
    // none.
    explicit ChooseProductSendPop(BillType billType = BillType::marketing) : billType(billType) {}
    BillType billType;

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("ChooseProductSendPop"); }
};
