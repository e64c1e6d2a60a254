/*
 * Lets the user choose a period from presets or as a custom range, in a row of buttons, a select
 * cell, or a drop-down panel opened from a one-item filter bar. A tapped period is not stored by
 * the date view: it goes to the owner through onChanged, and the owner returns it with
 * setTimeItem, which draws the widgets again. The drop-down plays that owner for the view inside
 * it and passes its choice on only when confirmed. Widgets are replaced rather than updated, so
 * pointers to them hold only until the next rebuild.
 */
#include "ui/component/picker/i_custom_date_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_date_time.h"
#include "router/i_router.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "ui/component/picker/date_sheet_picker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Shared by the panel and its two bottom buttons, so that the button backgrounds follow the
// panel's rounded corners.
constexpr double kDropPanelRadius = 8;

// The drop-down's white panel, rounded at its bottom corners.
class DropPanel : public QWidget {
public:
    explicit DropPanel(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(IBoxDecoration::roundedPath(rect(), IBoxDecoration::borderRadius(ICorner::onlyBottom, kDropPanelRadius)), Qt::white);
    }
};

TextStyleSet dateViewText(const QColor &color, bool medium = false)
{
    TextStyleSet s;
    s.color = color;
    s.fontSize = IFontSize::s14;
    if (medium)
        s.fontWeight = WhatFontWeight::medium;
    return s;
}

// Only the dates are compared; the remark and the kinds of the two items play no part.
bool samePeriod(const TimeItem &a, const TimeItem &b)
{
    return a.begin == b.begin && a.end == b.end;
}

// A month item is shown without its day, since its begin and end are just the first and last day
// of whole months.
QString boxDate(const QString &day, TimeType type)
{
    return IDateTime::commonFormatDateTime(day, type == TimeType::month ? IDateFormat::y_mo : IDateFormat::y_mo_d);
}

} // namespace

// The presets must be loaded before rebuild, which makes its buttons or options from them. Without
// a margin in the arguments, 20 is left above and below and nothing at the sides.
ICustomDateView::ICustomDateView(ICustomDateViewArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    _today = _dispatcher.installTodayItem();
    auto *col = new QVBoxLayout(this);
    const QMargins m = _args.margin.value_or(QMargins(0, 20, 0, 20));
    col->setContentsMargins(m);
    _reloadTimeItems();
    rebuild();
}

// _today is renewed together with the presets, so comparing it with the current day tells whether
// the presets are out of date. The order of the list matters: rebuild makes the buttons in this
// order, and isHighlighted takes an index into it.
void ICustomDateView::_reloadTimeItems()
{
    _today = _dispatcher.installTodayItem();
    const bool last = _args.withLastMonth;
    switch (_args.dateType) {
    case DateType::trans:
        _presets = _dispatcher.fetchFixedTimeItems(last);
        _presets.append(_dispatcher.installCustomBeforeAfterTimeItem());
        break;
    case DateType::onlyCustom:
        _presets = {_dispatcher.installYesterdayItem(), _dispatcher.installTodayItem()};
        if (last)
            _presets.append(_dispatcher.installLastMonthItem());
        _presets.append(_dispatcher.installThisMonthItem());
        _presets.append(_dispatcher.installCustomBeforeAfterTimeItem());
        break;
    // No custom entry is added here, because rebuild always puts the custom range box after the
    // buttons for this type.
    case DateType::filter:
        _presets = _dispatcher.fetchFixedTimeItems(last);
        break;
    }
}

void ICustomDateView::showEvent(QShowEvent *e)
{
    if (!_dispatcher.isTodyItem(_today)) { // the calendar day changed since the presets were made
        _reloadTimeItems();
        // A chosen preset names a period of the day it was chosen on (今日 chosen yesterday is
        // yesterday now): it is worked out again for the new day, and the owner lists that.
        std::optional<TimeItem> moved;
        // A custom period consists of fixed dates, so it stays as it is when the day changes.
        if (_args.timeItem.timeSubType != TimeSubType::custom) {
            const TimeItem fresh = _dispatcher.reloadTimeItem(_args.timeItem);
            if (!samePeriod(fresh, _args.timeItem)) {
                _args.timeItem = fresh;
                moved = fresh;
            }
        }
        rebuild();
        // The owner is told last, when the presets, the item and the widgets already agree. It may
        // call setTimeItem from inside this callback, which rebuilds once more.
        if (moved && _args.onChanged)
            _args.onChanged(*moved);
    }
    QWidget::showEvent(e);
}

// Does not call onChanged, so an owner can call it from its own onChanged handler without starting
// a loop. The presets are renewed first if the day has changed, because the highlighting compares
// the item's dates with theirs.
void ICustomDateView::setTimeItem(const TimeItem &item)
{
    _args.timeItem = item;
    if (!_dispatcher.isTodyItem(_today))
        _reloadTimeItems();
    rebuild();
}

// The custom entry is lit for every custom period, whatever its dates. A fixed preset is lit only
// when the current item is not custom and has the same dates, so a custom range that happens to
// cover just today lights the custom entry and not the one for today. An index outside the presets
// gives false.
bool ICustomDateView::isHighlighted(int i) const
{
    if (i < 0 || i >= _presets.size())
        return false;
    const bool currentCustom = _args.timeItem.timeSubType == TimeSubType::custom;
    if (_presets[i].timeSubType == TimeSubType::custom)
        return currentCustom;
    return !currentCustom && samePeriod(_args.timeItem, _presets[i]);
}

QString ICustomDateView::customRangeText(const TimeItem &item, const QString &joiner)
{
    return boxDate(item.begin, item.timeType) + QLatin1Char(' ') + joiner + QLatin1Char(' ') +
           boxDate(item.end, item.timeType);
}

// The preset is worked out again at the tap, because a view left open past midnight still holds
// the periods of the day before. The result goes only to the owner, and the highlight moves when
// the owner calls setTimeItem.
void ICustomDateView::onCallSystemTimeItem(const TimeItem &item)
{
    const TimeItem fresh = _dispatcher.reloadTimeItem(item);
    if (_args.onChanged)
        _args.onChanged(fresh);
}

// Opens the range sheet on the item's dates, in month mode if the item is a month period. The
// sheet's callback holds a QPointer, because the view may be deleted before the user confirms.
void ICustomDateView::_onTapCustomDate(const TimeItem &item)
{
    // showRange splits its texts at "-", so the stored dates are formatted before they are handed
    // over.
    const QString begin = IDateTime::commonFormatDateTime(item.begin);
    const QString end = IDateTime::commonFormatDateTime(item.end);
    QPointer<ICustomDateView> self(this);
    DateSheetPicker().showRange(
        this, begin, end,
        [self](const QString &b, const QString &e, TimeType type) {
            TimeItem made = FilterDateDispatcher().installCustomItem(b, e);
            // The type comes from the sheet, where the user may have switched between days and
            // months, and not from the item that was tapped. boxDate later uses it to decide
            // whether the day is shown.
            made.timeType = type;
            if (!self)
                return;
            // The owner stores the new period and hands it back (setTimeItem).
            self->rebuild();
            if (self->_args.onChanged)
                self->_args.onChanged(made);
        },
        item.timeType == TimeType::month ? DateMode::YM : DateMode::YMD, _args.isCanSwitchMode);
}

// Makes the box without a parent; rebuild puts it into the row. The current item is copied into
// the tap handler, so the sheet opens on the same period the box shows.
ICustomButton *ICustomDateView::customBoxButton(bool highlighted)
{
    const TimeItem current = _args.timeItem;
    return new ICustomButton({.text = customRangeText(current),
                              .textStyleSet = dateViewText(highlighted ? IColors::c_main_default() : Qt::black),
                              .icon = IImage::loadSvg(QStringLiteral("icon_date"), {.size = QSizeF(16, 16)}),
                              .iconPosition = IconPosition::right,
                              .spacing = 6,
                              .backgroundColors = {highlighted ? IColors::c_main_default(Opa::p10) : Qt::white},
                              .borderColor = highlighted ? IColors::c_main_default() : IColors::c_border_color(),
                              .height = ISize::s_button_height,
                              .padding = QMargins(12, 0, 12, 0),
                              .debounceMark = QStringLiteral("customDateBox"),
                              .onTap = [this, current] { _onTapCustomDate(current); }});
}

void ICustomDateView::rebuild()
{
    if (_body) { // a tap of one of its buttons may be running
        layout()->removeWidget(_body);
        _body->hide();
        _body->deleteLater();
    }
    // These pointers refer to children of the old body, which is about to be deleted. Clearing
    // them here also covers the branches below that make no buttons, no box or no cell.
    _buttons.clear();
    _customBox = nullptr;
    _cell = nullptr;
    _body = new QWidget(this);
    layout()->addWidget(_body);
    auto *row = new QHBoxLayout(_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const bool currentCustom = _args.timeItem.timeSubType == TimeSubType::custom;

    if (_args.dateType == DateType::onlyCustom) {
        QList<FilterChecker> options;
        for (int i = 0; i < _presets.size(); ++i) {
            FilterChecker c;
            c.text = _presets[i].remark;
            c.id = i;
            c.tag = enumName(_presets[i].timeType);
            options.append(c);
        }
        FilterChecker shown;
        // A custom period shows its dates, because its remark would not tell which range was
        // chosen.
        shown.text = currentCustom ? customRangeText(_args.timeItem) : _args.timeItem.remark;
        _cell = new ISelectiveCell({shown},
                                   {.checkers = options,
                                    .onTapSelect =
                                        [this](const QList<FilterChecker> &chosen) {
                                            if (chosen.isEmpty())
                                                return;
                                            for (const TimeItem &p : _presets) {
                                                // The choice is matched by its text, so the remarks
                                                // of the presets have to differ; with two equal ones
                                                // the first would be taken.
                                                if (p.remark != chosen.first().text)
                                                    continue;
                                                if (p.timeSubType == TimeSubType::custom)
                                                    _onTapCustomDate(p);
                                                else
                                                    onCallSystemTimeItem(p);
                                                // The loop must end here: the owner may already have
                                                // answered with setTimeItem, which can replace the
                                                // _presets being iterated.
                                                return;
                                            }
                                        },
                                    .popValueAlign = Qt::AlignCenter,
                                    .showPopRightMark = false,
                                    .popPosition = MarkPosition::bottom,
                                    .width = 260,
                                    .margin = QMargins(0, 10, 0, 0),
                                    .backgroundColor = IColors::c_background()},
                                   _body);
        row->addWidget(_cell);
        row->addStretch(1);
        return;
    }

    const bool trans = _args.dateType == DateType::trans;
    for (int i = 0; i < _presets.size(); ++i) {
        // Copied, so that the tap handler does not depend on _presets, which may be replaced while
        // the button still exists.
        const TimeItem preset = _presets[i];
        const bool on = isHighlighted(i);
        ICustomButtonArgs a{.text = preset.remark,
                            .debounceMark = QStringLiteral("datePreset") + QString::number(i),
                            .onTap = [this, preset] {
                                if (preset.timeSubType == TimeSubType::custom)
                                    _onTapCustomDate(preset);
                                else
                                    onCallSystemTimeItem(preset);
                            }};
        if (trans) {
            a.textStyleSet = dateViewText(on ? Qt::white : Qt::black, on);
            a.backgroundColors = {on ? IColors::c_main_default() : Qt::white};
            a.borderColor = on ? IColors::c_main_default() : QColor(Qt::white);
            // Half the height of 40, which makes the ends of the button full half circles.
            a.radius = 20;
            a.height = 40;
        } else {
            a.textStyleSet = dateViewText(on ? IColors::c_main_default() : Qt::black);
            a.backgroundColors = {on ? IColors::c_main_default(Opa::p10) : Qt::white};
            a.borderColor = on ? IColors::c_main_default() : IColors::c_border_color();
            a.height = ISize::s_button_height;
        }
        a.padding = QMargins(16, 0, 16, 0);
        auto *b = new ICustomButton(a, _body);
        // Appended in preset order, so a button has the same index as its preset.
        _buttons.append(b);
        row->addWidget(b);
    }
    // The filter type always shows the box, lit when the period is custom. The trans type has a
    // custom preset button that is lit instead, so its box appears only to show the chosen dates
    // and stays plain.
    if (!trans) {
        _customBox = customBoxButton(currentCustom);
    } else if (currentCustom) {
        _customBox = customBoxButton(false);
    }
    if (_customBox) {
        _customBox->setParent(_body);
        row->addWidget(_customBox);
    }
    // Takes up the spare width, so the buttons stay together at the left.
    row->addStretch(1);
}

// --- drop-down panel ---

DatePickerDropOneView::DatePickerDropOneView(const TimeItem &item, std::optional<double> height, double top,
                                             std::function<void(const TimeItem &)> onConfirm,
                                             std::function<void()> onDismiss, QWidget *parent)
    : OrvanePopupChild(parent), _item(TimeItem::fromJson(item.toJson())), _height(height.value_or(190 + 2 * 10)),
      _top(top), _onConfirm(std::move(onConfirm)), _onDismiss(std::move(onDismiss))
{
    _clip = new QWidget(this); // the panel slides inside this strip and is cut at its top
    _panel = new DropPanel(_clip);
    auto *col = new QVBoxLayout(_panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The panel acts as the owner of this view: a choice is kept in _item and handed straight back
    // to move the highlight. Nothing reaches _onConfirm yet, so closing with the cancel button
    // drops the choice.
    _dateView = new ICustomDateView({.timeItem = _item,
                                     .onChanged = [this](const TimeItem &t) {
                                         _item = t;
                                         _dateView->setTimeItem(t);
                                     },
                                     .dateType = DateType::filter,
                                     .isCanSwitchMode = false,
                                     .withLastMonth = true},
                                    _panel);
    col->addWidget(_dateView, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    _cancel = new ICustomButton({.text = QStringLiteral("取消"),
                                 .textStyleSet = dateViewText(IColors::c_text_black(Opa::p50)),
                                 .backgroundColors = {IColors::c_background()},
                                 .borderWidth = 0,
                                 .radius = kDropPanelRadius, // the panel's rounded bottom
                                 .corner = ICorner::onlyBottomLeft,
                                 .height = 44,
                                 .onTap = [this] { finish(false); }},
                                _panel);
    _confirm = new ICustomButton({.text = QStringLiteral("确定"),
                                  .textStyleSet = dateViewText(Qt::white),
                                  .backgroundColors = {IColors::c_main_default()},
                                  .borderWidth = 0,
                                  .radius = kDropPanelRadius,
                                  .corner = ICorner::onlyBottomRight,
                                  .height = 44,
                                  .onTap = [this] { finish(true); }},
                                 _panel);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_confirm, 1);
    col->addLayout(buttons);

    _anim = new QVariantAnimation(this);
    _anim->setDuration(200);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    // Each step stores the slide, from 0 for hidden to 1 for fully open, and place turns it into a
    // position. Closing runs the same animation backwards.
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _slide = v.toDouble();
        place();
    });
    _anim->start();
}

// The panel takes its width from this widget, so it is placed again on a resize as well as at each
// animation step.
void DatePickerDropOneView::resizeEvent(QResizeEvent *)
{
    place();
}

// The strip stays where it is and only the panel moves inside it. With the default height of 210,
// the panel's top is at -210 when the slide is 0, at -105 when it is 0.5 and at 0 when it is 1.
// The strip cuts off whatever is above its top, so the panel seems to come out from under the bar.
void DatePickerDropOneView::place()
{
    _clip->setGeometry(0, int(_top), width(), int(_height));
    _panel->setGeometry(0, int(-_height * (1 - _slide)), width(), int(_height));
}

// The flag lets the closing animation and _onDismiss run only once, even if dismiss is called
// again. _onDismiss is called as the animation starts and does not wait for its end.
void DatePickerDropOneView::dismiss()
{
    if (_dismissed)
        return;
    _dismissed = true;
    _anim->stop();
    _anim->setDirection(QAbstractAnimation::Backward);
    _anim->start();
    if (_onDismiss)
        _onDismiss();
}

// The item and the callback are copied first, so nothing after the pop has to read this object's
// members. The order is fixed: _onDismiss runs first, for both buttons, and onConfirm follows only
// for a confirmed choice.
void DatePickerDropOneView::finish(bool confirmed)
{
    const TimeItem chosen = _item;
    auto onConfirm = _onConfirm;
    dismiss();
    OrvanePopupRoute::pop(this);
    if (confirmed && onConfirm)
        onConfirm(chosen);
}

OrvanePopupRoute *DatePickerDropOneView::show(QWidget *context, std::function<void()> onDismiss, QPointF position,
                                              std::function<void(const TimeItem &)> onConfirm, const TimeItem &item,
                                              std::optional<double> height)
{
    // The window point becomes a point of the navigator that shows the pop-up.
    double top = position.y();
    // position is in global coordinates. Without a navigator its y is used unchanged.
    if (Navigator *nav = OrvanePopup::navigatorOf(context))
        top = nav->mapFromGlobal(position.toPoint()).y();
    auto *child = new DatePickerDropOneView(item, height, top, std::move(onConfirm), std::move(onDismiss));
    return OrvanePopup::show(context, child, true, QPointF(0, top));
}

// --- one-item filter bar ---

MobileTimeView::MobileTimeView(const TimeItem &item, std::function<void(const TimeItem &)> onChanged, QMargins padding,
                               QWidget *parent)
    : QWidget(parent), _item(item), _onChanged(std::move(onChanged)), _padding(padding)
{
    // The single filter entry is changed in place and the bar is given the same _filters, so each
    // change of the entry is followed by rebuildBar to show it. The tag, format and icon set here
    // stay the same; the name, mark and state change later.
    _filters->front().tag = QStringLiteral("date");
    _filters->front().state = FilterState::normal;
    _filters->front().format = ShowFormat::single;
    _filters->front().iconStyle = IconStyle::triangle;
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _reloadFilter();
    rebuildBar();
}

// Only updates the display and does not call _onChanged, so the owner can use it to answer that
// callback.
void MobileTimeView::setTimeItem(const TimeItem &item)
{
    _item = item;
    _reloadFilter();
    rebuildBar();
}

// Two lines are the ends of a range and are joined as "begin ~ end". Otherwise the first line
// stands alone and the mark is the title of the period's kind; an empty list gives an empty name.
void MobileTimeView::_reloadFilter()
{
    const QStringList lines = FilterDateDispatcher::formatShowDateTimeMay2Lines(_item);
    if (lines.size() == 2) {
        _filters->front().name = lines[0] + QStringLiteral(" ~ ") + lines[1];
        _filters->front().mark = QStringLiteral("至");
    } else {
        _filters->front().name = lines.value(0);
        _filters->front().mark = FilterDateDispatcher::fetchTitleName(_item.timeSubType);
    }
}

void MobileTimeView::rebuildBar()
{
    if (_bar) {
        layout()->removeWidget(_bar);
        // Hidden now but deleted later, because a rebuild may be reached from a call that began in
        // the old bar.
        _bar->hide();
        _bar->deleteLater();
    }
    // The tap is queued, so the bar's own handler has returned before the drop-down opens and the
    // bar can be replaced. With this object as the context, a queued tap is dropped if the view is
    // deleted first.
    _bar = new IFilterBar({.backgroundColor = QColor(Qt::transparent),
                           .padding = _padding,
                           .corner = ICorner::all,
                           .filters = _filters,
                           .onTap = [this](const Filter &) { QMetaObject::invokeMethod(this, [this] { tap(); }, Qt::QueuedConnection); }},
                          this);
    layout()->addWidget(_bar);
}

// Opens the drop-down directly under the bar; of the point passed on, show uses only the y. Both
// callbacks hold a QPointer, since the pop-up may outlive this view.
void MobileTimeView::tap()
{
    const QPoint bottomCentre = _bar->mapToGlobal(QPoint(_bar->width() / 2, _bar->height()));
    QPointer<MobileTimeView> self(this);
    DatePickerDropOneView::show(
        this,
        [self] {
            if (!self)
                return;
            // Runs for a cancel and also before a confirm, so after a confirm the bar is built
            // twice: here with the old period, then again below.
            self->_filters->front().state = FilterState::normal;
            self->rebuildBar();
        },
        bottomCentre,
        [self](const TimeItem &t) {
            if (!self)
                return;
            // The chosen period is not assigned to _item here. The owner accepts it by calling
            // setTimeItem; if it does not, the reload below shows the old period again.
            if (self->_onChanged)
                self->_onChanged(t);
            self->_filters->front().state = FilterState::normal;
            self->_reloadFilter();
            self->rebuildBar();
        },
        _item);
}
