#pragma once
// Side-by-side wheels of one date-time value: each wheel lists only the values allowed between a
// minimum and a maximum, and turning one wheel recomputes the wheels that depend on it.
#include "ui/component/picker/p_duration.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

// The lists and the value the wheels show; no widget, so the rules are tested alone.
// A bound component of 0 is "no limit" both when filling and when turning (hour 18 with minute 0
// as a maximum leaves minutes 0 to 59 at hour 18).
class TimeDatePickerState {
public:
    TimeDatePickerState(const PDuration &initial, const PDuration &maxDate, const PDuration &minDate,
                        const DateItemModel &model);

    const PDuration &selectData() const { return _selectData; }
    const DateTimeData &lists() const { return _dateTimeData; }
    const DateItemModel &model() const { return _model; }
    int indexOf(DatePickerType type) const;

    // The wheel of type stopped at index; gives the columns whose lists were replaced.
    QList<DatePickerType> setPicker(DatePickerType type, int index);

private:
    QList<int> monthList() const;
    QList<int> dayList() const;
    QList<int> hourList() const;
    QList<int> minuteList(bool turning) const;
    QList<int> secondList() const;
    bool replace(DatePickerType type, const QList<int> &list);
    void fill(DatePickerType type, const QList<int> &list);

    PDuration _initSelectData;
    PDuration _max;
    PDuration _min;
    DateItemModel _model;
    PDuration _selectData;
    DateTimeData _dateTimeData;
};

// One vertical list that snaps to rows of a fixed height and reports the centred row.
class PickerWheel : public QWidget {
    Q_OBJECT
public:
    explicit PickerWheel(QWidget *parent = nullptr);

    void setItems(const QStringList &items, int index);
    void setTextColor(const QColor &c) { _color = c; update(); }
    void setFontSizes(const QList<int> &sizes) { _sizes = sizes; update(); }
    void jumpTo(int index);
    int currentIndex() const { return _index; }
    const QStringList &items() const { return _items; }
    int rowHeight() const { return _rowHeight; }
    // Turns the wheel by steps rows (as a swipe would) and reports the row it stops on.
    void scrollBy(int steps);

    std::function<void(int index)> onSelected;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void settle(int index);

    QStringList _items;
    QList<int> _sizes;
    int _index = 0;
    double _drag = 0; // pixels the list is pulled down from the current row
    double _pressY = 0;
    bool _pressed = false;
    int _rowHeight = 40;
    QColor _color = QColor(0, 0, 0, 222);
};

struct TimeDatePickerViewArgs {
    PDuration initData;
    std::optional<QColor> textColor; // none: black at 87 %
    PDuration maxDate;
    PDuration minDate;
    int itemHeight = 40;
    DateItemModel model;
    std::function<void(const PDuration &)> onChanged;
};

class TimeDatePickerView : public QWidget {
    Q_OBJECT
public:
    explicit TimeDatePickerView(TimeDatePickerViewArgs args, QWidget *parent = nullptr);

    const TimeDatePickerState &state() const { return _state; }
    // The wheel of a shown column, or nullptr.
    PickerWheel *wheel(DatePickerType type) const;
    // Shows the columns of another model (the by-day/by-month switch); values and lists stay.
    void setModel(const DateItemModel &model);

    static QString label(int value, DatePickerType type, bool international);
    static int labelFontSize(const QString &label, bool allSixColumns);

private:
    void refill(DatePickerType type);
    void turned(DatePickerType type, int index);

    TimeDatePickerViewArgs _args;
    TimeDatePickerState _state;
    DateItemModel _shown;
    PickerWheel *_wheels[6] = {};
};
