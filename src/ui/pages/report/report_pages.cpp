/*
 * Hands the ports on by move to TabReportPage, which registers everything.
 */
#include "ui/pages/report/report_pages.h"

#include "ui/pages/report/tab/tab_report_page.h"

void registerReportPages(ReportPorts ports) { TabReportPage::registerPages(std::move(ports)); }
