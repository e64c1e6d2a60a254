#pragma once
// The phone sheet in which the counted quantity of one stocktake line is entered: the product,
// its book quantity, the counted quantity and the difference, and "确定".
#include "api_center/model/bill/pdd.h"
#include "api_center/model/product/product_detail.h"
#include "ui/pages/choose/product/common/choose_product_detail_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class IAddSubInputCell;
class IAddSubTextField;
class ICommonText;
class QLabel;
class Route;

using MobilePddCallback = std::function<void(const PddItem &line, Operation operation)>;

class MobilePddChooseProductDetailView : public QWidget {
    Q_OBJECT
public:
    MobilePddChooseProductDetailView(ChooseProductDetailLogic *logic, MobilePddCallback callback, QWidget *parent = nullptr);
    ~MobilePddChooseProductDetailView() override;

    // onClosed runs whenever the sheet has closed, by any way.
    static Route *show(MobilePddCallback callback, const PddItem &line, const ProductDetail &product,
                       std::function<void()> onClosed = {});

    ChooseProductDetailLogic *logic() const { return _logic; }
    void confirm();
    void cancel();

    QStringList specChips() const;
    QString barCodeText() const; // "" when left out
    QString bookText() const;
    QString diffText() const;     // the difference row
    QString barDiffText() const;  // the bottom bar's value ("+2.0", "-2.0", "0.0")
    QColor barDiffColor() const { return _barColor; }
    IAddSubTextField *actualStepper() const { return _actual; }
    QWidget *unitInput() const { return _unitInput; }
    QWidget *closeButton() const { return _close; }
    ICommonText *nameView() const { return _name; } // at most 2 lines, the rest behind "…"
    QWidget *scrolledBody() const { return _body; } // everything above the bottom bar

    static QString signedDiff(double diff);
    // A number as plain number text: its shortest form, always with a decimal part ("2.0", "0.125").
    static QString plainNumber(double value);

private:
    void _refresh();
    void _close_();

    QPointer<ChooseProductDetailLogic> _logic;
    MobilePddCallback _callback;
    ICommonText *_name = nullptr;
    QWidget *_body = nullptr;
    QWidget *_chipBox = nullptr;
    QStringList _chips;
    QLabel *_barCode = nullptr;
    QLabel *_stock = nullptr;
    QLabel *_book = nullptr;
    QLabel *_actualText = nullptr;
    IAddSubInputCell *_actualCell = nullptr;
    IAddSubTextField *_actual = nullptr;
    QWidget *_unitInput = nullptr;
    QLabel *_diff = nullptr;
    QLabel *_barDiff = nullptr;
    QColor _barColor;
    QWidget *_close = nullptr;
    bool _done = false;
};
