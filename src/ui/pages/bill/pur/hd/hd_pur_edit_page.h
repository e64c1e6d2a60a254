#pragma once
// The desktop purchase editor ("/pur_edit"): supplier and date, the purchase and return tabs with
// their line tables, preferential amount, remark, the amount to pay, the account and the buttons on
// the left; the purchase goods chooser on the right.
#include "api_center/model/bill/sale_item.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/bill/common/stock_line_table.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class PurEditLogic;
class QComboBox;
class QLabel;
class QStackedLayout;
class QTabBar;

// The pieces of the bill, built from the controller.
class PurEditViews {
public:
    explicit PurEditViews(PurEditLogic *logic) : _logic(logic) {}
    static constexpr bool isPhone = false;

    QString supplierText() const;
    QString payAmtText() const;      // after "￥"
    QString discountText() const;    // "优惠金额：" and the amount
    QString remarkText() const;
    QString listTotalLeft(bool isReturn) const;
    QString listTotalRight(bool isReturn) const;
    // The unit choices of a line, labelled as the unit control shows them.
    static QStringList unitOptions(const SaleItem &line);
    // The unit choice of a line at a screen point: its options, the current unit in the accent colour.
    static QWidget *showUnitChoice(const SaleItem &line, const QPoint &global, std::function<void(int64_t unitIndex)> onChoose);
    static QList<CommonListItem> headingColumns();
    // The row of the line at a cart index; kept: the goods texts of the list's rows, row: the
    // line's place in its list (none: laid out for this row alone).
    HDCommonListCell getItemData(const SaleItem &line, int cartIndex, stockviews::GoodsRows kept = {}, int row = -1) const;
    // The goods cell: the picture, then the name, the code and spec names in their tag.
    static stockviews::GoodsCell goodsCell(const SaleItem &line);
    static QString _layoutPicture(const SaleItem &line);
    static TextStackPart _layoutProductName(const SaleItem &line);
    static TextStackPart _layoutCode(const SaleItem &line);
    static TextStackPart _layoutSpecName(const SaleItem &line);
    // Cart indexes of the lines of one kind, in cart order.
    QList<int> cartIndexes(bool isReturn) const;

private:
    PurEditLogic *_logic;
};

class HDPurEditPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDPurEditPage(PurEditLogic *logic, QWidget *parent = nullptr);
    ~HDPurEditPage() override;

    PurEditLogic *logic() const;
    PurEditViews views() const;
    QTabBar *tabBar() const { return _tabs; }
    // The list of the current tab; the other tab's list is not built (nullptr).
    StockLineTable *table(bool isReturn) const { return isReturn ? _returnTable : _purTable; }
    QString titleText() const; // the bar's title, whichever bar the program installed
    QLabel *aiEntry() const { return _ai; }
    QLabel *supplierLabel() const { return _supplier; }
    QLabel *discountLabel() const { return _discount; }
    QLabel *payLabel() const { return _pay; }
    QLabel *remarkLabel() const { return _remark; }
    QComboBox *accountBox() const { return _account; }
    QWidget *clearButton() const { return _clear; }
    QWidget *discountEdit() const { return _discountEdit; }
    QLabel *totalLeft(bool isReturn) const { return isReturn ? _returnLeft : _purLeft; }
    QLabel *totalRight(bool isReturn) const { return isReturn ? _returnRight : _purRight; }
    // The back button: asks first when the cart has lines.
    void goBack();
    void refresh();

private:
    QWidget *_layoutFilter(QWidget *parent);
    QWidget *_layoutTaber(QWidget *parent);
    QWidget *_layoutList(QWidget *parent, bool isReturn);
    QWidget *_layoutBottom(QWidget *parent);
    void _showList(bool isReturn);
    void _refreshTables();
    void _refreshAccounts();

    QPointer<PurEditLogic> _logic;
    QPointer<QWidget> _title;
    QTabBar *_tabs = nullptr;
    QLabel *_ai = nullptr;
    QLabel *_supplier = nullptr;
    QLabel *_date = nullptr;
    QLabel *_discount = nullptr;
    QWidget *_discountEdit = nullptr;
    QLabel *_remark = nullptr;
    QLabel *_pay = nullptr;
    QComboBox *_account = nullptr;
    QWidget *_clear = nullptr;
    QWidget *_lists = nullptr;
    QPointer<QWidget> _shownList;
    bool _shownIsReturn = false;
    StockLineTable *_purTable = nullptr;
    StockLineTable *_returnTable = nullptr;
    QWidget *_purTotal = nullptr;
    QWidget *_returnTotal = nullptr;
    QLabel *_purLeft = nullptr;
    QLabel *_purRight = nullptr;
    QLabel *_returnLeft = nullptr;
    QLabel *_returnRight = nullptr;
};
