#pragma once
// The date sheets pages open: one day, or a start-end range, handed back as texts.
#include "common/enum/shared_enums.h"
#include "ui/component/picker/pickers.h"

class DateSheetPicker {
public:
    // selected: "yyyy-MM-dd" or "" (today). The callback gets year, month and day zero-filled.
    // A text that is not a date opens no sheet.
    void show(const std::optional<PDuration> &maxDate,
              std::function<void(const QString &, const QString &, const QString &)> onConfirm,
              const QString &selected = QString(), std::optional<PDuration> minDate = std::nullopt);

    // begin/end: "yyyy-MM-dd" (or "HH:mm:ss" in the time modes); the callback gets "yyyyMMdd" texts
    // (or "HH:mm:ss") and the kind of days chosen.
    void showRange(QWidget *context, const QString &begin, const QString &end,
                   std::function<void(const QString &, const QString &, TimeType)> onConfirm,
                   DateMode dateMode = DateMode::YMD, bool isCanSwitchMode = false, int limitRangeDays = 365,
                   PDuration minDate = PDuration(1900, 1, 1));

    static QWidget *_cancelButton();
    static QWidget *_commitButton();
    // The texts a range sheet hands back for its result.
    static std::pair<QString, QString> formatRange(const PDuration &start, const PDuration &end, DateMode mode);
};
