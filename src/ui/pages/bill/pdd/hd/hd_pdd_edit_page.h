#pragma once
// The stocktake editor pages: the desktop "/hd_pdd_edit" with the goods chooser beside the lines,
// and the phone "/mobile_pdd_edit", which adds goods through the phone chooser page.
#include "api_center/model/bill/pdd.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/shared/common_list_item.h"

#include <QWidget>
#include <QPointer>

class PddEditLogic;
class QLabel;
class QStackedLayout;
class StockLineTable;

// The pieces both stocktake editors share.
class PddEditViews {
public:
    explicit PddEditViews(PddEditLogic *logic) : _logic(logic) {}
    static QList<CommonListItem> headingColumns();
    // kept: the goods texts of the list's rows (none: laid out for this row alone).
    HDCommonListCell getItemData(const PddItem &line, int index, stockviews::GoodsRows kept = {}) const;
    // The goods cell: picture, name, spec names in their tag, bar code in grey.
    static stockviews::GoodsCell goodsCell(const PddItem &line);
    QString remarkText() const;
    QString difText() const; // "+" for 0 and above, then the total
    bool isDifNegative() const;
    // The counted-quantity text: exactly the quantity decimals.
    static QString actualText(const PddItem &line);
    // The input rule of the counted quantity: a sign, at most 8 integer digits and the decimals.
    static bool acceptsActual(const QString &text);
    // Goods of more than one unit are counted through the multi-unit input.
    static bool isEditMore(const PddItem &line) { return line.units.size() > 1; }
    // The multi-unit stock input as a dialog: its total in the first unit becomes the count.
    void openStockInput(int index) const;

private:
    PddEditLogic *_logic;
};

class HDPddEditPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDPddEditPage(PddEditLogic *logic, QWidget *parent = nullptr);
    PddEditLogic *logic() const;
    StockLineTable *table() const { return _table; }
    QLabel *difLabel() const { return _dif; }
    QLabel *remarkLabel() const { return _remark; }
    bool isShowingEmpty() const;
    void goBack();
    void refresh();

private:
    QPointer<PddEditLogic> _logic;
    QStackedLayout *_stack = nullptr;
    StockLineTable *_table = nullptr;
    QLabel *_dif = nullptr;
    QLabel *_remark = nullptr;
};

class MobilePddEditPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobilePddEditPage(PddEditLogic *logic, QWidget *parent = nullptr);
    PddEditLogic *logic() const;
    QWidget *bottomBar() const { return _bottom; }
    StockLineTable *table() const { return _table; }
    void goBack();
    void refresh();

private:
    QPointer<PddEditLogic> _logic;
    QWidget *_bottom = nullptr;
    QWidget *_linesBox = nullptr;
    StockLineTable *_table = nullptr;
    QLabel *_dif = nullptr;
    QLabel *_remark = nullptr;
};
