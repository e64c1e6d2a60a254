#pragma once
// The desktop page of the goods report: the foldable ranking and category pie, and the goods
// table with its search bar, category filter, export entry and the sum row while folded.
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/report/common/report_goods_tools.h"
#include "ui/pages/report/product_analysis/product_analysis_logic.h"
#include "ui/pages/report/product_analysis/product_analysis_views.h"

#include <QPointer>
#include <memory>

class ChartView;
class CommonListView;
class HDReportExpandView;
class ISearchBar;
class ISearchBarController;
class ISelectiveCell;
class QScrollArea;
class QVBoxLayout;

// One ranking row: the rank icon and the label, then the bar and the quantity.
class HotSaleChartCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 42;
    HotSaleChartCell(const HomeProductHotSale &row, int position, double maxQty, QWidget *parent = nullptr);
    QString labelText() const;
    QString quantityText() const;
    // The filled share of the bar: 0 unless the quotient is above 0, at most the whole bar.
    static double barShare(double qty, double maxQty);
    double share() const { return barShare(_row.mqty, _max); }
    // Where the label is drawn; a tap on it shows the whole label in a bubble.
    QRect labelRect() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool _pressed = false;
    HomeProductHotSale _row;
    int _position;
    double _max;
};

class ProductAnalysisPage : public QWidget {
    Q_OBJECT
public:
    explicit ProductAnalysisPage(const ReportPorts &ports, QWidget *parent = nullptr);
    ~ProductAnalysisPage() override;

    ProductAnalysisLogic *logic() const { return _logic; }
    ProductAnalysisViews *views() const;
    HDReportExpandView *header() const { return _header; }
    CommonListView *table() const { return _table; }
    ChartView *pie() const { return _pie; }
    QList<HotSaleChartCell *> rankingCells() const;
    ISearchBar *searchBar() const { return _search; }
    QWidget *exportEntry() const { return _export; }
    QScrollArea *scrollArea() const { return _scroll; }
    QWidget *box() const { return _box; }

    static ProductAnalysisLogic *obtainLogic(const ReportPorts &ports);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *buildChartArea();
    void rebuildRanking();
    void rebuildPie();
    void rebuildSums();

    QPointer<ProductAnalysisLogic> _logic;
    HDReportExpandView *_header = nullptr;
    CommonListView *_table = nullptr;
    QWidget *_rankingBox = nullptr;
    QVBoxLayout *_rankingLayout = nullptr;
    QWidget *_pieBox = nullptr;
    QVBoxLayout *_pieLayout = nullptr;
    ChartView *_pie = nullptr;
    QList<ChartDetail> _pieList;
    QWidget *_pieEmpty = nullptr;
    ISearchBar *_search = nullptr;
    ISelectiveCell *_category = nullptr;
    QWidget *_export = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_box = nullptr;
    int _boxForHeight = -1;
};
