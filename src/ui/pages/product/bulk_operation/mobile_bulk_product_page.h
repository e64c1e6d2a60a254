#pragma once
// The frame both phone bulk goods pages share: the app bar, the search bar on the controller's
// search bar controller with scan and filter, the category filter, the list of the page's row
// cells (MobileBulkEditProductCell, MobileBulkPrintProductCell) and the bottom bar with the pick-all box
// and the count. A page gives its controller, its texts and the buttons right of the count; the
// frame registers the controller and removes it again with the page.
#include "router/router_arguments.h"
#include "ui/component/bar/i_search_bar_view.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class ICommonRefresher;
class IFilterBar;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// What tells the two pages apart besides their controllers.
struct MobileBulkProductPageArgs {
    QString objectName;
    QString title;
    QString emptyText;          // the empty list's text
    int rowHeight = 0;          // a row's height before its width is known
    std::function<void()> leave; // the app bar's lead icon
};

// The list part: the pull-to-refresh list over the rows of the controller registered under its
// type (the page's).
template <typename Logic>
class MobileBulkProductListView : public QWidget {
public:
    explicit MobileBulkProductListView(const MobileBulkProductPageArgs &args, QWidget *parent = nullptr);
    ICommonRefresher *refresher() const { return _list; }

private:
    QPointer<Logic> _logic;
    ICommonRefresher *_list = nullptr;
};

template <typename Logic>
class MobileBulkProductPage : public QWidget {
public:
    ~MobileBulkProductPage() override;

    Logic *logic() const { return _logic; }
    ISearchBar *searchBar() const { return _search; }
    IFilterBar *filterBar() const { return _filterBar; }
    MobileBulkProductListView<Logic> *listView() const { return _listView; }
    QWidget *selectAllBox() const { return _allBox; }
    QLabel *countLabel() const { return _count; }

    void openCategoryDrop();
    void scan();

protected:
    explicit MobileBulkProductPage(QWidget *parent) : QWidget(parent) {}
    // Registers the controller and builds the frame; false when it could not be registered.
    bool build(Logic *made, const SendArguments &arguments, const MobileBulkProductPageArgs &args);
    void rebuildFilterBar();
    void rebuildBottomBar();
    void reloadRows();
    // The page's buttons right of the count, rebuilt with the bottom bar.
    virtual void addActionButtons(QHBoxLayout *row, QWidget *bar, int picked) = 0;

    QPointer<Logic> _logic;

private:
    ISearchBar *_search = nullptr;
    IFilterBar *_filterBar = nullptr;
    MobileBulkProductListView<Logic> *_listView = nullptr;
    QWidget *_bottom = nullptr;
    QWidget *_allBox = nullptr;
    QLabel *_count = nullptr;
};
