#pragma once
// The views the report pages share: the foldable header with the date presets, the "AI分析"
// button and the chart area, and the empty state of a chart or list.
#include "ui/base/rx.h"
#include "ui/base/time_item.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ICustomDateView;
class ICustomButton;
class QLabel;
class QVBoxLayout;
class ISelectiveCell;

class ReportEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit ReportEmptyView(QWidget *parent = nullptr);
};

struct HDReportExpandViewArgs {
    Rx<bool> *isExpand = nullptr;
    QWidget *child = nullptr; // taken over
    TimeItem timeItem;
    std::function<void(bool)> expandCallback;
    std::function<void(const TimeItem &)> timeCallback;
    std::function<void()> aiCallback;
};

class HDReportExpandView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandedHeight = 350;
    static constexpr int kFoldedHeight = 96;

    explicit HDReportExpandView(HDReportExpandViewArgs args, QWidget *parent = nullptr);

    // The toggle icon's tap.
    void toggle();
    void setTimeItem(const TimeItem &item);
    ICustomDateView *dateView() const { return _dateView; }
    ICustomButton *aiButton() const { return _ai; }
    QWidget *toggleIcon() const { return _toggle; }
    QWidget *child() const { return _child; }
    // The "AI分析" button is offered only to the owner when AI is usable.
    static bool showsAiButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    HDReportExpandViewArgs _args;
    ICustomDateView *_dateView = nullptr;
    ICustomButton *_ai = nullptr;
    QWidget *_child = nullptr;
    QLabel *_toggle = nullptr;
};

// The foldable header of a report over its controller: its fold state, date range and "AI分析".
template <typename Logic>
HDReportExpandView *reportHeader(Logic *logic, QWidget *chartArea, QWidget *parent, std::function<void(bool)> expandCallback = {})
{
    QPointer<Logic> guard(logic);
    HDReportExpandViewArgs ha;
    ha.isExpand = &logic->isExpand;
    ha.child = chartArea;
    ha.timeItem = logic->timeItem();
    ha.timeCallback = [guard](const TimeItem &t) {
        if (guard)
            guard->changeTime(t);
    };
    ha.aiCallback = [guard] {
        if (guard)
            guard->openWebViewAiChat();
    };
    ha.expandCallback = std::move(expandCallback);
    return new HDReportExpandView(ha, parent);
}

// A report table at most half the window's height while the chart area is expanded and at most
// its whole height while folded (kept as the window resizes and the area folds).
void reportCapTable(QWidget *table, Rx<bool> *isExpand);

// The white panel under a report's header and its column (the panel is the column's parent).
QVBoxLayout *reportPanel(const QString &objectName, QWidget *parent);

// A small titled block: a title in size 16 medium and an optional question mark with its tip.
QWidget *reportTitle(const QString &title, const QString &tip = QString(), QWidget *parent = nullptr);
// The question-mark picture with a tip bubble of one or more lines.
QWidget *reportQuestion(const QStringList &lines, QWidget *parent = nullptr);
// A label with a pixel size and colour.
QLabel *reportLabel(const QString &text, int pixelSize, const QColor &color, bool medium = false, QWidget *parent = nullptr);
// A one-line choice cell 154 units wide showing value; a tap runs onTap. Set again with the new
// value when it changes.
ISelectiveCell *reportChoiceCell(const QString &value, std::function<void()> onTap, bool redStar = false, QWidget *parent = nullptr);
void reportSetChoice(ISelectiveCell *cell, const QString &value, std::function<void()> onTap, bool redStar = false);
