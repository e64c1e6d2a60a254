#pragma once
// What a page's controller gives the one search field (ISearchBar, i_search_bar_view.h): its look,
// its texts and callbacks, and the slots it fills so the controller can set its text.
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"
#include "ui/base/search_bar_controller.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <functional>
#include <optional>

enum class ShapeStyle { stiffRectangle, roundRectangle, oval };
ORVANE_ENUM_NAMES(ShapeStyle, "stiffRectangle", "roundRectangle", "oval");

enum class TailStyle { none, cancel, filter, custom };
ORVANE_ENUM_NAMES(TailStyle, "none", "cancel", "filter", "custom");

enum class SuffixStyle { none, scan };
ORVANE_ENUM_NAMES(SuffixStyle, "none", "scan");


struct ISearchBarArgs {
    ISearchBarController *controller = nullptr;
    ShapeStyle shapeStyle = ShapeStyle::roundRectangle;
    QMargins margin;
    QMargins padding;
    std::optional<QColor> backgroundColor; // absent: the sub-background
    QString hintText;
    QString text;
    QString labelText;
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onSubmitted;
    std::function<void()> onLabelCleared;
    std::function<void()> onScan;          // kept; the desktop shows no scan control
    std::optional<QColor> borderColor;     // absent: the sub-background
    std::optional<QColor> fillColor;       // absent: the background
    SuffixStyle suffixStyle = SuffixStyle::none;
    FocusResponderOfText focusResponder = FocusResponderOfText::selection; // accepted; always selects all
    TailStyle tailStyle = TailStyle::none;
    std::function<void()> onTail;
};
