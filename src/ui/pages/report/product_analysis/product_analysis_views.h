#pragma once
// The goods report's view builder.
#include "api_center/model/report/report_rows.h"
#include "ui/pages/shared/common_list_item.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class CommonListView;
class ProductAnalysisLogic;
class QHBoxLayout;
class QWidget;
struct ReportGoodsTools;

// The product report's view builder, bound to its controller: the goods tools (search bar and
// category filter), the export entry and the goods table. The controller makes it and holds it
// (it builds widgets only when the page asks); the page builds the chart area, which it redraws itself.
class ProductAnalysisViews {
public:
    explicit ProductAnalysisViews(ProductAnalysisLogic *logic);
    ProductAnalysisLogic *logic() const;

    static QList<CommonListItem> columns(const ReportProductStatistic &row, bool heading);
    // The heading with the sums of the logic in the sum row.
    static QList<CommonListItem> headingWithSums(const ProductAnalysisLogic *logic);
    // The search bar at searchWidth and the category filter, into tools.
    ReportGoodsTools buildGoodsTools(int searchWidth, QHBoxLayout *tools, QWidget *parent) const;
    // Null without the export right.
    QWidget *buildExportEntry(QWidget *parent) const;
    // The goods table; a tap on a goods block shows its whole texts in a bubble over bubbleHost.
    CommonListView *buildTable(QWidget *bubbleHost, QWidget *parent) const;

private:
    QPointer<ProductAnalysisLogic> _logic;
};
