#pragma once
// "/hd_tab_product": the goods tab, one whole page per sub-tab the user may see, made when first
// shown; the frame's title bar carries the sub-tab titles.
#include "ui/view/base/base_page.h"
#include "ui/pages/product/tab/common/tab_product_logic.h"

#include <QPointer>

class QStackedWidget;
class TabProductLogic;

class HDTabProductPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDTabProductPage(TabProductLogic *logic, QWidget *parent = nullptr);
    ~HDTabProductPage() override;
    TabProductLogic *logic() const { return _logic; }
    QStackedWidget *pageView() const { return _pages; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Builds the page view from TabProductLogic::pages(); again only when the permitted sub-tabs changed.
    void buildPageView();
    void jumpTo(int index);
    QPointer<TabProductLogic> _logic;
    QStackedWidget *_pages;
    QList<MenuMark> _marks;
};

void registerProductTabPages(StockBillPorts stockBills);
