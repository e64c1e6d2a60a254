#pragma once
// The purchase list pieces of the desktop and phone pages: a list row (a table row in the full
// list, else a compact row), the search field, the list pane with its sums and the detail's parts.
#include "api_center/model/bill/pur.h"
#include "ui/pages/bill/common/stock_bill_panes.h"

#include <QString>
#include <functional>

class ISearchBar;
class PurLogic;
class QLabel;
class QWidget;

class PurListCell {
public:
    static constexpr int kFullHeight = 56;
    static constexpr int kCompactHeight = 96;
    static constexpr int kCompactPadding = 8; // above and below the compact row's three lines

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
    // The compact row's three lines (supplier and amount, date, code) inside its content rect.
    static QList<QRect> compactLines(const QRect &content, int lineHeight);
    HDCommonListCell row() const;
};

// The search field of the purchase list pages.
class PurSearchBar {
public:
    static ISearchBar *build(PurLogic *logic, const QString &hint, QWidget *parent);
};

class PurListView : public StockBillListView {
    Q_OBJECT
public:
    PurListView(PurLogic *logic, bool scrollToRow, QWidget *parent = nullptr);
    QLabel *sumAmount() const { return _value; }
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
    // The void and modify buttons, right-aligned (nothing for a voided bill or without actions).
    QWidget *layoutBottomLayout(QWidget *parent) const;
    bool showsInvalidButton() const;
    bool showsModifyButton() const;

private:
    PurLogic *_logic;
};
