#pragma once
// "/hd_change_shifts_record": the finished shift hand-overs in the shared desktop table, ten a
// page. Opening it empties the list the controller held before refreshing, so an earlier list never
// shows for a moment.
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"

#include <QPointer>
#include <QWidget>

class CommonListView;
class ICustomDateView;

class HDChangeShiftsRecordPage : public QWidget {
    Q_OBJECT
public:
    explicit HDChangeShiftsRecordPage(QWidget *parent = nullptr);

    // The columns of one record; the heading is built from an empty one.
    static QList<CommonListItem> columns(const ChangeShifts &shift);

    ChangeShiftsLogic *logic() const { return _logic; }
    CommonListView *table() const { return _table; }
    ICustomDateView *periodView() const { return _period; }

private:
    QPointer<ChangeShiftsLogic> _logic;
    CommonListView *_table;
    ICustomDateView *_period;
};
