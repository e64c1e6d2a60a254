#pragma once
// The desktop collect-money panel: the payment way tabs (scan, cash, recorded account, stored
// value, combined), the cash keyboard, credit, the scan-pay wait and an unconfirmed scan payment.
// It renders the one CollectMoneyLogic and calls its operations.
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class IKeyEventHandler;
class INumberKeyboardView;
class INumberTextField;
class ITextController;
class QLabel;
class QPainter;
class QVBoxLayout;
class Route;

// The check-mark corner of a combined-payment tile.
class RoundedTrianglePainter {
public:
    static void paint(QPainter &p, const QSizeF &size, const QColor &color);
};

class HDCollectMoneyView : public BaseStateless<CollectMoneyLogic> {
    Q_OBJECT
public:
    // The panel renders the registered CollectMoneyLogic, found in the container as it asks.
    explicit HDCollectMoneyView(QWidget *parent = nullptr);

    // Opens the panel over the right 61.8 % of the window; closed runs when it has gone. While a
    // scan payment waits only the back action is refused; Esc and a tap outside still close it.
    static Route *show(std::function<void()> closed = {});

    CollectMoneyLogic *logic() const { return controller(); }
    // What the body shows now: "tabs", "wait", "composeScan", "oweRecord" or "unconfirmed".
    QString bodyKind() const { return _bodyKind; }

    // --- actions of the controls (the tests drive them as a tap would) ---
    void backAction();
    void tapTab(int index);
    void tapOweButton();
    void tapCashKey(const QString &id); // digits, ".", "00", "delete", "clear", "sure", "q100", "q50", "q10", "q5"
    void tapRecordAcct(int index);
    void tapConfirm();                  // the "确定" of tabs 2 to 4
    void tapComposeWay(CollectMoneyType type);
    void typeComposeAmount(CollectMoneyType type, const QString &text);
    void tapQueryAgain();
    void tapOtherWay();
    void close();

    // --- what it shows ---
    QString headerText() const;
    QString changeText() const; // "找零：￥ 13.50" or "待收：￥ 81.50"
    QString cashFieldText() const;
    QString composeFieldText(CollectMoneyType type) const;
    QString shownTexts() const; // every label of the body, one per line
    QList<int> shownTabs() const; // indexes of the tabs drawn (the stored-value slot may be empty)
    const QString &cashBuffer() const { return _cashBuffer; }

private:
    void _rebuild();
    QWidget *_layoutAppBar();
    QWidget *_layoutTotalAmt(const QString &title, bool withOwe);
    QWidget *_layoutOweBtn(); // nullptr while settling a saved sale
    QWidget *_layoutOweRecordView();
    QWidget *_layoutTabs();
    QWidget *_buildTab(int index, const QString &label, const QString &icon, bool shown);
    QWidget *_layoutMainViews();
    QWidget *_layoutScanCashierView();
    QWidget *_layoutScanView();
    QWidget *_layoutScanPayApplyView();
    QWidget *_layoutCashCashierView();
    QWidget *_layoutPayAmt();
    QWidget *_layoutRecordCashierView();
    QWidget *_buildBtn(int index);
    QWidget *_layoutBalanceCashierView();
    QWidget *_layoutComposeCashierView();
    QWidget *_layoutComposePayWay(const ComposePayWay &way);
    QWidget *_layoutComposePayAmt(const ComposePayWay &way);
    QWidget *_layoutConfirmButton(std::function<void()> onTap);
    QWidget *_layoutComposeScanPayView();
    QWidget *_layoutScanPayWaitView();
    QWidget *_layoutUnconfirmedView();
    void _refreshChange();

    IKeyEventHandler *_scope = nullptr;
    QVBoxLayout *_bodyLayout = nullptr;
    QWidget *_body = nullptr;
    QString _bodyKind;
    // The cash tab.
    QString _cashBuffer;
    QString _lastAction;
    INumberTextField *_cashField = nullptr;
    ITextController *_cashEditor = nullptr;
    QLabel *_changeLabel = nullptr;
    // The combined tab: each checked way's amount field.
    std::map<CollectMoneyType, ITextController *> _composeEditors;
    std::map<CollectMoneyType, CollectMoneyLogic::AmountFieldSink> _composeSinks;
    // After an unconfirmed scan payment the clerk chose another way: the tabs again.
    bool _otherWay = false;
    bool _closed = false;
};
