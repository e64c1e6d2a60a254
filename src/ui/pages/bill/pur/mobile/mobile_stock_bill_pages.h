#pragma once
// The phone-layout pages of the purchase and stocktake bills: lists and details, reached by their
// route keys (the phone-layout flag is off in this program).
#include "ui/view/base/base_page.h"
#include "ui/base/rx.h"
#include "ui/base/time_item.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/pages/bill/common/bill_list_search.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <QPointer>

class ISearchBar;
class PddListView;
class PddLogic;
class PurListView;
class PurLogic;
class QVBoxLayout;

// What a phone list shows: the bar with its add button, the search field, the bill-date range, the
// heading of the rows (none without sumHeading) and the list, under the scanner's key handler.
struct MobileStockBillList {
    QString title;
    bool canAdd = false;
    std::function<void()> onAdd;
    std::function<ISearchBar *(QWidget *parent)> search;
    Rx<TimeItem> *time = nullptr; // the filter's range, which the date view follows
    std::function<void(const TimeItem &)> onTime;
    QString headingPrefix; // object names: headingPrefix + "HeadBill" and + "HeadDiff"
    QString sumHeading;
    std::function<QWidget *(QWidget *parent)> list;
    IKeyEventHandlerArgs keys;
};

class MobileStockBillListPage : public BaseStateful {
protected:
    using BaseStateful::BaseStateful;
    void build(const MobileStockBillList &list);
};

// A label and its value on one row of a phone detail: the value at the right, or filling the
// rest of the row (a remark).
struct MobileStockBillFact {
    QString label;
    QString value;
    QString name;
    bool fills = false;
};

// What a phone detail shows: the bar, the facts, a divider and what follows it, the voided stamp
// and the action bar (none: no bar).
struct MobileStockBillDetail {
    QString title;
    QString bodyName;
    QList<MobileStockBillFact> facts;
    std::function<void(QVBoxLayout *col, QWidget *body)> content;
    bool voided = false;
    std::function<QWidget *(QWidget *parent)> bottom;
};

// Built again when the bill or its loading changes.
class MobileStockBillDetailPage : public BaseStateful {
public:
    void rebuild();

protected:
    template <typename Item>
    MobileStockBillDetailPage(BillListDetailController<Item> *logic, RxBase &bill, const QString &objectName, QWidget *parent)
        : BaseStateful(parent), _loading([logic] { return logic->detailLoading(); })
    {
        _setUp(objectName, bill, logic->detailLoading);
    }
    // The bill as it is now; the subclass's constructor builds the page once.
    virtual MobileStockBillDetail detail() const = 0;

private:
    void _setUp(const QString &objectName, RxBase &bill, RxBase &loading);

    std::function<bool()> _loading;
    QVBoxLayout *_col = nullptr;
};

class MobilePurListPage : public MobileStockBillListPage {
    Q_OBJECT
public:
    explicit MobilePurListPage(PurLogic *logic, QWidget *parent = nullptr);
    PurListView *listView() const { return _list; }

private:
    PurListView *_list = nullptr;
};

class MobilePurDetailPage : public MobileStockBillDetailPage {
    Q_OBJECT
public:
    explicit MobilePurDetailPage(PurLogic *logic, QWidget *parent = nullptr);
    PurLogic *logic() const;

protected:
    MobileStockBillDetail detail() const override;

private:
    QPointer<PurLogic> _logic;
};

class MobilePddListPage : public MobileStockBillListPage {
    Q_OBJECT
public:
    explicit MobilePddListPage(PddLogic *logic, QWidget *parent = nullptr);
    PddListView *listView() const { return _list; }

private:
    PddListView *_list = nullptr;
};

class MobilePddDetailPage : public MobileStockBillDetailPage {
    Q_OBJECT
public:
    explicit MobilePddDetailPage(PddLogic *logic, QWidget *parent = nullptr);
    PddLogic *logic() const;

protected:
    MobileStockBillDetail detail() const override;

private:
    QPointer<PddLogic> _logic;
};
