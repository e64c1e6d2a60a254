#pragma once
// The stocktake bill screens on the desktop: "/hd_pdd" with the full list or the compact list
// beside one bill's detail, the search bar, rows and sum line, and the detail pane, which is also
// the reports' pop-up.
#include "api_center/model/bill/pdd.h"
#include "ui/base/base_page.h"
#include "ui/pages/bill/common/common_list_item.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CommonListDetailView;
class ISearchBar;
class ISearchBarController;
class PddLogic;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

class PddListCell {
public:
    static constexpr int kFullHeight = 56;
    static constexpr int kCompactHeight = 88;

    int index = 0;
    PddTransItem item;
    std::function<void(const PddTransItem &, int)> onTap;
    bool isFull = true;
    bool isSelected = false;
    QString match;

    static QString dateText(const PddTransItem &item);
    static QString diffText(const PddTransItem &item);
    static bool isVoided(const PddTransItem &item) { return item.status == QLatin1String("INVALID"); }
    static QList<CommonListItem> headerColumns();
    HDCommonListCell row() const;
};

class PddSearchBar {
public:
    static ISearchBar *build(PddLogic *logic, ISearchBarController *controller, const QString &hint, QWidget *parent);
};

class PddListView : public QWidget {
    Q_OBJECT
public:
    PddListView(PddLogic *logic, bool isFull, QWidget *parent = nullptr);
    QWidget *sumBar() const { return _sum; }
    QLabel *sumCount() const { return _count; }
    QLabel *sumDiff() const { return _diff; }
    CommonListDetailView *table() const { return _table; }
    void updateSum();

private:
    PddLogic *_logic;
    CommonListDetailView *_table = nullptr;
    QWidget *_sum = nullptr;
    QLabel *_count = nullptr;
    QLabel *_diff = nullptr;
};

// The detail pieces shared by the desktop and phone details.
class PddDetailViews {
public:
    explicit PddDetailViews(PddLogic *logic) : _logic(logic) {}
    QString codeText() const;
    QString billDateText() const;
    QString operatorText() const;
    QString remarkText() const;
    QWidget *lines(QWidget *parent) const;
    // The void button (nothing for a voided bill, without actions or without the right).
    QWidget *bottom(QWidget *parent, bool spanWidth = false) const;

private:
    PddLogic *_logic;
};

class HDPddDetailView : public QWidget {
    Q_OBJECT
public:
    explicit HDPddDetailView(PddLogic *logic, QWidget *parent = nullptr);
    static void showView(int64_t id, std::function<void()> closed = {});
    void rebuild();
    PddLogic *logic() const { return _logic; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    PddLogic *_logic;
    QVBoxLayout *_col = nullptr;
    QPointer<QWidget> _stamp;
};

class HDPddListPage : public QWidget {
    Q_OBJECT
public:
    explicit HDPddListPage(PddLogic *logic, QWidget *parent = nullptr);
    ~HDPddListPage() override;
    PddListView *listView() const { return _list; }
    ISearchBar *searchBar() const { return _search; }

private:
    // The controller may go first (log-out removes it): the destructor must see that.
    QPointer<PddLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    PddListView *_list = nullptr;
};

class HDPddLisAndDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit HDPddLisAndDetailPage(PddLogic *logic, QWidget *parent = nullptr);
    ~HDPddLisAndDetailPage() override;
    PddListView *listView() const { return _list; }
    HDPddDetailView *detail() const { return _detail; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    // The controller may go first (log-out removes it): the destructor must see that.
    QPointer<PddLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    PddListView *_list = nullptr;
    HDPddDetailView *_detail = nullptr;
};

// "/hd_pdd".
class HDPddPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDPddPage(QWidget *parent = nullptr);
    static PddLogic *pddLogic();
    PddLogic *logic() const { return _logic; }
    HDPddListPage *listPage() const { return _full; }
    HDPddLisAndDetailPage *splitPage() const { return _split; }
    // The phone list, built instead of the desktop pages while the phone-layout flag is set.
    QWidget *mobilePage() const { return _mobile; }

private:
    PddLogic *_logic;
    QStackedLayout *_stack = nullptr;
    QWidget *_mobile = nullptr;
    HDPddListPage *_full = nullptr;
    HDPddLisAndDetailPage *_split = nullptr;
};
