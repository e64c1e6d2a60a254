/*
 * Builds the sales report page: a header with overview tiles and the trend, and below it the order
 * table for users who may see sales. The constructor makes the tiles and table once, with the
 * builder the controller holds. Later the tile labels and the chart stay and take new values,
 * while the two toggle buttons are replaced at each trend redraw. The controller's rebuild signal
 * refreshes tiles, trend and header time. Redraws caused by data go through RebuildLater; a tap on
 * a toggle redraws at once.
 */
#include "ui/pages/report/sale_analysis/sale_analysis_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/text_set.h"
#include "ui/component/trend/trend_view.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/report/common/report_cells.h"
#include "ui/pages/report/common/report_views.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// A tile text in one of the shared text presets (the label's text is replaced on every reload).
QLabel *presetLabel(const TextSet &set, QWidget *parent)
{
    // Font and colour are put on the label itself, so a later setText keeps them and
    // rebuildOverview need only change the text.
    const TextStyle style = TextSet::toTextStyleFromTextSet(set);
    auto *l = new QLabel(set.text, parent);
    l->setFont(style.font());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, style.color);
    l->setPalette(p);
    return l;
}

// Lets rebuildTrend leave the chart alone when nothing changed. The rebuild signal also comes with
// the totals' answer, and setting equal data then would be needless.
bool sameTrend(const TrendData &a, const TrendData &b)
{
    return a.spots == b.spots && a.xLabels == b.xLabels && a.maxValue == b.maxValue && a.minValue == b.minValue && a.stepY == b.stepY;
}

} // namespace

// Heading and rows both come from here, so their columns keep the same order and flex. For the
// heading the caller passes an empty row, since code and company_name are read from it in either
// case.
QList<CommonListItem> SaleAnalysisViews::columns(const CustomerSaleCensusItem &row, bool heading)
{
    QList<CommonListItem> out;
    CommonListItem date{.title = iTr(QStringLiteral("单据日期")), .titleAlignment = Qt::AlignCenter,
                        .text = heading ? QString() : IDateTime::commonFormatDateTime(row.bill_date, IDateFormat::ex_dot_full),
                        .alignment = Qt::AlignLeft, .flex = 2};
    out << date;
    out << CommonListItem{.title = iTr(QStringLiteral("单据编号")), .text = row.code, .flex = 4};
    out << CommonListItem{.title = iTr(QStringLiteral("客户")), .text = row.company_name, .flex = 2};
    // The sort name is what changeSort compares to choose orderBy 2; any other name falls back to
    // 1.
    CommonListItem amount{.title = iTr(QStringLiteral("销售额")), .flex = 2,
                          .sort = ListSortType{SortType::normal, SortTypeName::reportSaleAmt}};
    if (!heading) {
        amount.text = INumber::formatCurrency(row.total_amt);
        amount.cellView = reportTwoLineCell(amount.text, SaleAnalysisLogic::refundMark(row));
    }
    out << amount;
    // The right is tested for heading and rows alike, so a column is missing from both or from
    // neither.
    if (AuthOther::pricePurCost())
        out << CommonListItem{.title = iTr(QStringLiteral("商品成本")), .text = heading ? QString() : INumber::formatCurrency(row.cost_amt),
                              .alignment = Qt::AlignRight, .flex = 2};
    if (AuthOther::priceProfit())
        out << CommonListItem{.title = iTr(QStringLiteral("毛利")), .text = heading ? QString() : INumber::formatCurrency(row.profit_amt),
                              .flex = 2};
    return out;
}

// The order matters: buildChartArea picks icons and rebuildOverview picks labels by position. The
// two profit tiles come last, so leaving them out does not shift the others.
QList<QPair<QString, QString>> SaleAnalysisViews::overviewTiles(const SaleAnalysisLogic *logic)
{
    QList<QPair<QString, QString>> out{{iTr(QStringLiteral("销售额")), INumber::formatCurrency(logic->salesAmt())},
                                       {iTr(QStringLiteral("销售笔数")), INumber::formatDoubleNumber(0, logic->salesNum())}};
    if (AuthOther::priceProfit()) {
        out << qMakePair(iTr(QStringLiteral("毛利")), INumber::formatCurrency(logic->profit()));
        // The rate is held as a fraction: 0.1234 becomes 12.34 before the percent sign is added.
        out << qMakePair(iTr(QStringLiteral("毛利率")), INumber::formatDoubleNumber(2, logic->profitRate() * 100) + QStringLiteral("%"));
    }
    return out;
}

CommonListView *SaleAnalysisViews::buildTable(QWidget *parent) const
{
    SaleAnalysisLogic *logic = _logic;
    CommonListView *table = CommonListView::forList(
        logic, columns(CustomerSaleCensusItem(), true),
        [logic](int i) {
            HDCommonListCell row;
            row.index = i;
            // An index past the end yields an empty item instead of an out-of-range read.
            const CustomerSaleCensusItem item = logic->items().value(i);
            row.items = columns(item, false);
            row.isDebounce = true;
            // Captures the bill's id, not the index, so a tap opens the bill the row was built
            // from even if the list has changed since.
            row.onTap = [logic, id = item.id](const std::any &, int) { logic->ports().openSaleDetail(id); };
            return row;
        },
        {.sortCallBack = [logic](const ListSortType &s) { logic->changeSort(s); }, .rowHeight = 64}, parent);
    // The pull itself reloads the list through the base, so only the summaries are added here;
    // connecting onRefresh would load the list twice.
    QObject::connect(table->refresher()->refresher(), &PullRefreshView::refreshRequested, logic, [logic] { logic->reloadSummaries(); });
    return table;
}

QWidget *SaleAnalysisViews::buildExportEntry(QWidget *parent) const
{
    if (!AuthReport::saleAnalyseExport())
        return nullptr;
    // The entry's callback may run after the controller is gone; the QPointer is null then and the
    // tap starts no export. The query is built at the tap, so it carries the range and sort of
    // that moment.
    QPointer<SaleAnalysisLogic> logic = _logic;
    return new HdExportEntry(
        QMargins(), [logic] {
            if (logic)
                ExportHelper::_exportSaleReport(logic->exportQuery());
        },
        [](const QString &) { HDExportHomeView::show(ExportType::saleReport); }, parent);
}

// There is one controller for each tag. A second page with the same tag shares its range, sort and
// data, and the ports passed in that case go unused.
SaleAnalysisLogic *SaleAnalysisPage::obtainLogic(const ReportPorts &ports, const QString &tag)
{
    if (DI::isRegistered<SaleAnalysisLogic>(tag))
        return DI::find<SaleAnalysisLogic>(tag);
    return DI::put(new SaleAnalysisLogic(ports), tag);
}

QList<QPair<QString, QString>> SaleAnalysisViews::overviewTiles() const { return overviewTiles(_logic.data()); }

SaleAnalysisViews *SaleAnalysisPage::views() const { return _logic ? _logic->saleAnalysisViews.get() : nullptr; }

// Members are initialised in the order they are declared, so _arguments must stand before _logic
// in the class: obtainLogic reads the tag from it.
SaleAnalysisPage::SaleAnalysisPage(const ReportPorts &ports, SendArguments arguments, QWidget *parent)
    : BaseStateful(parent), _arguments(std::move(arguments)), _logic(obtainLogic(ports, _arguments.tag))
{
    setObjectName(QStringLiteral("SaleAnalysisPage"));
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    if (_arguments.tag == QStringLiteral("home")) {
        NavigationBarOptions nav;
        nav.titleText = iTr(QStringLiteral("销售分析"));
        col->addWidget(navigationBar(nav));
    }
    SaleAnalysisLogic *logic = _logic;
    // The chart area must be built before the first rebuildOverview and rebuildTrend, which fill
    // the labels and layouts made there.
    _header = reportHeader(logic, buildChartArea(), this);
    col->addWidget(_header);

    if (AuthSale::see()) {
        QVBoxLayout *pv = reportPanel(QStringLiteral("SaleOrderPanel"), this);
        QWidget *panel = pv->parentWidget();
        auto *titleRow = new QHBoxLayout();
        titleRow->addWidget(reportLabel(iTr(QStringLiteral("订单明细")), 18, IColors::c_text_title(), true, panel));
        titleRow->addStretch(1);
        _export = views()->buildExportEntry(panel);
        // Null when the user lacks the export right; the title row then holds the title alone.
        if (_export)
            titleRow->addWidget(_export);
        pv->addLayout(titleRow);
        _table = views()->buildTable(panel);
        pv->addWidget(_table, 1);
        col->addWidget(panel, 1);
    } else {
        // Takes the room the table would have had, so the header keeps its place at the top.
        col->addStretch(1);
    }

    // The trend's answer may land under a finger on its 7 or 30 days toggle.
    auto *trend = new RebuildLater(this, {&logic->trendData}, [this] { rebuildTrend(); });
    auto refresh = [this, trend] {
        if (!_logic)
            return;
        rebuildOverview();
        // Asked for, not run directly: rebuildTrend replaces the toggle buttons, and this signal
        // can come at any moment, also with the totals' answer.
        trend->request();
        _header->setTimeItem(_logic->timeItem());
    };
    connect(logic, &BaseController::rebuild, this, refresh);
    // Shows a new range in the header as soon as it is chosen, without waiting for an answer to
    // send rebuild.
    connect(&logic->timeItem, &RxBase::changed, this, [this] { _header->setTimeItem(_logic->timeItem()); });
    // A controller shared through its tag may already hold data, and no signal would announce it
    // to this new page, so the first draw is made by hand.
    rebuildOverview();
    rebuildTrend();
    _header->setTimeItem(_logic->timeItem());
}

QWidget *SaleAnalysisPage::buildChartArea()
{
    auto *area = new QWidget();
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 12, 0, 4);
    row->setSpacing(24);

    _overview = new QWidget(area);
    auto *ov = new QVBoxLayout(_overview);
    ov->setContentsMargins(0, 0, 0, 0);
    ov->addWidget(reportTitle(QStringLiteral("销售概览"),
                              QStringLiteral("销售额 = 订单应收金额-退款金额，含客户欠款，不含充值金额\n销售笔数：不包含全额退款订单\n"
                                             "毛利 = 销售额 - 商品成本\n毛利率 = 毛利 / 销售额"),
                              _overview));
    _overviewTiles = new QVBoxLayout();
    ov->addLayout(_overviewTiles, 1);
    // Indexed by tile number, so this list must follow the order of overviewTiles and have an
    // entry for each tile it can return.
    const QStringList icons{QStringLiteral("icon_report_sale_amt"), QStringLiteral("icon_report_sale_qty"),
                            QStringLiteral("icon_report_sale_profit"), QStringLiteral("icon_report_sale_profit_rate")};
    const QList<QPair<QString, QString>> tiles = views()->overviewTiles();
    for (int r = 0; r * 2 < tiles.size(); ++r) {
        auto *line = new QHBoxLayout();
        for (int c = 0; c < 2 && r * 2 + c < tiles.size(); ++c) {
            const int i = r * 2 + c;
            auto *tile = new QWidget(_overview);
            tile->setObjectName(QStringLiteral("SaleTile"));
            IWidgetUtil::fillBackground(tile, QColor(0xF1F9FE), 8);
            auto *tv = new QVBoxLayout(tile);
            tv->setContentsMargins(16, 12, 16, 12);
            auto *cap = new QHBoxLayout();
            auto *icon = new QLabel(tile);
            icon->setPixmap(IImage::renderedSvg(icons[i], QSize(18, 18)));
            cap->addWidget(icon);
            cap->addWidget(presetLabel(TextSet::disable(tiles[i].first, {.fontSize = IFontSize::s13}), tile));
            cap->addStretch(1);
            tv->addLayout(cap);
            QLabel *value = presetLabel(TextSet::medium(tiles[i].second), tile);
            tv->addWidget(value);
            // Kept in tile order, because rebuildOverview writes text i into label i. Captions are
            // not kept, as they do not change.
            _tileValues << value;
            line->addWidget(tile, 1);
        }
        _overviewTiles->addLayout(line);
    }
    row->addWidget(_overview, 2);

    _trendBox = new QWidget(area);
    _trendLayout = new QVBoxLayout(_trendBox);
    _trendLayout->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout();
    head->addWidget(reportTitle(QStringLiteral("销售趋势"), QString(), _trendBox), 1);
    // Left empty here; rebuildTrend puts the two buttons in, and adds the chart or the empty view
    // below this head.
    _toggleRow = new QHBoxLayout();
    _toggleRow->setSpacing(8);
    head->addLayout(_toggleRow);
    _trendLayout->addLayout(head);
    row->addWidget(_trendBox, 3);
    return area;
}

void SaleAnalysisPage::rebuildOverview()
{
    const QList<QPair<QString, QString>> tiles = views()->overviewTiles();
    // Bounded by both lists, since the profit right is read afresh on each call and the count may
    // differ from the one the labels were built for.
    for (int i = 0; i < _tileValues.size() && i < tiles.size(); ++i)
        _tileValues[i]->setText(tiles[i].second);
}

QStringList SaleAnalysisPage::tileTexts() const
{
    QStringList out;
    for (QLabel *l : _tileValues)
        out << l->text();
    return out;
}

// Replaces both toggle buttons, then shows either the chart or the empty view. The chart and the
// empty view are each made at first need, then hidden and shown again instead of being rebuilt.
void SaleAnalysisPage::rebuildTrend()
{
    if (!_logic)
        return;
    const bool thirty = _logic->isThirtyDays();
    // The selected one is filled with the main colour; a tap on either reloads the trend.
    auto toggle = [this](const QString &text, bool forThirty, bool on) {
        ICustomButtonArgs a;
        a.text = iTr(text);
        a.textStyleSet = TextStyleSet{.color = on ? IColors::c_text_white() : IColors::c_text_gray()};
        a.backgroundColors = {on ? IColors::c_main_default() : IColors::c_white()};
        a.borderColor = on ? IColors::c_main_default() : IColors::c_border_color();
        a.width = 72;
        a.height = 28;
        a.radius = 4;
        a.onTap = [this, forThirty] {
            if (!_logic)
                return;
            // Must be set before the load, because trendDays reads it to choose the range. The
            // redraw afterwards moves the highlight at once, while the chart keeps its old points
            // until the answer comes.
            _logic->isThirtyDays = forThirty;
            _logic->loadTrendData(true);
            rebuildTrend();
        };
        auto *b = new ICustomButton(a, _trendBox);
        b->setProperty("selected", on);
        return b;
    };
    for (ICustomButton *old : {_seven, _thirty})
        if (old) {
            // Taken out and hidden now because deletion waits for the event loop; until then old
            // and new buttons would show together.
            _toggleRow->removeWidget(old);
            old->hide();
            // Not a plain delete: when a tap led here, the tapped button's own onTap is still
            // running.
            old->deleteLater();
        }
    _seven = toggle(QStringLiteral("近7日"), false, !thirty);
    _thirty = toggle(QStringLiteral("近30日"), true, thirty);
    _toggleRow->addWidget(_seven);
    _toggleRow->addWidget(_thirty);
    const TrendData &data = _logic->trendData();
    const bool empty = data.spots.isEmpty();
    if (empty) {
        if (_trend) {
            _trend->hide();
        }
        if (!_trendEmpty) {
            _trendEmpty = new ReportEmptyView(_trendBox);
            _trendLayout->addWidget(_trendEmpty, 1);
        }
        _trendEmpty->show();
        // The toggle buttons are already in place by now, so the user can still switch the span
        // while there is nothing to draw.
        return;
    }
    if (_trendEmpty)
        _trendEmpty->hide();
    // Compared along with the data below, since going from a day to a month range can leave the
    // points equal but still change the type the chart was given.
    const TimeType timeType = _logic->timeItem().timeType;
    if (_trend) {
        // The chart takes the new data: its line moves from the old points to the new.
        if (!sameTrend(_trend->data(), data) || _trend->timeType() != timeType)
            _trend->setData(data, timeType);
        _trend->show();
        return;
    }
    // Reached only with the first data that has points; later redraws find the chart and update it
    // above.
    _trend = new TrendView(data, timeType, _trendBox);
    _trendLayout->addWidget(_trend, 1);
    _trend->show();
}
