#pragma once
// The sales report's view builder.
#include "api_center/model/report/report_rows.h"
#include "ui/pages/shared/common_list_item.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class CommonListView;
class QWidget;
class SaleAnalysisLogic;

// The sales report's view builder, bound to its controller: the overview tiles, the order table
// and the export entry. The controller makes it and holds it; it builds widgets only when the page asks.
class SaleAnalysisViews {
public:
    explicit SaleAnalysisViews(SaleAnalysisLogic *logic);
    SaleAnalysisLogic *logic() const;

    static QList<CommonListItem> columns(const CustomerSaleCensusItem &row, bool heading);
    // The overview tiles: caption and value, the profit row only under the profit right.
    static QList<QPair<QString, QString>> overviewTiles(const SaleAnalysisLogic *logic);
    QList<QPair<QString, QString>> overviewTiles() const;
    // The order table over the controller's list; a row opens its sale.
    CommonListView *buildTable(QWidget *parent) const;
    // The export entry of the order list, null without the export right.
    QWidget *buildExportEntry(QWidget *parent) const;

private:
    QPointer<SaleAnalysisLogic> _logic;
};
