#pragma once
// The stocktake list pieces of the desktop and phone pages: a list row, the search field, the list
// pane with its sum bar and the detail's parts.
#include "api_center/model/bill/pdd.h"
#include "ui/pages/bill/common/stock_bill_panes.h"

#include <QString>
#include <functional>

class ISearchBar;
class PddLogic;
class QLabel;
class QWidget;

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
    static ISearchBar *build(PddLogic *logic, const QString &hint, QWidget *parent);
};

class PddListView : public StockBillListView {
    Q_OBJECT
public:
    PddListView(PddLogic *logic, bool isFull, QWidget *parent = nullptr);
    QLabel *sumDiff() const { return _value; }
};

struct BillProductItem;

// The lines table of a stocktake bill.
class MobilePddDetailViews {
public:
    // Nothing for a bill without lines.
    static QWidget *getList(const Pdd &bill, QWidget *parent, bool isEnableDelete = false,
                            std::function<void(const BillProductItem &line, int index)> removeOnTap = {});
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
