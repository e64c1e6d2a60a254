#pragma once
// "/hd_tab_product": the goods tab, one whole page per sub-tab the user may see, made when first
// shown; the frame's title bar carries the sub-tab titles.
#include "ui/view/base/base_page.h"
#include "ui/pages/product/tab/common/tab_product_logic.h"

#include <QPointer>
#include <QSet>

class QStackedWidget;
class TabProductLogic;

class HDTabProductPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDTabProductPage(TabProductLogic *logic, QWidget *parent = nullptr);
    ~HDTabProductPage() override;
    TabProductLogic *logic() const { return _logic; }
    QStackedWidget *pages() const { return _pages; }

private:
    void jumpTo(int index);
    void showPage(int index);
    QPointer<TabProductLogic> _logic;
    QStackedWidget *_pages;
    QList<MenuMark> _marks;
    QSet<int> _built;
};

void registerProductTabPages(StockBillPorts stockBills);
