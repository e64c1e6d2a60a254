/*
 * Builds the pieces that the print setting pages have in common. The helpers keep no state:
 * widgets belong to the parent passed in, and the list of cells stays with the caller.
 */
#include "ui/pages/func_module/print/setting/hd_print_setting_parts.h"

#include "common/style/i_colors.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/i_common_text_view.h"

#include <QGridLayout>
#include <QHBoxLayout>

QHBoxLayout *hdPrintSettingRow(QWidget *page, const QString &name)
{
    page->setObjectName(name);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(24);
    return row;
}

QWidget *hdPrintPreviewPanel(QWidget *page, const QString &name)
{
    auto *panel = new QWidget(page);
    panel->setObjectName(name);
    IWidgetUtil::fillBackground(panel, IColors::c_background(), 8);
    return panel;
}

ICommonText *hdPrintSettingTitle(const QString &text, QWidget *parent)
{
    return new ICommonText(TextSet::medium(text, {.fontSize = IFontSize::s16}), {}, parent);
}

void hdPrintContentRows(QGridLayout *grid, QList<ICheckCell *> &rows, const QList<PrintContentItem> &items,
                        const std::function<void(const PrintContentItem &)> &onTap, QWidget *parent)
{
    for (ICheckCell *cell : std::as_const(rows)) {
        grid->removeWidget(cell);
        // Deletion waits for the event loop and the cell is still a child of the page, so without
        // hiding it could be seen among the new ones.
        cell->hide();
        cell->deleteLater();
    }
    rows.clear();
    for (int i = 0; i < items.size(); ++i) {
        // A copy, because the handler runs long after items may have gone.
        const PrintContentItem item = items.at(i);
        auto *cell = new ICheckCell({.title = item.title, .selected = item.enabled, .onTap = [onTap, item](bool) { onTap(item); }},
                                    parent);
        // Fills line by line: item 3 lands in row 1, column 1.
        grid->addWidget(cell, i / 2, i % 2);
        rows << cell;
    }
}
