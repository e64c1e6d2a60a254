#pragma once
// The phone-layout sale pages, shown only when something navigates to their routes:
// "/mobile_sale_list" over the untagged SaleListDetailLogic and "/mobile_sale_detail" over the
// list's controller or one of its own in detail mode.
#include "ui/view/base/base_page.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"

#include <QAbstractListModel>
#include <QPointer>
#include <memory>

class CommonListDetailView;
class ICommonRefresher;
class QLabel;
class QListView;
class QScrollArea;

// The rows of the controller as a model; the delegate paints them.
class MobileSaleListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit MobileSaleListModel(SaleListDetailLogic *logic, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void reload();

private:
    QPointer<SaleListDetailLogic> _logic;
    int _rows = 0;
};

// What one row of the phone list shows.
struct MobileSaleListCell {
    static SaleTransItem saleItem(const SaleListDetailLogic *logic, int index);
    static bool isReturn(const SaleTransItem &item) { return item.type == QStringLiteral("RETURN"); }
    // Name ("" for the walk-in customer), date, code, marks, amount.
    static QString nameText(const SaleTransItem &item);
    static QString dateText(const SaleTransItem &item);
    static QStringList marks(const SaleTransItem &item);
    static QString amountText(const SaleTransItem &item);
    // The text in runs, the occurrences of keyword (exact, case-sensitive) marked to stand out.
    static QList<QPair<QString, bool>> highlightRuns(const QString &text, const QString &keyword);
};

class MobileSaleListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileSaleListPage(SaleListDetailLogic *logic, QWidget *parent = nullptr);
    ~MobileSaleListPage() override;
    SaleListDetailLogic *controller() const { return _logic; }
    ICommonRefresher *refresher() const;
    QListView *listView() const;
    QString sumsText() const;
    QWidget *cashierButton() const { return _cashier; }
    void tapRow(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _refreshView();
    QPointer<SaleListDetailLogic> _logic;
    CommonListDetailView *_table = nullptr;
    QLabel *_count = nullptr;
    QLabel *_sum = nullptr;
    QWidget *_cashier = nullptr;
};

class MobileSaleDetailPage : public BaseStateful {
    Q_OBJECT
public:
    MobileSaleDetailPage(const SaleBillPorts &ports, const SendArguments &arguments, QWidget *parent = nullptr);
    SaleListDetailLogic *controller() const { return _logic; }
    QString controllerTag() const { return _tag; }
    FromWhere origin() const { return _origin; }
    // The texts shown, top to bottom (title first), for checks and pictures.
    QStringList shownTexts() const;
    QStringList actionTexts() const;
    bool hasMoreActions() const { return _more != nullptr; }
    void tapMore();
    // The discount and payment rows open their pop-ups (nothing without their row).
    void tapPreferential();
    void tapPayRecords();
    // The rows that open something, each a title ("cellTitle") and a text of runs ("cellValue")
    // (none while not shown).
    QWidget *payRow() const { return _payRow; }
    QWidget *discountRow() const { return _discountRow; }
    QWidget *linkRow() const { return _linkRow; }

    void _gotoOriginBillDetail(int64_t billId);

private:
    void initConstant(const SaleBillPorts &ports, const SendArguments &arguments);
    void _rebuild();
    QPointer<SaleListDetailLogic> _logic;
    QString _tag;
    FromWhere _origin = FromWhere::none;
    QWidget *_frame = nullptr;
    QWidget *_more = nullptr;
    QStringList _texts;
    QStringList _actions;
    QPointer<QWidget> _payRow;
    QPointer<QWidget> _discountRow;
    QPointer<QWidget> _linkRow;
};

void registerMobileSalePages(const SaleBillPorts &ports);
