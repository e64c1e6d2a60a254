#pragma once
// What the desktop label and receipt setting pages build alike: section titles, the two columns of
// content switches, and a refresh run once on the next turn however many changes come before it.
#include "storage/print_storage.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/pages/shared/auth_checks.h"

#include <QList>
#include <QPointer>
#include <functional>

class ICheckCell;
class ICommonText;
class QGridLayout;
class QHBoxLayout;
class QWidget;

// The page's row of the preview panel and the settings, with the page's margins and spacing.
QHBoxLayout *hdPrintSettingRow(QWidget *page, const QString &name);
// The grey preview panel with rounded corners, named name, for the page to size and fill.
QWidget *hdPrintPreviewPanel(QWidget *page, const QString &name);

ICommonText *hdPrintSettingTitle(const QString &text, QWidget *parent);

// Replaces the cells in rows (and grid) with one check cell per item, two to a line.
void hdPrintContentRows(QGridLayout *grid, QList<ICheckCell *> &rows, const QList<PrintContentItem> &items,
                        const std::function<void(const PrintContentItem &)> &onTap, QWidget *parent);

// Shows the controller's paper (a choice among its options for a user who may change the print
// settings, else the rights check on tap) and its printer (a tap chooses another).
template <typename Logic>
void hdPrintPaperAndPrinter(Logic *shown, ISelectiveCell *paper, ISelectiveCell *printer)
{
    QPointer<Logic> logic(shown);
    paper->rebuild({shown->selectedPaper.value()},
                   {.title = QStringLiteral("纸张类型"),
                    .checkers = AuthSetting::printSetModify() ? shown->paperOptions : QList<FilterChecker>(),
                    .onTap = [logic] {
                        if (logic)
                            logic->checkModifyAuth();
                    },
                    .onTapSelect = [logic](const QList<FilterChecker> &chosen) {
                        if (logic && !chosen.isEmpty())
                            logic->updatePaperSize(chosen.first());
                    }});
    FilterChecker shownPrinter;
    shownPrinter.text = shown->printer.value().name;
    printer->rebuild({shownPrinter}, {.title = QStringLiteral("打印机"), .onTap = [logic] {
                                          if (logic)
                                              logic->selectPrinter();
                                      }});
}
