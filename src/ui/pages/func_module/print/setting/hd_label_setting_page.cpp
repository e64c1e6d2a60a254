#include "ui/pages/func_module/print/setting/hd_label_setting_page.h"

#include "common/style/i_colors.h"
#include "ui/base/di.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/text/i_common_text.h"
#include "ui/pages/func_module/print/common/view/barcode_info_view.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/setting/role_auth/auth_checks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

BarcodeInfoValues labelSampleValues(const LabelSettingLogic *logic)
{
    const auto &s = logic->sampleLabel;
    return {s.value(QStringLiteral("code")),     s.value(QStringLiteral("name")),
            s.value(QStringLiteral("retailPrice")), s.value(QStringLiteral("memberPrice")),
            PrintStorage::getLabelPaperSize(),   s.value(QStringLiteral("color")),
            s.value(QStringLiteral("size"))};
}

ICommonText *labelSectionTitle(const QString &text, QWidget *parent)
{
    return new ICommonText(TextSet::medium(text, {.fontSize = IFontSize::s16}), {}, parent);
}

} // namespace

HDLabelSettingPage::HDLabelSettingPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDLabelSettingPage"));
    if (!DI::isRegistered<LabelSettingLogic>())
        DI::put<LabelSettingLogic>();
    _logic = DI::find<LabelSettingLogic>();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(24);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("labelPreviewPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#labelPreviewPanel { background: %1; border-radius: 8px; }")
                             .arg(IColors::c_background().name()));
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
    column->addWidget(labelSectionTitle(QStringLiteral("标签内容"), this));
    _grid = new QGridLayout;
    _grid->setHorizontalSpacing(16);
    _grid->setVerticalSpacing(8);
    column->addLayout(_grid);
    column->addStretch(1);
    row->addLayout(column, 1);

    connect(&_logic->selectedPaper, &RxBase::changed, this, &HDLabelSettingPage::scheduleRefresh);
    connect(&_logic->printer, &RxBase::changed, this, &HDLabelSettingPage::scheduleRefresh);
    connect(&_logic->contentItems, &RxBase::changed, this, &HDLabelSettingPage::scheduleRefresh);
    connect(_logic, &BaseController::rebuild, this, &HDLabelSettingPage::scheduleRefresh);
    refresh();
}

void HDLabelSettingPage::refresh()
{
    QPointer<LabelSettingLogic> logic(_logic);
    FilterChecker paper = _logic->selectedPaper.value();
    _paper->rebuild({paper}, {.title = QStringLiteral("纸张类型"),
                              .checkers = AuthSetting::printSetModify() ? _logic->paperOptions : QList<FilterChecker>(),
                              .onTap = [logic] {
                                  if (logic)
                                      logic->checkModifyAuth();
                              },
                              .onTapSelect = [logic](const QList<FilterChecker> &chosen) {
                                  if (logic && !chosen.isEmpty())
                                      logic->updatePaperSize(chosen.first());
                              }});
    FilterChecker shownPrinter;
    shownPrinter.text = _logic->printer.value().name;
    _printer->rebuild({shownPrinter}, {.title = QStringLiteral("打印机"), .onTap = [logic] {
                                           if (logic)
                                               logic->selectPrinter();
                                       }});
    _card->setValues(labelSampleValues(_logic));
    refreshRows();
}

void HDLabelSettingPage::refreshRows()
{
    for (ICheckCell *cell : std::as_const(_rows)) {
        _grid->removeWidget(cell);
        cell->hide();
        cell->deleteLater();
    }
    _rows.clear();
    QPointer<LabelSettingLogic> logic(_logic);
    const QList<PrintContentItem> items = _logic->contentItems.value();
    for (int i = 0; i < items.size(); ++i) {
        const PrintContentItem item = items.at(i);
        auto *cell = new ICheckCell({.title = item.title, .selected = item.enabled, .onTap = [logic, item](bool) {
                                         if (logic)
                                             logic->updateContentSet(item);
                                     }},
                                    this);
        _grid->addWidget(cell, i / 2, i % 2);
        _rows << cell;
    }
}

void HDLabelSettingPage::scheduleRefresh()
{
    if (_refreshPending)
        return;
    _refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        _refreshPending = false;
        refresh();
    });
}
