#pragma once
// What the desktop label and receipt setting pages build alike: section titles, the two columns of
// content switches, and a refresh run once on the next turn however many changes come before it.
#include "storage/print_storage.h"

#include <QList>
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

// Runs refresh on the next turn of the page's event loop unless one is already pending.
void hdPrintRefreshLater(QWidget *page, bool &pending, std::function<void()> refresh);
