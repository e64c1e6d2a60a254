#pragma once
// The phone-layout pages of the purchase and stocktake bills: lists and details, reached by their
// route keys (the phone-layout flag is off in this program).
#include "ui/base/base_page.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class ISearchBarController;
class PddListView;
class PddLogic;
class PurListView;
class PurLogic;
class QVBoxLayout;

class MobilePurListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobilePurListPage(QWidget *parent = nullptr);
    ~MobilePurListPage() override;
    PurListView *listView() const { return _list; }

private:
    // The controller may go first (log-out removes it): the destructor must see that.
    QPointer<PurLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    PurListView *_list = nullptr;
};

class MobilePurDetailPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobilePurDetailPage(QWidget *parent = nullptr);
    PurLogic *logic() const { return _logic; }
    void rebuild();

private:
    PurLogic *_logic;
    QVBoxLayout *_col = nullptr;
};

class MobilePddListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobilePddListPage(QWidget *parent = nullptr);
    ~MobilePddListPage() override;
    PddListView *listView() const { return _list; }

private:
    // The controller may go first (log-out removes it): the destructor must see that.
    QPointer<PddLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    PddListView *_list = nullptr;
};

class MobilePddDetailPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobilePddDetailPage(QWidget *parent = nullptr);
    PddLogic *logic() const { return _logic; }
    void rebuild();

private:
    PddLogic *_logic;
    QVBoxLayout *_col = nullptr;
};
