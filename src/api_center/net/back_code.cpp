/*
 * Translates the code text of a server answer into a BackCode by looking it up in a fixed table.
 */
#include "api_center/net/back_code.h"

#include <array>
#include <utility>

namespace back_code {

BackCode fromServerCode(const QString &codeText)
{
    // Built at the first call. success and fail have no row, so no code text yields success.
    static const std::array<std::pair<const char *, BackCode>, 24> table{{
        {"408", BackCode::timeout},   {"A0130", BackCode::a0130},   {"A0220", BackCode::a0220},
        {"A0230", BackCode::a0230},   {"A02301", BackCode::a02301}, {"A02500", BackCode::a02500},
        {"A02501", BackCode::a02501}, {"A02504", BackCode::a02504}, {"A0625", BackCode::a0625},
        {"A0307", BackCode::a0307},   {"60111", BackCode::t60111},  {"60112", BackCode::t60112},
        {"A0451", BackCode::a0451},   {"00024", BackCode::t00024},  {"A5600", BackCode::a5600},
        {"A5601", BackCode::a5601},   {"A5602", BackCode::a5602},   {"A5605", BackCode::a5605},
        {"A5702", BackCode::a5702},   {"A5804", BackCode::a5804},   {"A5805", BackCode::a5805},
        {"A5806", BackCode::a5806},   {"A9000", BackCode::a9000},   {"A9001", BackCode::a9001},
    }};
    // Whole texts are compared, so "A02301" passes the "A0230" row and stops at its own; the order
    // of the rows does not matter.
    for (const auto &[text, code] : table)
        if (codeText == QLatin1String(text))
            return code;
    return BackCode::fail;
}

} // namespace back_code
