#pragma once
// The desktop list of a chooser's cart, each line painted by HDDidChooseProductCell (no widget per
// line), with the total row "已选 N 件" and "清空" under it. Lines can only be removed here.
#include "api_center/model/bill/sale_item.h"
#include "common/enum/shared_enums.h"

#include <QWidget>

class ChooseProductLogic;
class ICommonRefresher;
class QLabel;
class QPainter;

class HDDidChooseProductCell {
public:
    // The photo cell's own default side.
    static constexpr int kPicture = 56;
    // Tall enough for three name lines above the price line.
    static int height();
    HDDidChooseProductCell(BillType billType, int index);

    // "￥" and the price with the price decimals, then " /" and the unit when there is one.
    static QString priceText(const SaleItem &line);
    // Where "icon_delete" sits in a line of that size.
    static QRect deleteRect(const QSize &line);
    void paint(QPainter &p, const QRect &rect, QWidget *repaintTarget = nullptr) const;
    // Where the picture sits in a line of that size.
    static QRectF pictureRect(const QSize &line);
    // A tap at pos in the line: the picture opens the photo browser, the delete icon removes the
    // line, the rest does nothing.
    void tapAt(QPoint pos, const QSize &line) const;

private:
    ChooseProductLogic *logic() const;
    BillType _billType;
    int _index;
};

class HDDidChooseProductView : public QWidget {
    Q_OBJECT
public:
    explicit HDDidChooseProductView(BillType billType, QWidget *parent = nullptr);

    ICommonRefresher *list() const { return _list; }
    QString countText() const;
    QWidget *clearButton() const { return _clear; }
    QRect lineRect(int index) const;

private:
    ChooseProductLogic *logic() const;
    void refreshTotals();

    BillType _billType;
    ICommonRefresher *_list = nullptr;
    QLabel *_count = nullptr;
    QWidget *_clear = nullptr;
};
