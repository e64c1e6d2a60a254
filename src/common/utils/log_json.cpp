// The log's JSON dump stands above both the log and the JSON formatter (which reads scalars through
// Check, which logs).
#include "common/utils/i_json_format.h"
#include "common/utils/mine_log_util.h"

void MineLogUtil::logToJson(const QString &title, const Json &value)
{
    if (!consoleEnabled())
        return; // console-only: skip building the text
    log(title + QStringLiteral(" : ") + IJsonFormat::convert(value, 0, true));
}
