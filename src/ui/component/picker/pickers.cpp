/*
 * Opens a bottom sheet with one set of wheels, or two for a range, and hands the chosen values to
 * callbacks. Control runs from showDatePicker, which fills in missing dates, through a route that
 * carries the settings, to the sheet widget. Each wheel set writes its value back into the sheet
 * as it turns, so confirm reads the stored values and not the wheels. For a range, confirm first
 * runs a check that can refuse the dates, raise the start or change the reported mode. Closing
 * pops the sheet's own route.
 */
#include "ui/component/picker/pickers.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/i_widgets/i_tap_area.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/i_toast.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget *pickerTextButton(const QString &text, const QColor &color, QMargins padding, std::function<void()> onTap)
{
    TextStyleSet style;
    style.color = color;
    style.fontSize = IFontSize::s16;
    return new ICustomButton({.text = text,
                              .textStyleSet = style,
                              .backgroundColors = {Qt::transparent},
                              .borderColor = QColor(Qt::transparent),
                              .borderWidth = 0,
                              .padding = padding,
                              .onTap = std::move(onTap)});
}

QWidget *whiteBox(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    return w;
}

// Serves both the one-year limit and the wider side insets, so adding a mode here changes the
// layout as well as the check.
bool isDateOnlyRange(DateMode m) { return m == DateMode::YMD || m == DateMode::YM; }

// The style's buttons come without a tap; the sheet gives each one its own: a button's own click,
// or for another control a tap on an area holding it.
QWidget *withTap(QWidget *control, std::function<void()> onTap)
{
    if (auto *button = qobject_cast<ICustomButton *>(control)) {
        // This replaces a tap handler that a button from the style's own factory may already
        // carry.
        button->setOnTap(std::move(onTap));
        return control;
    }
    auto *area = new ITapArea(std::move(onTap));
    auto *lay = new QHBoxLayout(area);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(control);
    // Without this the inner control would receive the mouse events itself and the surrounding
    // area might not see the tap.
    control->setAttribute(Qt::WA_TransparentForMouseEvents);
    return area;
}

} // namespace

QWidget *PickerStyle::getCancelButton(QWidget *)
{
    return pickerTextButton(QStringLiteral("取消"), IColors::c_text_gray(), QMargins(22, 0, 12, 0), nullptr);
}

QWidget *PickerStyle::getCommitButton(QWidget *)
{
    return pickerTextButton(QStringLiteral("确定"), IColors::c_main_default(), QMargins(12, 0, 22, 0), nullptr);
}

DateRangeCheck DatePickerSheet::checkRange(const PDuration &start, const PDuration &end, DateMode openingMode,
                                           bool switchShown, int switchPosition, int limitRangeDays,
                                           const PDuration &minDate)
{
    DateRangeCheck out;
    // Clock times have no date, so a range such as 22:00 to 06:00 may run past midnight and is not
    // refused for its order. Equal start and end pass in the other modes too, as only a result of
    // 1 is refused.
    const bool timeOnly = openingMode == DateMode::HM || openingMode == DateMode::HMS || openingMode == DateMode::MS;
    if (!timeOnly && start.compareTo(end, openingMode) == 1) {
        out.refusal = QStringLiteral("开始时间不能大于结束时间");
        return out;
    }
    if (isDateOnlyRange(openingMode) && limitRangeDays > 0) {
        const qint64 days = IDateTime::dateDifference(start.getDateTimeString(openingMode), TimeDiffer::day,
                                                      end.getDateTimeString(openingMode));
        // Exactly 365 days still passes and 366 is refused. limitRangeDays only turns this test
        // on; its size does not set the limit.
        if (days > 365) {
            out.refusal = QStringLiteral("暂不支持查询一年以上的时间范围");
            return out;
        }
    }
    out.mode = openingMode;
    // The reported mode follows the tab, not the opening mode: a sheet opened in YM and moved to
    // by-day reports YMD. Without a switch the position stays as the constructor set it, so a YM
    // sheet reports YM and other modes keep their own.
    if (switchShown && switchPosition == 0)
        out.mode = DateMode::YMD;
    if (switchPosition == 1)
        out.mode = DateMode::YM;
    // Only the start is raised to the minimum, and it then takes all of minDate's parts. A minimum
    // with just a year, 1900-00-00, compares below 1900-01-01, so it leaves real dates from 1900
    // on alone.
    out.start = start.compareTo(minDate, openingMode) == -1 ? minDate : start;
    return out;
}

DatePickerSheet::DatePickerSheet(ShowDatePickerArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    // Refers to the member, not the moved-from parameter, so it stays valid for the whole
    // constructor.
    const PickerStyle &style = _args.pickerStyle;
    const bool range = style.isTimeRange;
    if (range && _args.customDate) {
        _selectData = _args.customDate->first;
        _endData = _args.customDate->second;
    } else {
        // initData must be set here, as must maxDate when the wheels are made; showDatePicker
        // fills both before the route builds the sheet.
        _selectData = *_args.initData;
    }
    _switchPos = _args.mode == DateMode::YM ? 1 : 0;
    const double titleHeight = style.titleHeight > 0 ? style.titleHeight : 44;
    // The height is fixed from its parts: 44 for the title plus 220 for the wheels is 264, and a
    // range sheet with the switch row needs 308.
    setFixedHeight(int(titleHeight + 220 + (style.isShowSwitchMode ? 44 : 0)));

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    QWidget *bar = whiteBox(this);
    bar->setFixedHeight(int(titleHeight));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    QWidget *cancel = style.cancelButton ? style.cancelButton() : PickerStyle::getCancelButton(style.context);
    QWidget *commit = style.commitButton ? style.commitButton() : PickerStyle::getCommitButton(style.context);
    if (auto *b = qobject_cast<ICustomButton *>(cancel); b && !style.cancelButton)
        b->setObjectName(QStringLiteral("pickerCancel"));
    // The local variable hides the method of the same name, hence the explicit this.
    cancel = withTap(cancel, [this] { this->cancel(); });
    commit = withTap(commit, [this] { confirm(); });
    barRow->addWidget(cancel);
    // Equal stretches on both sides keep an optional title between the buttons, and hold the
    // buttons at the edges when there is none.
    barRow->addStretch(1);
    if (style.title)
        barRow->addWidget(style.title());
    barRow->addStretch(1);
    barRow->addWidget(commit);
    _cancelButton = cancel;
    _commitButton = commit;
    col->addWidget(bar);

    if (range && style.isShowSwitchMode) {
        QWidget *tabs = whiteBox(this);
        tabs->setFixedHeight(44);
        auto *tl = new QHBoxLayout(tabs);
        tl->setContentsMargins(0, 0, 0, 0);
        _switchController = new ITabController(2, _switchPos, this);
        _switchBar = new ITabBar({.controller = _switchController,
                                  .tabs = ITextTab::of({QStringLiteral("按日"), QStringLiteral("按月")}),
                                  .onTap = [this](int i) { switchTo(i); },
                                  .height = 44},
                                 tabs);
        tl->addWidget(_switchBar);
        col->addWidget(tabs);
    }

    QWidget *wheels = whiteBox(this);
    wheels->setFixedHeight(220);
    auto *row = new QHBoxLayout(wheels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Two or three columns per side leave room for wide margins; modes with other columns get the
    // narrow ones.
    const int inset = isDateOnlyRange(_args.mode) ? 60 : 20;
    if (range) {
        // The callbacks keep the sheet's copies current; they are the values confirm checks and
        // reports.
        _start = makeWheels(_selectData, [this](const PDuration &v) { _selectData = v; });
        _end = makeWheels(_endData, [this](const PDuration &v) { _endData = v; });
        auto *startBox = new QWidget(wheels);
        auto *sl = new QHBoxLayout(startBox);
        sl->setContentsMargins(inset, 0, inset, 0);
        sl->addWidget(_start);
        auto *endBox = new QWidget(wheels);
        auto *el = new QHBoxLayout(endBox);
        el->setContentsMargins(inset, 0, inset, 0);
        el->addWidget(_end);
        row->addWidget(startBox, 1);
        row->addWidget(new ICommonText(TextSet::normal(QStringLiteral("至")), {}, wheels));
        row->addWidget(endBox, 1);
        if (style.isShowSwitchMode && _switchPos == 0 && _args.mode == DateMode::YM)
            switchTo(0);
    } else {
        _start = makeWheels(_selectData, [this](const PDuration &v) { _selectData = v; });
        row->addWidget(_start, 1);
    }
    col->addWidget(wheels);
}

TimeDatePickerView *DatePickerSheet::makeWheels(const PDuration &value, std::function<void(const PDuration &)> changed)
{
    // The columns follow the opening mode, not the switch position; switchTo later only changes
    // which of them are visible.
    return new TimeDatePickerView({.initData = value,
                                   .textColor = _args.pickerStyle.textColor,
                                   .maxDate = *_args.maxDate,
                                   .minDate = _args.minDate,
                                   .model = DateItemModel::parse(_args.mode),
                                   .onChanged = std::move(changed)});
}

void DatePickerSheet::switchTo(int position)
{
    // Anything other than 1 counts as by-day, so the position is always a valid tab index.
    _switchPos = position == 1 ? 1 : 0;
    if (_switchController)
        _switchController->animateTo(_switchPos);
    // Both wheel sets change together so that start and end show the same columns. The null checks
    // cover a sheet with no switch row or no end wheels.
    const DateItemModel model = DateItemModel::parse(_switchPos == 1 ? DateMode::YM : DateMode::YMD);
    if (_start)
        _start->setModel(model);
    if (_end)
        _end->setModel(model);
}

void DatePickerSheet::close(bool result)
{
    // Pops only while this sheet's route is the current one, so a repeated tap, or a callback that
    // opened another page, does not make it pop a different route.
    if (Route *route = Route::of(this); route && route->navigator() && route->isCurrent())
        route->navigator()->pop(result);
}

void DatePickerSheet::cancel()
{
    close(false);
}

void DatePickerSheet::confirm()
{
    if (_args.onConfirm)
        _args.onConfirm(_selectData);
    if (_args.onCustomConfirm) {
        const DateRangeCheck check = checkRange(_selectData, _endData, _args.mode,
                                                _args.pickerStyle.isShowSwitchMode, _switchPos,
                                                _args.pickerStyle.limitRangeDays, _args.minDate);
        if (!check.refusal.isEmpty()) {
            IToast::showToast(check.refusal);
            // Returning before the range callback and the close leaves the wheels as they are, so
            // the user can correct the dates.
            return;
        }
        // The callback gets the start as possibly raised by the check, the end unchanged, and the
        // mode that tells whether days or whole months were picked. It runs before the sheet is
        // popped.
        _args.onCustomConfirm(check.start, _endData, check.mode);
    }
    close(true);
}

void DatePickerRoute::push(QWidget *context) const
{
    ShowDatePickerArgs args;
    args.context = context;
    args.maxDate = maxDate;
    args.minDate = minDate;
    args.mode = mode;
    args.onConfirm = onConfirm;
    args.pickerStyle = pickerStyle;
    args.initData = initDate;
    args.customDate = customDate;
    args.onCustomConfirm = onCustomConfirm;
    iShowCommonSheet(new DatePickerSheet(std::move(args)), {.context = context});
}

void Pickers::showDatePicker(ShowDatePickerArgs args)
{
    if (!args.pickerStyle.context)
        args.pickerStyle.context = args.context;
    if (!args.initData)
        args.initData = PDuration::now();
    // Month and day 0 mean "no bound" to the wheels, so all of 2100 can be picked.
    if (!args.maxDate)
        args.maxDate = PDuration(2100, 0, 0);
    const DateItemModel model = DateItemModel::parse(args.mode);
    // Day columns need a year even when none is shown, because the length of February depends on
    // it. Modes with neither, such as HM or M, keep their zeros.
    if (model.year || model.day) {
        if (!args.initData->year) {
            args.initData->year = PDuration::now().year;
            MineLogUtil::log(QStringLiteral("picker  Tip >>> initDate未设置years，默认设置为now().year"));
        }
        if (!args.maxDate->year)
            args.maxDate->year = 2100;
        if (!args.minDate.year)
            args.minDate.year = 1900;
    }
    DatePickerRoute route;
    route.mode = args.mode;
    route.initDate = *args.initData;
    route.customDate = args.customDate;
    route.maxDate = *args.maxDate;
    route.minDate = args.minDate;
    route.onConfirm = std::move(args.onConfirm);
    route.onCustomConfirm = std::move(args.onCustomConfirm);
    route.pickerStyle = std::move(args.pickerStyle);
    route.push(args.context);
}
