#pragma once
// The hand-over dialog: the sums of the open shift and the operator, the list of earlier
// hand-overs, and "交接班并退出", which signs out whether the cloud took the hand-over or not.
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class Route;

class HDChangeShiftsView : public QWidget {
    Q_OBJECT
public:
    explicit HDChangeShiftsView(QWidget *parent = nullptr);

    // Shows the dialog (only its own controls close it); onClosed runs once it is gone.
    static Route *show(std::function<void()> onClosed = {});
    // "yyyy.MM.dd HH:mm:ss"; an empty time reads as now.
    static QString shiftTime(const QString &time);

    ChangeShiftsLogic *logic() const { return _logic; }
    QString startText() const;
    QString endText() const;
    QString cashierText() const;
    // The three figures in their order: sales, recharges, cash.
    QStringList figureTexts() const;
    QPushButton *finishButton() const { return _finish; }

    void rebuild();
    void _finishAndLogout();

private:
    QPointer<ChangeShiftsLogic> _logic;
    QLabel *_start, *_end, *_cashier;
    QList<QLabel *> _figures;
    QPushButton *_finish;
};
