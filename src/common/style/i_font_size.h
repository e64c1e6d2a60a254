#pragma once
#include "common/enum/enum_names.h"

// Text sizes in logical pixels. Declaration order matters: snapping a size to a value takes the
// first value of that number (16 is main, not s16).
enum class IFontSize {
    main, mainSub, mainSubSmall, title, subtitle, button, numberKeyboardSmall, numberKeyboardTextSmall,
    numberKeyboardBig, numberKeyboardTextBig, s58, s40, s36, s32, s31, s30, s28, s27, s26, s25, s24, s23,
    s22, s21, s20, s19, s18, s17, s16, s15, s14, s13, s12, s11, s10, s09, s08, s07, s06, s05
};
ORVANE_ENUM_NAMES(IFontSize, "main", "mainSub", "mainSubSmall", "title", "subtitle", "button",
                  "numberKeyboardSmall", "numberKeyboardTextSmall", "numberKeyboardBig", "numberKeyboardTextBig",
                  "s58", "s40", "s36", "s32", "s31", "s30", "s28", "s27", "s26", "s25", "s24", "s23", "s22", "s21",
                  "s20", "s19", "s18", "s17", "s16", "s15", "s14", "s13", "s12", "s11", "s10", "s09", "s08", "s07",
                  "s06", "s05");

constexpr int fontSizeValue(IFontSize size)
{
    constexpr int values[] = {16, 14, 13, 18, 15, 18, 28, 20, 36, 28, 58, 40, 36, 32, 31, 30, 28, 27, 26, 25,
                              24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5};
    return values[int(size)];
}
