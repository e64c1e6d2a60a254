#pragma once
// The goods lines of a bill, whatever its type: a foldable titled table (a plain one for
// stocktakes) of painted BillProductItemCell rows with a count and sum bar. Rows slide left to
// reveal their delete action when the line may be deleted.
#include "common/enum/shared_enums.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/common_list_item.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QListView;
class RefresherListModel;
class IShrinkWidget;
class IPopUpFollowerView;

using BillLineCallBack = std::function<void(const BillProductItem &line, int index)>;

// One goods line of the table; a value painted by the table's delegate.
class BillProductItemCell {
public:
    static constexpr int kHeight = 96;
    static constexpr double kDeleteShare = 0.3;

    BillType billType = BillType::sale;
    int index = 0;
    BillProductItem item;
    bool canSeeAmt = true;
    BillLineCallBack removeOnTap;
    bool markReadOnly = false;
    int qtyDigits = 2;

    // The purchase-price permission as the rows see it (false hides prices of purchase bills).
    bool canSeePrc() const;
    // The texts of the unit, third, fourth and fifth columns, as shown.
    QStringList columnTexts() const;
    bool isStop() const;
    bool isDiffNegative() const;
    bool canSlide() const { return item.enable_delete; }
    bool isShadedReadOnly() const { return markReadOnly && !item.enable_edit; }
    // The code line under the name: spec_code, else bar_code.
    QString codeText() const;
    // Runs removeOnTap when given and the line may be deleted.
    bool pressDelete() const;
    // The size tag's lines (two at most) and the row's height in a row that wide.
    QStringList specLines(int rowWidth) const;
    int height(int rowWidth) const;
    void paint(QPainter &p, const QRect &row, double slideOffset) const;
    static QRect textRect(const QRect &row, BillType billType);
    static QRect pictureRect(const QRect &row);
    // The name's place in a row: where the bubble with the whole name answers.
    static QRect nameRect(const QRect &row, BillType billType);
};

class CommonProductItemsView : public QWidget {
    Q_OBJECT
public:
    CommonProductItemsView(BillType billType, QList<BillProductItem> items, QString flag = QStringLiteral("z"),
                           BillLineCallBack removeOnTap = {}, int qtyDigits = 2, QWidget *parent = nullptr);
    // The rows alone, one BillProductItemCell per line: no heading, column titles or bottom row.
    static CommonProductItemsView *rowsOnly(BillType billType, QList<BillProductItem> items, BillLineCallBack removeOnTap,
                                            int qtyDigits, QWidget *parent = nullptr);

    static bool isPurchase(BillType t) { return t == BillType::pur || t == BillType::purReturn; }
    // The texts the table shows, from its arguments.
    static QString titleText(BillType billType, const QList<BillProductItem> &items, const QString &flag, int qtyDigits);
    static QList<CommonListItem> headingColumns(BillType billType);
    static QString countText(BillType billType, const QList<BillProductItem> &items, const QString &flag);
    static QString sumText(BillType billType, const QList<BillProductItem> &items, const QString &flag, int qtyDigits);

    // The rows shown, as (index in the full list, cell).
    const QList<BillProductItemCell> &rows() const { return _rows; }
    QListView *listView() const { return _list; }
    IShrinkWidget *shrink() const { return _shrink; }
    int openRow() const { return _openRow; }
    void openDelete(int row);
    void closeDelete();
    // The bubble above a row's name with the whole name.
    void showNameBubble(int row);
    IPopUpFollowerView *nameFollower() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CommonProductItemsView(BillType billType, QList<BillProductItem> items, QString flag, BillLineCallBack removeOnTap, int qtyDigits,
                           bool rowsOnly, QWidget *parent);
    void fitRows();
    BillType _billType;
    QList<BillProductItem> _items;
    QString _flag;
    QList<BillProductItemCell> _rows;
    QListView *_list = nullptr;
    RefresherListModel *_model = nullptr;
    IShrinkWidget *_shrink = nullptr;
    QPointer<IPopUpFollowerView> _nameFollower;
    int _openRow = -1;
    QPoint _pressPos;
    int _pressRow = -1;
    bool _slid = false;
};
