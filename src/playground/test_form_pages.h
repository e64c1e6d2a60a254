/*
 * Declares three playground pages and the row type of the last one. Each page exposes its current
 * values and inner widgets through const getters, so its state can be read from outside without
 * driving the mouse. The date page takes input through two public entry points, one for the panel
 * and one for the fields, and counts its rebuilds. The table page pairs fixed headers with row
 * texts by position, and its delays can be replaced through a scheduler.
 */
#pragma once
// Playground pages of forms, dates and a wide table: the form controls side by side, the date
// range drop-down and fields, and a table whose first column stays while the rest scrolls sideways.
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/time_item.h"
#include "ui/component/bar/model/filter_model.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

// Forward declarations are enough for the pointers and the by-value return declared below. A
// source file that calls multiArgs() or deletes one of these objects needs the full type.
class ICommonRefresher;
class ICustomDateView;
class ISearchBarController;
class ISelectiveCell;
struct ISelectiveCellArgs;
class QScrollBar;
class TestTextSlot;

class TestBPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestBPage(const SendArguments &arguments = SendArguments(), QWidget *parent = nullptr);
    // Declared here and defined in the source file because _search is a unique_ptr to a type that
    // is incomplete in this header. A destructor defined inline would have to delete that unknown
    // type and would not compile.
    ~TestBPage() override;

    // The list getters return references into the page, so a caller that must keep the values
    // beyond the page's life has to copy them.
    const QList<FilterChecker> &customers() const { return _customers; }
    const QList<FilterChecker> &values() const { return _values; }
    const FilterChecker &secondValue() const { return _second; }
    const FilterChecker &actionValue() const { return _action; }
    const FilterChecker &tapValue() const { return _tapValue; }
    // Cells 3 (multi-choice), 8, 9 and 10 of the left column.
    ISelectiveCell *multiCell() const { return _multi; }
    ISelectiveCell *customerCell() const { return _customerCell; }
    ISelectiveCell *actionCell() const { return _actionCell; }
    ISelectiveCell *tapCell() const { return _tapCell; }

private:
    QWidget *buildLeft();
    QWidget *buildRight();
    void rebuildMulti();
    void rebuildTapCell();
    ISelectiveCellArgs multiArgs();

    std::unique_ptr<ISearchBarController> _search;
    QList<FilterChecker> _customers;
    QList<FilterChecker> _values;
    FilterChecker _second;
    QList<FilterChecker> _actions;
    FilterChecker _action;
    FilterChecker _tapValue;
    ISelectiveCell *_multi = nullptr;
    ISelectiveCell *_customerCell = nullptr;
    ISelectiveCell *_actionCell = nullptr;
    ISelectiveCell *_tapCell = nullptr;
};

class TestGPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TestGPage(const SendArguments &arguments = SendArguments(), QWidget *parent = nullptr);

    const TimeItem &timeItem() const { return _item; }
    QString rangeText() const;
    int rebuildCount() const { return _rebuilds; }
    TestTextSlot *rangeView() const { return _range; }
    const QList<ICustomDateView *> &dateViews() const { return _views; }
    // What the drop-down panel and the fields hand back.
    void onPanelItem(const TimeItem &item);
    // Public like onPanelItem, so a range can be handed in directly without opening the panel or
    // typing in a field.
    void onFieldItem(const TimeItem &item);
    void openPanel();

private:
    void rebuild();
    TimeItem _item;
    int _rebuilds = 0;
    TestTextSlot *_range = nullptr;
    QList<ICustomDateView *> _views;
};

class ListItem {
public:
    QString lead;
    // 64 bits wide, so ids above 2147483647 keep their value.
    int64_t id = 0;
    QString tail;
    QString center;
    Json toJson() const;
    static QList<ListItem> sampleRows(int count = 100);
};

class TestHPage : public BaseStateful {
    Q_OBJECT
public:
    static constexpr int kLeadWidth = 200;
    static constexpr int kHeaderHeight = 56;
    static constexpr int kRowHeight = 52;
    static constexpr int kDoneAfterMs = 3000;

    // Runs a step after some milliseconds; tests hand in their own clock.
    using Scheduler = std::function<void(int ms, std::function<void()> step)>;

    explicit TestHPage(const SendArguments &arguments = SendArguments(), std::optional<double> screenWidth = std::nullopt,
                       QWidget *parent = nullptr);

    static QList<int> columnWidths(double screenWidth);
    // Five columns in display order. rowTexts() is matched to them by position, so a column added,
    // removed or moved here needs the same change there and in columnWidths().
    static QStringList headers() { return {QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Phone"),
                                           QStringLiteral("Register"), QStringLiteral("Termination")}; }
    // The texts a row shows, column by column.
    static QStringList rowTexts(const ListItem &item);

    void setScheduler(Scheduler scheduler) { _scheduler = std::move(scheduler); }
    const QList<ListItem> &rows() const { return _rows; }
    const QList<int> &widths() const { return _widths; }
    // Borrowed pointer: the page's shared_ptr keeps the controller alive, and holding this result
    // does not extend its life.
    RefreshController *refreshController() const { return _refresh.get(); }
    ICommonRefresher *table() const { return _table; }
    QScrollBar *sideBar() const { return _side; }
    QWidget *headerRow() const { return _header; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void later(std::function<void()> step);
    // Empty until it is assigned; calling an empty std::function throws std::bad_function_call, so
    // test it before use.
    std::function<void()> _fitSide;
    QList<ListItem> _rows;
    QList<int> _widths;
    // Created together with the page, so refreshController() already has an object to return while
    // the constructor builds the table.
    std::shared_ptr<RefreshController> _refresh = std::make_shared<RefreshController>();
    Scheduler _scheduler;
    ICommonRefresher *_table = nullptr;
    QScrollBar *_side = nullptr;
    QWidget *_header = nullptr;
};
