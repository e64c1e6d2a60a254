#pragma once
// The cart on the customer-facing window: the sale panel (lines, count, activity hints, fees,
// discount and amount due) and, when asked, the pay panel (amount due, paid, change or still due).
#include "ui/base/refresh_controller.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"

#include <QPair>
#include <QWidget>

class ICommonText;
class QBoxLayout;

namespace second_screen {
class CashierProductList;
}

class CashierInfoView : public QWidget {
    Q_OBJECT
public:
    CashierInfoView(const SecondScreenData &data, bool showPayPanel, QWidget *parent = nullptr);

    bool showsPayPanel() const { return _showPayPanel; }
    second_screen::CashierProductList *productList() const { return _list; }
    ScrollController *scrollController() { return &_scroll; }
    // Shows the next message of the same cart in place: a line that looks as before keeps its
    // row, only changed, added or removed lines are laid out and painted; of the totals under the
    // lines and the pay panel only the texts that changed are made anew (the totals whole when
    // the activity hints changed). `changedLines`, when given, are the only lines that may differ
    // from those shown (ascending).
    void showData(const SecondScreenData &data, const QList<int> *changedLines = nullptr);
    // Line rows made since this view was built (tests: a change of one line makes one).
    int cellsMade() const { return _cellsMade; }

    // The hint text and its badge; empty tips give nothing.
    static std::optional<QPair<QString, QString>> splitTip(const QString &tip);
    // "找零" or "待收" with the amount, as the pay panel shows them.
    static QString changeLabel(double diffAmt);
    static QString changeAmount(double diffAmt);

private:
    // The texts of the totals under the lines and of the pay panel, as drawn.
    // The totals: the count, the other fees, the discount, the amount due; the pay panel: the
    // amount due, the paid amount, the change.
    static constexpr int summaryParts = 4, payParts = 3;
    struct SummaryTexts {
        QString parts[summaryParts];
        QStringList tips;
    };
    struct PayTexts {
        QString parts[payParts];
    };
    static SummaryTexts summaryTexts(const SecondScreenData &data);
    static PayTexts payTexts(const SecondScreenData &data);
    static ICommonText *summaryText(int part, const QString &text, QWidget *parent);
    static ICommonText *payText(int part, const QString &text, QWidget *parent);

    QWidget *salePanel(const SecondScreenData &data);
    QWidget *summaryOf(const SummaryTexts &texts, QWidget *parent);
    QWidget *payPanel(const PayTexts &texts);
    void showLines(const SecondScreenData &data, const QList<int> *changedLines = nullptr);

    bool _showPayPanel;
    ScrollController _scroll; // the product list's, declared before the list that binds it
    second_screen::CashierProductList *_list = nullptr;
    QBoxLayout *_row = nullptr;
    QBoxLayout *_saleColumn = nullptr;
    QWidget *_summary = nullptr;
    QWidget *_pay = nullptr;
    SummaryTexts _summaryShown;
    PayTexts _payShown;
    ICommonText *_summaryText[summaryParts] = {};
    ICommonText *_payText[payParts] = {};
    int _cellsMade = 0;
};
