/*
 * Turns short style presets into resolved text styles and cuts texts into styled spans. A preset
 * fills the optional fields of a TextSet through make(), taking the caller's value where it
 * accepts one and a default otherwise. toTextStyleFromTextSet() then resolves what is still unset,
 * scales the size and gives a TextStyle, whose font() builds the QFont. ITextSpan applies the same
 * resolution to a list of runs, or to one base text split by its highlights. Defaults for colour,
 * size and weight depend on WhatSet; the family default is one shared constant.
 */
#include "ui/component/text/text_set.h"

#include "common/style/i_font_family.h"
#include "ui/base/size_adapt.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace {
// Set while this file's globals are built, so a preset called from another file's static
// initializer may run before it has its value.
const QString kFamily = IFontFamily::presetFamily();

// An unset colour still gives a value, a default-built Json, so its key stays in the object. A set
// one is the number 0xAARRGGBB: opaque red is 4294901760.
Json colorJson(const std::optional<QColor> &c)
{
    return c ? Json(c->rgba()) : Json();
}

template <typename E>
Json enumJson(const std::optional<E> &v)
{
    return v ? Json(enumName(*v).toStdString()) : Json();
}

IFontSize defaultSizeOf(WhatSet w)
{
    switch (w) {
    case WhatSet::normalSecondary: return IFontSize::mainSub;
    case WhatSet::navigationTitle: return IFontSize::title;
    default: return IFontSize::main;
    }
}

// The fallback of set() alone. _toSystemWeightFromCustomWeight falls back differently: enable,
// stop and highLight are normal here but 600 there.
WhatFontWeight defaultWeightOf(WhatSet w)
{
    return (w == WhatSet::medium || w == WhatSet::navigationTitle) ? WhatFontWeight::medium : WhatFontWeight::normal;
}

// Fills every style field except decorationColor, which a caller must add itself. A decoration not
// given stays unset and becomes none only when the style is resolved.
TextSet make(const QString &text, const QString &tag, const QColor &color, IFontSize size, WhatFontWeight weight,
             const QString &family, double height, std::optional<TextDecoration> decoration = std::nullopt)
{
    TextSet t;
    t.text = text;
    t.tag = tag;
    t.color = color;
    t.fontSize = size;
    t.fontWeight = weight;
    t.fontFamily = family;
    t.height = height;
    t.decoration = decoration;
    return t;
}
} // namespace

// Colour and height do not reach the QFont, so styles differing only in those share a cache entry.
// The cache has no lock, so calls from different threads must not overlap, and entries stay for
// the life of the process.
QFont TextStyle::font() const
{
    // Fonts are built for every run of every text; a small cache keeps that cheap.
    static QHash<QString, QFont> cache;
    // QFont takes whole, positive pixel sizes: 15.6 and 16.2 both become 16, and 0 becomes 1.
    // lineHeight() still uses the unrounded size.
    const int px = qMax(1, int(std::lround(fontSize)));
    // family, then size, weight and decoration packed into private-use characters
    QString key = fontFamily;
    // Each number becomes one character: 16 px, weight 400 and no decoration append 0xE010, 0xE190
    // and 0xE000. A further property set on the font below must join the key, or styles differing
    // in it would share one font.
    key.append(QChar(char16_t(0xE000 + px))).append(QChar(char16_t(0xE000 + fontWeight))).append(QChar(char16_t(0xE000 + int(decoration))));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont f;
    f.setFamilies(IFontFamily::families(fontFamily.isEmpty() ? kFamily : fontFamily));
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(fontWeight));
    f.setUnderline(decoration == TextDecoration::underline);
    f.setStrikeOut(decoration == TextDecoration::lineThrough);
    f.setHintingPreference(QFont::PreferNoHinting);
    cache.insert(key, f);
    return f;
}

Json TextStyleSet::toJson() const
{
    return Json{{"color", colorJson(color)},
                {"fontSize", enumJson(fontSize)},
                {"fontWeight", enumJson(fontWeight)},
                {"fontFamily", fontFamily ? Json(fontFamily->toStdString()) : Json()},
                {"height", height ? Json(*height) : Json()},
                {"decoration", enumJson(decoration)},
                {"decorationColor", colorJson(decorationColor)}};
}

Json TextSet::toJson() const
{
    Json j = TextStyleSet::toJson();
    j["text"] = text.toStdString();
    j["tag"] = tag.toStdString();
    return j;
}

QString TextSet::textFontFamily() { return kFamily; }

QColor TextSet::textColor(WhatSet whatSet)
{
    switch (whatSet) {
    case WhatSet::normal: return IColors::c_text_black();
    case WhatSet::normalSecondary: return IColors::c_text_black(Opa::p60);
    case WhatSet::medium: return IColors::c_text_black();
    case WhatSet::navigationTitle: return IColors::c_text_black();
    case WhatSet::hint: return IColors::c_text_hint();
    case WhatSet::disable: return IColors::c_text_gray();
    case WhatSet::enable: return IColors::c_text_title();
    case WhatSet::readOnly: return IColors::c_text_read_only();
    case WhatSet::stop: return IColors::c_text_stop();
    case WhatSet::highLight: return IColors::c_main_default();
    }
    // Reached only by a value outside the enum, since the switch names each WhatSet.
    return IColors::c_text_black();
}

// The line height as a multiple of the font size. One ASCII letter anywhere gives 1.2 at every
// size; other texts, the empty one included, go by size.
double TextSet::rowHeight(const QString &text, IFontSize fontSize)
{
    for (QChar c : text)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return 1.2;
    // Without letters, "12" gets 1.4 at size 30 and up, 1.3 from 20 to 29 and 1.2 below that.
    const int s = fontSizeValue(fontSize);
    if (s >= 30)
        return 1.4;
    if (s >= 20)
        return 1.3;
    return 1.2;
}

// Reads every argument but whatSet. The size is settled first because the default height is worked
// out from it; the other presets do the same.
TextSet TextSet::normal(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(IFontSize::main);
    return make(text, a.tag, a.color.value_or(textColor(WhatSet::normal)), size,
                a.fontWeight.value_or(WhatFontWeight::normal), a.fontFamily.value_or(kFamily),
                a.height.value_or(rowHeight(text, size)), a.decoration);
}

// Reads only tag, colour and size; a weight, family, height or decoration passed in has no effect.
TextSet TextSet::normalSecondary(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(IFontSize::mainSub);
    return make(text, a.tag, a.color.value_or(textColor(WhatSet::normalSecondary)), size, WhatFontWeight::normal,
                kFamily, rowHeight(text, size));
}

// Reads colour, size and height. The weight is fixed to medium, and a tag is dropped.
TextSet TextSet::medium(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(IFontSize::main);
    return make(text, QString(), a.color.value_or(textColor(WhatSet::medium)), size, WhatFontWeight::medium, kFamily,
                a.height.value_or(rowHeight(text, size)));
}

// Reads colour, size and weight; the height always follows from the text and size.
TextSet TextSet::navigationTitle(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(IFontSize::title);
    return make(text, QString(), a.color.value_or(textColor(WhatSet::navigationTitle)), size,
                a.fontWeight.value_or(WhatFontWeight::medium), kFamily, rowHeight(text, size));
}

// Reads colour, size, weight, family and height, but neither tag nor decoration.
TextSet TextSet::hint(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(IFontSize::main);
    return make(text, QString(), a.color.value_or(textColor(WhatSet::hint)), size,
                a.fontWeight.value_or(WhatFontWeight::normal), a.fontFamily.value_or(kFamily),
                a.height.value_or(rowHeight(text, size)));
}

// Reads colour, size and height; weight and family are fixed.
TextSet TextSet::disable(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(IFontSize::main);
    return make(text, QString(), a.color.value_or(textColor(WhatSet::disable)), size, WhatFontWeight::normal, kFamily,
                a.height.value_or(rowHeight(text, size)));
}

TextSet TextSet::enable(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(IFontSize::main);
    return make(text, QString(), a.color.value_or(textColor(WhatSet::enable)), size, WhatFontWeight::normal, kFamily,
                a.height.value_or(rowHeight(text, size)));
}

// Reads colour, size and weight; unlike enable and disable it ignores a height.
TextSet TextSet::readOnly(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(IFontSize::main);
    return make(text, QString(), a.color.value_or(textColor(WhatSet::readOnly)), size,
                a.fontWeight.value_or(WhatFontWeight::normal), kFamily, rowHeight(text, size));
}

TextSet TextSet::stop(const QString &text, std::optional<IFontSize> fontSize)
{
    const IFontSize size = fontSize.value_or(IFontSize::main);
    return make(text, QString(), textColor(WhatSet::stop), size, WhatFontWeight::normal, kFamily,
                rowHeight(text, size));
}

// The preset chosen by value: whatSet supplies the colour, size and weight that are not given.
// Family and decoration are not read.
TextSet TextSet::set(const QString &text, const TextSetArgs &a)
{
    const IFontSize size = a.fontSize.value_or(defaultSizeOf(a.whatSet));
    return make(text, a.tag, a.color.value_or(textColor(a.whatSet)), size,
                a.fontWeight.value_or(defaultWeightOf(a.whatSet)), kFamily, a.height.value_or(rowHeight(text, size)));
}

TextSet TextSet::toTextSetFromStyleSet(const QString &text, const TextStyleSet &s)
{
    const IFontSize size = s.fontSize.value_or(IFontSize::main);
    TextSet t = make(text, QString(), s.color.value_or(textColor(WhatSet::normal)), size,
                     s.fontWeight.value_or(WhatFontWeight::normal), s.fontFamily.value_or(kFamily),
                     s.height.value_or(rowHeight(text, size)), s.decoration);
    // make() does not take this field, so it is carried over separately.
    t.decorationColor = s.decorationColor;
    return t;
}

// The way back from a resolved style, with size and weight snapped to the nearest thing the enums
// can hold: a weight of 500 becomes medium, which resolves to 600 again. The style's height is
// always passed on, so rowHeight's default is not used.
TextSet TextSet::toTextSetFromTextStyle(const QString &text, const TextStyle &style)
{
    TextStyleSet s;
    if (style.color.isValid())
        s.color = style.color; // a style without a colour takes normal's
    s.fontSize = _toIFontSize(style.fontSize).value_or(IFontSize::main);
    s.fontWeight = _toCustomWeightFromSystemWeight(style.fontWeight);
    s.fontFamily = style.fontFamily.isEmpty() ? std::nullopt : std::optional<QString>(style.fontFamily);
    s.height = style.height;
    if (style.decoration != TextDecoration::none)
        s.decoration = style.decoration;
    s.decorationColor = style.decorationColor;
    return toTextSetFromStyleSet(text, s);
}

// Fields set in s win; whatSet only fills the gaps. A set made by a preset already has its size,
// colour, weight, family and height, so whatSet matters mainly for a bare TextStyleSet.
TextStyle TextSet::toTextStyleFromTextSet(const TextStyleSet &s, WhatSet whatSet)
{
    const IFontSize size = s.fontSize.value_or(defaultSizeOf(whatSet == WhatSet::normalSecondary ||
                                                                     whatSet == WhatSet::navigationTitle
                                                                 ? whatSet
                                                                 : WhatSet::normal));
    TextStyle st;
    st.fontSize = SizeAdapt::sp(fontSizeValue(size)); // the font and its line height scale alike
    st.color = s.color.value_or(textColor(whatSet));
    st.fontWeight = _toSystemWeightFromCustomWeight(s.fontWeight, whatSet);
    st.fontFamily = s.fontFamily.value_or(kFamily);
    // No text is known here, so the fallback goes by size alone, and by the unscaled one.
    st.height = s.height.value_or(rowHeight(QString(), size));
    st.decoration = s.decoration.value_or(TextDecoration::none);
    st.decorationColor = s.decorationColor;
    return st;
}

// Leaves the colour invalid and the decoration none, as only the size, weight, family and height
// are filled in.
TextStyle TextSet::toStrutStyleFromTextSet(const TextStyleSet &s)
{
    const IFontSize size = s.fontSize.value_or(IFontSize::main);
    TextStyle st;
    st.fontSize = SizeAdapt::sp(fontSizeValue(size)); // the font and its line height scale alike
    st.fontWeight = _toSystemWeightFromCustomWeight(s.fontWeight, WhatSet::normal);
    st.fontFamily = s.fontFamily.value_or(kFamily);
    st.height = s.height.value_or(rowHeight(QString(), size));
    return st;
}

// Only the size changes. The height stays as first worked out: "12" made at 16 and copied to 32
// keeps 1.2, where a new preset would give 1.4.
TextSet TextSet::copy(IFontSize fontSize) const
{
    TextSet t = *this;
    t.fontSize = fontSize;
    return t;
}

// Empty only for an empty input; a size matching no enumerator falls back to main. 13.5 is looked
// up as 14.
std::optional<IFontSize> TextSet::_toIFontSize(std::optional<double> size)
{
    if (!size)
        return std::nullopt;
    const double rounded = std::round(*size); // halves away from zero
    // Casting the index relies on the enumerators running from 0 without gaps.
    for (size_t i = 0; i < enumCount<IFontSize>(); ++i) {
        const auto v = IFontSize(i);
        if (std::abs(fontSizeValue(v) - rounded) < 1e-7)
            return v;
    }
    return IFontSize::main;
}

int TextSet::_toSystemWeightFromCustomWeight(std::optional<WhatFontWeight> fontWeight, WhatSet whatSet)
{
    // A weight that is set decides alone; whatSet counts only when there is none.
    if (fontWeight)
        return *fontWeight == WhatFontWeight::medium ? 600 : 400;
    switch (whatSet) {
    case WhatSet::enable:
    case WhatSet::navigationTitle:
    case WhatSet::stop:
    case WhatSet::highLight: return 600;
    default: return 400;
    }
}

WhatFontWeight TextSet::_toCustomWeightFromSystemWeight(std::optional<int> weight)
{
    return (!weight || *weight < 500) ? WhatFontWeight::normal : WhatFontWeight::medium;
}

// Leaves tag and prefixText empty. The height is read from the size just stored, so that
// assignment has to come first.
HighLightSet HighLightSet::highLight(const QString &text, std::optional<QColor> color,
                                     std::optional<IFontSize> fontSize, std::optional<WhatFontWeight> fontWeight)
{
    HighLightSet h;
    h.text = text;
    h.color = color.value_or(TextSet::textColor(WhatSet::highLight));
    h.fontSize = fontSize.value_or(IFontSize::main);
    h.fontWeight = fontWeight.value_or(WhatFontWeight::normal);
    h.fontFamily = kFamily;
    h.height = TextSet::rowHeight(text, *h.fontSize);
    return h;
}

Json HighLightSet::toJson() const
{
    const Json style = TextStyleSet::toJson();
    Json j{{"text", text.toStdString()}, {"tag", tag.toStdString()}};
    // Repeats the keys written by TextStyleSet::toJson, so a field added there appears here only
    // once it is listed too.
    for (const char *key : {"color", "fontSize", "fontWeight", "fontFamily", "height", "decoration", "decorationColor"})
        j[key] = style[key];
    j["prefixText"] = prefixText.toStdString();
    return j;
}

HighLightSet HighLightSet::of(const TextSet &run)
{
    HighLightSet h;
    // Assigning through the base reference overwrites the TextSet part only and leaves prefixText
    // empty.
    static_cast<TextSet &>(h) = run;
    return h;
}

QList<TextSpan> ITextSpan::normalSpans(const QList<TextSet> &textSets, const TextOnTap &textOnTap)
{
    QList<TextSpan> spans;
    // One span per run, in order. The callback is only tested, not stored: the run is attached
    // when there is one to receive it.
    spans.reserve(textSets.size());
    for (const TextSet &run : textSets)
        spans.append(TextSpan{run.text, TextSet::toTextStyleFromTextSet(run), true,
                              textOnTap ? std::optional<HighLightSet>(HighLightSet::of(run)) : std::nullopt});
    return spans;
}

// Swaps each highlighted text for a marker, splits at the markers and turns the pieces into spans.
// With "5" highlighted, "Pay 5 now" becomes "Pay ↕§↕ now" and gives the spans "Pay ", "5" and "
// now".
QList<TextSpan> ITextSpan::highLightSpans(const QList<HighLightSet> &highLights, const TextOnTap &onTap,
                                          const TextSet &base)
{
    static const QChar kMark(0x2195);    // ↕
    static const QChar kSection(0x00A7); // §
    const TextStyle baseStyle = TextSet::toTextStyleFromTextSet(base, WhatSet::enable);
    QString working = base.text.trimmed();

    // Five slots, since the marker's length is the slot number; highlights past the fifth are
    // ignored and their text stays in the base style.
    HighLightSet pieceSlots[5];
    for (int k = 0; k < 5; ++k) {
        if (k < highLights.size()) {
            pieceSlots[k] = highLights[k];
        } else {
            pieceSlots[k].tag = QStringLiteral("none");
        }
    }
    auto isPlaceholder = [](const HighLightSet &h) { return h.tag == QLatin1String("none") || h.text.isEmpty(); };
    // Order matters: a text already swapped out cannot match again. In "abcb" with "ab" then "b",
    // the first takes "ab" and the second only the last "b"; the other way round "ab" would no
    // longer be found.
    for (int k = 0; k < 5; ++k) {
        if (isPlaceholder(pieceSlots[k]))
            continue;
        // Replaces every occurrence, matching case. The third highlight, for example, becomes
        // ↕§§§↕.
        working.replace(pieceSlots[k].text, QString(kMark) + QString(k + 1, kSection) + QString(kMark));
    }

    QList<TextSpan> spans;
    const QStringList pieces = working.split(kMark);
    for (const QString &piece : pieces) {
        // Markers side by side, or at either end of the text, leave empty pieces.
        if (piece.isEmpty())
            continue;
        int k = 0;
        // A piece of one to five section signs and nothing else names a slot by its length;
        // anything else is base text.
        if (piece.size() <= 5 && piece.count(kSection) == piece.size())
            k = int(piece.size());
        if (k > 0) {
            const HighLightSet &slot = pieceSlots[k - 1];
            if (isPlaceholder(slot))
                continue;
            spans.append(TextSpan{slot.text, TextSet::toTextStyleFromTextSet(slot, WhatSet::highLight), true,
                                  onTap ? std::optional<HighLightSet>(slot) : std::nullopt});
        } else {
            // The tap gets the whole base run, untrimmed, not just the piece that was hit.
            spans.append(TextSpan{piece, baseStyle, true, onTap ? std::optional<HighLightSet>(HighLightSet::of(base)) : std::nullopt});
        }
    }
    return spans;
}
