#pragma once
#include "api_center/model/bill/pdd.h"

#include <QColor>
#include <QList>
#include <QString>
#include <memory>

class PddEditLogic;
class PddRemarkView;
class QWidget;
class InputNumberFormatter;
class HDCommonListCell;
struct CommonListItem;
namespace stockviews {
struct GoodsCell;
struct GoodsTextRows;
using GoodsRows = std::shared_ptr<GoodsTextRows>;
} // namespace stockviews

// The pieces both stocktake editors share, bound to their editor's controller, which holds them.
// Drawn by the widget side (hd_pdd_edit_page.cpp); declared here without widgets.
class PddEditViews {
public:
    static constexpr int kDividerHeight = 10;
    static inline const QColor kPageBackground{0xE4F0F5};
    explicit PddEditViews(PddEditLogic *logic = nullptr) : _logic(logic) {}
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
    // The counted-quantity stepper (IAddSubInputCell) of a line: plus and minus, or the edit action
    // for goods of several units.
    QWidget *actualStepper(int index, QWidget *parent) const;
    PddRemarkView *layoutRemark(QWidget *parent) const;
    // Brings the reactive remark into line with the bill's, then shows it.
    void syncRemark(PddRemarkView *view) const;
    // The band in the page colour between the blocks of the phone editor.
    static QWidget *mobileDivider(QWidget *parent);

private:
    PddEditLogic *_logic = nullptr;
};
