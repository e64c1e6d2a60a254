#pragma once
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/text/text_set.h"

#include <QWidget>
#include <functional>

class ISheetRow;

// Action entries above a separate cancel entry, as a bottom sheet.
class ICommonSheetMenus : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 8;
    static constexpr int kTopInset = 6;
    using OnSelect = std::function<void(const TextSet &menu)>;

    ICommonSheetMenus(OnSelect onSelect, QList<TextSet> menus, QWidget *parent = nullptr);

    // Opens the sheet; onSelect runs after it has closed; the cancel row and the dimmed area never call it.
    static Route *show(OnSelect onSelect, const QList<TextSet> &menus, DialogClosed onClosed = {});

    static int sheetHeight(int menuCount);
    const TextSet &cancel() const { return _cancel; }
    QList<ISheetRow *> menuRows() const { return _rows; }
    ISheetRow *cancelRow() const { return _cancelRow; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    OnSelect _onSelect;
    QList<TextSet> _menus;
    TextSet _cancel;
    QList<ISheetRow *> _rows;
    ISheetRow *_cancelRow = nullptr;
};
