/*
 * Builds the stock flow page for one goods item: a header filled from the logic's stock, an export
 * button under its right, and a table drawn from the logic's items. The page takes its
 * StockStatisticListLogic from DI and registers one first if there is none. Whenever items change
 * or the logic signals a rebuild, the count lambda has the logic put the opening line in place and
 * then gives the list its row count. Row taps go back to the logic, which opens the bill.
 */
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_statistic_list_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/report/common/report_cells.h"
#include "ui/pages/report/common/report_ports.h"
#include "ui/pages/report/common/report_views.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The heading and the rows both come from here, so titles, order and flex widths stay in step. For
// the heading the caller passes a default line, and the computed cells (partner, change, balance)
// are left blank.
QList<CommonListItem> HDStockStatisticListViews::columns(const StockStatisticListLogic *logic, const StockFlowItem &line, bool heading)
{
    QList<CommonListItem> out;
    out << CommonListItem{.title = iTr(QStringLiteral("单据日期")), .text = line.bill_date, .alignment = Qt::AlignLeft, .flex = 2};
    out << CommonListItem{.title = iTr(QStringLiteral("单据编号")), .text = line.code, .flex = 3};
    out << CommonListItem{.title = iTr(QStringLiteral("客户/供应商")), .text = heading ? QString() : ReportHelper::partnerName(line.company_name, line.code),
                          .flex = 2};
    out << CommonListItem{.title = iTr(QStringLiteral("单据类型")), .text = line.bill_type_name, .flex = 2};
    CommonListItem change{.title = iTr(QStringLiteral("库存变动")), .flex = 2};
    // Text and colour come from the same subtraction in the logic: 5 in and 3 out gives "+2" in
    // the main colour, 3 in and 5 out gives "-2" in red.
    if (!heading) {
        change.text = logic->changeText(line);
        change.cellView = reportColouredCell(change.text, logic->changeIsIncrease(line) ? IColors::c_main_default() : IColors::c_text_red());
    }
    out << change;
    out << CommonListItem{.title = iTr(QStringLiteral("库存变动结余")),
                          .text = heading ? QString() : INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), line.last_qty, RoundingMode::roundDown),
                          .flex = 2};
    return out;
}

HDStockStatisticListPage::~HDStockStatisticListPage()
{
    // Only a page that registered the logic itself removes it; one registered by the route is left
    // alone. The QPointer is null if the logic has already been destroyed, and then nothing is
    // removed.
    if (_ownsLogic && _logic)
        DI::remove<StockStatisticListLogic>();
}

HDStockStatisticListPage::HDStockStatisticListPage(const ReportPorts &ports, QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("HDStockStatisticListPage"));
    // This QColor constructor ignores the alpha byte, so the six-digit value is opaque.
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));
    // The route's binding registers it with the page's argument; built alone, the page owns one.
    _ownsLogic = !DI::isRegistered<StockStatisticListLogic>();
    if (_ownsLogic)
        DI::put(new StockStatisticListLogic(ports));
    // Looked up after the put, so both cases end with the registered object. The page's ports are
    // used only when it makes the logic itself.
    _logic = DI::find<StockStatisticListLogic>();
    StockStatisticListLogic *logic = _logic;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.titleText = iTr(QStringLiteral("库存流水"));
    col->addWidget(navigationBar(nav));

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("StockFlowBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white background and the radius on this widget; a bare rule would
    // also reach the labels and other children inside it.
    body->setStyleSheet(QStringLiteral("#StockFlowBody { background: white; border-radius: 8px; }"));
    auto *bv = new QVBoxLayout(body);
    bv->setContentsMargins(16, 12, 16, 0);
    // The header is filled once from this reference and is not bound to it, so stock must be set
    // before the page is built.
    const StockStatistic &s = logic->stock;
    auto *head = new QHBoxLayout();
    auto *pic = new IBrowserPhotosCell({s.picture1}, 64, body);
    pic->setObjectName(QStringLiteral("StockFlowPicture"));
    head->addWidget(pic);
    auto *lines = new QVBoxLayout();
    auto *name = new ICommonText(TextSet::set(s.name, {.color = IColors::c_text_title(), .fontSize = IFontSize::s16,
                                                       .fontWeight = WhatFontWeight::medium}),
                                 {.overflow = TextOverflow::ellipsis, .maxLines = 1}, body);
    name->setObjectName(QStringLiteral("StockFlowName"));
    lines->addWidget(name);
    if (!s.spec_detail_names.isEmpty())
        lines->addWidget(reportLabel(s.spec_detail_names, 13, IColors::c_text_gray(), false, body));
    lines->addWidget(reportLabel(iTr(QStringLiteral("条形码: ")) + s.shownCode(), 13, IColors::c_text_gray(), false, body));
    lines->addWidget(reportLabel(iTr(QStringLiteral("单位:")) + s.main_unit_name, 13, IColors::c_text_gray(), false, body));
    head->addLayout(lines, 1);
    bv->addLayout(head);
    auto *exportRow = new QHBoxLayout();
    exportRow->addStretch(1);
    // Without the export right _export stays null, so callers of exportEntry() must test it.
    if (AuthReport::invAnalyseExport()) {
        // The button holds a guarded pointer, so a press after the logic is gone exports nothing.
        // The request is built at the press, from the logic's state at that moment.
        QPointer<StockStatisticListLogic> guard(logic);
        _export = new HdExportEntry(
            QMargins(), [guard] {
                if (guard)
                    ExportHelper::_exportStockFlow(guard->getRequest());
            },
            [](const QString &) { HDExportHomeView::show(ExportType::stockFlow); }, body);
        exportRow->addWidget(_export);
    }
    bv->addLayout(exportRow);

    _table = CommonListView::forList(
        logic, HDStockStatisticListViews::columns(logic, StockFlowItem(), true),
        [logic](int i) {
            HDCommonListCell row;
            row.index = i;
            // value() returns a default line for an index past the end, where operator[] would be
            // out of range. The line is a copy because the tap handler keeps it, and items may
            // have been replaced by then.
            const StockFlowItem line = logic->items().value(i);
            row.items = HDStockStatisticListViews::columns(logic, line, false);
            row.isDebounce = true;
            QPointer<StockStatisticListLogic> guard(logic);
            row.onTap = [guard, line](const std::any &, int) {
                if (guard)
                    guard->nextToBillDetailPage(line);
            };
            return row;
        },
        {}, body);
    // Each drawing puts the opening-stock line last in the list.
    ICommonRefresher *list = _table->refresher();
    // The opening line is placed before the size is read; the other way round the count would miss
    // it. Two server lines give three rows.
    auto count = [list, logic] {
        logic->placeOpeningLine();
        list->setItemCount(int(logic->items().size()));
    };
    // Placing the line may set items and so come back here. The second pass finds the list already
    // in shape and sets nothing, which ends the loop.
    connect(&logic->items, &RxBase::changed, list, count);
    connect(logic, &BaseController::rebuild, list, count);
    // Run once by hand so the list has its count, with at least the opening line, before any
    // signal arrives.
    count();
    bv->addWidget(_table, 1);
    col->addWidget(body, 1);
}
