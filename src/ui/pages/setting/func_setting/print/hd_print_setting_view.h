#pragma once
// The print settings hub: a tab per printer role over the receipt and label setting pages.
#include "storage/print_storage.h"
#include "ui/view/base/base_page.h"

#include <QStringList>
#include <QWidget>

class ITabBar;
class ITabController;
class QStackedWidget;
class PrintSettingLogic;

class HDPrintSettingView : public QWidget {
    Q_OBJECT
public:
    explicit HDPrintSettingView(PrintType type, QWidget *parent = nullptr);

    // Tab titles for a role: one role gives its own tab, any other both, receipt first.
    static QStringList tabTitles(PrintType type);
    QStringList titles() const { return _titles; }
    ITabController *tabController() const { return _tabs; }
    ITabBar *tabBar() const { return _bar; }
    QStackedWidget *pager() const { return _pager; }

private:
    QStringList _titles;
    ITabController *_tabs;
    ITabBar *_bar;
    QStackedWidget *_pager;
};

// "/hd_print_setting": the hub for the role its argument names.
class HDPrintSettingPage : public BaseStateless<PrintSettingLogic> {
    Q_OBJECT
public:
    explicit HDPrintSettingPage(QWidget *parent = nullptr);
    HDPrintSettingView *view() const { return _view; }

private:
    void refresh();
    HDPrintSettingView *_view = nullptr;
};

// "/mobile_print_setting": two rows that lead to the phone setting pages.
class MobilePrintSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit MobilePrintSettingPage(QWidget *parent = nullptr);
};

// The print pages' routes.
void registerPrintSettingPages();
