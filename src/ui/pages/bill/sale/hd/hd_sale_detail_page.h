#pragma once
// The desktop view of one sale or sale-return bill, beside the sales list or as a pop-up of its own.
// It sends nothing itself: it draws the controller's current sale and hands every action to it.
#include "api_center/model/bill/sale.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/text/text_stack.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/view/base/base_page.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListView;
class QStackedLayout;
class QVBoxLayout;
class RefresherListModel;


// The texts of one line of the lines table.
struct HDSaleDetailLineTexts {
    QString price;
    QString retailPrice; // struck through; "" for none
    QStringList marks;   // "会员价", the discount
    QList<MarkStyle> markStyles; // one per mark
    QString qty;
    QString amt;
    QString code;        // bar_code, else spec_code
};

class HDSaleDetailCell {
public:
    static constexpr int kHeight = 88; // the least: the thumbnail and its margins
    static constexpr int kPadV = 8;
    static constexpr int kMarkGap = 3;     // between the price and its marks
    static constexpr int kMarkHeight = 26; // a "会员价" or discount mark (IMark's height)
    // Where the price line stands in its cell: centred, or with the marks under it centred as one.
    static QRect priceLineRect(const QRect &cell, int lineHeight, bool hasMarks);
    // Where the line's thumbnail sits in a row.
    static QRect pictureRect(const QRect &row);
    static HDSaleDetailLineTexts texts(const SaleItem &line, int prcDigits, int qtyDigits);
    // The goods texts of a line in a row of rowWidth, and the row's height with them.
    // The name on up to three lines, the attributes in their tag and the code on up to two each.
    static TextStack goodsTexts(const SaleItem &line, int rowWidth);
    static int height(const TextStack &goods);
    static void paint(QPainter &p, const QRect &row, const SaleItem &line, int prcDigits, int qtyDigits,
                      const TextStack &goods);
    // Lays the goods texts out for this one painting.
    static void paint(QPainter &p, const QRect &row, const SaleItem &line, int prcDigits, int qtyDigits);
};

// The goods texts of the shown lines, each laid out once for the list's width: measuring a row
// and painting it again lay out nothing.
class HDSaleDetailRowTexts {
public:
    const TextStack &at(int index, const SaleItem &line, int rowWidth);

private:
    TextStackRows _rows;
};

class HDSaleDetailHeader : public QWidget {
    Q_OBJECT
public:
    static QStringList titles();
    explicit HDSaleDetailHeader(QWidget *parent = nullptr);
};

// A view of the controller it is handed (the sales tab's, or the pop-up's own under its tag).
class HDSaleDetailPage : public BaseStateless<> {
    Q_OBJECT
public:
    HDSaleDetailPage(SaleListDetailLogic *logic, bool isReturnCheckOrigin = false, QWidget *parent = nullptr);

    // Opens the bill in the right-hand pop-up with a controller registered under tag while it is open
    // (one already under the tag is used unchanged); closed runs when the pop-up has gone.
    static void showView(const SaleBillPorts &ports, int64_t id, const QString &tag = QStringLiteral("report_sale"),
                         bool isReturnCheckOrigin = false, std::function<void()> closed = {});

    // What the page shows for a bill.
    static QString codeText(const Sale &sale, bool isReturn);
    static QString stateTag(const Sale &sale);
    static QString settlementTag(const Sale &sale, bool isReturn);
    // The link row's two runs ("" and "" for none).
    static QPair<QString, QString> linkRuns(const Sale &sale, bool isReturn, bool isReturnCheckOrigin);
    // The action bar's buttons, left to right.
    static QStringList buttons(const Sale &sale, bool isReturn);
    // The contents of the discount and payment pop-ups (the phone detail shows them too).
    static QWidget *discDetailPanel(const QList<Preferential> &preferentials);
    static QWidget *payDetailPanel(const SaleBase &base);
    // The state tag of a refund under way, with its notice bubble shown above it on a tap.
    static QWidget *refundingTag(QWidget *tag, QWidget *parent);
    // The payment text and whether it opens the payment pop-up.
    static QPair<QString, bool> payText(const Sale &sale);
    // The pay line's parts: the runs (or the paid sum) and whether " 明细" and the failure note follow.
    struct PayLine {
        QString head;
        bool tappable = false;
        bool failed = false;
    };
    static PayLine payLine(const Sale &sale);
    static bool showsCreditTip(const Sale &sale);

    SaleListDetailLogic *logic() const { return _logic; }
    bool isLoadingShown() const;
    QStringList shownButtons() const;
    QWidget *button(const QString &text) const;
    QLabel *label(const QString &objectName) const;
    QListView *linesView() const { return _lines; }
    // The line being held down (its touch feedback), -1 for none.
    int pressedLine() const { return _pressedLine ? *_pressedLine : -1; }
    void tapLink();
    void tapPreferential();
    void tapPayRecords();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QWidget *_layoutDetailTitle();
    QWidget *_layoutTop();
    QWidget *_layoutSum();
    QWidget *_layoutAmtInfo();
    QWidget *_layoutBottom();
    void _showDiscDetail(QWidget *anchor);
    void _showOperateDetail(QWidget *anchor);

    QPointer<SaleListDetailLogic> _logic;
    bool _isReturnCheckOrigin;
    QVBoxLayout *_col = nullptr;
    QWidget *_bar = nullptr;
    QWidget *_title = nullptr;
    QWidget *_body = nullptr;
    QWidget *_loading = nullptr;
    QListView *_lines = nullptr;
    RefresherListModel *_model = nullptr;
    QList<QPointer<QWidget>> _buttons;
    int _prcDigits = 2;
    int _qtyDigits = 2;
    bool _rebuildQueued = false;
    std::shared_ptr<int> _pressedLine = std::make_shared<int>(-1);
};
