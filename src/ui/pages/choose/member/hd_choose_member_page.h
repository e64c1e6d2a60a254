#pragma once
// The desktop member chooser: a pop-up on the right 61.8 % of the window with the search field,
// "新增会员" and the member table. F3 focuses the search, Esc closes it.
#include "ui/pages/choose/member/choose_member_logic.h"
#include "ui/pages/shared/common_list_item.h"

#include <QPointer>
#include <QWidget>

class CommonListView;
class ICommonRefresher;
class ICustomButton;
class ISearchBar;
class ISearchBarController;
class Route;

struct HDChooseMemberShowArgs {
    bool isContainWhole = false;
    bool isNeedAdd = true;
    // Runs when the pop-up has closed and its controller is gone.
    std::function<void()> onClosed;
};

class HDChooseMemberPage : public QWidget {
    Q_OBJECT
public:
    explicit HDChooseMemberPage(ChooseMemberLogic *logic, QWidget *parent = nullptr);
    ~HDChooseMemberPage() override;

    static Route *show(std::optional<Company> current, std::function<void(const Company &)> onPick,
                       HDChooseMemberShowArgs args = {});
    // The table's columns, headings for a blank member, else the member's cells.
    static QList<CommonListItem> columns(const Company *member = nullptr);
    // Row index as the table draws it: highlighted for the current member; a tap picks it.
    HDCommonListCell row(int index) const;

    ChooseMemberLogic *logic() const { return _logic; }
    ISearchBar *searchBar() const { return _search; }
    ICustomButton *addButton() const { return _add; }
    CommonListView *table() const { return _table; }
    ICommonRefresher *refresher() const;
    void tapRow(int index);
    void close();

private:
    QPointer<ChooseMemberLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    ICustomButton *_add = nullptr;
    CommonListView *_table = nullptr;
};
