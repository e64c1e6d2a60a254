#pragma once
// The desktop sale list: search, filters, the table of sale bills and their sums, and the sales
// tab that shows it alone or beside the chosen bill's detail.
#include "api_center/model/bill/sale_trans.h"
#include "ui/view/base/base_page.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CommonListDetailView;
class CommonListTitleView;
class ISearchBar;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class SaleListDetailLogic;

// One row of the sale table, painted for the full table or the narrow list beside the detail.
class HDSaleListCell {
public:
    static constexpr int kFullHeight = 84;
    // The narrow list's row: member, date and code over the marks, with the row's padding.
    static int splitHeight();

    SaleListDetailLogic *_logic = nullptr;
    int index = 0;
    std::function<void(const SaleTransItem &, int)> onTap;
    bool isExpand = true;
    bool isSelected = false;

    // The controller's row at the index, or a blank row past the end.
    SaleTransItem saleItem() const;
    bool isReturn() const { return saleItem().type == QLatin1String("RETURN"); }

    static QString oweTag(const SaleTransItem &item);
    static QString stateTag(const SaleTransItem &item);
    static QString typeText(const SaleTransItem &item);
    static QString dateText(const SaleTransItem &item);
    // No actions ("--") for a return or a voided bill.
    static bool hasActions(const SaleTransItem &item);
    static bool showsPrint(const SaleTransItem &item);
    // The more menu: return (by the right and refund state) then void (by the right).
    static QList<OperationItem> moreActions(const SaleTransItem &item);

    HDCommonListCell row() const;
    // Where the actions column's controls lie inside its cell.
    static QRect printRect(const QRect &cell);
    static QRect moreRect(const QRect &cell, bool withPrint);

private:
    QList<CommonListItem> fullColumns(const SaleTransItem &item) const;
    QList<CommonListItem> splitColumns(const SaleTransItem &item) const;
};

// The column titles of the table, by view.
class HDSaleListHeader {
public:
    static QList<CommonListItem> columns(bool isExpand);
};

class HDSaleListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDSaleListPage(SaleListDetailLogic *logic, QWidget *parent = nullptr);
    ~HDSaleListPage() override;

    SaleListDetailLogic *logic() const;
    CommonListDetailView *table() const { return _table; }
    ISearchBar *searchBar() const { return _search; }
    QLabel *sumCountLabel() const { return _sumCount; }
    QLabel *sumAmtLabel() const { return _sumAmt; }
    QWidget *filterButton() const { return _filterButton; }
    QWidget *filterBar() const { return _filterBar; }
    QWidget *timeBar() const { return _timeBar; }
    CommonListTitleView *header() const { return _header; }
    // Opens the more menu of a row at a point of the screen.
    void _showMoreAction(const SaleTransItem &item, const QPoint &buttonCorner); // the button's bottom-right, global

private:
    void rebuildTop();
    void rebuildHeader();
    void updateSums();
    QWidget *_layoutSearchBar();
    QWidget *_layoutFilter();
    QWidget *_layoutExpandChooseBar();
    QWidget *_layoutTime();

    QPointer<SaleListDetailLogic> _logic;
    QVBoxLayout *_col = nullptr;
    QHBoxLayout *_topRow = nullptr;
    QWidget *_top = nullptr;
    ISearchBar *_search = nullptr;
    QWidget *_filterButton = nullptr;
    QWidget *_filterBar = nullptr;
    QWidget *_timeBar = nullptr;
    CommonListTitleView *_header = nullptr;
    CommonListDetailView *_table = nullptr;
    QLabel *_sumCount = nullptr;
    QLabel *_sumAmt = nullptr;
    bool _builtExpand = true;
};



// The sales tab "/tab_sale".
class TabSalePage : public BaseStateful {
    Q_OBJECT
public:
    explicit TabSalePage(SaleListDetailLogic *logic, QWidget *parent = nullptr);
    // "/tab_sale" and the frame's sales tab, their controller made with ports.
    static void registerPage(const SaleBillPorts &ports);
    // The untagged sale controller; made with ports and registered when there is none.
    static SaleListDetailLogic *saleLogic(const SaleBillPorts &ports);

    HDSaleListPage *listPage() const { return _list; }
    HDSaleDetailPage *detailPage() const { return _detail; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void rebuild();

    QPointer<SaleListDetailLogic> _logic;
    HDSaleListPage *_list = nullptr;
    QPointer<HDSaleDetailPage> _detail;
    QHBoxLayout *_row = nullptr;
};
