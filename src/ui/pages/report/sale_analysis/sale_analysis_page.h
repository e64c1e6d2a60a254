#pragma once
// The desktop page of the sales report: the foldable overview and trend, and the order table with
// its export entry. In the report tab it has no navigation bar; opened on its own (tag "home") it
// has one and a controller of its own.
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/report/sale_analysis/sale_analysis_logic.h"

#include <QPointer>
#include <memory>

class CommonListView;
class HDReportExpandView;
class QLabel;
class QVBoxLayout;
class TrendView;
class ICustomButton;

// The sales report's view builder, bound to its controller: the overview tiles, the order table
// and the export entry. The page makes it with the controller (a controller builds no widgets).
class SaleAnalysisViews {
public:
    explicit SaleAnalysisViews(SaleAnalysisLogic *logic) : _logic(logic) {}
    SaleAnalysisLogic *logic() const { return _logic; }

    static QList<CommonListItem> columns(const CustomerSaleCensusItem &row, bool heading);
    // The overview tiles: caption and value, the profit row only under the profit right.
    static QList<QPair<QString, QString>> overviewTiles(const SaleAnalysisLogic *logic);
    QList<QPair<QString, QString>> overviewTiles() const { return overviewTiles(_logic); }
    // The order table over the controller's list; a row opens its sale.
    CommonListView *buildTable(QWidget *parent) const;
    // The export entry of the order list, null without the export right.
    QWidget *buildExportEntry(QWidget *parent) const;

private:
    QPointer<SaleAnalysisLogic> _logic;
};

class SaleAnalysisPage : public BaseStateful {
    Q_OBJECT
public:
    explicit SaleAnalysisPage(const ReportPorts &ports, SendArguments arguments = SendArguments(QStringLiteral("/sale_analysis")),
                              QWidget *parent = nullptr);

    SaleAnalysisLogic *logic() const { return _logic; }
    SaleAnalysisViews *views() const { return _views.get(); }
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
    std::unique_ptr<SaleAnalysisViews> _views;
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
