#pragma once
// "/hd_change_shifts_record": the finished shift hand-overs as a table. Opening it empties the
// list the controller held before refreshing, so an earlier list never shows for a moment.
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"

#include <QPointer>
#include <QWidget>

class QTableWidget;
class QLabel;

class HDChangeShiftsRecordPage : public QWidget {
    Q_OBJECT
public:
    explicit HDChangeShiftsRecordPage(QWidget *parent = nullptr);

    void rebuild();
    ChangeShiftsLogic *logic() const { return _logic; }
    QTableWidget *table() const { return _table; }

private:
    QPointer<ChangeShiftsLogic> _logic;
    QTableWidget *_table;
    QLabel *_period;
};
