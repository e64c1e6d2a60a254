#pragma once
// The stocktake editor pages: the desktop "/hd_pdd_edit" with the goods chooser beside the lines,
// and the phone "/mobile_pdd_edit", which adds goods through the phone chooser page.
#include "api_center/model/bill/pdd.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/shared/common_list_item.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class PddEditLogic;
class QLabel;
class StockLineTable;

// The remark of the bill on one line, cut with an ellipsis, then the edit icon; a tap edits it.
class PddRemarkView : public QWidget {
public:
    PddRemarkView(std::function<void()> onTap, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return _text; }
    QString shownText() const;
    QWidget *icon() const { return _icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    static constexpr int kIcon = 16, kGap = 4;
    void elide();
    std::function<void()> _onTap;
    QString _text;
    QLabel *_label = nullptr;
    QWidget *_icon = nullptr;
};

// The pieces both stocktake editors share.
class PddEditViews {
public:
    static constexpr int kStepperHeight = 32; // the painted stepper's box
    static constexpr int kDividerHeight = 10;
    static inline const QColor kPageBackground{0xE4F0F5};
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
    static std::shared_ptr<const InputNumberFormatter> actualFormatter();
    static bool acceptsActual(const QString &text);
    // Goods of more than one unit are counted through the multi-unit input.
    static bool isEditMore(const PddItem &line) { return line.units.size() > 1; }
    // The multi-unit stock input as a dialog: its total in the first unit becomes the count.
    void openStockInput(int index) const;
    // The counted-quantity stepper of a line, opened over its painted box while the row is edited.
    QWidget *actualStepper(int index, QWidget *parent) const;
    PddRemarkView *layoutRemark(QWidget *parent) const;
    // Brings the reactive remark into line with the bill's, then shows it.
    void syncRemark(PddRemarkView *view) const;
    // The band in the page colour between the blocks of the phone editor.
    static QWidget *mobileDivider(QWidget *parent);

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
    PddRemarkView *remarkView() const { return _remark; }
    bool isShowingEmpty() const;
    void goBack();
    void refresh();

private:
    QPointer<PddEditLogic> _logic;
    StockLineTable *_table = nullptr;
    QLabel *_dif = nullptr;
    PddRemarkView *_remark = nullptr;
};

class MobilePddEditPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobilePddEditPage(PddEditLogic *logic, QWidget *parent = nullptr);
    PddEditLogic *logic() const;
    QWidget *bottomBar() const { return _bottom; }
    StockLineTable *table() const { return _table; }
    QLabel *difLabel() const { return _dif; }
    PddRemarkView *remarkView() const { return _remark; }
    QWidget *linesBox() const { return _linesBox; }
    void goBack();
    void refresh();

private:
    QPointer<PddEditLogic> _logic;
    QWidget *_bottom = nullptr;
    QWidget *_linesBox = nullptr;
    StockLineTable *_table = nullptr;
    QLabel *_dif = nullptr;
    PddRemarkView *_remark = nullptr;
};
