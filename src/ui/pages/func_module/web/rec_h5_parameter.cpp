/*
 * Turns page calls into text: a parsed call into JSON, a function into its name, an answer into a
 * script or a log line. Both dumps use the replace handler, so broken UTF-8 yields replacement
 * characters instead of an exception.
 */
#include "ui/pages/func_module/web/rec_h5_parameter.h"

Json RecH5Parameter::toJson() const
{
    return Json{{"func", func.toStdString()}, {"callbackId", callbackId.toStdString()}, {"parameter", parameter}};
}

QString h5FunctionName(H5Function function)
{
    switch (function) {
    case H5Function::getCorpUserInfo: return QStringLiteral("getCorpUserInfo");
    case H5Function::regionZone: return QStringLiteral("regionZone");
    case H5Function::aiChat: return QStringLiteral("aiChat");
    }
    return QString();
}

QString h5CallScript(const QString &function, const Json &map)
{
    const QString json = QString::fromStdString(map.dump(-1, ' ', false, Json::error_handler_t::replace));
    QString escaped;
    escaped.reserve(json.size() + 8);
    // This is a second layer of escaping, for the JavaScript literal around the JSON: a \" in the
    // JSON leaves as \\", so the page's JSON parser still meets the backslash.
    for (const QChar c : json) {
        switch (c.unicode()) {
        case '\\': escaped += QStringLiteral("\\\\"); break;
        case '\'': escaped += QStringLiteral("\\'"); break;
        case '\n': escaped += QStringLiteral("\\n"); break;
        case '\r': escaped += QStringLiteral("\\r"); break;
        case 0x2028: escaped += QStringLiteral("\\u2028"); break;
        case 0x2029: escaped += QStringLiteral("\\u2029"); break;
        default: escaped += c;
        }
    }
    return function + QStringLiteral("('") + escaped + QStringLiteral("');");
}

QString h5LoggedMap(const Json &map)
{
    Json copy = map;
    // Erasing by key throws on anything but an object, hence the check first.
    if (copy.is_object() && copy.contains("token"))
        copy.erase("token");
    return QString::fromStdString(copy.dump(-1, ' ', false, Json::error_handler_t::replace));
}
