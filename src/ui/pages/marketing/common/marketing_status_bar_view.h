#pragma once
// The activity status tabs both layouts' marketing lists show above the rows.
#include <QPointer>
#include <QWidget>
#include <functional>

class ITabBar;
class ITabController;
class QVBoxLayout;
class TabMarketingLogic;

// The three status tabs with their counts; taps report (status, index).
class HDMarketingStatusBarView : public QWidget {
    Q_OBJECT
public:
    using OnTap = std::function<void(int status, int index)>;
    HDMarketingStatusBarView(TabMarketingLogic *logic, OnTap onTap, QWidget *parent = nullptr);
    ITabBar *tabBar() const;
    QStringList labels() const;
    // A tap on tab index, as the bar reports it.
    void tap(int index);

private:
    void rebuild();
    QPointer<TabMarketingLogic> _logic;
    OnTap _onTap;
    QVBoxLayout *_col;
    QPointer<ITabBar> _bar;
    QPointer<ITabController> _controller;
};
