#pragma once
// The phone list of a chooser's cart: "已选商品" with "清空", the chosen lines, the cashier's
// activity hints and the bottom bar. It opens as a bottom sheet from the chooser's cart icon and
// sits under the camera in the scan view.
#include "api_center/model/bill/pdd.h"
#include "api_center/model/bill/sale_item.h"
#include "common/enum/shared_enums.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"

#include <QPointer>
#include <QWidget>

class CashierLogic;
class ChooseProductLogic;
class ICommonRefresher;
class MobileCommonBottomActionBar;
class MobileTapLabel;
class QLabel;
class QPainter;
class Route;

// The line's picture in a chosen-lines row (a tap opens the photo browser).
QRect mobileDidPictureRect();

// A line of the cashier's current sale; a read-only row has no delete icon and ignores taps.
class MobileDidCashierProductCell {
public:
    static constexpr int kHeight = 108;
    MobileDidCashierProductCell(int index, bool editable, CashierLogic *cashier);

    const SaleItem *line() const;
    // The struck-through level-1 price ("" when the line is not below it).
    QString originalPriceText() const;
    QString priceText() const;
    QString amountText() const;
    // The price line's pieces (struck price, price, amount) set right-aligned in width: what does
    // not fit moves to a line above. Each list is one line from left to right, the lowest last.
    QList<QStringList> priceLines(int width) const;
    // The marks in order: "新" first when new, then "会员价", the discount ("8.5折"), "库存不足".
    QStringList marks() const;
    QRect deleteRect(const QSize &row) const;
    void paint(QPainter &p, const QRect &rect, QWidget *repaintTarget = nullptr) const;
    void tapAt(QPoint pos, const QSize &row) const;

    static QString discountMark(double disc);

private:
    int _index;
    bool _editable;
    QPointer<CashierLogic> _cashier;
};

// A line of the purchase, marketing or stocktake chooser.
class MobileDidOtherProductCell {
public:
    static constexpr int kHeight = 108;
    MobileDidOtherProductCell(int index, BillType billType);

    const SaleItem *saleLine() const;
    const PddItem *pddLine() const;
    // The text lines right of the picture (price and subtotal, or the three stocktake quantities).
    QStringList texts() const;
    bool isDiffNegative() const;
    QRect deleteRect(const QSize &row) const;
    void paint(QPainter &p, const QRect &rect, QWidget *repaintTarget = nullptr) const;
    void tapAt(QPoint pos, const QSize &row) const;

private:
    ChooseProductLogic *logic() const;
    int _index;
    BillType _billType;
};

class MobileDidChooseProductView : public QWidget {
    Q_OBJECT
public:
    // ports: the cashier's, for the activity strip of a sale.
    MobileDidChooseProductView(BillType billType, const CashierPorts &ports, QWidget *parent = nullptr);
    ~MobileDidChooseProductView() override;

    // Opens the view as a bottom sheet (between 0.3 and 0.8 of the screen height).
    static Route *show(BillType billType, const CashierPorts &ports);

    BillType billType() const { return _billType; }
    ICommonRefresher *list() const { return _list; }
    MobileTapLabel *clearButton() const { return _clear; }
    MobileCommonBottomActionBar *bar() const { return _bar; }
    // The empty-state texts ("" while lines show).
    QString emptyText() const;
    QRect lineRect(int index) const;
    int lineCount() const;
    void tapLine(int index, QPoint pos);
    void askClear();
    // The first sale line's place, which the cashier guide points at (null without sale lines).
    QWidget *guideAnchor() const { return _guideAnchor; }

private:
    ChooseProductLogic *logic() const;
    void reload();
    QWidget *emptyView();

    BillType _billType;
    ICommonRefresher *_list = nullptr;
    MobileTapLabel *_clear = nullptr;
    MobileCommonBottomActionBar *_bar = nullptr;
    QWidget *_activity = nullptr;
    QPointer<QWidget> _guideAnchor;
    void placeGuideAnchor();
};

// What a chooser's done button does on the phone: the cashier's confirmation page for a sale,
// the activity's goods for marketing (the page stays above the limit), else the top page closes.
void mobileChooserSure(BillType billType, QWidget *from);
