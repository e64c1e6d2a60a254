/*
 * Turns wheel movements into a date or time that stays within a minimum and a maximum. The state
 * object holds a list of allowed values per column and the selected value; the wheels only paint
 * labels and report an index. A turn goes from wheel to view to state, which stores the value and
 * rebuilds the lists that depend on it, larger units first. The view then refills just the columns
 * whose list changed and passes the corrected value to its owner. Refilling a wheel does not
 * report a selection, so no loop arises.
 */
#include "ui/component/picker/time_date_picker_view.h"

#include "storage/other_storage.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// Largest unit first: this is the left-to-right order of the columns.
constexpr DatePickerType kTypes[] = {DatePickerType::Year,   DatePickerType::Month,  DatePickerType::Day,
                                     DatePickerType::Hour,   DatePickerType::Minute, DatePickerType::Second};
}

TimeDatePickerState::TimeDatePickerState(const PDuration &initial, const PDuration &maxDate, const PDuration &minDate,
                                         const DateItemModel &model)
    : _initSelectData(initial), _max(maxDate), _min(minDate), _model(model)
{
    // Order matters: the month list reads the selected year, and the day list reads year and
    // month. These three are filled even when hidden, so day lengths and bounds still work; time
    // columns that are not shown keep an empty list.
    fill(DatePickerType::Year, TimeUtils::_calcCount(_min.year, _max.year));
    fill(DatePickerType::Month, monthList());
    fill(DatePickerType::Day, dayList());
    if (_model.hour)
        fill(DatePickerType::Hour, hourList());
    if (_model.minute)
        fill(DatePickerType::Minute, minuteList(false));
    if (_model.second)
        fill(DatePickerType::Second, secondList());
}

void TimeDatePickerState::fill(DatePickerType type, const QList<int> &list)
{
    _dateTimeData.getListByName(type) = list;
    const int v = _initSelectData.getSingle(type);
    // Unset (0) and disallowed values both start at the first entry: day 31 with a list of 1 to 20
    // opens on 1. This differs from replace(), which moves to the nearer end.
    const int i = v ? int(list.indexOf(v)) : 0;
    _selectData.setSingle(type, list.isEmpty() ? 0 : list.at(i < 0 ? 0 : i));
}

int TimeDatePickerState::indexOf(DatePickerType type) const
{
    const int i = int(_dateTimeData.getListByName(type).indexOf(_selectData.getSingle(type)));
    return i < 0 ? 0 : i;
}

QList<int> TimeDatePickerState::monthList() const
{
    const PDuration &s = _selectData;
    // A bound limits months only within its own year. With a minimum of 2023-11 and a maximum of
    // 2024-05, 2023 offers 11 to 12 and 2024 offers 1 to 5; years between offer all twelve.
    const int lo = (_min.month && s.year == _min.year) ? _min.month : 1;
    const int hi = (_max.month && s.year == _max.year) ? _max.month : 12;
    return TimeUtils::calcMonth(lo, hi);
}

QList<int> TimeDatePickerState::dayList() const
{
    const PDuration &s = _selectData;
    int lo = 1, hi = 31;
    // A day bound counts only when year and month both sit on it; calcDay then cuts 31 down to the
    // month's length.
    if (_min.day && s.year == _min.year && s.month == _min.month)
        lo = _min.day;
    if (_max.day && s.year == _max.year && s.month == _max.month)
        hi = _max.day;
    return TimeUtils::calcDay(s.year, s.month, lo, hi);
}

QList<int> TimeDatePickerState::hourList() const
{
    // Hour bounds hold whatever date is selected. A maximum of 0 means none and gives 23.
    return TimeUtils::calcHour(_min.hour, _max.hour ? _max.hour : 23);
}

QList<int> TimeDatePickerState::minuteList(bool) const
{
    const PDuration &s = _selectData;
    if (!_min.minute && !_max.minute)
        return TimeUtils::calcMinAndSecond(0, 59);
    int lo = _min.minute, hi = _max.minute ? _max.minute : 59;
    // With an hour column, the minute bounds apply only in the edge hours: a minimum of 08:30
    // gives 30 to 59 at hour 8 and 0 to 59 at hour 9. Without one, they apply directly.
    if (_model.hour) {
        lo = (_min.minute && s.hour == _min.hour) ? _min.minute : 0;
        hi = (_max.minute && s.hour == _max.hour) ? _max.minute : 59;
    }
    return TimeUtils::calcMinAndSecond(lo, hi);
}

QList<int> TimeDatePickerState::secondList() const
{
    const PDuration &s = _selectData;
    if (!_min.second && !_max.second)
        return TimeUtils::calcMinAndSecond(0, 59);
    int lo = _min.second, hi = _max.second ? _max.second : 59;
    // Seconds are limited only when every larger time column shown sits on the bound; with seconds
    // alone the bounds apply directly.
    if (_model.hour && _model.minute) {
        lo = (_min.second && s.hour == _min.hour && s.minute == _min.minute) ? _min.second : 0;
        hi = (_max.second && s.hour == _max.hour && s.minute == _max.minute) ? _max.second : 59;
    } else if (_model.minute) {
        lo = (_min.second && s.minute == _min.minute) ? _min.second : 0;
        hi = (_max.second && s.minute == _max.minute) ? _max.second : 59;
    }
    return TimeUtils::calcMinAndSecond(lo, hi);
}

bool TimeDatePickerState::replace(DatePickerType type, const QList<int> &list)
{
    QList<int> &current = _dateTimeData.getListByName(type);
    // An unchanged list returns false, so its wheel is left alone: going from July to August keeps
    // 1 to 31.
    if (current == list)
        return false;
    current = list;
    const int v = _selectData.getSingle(type);
    // A value still in the list is kept; otherwise it moves to the nearer end, so 31 becomes 28 in
    // February 2023. The lists have no gaps, so a missing value lies outside one end.
    if (!list.isEmpty() && !list.contains(v))
        _selectData.setSingle(type, v > list.last() ? list.last() : list.first());
    return true;
}

QList<DatePickerType> TimeDatePickerState::setPicker(DatePickerType type, int index)
{
    const QList<int> &list = _dateTimeData.getListByName(type);
    // An index outside the list changes nothing and reports no columns.
    if (index < 0 || index >= list.size())
        return {};
    _selectData.setSingle(type, list.at(index));
    QList<DatePickerType> changed;
    auto rebuild = [&](DatePickerType t, const QList<int> &l) {
        if (replace(t, l))
            changed.append(t);
    };
    switch (type) {
    case DatePickerType::Year:
        if (_model.month) {
            // Months go first because dayList() reads the corrected month. With a minimum of
            // 2023-11-05, turning 2024-05-31 back to 2023 moves the month to 11, makes the days 5
            // to 30, and ends on 2023-11-30.
            rebuild(DatePickerType::Month, monthList());
            if (_model.day)
                rebuild(DatePickerType::Day, dayList());
        }
        break;
    case DatePickerType::Month:
        // Not tied to the day column being in the model, so the hidden day wheel of a by-month
        // picker follows the month and is right when it is shown later.
        rebuild(DatePickerType::Day, dayList());
        break;
    case DatePickerType::Hour:
        if (_model.minute) {
            rebuild(DatePickerType::Minute, minuteList(true));
            if (_model.second)
                rebuild(DatePickerType::Second, secondList());
        }
        break;
    case DatePickerType::Minute:
        if (_model.second)
            rebuild(DatePickerType::Second, secondList());
        break;
    default:
        break;
    }
    return changed;
}

// --- wheel ---

PickerWheel::PickerWheel(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(_rowHeight);
}

void PickerWheel::setItems(const QStringList &items, int index)
{
    _items = items;
    // The inner qMax keeps the range valid for an empty list, which gives index 0. No selection is
    // reported here, so the view can refill wheels freely.
    _index = qBound(0, index, qMax(0, int(items.size()) - 1));
    _drag = 0;
    update();
}

void PickerWheel::jumpTo(int index)
{
    _index = qBound(0, index, qMax(0, int(_items.size()) - 1));
    _drag = 0;
    update();
}

void PickerWheel::settle(int index)
{
    index = qBound(0, index, qMax(0, int(_items.size()) - 1)); // the list does not loop
    _drag = 0;
    const bool moved = index != _index;
    _index = index;
    update();
    // Reported only for a real change, and last, so the handler sees the wheel already at its new
    // index.
    if (moved && onSelected)
        onSelected(index);
}

void PickerWheel::scrollBy(int steps)
{
    settle(_index + steps);
}

void PickerWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double mid = height() / 2.0;
    const QRectF band(0, mid - _rowHeight / 2.0, width(), _rowHeight);
    p.setPen(QPen(QColor(0, 0, 0, 20), 1));
    p.drawLine(band.topLeft(), band.topRight());
    p.drawLine(band.bottomLeft(), band.bottomRight());
    // Rows that fit in half the height, plus two so that a partly dragged wheel has no gap at its
    // edge.
    const int span = height() / _rowHeight / 2 + 2;
    for (int i = _index - span; i <= _index + span; ++i) {
        if (i < 0 || i >= _items.size())
            continue;
        // The drag offset moves the rows without changing the index; fading uses the moved
        // distance, so rows brighten as they near the centre.
        const double y = mid + (i - _index) * _rowHeight + _drag;
        const double distance = qAbs(y - mid) / _rowHeight;
        QFont f = font();
        f.setPixelSize(i < _sizes.size() ? _sizes.at(i) : 18);
        p.setFont(f);
        QColor c = _color;
        // One row away has 70 % of the colour's alpha, two rows 40 %, and three or more the floor
        // of 25 %.
        c.setAlphaF(c.alphaF() * qMax(0.25, 1.0 - distance * 0.3));
        p.setPen(c);
        p.drawText(QRectF(0, y - _rowHeight / 2.0, width(), _rowHeight), Qt::AlignCenter, _items.at(i));
    }
}

void PickerWheel::mousePressEvent(QMouseEvent *e)
{
    _pressed = true;
    _pressY = e->position().y();
}

void PickerWheel::mouseMoveEvent(QMouseEvent *e)
{
    if (!_pressed)
        return;
    _drag = e->position().y() - _pressY;
    update();
}

void PickerWheel::mouseReleaseEvent(QMouseEvent *e)
{
    if (!_pressed)
        return;
    _pressed = false;
    const double dy = e->position().y() - _pressY;
    if (qAbs(dy) < 4) { // a tap on a row brings it to the centre
        // Rows are counted from the centre, so a tap within half a row of it gives 0 and selects
        // nothing new.
        const int rows = qRound((e->position().y() - height() / 2.0) / _rowHeight);
        settle(_index + rows);
        return;
    }
    // Dragging down brings earlier entries, hence the minus: 1.4 rows down goes back one, and less
    // than half a row springs back.
    settle(_index - qRound(dy / _rowHeight));
}

void PickerWheel::wheelEvent(QWheelEvent *e)
{
    // Qt reports 120 for one notch of a common mouse wheel. Division drops the remainder, so a
    // smaller delta does not move the wheel; scrolling up goes to earlier entries.
    const int steps = e->angleDelta().y() / 120;
    if (steps)
        settle(_index - steps);
}

// --- view ---

TimeDatePickerView::TimeDatePickerView(TimeDatePickerViewArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args)), _state(_args.initData, _args.maxDate, _args.minDate, _args.model),
      _shown(_args.model)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedHeight(220);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (DatePickerType t : kTypes) {
        // A picker with a year also gets a day wheel, hidden if the model has no day, so that
        // setModel() can switch from by-month to by-day.
        if (!_state.model().shows(t) && !(t == DatePickerType::Day && _state.model().year))
            continue;
        auto *w = new PickerWheel(this);
        w->setTextColor(_args.textColor.value_or(QColor(0, 0, 0, 222)));
        // Must be stored before refill(), which finds the wheel through this array.
        _wheels[int(t)] = w;
        row->addWidget(w, 1);
        refill(t);
        w->onSelected = [this, t](int index) { turned(t, index); };
        w->setVisible(_shown.shows(t));
    }
}

PickerWheel *TimeDatePickerView::wheel(DatePickerType type) const
{
    PickerWheel *w = _wheels[int(type)];
    return (w && _shown.shows(type)) ? w : nullptr;
}

void TimeDatePickerView::setModel(const DateItemModel &model)
{
    // Changes visibility only: the state keeps its columns and selected values, and a column that
    // was given no wheel at construction cannot appear.
    _shown = model;
    for (DatePickerType t : kTypes)
        if (_wheels[int(t)])
            _wheels[int(t)]->setVisible(model.shows(t));
}

QString TimeDatePickerView::label(int value, DatePickerType type, bool international)
{
    return international ? QString::number(value) : QString::number(value) + Suffix().getSingle(type);
}

int TimeDatePickerView::labelFontSize(const QString &label, bool allSixColumns)
{
    // The suffix counts too: "2024年" has 5 characters, so it gets 20 beside five other columns and
    // 26 otherwise.
    const int n = int(label.size());
    if (n == 0)
        return 18;
    if (allSixColumns && (n == 5 || n == 6))
        return 20;
    if (n < 7)
        return 26;
    if (n <= 8)
        return 20;
    if (n > 12)
        return 10;
    return 18;
}

void TimeDatePickerView::refill(DatePickerType type)
{
    PickerWheel *w = _wheels[int(type)];
    // The state can report a column without a wheel: in a month-only picker, turning the month
    // still rebuilds the days.
    if (!w)
        return;
    const bool international = OtherStorage::getIsInternational();
    const bool six = _state.model().length() == 6;
    QStringList labels;
    QList<int> sizes;
    for (int v : _state.lists().getListByName(type)) {
        labels << label(v, type, international);
        sizes << labelFontSize(labels.last(), six);
    }
    w->setFontSizes(sizes);
    w->setItems(labels, _state.indexOf(type));
}

void TimeDatePickerView::turned(DatePickerType type, int index)
{
    for (DatePickerType t : _state.setPicker(type, index))
        refill(t); // jumps without animation
    // Called after the dependent columns are corrected, so the owner gets one consistent value per
    // turn, such as 28 February and not 31.
    if (_args.onChanged)
        _args.onChanged(_state.selectData());
}
