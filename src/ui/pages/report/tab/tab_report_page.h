#pragma once
// The report tab's page: the permitted reports in a pager that only the frame's title bar moves.
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/report/common/report_ports.h"
#include "ui/pages/report/tab/tab_report_logic.h"

#include <QPointer>

class QStackedWidget;

class TabReportPage : public BaseStateful {
    Q_OBJECT
public:
    explicit TabReportPage(TabReportLogic *logic, QWidget *parent = nullptr);

    QStackedWidget *pager() const { return _pager; }
    TabReportLogic *logic() const { return _logic; }
    // The report routes and tab; every report controller is made with these ports (the bill
    // details and the choosers of other areas, handed by the start-up).
    static void registerPages(ReportPorts ports);

private:
    QPointer<TabReportLogic> _logic;
    QStackedWidget *_pager = nullptr;
};

// The title bar's centre of the report tab: a segment of the sub-tabs (one tab for one report),
// starting on the controller's current report. The report registration makes one only while there
// are reports; with none the frame shows the tab's title.
class TabReportCenterTitle : public ISlidingSegmentControl<int> {
public:
    explicit TabReportCenterTitle(TabReportLogic *logic, QWidget *parent = nullptr);
};
