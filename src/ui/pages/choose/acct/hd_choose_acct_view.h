#pragma once
// The settlement account pop-up: one row per account of a ChooseAcctLogic; a tap picks it.
#include "ui/pages/choose/acct/choose_acct_logic.h"

#include <QPointer>
#include <QWidget>

class ICommonRefresher;
class Route;

class HDChooseAcctView : public QWidget {
    Q_OBJECT
public:
    using OnPick = std::function<void(const Acct &)>;
    static constexpr int kRowHeight = 56; // the standard cell height
    HDChooseAcctView(ChooseAcctLogic *logic, OnPick onPick, QWidget *parent = nullptr);

    // Opens the pop-up (a tap outside does not close it); onClosed runs when it has closed.
    static Route *showAcctsSelectMenu(ChooseAcctLogic *logic, OnPick onPick, std::function<void()> onClosed = {});

    ICommonRefresher *list() const { return _list; }
    void tapRow(int index);
    void close();

private:
    QPointer<ChooseAcctLogic> _logic;
    OnPick _onPick;
    ICommonRefresher *_list = nullptr;
};
