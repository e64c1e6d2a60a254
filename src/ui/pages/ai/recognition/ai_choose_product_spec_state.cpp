/*
 * Turns raw goods detail into a selection: it parses the attributes and SKUs, works out which
 * values are stopped, preselects a usable value per attribute and finds the SKU those values name.
 * A later choice changes one value and repeats the search, so the SKU and its picture follow the
 * chosen values.
 */
#include "ui/pages/ai/recognition/ai_choose_product_spec_state.h"

namespace {

const Json &specStateList(const Json &map, const char *key)
{
    // Static, because the function returns a reference that must outlive the call.
    static const Json empty = Json::array();
    return map.is_object() && map.contains(key) && map[key].is_array() ? map[key] : empty;
}

} // namespace

AIChooseProductSpecState::AIChooseProductSpecState(const Json &detail)
{
    if (detail.is_object() && detail.contains("base") && detail["base"].is_object())
        base = Base::fromJson(detail["base"]);
    for (const Json &j : specStateList(detail, "spec_unit_sku_list"))
        skus.append(SpecUnitSkuItem::fromJson(j));
    for (const Json &j : specStateList(detail, "spec_list"))
        if (j.is_object())
            specs.append(SpecItem::fromJson(j));

    // A value is stopped when every SKU that uses it is stopped.
    for (const SpecUnitSkuItem &s : skus) {
        for (int64_t id : {s.spec_detail1st_id, s.spec_detail2nd_id, s.spec_detail3rd_id}) {
            if (s.status == 1) {
                // An earlier false is kept: SKUs with status 1, 0, 1 on one value give true,
                // false, false, whatever their order.
                if (!stopped.count(id))
                    stopped[id] = true;
            } else {
                stopped[id] = false;
            }
        }
    }
    for (int i = 0; i < specs.size(); ++i) {
        SpecDetail pick;
        for (const SpecDetail &v : specs.at(i).spec_details) {
            // A value that no SKU uses has no entry and is passed over like a stopped one.
            auto it = stopped.find(v.id);
            if (it != stopped.end() && !it->second) {
                pick = v;
                break;
            }
        }
        if (i < 3)
            selectedIds[i] = pick.id;
        if (specs.at(i).show_picture == 1)
            currentPicture = pick.picture;
    }
    _findSku();
}

void AIChooseProductSpecState::_findSku()
{
    // Cleared first, so that values naming no SKU do not leave the previous one selected.
    selectedSku = SpecUnitSkuItem{};
    for (const SpecUnitSkuItem &s : skus)
        if (s.spec_detail1st_id == selectedIds[0] && s.spec_detail2nd_id == selectedIds[1] && s.spec_detail3rd_id == selectedIds[2]) {
            selectedSku = s;
            break;
        }
    selectedSku.picture = currentPicture;
}

void AIChooseProductSpecState::choose(int specIndex, const SpecDetail &value)
{
    if (specIndex < 0 || specIndex >= specs.size())
        return;
    if (specIndex < 3)
        selectedIds[specIndex] = value.id;
    if (specs.at(specIndex).show_picture == 1)
        currentPicture = value.picture;
    _findSku();
}

bool AIChooseProductSpecState::isSelected(int specIndex, int64_t valueId) const
{
    // Id 0 marks an empty slot and never counts as selected.
    return specIndex >= 0 && specIndex < 3 && valueId != 0 && selectedIds[specIndex] == valueId;
}

bool AIChooseProductSpecState::isStopped(int64_t valueId) const
{
    auto it = stopped.find(valueId);
    return it != stopped.end() && it->second;
}
