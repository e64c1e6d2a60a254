#pragma once
// The desktop page of the sales report: the foldable overview and trend, and the order table with
// its export entry. In the report tab it has no navigation bar; opened on its own (tag "home") it
// has one and a controller of its own.
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/report/sale_analysis/sale_analysis_logic.h"
#include "ui/pages/report/sale_analysis/sale_analysis_views.h"

#include <QPointer>
#include <memory>

class CommonListView;
class HDReportExpandView;
class QLabel;
class QVBoxLayout;
class TrendView;
class ICustomButton;

class SaleAnalysisPage : public BaseStateful {
    Q_OBJECT
public:
    explicit SaleAnalysisPage(const ReportPorts &ports, SendArguments arguments = SendArguments(QStringLiteral("/sale_analysis")),
                              QWidget *parent = nullptr);

    SaleAnalysisLogic *logic() const { return _logic; }
    SaleAnalysisViews *views() const;
    HDReportExpandView *header() const { return _header; }
    CommonListView *table() const { return _table; }
    TrendView *trendView() const { return _trend; }
    QWidget *exportEntry() const { return _export; }
    ICustomButton *sevenDays() const { return _seven; }
    ICustomButton *thirtyDays() const { return _thirty; }
    QStringList tileTexts() const;
    static SaleAnalysisLogic *obtainLogic(const ReportPorts &ports, const QString &tag);

private:
    QWidget *buildChartArea();
    void rebuildOverview();
    void rebuildTrend();

    SendArguments _arguments;
    QPointer<SaleAnalysisLogic> _logic;
    HDReportExpandView *_header = nullptr;
    CommonListView *_table = nullptr;
    QWidget *_export = nullptr;
    QWidget *_overview = nullptr;
    QVBoxLayout *_overviewTiles = nullptr;
    QWidget *_trendBox = nullptr;
    QVBoxLayout *_trendLayout = nullptr;
    class QHBoxLayout *_toggleRow = nullptr;
    TrendView *_trend = nullptr;
    QWidget *_trendEmpty = nullptr;
    ICustomButton *_seven = nullptr;
    ICustomButton *_thirty = nullptr;
    QList<QLabel *> _tileValues;
};
