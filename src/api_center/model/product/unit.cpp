/*
 * Reads, writes and compares units, unit lists and stock rows through one static field table per
 * record, and converts quantities between units of a product. Each table is built on first use and
 * fixes the key order of the JSON. Conversion goes through the base unit: baseFactor multiplies or
 * divides the rates step by step, and convertQty divides two such factors.
 */
#include "api_center/model/product/unit.h"

#include "common/utils/i_number.h"

namespace {

const RecordFields<Unit> &unitFields()
{
    static const RecordFields<Unit> f{
        {"id", &Unit::id},
        {"name", &Unit::name},
        custom<Unit>(
            "ratio_direction", [](Unit &u, const Json &v) { u.ratio_direction = Check::checkStringValue(v); },
            [](const Unit &u, WhatJson) {
                // Since this row is compared by what it writes, same() treats an empty direction
                // and "FORWARD" as equal.
                return Json(u.ratio_direction.isEmpty() ? std::string("FORWARD") : u.ratio_direction.toStdString());
            }),
        {"ratio_forward", &Unit::ratio_forward},
        {"unit_index", &Unit::unit_index},
        {"bind_bundle", &Unit::bind_bundle},
        {"has_bill", &Unit::has_bill},
        {"is_sys", &Unit::is_sys},
        {"has_product", &Unit::has_product},
        {"is_weighing", &Unit::is_weighing},
    };
    return f;
}

const RecordFields<UnitStocks> &stocksFields()
{
    static const RecordFields<UnitStocks> f{
        {"unit_index", &UnitStocks::unit_index},
        {"cur_stock", &UnitStocks::cur_stock},
        {"sub_stock", &UnitStocks::sub_stock},
        {"unit_name", &UnitStocks::unit_name},
    };
    return f;
}

const RecordFields<UnitList> &unitListFields()
{
    static const RecordFields<UnitList> f{
        {"total", &UnitList::total},
        {"list", &UnitList::list},
    };
    return f;
}

} // namespace

Unit Unit::fromJson(const Json &map) { return unitFields().read(map); }
bool Unit::same(const Unit &a, const Unit &b) { return unitFields().same(a, b); }

Json Unit::toJson(WhatJson what) const
{
    // Must precede the write so the row picks up 1.0; the change stays in this unit, so a later
    // same() sees it too.
    if (INumber::isLessThanOrEqualZero(ratio_forward))
        ratio_forward = 1.0;
    return unitFields().write(*this, what);
}

double Unit::baseFactor(const QList<Unit> &units, int64_t unitIndex)
{
    double factor = 1.0;
    // Unit 0 skips the loop and gives 1.0. With forward rates 12 and 10, unit 2 gives 1 * 12 * 10
    // = 120.
    for (int64_t step = 1; step <= unitIndex; ++step) {
        for (const Unit &u : units) {
            if (u.unit_index != step)
                continue;
            const double rate = INumber::isLessThanOrEqualZero(u.ratio_forward) ? 1.0 : u.ratio_forward;
            factor = u.ratio_direction == QLatin1String("FORWARD") ? factor * rate : factor / rate;
            // If several units share an index, the first in the list counts.
            break;
        }
    }
    return factor;
}

double Unit::convertQty(const QList<Unit> &units, double qty, int64_t from, int64_t to)
{
    // With factors 120 and 12, 3 of the larger unit become 3 * 120 / 12 = 30.
    return qty * baseFactor(units, from) / baseFactor(units, to);
}

Json UnitRequest::toJson(WhatJson) const
{
    Json out = Json::object();
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["fuzzy_name"] = fuzzy_name.toStdString();
    return out;
}

UnitList UnitList::fromJson(const Json &map) { return unitListFields().read(map); }
Json UnitList::toJson(WhatJson what) const { return unitListFields().write(*this, what); }

UnitStocks UnitStocks::fromJson(const Json &map) { return stocksFields().read(map); }
Json UnitStocks::toJson(WhatJson what) const { return stocksFields().write(*this, what); }
