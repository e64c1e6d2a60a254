#pragma once
// The cart on the customer-facing window: the sale panel (lines, count, activity hints, fees,
// discount and amount due) and, when asked, the pay panel (amount due, paid, change or still due).
#include "ui/pages/func_module/second_screen/second_screen_data.h"

#include <QPair>
#include <QWidget>

class QScrollArea;

class CashierInfoView : public QWidget {
    Q_OBJECT
public:
    CashierInfoView(const SecondScreenData &data, bool showPayPanel, QWidget *parent = nullptr);

    bool showsPayPanel() const { return _showPayPanel; }
    QScrollArea *productList() const { return _list; }

    // The hint text and its badge; empty tips give nothing.
    static std::optional<QPair<QString, QString>> splitTip(const QString &tip);
    // "找零" or "待收" with the amount, as the pay panel shows them.
    static QString changeLabel(double diffAmt);
    static QString changeAmount(double diffAmt);

private:
    QWidget *salePanel(const SecondScreenData &data);
    QWidget *payPanel(const SecondScreenData &data);

    bool _showPayPanel;
    QScrollArea *_list = nullptr;
};
