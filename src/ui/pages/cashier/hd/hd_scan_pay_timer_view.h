#pragma once
// The box shown while a scanned-code payment's result is awaited: "获取收款结果中（20s），请确认
// 顾客付款情况。". It shows the collect controller's countdown and runs nothing itself: how the wait
// ends (paid, refused or unconfirmed) is the controller's to say.
#include "ui/base/rx.h"

#include <QPointer>
#include <QWidget>

class CollectMoneyLogic;
class QLabel;
class Route;

class HdScanPayTimerView : public QWidget {
    Q_OBJECT
public:
    explicit HdScanPayTimerView(Rx<int> *countDown, QWidget *parent = nullptr);

    // The wait as a centred dialog (a scan started at the cashier home): a tap hides it, the
    // controller's wait goes on; it closes when the controller says the wait ended.
    static Route *showPopup(CollectMoneyLogic *logic);

    QString shownText() const;
    QSize sizeHint() const override { return {480, 130}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void _refresh();
    QPointer<QObject> _owner;
    Rx<int> *_countDown;
    QLabel *_line;
};
