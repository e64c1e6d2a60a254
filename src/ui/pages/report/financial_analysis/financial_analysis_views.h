#pragma once
// The fund-flow report's view builder: the ring charts and their legends.
#include "api_center/model/report/report_rows.h"
#include "ui/pages/shared/common_list_item.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

class FinancialAnalysisLogic;
class FundRingChart;
class QWidget;
struct FundChartPart;
struct FundRingSection;

// The ring charts and their legends, bound to the controller whose touched section they read and
// write. The controller makes it and holds it; it builds widgets only when the page asks.
class FinancialAnalysisViews {
public:
    explicit FinancialAnalysisViews(FinancialAnalysisLogic *logic);
    FinancialAnalysisLogic *logic() const;

    static QColor paletteColor(int index);
    static QString accountPicture(const QString &acctName);
    static QList<CommonListItem> columns(const FundFlowDetail &row, bool heading);
    // One legend line per part: label, ":" and the amount.
    static QStringList legendTexts(const QList<FundChartPart> &parts);

    // The ring chart over the parts (asked again at each redraw): hole 15, gap 1, touch on,
    // 150 ms linear between states.
    FundRingChart *layoutPieChartItem(std::function<QList<FundChartPart>()> parts, QWidget *parent);
    // A part's amount above 0, else the floor (0.01 when no part is above 0, so an empty chart
    // shows equal slices); radius 16 for the touched one (index and label both match).
    QList<FundRingSection> showingSections(const QList<FundChartPart> &parts) const;
    // The legend: one line per part spread over the height, the touched label one size larger.
    QWidget *layoutPieText(const QList<FundChartPart> &parts, QWidget *parent) const;
    // A touch or hover on a chart of these parts at section index (-1: none).
    void touch(const QList<FundChartPart> &parts, int index);

private:
    QPointer<FinancialAnalysisLogic> _logic;
};
