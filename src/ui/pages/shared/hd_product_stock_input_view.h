#pragma once
// A quantity per unit of one goods item, reported as the total in the main unit ("小单位总量").
// As a dialog (isDialog true) it shows a title, the total and "取消"/"确定" and reports once on
// "确定", then closes itself; embedded (isDialog false) it shows only the unit rows and reports
// after every change. It never changes the caller's data itself.
//
//   auto *v = new HdProductStockInputView(units, row.init_stock, [](double total) { ... });
//   iShowCommonAlert(v);                 // or iShowCommonSheet(v), or a layout (isDialog false)
#include "api_center/model/product/unit.h"
#include "ui/base/rx.h"

#include <QMap>
#include <QWidget>
#include <functional>

class IAddSubTextField;
class ICustomButton;
class QLabel;
class QVBoxLayout;

class HdProductStockInputView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogWidth = 300;

    HdProductStockInputView(QList<Unit> units, double qty, std::function<void(double total)> qtyCallback, bool isDialog = true,
                            QWidget *parent = nullptr);
    ~HdProductStockInputView() override;

    const QList<Unit> &units() const { return _units; }
    double qty() const { return _qty; }
    bool isDialog() const { return _isDialog; }

    // Quantity per unit_index, and the total in the main unit (not rounded).
    Rx<QMap<int64_t, double>> inputMap;
    Rx<double> totalQty{0.0};
    // The unit with unit_index 0, else an empty unit (name "", "FORWARD", ratio 1, index 0).
    Unit mainUnit() const;

    // Stores x, cut (toward zero) to the quantity decimals, for the unit and sums the total.
    void updateInputMap(const Unit &unit, double x);
    void minus(const Unit &unit);
    void plus(const Unit &unit);

    // The parts a test or a caller's layout reaches.
    IAddSubTextField *field(int64_t unitIndex) const;
    QLabel *totalLabel() const { return _total; }
    ICustomButton *sureButton() const { return _sure; }
    ICustomButton *cancelButton() const { return _cancel; }
    QString totalText() const;

private:
    void buildRows(QVBoxLayout *into);
    void refreshTotal();
    void refreshField(const Unit &unit);

    QList<Unit> _units;
    double _qty = 0;
    std::function<void(double)> _qtyCallback;
    bool _isDialog = true;
    QMap<int64_t, IAddSubTextField *> _fields;
    QLabel *_total = nullptr;
    ICustomButton *_sure = nullptr;
    ICustomButton *_cancel = nullptr;
};
