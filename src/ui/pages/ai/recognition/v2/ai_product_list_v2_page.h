#pragma once
// "确认商品": the recognised lines beside the goods they were matched to, in the purchase
// editor's painted table, with replace and delete per line and "录入单据" at the foot.
#include "router/router_arguments.h"
#include "ui/pages/shared/common_list_item.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class AIProductListV2Logic;
struct AIBillPorts;
class AIProductModel;
class IMark;
class QLabel;
class QScrollArea;
class Route;
class StockLineTable;

class AIProductListV2Page : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    enum Column { keyword, goods, qty, prc, amt, unit, state, actions };

    AIProductListV2Page(const AIBillPorts &ports, const SendArguments &arguments, QWidget *parent = nullptr);

    AIProductListV2Logic *logic() const { return _logic; }
    StockLineTable *table() const { return _table; }
    // The scrolling list that holds the heading, the title row and the table.
    QScrollArea *scrollArea() const { return _scroll; }
    QWidget *confirmButton() const { return _confirm; }

    static QList<CommonListItem> headingColumns();
    HDCommonListCell getItemData(int index) const;
    // The "更换" and "删除" text buttons inside an actions cell of that size (cell coordinates).
    static QRect replaceRect(const QSize &cell);
    static QRect deleteRect(const QSize &cell);
    // Where the status tip is drawn in its cell after a lead of that width (the check or the
    // "新" mark): its one or two lines centred in the cell's height, as the other columns are.
    static QRectF stateTextRect(const QRect &cell, const QString &tip, int lead);
    // Where a cell of a row lies in the list's viewport (empty when the row is not laid out).
    QRect cellRect(int index, int column) const;

    // The replacement page as the right-hand panel; closed hears its pop result (empty when
    // closed another way).
    static Route *showReplacePanel(const AIProductModel &row, std::function<void(const PopArguments &)> closed);

private:
    void _paintState(QPainter &p, const QRect &r, const AIProductModel &row) const;
    void _reload();

    AIProductListV2Logic *_logic;
    QScrollArea *_scroll = nullptr;
    StockLineTable *_table = nullptr;
    QWidget *_confirm = nullptr;
    IMark *_newMark = nullptr; // painted into the rows, never shown itself
    QPixmap _newMarkPicture;
};
