/*
 * Lets the user set up the label's paper, printer and content while a sample card shows the
 * result. The page shares one LabelSettingLogic through DI; taps call into it, and its changes
 * come back through RebuildLater to refresh(), which redraws the sample, both cells and the
 * content rows.
 */
#include "ui/pages/func_module/print/setting/hd_label_setting_page.h"

#include "common/style/i_colors.h"
#include "ui/base/di.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/print/common/view/barcode_info_view.h"
#include "ui/pages/func_module/print/setting/hd_print_setting_parts.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/view/base/rebuild_later.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Filled by position, with colour before size. The paper size is read from PrintStorage on each
// call, so the sample follows the stored size and not the logic's selection.
BarcodeInfoValues labelSampleValues(const LabelSettingLogic *logic)
{
    const auto &s = logic->sampleLabel;
    return {s.value(QStringLiteral("code")),     s.value(QStringLiteral("name")),
            s.value(QStringLiteral("retailPrice")), s.value(QStringLiteral("memberPrice")),
            PrintStorage::getLabelPaperSize(),   s.value(QStringLiteral("color")),
            s.value(QStringLiteral("size"))};
}

} // namespace

// Finds or creates the logic first, because the sample card needs it at once. The cells start
// empty and the grid has no rows until the refresh() at the end.
HDLabelSettingPage::HDLabelSettingPage(QWidget *parent) : QWidget(parent)
{
    if (!DI::isRegistered<LabelSettingLogic>())
        DI::put<LabelSettingLogic>();
    _logic = DI::find<LabelSettingLogic>();

    QHBoxLayout *row = hdPrintSettingRow(this, QStringLiteral("HDLabelSettingPage"));

    QWidget *panel = hdPrintPreviewPanel(this, QStringLiteral("labelPreviewPanel"));
    panel->setFixedSize(370, 500);
    auto *panelLay = new QVBoxLayout(panel);
    _card = new BarcodeInfoView(labelSampleValues(_logic), panel);
    panelLay->addWidget(_card, 0, Qt::AlignCenter);
    row->addWidget(panel, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    _paper = new ISelectiveCell({}, {.title = QStringLiteral("纸张类型")}, this);
    column->addWidget(_paper);
    _printer = new ISelectiveCell({}, {.title = QStringLiteral("打印机")}, this);
    column->addWidget(_printer);
    column->addWidget(hdPrintSettingTitle(QStringLiteral("标签内容"), this));
    _grid = new QGridLayout;
    _grid->setHorizontalSpacing(16);
    _grid->setVerticalSpacing(8);
    column->addLayout(_grid);
    column->addStretch(1);
    row->addLayout(column, 1);

    // A turn later: a row may be the one whose tap caused the change.
    auto *later = new RebuildLater(this, {&_logic->selectedPaper, &_logic->printer, &_logic->contentItems}, [this] { refresh(); });
    // paperOptions and sampleLabel are plain fields that the watcher cannot observe; the rebuild
    // signal covers changes outside the three watched values.
    connect(_logic, &BaseController::rebuild, later, &RebuildLater::request);
    refresh();
}

// Reads everything anew from the logic, so it may be called repeatedly; the logic must still
// exist.
void HDLabelSettingPage::refresh()
{
    hdPrintPaperAndPrinter(_logic.data(), _paper, _printer);
    _card->setValues(labelSampleValues(_logic));
    refreshRows();
}

// Each run replaces the cells in _rows, so pointers taken earlier from contentCells() must not be
// kept.
void HDLabelSettingPage::refreshRows()
{
    // The tap handler lives in the cells, so it holds the logic weakly and does nothing once it is
    // gone.
    QPointer<LabelSettingLogic> logic(_logic);
    hdPrintContentRows(_grid, _rows, _logic->contentItems.value(), [logic](const PrintContentItem &item) {
        if (logic)
            logic->updateContentSet(item);
    }, this);
}

LabelSettingLogic *HDLabelSettingPage::logic() const { return _logic; }

