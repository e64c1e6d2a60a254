#pragma once
// The bottom-sheet pickers: one set of date and time wheels, or two for a start and an end with an
// optional by-day/by-month switch; and the entry of the region picker.
#include "ui/component/picker/time_date_picker_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ITabBar;
class ITabController;
class Route;
enum class AreaType;

struct PickerStyle {
    QWidget *context = nullptr;
    double titleHeight = 44;
    std::function<QWidget *()> cancelButton; // none: getCancelButton
    std::function<QWidget *()> commitButton; // none: getCommitButton
    std::function<QWidget *()> title;        // none: nothing between the buttons
    QColor textColor = Qt::black;
    bool isTimeRange = false;
    bool isShowSwitchMode = false;
    int limitRangeDays = 0; // > 0: ranges of more than 365 days are refused

    static QWidget *getCancelButton(QWidget *context);
    static QWidget *getCommitButton(QWidget *context);
};

using DateConfirm = std::function<void(const PDuration &value)>;
using DateRangeConfirm = std::function<void(const PDuration &start, const PDuration &end, DateMode mode)>;

struct ShowDatePickerArgs {
    QWidget *context = nullptr;
    std::optional<PDuration> maxDate; // none: year 2100
    PDuration minDate;
    DateMode mode = DateMode::YMD;
    DateConfirm onConfirm;
    PickerStyle pickerStyle;
    std::optional<PDuration> initData; // none: now
    std::optional<std::pair<PDuration, PDuration>> customDate;
    DateRangeConfirm onCustomConfirm;
};

// The modal route of one sheet: what it was opened with. Pushed on the nearest navigator of the
// context; the sheet's content reads it back.
struct DatePickerRoute {
    DateMode mode = DateMode::YMD;
    PDuration initDate;
    std::optional<std::pair<PDuration, PDuration>> customDate; // a range's start and end
    PDuration maxDate;
    PDuration minDate;
    Suffix suffix;
    DateConfirm onConfirm;
    DateRangeConfirm onCustomConfirm;
    PickerStyle pickerStyle;

    void push(QWidget *context) const;
};

// The outcome of a confirm on a range sheet.
struct DateRangeCheck {
    QString refusal; // a toast text: the sheet stays open
    PDuration start;
    DateMode mode = DateMode::YMD;
};

// The content of one picker sheet.
class DatePickerSheet : public QWidget {
    Q_OBJECT
public:
    DatePickerSheet(ShowDatePickerArgs args, QWidget *parent = nullptr);

    TimeDatePickerView *startView() const { return _start; }
    TimeDatePickerView *endView() const { return _end; }
    ITabBar *switchBar() const { return _switchBar; }
    int switchPosition() const { return _switchPos; }
    const PDuration &selectData() const { return _selectData; }
    const PDuration &endData() const { return _endData; }

    void cancel();
    void confirm();
    // 0 by day, 1 by month.
    void switchTo(int position);

    static DateRangeCheck checkRange(const PDuration &start, const PDuration &end, DateMode openingMode,
                                     bool switchShown, int switchPosition, int limitRangeDays,
                                     const PDuration &minDate);

    // The title bar's buttons as shown.
    QWidget *cancelButton() const { return _cancelButton; }
    QWidget *commitButton() const { return _commitButton; }

private:
    void close(bool result);
    TimeDatePickerView *makeWheels(const PDuration &value, std::function<void(const PDuration &)> changed);

    ShowDatePickerArgs _args;
    PDuration _selectData;
    PDuration _endData;
    int _switchPos = 0;
    TimeDatePickerView *_start = nullptr;
    TimeDatePickerView *_end = nullptr;
    ITabBar *_switchBar = nullptr;
    ITabController *_switchController = nullptr;
    QWidget *_cancelButton = nullptr;
    QWidget *_commitButton = nullptr;
};

class Pickers {
public:
    // Results come only through the callbacks.
    static void showDatePicker(ShowDatePickerArgs args);
    // The loading overlay until the region tables arrive, then the region dialog in the right-hand
    // 61.8 % of the window.
    static void showAddressPicker(QWidget *context, AreaType areaType, const QString &province, const QString &city,
                                  const QString &town,
                                  std::function<void(const QString &, const QString &, const QString &)> onChoose,
                                  PickerStyle pickerStyle = {});
};
