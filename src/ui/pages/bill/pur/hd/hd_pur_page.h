#pragma once
// The purchase bill screens on the desktop: the purchase page ("/hd_pur") showing the full table of
// bills or the compact list beside one bill's detail, the search bar, list rows and sums, and the
// detail pane, which is also the reports' read-only pop-up.
#include "api_center/model/bill/pur.h"
#include "ui/base/base_page.h"
#include "ui/pages/bill/common/common_list_item.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CommonListDetailView;
class ISearchBar;
class ISearchBarController;
class PurLogic;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// One row of the purchase list, painted as a table row (full list) or a compact row.
class PurListCell {
public:
    static constexpr int kFullHeight = 56;
    static constexpr int kCompactHeight = 96;

    int index = 0;
    PurTransItem item;
    std::function<void(const PurTransItem &, int)> onTap;
    bool isFullList = true;
    bool isSelected = false;
    QString match;

    static QString dateText(const PurTransItem &item);
    static QString amountText(const PurTransItem &item); // "￥" + amount, or "￥***"
    static QString supplierText(const PurTransItem &item);
    static bool isVoided(const PurTransItem &item) { return item.status == QLatin1String("INVALID"); }
    static QList<CommonListItem> headerColumns();
    HDCommonListCell row() const;
};

// The search field of both purchase list pages.
class PurSearchBar {
public:
    static ISearchBar *build(PurLogic *logic, ISearchBarController *controller, const QString &hint, QWidget *parent);
};

// The list pane with its sum bar.
class PurListView : public QWidget {
    Q_OBJECT
public:
    PurListView(PurLogic *logic, bool scrollToRow, QWidget *parent = nullptr);
    CommonListDetailView *table() const { return _table; }
    QWidget *sumBar() const { return _sum; }
    QLabel *sumCount() const { return _count; }
    QLabel *sumAmount() const { return _amount; }
    void updateSum();

private:
    PurLogic *_logic;
    CommonListDetailView *_table = nullptr;
    QWidget *_sum = nullptr;
    QLabel *_count = nullptr;
    QLabel *_amount = nullptr;
};

// Builders of the detail's parts, shared by the desktop and phone detail.
class PurDetailViews {
public:
    explicit PurDetailViews(PurLogic *logic) : _logic(logic) {}
    QString codeText() const;
    QString billDateText() const;
    QString companyText() const;
    QString remarkText() const;
    QString totalAmtText() const;  // after "本单实付：¥ "
    QString discountText() const;  // after "已优惠：¥ "
    QWidget *layoutPurList(QWidget *parent, bool isPositive = true) const;
    QWidget *layoutTotalAmt(QWidget *parent) const;
    QWidget *layoutDiscount(QWidget *parent) const;
    // The void and modify buttons (nothing for a voided bill or without actions).
    QWidget *layoutBottomLayout(QWidget *parent, bool spanWidth = false) const;
    bool showsInvalidButton() const;
    bool showsModifyButton() const;

private:
    PurLogic *_logic;
};

// The detail pane of the selected bill, or the reports' pop-up in detail mode.
class HDPurDetailView : public QWidget {
    Q_OBJECT
public:
    explicit HDPurDetailView(PurLogic *logic, QWidget *parent = nullptr);
    // The reports' read-only pop-up of one purchase bill (its own controller under "report_pur").
    static void showView(int64_t id, std::function<void()> closed = {});
    PurLogic *logic() const { return _logic; }
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    PurLogic *_logic;
    QVBoxLayout *_col = nullptr;
    QWidget *_content = nullptr;
    QPointer<QWidget> _stamp;
};

// The full-width table of bills with its filters.
class HDPurListPage : public QWidget {
    Q_OBJECT
public:
    explicit HDPurListPage(PurLogic *logic, QWidget *parent = nullptr);
    ~HDPurListPage() override;
    ISearchBar *searchBar() const { return _search; }
    PurListView *listView() const { return _list; }
    QWidget *supplierBox() const { return _supplierBox; }
    QLabel *supplierName() const { return _supplierName; }
    void refreshFilters();

private:
    // The controller may go first (log-out removes it): the destructor must see that.
    QPointer<PurLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    PurListView *_list = nullptr;
    QWidget *_supplierBox = nullptr;
    QLabel *_supplierName = nullptr;
    QWidget *_sortMark = nullptr;
};

// The compact list beside the chosen bill's detail.
class HDPurLisAndDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit HDPurLisAndDetailPage(PurLogic *logic, QWidget *parent = nullptr);
    ~HDPurLisAndDetailPage() override;
    ISearchBar *searchBar() const { return _search; }
    PurListView *listView() const { return _list; }
    HDPurDetailView *detail() const { return _detail; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    // The controller may go first (log-out removes it): the destructor must see that.
    QPointer<PurLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    PurListView *_list = nullptr;
    HDPurDetailView *_detail = nullptr;
};

// "/hd_pur": the full list or the split view, by the controller's full-list flag.
class HDPurPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDPurPage(QWidget *parent = nullptr);
    // The untagged purchase controller, registered on first use.
    static PurLogic *purLogic();
    PurLogic *logic() const { return _logic; }
    HDPurListPage *listPage() const { return _full; }
    HDPurLisAndDetailPage *splitPage() const { return _split; }
    // The phone list, built instead of the desktop pages while the phone-layout flag is set.
    QWidget *mobilePage() const { return _mobile; }

private:
    PurLogic *_logic;
    QStackedLayout *_stack = nullptr;
    QWidget *_mobile = nullptr;
    HDPurListPage *_full = nullptr;
    HDPurLisAndDetailPage *_split = nullptr;
};
