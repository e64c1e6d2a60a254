#pragma once
// The reports' registration: their routes and tab, every report controller made with these ports
// (the bill details and the choosers of other areas).
#include "ui/pages/report/common/report_ports.h"

void registerReportPages(ReportPorts ports);
