/*
 * Pairs a CommonListView per page with two static builders, columns() for the column items and
 * rowOf() for the items of one record, both callable without a page. The page for all members is
 * BaseStateful and keeps its own pointer to the controller, while the two single-member pages name
 * theirs as the BaseStateless argument.
 */
#pragma once
// The stored-value records of all members ("储值记录"), and one member's balance changes and
// points records, as desktop tables.
#include "api_center/model/company/prepaid_bonus.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"

#include <QWidget>
#include <QPointer>

class CommonListView;
class ICustomDateView;
class ISearchBar;
class ISelectiveCell;
class StoreRecordLogic;
class StoreRecordDetailLogic;
class PointsDetailLogic;

class HDStoreRecordPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDStoreRecordPage(QWidget *parent = nullptr);
    StoreRecordLogic *logic() const;
    CommonListView *table() const { return _table; }
    ISearchBar *searchBar() const { return _search; }

    // The two sums are arguments, so the items hold the totals as they were at the call; the other
    // pages' columns() take none.
    static QList<CommonListItem> columns(double sumRecharge, double sumGift);
    static QList<CommonListItem> rowOf(const PrepaidRecord &r);

private:
    void updateSums();
    // Reads as null once the controller is destroyed, so code using it has to check first.
    QPointer<StoreRecordLogic> _logic;
    CommonListView *_table = nullptr;
    ISearchBar *_search = nullptr;
};

class HDStoreRecordDetailPage : public BaseStateless<StoreRecordDetailLogic> {
    Q_OBJECT
public:
    explicit HDStoreRecordDetailPage(QWidget *parent = nullptr);
    CommonListView *table() const { return _table; }
    static QList<CommonListItem> columns();
    static QList<CommonListItem> rowOf(const PrepaidRecord &r);

private:
    CommonListView *_table = nullptr;
};

class HDPointsDetailPage : public BaseStateless<PointsDetailLogic> {
    Q_OBJECT
public:
    explicit HDPointsDetailPage(QWidget *parent = nullptr);
    CommonListView *table() const { return _table; }
    static QList<CommonListItem> columns();
    static QList<CommonListItem> rowOf(const BonusRecord &r);

private:
    CommonListView *_table = nullptr;
};
