/*
 * Builds and redraws the goods report: a header with the sales ranking and the category pie, and
 * below it the goods table with search, category choice and export. The page takes its controller
 * from DI, creates the widgets once and then fills them from the controller's values whenever
 * rebuild is emitted. Input travels the other way, through callbacks that change the controller,
 * which reloads and signals again. The table and its tools exist only with the permission to see
 * products, so code running after the constructor has to expect them to be null. Column order is
 * shared knowledge between the row columns and the sums.
 */
#include "ui/pages/report/product_analysis/product_analysis_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/trend/chart_view.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/report/common/report_cells.h"
#include "ui/pages/report/common/report_goods_tools.h"
#include "ui/pages/report/common/report_views.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <utility>
#include <QVBoxLayout>

namespace {

// Compares by position, so the same sections in another order count as a change. Percentages are
// compared exactly; a tiny difference merely makes the chart take the new list.
bool samePie(const QList<ChartDetail> &a, const QList<ChartDetail> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].product_type_name != b[i].product_type_name || a[i].percentage != b[i].percentage)
            return false;
    return true;
}

} // namespace

// ---- HotSaleChartCell ----

HotSaleChartCell::HotSaleChartCell(const HomeProductHotSale &row, int position, double maxQty, QWidget *parent)
    : QWidget(parent), _row(row), _position(position), _max(maxQty)
{
    setObjectName(QStringLiteral("HotSaleChartCell"));
    // Five rows and the title fit the chart area under the header's date line.
    setFixedHeight(kHeight);
}

// Shared by painting and hit testing, so the tappable area is exactly where the name is drawn. The
// 24 pixels on the left hold the 18 pixel rank icon and a gap of 6.
QRect HotSaleChartCell::labelRect() const { return QRect(24, 0, width() - 24, 20); }

void HotSaleChartCell::mousePressEvent(QMouseEvent *e)
{
    // Only a press on the name arms the release.
    _pressed = labelRect().contains(e->position().toPoint());
    e->accept();
}

void HotSaleChartCell::mouseReleaseEvent(QMouseEvent *e)
{
    // The exchange disarms the cell whatever happens next, so one press gives at most one bubble.
    // Press and release must both be on the name; the bubble shows the full text, which the
    // painted line may have shortened.
    if (std::exchange(_pressed, false) && labelRect().contains(e->position().toPoint()))
        reportShowBubble(this, QRect(mapToGlobal(labelRect().topLeft()), labelRect().size()), labelText());
    e->accept();
}

QString HotSaleChartCell::labelText() const
{
    // For example, product "Tea" with spec "500g" reads "Tea(500g)"; without a spec it is just
    // "Tea".
    return _row.spec_name.isEmpty() ? _row.product_name : _row.product_name + QStringLiteral("(") + _row.spec_name + QStringLiteral(")");
}

QString HotSaleChartCell::quantityText() const
{
    return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), _row.mqty, RoundingMode::roundDown) + _row.unit_name;
}

double HotSaleChartCell::barShare(double qty, double maxQty)
{
    // Avoids dividing by zero when the leading quantity is 0.
    if (maxQty == 0)
        return 0;
    const double share = qty / maxQty;
    // Written as a negation so that NaN, which fails every comparison, also ends as an empty bar,
    // like a negative share. A quantity of 3 against 12 gives 0.25.
    if (!(share > 0))
        return 0;
    return std::min(share, 1.0); // a row above the first one's quantity draws a full bar
}

void HotSaleChartCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Positions count from 0 and the icon names from 1, so the first row draws
    // icon_report_product_rank1.
    const QPixmap icon = IImage::renderedSvg(QStringLiteral("icon_report_product_rank") + QString::number(_position + 1), QSize(18, 18));
    p.drawPixmap(0, 1, icon);
    QFont f = font();
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(IColors::c_text_title());
    const QRect label = labelRect();
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(labelText(), Qt::ElideRight, label.width()));
    // In a cell 400 wide the bar takes 300, and the quantity starts at 308 with 92 pixels left. A
    // share of 0.25 fills 75 of the 300.
    const int barWidth = width() * 3 / 4;
    const QRectF bar(0, 25, barWidth, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(IColors::c_sub_background());
    p.drawRoundedRect(bar, 5, 5);
    p.setBrush(IColors::c_main_default());
    p.drawRoundedRect(QRectF(bar.x(), bar.y(), bar.width() * share(), bar.height()), 5, 5);
    p.setPen(IColors::c_text_gray());
    f.setPixelSize(13);
    p.setFont(f);
    // Beside the bar, on its middle line.
    p.drawText(QRect(barWidth + 8, 20, width() - barWidth - 8, 20), Qt::AlignLeft | Qt::AlignVCenter, quantityText());
}

// ---- views ----

ReportGoodsTools ProductAnalysisViews::buildGoodsTools(int searchWidth, QHBoxLayout *tools, QWidget *parent) const
{
    ProductAnalysisLogic *logic = _logic;
    return reportGoodsTools(logic, &logic->searchBarController, searchWidth, tools, parent);
}

QWidget *ProductAnalysisViews::buildExportEntry(QWidget *parent) const
{
    // Callers have to check for null: without the export permission there is no entry.
    if (!AuthReport::productAnalyseExport())
        return nullptr;
    // The entry may outlive the controller, so the callback holds a guarded pointer and does
    // nothing once the controller is gone. The query is built at the time of the export and so
    // carries the filters then in force.
    QPointer<ProductAnalysisLogic> guard = _logic;
    return new HdExportEntry(
        QMargins(), [guard] {
            if (guard)
                ExportHelper::_exportProductReport(guard->exportQuery());
        },
        [](const QString &) { HDExportHomeView::show(ExportType::productReport); }, parent);
}

CommonListView *ProductAnalysisViews::buildTable(QWidget *bubbleHost, QWidget *parent) const
{
    ProductAnalysisLogic *logic = _logic;
    QPointer<ProductAnalysisLogic> guard = _logic;
    QPointer<QWidget> host = bubbleHost;
    // The row builder needs the table for its cell geometry, but it is handed to forList before
    // the table exists. This heap slot bridges the gap: it is null until forList returns and is
    // then filled.
    auto *table = new CommonListView*(nullptr);
    CommonListView *built = CommonListView::forList(
        logic, headingWithSums(logic),
        [table, host, logic](int i) {
            HDCommonListCell row;
            row.index = i;
            row.padding = reportGoodsRowPadding();
            // value(i) yields a default row for an index past the end, where operator[] would be
            // out of bounds.
            const ReportProductStatistic item = logic->items().value(i);
            row.items = columns(item, false);
            // The spec's own code wins; the bar code is the fallback. The goods cell in columns()
            // makes the same choice, so the tap works with the code that is shown.
            const QString code = item.spec_code.isEmpty() ? item.bar_code : item.spec_code;
            const QRect cell = reportCellRect(*table, row, 0, kReportGoodsRowHeight);
            // Only the goods column reacts, and only while the host widget is alive; in other
            // cases the callback returns false. The item, code and cell rectangle are captured by
            // value, so a later list reload doesn't change what this row's tap refers to.
            row.onCellTap = [host, item, code, cell](int column, const QPoint &pos, const QPoint &global) {
                return column == 0 && host &&
                       reportGoodsTap(host, item.pics, item.product_name, item.spec_detail_names, code, cell, pos, global);
            };
            return row;
        },
        {.sortCallBack = [guard](const ListSortType &s) {
             if (guard)
                 guard->changeSort(s);
         },
         .showBottom = true,
         .rowHeight = kReportGoodsRowHeight},
        parent);
    *table = built;
    // The row builder reads the table it is drawn in; the holder goes with the table.
    QObject::connect(built, &QObject::destroyed, [table] { delete table; });
    return built;
}


// The order is a contract with headingWithSums, which fills the sums by position: 3 quantity, 4
// amount, 5 profit, 6 profit rate. Moving or inserting a column here means changing those indexes
// too.
QList<CommonListItem> ProductAnalysisViews::columns(const ReportProductStatistic &row, bool heading)
{
    const int qty = FuncSettingCenter::qtyDigit();
    QList<CommonListItem> out;
    CommonListItem goods{.title = iTr(QStringLiteral("商品名称")), .alignment = Qt::AlignLeft, .bottomText = iTr(QStringLiteral("合计")),
                         .bottomAlignment = Qt::AlignLeft, .flex = 4};
    // The heading is built from a default row, so the goods cell is made for real rows only; the
    // figures below are blanked for the same reason instead of showing zeros.
    if (!heading) {
        goods.text = row.product_name;
        goods.cellView = reportGoodsCell(row.pics, row.product_name, row.spec_detail_names, row.spec_code.isEmpty() ? row.bar_code : row.spec_code);
    }
    out << goods;
    out << CommonListItem{.title = iTr(QStringLiteral("单位")), .text = row.main_unit_name, .flex = 2};
    out << CommonListItem{.title = iTr(QStringLiteral("商品分类")), .text = row.product_type_name, .flex = 2};
    // The sort name ties the column to the controller: a tap on the heading reaches changeSort,
    // and sortKey translates the name for the request.
    out << CommonListItem{.title = iTr(QStringLiteral("销量")),
                          .text = heading ? QString() : INumber::formatDoubleInvalidDigits(qty, row.product_count, RoundingMode::roundDown),
                          .flex = 2, .sort = ListSortType{SortType::normal, SortTypeName::reportProductQty}};
    out << CommonListItem{.title = iTr(QStringLiteral("销售额")), .text = heading ? QString() : INumber::formatCurrency(row.total_amt),
                          .flex = 2, .sort = ListSortType{SortType::normal, SortTypeName::reportProductAmt}};
    // Without the profit permission the last two columns are left out, which makes 5 columns
    // instead of 7.
    if (AuthOther::priceProfit()) {
        out << CommonListItem{.title = iTr(QStringLiteral("毛利")), .text = heading ? QString() : INumber::formatCurrency(row.profit_amt),
                              .flex = 2, .sort = ListSortType{SortType::normal, SortTypeName::reportProductProfitAmt}};
        // The rate is a fraction: 0.25 is formatted as 25 and gets the percent sign.
        out << CommonListItem{.title = iTr(QStringLiteral("毛利率")),
                              .text = heading ? QString() : INumber::formatCurrency(row.profit_rate * 100) + QStringLiteral("%"), .flex = 2};
    }
    return out;
}

QList<CommonListItem> ProductAnalysisViews::headingWithSums(const ProductAnalysisLogic *logic)
{
    QList<CommonListItem> cols = columns(ReportProductStatistic(), true);
    const int qty = FuncSettingCenter::qtyDigit();
    cols[3].bottomText = INumber::formatDoubleInvalidDigits(qty, logic->sumProductCount(), RoundingMode::roundDown);
    cols[4].bottomText = INumber::formatCurrency(logic->sumTotalAmt());
    // Only the 7 column form has places 5 and 6; with 5 columns these writes would run past the
    // end.
    if (cols.size() > 6) {
        cols[5].bottomText = INumber::formatCurrency(logic->sumProfitAmt());
        cols[6].bottomText = INumber::formatCurrency(logic->sumProfitRate() * 100) + QStringLiteral("%");
    }
    return cols;
}

// ---- the page ----

ProductAnalysisLogic *ProductAnalysisPage::obtainLogic(const ReportPorts &ports)
{
    // A registered controller is reused with its filters and data, and the ports passed in are
    // then ignored; they matter only for a new one.
    if (DI::isRegistered<ProductAnalysisLogic>())
        return DI::find<ProductAnalysisLogic>();
    return DI::put(new ProductAnalysisLogic(ports));
}

ProductAnalysisPage::~ProductAnalysisPage()
{
    // The controller is held by DI and can outlive the page, so a later scan must not call into a
    // search field that is gone.
    if (_logic)
        _logic->setSearchFieldText = nullptr;
}

ProductAnalysisViews *ProductAnalysisPage::views() const { return _logic ? _logic->views.get() : nullptr; }

ProductAnalysisPage::ProductAnalysisPage(const ReportPorts &ports, QWidget *parent)
    : QWidget(parent), _logic(obtainLogic(ports))
{
    setObjectName(QStringLiteral("ProductAnalysisPage"));
    ProductAnalysisLogic *logic = _logic;
    // A box as high as the window below the application bar, in a vertical scroll area.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("ProductAnalysisScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The box follows the width of the viewport, while its height is fixed in resizeEvent.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(_scroll);
    // Created without a parent because setWidget below takes ownership.
    _box = new QWidget;
    _box->setObjectName(QStringLiteral("ProductAnalysisBox"));
    _box->setAutoFillBackground(false);
    _scroll->setWidget(_box);
    auto *col = new QVBoxLayout(_box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // buildChartArea creates the ranking and pie layouts, so it has to run before the first
    // rebuildRanking and rebuildPie at the end of this constructor.
    _header = reportHeader(logic, buildChartArea(), _box);
    col->addWidget(_header);

    if (AuthProduct::see()) {
        QVBoxLayout *pv = reportPanel(QStringLiteral("GoodsPanel"), _box);
        QWidget *panel = pv->parentWidget();
        pv->addWidget(reportLabel(iTr(QStringLiteral("商品销售明细")), 18, IColors::c_text_title(), false, panel));
        auto *tools = new QHBoxLayout();
        // views() must not be null here, so initConstant has to have run by now. The width of 360
        // is only a start value, which resizeEvent replaces.
        const ReportGoodsTools goods = views()->buildGoodsTools(360, tools, panel);
        _search = goods.search;
        _category = goods.category;
        tools->addStretch(1);
        _export = views()->buildExportEntry(panel);
        if (_export)
            tools->addWidget(_export);
        pv->addLayout(tools);
        _table = views()->buildTable(this, panel);
        // Only the summaries are requested here, since the pull already reloads the list;
        // onRefresh would load it a second time. With the controller as context, the connection
        // ends before the captured pointer can dangle.
        connect(_table->refresher()->refresher(), &PullRefreshView::refreshRequested, logic, [logic] { logic->reloadSummaries(); });
        reportCapTable(_table, &logic->isExpand);
        pv->addWidget(_table, 1);
        col->addWidget(panel, 1);
        // The shown choice follows the controller's value, so it is also right when the category
        // is changed from elsewhere or falls back to all categories.
        connect(&logic->category, &RxBase::changed, this, [this, chooseCategory = goods.chooseCategory] {
            if (_logic)
                reportSetChoice(_category, _logic->categoryName(), chooseCategory);
        });
    } else {
        // Without the table, the stretch keeps the header at the top of the box.
        col->addStretch(1);
    }
    // The signal doesn't say which part changed, so all three are brought up to date; rebuildPie
    // itself skips unchanged sections.
    connect(logic, &BaseController::rebuild, this, [this] {
        rebuildRanking();
        rebuildPie();
        rebuildSums();
    });
    // At once: only the tap on the toggle changes it.
    connect(&logic->isExpand, &RxBase::changed, this, [this] { rebuildSums(); });
    connect(&logic->timeItem, &RxBase::changed, this, [this] {
        if (_logic)
            _header->setTimeItem(_logic->timeItem());
    });
    // A reused controller may already hold data and need not signal again, so the page draws what
    // is there. With a new controller this shows the empty views.
    rebuildRanking();
    rebuildPie();
    rebuildSums();
}

void ProductAnalysisPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    QWidget *w = window();
    // Until the page sits inside another window, its own size says nothing about the final one.
    if (!w || w == this)
        return;
    // Three tenths of the window's width; the box the window's height below the application bar.
    if (_search)
        _search->setFixedWidth(w->width() * 3 / 10);
    // Remembering the height avoids fixing the box again on resizes that change only the width.
    if (w->height() != _boxForHeight) {
        _boxForHeight = w->height();
        // With a window 800 high and bars of 80 together, the box gets 720. The lower bound keeps
        // a very small window from giving a negative height.
        _box->setFixedHeight(std::max(0, w->height() - int(IAppBar::mobileStateHeight()) - int(IAppBar::appBarHeight())));
    }
}

// Both halves have the same stretch and share the width. The pie's title is added once and stays,
// while the ranking's title is added again by each rebuildRanking.
QWidget *ProductAnalysisPage::buildChartArea()
{
    auto *area = new QWidget();
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 12, 0, 4);
    row->setSpacing(24);
    _rankingBox = new QWidget(area);
    _rankingLayout = new QVBoxLayout(_rankingBox);
    _rankingLayout->setContentsMargins(0, 0, 0, 0);
    _rankingLayout->setSpacing(2);
    row->addWidget(_rankingBox, 1);
    _pieBox = new QWidget(area);
    _pieLayout = new QVBoxLayout(_pieBox);
    _pieLayout->setContentsMargins(0, 0, 0, 0);
    _pieLayout->addWidget(reportTitle(QStringLiteral("品类销售分布"), QStringLiteral("按商品一级分类的销量统计"), _pieBox));
    row->addWidget(_pieBox, 1);
    return area;
}

QList<HotSaleChartCell *> ProductAnalysisPage::rankingCells() const { return _rankingBox->findChildren<HotSaleChartCell *>(); }

void ProductAnalysisPage::rebuildRanking()
{
    if (!_logic)
        return;
    // This empties the whole layout, title and trailing stretch included, so everything is added
    // anew below.
    IWidgetUtil::clearLayout(_rankingLayout);
    _rankingLayout->addWidget(reportTitle(QStringLiteral("商品销量排行"), QString(), _rankingBox));
    const QList<HomeProductHotSale> &rows = _logic->hotSaleList();
    if (rows.isEmpty()) {
        _rankingLayout->addWidget(new ReportEmptyView(_rankingBox), 1);
        return;
    }
    // The first row sets the scale: quantities 8, 4 and 2 give shares of 1, 0.5 and 0.25. The
    // index also picks the rank icon.
    for (int i = 0; i < rows.size(); ++i)
        _rankingLayout->addWidget(new HotSaleChartCell(rows[i], i, rows.first().mqty, _rankingBox));
    _rankingLayout->addStretch(1);
}

// The chart and the empty view are each created on first need, then kept and only shown or hidden,
// so at most one of them is visible.
void ProductAnalysisPage::rebuildPie()
{
    if (!_logic)
        return;
    const QList<ChartDetail> &list = _logic->chartDetails();
    if (list.isEmpty()) {
        // Hidden, not deleted: _pieList still matches the chart, so if the same sections come back
        // it only has to be shown.
        if (_pie)
            _pie->hide();
        if (!_pieEmpty) {
            _pieEmpty = new ReportEmptyView(_pieBox);
            _pieLayout->addWidget(_pieEmpty, 1);
        }
        _pieEmpty->show();
        return;
    }
    if (_pieEmpty)
        _pieEmpty->hide();
    // A rebuild caused by the ranking's answer arrives here too; with equal sections the chart is
    // left alone.
    if (_pie && samePie(_pieList, list)) {
        _pie->show();
        return;
    }
    _pieList = list;
    // The chart shown takes the new sections: it moves to them over its 150 ms and keeps the
    // section the clerk touched.
    if (_pie) {
        _pie->setList(list);
        _pie->show();
        return;
    }
    _pie = new ChartView(list, _pieBox);
    _pieLayout->addWidget(_pie, 1);
    _pie->show();
}

void ProductAnalysisPage::rebuildSums()
{
    // The table is missing when the user may not see products.
    if (!_logic || !_table)
        return;
    // The sums are plain text inside the columns, so new figures mean handing over a new set of
    // columns.
    _table->setColumns(ProductAnalysisViews::headingWithSums(_logic));
    // The sums row shows only while isExpand is false.
    if (_table->bottomView())
        _table->bottomView()->setVisible(!_logic->isExpand());
}
