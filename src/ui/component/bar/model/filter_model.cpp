/*
 * Turns the filter, option, chooser and menu records into JSON maps and reads them back. The
 * writers put enums down by name and a missing optional as null. The readers fetch keys through
 * small helpers that stand a null in for a missing key and pass the values through Check. Optional
 * fields are tested for their JSON type first, which keeps "not given" apart from an empty or zero
 * value. A key renamed in a writer must be renamed in its reader too, since nothing else ties the
 * two together.
 */
#include "ui/component/bar/model/filter_model.h"

#include "common/utils/check.h"

namespace {

Json js(const QString &s) { return Json(s.toStdString()); }

template <typename E>
Json enumJson(E v) { return Json(enumName(v).toStdString()); }

// A name the enum does not have gives the fallback, so the caller decides what a missing or
// damaged value means.
template <typename E>
E enumOf(const Json &v, E fallback)
{
    return enumFromName<E>(Check::checkStringValue(v)).value_or(fallback);
}

QString str(const Json &map, const char *key) { return Check::checkStringValue(map.contains(key) ? map.at(key) : Json()); }
// Returns a reference, so the null for a missing key has to be static: a local one would be gone
// before the caller reads it. The result is valid only as long as the map is.
const Json &at(const Json &map, const char *key)
{
    static const Json null;
    return map.contains(key) ? map.at(key) : null;
}

std::optional<QColor> colorOf(const Json &v)
{
    if (!v.is_number())
        return std::nullopt;
    // The cast keeps the low 32 bits as ARGB, and fromRgba keeps the alpha that fromRgb would
    // drop: 2164195328 is 0x80FF0000, red at alpha 128.
    return QColor::fromRgba(QRgb(Check::checkIntValue(v)));
}

// Unlike enumOf this gives none, both for a value that is not a string and for an unknown name, so
// an unset style stays unset.
template <typename E>
std::optional<E> optEnum(const Json &v)
{
    if (!v.is_string())
        return std::nullopt;
    return enumFromName<E>(Check::checkStringValue(v));
}

} // namespace

std::optional<TextSet> filtermodel::textSetFromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    TextSet t;
    t.text = str(json, "text");
    t.tag = str(json, "tag");
    t.color = colorOf(at(json, "color"));
    t.fontSize = optEnum<IFontSize>(at(json, "fontSize"));
    t.fontWeight = optEnum<WhatFontWeight>(at(json, "fontWeight"));
    // str gives a plain QString for a null too, which would turn an unset family into a set one;
    // hence the type test.
    if (at(json, "fontFamily").is_string())
        t.fontFamily = str(json, "fontFamily");
    if (at(json, "height").is_number())
        t.height = Check::checkDoubleValue(at(json, "height"));
    t.decoration = optEnum<TextDecoration>(at(json, "decoration"));
    t.decorationColor = colorOf(at(json, "decorationColor"));
    return t;
}

// Two missing styles are equal; a missing and a present one are not. Present ones are compared by
// their JSON, so a field that TextSet::toJson leaves out cannot make them differ.
bool filtermodel::textSetEquals(const std::optional<TextSet> &a, const std::optional<TextSet> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->toJson() == b->toJson();
}

Json Filter::toJson() const
{
    return Json{{"key", key ? js(*key) : Json()},
                {"state", enumJson(state)},
                {"fixedName", js(fixedName)},
                {"name", js(name)},
                {"assistName", js(assistName)},
                {"format", enumJson(format)},
                {"tag", js(tag)},
                {"hide", hide},
                {"enable", enable},
                {"hint", js(hint)},
                {"iconStyle", enumJson(iconStyle)},
                {"mark", js(mark)},
                {"mainAxisAlignment", mainAxisAlignment ? enumJson(*mainAxisAlignment) : Json()},
                {"semanticsSuffixId", js(semanticsSuffixId)}};
}

Filter Filter::fromJson(const Json &json)
{
    const Json &m = Check::checkMapValue(json);
    Filter f;
    if (at(m, "key").is_string())
        f.key = str(m, "key");
    f.state = enumOf(at(m, "state"), FilterState::normal);
    f.fixedName = str(m, "fixedName");
    f.name = str(m, "name");
    f.assistName = str(m, "assistName");
    f.format = enumOf(at(m, "format"), ShowFormat::single);
    f.tag = str(m, "tag");
    f.hide = Check::checkBoolValue(at(m, "hide"));
    // A map without this key gives an enabled cell, as a new Filter is; only a key that is there
    // goes through Check.
    f.enable = m.contains("enable") ? Check::checkBoolValue(m.at("enable")) : true;
    f.hint = str(m, "hint");
    f.iconStyle = enumOf(at(m, "iconStyle"), IconStyle::triangle);
    f.mark = str(m, "mark");
    f.mainAxisAlignment = optEnum<IAxisAlignment>(at(m, "mainAxisAlignment"));
    f.semanticsSuffixId = str(m, "semanticsSuffixId");
    return f;
}

Json FilterChecker::toJson() const
{
    // state and hintSet are written as null whatever the record holds. fromJson reads neither of
    // them, nor remark, which is a constant.
    return Json{{"text", js(this->text)},
                {"id", id},
                {"state", Json()},
                {"tag", js(tag)},
                {"remark", js(remark)},
                {"hintText", js(hintText)},
                {"textSet", textSet ? textSet->toJson() : Json()},
                {"hintSet", Json()},
                {"cellStatus", enumJson(cellStatus)}};
}

FilterChecker FilterChecker::fromJson(const Json &json)
{
    const Json &m = Check::checkMapValue(json);
    FilterChecker c;
    c.text = str(m, "text");
    c.id = Check::checkIntValue(at(m, "id"));
    c.tag = str(m, "tag");
    c.hintText = str(m, "hintText");
    c.textSet = filtermodel::textSetFromJson(at(m, "textSet"));
    // Falls back to enable where OperationItem falls back to normal; each matches the default of
    // its own member.
    c.cellStatus = enumOf(at(m, "cellStatus"), CellStatus::enable);
    return c;
}

Json Chooser::toJson() const
{
    return Json{{"id", js(id)}, {"name", js(name)}, {"tag", js(tag)}, {"index", index}};
}

Chooser Chooser::fromJson(const Json &json)
{
    const Json &m = Check::checkMapValue(json);
    Chooser c;
    c.id = str(m, "id");
    c.name = str(m, "name");
    c.tag = str(m, "tag");
    // A missing key gives -1, as in a new Chooser, so it is not mistaken for the first position,
    // 0.
    c.index = m.contains("index") ? int(Check::checkIntValue(m.at("index"))) : -1;
    return c;
}

Json OperationItem::toJson() const
{
    return Json{{"name", js(name)},
                {"icon", js(icon)},
                {"id", js(id)},
                {"isSvg", isSvg},
                {"textSet", textSet ? textSet->toJson() : Json()},
                {"cellStatus", enumJson(cellStatus)}};
}

OperationItem OperationItem::fromJson(const Json &json)
{
    const Json &m = Check::checkMapValue(json);
    OperationItem o;
    o.name = str(m, "name");
    o.icon = str(m, "icon");
    o.id = str(m, "id");
    o.isSvg = Check::checkBoolValue(at(m, "isSvg"));
    o.textSet = filtermodel::textSetFromJson(at(m, "textSet"));
    o.cellStatus = enumOf(at(m, "cellStatus"), CellStatus::normal);
    return o;
}
