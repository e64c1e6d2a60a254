#pragma once
// One row of the phone goods list: picture, name, stock and price painted, and at the right the
// library's quantity stepper (a control the list lays over the row), the weight box or (marketing)
// the check box. It keeps nothing between builds; every tap goes to the chooser of its bill type.
#include "api_center/model/product/product_trans.h"
#include "common/enum/shared_enums.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/textfield/i_add_sub_text_field.h"

#include <QPointer>
#include <QPointF>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ChooseProductLogic;
class InputNumberFormatter;
class QPainter;
class QWidget;

class MobileChooseProductCell {
public:
    static constexpr int kHeight = 112;
    static constexpr int kPicture = 56;
    // The stepper's input rule: at least 0, 8 integer digits and the quantity decimals.
    static std::shared_ptr<const InputNumberFormatter> qtyFormatter();

    // The painted parts a tap on the row can land on; the stepper takes its own taps.
    enum class Action { none, picture, row, weight, check, detail };

    // The key (object name) of the plus button of a product's stepper: one per product id for the
    // whole process, shared by every row of that product.
    static QString plusButtonKey(int64_t productId);

    MobileChooseProductCell(int index, BillType billType, bool inCart, QPointer<QWidget> cartKey);

    // Derived values of the row (the chooser's rules).
    bool isSoldOut() const;
    bool isInOtherActivity() const;
    bool isWeighed() const;
    bool hasSpec() const;
    bool showsStock() const;
    QString stockText() const;
    // "" on the stocktake.
    QString priceText() const;
    // The cart quantity of the row's product under the chooser's flag (0 on a stocktake).
    double cartQty() const;
    QString qtyText() const;
    // onlyAdd, addSubChange or chooseSpec; weight box and check box rows have none.
    QString stepperState() const;
    bool showsStepper() const { return !stepperState().isEmpty(); }
    // The row's stepper: its state, text and input rule, and the row's actions behind its buttons.
    // host is the control the stepper sits in (where the plus key is looked up); onFocusLost runs
    // when its field gives up the focus.
    IAddSubTextFieldArgs stepperArgs(QPointer<QWidget> host, std::function<void()> onFocusLost = {}) const;
    // Where the stepper of that size sits in a row of the given size.
    static QRect stepperRect(const QSize &stepper, const QSize &row);
    bool showsWeightBox() const;
    bool showsCheckBox() const;
    // The marketing row's check box: circular, ticked when in the cart, off for another activity's goods.
    ICheckBoxArgs checkBoxArgs() const;

    QRect rectOf(Action action, const QSize &row) const;
    Action actionAt(QPoint pos, const QSize &row) const;
    void paint(QPainter &p, const QRect &rect, QWidget *repaintTarget = nullptr) const;

    // The row's actions; host is the list's viewport (for the animation start), rowRect the row in it.
    void tap(Action action, QWidget *host, const QRect &rowRect) const;
    void add(QWidget *host, const QRect &startRect) const;
    // The add action flying the ball from the product's plus button (found by its key in host).
    void addFromPlus(QWidget *host) const;
    // The line's quantity less step (1, or the whole of a fraction); at or below 0 the line goes.
    void minus(double step = 1.0) const;
    // A typed quantity at commit: empty keeps the quantity, 0 removes the line.
    void commitQty(const QString &text) const;
    void openWeightAlert() const;
    void openSpec() const;

    ChooseProductLogic *logic() const;
    const ProductTransItem *row() const;

private:
    bool soldOutGuard() const;
    // The add action with the ball's start: a key's box, else a point of the window, else none.
    void addFrom(QWidget *host, QPointer<QWidget> startKey, std::optional<QPointF> startOffset) const;

    int _index;
    BillType _billType;
    bool _inCart;
    QPointer<QWidget> _cartKey;
};
