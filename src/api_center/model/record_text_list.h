#pragma once
// Rows for lists of texts, which the shared field table has no codec for. An element that is not
// a text stops the read, as a non-object element of a record list does.
#include "api_center/model/record_fields.h"
#include "common/utils/utf8_text.h"

namespace record_text_list {

inline QList<QString> readTexts(const Json &v, const std::string &key)
{
    QList<QString> out;
    if (!v.is_array())
        return out;
    out.reserve(qsizetype(v.size()));
    for (const Json &e : v) {
        if (!e.is_string())
            throw RecordReadError("type error at \"" + key + "\": list element is not a text");
        out.append(utf8Text(e.get_ref<const std::string &>()));
    }
    return out;
}

inline Json writeTexts(const QList<QString> &l)
{
    Json out = Json::array();
    for (const QString &s : l)
        out.push_back(s.toStdString());
    return out;
}

} // namespace record_text_list

template <typename R, typename C>
    requires std::derived_from<R, C>
Field<R> textListField(const char *key, QList<QString> C::*member, Written written = Written::always)
{
    return custom<R>(
        key, [member, key](R &r, const Json &v) { r.*member = record_text_list::readTexts(v, key); },
        [member](const R &r, WhatJson) { return record_text_list::writeTexts(r.*member); }, written);
}
