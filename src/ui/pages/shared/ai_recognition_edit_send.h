#pragma once
// What opens the AI recognition editor ("/ai_recognition_edit_v2"): the text to read and the kind
// of the lines it makes. Bills open it, so it stands below both.
#include "api_center/model/company/company.h"
#include "common/enum/enum_names.h"
#include "router/router_arguments.h"

#include <optional>

enum class AISource { txt };
ORVANE_ENUM_NAMES(AISource, "txt");

class AIRecognitionEditV2Send : public IParams {
public:
    std::optional<Company> company{};
    AISource source = AISource::txt;
    QString content{};
    QString flag = QStringLiteral("z"); // "z" stock-in, "f" return

    static AIRecognitionEditV2Send fromJson(const Json &map);
    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("AIRecognitionEditV2Send"); }
};
