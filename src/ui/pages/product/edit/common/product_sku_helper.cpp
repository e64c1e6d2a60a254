/*
 * Loads the merchant's attributes into the editor and turns the chosen attribute values and the
 * units into SKU rows. getSpecList fills the lists that canAddSpec and the choosers read;
 * chooseSpec then stores a choice on the goods and rebuilds the SKU rows, the prices and the stock
 * rows in that order. The editor state holds the data, and server replies reach it through a
 * QPointer, so a reply that comes after the editor has closed changes nothing.
 */
#include "ui/pages/product/edit/common/product_sku_helper.h"

#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/product/edit/common/product_edit_state.h"

#include <QPointer>

namespace {

// Matches by exact name, not by id: these two attributes, size and colour, are the ones
// getSpecList puts on goods without being asked.
bool isDefaultSpecName(const QString &name) { return name == QStringLiteral("尺码") || name == QStringLiteral("颜色"); }

} // namespace

Operation ProductSkuHelper::operation() const { return logic->operation; }
const QList<SpecItem> &ProductSkuHelper::specList() const { return logic->specList.value(); }
const QList<SpecListItem> &ProductSkuHelper::allSpecList() const { return logic->allSpecList.value(); }

QList<QList<SpecDetail>> ProductSkuHelper::chosenValueLists(const ProductDetail &goods)
{
    // Attributes without values must stay out: one empty list would make the cartesian product
    // empty and leave the goods with no SKU row. With no lists at all the product is a single
    // empty combination, which still gives one row per unit.
    QList<QList<SpecDetail>> lists;
    for (const SpecItem &s : goods.spec_list)
        if (!s.spec_details.isEmpty())
            lists.append(s.spec_details);
    return lists;
}

void ProductSkuHelper::getSpecList()
{
    SpecRequest request;
    request.page_num = 1;
    request.page_size = 100;
    QPointer<ProductEditState> lp(logic);
    ProductApi::querySpecList(logic, request, [lp](BackCode, const QString &, const Json &result) {
        if (!lp)
            return;
        MineLogUtil::log(QStringLiteral("获取所有规格：") + QString::fromStdString(result.dump()));
        QList<SpecItem> specs;
        QList<SpecListItem> all;
        for (const Json &j : Check::checkListValue(Check::checkMapValue(result).value("list", Json::array()))) {
            if (!j.is_object())
                continue;
            specs.append(SpecItem::fromJson(j));
            all.append(SpecListItem::fromJson(j));
        }
        ProductDetail &g = lp->goods();
        // New goods have their attribute list replaced by the default attributes found in the
        // reply.
        if (lp->operation == Operation::add) {
            QList<SpecItem> chosen;
            for (const SpecItem &s : specs)
                if (isDefaultSpecName(s.name))
                    chosen.append(s);
            g.spec_list = chosen;
        } else {
            // For existing goods the bill marks of the goods' own attributes and values overwrite
            // the merchant's, so canAddSpec and the value chooser judge by what these goods have
            // used. An attribute the goods lack keeps the mark from the reply.
            for (SpecListItem &spec : all) {
                auto own = std::find_if(g.spec_list.cbegin(), g.spec_list.cend(), [&spec](const SpecItem &s) { return s.id == spec.id; });
                if (own == g.spec_list.cend())
                    continue;
                spec.has_bill = own->has_bill;
                for (SpecListItem &value : spec.details)
                    for (const SpecDetail &d : own->spec_details)
                        if (d.id == value.id)
                            value.has_bill = d.has_bill;
            }
            // A default attribute the goods lack is added, compared by name, because the clothing
            // form draws its rows from the goods' list and not from the merchant's.
            for (const SpecItem &s : specs) {
                if (!isDefaultSpecName(s.name))
                    continue;
                const bool has = std::any_of(g.spec_list.cbegin(), g.spec_list.cend(), [&s](const SpecItem &o) { return o.name == s.name; });
                if (!has)
                    g.spec_list.append(s);
            }
        }
        // Both lists are set before the refresh and the update, so that listeners woken by those
        // read the new attributes.
        lp->specList.set(specs);
        lp->allSpecList.set(all);
        lp->product.refresh();
        lp->toUpdate();
    });
}

bool ProductSkuHelper::canAddSpec(const SpecListItem &spec) const
{
    const ProductDetail &g = logic->goods();
    // Goods already billed without attributes can take none. Once one attribute is used by bills,
    // just the used ones stay open: with colour marked 1 and size marked 0, colour may still be
    // changed and size may not.
    if (g.base.has_bill == 1 && g.base.spec_num == 0)
        return false;
    const bool anyUsed = std::any_of(g.spec_list.cbegin(), g.spec_list.cend(), [](const SpecItem &s) { return s.has_bill == 1; });
    if (anyUsed)
        return spec.has_bill == 1;
    return true;
}

void ProductSkuHelper::addSpecDetail(int64_t specId, const QString &name, std::function<void()> callback)
{
    AddSpecRequest request;
    request.name = name;
    request.spec_id = specId;
    QPointer<ProductEditState> lp(logic);
    ProductApi::createSpecDetail(logic, request, [this, lp, specId, callback](BackCode, const QString &, const Json &result) {
        if (!lp)
            return;
        MineLogUtil::log(QStringLiteral("创建规格：") + QString::fromStdString(result.dump()));
        const Json &map = Check::checkMapValue(result);
        const SpecDetail detail = SpecDetail::fromJson(map);
        const SpecListItem item = SpecListItem::fromJson(map);
        // Stays empty when the goods do not carry the attribute; chooseSpec then finds nothing to
        // set either and just rebuilds the rows.
        QList<SpecDetail> values;
        for (SpecItem &s : lp->goods().spec_list) {
            if (s.id == specId) {
                s.spec_details.append(detail);
                values = s.spec_details;
                break;
            }
        }
        // The new value also joins the merchant's list, from which the choosers take their
        // options.
        lp->allSpecList.update([&](QList<SpecListItem> &all) {
            for (SpecListItem &s : all) {
                if (s.id == specId) {
                    s.details.append(item);
                    break;
                }
            }
        });
        // The values passed are the ones just stored; the call is made for its rebuild of the SKU,
        // price and stock rows.
        chooseSpec(values, specId);
        lp->toUpdateSpec();
        if (callback)
            callback();
    });
}

void ProductSkuHelper::chooseSpec(const QList<SpecDetail> &values, int64_t specId)
{
    for (SpecItem &s : logic->goods().spec_list) {
        if (s.id == specId) {
            s.spec_details = values;
            break;
        }
    }
    // The SKU rows come first because the stock rows are made from them, one per warehouse and SKU
    // row.
    assembleSpecUnitSkuListFromExist();
    logic->assemblePrcList();
    logic->assembleStockList();
}

void ProductSkuHelper::assembleSpecUnitSkuListFromExist()
{
    ProductDetail &g = logic->goods();
    const QList<SpecUnitSkuItem> old = g.spec_unit_sku_list;
    QList<SpecUnitSkuItem> rows;
    const QList<QList<SpecDetail>> combos = combinationSpec(chosenValueLists(g));
    // One row per combination and unit, the units innermost: 2 colours, 3 sizes and 2 units give
    // 12 rows. An empty unit list gives no rows at all.
    rows.reserve(combos.size() * std::max<qsizetype>(1, g.unit_list.size()));
    for (const QList<SpecDetail> &combo : combos) {
        for (const Unit &unit : g.unit_list) {
            SpecUnitSkuItem row;
            if (combo.size() > 0) {
                row.spec_detail1st_id = combo.at(0).id;
                row.spec_detail1st_name = combo.at(0).name;
            }
            if (combo.size() > 1) {
                row.spec_detail2nd_id = combo.at(1).id;
                row.spec_detail2nd_name = combo.at(1).name;
            }
            if (combo.size() > 2) {
                row.spec_detail3rd_id = combo.at(2).id;
                row.spec_detail3rd_name = combo.at(2).name;
            }
            row.unit_index = unit.unit_index;
            // A surviving combination and unit keeps only its code; the row is otherwise new.
            auto was = std::find_if(old.cbegin(), old.cend(), [&row](const SpecUnitSkuItem &o) { return product_edit::sameSpecUnit(o, row); });
            if (was != old.cend())
                row.code = was->code;
            rows.append(row);
        }
    }
    g.spec_unit_sku_list = rows;
}

// Goes back to one blank row, which drops the codes and value ids held before.
void ProductSkuHelper::assembleSpecUnitSkuList() { logic->goods().spec_unit_sku_list = {SpecUnitSkuItem()}; }

void ProductSkuHelper::toUpdateSpecUnitSkuList()
{
    // Commits the working copy to the goods. The rows pass through JSON, so a field that toJson
    // does not write is not carried over.
    QList<SpecUnitSkuItem> rows;
    for (const SpecUnitSkuItem &r : logic->tempSpecUnitSkuList.value()) {
        const Json j = r.toJson();
        MineLogUtil::log(j, QStringLiteral("临时规格值得："));
        rows.append(SpecUnitSkuItem::fromJson(j));
    }
    logic->goods().spec_unit_sku_list = rows;
    logic->product.refresh();
}
