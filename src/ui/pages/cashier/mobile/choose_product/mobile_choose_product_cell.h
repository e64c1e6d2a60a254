#pragma once
// One painted row of the phone goods list: picture, name, stock and price, and at the right the
// quantity stepper, the weight box or (marketing) the check box. It keeps nothing between builds;
// every tap goes to the chooser of its bill type.
#include "api_center/model/product/product_trans.h"
#include "common/enum/shared_enums.h"
#include "ui/component/i_widgets/i_check_box.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>

class ChooseProductLogic;
class InputNumberFormatter;
class QPainter;
class QWidget;

class MobileChooseProductCell {
public:
    static constexpr int kHeight = 112;
    static constexpr int kPicture = 56;
    // The largest quantity the stepper takes: 8 integer digits and every decimal a 9.
    static double maxQty();
    // The stepper's input rule: at least 0, 8 integer digits and the quantity decimals.
    static std::shared_ptr<const InputNumberFormatter> qtyFormatter();

    enum class Action { none, picture, row, plus, minus, qty, spec, weight, check, detail };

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

    int _index;
    BillType _billType;
    bool _inCart;
    QPointer<QWidget> _cartKey;
};
