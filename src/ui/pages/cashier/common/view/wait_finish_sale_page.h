#pragma once
// The suspended-sales list: a side panel over the cashier with one card per suspended sale (member,
// time, quantity and total, a strip of its goods, "取单" and "删除"). It reads the cashier's list
// every time it rebuilds and acts only through CashierLogic. Esc closes it; no other key acts.
#include "api_center/model/bill/sale.h"
#include "common/utils/i_hotkey.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QWidget>

class CashierLogic;
class ICustomButton;
class QScrollArea;
class QVBoxLayout;
class Route;

class WaitFinishSaleCell : public BaseStateless<CashierLogic> {
    Q_OBJECT
public:
    WaitFinishSaleCell(int index, CashierLogic *logic, QWidget *parent = nullptr);

    // The texts of a card.
    static QString memberText(const Sale &sale);   // "" for the walk-in customer
    static QString timeText(const Sale &sale);     // "挂单时间：…"
    static QString summaryText(const Sale &sale);  // "共3件，￥12.00"
    static QString tilePriceText(double prc);      // "￥12.0", "￥12.5"

    int index() const { return _index; }
    ICustomButton *takeButton() const { return _take; }
    ICustomButton *deleteButton() const { return _delete; }
    int tileCount() const { return _tiles; }
    QStringList texts() const; // member line (when shown), time, summary

    std::function<void()> onTake;

private:
    const Sale *_sale() const;

    int _index;
    QPointer<CashierLogic> _logic;
    ICustomButton *_take = nullptr;
    ICustomButton *_delete = nullptr;
    int _tiles = 0;
    QStringList _texts;
};

class WaitFinishSalePage : public BaseStateless<CashierLogic> {
    Q_OBJECT
public:
    explicit WaitFinishSalePage(CashierLogic *logic, QWidget *parent = nullptr);

    // Opens the list as the right-hand panel over the cashier; a tap left of it closes it.
    static Route *show(CashierLogic *logic);

    QList<WaitFinishSaleCell *> cells() const;
    bool showsEmptyView() const;
    void hotkeyCallBack(Hotkey hotkey);
    void close();
    void rebuildBody();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(int index);
    void buildRowsInView();

    QPointer<CashierLogic> _logic;
    QVBoxLayout *_body = nullptr;
    QWidget *_content = nullptr;
    QPointer<QScrollArea> _scroll;
    QVBoxLayout *_rows = nullptr;
    int _builtRows = 0;
    int _builtHeight = 0;
};
