#pragma once
// The desktop member tab: its sub-tabs, the member list with stored value, points, status and row
// actions, and the member detail beside the compact list.
#include "api_center/model/company/company.h"
#include "ui/mainstay/i_menu.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/bill/common/hd_list_detail_frame.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CommonListBottomView;
class CommonListDetailView;
class ISearchBar;
class MemberHomeLogic;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class TabMemberLogic;

// One row of the member table (full list) or of the compact list beside the detail.
class HdMemberListCell {
public:
    static constexpr int kFullHeight = 56;
    static constexpr int kCompactHeight = 64;

    // The columns of the title row, the rows and the totals row.
    static QList<CommonListItem> columns();
    static HDCommonListCell row(MemberHomeLogic *logic, int index, bool isFullList, bool isSelected);
    // Where the buttons of column 6 lie inside the cell: "充值", "编辑", more (empty when absent).
    struct Buttons {
        QRect recharge, edit, more;
    };
    // The rights the row's buttons follow, read once per row.
    struct Rights {
        bool recharge = false, modify = false, more = false;
        static Rights now();
    };
    static Buttons buttons(const QRect &cell, const Rights &rights);
    // The more menu's entries for a member, by right.
    static QList<QPair<QString, QString>> moreEntries(const Company &c);
};

// The member list pane (full or compact), over the shared list-and-detail view.
class HDMemberListView {
public:
    using MoreMenu = std::function<void(const Company &c, int index, const QPoint &globalPos)>;
    static CommonListDetailView *make(MemberHomeLogic *logic, bool scrollToSelected, QWidget *parent, MoreMenu onMore = {});
};

class HDMemberListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDMemberListPage(MemberHomeLogic *logic, QWidget *parent = nullptr);

    MemberHomeLogic *logic() const;
    ISearchBar *searchBar() const { return _search; }
    QWidget *addButton() const { return _add; }
    QWidget *importButton() const { return _import; }
    CommonListDetailView *table() const { return _table; }
    CommonListBottomView *totals() const { return _totals; }
    // Opens the more menu of a row at a screen point.
    void showMoreMenu(const Company &c, int index, const QPoint &globalPos);

private:
    void updateTotals();

    QPointer<MemberHomeLogic> _logic;
    ISearchBar *_search = nullptr;
    QWidget *_add = nullptr;
    QWidget *_import = nullptr;
    CommonListDetailView *_table = nullptr;
    CommonListBottomView *_totals = nullptr;
};

class HDMemberDetailPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDMemberDetailPage(MemberHomeLogic *logic, QWidget *parent = nullptr);

    MemberHomeLogic *logic() const;
    QWidget *rightPane() const { return _right; }
    CommonListDetailView *list() const { return _list; }
    QWidget *body() const { return _detail.body; }
    QWidget *loadingView() const { return _detail.loading; }
    // The texts the detail shows now (tests and pictures read them).
    QStringList shownTexts() const;
    QWidget *findButton(const QString &text) const;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void rebuildBody();
    QWidget *_layoutHeaderInfo(QWidget *parent);
    QWidget *_layoutAmt(QWidget *parent);
    QWidget *_layoutBouns(QWidget *parent);
    QWidget *_layoutTransInfo(QWidget *parent);
    QWidget *_layoutBottomView(QWidget *parent);

    QPointer<MemberHomeLogic> _logic;
    QWidget *_right = nullptr;
    CommonListDetailView *_list = nullptr;
    HDDetailBody _detail;
};

// The "会员" sub-tab: the list or the detail, as the controller says.
class HDMemberHomePage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDMemberHomePage(MemberHomeLogic *logic, QWidget *parent = nullptr);
    QWidget *current() const { return _current; }

private:
    void rebuild();
    QPointer<MemberHomeLogic> _logic;
    QPointer<QWidget> _current;
    QVBoxLayout *_col;
    bool _shownFull = true;
};

// The member tab's sub-tab titles for the frame's title bar when there are two or more; nullptr
// with fewer (the frame then shows the menu's own title).
QWidget *memberTitleTabs(TabMemberLogic *logic, QWidget *parent);

// The member tab "/hd_tab_member": one sub-tab page at a time.
class HDTabMemberPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDTabMemberPage(TabMemberLogic *logic, QWidget *parent = nullptr);
    QStackedWidget *pageView() const { return _pages; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Builds the page view from TabMemberLogic::pages(); again only when the permitted sub-tabs changed.
    void buildPageView();
    void jumpTo(int index);
    QPointer<TabMemberLogic> _logic;
    QStackedWidget *_pages;
    QList<MenuMark> _marks;
};

// Member texts shared by the desktop and phone pages.
class MemberTexts {
public:
    // "¥ " + the stored value with separators.
    static QString balance(double prepaid);
    static QString average(double total, double count);
    static QString lastSale(const QString &time);
    // The chips of the header: gender, birthday, region and address.
    static QStringList tags(const CompanyDetail &d, const QString &areaText);
};
