/*
 * Draws the fund-flow report: a foldable header with two ring charts, their legends and the
 * account rows, and below it the filter cells, an export entry for users with that right and the
 * table of changes. The page shares one controller through DI and redraws from its fields when it
 * emits rebuild. A pointer over a ring goes from the chart to FinancialAnalysisViews::touch, which
 * writes the touched part into the controller and emits rebuild; the page then remakes the legends
 * and calls sync() on both rings. Each ring derives its target arcs from the controller and
 * animates towards them from what is on screen. The controller's initConstant must have made the
 * view builder before the chart area is built.
 */
#include "ui/pages/report/financial_analysis/hd_financial_analysis_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/pages/choose/acct/choose_acct_logic.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/report/common/report_cells.h"
#include "ui/pages/report/common/report_views.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/common_list_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>
#include <algorithm>
#include <cmath>

// ---- views ----

QColor FinancialAnalysisViews::paletteColor(int index)
{
    static const quint32 colors[] = {0xF95C51, 0xF3C125, 0x498EF4, 0xFD8755, 0x32DFEB, 0x77DA63, 0x9463E0, 0xD969E5, 0xFB6591, 0xAFAFAF};
    // Index 0 to 9 picks its own colour; any other index, negative ones included, gets the single
    // fallback.
    return IColors::fromHexRGBO(index >= 0 && index < 10 ? colors[index] : 0xD3D3D3);
}

// Matches the account name exactly and untranslated. A name outside these four gets the online
// picture.
QString FinancialAnalysisViews::accountPicture(const QString &acctName)
{
    if (acctName == QStringLiteral("微信"))
        return QStringLiteral("icon_report_account_wechat");
    if (acctName == QStringLiteral("支付宝"))
        return QStringLiteral("icon_report_account_alipay");
    if (acctName == QStringLiteral("现金"))
        return QStringLiteral("icon_report_account_cash");
    if (acctName == QStringLiteral("银行卡"))
        return QStringLiteral("icon_report_account_bank");
    return QStringLiteral("icon_report_account_online");
}

QStringList FinancialAnalysisViews::legendTexts(const QList<FundChartPart> &parts)
{
    QStringList out;
    // Only the displayed label is translated. The part itself goes on unchanged, because
    // legendAmountText() recognises the purchase part by its raw label.
    for (const FundChartPart &p : parts)
        out << iTr(p.label) + QStringLiteral(":") + FinancialAnalysisLogic::legendAmountText(p);
    return out;
}

FundRingChart *FinancialAnalysisViews::layoutPieChartItem(std::function<QList<FundChartPart>()> parts, QWidget *parent)
{
    return new FundRingChart(this, std::move(parts), parent);
}

QList<FundRingSection> FinancialAnalysisViews::showingSections(const QList<FundChartPart> &parts) const
{
    // Without a controller there is no touched state to read, so the ring gets no sections.
    if (!_logic)
        return {};
    const bool anyAbove = std::any_of(parts.begin(), parts.end(), [](const FundChartPart &p) { return p.amount > 0; });
    // Amounts 300, 100 and 0 keep their values, and the third section is not drawn. Amounts 0, 0
    // and 0 become 0.01 each, which makes three slices of 120 degrees. A negative amount is
    // replaced by the floor too, so no slice can have a negative angle.
    const double floor = anyAbove ? 0.0 : 0.01;
    QList<FundRingSection> out;
    for (int i = 0; i < parts.size(); ++i) {
        FundRingSection s;
        s.value = parts[i].amount > 0 ? parts[i].amount : floor;
        s.colorIndex = i;
        // Both rings share one touched index, so the index alone would enlarge a section in each
        // of them. Index 0 is 销售收入 in the income ring and 进货金额 in the expense ring; the label
        // tells which one was meant.
        s.radius = (i == _logic->touchedIndex() && parts[i].label == _logic->touchedName()) ? 16 : 14;
        out.append(s);
    }
    return out;
}

// Makes a new widget from the present state and keeps no link to it, so a changed amount or touch
// needs a new legend. The stretches before, between and after the lines spread them evenly over
// the height.
QWidget *FinancialAnalysisViews::layoutPieText(const QList<FundChartPart> &parts, QWidget *parent) const
{
    auto *legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("FundLegend"));
    auto *col = new QVBoxLayout(legend);
    col->setContentsMargins(0, 0, 0, 0);
    const QStringList texts = legendTexts(parts);
    const QString touched = _logic ? _logic->touchedName() : QString();
    for (int i = 0; i < parts.size(); ++i) {
        col->addStretch(1);
        auto *line = new QHBoxLayout();
        auto *dot = new QWidget(legend);
        dot->setFixedSize(6, 6);
        IWidgetUtil::fillBackground(dot, paletteColor(i), 3);
        line->addWidget(dot);
        line->addSpacing(3);
        QLabel *text = reportLabel(texts.value(i), 12, IColors::c_text_gray(), false, legend);
        text->setObjectName(QStringLiteral("FundLegendText"));
        QFont f = text->font();
        // The legend compares the label only. Labels differ between the two rings, so at most one
        // line across both legends is enlarged.
        f.setPixelSize(parts[i].label == touched ? 13 : 12);
        text->setFont(f);
        line->addWidget(text, 1);
        col->addLayout(line);
    }
    col->addStretch(1);
    return legend;
}

void FinancialAnalysisViews::touch(const QList<FundChartPart> &parts, int index)
{
    if (!_logic)
        return;
    // The index is written even when it is -1, which shrinks the enlarged section. The name is
    // left as it was in that case, so the legend line of the last touched part stays at size 13.
    _logic->touchedIndex = index;
    if (index >= 0 && index < parts.size())
        _logic->touchedName = parts[index].label;
    // Sent for each move or press, even when the same section is still touched; sync() sees that
    // the target has not changed and does not restart the animation.
    emit _logic->rebuild();
}

// The heading and the rows come from the same function, so titles and widths stay aligned. The
// flex values add up to 13, which gives the bill number 3/13 of the width and each other column
// 2/13. For the heading, texts worked out from row data are left empty, as it is called with a
// blank row.
QList<CommonListItem> FinancialAnalysisViews::columns(const FundFlowDetail &row, bool heading)
{
    QList<CommonListItem> out;
    out << CommonListItem{.title = iTr(QStringLiteral("交易日期")), .text = heading ? QString() : FinancialAnalysisLogic::dateText(row),
                          .alignment = Qt::AlignLeft, .flex = 2};
    out << CommonListItem{.title = iTr(QStringLiteral("单据编号")), .text = row.code, .flex = 3};
    out << CommonListItem{.title = iTr(QStringLiteral("账户名称")), .text = row.acct_name, .flex = 2};
    out << CommonListItem{.title = iTr(QStringLiteral("交易类型")), .text = row.project_detail_name, .flex = 2};
    out << CommonListItem{.title = iTr(QStringLiteral("客户/供应商")),
                          .text = heading ? QString() : ReportHelper::partnerName(row.company_name, row.code), .flex = 2};
    CommonListItem amount{.title = iTr(QStringLiteral("交易金额")), .flex = 2};
    if (!heading) {
        amount.text = FinancialAnalysisLogic::amountText(row);
        // A refund on a bill other than a sale keeps an empty second line.
        const bool refunded = row.sale_refund_amt != 0;
        amount.cellView = reportTwoLineCell(amount.text, refunded ? FinancialAnalysisLogic::refundMark(row) : QString(), Qt::AlignCenter,
                                            QColor(), refunded);
    }
    out << amount;
    return out;
}

// ---- ring chart ----

FundRingChart::FundRingChart(FinancialAnalysisViews *views, std::function<QList<FundChartPart>()> parts, QWidget *parent)
    : QWidget(parent), _logic(views ? views->logic() : nullptr), _parts(std::move(parts)), _animation(new QVariantAnimation(this))
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would do
    // nothing.
    setMouseTracking(true);
    // Leaves room for the largest ring: a hole of 15 and a touched section of 16 make a diameter
    // of 62.
    setMinimumSize(90, 90);
    _animation->setDuration(kAnimationMs);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setEasingCurve(QEasingCurve::Linear);
    // The animation only moves _progress from 0 to 1. shownShapes() does the blending when the
    // chart is painted.
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _progress = v.toDouble();
        update();
    });
    sync();
}

// The chart keeps the controller and asks it for the view builder each time, so null here means
// there is nothing to draw or to touch.
FinancialAnalysisViews *FundRingChart::views() const { return _logic ? _logic->financialAnalysisViews.get() : nullptr; }

QList<FundChartPart> FundRingChart::parts() const { return _parts && views() ? _parts() : QList<FundChartPart>(); }

// Turns the sections into arcs measured clockwise in degrees from the top. Values 300, 100 and 0
// give spans of 270, 90 and 0, starting at 0, 270 and 360. The test on total avoids a division by
// zero.
QList<FundRingShape> FundRingChart::shapesOfLogic() const
{
    if (!views())
        return {};
    const QList<FundRingSection> sections = views()->showingSections(parts());
    double total = 0;
    for (const FundRingSection &s : sections)
        total += s.value;
    QList<FundRingShape> out;
    double at = 0;
    for (const FundRingSection &s : sections) {
        const double span = total > 0 ? s.value / total * 360.0 : 0;
        out.append({at, span, s.radius, s.colorIndex});
        at += span;
    }
    return out;
}

void FundRingChart::sync()
{
    const QList<FundRingShape> target = shapesOfLogic();
    // The first state is shown at once; there is nothing yet to animate from.
    if (!_synced) {
        _synced = true;
        _from = _to = target;
        _progress = 1;
        update();
        return;
    }
    // Rebuilds come often, for example with each mouse move. Returning here lets a running
    // animation towards the same target finish.
    if (target == _to)
        return;
    // Must be read before _to and _progress change. When the target moves in the middle of an
    // animation, the new one starts from the arcs on screen, so nothing jumps.
    _from = shownShapes();
    _to = target;
    _progress = 0;
    // Stopped first because start() has no effect on an animation that is already running.
    _animation->stop();
    _animation->start();
    update();
}

QList<FundRingShape> FundRingChart::shownShapes() const
{
    if (_progress >= 1)
        return _to;
    const double t = std::clamp(_progress, 0.0, 1.0);
    // The two states may differ in length, so the longer one sets the count and the missing side
    // is filled in below.
    const qsizetype n = std::max(_from.size(), _to.size());
    QList<FundRingShape> out;
    for (qsizetype i = 0; i < n; ++i) {
        // A section that comes or goes grows from, or shrinks to, nothing at the ring's end.
        const FundRingShape a = i < _from.size() ? _from[i] : FundRingShape{360, 0, _to[i].radius, _to[i].colorIndex};
        const FundRingShape b = i < _to.size() ? _to[i] : FundRingShape{360, 0, a.radius, a.colorIndex};
        // Start, span and radius are blended in a straight line: a span going from 270 to 180 is
        // 225 at half way. The colour is not blended; it is the target's from the first frame.
        out.append({a.start + (b.start - a.start) * t, a.span + (b.span - a.span) * t, a.radius + (b.radius - a.radius) * t,
                    b.colorIndex});
    }
    return out;
}

int FundRingChart::sectionAt(QPointF pos) const
{
    if (!views())
        return -1;
    const QPointF c = QRectF(rect()).center();
    const double r = std::hypot(pos.x() - c.x(), pos.y() - c.y());
    // Swapping the usual arguments of atan2 and negating y puts 0 degrees at the top and makes
    // angles grow clockwise, as in shapesOfLogic(). A point right of the centre gives 90, and one
    // to the left gives -90, which becomes 270 below.
    double angle = qRadiansToDegrees(std::atan2(pos.x() - c.x(), -(pos.y() - c.y())));
    if (angle < 0)
        angle += 360;
    // Hits are tested against the target arcs, not the blended ones on screen, so the section
    // under a resting pointer does not change while the ring animates.
    const QList<FundRingShape> arcs = shapesOfLogic();
    // The start of an arc belongs to it and the end belongs to the next, so a border point has one
    // owner. The distance decides next: with a hole of 15, a normal section reaches from 15 to 29
    // and the touched one to 31. The hole and the outside both give -1.
    for (int i = 0; i < arcs.size(); ++i)
        if (arcs[i].span > 0 && angle >= arcs[i].start && angle < arcs[i].start + arcs[i].span)
            return r >= kHoleRadius && r <= kHoleRadius + arcs[i].radius ? i : -1;
    return -1;
}

void FundRingChart::touch(QPointF pos)
{
    // Off the ring the chart reports -1, which lets the enlarged section go.
    views()->touch(parts(), sectionAt(pos));
}

void FundRingChart::mouseMoveEvent(QMouseEvent *e) { touch(e->position()); }

void FundRingChart::mousePressEvent(QMouseEvent *e) { touch(e->position()); }

void FundRingChart::paintEvent(QPaintEvent *)
{
    if (!views())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const QList<FundRingShape> shapes = shownShapes();
    int drawn = 0;
    // Counts the visible sections, because a section that fills the ring alone must not get a gap.
    for (const FundRingShape &s : shapes)
        drawn += s.span > 0 ? 1 : 0;
    const double hole = kHoleRadius;
    const QRectF in(c.x() - hole, c.y() - hole, 2 * hole, 2 * hole);
    for (const FundRingShape &s : shapes) {
        if (s.span <= 0)
            continue; // a section of exactly 0 is not drawn
        const double outer = hole + s.radius;
        const QRectF o(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
        // A gap of the same width at both edges: half of it taken off each side of a section.
        const auto halfGap = [&](double radius) {
            // A gap of constant width needs a larger angle nearer the centre: for a gap of 1,
            // about 0.99 degrees per side at radius 29 and 1.91 at radius 15. The limit of a
            // quarter of the span per side leaves a thin section at least half of its angle, so it
            // cannot turn inside out.
            return drawn > 1 ? std::min(qRadiansToDegrees(std::asin(kSectionGap / 2 / radius)), s.span / 4) : 0.0;
        };
        const double go = halfGap(outer);
        const double gi = halfGap(hole);
        // Qt angles: counter-clockwise from 3 o'clock.
        const double start = 90 - s.start;
        QPainterPath path;
        // The outline runs clockwise along the outer arc, which is why that sweep is negative,
        // then by a straight edge to the inner arc and back counter-clockwise. For a section from
        // 0 to 90 degrees and no gap, the outer arc goes from Qt angle 90 to 0 and the inner one
        // from 0 to 90.
        path.arcMoveTo(o, start - go);
        path.arcTo(o, start - go, -(s.span - 2 * go));
        path.arcTo(in, start - s.span + gi, s.span - 2 * gi);
        path.closeSubpath();
        p.fillPath(path, FinancialAnalysisViews::paletteColor(s.colorIndex));
    }
}

// ---- the page ----

FinancialAnalysisLogic *HDFinancialAnalysisPage::obtainLogic(const ReportPorts &ports)
{
    // A registered controller is reused with its range, filters and data. The ports given here
    // count only when a new one is made.
    if (DI::isRegistered<FinancialAnalysisLogic>())
        return DI::find<FinancialAnalysisLogic>();
    return DI::put(new FinancialAnalysisLogic(ports));
}

FinancialAnalysisViews *HDFinancialAnalysisPage::views() const { return _logic ? _logic->financialAnalysisViews.get() : nullptr; }

HDFinancialAnalysisPage::HDFinancialAnalysisPage(const ReportPorts &ports, QWidget *parent)
    : BaseStateful(parent), _logic(obtainLogic(ports))
{
    setObjectName(QStringLiteral("HDFinancialAnalysisPage"));
    FinancialAnalysisLogic *logic = _logic;
    QPointer<FinancialAnalysisLogic> guard(logic);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // The chart area is made without a parent and the header takes it over. Folding changes the
    // header's fixed height, so the page tells its own parent's layout that its size needs working
    // out again.
    _header = reportHeader(logic, buildChartArea(), this, [this](bool) { updateGeometry(); });
    col->addWidget(_header);

    QVBoxLayout *pv = reportPanel(QStringLiteral("FundFlowPanel"), this);
    // The panel is reachable only through its column's parent, and the widgets below need it as
    // theirs.
    QWidget *panel = pv->parentWidget();
    pv->addWidget(reportLabel(iTr(QStringLiteral("账户变动明细")), 18, IColors::c_text_title(), true, panel));
    auto *filters = new QHBoxLayout();
    filters->addWidget(reportLabel(iTr(QStringLiteral("交易类型：")), 14, IColors::c_text_title(), false, panel));
    _tradeCell = reportChoiceCell(logic->tradeTypeItem.name, [guard] {
        if (guard)
            guard->showTradeTypeMenu();
    }, false, panel);
    filters->addWidget(_tradeCell);
    filters->addSpacing(16);
    filters->addWidget(reportLabel(iTr(QStringLiteral("账户：")), 14, IColors::c_text_title(), false, panel));
    _acctCell = reportChoiceCell(logic->currentAccountName(), [guard] {
        if (guard)
            guard->showAcctsSelectMenu();
    }, true, panel);
    filters->addWidget(_acctCell);
    filters->addStretch(1);
    // The right is checked once, while the page is built.
    if (AuthReport::acctAnalyseExport()) {
        _export = new HdExportEntry(
            QMargins(), [guard] {
                // The request is made at the tap, so the export follows the filters chosen by then
                // and not those of the page's start.
                if (guard)
                    ExportHelper::_exportFundReport(guard->getRequest());
            },
            [](const QString &) { HDExportHomeView::show(ExportType::fundReport); }, panel);
        filters->addWidget(_export);
    }
    pv->addLayout(filters);
    _table = CommonListView::forList(
        logic, FinancialAnalysisViews::columns(FundFlowDetail(), true),
        [logic](int i) {
            HDCommonListCell row;
            row.index = i;
            // The row is copied and the tap captures that copy, so it opens the bill that was
            // shown even if the list has been reloaded meanwhile. value() gives a blank row for an
            // index past the end.
            const FundFlowDetail item = logic->items().value(i);
            row.items = FinancialAnalysisViews::columns(item, false);
            row.isDebounce = true;
            QPointer<FinancialAnalysisLogic> g(logic);
            row.onTap = [g, item](const std::any &, int) {
                if (g)
                    g->nextToBillDetailPage(item);
            };
            return row;
        },
        {.rowHeight = 64}, panel);
    // The table reloads the list itself on a pull, so only the summaries are added here; calling
    // onRefresh would load the list twice.
    connect(_table->refresher()->refresher(), &PullRefreshView::refreshRequested, logic, [logic] { logic->reloadSummaries(); });
    reportCapTable(_table, &logic->isExpand);
    pv->addWidget(_table, 1);
    col->addWidget(panel, 1);

    // The page is the connection's context, which ends it when the page is destroyed; the shared
    // controller may live on. Figures, accounts, filters and date are all refreshed because the
    // signal does not say what changed.
    connect(logic, &BaseController::rebuild, this, [this] {
        rebuildFigures();
        rebuildAccounts();
        rebuildFilters();
        if (_logic)
            _header->setTimeItem(_logic->timeItem());
    });
    if (logic->chooseAcctLogic)
        // At once: the filter cells stay, only their texts change.
        connect(&logic->chooseAcctLogic->currentAcct, &RxBase::changed, this, [this] { rebuildFilters(); });
    // Fills the page with what the controller already holds, which matters when a registered one
    // was reused. The filter cells need no such call, as they were made with their current texts.
    rebuildFigures();
    rebuildAccounts();
}

QWidget *HDFinancialAnalysisPage::buildChartArea()
{
    auto *area = new QWidget();
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 12, 0, 4);
    row->setSpacing(24);

    auto *left = new QWidget(area);
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(reportTitle(QStringLiteral("收支概览"),
                              QStringLiteral("总收入=销售收入+充值金额+库存退货金额 \n总支出=销售退款+充值退款+进货金额"), left));
    // Runs once for income and once for expense, and the flag picks which group of members
    // receives the total, chart and legend holder. The texts stay empty here; rebuildFigures()
    // fills them.
    auto box = [this, left](const QString &label, bool income) {
        auto *b = new QWidget(left);
        b->setObjectName(QStringLiteral("FundBox"));
        IWidgetUtil::fillBackground(b, QColor(0xF1F9FE), 8);
        auto *h = new QHBoxLayout(b);
        h->setContentsMargins(12, 6, 12, 6);
        auto *texts = new QVBoxLayout();
        texts->addWidget(reportLabel(iTr(label), 13, IColors::c_text_hint(), false, b));
        QLabel *total = reportLabel(QString(), 20, IColors::c_text_title(), true, b);
        texts->addWidget(total);
        texts->addStretch(1);
        h->addLayout(texts, 20);
        QPointer<FinancialAnalysisLogic> g = _logic;
        // The chart gets a function and not a list, so each sync() sees the current overview. It
        // gives an empty list once the controller is gone.
        FundRingChart *chart = views()->layoutPieChartItem(
            [g, income] { return !g ? QList<FundChartPart>() : income ? g->incomeParts() : g->expenseParts(); }, b);
        chart->setObjectName(income ? QStringLiteral("FundIncomeRing") : QStringLiteral("FundExpenseRing"));
        h->addWidget(chart, 30);
        auto *legend = new QVBoxLayout();
        legend->setContentsMargins(0, 0, 0, 0);
        // Added to the box's layout before use, so that parentWidget() in rebuildFigures() returns
        // the box.
        h->addLayout(legend, 30);
        (income ? _incomeLegend : _expenseLegend) = legend;
        (income ? _incomeTotal : _expenseTotal) = total;
        (income ? _incomeChart : _expenseChart) = chart;
        return b;
    };
    lv->addWidget(box(QStringLiteral("总收入"), true), 1);
    lv->addWidget(box(QStringLiteral("总支出"), false), 1);
    row->addWidget(left, 1);

    auto *right = new QWidget(area);
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(reportTitle(QStringLiteral("账户变动分析"), QStringLiteral("账户变动金额 = 所选时间范围内，账户的收入 - 支出 "), right));
    auto *scroll = new QScrollArea(right);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget() hands it to the scroll area.
    _accounts = new QWidget();
    _accounts->setObjectName(QStringLiteral("FundAccounts"));
    _accountLayout = new QVBoxLayout(_accounts);
    _accountLayout->setContentsMargins(0, 0, 0, 0);
    _accountLayout->setSpacing(8);
    scroll->setWidget(_accounts);
    rv->addWidget(scroll, 1);
    row->addWidget(right, 1);
    return area;
}

// Remakes the legends from scratch but keeps the two charts and only syncs them; a new chart would
// show its first state without animation.
void HDFinancialAnalysisPage::rebuildFigures()
{
    if (!_logic)
        return;
    _incomeTotal->setText(INumber::formatCurrency(_logic->fundOverview.total_income));
    _expenseTotal->setText(_logic->totalExpenseText());
    // Emptied before the layouts are cleared, since the collected labels belong to the legends
    // about to be removed.
    _legend.clear();
    for (QVBoxLayout *holder : {_incomeLegend, _expenseLegend}) {
        IWidgetUtil::clearLayout(holder);
        const QList<FundChartPart> parts = holder == _incomeLegend ? _logic->incomeParts() : _logic->expenseParts();
        QWidget *legend = views()->layoutPieText(parts, holder->parentWidget());
        holder->addWidget(legend);
        // Income comes first, so the list holds its three lines followed by the two of expense.
        // legendTexts() and legendSizes() return them in this order.
        _legend << legend->findChildren<QLabel *>(QStringLiteral("FundLegendText"));
    }
    _incomeChart->sync();
    _expenseChart->sync();
}

void HDFinancialAnalysisPage::rebuildAccounts()
{
    if (!_logic)
        return;
    IWidgetUtil::clearLayout(_accountLayout);
    const QList<FundAccount> &accounts = _logic->fundAccounts();
    if (accounts.isEmpty()) {
        // The empty view takes all the stretch and so stands in the middle of the area.
        _accountLayout->addWidget(new ReportEmptyView(_accounts), 1);
        return;
    }
    for (const FundAccount &a : accounts) {
        auto *row = new QWidget(_accounts);
        row->setObjectName(QStringLiteral("FundAccountRow"));
        row->setFixedHeight(41);
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("#FundAccountRow { background: #F1F9FE; border-radius: 6px; }"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(12, 0, 12, 0);
        auto *pic = new QLabel(row);
        pic->setPixmap(IImage::renderedSvg(FinancialAnalysisViews::accountPicture(a.acct_name), QSize(16, 16)));
        h->addWidget(pic);
        h->addWidget(reportLabel(a.acct_name + QStringLiteral("  ") + INumber::formatCurrency(a.net_amt), 15, IColors::c_text_title(), true, row));
        h->addStretch(1);
        h->addWidget(reportLabel(iTr(QStringLiteral("收入:")) + INumber::formatCurrency(a.in_amt), 14, IColors::c_black(Opa::p60), false, row));
        h->addSpacing(16);
        h->addWidget(reportLabel(iTr(QStringLiteral("支出:")) + INumber::formatCurrency(a.out_amt), 14, IColors::c_black(Opa::p60), false, row));
        _accountLayout->addWidget(row);
    }
    // Takes up the spare height so that a few rows stay together at the top.
    _accountLayout->addStretch(1);
}

// Keeps the cells and replaces their content. The callbacks are passed again because
// reportSetChoice() sets all arguments anew, and the account cell repeats true to keep its red
// star.
void HDFinancialAnalysisPage::rebuildFilters()
{
    if (!_logic)
        return;
    QPointer<FinancialAnalysisLogic> guard(_logic);
    reportSetChoice(_tradeCell, _logic->tradeTypeItem.name, [guard] {
        if (guard)
            guard->showTradeTypeMenu();
    });
    reportSetChoice(_acctCell, _logic->currentAccountName(), [guard] {
        if (guard)
            guard->showAcctsSelectMenu();
    }, true);
}

// Reads the texts back from the labels, so it gives what is displayed and not what the controller
// holds.
QStringList HDFinancialAnalysisPage::overviewTexts() const { return {_incomeTotal->text(), _expenseTotal->text()}; }

QStringList HDFinancialAnalysisPage::legendTexts() const
{
    QStringList out;
    for (QLabel *l : _legend)
        out << l->text();
    return out;
}

// Gives 13 for the touched part's line and 12 for the others: with the second income part touched,
// the result is 12, 13, 12, 12, 12.
QList<int> HDFinancialAnalysisPage::legendSizes() const
{
    QList<int> out;
    for (QLabel *l : _legend)
        out << l->font().pixelSize();
    return out;
}
