/*
 * Converts a poster type from and to JSON. Both directions use the same six keys, so a key changed
 * in one must change in the other.
 */
#include "ui/pages/home_ai/poster_type.h"

#include "common/utils/check.h"

namespace {
// Gives a null Json for a non-object or an absent key; the const operator[] may only be used on a
// key that exists, hence the contains test first.
Json posterAt(const Json &json, const char *key) { return json.is_object() && json.contains(key) ? json[key] : Json(); }
} // namespace

PosterType PosterType::fromJson(const Json &json)
{
    PosterType t;
    t.sectionTitle = Check::checkStringValue(posterAt(json, "section_title"));
    t.name = Check::checkStringValue(posterAt(json, "name"));
    t.moduleType = Check::checkIntValue(posterAt(json, "module_type"));
    t.posterType = Check::checkIntValue(posterAt(json, "poster_type"));
    t.intellectKindsId = Check::checkIntValue(posterAt(json, "intellect_kinds_id"));
    t.simpleUrl = Check::checkStringValue(posterAt(json, "simple_url"));
    return t;
}

Json PosterType::toJson() const
{
    return Json{{"section_title", sectionTitle.toStdString()}, {"name", name.toStdString()}, {"module_type", moduleType},
                {"poster_type", posterType}, {"intellect_kinds_id", intellectKindsId}, {"simple_url", simpleUrl.toStdString()}};
}
