/*
 * Carries the editor's opening arguments to and from JSON; a field with the wrong shape falls back
 * to its default.
 */
#include "ui/pages/shared/ai_recognition_edit_send.h"

#include "common/utils/check.h"

AIRecognitionEditV2Send AIRecognitionEditV2Send::fromJson(const Json &map)
{
    AIRecognitionEditV2Send s;
    if (!map.is_object())
        return s;
    if (map.contains("company") && map["company"].is_object())
        s.company = Company::fromJson(map["company"]);
    if (map.contains("content"))
        s.content = Check::checkStringValue(map["content"]);
    // An absent or null flag keeps the default "z".
    if (map.contains("flag") && map["flag"].is_string())
        s.flag = Check::checkStringValue(map["flag"]);
    return s;
}

Json AIRecognitionEditV2Send::toJson() const
{
    // A missing company goes out as null, which fromJson reads back as no company.
    return Json{{"company", company ? company->toJson() : Json()},
                {"source", enumName(source).toStdString()},
                {"content", content.toStdString()},
                {"flag", flag.toStdString()}};
}
