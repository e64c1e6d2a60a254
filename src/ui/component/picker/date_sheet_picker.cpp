/*
 * Turns the callers' texts into PDuration values, opens a date picker with them and turns the
 * confirmed values back into texts. The single day and the start-end range go through separate
 * methods that share one title bar style and one way of reading dashed dates. The result arrives
 * through the confirm callback, which may be empty. No state is kept between calls, so a temporary
 * DateSheetPicker is enough to open a sheet.
 */
#include "ui/component/picker/date_sheet_picker.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "ui/component/button/i_custom_button.h"

namespace {

QWidget *sheetButton(const QString &text, const QColor &color)
{
    TextStyleSet style;
    style.color = color;
    style.fontSize = IFontSize::s16;
    return new ICustomButton({.text = text,
                              .textStyleSet = style,
                              .backgroundColors = {Qt::transparent},
                              .borderColor = QColor(Qt::transparent),
                              .borderWidth = 0,
                              .padding = QMargins(16, 10, 16, 10)});
}

// The two button functions are assigned without being called, so the picker makes the button
// widgets itself.
PickerStyle sheetStyle()
{
    PickerStyle style;
    style.titleHeight = 48;
    style.cancelButton = DateSheetPicker::_cancelButton;
    style.commitButton = DateSheetPicker::_commitButton;
    return style;
}

// Year, month and day as whole numbers from the "-"-separated parts: exactly three, or with
// firstThree the first three of at least three; nullopt otherwise. parts: how many the text had.
std::optional<PDuration> readDashedDate(const QString &text, bool firstThree, int *parts = nullptr)
{
    const QStringList p = text.split(QLatin1Char('-'));
    if (parts)
        *parts = int(p.size());
    if (firstThree ? p.size() < 3 : p.size() != 3)
        return std::nullopt;
    // Spaces around a part are accepted, but a single part that is not a whole number rejects the
    // text: "2024-5-06" gives 2024, 5, 6, while "2024-x-06" gives nullopt.
    bool a = false, b = false, c = false;
    const int y = p[0].trimmed().toInt(&a), m = p[1].trimmed().toInt(&b), d = p[2].trimmed().toInt(&c);
    if (!a || !b || !c)
        return std::nullopt;
    return PDuration(y, m, d);
}

// A missing or unreadable part counts as 0, so "08:30" becomes 8, 30, 0 and an empty text becomes
// midnight. Unlike readDashedDate, this cannot fail.
PDuration readTime(const QString &text)
{
    const QStringList p = text.split(QLatin1Char(':'));
    auto part = [&](int i) { return i < p.size() ? p[i].trimmed().toInt() : 0; };
    return PDuration(0, 0, 0, part(0), part(1), part(2));
}

QString dayText(int y, int m, int d)
{
    return IDateTime::dateFillZero(y) + IDateTime::dateFillZero(m) + IDateTime::dateFillZero(d);
}

} // namespace

QWidget *DateSheetPicker::_cancelButton()
{
    return sheetButton(QStringLiteral("取消"), IColors::c_text_gray());
}

QWidget *DateSheetPicker::_commitButton()
{
    return sheetButton(QStringLiteral("确定"), IColors::c_main_default());
}

void DateSheetPicker::show(const std::optional<PDuration> &maxDate,
                           std::function<void(const QString &, const QString &, const QString &)> onConfirm,
                           const QString &selected, std::optional<PDuration> minDate)
{
    std::optional<PDuration> initial;
    if (!selected.isEmpty()) {
        // An empty text leaves initial unset and still opens the sheet; only a non-empty text that
        // cannot be read stops here. Parts after the third are ignored.
        initial = readDashedDate(selected, true);
        if (!initial)
            return;
    }
    ShowDatePickerArgs args;
    args.maxDate = maxDate;
    args.minDate = minDate.value_or(PDuration(1900, 1, 1));
    args.mode = DateMode::YMD;
    args.pickerStyle = sheetStyle();
    args.initData = initial;
    args.onConfirm = [onConfirm](const PDuration &v) {
        if (onConfirm)
            onConfirm(IDateTime::dateFillZero(v.year), IDateTime::dateFillZero(v.month), IDateTime::dateFillZero(v.day));
    };
    Pickers::showDatePicker(std::move(args));
}

// Whole months are widened to their first and last day: February 2024 to February 2024 gives
// "20240201" and "20240229". Both time modes return hours, minutes and seconds, even when only
// hours and minutes were picked.
std::pair<QString, QString> DateSheetPicker::formatRange(const PDuration &s, const PDuration &e, DateMode mode)
{
    if (mode == DateMode::YM)
        return {dayText(s.year, s.month, 1), dayText(e.year, e.month, IDateTime::daysInMonth(e.year, e.month))};
    if (mode == DateMode::HMS || mode == DateMode::HM)
        return {s.getDateTimeString(DateMode::HMS), e.getDateTimeString(DateMode::HMS)};
    return {dayText(s.year, s.month, s.day), dayText(e.year, e.month, e.day)};
}

void DateSheetPicker::showRange(QWidget *context, const QString &begin, const QString &end,
                                std::function<void(const QString &, const QString &, TimeType)> onConfirm,
                                DateMode dateMode, bool isCanSwitchMode, int limitRangeDays, PDuration minDate)
{
    const bool timeMode = dateMode == DateMode::HMS || dateMode == DateMode::HM;
    std::pair<PDuration, PDuration> pair;
    if (timeMode) {
        pair = {readTime(begin), readTime(end)};
    } else {
        const QDate today = IDateTime::currentDateTime().date();
        const PDuration todayValue(today.year(), today.month(), today.day());
        PDuration *targets[] = {&pair.first, &pair.second};
        const QString texts[] = {begin, end};
        for (int i = 0; i < 2; ++i) {
            int parts = 0;
            // The part count separates two kinds of unreadable text. An empty text splits into one
            // part and falls back to today, as does "2024-05" with two, while "2024-ab-06" has
            // three and cancels the sheet.
            const std::optional<PDuration> d = readDashedDate(texts[i], false, &parts);
            if (!d && parts == 3)
                return; // three parts that are not numbers: no sheet
            *targets[i] = d.value_or(todayValue);
        }
    }
    ShowDatePickerArgs args;
    args.context = context;
    args.minDate = minDate;
    args.mode = dateMode;
    PickerStyle style = sheetStyle();
    style.isTimeRange = true;
    style.isShowSwitchMode = isCanSwitchMode;
    style.limitRangeDays = limitRangeDays;
    args.pickerStyle = style;
    args.customDate = pair;
    args.onConfirm = [](const PDuration &) {};
    // The range comes back here, and the plain onConfirm above does nothing. The mode is the one
    // passed with the result, not the dateMode the sheet was opened with, because the user may
    // switch it. Only YM reports TimeType::month; the time modes report day.
    args.onCustomConfirm = [onConfirm](const PDuration &s, const PDuration &e, DateMode mode) {
        const auto [b, en] = formatRange(s, e, mode);
        if (onConfirm)
            onConfirm(b, en, mode == DateMode::YM ? TimeType::month : TimeType::day);
    };
    Pickers::showDatePicker(std::move(args));
}
