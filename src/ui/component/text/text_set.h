#pragma once
#include <QSizeF>
#include "common/enum/enum_names.h"
#include "common/style/i_colors.h"
#include "common/style/i_font_size.h"
#include "common/utils/json_types.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

enum class WhatFontWeight { normal, medium };
ORVANE_ENUM_NAMES(WhatFontWeight, "normal", "medium");

enum class WhatText { normal, rich };
ORVANE_ENUM_NAMES(WhatText, "normal", "rich");

enum class TextBreakStyle { word };
ORVANE_ENUM_NAMES(TextBreakStyle, "word");

enum class WhatSet { normal, normalSecondary, medium, navigationTitle, hint, disable, enable, readOnly, stop, highLight };
ORVANE_ENUM_NAMES(WhatSet, "normal", "normalSecondary", "medium", "navigationTitle", "hint", "disable", "enable",
                  "readOnly", "stop", "highLight");

enum class TextDecoration { none, underline, lineThrough };
ORVANE_ENUM_NAMES(TextDecoration, "none", "underline", "lineThrough");

// A style of the toolkit, fully resolved: what a run is drawn with.
struct TextStyle {
    QColor color;
    double fontSize = 16;
    int fontWeight = 400; // CSS-like weight: 400 normal, 600 medium
    QString fontFamily;
    double height = 1.2;  // line height as a multiple of the size
    TextDecoration decoration = TextDecoration::none;
    std::optional<QColor> decorationColor;

    QFont font() const;
    double lineHeight() const { return fontSize * height; }
    bool operator==(const TextStyle &) const = default;
};

class TextStyleSet {
public:
    std::optional<QColor> color;
    std::optional<IFontSize> fontSize;
    std::optional<WhatFontWeight> fontWeight;
    std::optional<QString> fontFamily;
    std::optional<double> height;
    std::optional<TextDecoration> decoration;
    std::optional<QColor> decorationColor;

    Json toJson() const;
};

// Named arguments of the presets; each preset reads only the ones it accepts.
struct TextSetArgs {
    QString tag;
    std::optional<QColor> color;
    std::optional<IFontSize> fontSize;
    std::optional<WhatFontWeight> fontWeight;
    std::optional<QString> fontFamily;
    std::optional<double> height;
    std::optional<TextDecoration> decoration;
    WhatSet whatSet = WhatSet::normal; // only TextSet::set
};

class TextSet : public TextStyleSet {
public:
    QString text;
    QString tag;

    static TextSet normal(const QString &text = QString(), const TextSetArgs &a = {});
    static TextSet normalSecondary(const QString &text = QString(), const TextSetArgs &a = {});
    static TextSet medium(const QString &text = QString(), const TextSetArgs &a = {});
    static TextSet navigationTitle(const QString &text = QString(), const TextSetArgs &a = {});
    static TextSet hint(const QString &text = QString(), const TextSetArgs &a = {});
    static TextSet disable(const QString &text = QString(), const TextSetArgs &a = {});
    static TextSet enable(const QString &text = QString(), const TextSetArgs &a = {});
    static TextSet readOnly(const QString &text = QString(), const TextSetArgs &a = {});
    static TextSet stop(const QString &text, std::optional<IFontSize> fontSize = std::nullopt);
    static TextSet set(const QString &text = QString(), const TextSetArgs &a = {});

    static QString textFontFamily();
    static QColor textColor(WhatSet whatSet);
    static double rowHeight(const QString &text, IFontSize fontSize);
    static TextSet toTextSetFromStyleSet(const QString &text, const TextStyleSet &styleSet);
    static TextSet toTextSetFromTextStyle(const QString &text, const TextStyle &textStyle);
    static TextStyle toTextStyleFromTextSet(const TextStyleSet &styleSet, WhatSet whatSet = WhatSet::normal);
    // The strut: every line takes the run's own metrics.
    static TextStyle toStrutStyleFromTextSet(const TextStyleSet &styleSet);

    TextSet copy(IFontSize fontSize) const;
    Json toJson() const;

    static std::optional<IFontSize> _toIFontSize(std::optional<double> size);
    static int _toSystemWeightFromCustomWeight(std::optional<WhatFontWeight> fontWeight, WhatSet whatSet);
    static WhatFontWeight _toCustomWeightFromSystemWeight(std::optional<int> weight);
};

class HighLightSet : public TextSet {
public:
    QString prefixText;

    static HighLightSet highLight(const QString &text, std::optional<QColor> color = std::nullopt,
                                  std::optional<IFontSize> fontSize = std::nullopt,
                                  std::optional<WhatFontWeight> fontWeight = std::nullopt);
    Json toJson() const;
    // A plain run as a highlight without a prefix (what a tap on a base run hands on).
    static HighLightSet of(const TextSet &run);
};

// One piece of a rich text: its text, its style and the run a tap on it hands back.
struct TextSpan {
    QString text;
    TextStyle style;
    bool clickPointer = false;
    // The run handed to the tap callback: a highlight piece's own HighLightSet, so a receiver may
    // read it as one (static_cast<const HighLightSet &>).
    std::optional<HighLightSet> tapRun;
    // An embedded control (an icon, a mark) that flows with the text in a box of embedSize;
    // the span's text is not drawn.
    std::function<QWidget *(QWidget *parent)> embed = nullptr;
    QSizeF embedSize = {};

    static TextSpan embedded(QSizeF size, std::function<QWidget *(QWidget *parent)> make)
    {
        TextSpan s;
        s.embed = std::move(make);
        s.embedSize = size;
        return s;
    }
};

using TextOnTap = std::function<void(const TextSet &)>;

struct OnlyRichSet {
    QList<HighLightSet> highLights;
    QList<TextSpan> leadingSpans;
    QList<TextSpan> trailingSpans;
    TextOnTap textOnTap;
};

class ITextSpan {
public:
    static QList<TextSpan> normalSpans(const QList<TextSet> &textSets, const TextOnTap &textOnTap = {});
    static QList<TextSpan> highLightSpans(const QList<HighLightSet> &highLights, const TextOnTap &onTap,
                                          const TextSet &baseTextSet);
};
