/*
 * Builds the stock report page: the totals panel, the tool row, two hide filters and the goods
 * table, all on one StockAnalysisLogic shared through DI. HDStockAnalysisViews turns rows, totals
 * and rights into columns and texts, and the page lays them out and hands taps, filters and sort
 * choices to the logic. The logic's signals then refresh the totals, the check boxes and the
 * category. The table's rights are read once when the page is built, and the same copy serves
 * heading, rows and taps, so that a button's position and its action agree.
 */
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_analysis_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/pages/shared/ai_helper.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/report/common/report_cells.h"
#include "ui/pages/report/common/report_goods_tools.h"
#include "ui/pages/report/common/report_views.h"
#include "ui/pages/report/stock_analysis/stock_adjust/hd_cost_adjust_view.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Takes the rights and digits as one copy, so building a row does not ask for them again. Cost
// adjustment needs the cost right too, so its button does not appear without the cost columns. The
// order of the actions is a contract with tapAction, which goes by index: 0 is "库存流水", 1 is
// "成本调整".
StockTableRights StockTableRights::current()
{
    StockTableRights r;
    r.cost = AuthOther::pricePurCost();
    r.adjust = r.cost && AuthReport::invAnalyseCostAdjust();
    r.qtyDigit = FuncSettingCenter::qtyDigit();
    r.priceDigit = FuncSettingCenter::priceDigit();
    r.actions = QStringList{iTr(QStringLiteral("库存流水"))};
    if (r.adjust)
        r.actions << iTr(QStringLiteral("成本调整"));
    return r;
}

QStringList HDStockAnalysisViews::actions(const StockTableRights &rights) { return rights.actions; }

// Heading and rows come from the same function so that their columns match in number and order,
// provided both calls get the same rights: five columns without the cost right, seven with it.
QList<CommonListItem> HDStockAnalysisViews::columns(const StockStatistic &row, bool heading, const StockTableRights &rights)
{
    const int qty = rights.qtyDigit;
    const int prc = rights.priceDigit;
    QList<CommonListItem> out;
    CommonListItem goods{.title = iTr(QStringLiteral("商品名称")), .alignment = Qt::AlignLeft, .flex = 3};
    if (!heading) {
        goods.text = row.name;
        goods.cellView = reportGoodsCell({row.picture1}, row.name, row.spec_detail_names, row.shownCode());
    }
    out << goods;
    out << CommonListItem{.title = iTr(QStringLiteral("单位")), .text = row.main_unit_name, .flex = 2};
    out << CommonListItem{.title = iTr(QStringLiteral("商品分类")), .text = row.type_name, .flex = 2};
    // Cut, not rounded: 2.999 at two decimals reads 2.99 and not 3.
    out << CommonListItem{.title = iTr(QStringLiteral("库存数量")),
                          .text = heading ? QString() : INumber::formatDoubleInvalidDigits(qty, row.cur_stock, RoundingMode::roundDown),
                          .flex = 2, .sort = ListSortType{SortType::normal, SortTypeName::reportStockQty}};
    if (rights.cost) {
        CommonListItem cost{.title = iTr(QStringLiteral("成本价")),
                            .text = heading ? QString() : INumber::formatDoubleNumber(prc, row.cost_prc), .flex = 2};
        // Only the heading needs a widget of its own, for the question mark beside the caption.
        // The stretches on both sides keep the pair centred.
        if (heading)
            cost.titleView = [](QWidget *parent) {
                auto *w = new QWidget(parent);
                auto *h = new QHBoxLayout(w);
                h->setContentsMargins(0, 0, 0, 0);
                h->setSpacing(2);
                h->addStretch(1);
                h->addWidget(reportLabel(iTr(QStringLiteral("成本价")), 14, IColors::c_text_title(), true, w));
                h->addWidget(reportQuestion({QStringLiteral("根据每次进货加权平均计算")}, w));
                h->addStretch(1);
                return w;
            };
        out << cost;
        out << CommonListItem{.title = iTr(QStringLiteral("成本总额")),
                              .text = heading ? QString() : INumber::formatDoubleNumber(prc, row.cost_amt), .flex = 2,
                              .sort = ListSortType{SortType::normal, SortTypeName::reportStockTotalPrice}};
    }
    // Has to stay the last column, because the page finds it by taking the final index. The width
    // of 200 is repeated in the page's hit test, so the two change together.
    CommonListItem ops{.title = iTr(QStringLiteral("操作")), .width = 200};
    if (!heading)
        ops.cellView = reportButtonsCell(actions(rights));
    out << ops;
    return out;
}

QList<QPair<QString, QString>> HDStockAnalysisViews::summary(const StockAnalysisLogic *logic)
{
    // Cut down in the same way as the quantities in the table, before the currency format is
    // applied.
    const double qty = INumber::toDoubleFromDoubleNumber(FuncSettingCenter::qtyDigit(), logic->sumLastQty(), RoundingMode::roundDown);
    QList<QPair<QString, QString>> out{{iTr(QStringLiteral("库存总量")), INumber::formatCurrency(qty)}};
    // The cost right is asked for on each call, not taken from the table's copy. The amount comes
    // second, and rebuildSummary relies on that order.
    if (AuthOther::pricePurCost())
        out << qMakePair(iTr(QStringLiteral("成本总额")), INumber::formatCurrency(logic->sumLastAmt()));
    return out;
}

// A logic that is already registered is reused with the state it has; the ports count only when a
// new one is made.
StockAnalysisLogic *HDStockAnalysisPage::obtainLogic(const ReportPorts &ports)
{
    if (DI::isRegistered<StockAnalysisLogic>())
        return DI::find<StockAnalysisLogic>();
    return DI::put(new StockAnalysisLogic(ports));
}

HDStockAnalysisPage::~HDStockAnalysisPage()
{
    // The logic stays in DI and can outlive the page, so its hook to the search field is cleared
    // here. Otherwise it could call into a field that no longer exists.
    if (_logic)
        _logic->setSearchFieldText = nullptr;
}

HDStockAnalysisPage::HDStockAnalysisPage(const ReportPorts &ports, QWidget *parent)
    : BaseStateful(parent), _logic(obtainLogic(ports)), _rights(StockTableRights::current())
{
    setObjectName(QStringLiteral("HDStockAnalysisPage"));
    IWidgetUtil::fillBackground(this, Qt::white, 8);
    StockAnalysisLogic *logic = _logic;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 0);
    col->setSpacing(10);

    // Summary panel.
    auto *summary = new QWidget(this);
    summary->setObjectName(QStringLiteral("StockSummary"));
    IWidgetUtil::fillBackground(summary, QColor(0xF1F9FE), 8);
    summary->setFixedHeight(84);
    auto *sh = new QHBoxLayout(summary);
    sh->setContentsMargins(24, 8, 24, 8);
    // The number of figures is settled here. Captions are written once, and only the value labels
    // are kept in _summary, in the same order, for rebuildSummary to update by index.
    const auto figures = HDStockAnalysisViews::summary(logic);
    for (int i = 0; i < figures.size(); ++i) {
        if (i > 0) {
            auto *divider = new QWidget(summary);
            divider->setFixedSize(1, 40);
            divider->setAttribute(Qt::WA_StyledBackground);
            divider->setStyleSheet(QStringLiteral("background: #D8E3EA;"));
            sh->addWidget(divider);
        }
        auto *box = new QVBoxLayout();
        box->addWidget(reportLabel(figures[i].first, 13, IColors::c_text_hint(), false, summary));
        QLabel *value = reportLabel(figures[i].second, 24, IColors::c_text_title(), true, summary);
        box->addWidget(value);
        _summary << value;
        sh->addLayout(box, 1);
    }
    col->addWidget(summary);

    // Tool row.
    auto *tools = new QHBoxLayout();
    tools->setSpacing(12);
    QPointer<StockAnalysisLogic> guard(logic);
    // Fills the left part of the tool row and returns the search field, the category cell and the
    // function that opens the category choice, which is needed again when the category changes.
    const ReportGoodsTools goods = reportGoodsTools(logic, &logic->searchBarController, 320, tools, this);
    _search = goods.search;
    _category = goods.category;
    // Whatever is added after the stretch sits at the right edge.
    tools->addStretch(1);
    if (HDReportExpandView::showsAiButton()) {
        ICustomButtonArgs ba;
        ba.text = iTr(QStringLiteral("AI分析"));
        ba.textStyleSet = TextStyleSet{.color = IColors::c_text_white()};
        ba.backgroundColors = AIHelper::mainGradientColors();
        ba.borderWidth = 0;
        ba.width = 96;
        ba.height = 32;
        ba.radius = 16;
        ba.onTap = [guard] {
            if (guard)
                guard->openWebViewAiChat();
        };
        _ai = new ICustomButton(ba, this);
        tools->addWidget(_ai);
    }
    if (AuthReport::invAnalyseExport()) {
        // The first callback exports with the request as it stands at the moment of the tap, so
        // the filters in force then apply. The second opens the list of stock exports.
        _export = new HdExportEntry(
            QMargins(), [guard] {
                if (guard)
                    ExportHelper::_exportStockReport(guard->getRequest());
            },
            [](const QString &) { HDExportHomeView::show(ExportType::stockReport); }, this);
        tools->addWidget(_export);
    }
    col->addLayout(tools);

    // Filter row.
    _filterRow = new QWidget(this);
    auto *fr = new QHBoxLayout(_filterRow);
    fr->setContentsMargins(0, 0, 0, 0);
    // Adds one check box with a tappable caption. A tap does not change the widgets itself: it
    // calls set, the logic changes the value, and the value's signal draws the box anew, so the
    // box shows what the logic holds.
    auto addCheck = [this, fr](const QString &text, Rx<bool> *value, std::function<void(bool)> set) {
        auto *holder = new QWidget(_filterRow);
        auto *h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 16, 0);
        h->setSpacing(6);
        auto build = [holder, h, value, set, text] {
            IWidgetUtil::clearLayout(h);
            ICheckBoxArgs a;
            a.selected = (*value)();
            a.iconStyle = CheckIconStyle::square;
            a.onTap = set;
            h->addWidget(new ICheckBox(a, holder));
            // The caption has no state of its own, so it reads the value when tapped and asks for
            // the opposite: false becomes set(true).
            auto *label = new ICustomButton({.text = iTr(text),
                                             .textStyleSet = TextStyleSet{.color = IColors::c_text_title()},
                                             .backgroundColors = {Qt::transparent},
                                             .borderWidth = 0,
                                             .onTap = [value, set] { set(!(*value)()); }},
                                            holder);
            h->addWidget(label);
        };
        // Run once by hand for the first state, then on each change. The holder is the context of
        // the connection, so it ends with the widgets although the logic may live on.
        build();
        // At once: only the tap on the box changes it.
        connect(value, &RxBase::changed, holder, build);
        fr->addWidget(holder);
    };
    addCheck(QStringLiteral("隐藏零库存"), &logic->hideNoStock, [guard](bool v) {
        if (guard)
            guard->setHideNoStock(v);
    });
    addCheck(QStringLiteral("隐藏停用商品"), &logic->hideStop, [guard](bool v) {
        if (guard)
            guard->setHideStop(v);
    });
    fr->addStretch(1);
    col->addWidget(_filterRow);

    // Table.
    _table = CommonListView::forList(
        logic, HDStockAnalysisViews::columns(StockStatistic(), true, _rights),
        [this, logic](int i) {
            HDCommonListCell row;
            row.index = i;
            row.padding = reportGoodsRowPadding();
            // value() gives an empty row for an index past the end, for instance after the list
            // has shrunk, where at() would not allow it. The tap handler below keeps this copy, so
            // it works with the goods the row was built from.
            const StockStatistic item = logic->items().value(i);
            row.items = HDStockAnalysisViews::columns(item, false, _rights);
            // Index 4 without the cost right, 6 with it.
            const int actionColumn = int(row.items.size()) - 1;
            const QRect cell = reportCellRect(_table, row, 0, kReportGoodsRowHeight);
            row.onCellTap = [this, i, actionColumn, item, cell](int column, const QPoint &pos, const QPoint &global) {
                if (column == 0)
                    return reportGoodsTap(this, {item.picture1}, item.name, item.spec_detail_names, item.shownCode(), cell, pos, global);
                // Returning false reports the tap as not handled here.
                if (column != actionColumn)
                    return false;
                // The rectangle must match the action cell as drawn: the column's width of 200
                // less the gap on the right. The same actions in the same order give the same
                // button positions.
                const int action = reportButtonAt(HDStockAnalysisViews::actions(_rights), QRect(0, 0, 200 - HDCommonListItemCell::kRightGap, 56), pos);
                if (action >= 0)
                    tapAction(i, action);
                // A tap between or beside the buttons also counts as handled, so a near miss does
                // nothing else.
                return true;
            };
            return row;
        },
        {.sortCallBack = [guard](const ListSortType &s) {
             if (guard)
                 guard->changeSort(s);
         },
         .rowHeight = kReportGoodsRowHeight},
        this);
    col->addWidget(_table, 1);

    // The totals can change with a full rebuild or each on its own, so all three signals lead to
    // the same update. Running it more than once only sets the same texts again. The page is the
    // context, which ends the connections when it is destroyed.
    connect(logic, &BaseController::rebuild, this, [this] { rebuildSummary(); });
    // At once: only texts change.
    connect(&logic->sumLastQty, &RxBase::changed, this, [this] { rebuildSummary(); });
    connect(&logic->sumLastAmt, &RxBase::changed, this, [this] { rebuildSummary(); });
    // The choice function is handed over again with the new name, so the cell still opens the
    // category choice afterwards.
    connect(&logic->category, &RxBase::changed, this, [this, chooseCategory = goods.chooseCategory] {
        if (_logic)
            reportSetChoice(_category, _logic->categoryName(), chooseCategory);
    });
}

void HDStockAnalysisPage::rebuildSummary()
{
    if (!_logic)
        return;
    const auto figures = HDStockAnalysisViews::summary(_logic);
    // The labels were counted when the page was built, while summary() asks for the cost right
    // anew. Should the counts differ, the shorter one ends the loop and no index runs out of
    // range.
    for (int i = 0; i < _summary.size() && i < figures.size(); ++i)
        _summary[i]->setText(figures[i].second);
}

QStringList HDStockAnalysisPage::summaryTexts() const
{
    QStringList out;
    for (QLabel *l : _summary)
        out << l->text();
    return out;
}

void HDStockAnalysisPage::tapAction(int row, int action)
{
    // The list may have been reloaded since the row was drawn, so its index is checked against the
    // present items.
    if (!_logic || row < 0 || row >= _logic->items().size())
        return;
    // A copy, so the row stays intact if the logic replaces its items while the next page or panel
    // is being opened.
    const StockStatistic stock = _logic->items().at(row);
    if (action == 0) {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_stock_statistics_list"), ITransition::push, FromWhere::none, QString(),
                                              QString(), std::make_shared<HDStockStatisticListSend>(stock)));
        return;
    }
    // The right is checked here as well, so index 1 does nothing without it, whoever calls.
    if (action == 1 && _rights.adjust) {
        QPointer<StockAnalysisLogic> guard(_logic);
        // Runs only after the adjustment was accepted, and before the panel closes, so the refresh
        // is requested while the panel is still up. The guard covers a report logic that has gone
        // by then.
        HdCostAdjustView::show(stock, [guard](bool) {
            if (guard)
                guard->onRefresh(true);
        });
    }
}
