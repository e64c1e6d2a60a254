#pragma once
// The period choosers of list, report and filter pages: preset buttons or a choice cell with a
// custom-range box; the drop-down panel that holds one; the one-item filter bar that opens it.
#include "ui/base/filter_date_dispatcher.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/popup/orvane_popup.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ICustomButton;
class ISelectiveCell;
class IFilterBar;
class QVariantAnimation;

enum class DateType { trans, filter, onlyCustom };
ORVANE_ENUM_NAMES(DateType, "trans", "filter", "onlyCustom");

struct ICustomDateViewArgs {
    TimeItem timeItem;
    std::function<void(const TimeItem &)> onChanged;
    DateType dateType = DateType::trans;
    std::optional<QMargins> margin; // none: 20 above and below
    bool isCanSwitchMode = false;
    bool withLastMonth = false;
};

class ICustomDateView : public QWidget {
    Q_OBJECT
public:
    explicit ICustomDateView(ICustomDateViewArgs args, QWidget *parent = nullptr);

    // The owner's rebuild with its new period.
    void setTimeItem(const TimeItem &item);
    const TimeItem &timeItem() const { return _args.timeItem; }
    const QList<TimeItem> &presets() const { return _presets; }
    // One per preset in order (trans: the custom pill last); empty for onlyCustom.
    const QList<ICustomButton *> &presetButtons() const { return _buttons; }
    ICustomButton *customBox() const { return _customBox; }
    ISelectiveCell *choiceCell() const { return _cell; }
    bool isHighlighted(int presetIndex) const;

    void onCallSystemTimeItem(const TimeItem &item);
    void _onTapCustomDate(const TimeItem &item);
    // The custom box's text: "begin 至 end" in the box's date form.
    static QString customRangeText(const TimeItem &item, const QString &joiner = QStringLiteral("至"));

protected:
    void showEvent(QShowEvent *e) override;

private:
    void _reloadTimeItems();
    void rebuild();
    ICustomButton *customBoxButton(bool highlighted);

    ICustomDateViewArgs _args;
    FilterDateDispatcher _dispatcher;
    QList<TimeItem> _presets;
    TimeItem _today;
    QList<ICustomButton *> _buttons;
    ICustomButton *_customBox = nullptr;
    ISelectiveCell *_cell = nullptr;
    QWidget *_body = nullptr;
};

// A panel that drops down below a bar with a filter-type date view and cancel / confirm.
class DatePickerDropOneView : public OrvanePopupChild {
    Q_OBJECT
public:
    DatePickerDropOneView(const TimeItem &item, std::optional<double> height, double top,
                          std::function<void(const TimeItem &)> onConfirm, std::function<void()> onDismiss,
                          QWidget *parent = nullptr);

    static OrvanePopupRoute *show(QWidget *context, std::function<void()> onDismiss, QPointF position,
                                  std::function<void(const TimeItem &)> onConfirm, const TimeItem &item,
                                  std::optional<double> height = std::nullopt);

    void dismiss() override;
    const TimeItem &workingItem() const { return _item; }
    ICustomDateView *dateView() const { return _dateView; }
    ICustomButton *cancelButton() const { return _cancel; }
    ICustomButton *confirmButton() const { return _confirm; }
    QWidget *panel() const { return _panel; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    void finish(bool confirmed);

    TimeItem _item;
    double _height;
    double _top;
    double _slide = 0; // 0 hidden above its place, 1 in place
    bool _dismissed = false;
    std::function<void(const TimeItem &)> _onConfirm;
    std::function<void()> _onDismiss;
    QVariantAnimation *_anim = nullptr;
    QWidget *_clip = nullptr;
    QWidget *_panel = nullptr;
    ICustomDateView *_dateView = nullptr;
    ICustomButton *_cancel = nullptr;
    ICustomButton *_confirm = nullptr;
};

// A one-item filter bar showing the period; a tap drops the panel below it.
class MobileTimeView : public QWidget {
    Q_OBJECT
public:
    // padding: the bar's inner spacing, the owner's choice.
    MobileTimeView(const TimeItem &item, std::function<void(const TimeItem &)> onChanged, QMargins padding,
                   QWidget *parent = nullptr);

    void setTimeItem(const TimeItem &item);
    const Filter &filter() const { return _filters->front(); }
    IFilterBar *bar() const { return _bar; }
    void tap();

private:
    void _reloadFilter();
    void rebuildBar();

    TimeItem _item;
    std::function<void(const TimeItem &)> _onChanged;
    QMargins _padding;
    FilterRecords _filters = filterRecords({Filter{}}); // the one record the bar shows and marks
    FilterDateDispatcher _dispatcher;
    IFilterBar *_bar = nullptr;
};
