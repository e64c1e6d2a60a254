/*
 * Holds the one compiled copy of the JSON type, the depth check for raw text and the printing of
 * values.
 */
#include "common/utils/json_types.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;

bool jsonNestsDeeperThan(const char *begin, const char *end, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p; // the escaped character, whatever it is
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly maxDepth levels pass; one more opening bracket ends the scan.
            if (++depth > maxDepth)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not push depth below zero, or later openings would be
            // undercounted.
            --depth;
        }
    }
    return false;
}

QString jsonText(const Json &value, int indent)
{
    return toQString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}
