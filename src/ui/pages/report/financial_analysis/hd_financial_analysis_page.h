#pragma once
// The desktop page of the fund-flow report: the foldable overview (two ring charts with their
// legends) and account analysis, and the account change table with its filters and export.
#include "ui/base/base_page.h"
#include "ui/pages/bill/common/common_list_item.h"
#include "ui/pages/report/financial_analysis/financial_analysis_logic.h"

#include <QPointer>

class CommonListView;
class HDReportExpandView;
class ISelectiveCell;
class QLabel;
class QVBoxLayout;

// A ring chart over the controller's sections; a hover or press selects the section under it.
class FundRingChart : public QWidget {
    Q_OBJECT
public:
    FundRingChart(FinancialAnalysisLogic *logic, bool income, QWidget *parent = nullptr);
    QList<FundChartPart> parts() const;
    // The section under a point of the chart, -1 outside the ring.
    int sectionAt(QPointF pos) const;
    void touch(QPointF pos);
    QSize sizeHint() const override { return QSize(120, 120); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QPointer<FinancialAnalysisLogic> _logic;
    bool _income;
};

class FinancialAnalysisViews {
public:
    static QColor paletteColor(int index);
    static QString accountPicture(const QString &acctName);
    static QList<CommonListItem> columns(const FundFlowDetail &row, bool heading);
    // One legend line per part: label, ":" and the amount.
    static QStringList legendTexts(const QList<FundChartPart> &parts);
};

class HDFinancialAnalysisPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDFinancialAnalysisPage(QWidget *parent = nullptr);

    FinancialAnalysisLogic *logic() const { return _logic; }
    HDReportExpandView *header() const { return _header; }
    CommonListView *table() const { return _table; }
    FundRingChart *incomeChart() const { return _incomeChart; }
    FundRingChart *expenseChart() const { return _expenseChart; }
    QStringList overviewTexts() const; // total income, total expense
    QStringList legendTexts() const;   // both legends, income first
    QList<int> legendSizes() const;    // their font sizes
    QWidget *exportEntry() const { return _export; }
    QWidget *accountList() const { return _accounts; }

    static FinancialAnalysisLogic *obtainLogic();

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
    QWidget *_accounts = nullptr;
    QVBoxLayout *_accountLayout = nullptr;
    ISelectiveCell *_tradeCell = nullptr;
    ISelectiveCell *_acctCell = nullptr;
    QWidget *_export = nullptr;
};
