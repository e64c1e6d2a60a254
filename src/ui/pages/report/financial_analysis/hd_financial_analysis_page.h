#pragma once
// The desktop page of the fund-flow report: the foldable overview (two ring charts with their
// legends) and account analysis, and the account change table with its filters and export.
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/report/financial_analysis/financial_analysis_logic.h"
#include "ui/pages/report/financial_analysis/financial_analysis_views.h"

#include <QPointer>
#include <functional>
#include <memory>

class CommonListView;
class HDReportExpandView;
class ISelectiveCell;
class QLabel;
class QVBoxLayout;
class QVariantAnimation;

// One drawn section of a ring: start and sweep in degrees clockwise from 12 o'clock, the outer
// radius in chart units and the palette index.
struct FundRingShape {
    double start = 0;
    double span = 0;
    double radius = 14;
    int colorIndex = 0;
    bool operator==(const FundRingShape &) const = default;
};

// A ring chart over the controller's sections; a hover or press selects the section under it.
// A new state (other amounts, another touched section) is reached in a 150 ms linear animation.
class FundRingChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 150;
    // The centre hole's radius and the gap between sections; a section's own radius (14, or 16
    // while touched) is its thickness beyond the hole.
    static constexpr double kHoleRadius = 15;
    static constexpr double kSectionGap = 1;

    FundRingChart(FinancialAnalysisViews *views, std::function<QList<FundChartPart>()> parts, QWidget *parent = nullptr);
    QList<FundChartPart> parts() const;
    // The section under a point of the chart, -1 outside the ring (by the state moved to).
    int sectionAt(QPointF pos) const;
    void touch(QPointF pos);
    QSize sizeHint() const override { return QSize(120, 120); }
    // Takes the controller's sections; the first state is shown at once, a changed one animates.
    void sync();
    // What is drawn now, and the state it moves to.
    QList<FundRingShape> shownShapes() const;
    QList<FundRingShape> targetShapes() const { return _to; }
    QVariantAnimation *animation() const { return _animation; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QList<FundRingShape> shapesOfLogic() const;

    // The builder is the controller's: read through it, so a chart never outlives what it draws.
    FinancialAnalysisViews *views() const;

    QPointer<FinancialAnalysisLogic> _logic;
    std::function<QList<FundChartPart>()> _parts;
    QList<FundRingShape> _from;
    QList<FundRingShape> _to;
    double _progress = 1;
    bool _synced = false;
    QVariantAnimation *_animation = nullptr;
};

class HDFinancialAnalysisPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDFinancialAnalysisPage(const ReportPorts &ports, QWidget *parent = nullptr);

    FinancialAnalysisLogic *logic() const { return _logic; }
    FinancialAnalysisViews *views() const;
    HDReportExpandView *header() const { return _header; }
    CommonListView *table() const { return _table; }
    FundRingChart *incomeChart() const { return _incomeChart; }
    FundRingChart *expenseChart() const { return _expenseChart; }
    QStringList overviewTexts() const; // total income, total expense
    QStringList legendTexts() const;   // both legends, income first
    QList<int> legendSizes() const;    // their font sizes
    QWidget *exportEntry() const { return _export; }
    QWidget *accountList() const { return _accounts; }
    ISelectiveCell *tradeTypeCell() const { return _tradeCell; }
    ISelectiveCell *accountCell() const { return _acctCell; }

    static FinancialAnalysisLogic *obtainLogic(const ReportPorts &ports);

private:
    QWidget *buildChartArea();
    void rebuildFigures();
    void rebuildAccounts();
    void rebuildFilters();

    QPointer<FinancialAnalysisLogic> _logic;
    HDReportExpandView *_header = nullptr;
    CommonListView *_table = nullptr;
    FundRingChart *_incomeChart = nullptr;
    FundRingChart *_expenseChart = nullptr;
    QLabel *_incomeTotal = nullptr;
    QLabel *_expenseTotal = nullptr;
    QList<QLabel *> _legend;
    QVBoxLayout *_incomeLegend = nullptr;
    QVBoxLayout *_expenseLegend = nullptr;
    QWidget *_accounts = nullptr;
    QVBoxLayout *_accountLayout = nullptr;
    ISelectiveCell *_tradeCell = nullptr;
    ISelectiveCell *_acctCell = nullptr;
    QWidget *_export = nullptr;
};
