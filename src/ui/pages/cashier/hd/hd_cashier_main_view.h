#pragma once
// The cart panel of the desktop cashier: the member (or the button to choose one), the cart lines
// (model/view, rows painted by CashierProductCell), and under them the remark, the quantity, the
// activity hints, the whole-bill adjustment tags and the totals with the discount breakdown. It
// shows what CashierLogic holds and calls its operations; it keeps no sale state.
#include "ui/view/base/base_page.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class CashierLogic;
class HdBillEmptyView;
class ICommonRefresher;
class ICustomButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class RebuildLater;

class HDCashierMainView : public BaseStateless<CashierLogic> {
    Q_OBJECT
public:
    // Bound to the registered CashierLogic. screenWidth: absent takes the window's.
    explicit HDCashierMainView(std::optional<double> screenWidth = std::nullopt, QWidget *parent = nullptr);

    struct HintLine {
        QString lead;  // in red
        QString badge; // in the red badge
    };
    // An activity hint split at "/": the first piece and the last one (both the text without "/").
    static HintLine splitHint(const QString &tip);
    // "9.8折" of a ratio 0.98.
    static QString discTagText(double ratio);

    // What the panel shows now, for the screens' tests and pictures.
    QWidget *memberButton() const { return _memberButton; }
    QWidget *memberCard() const { return _memberCard; }
    QStringList memberCardLines() const;
    QWidget *rechargeLink() const { return _recharge; }
    ICommonRefresher *cartList() const { return _list; }
    HdBillEmptyView *emptyView() const { return _empty; }
    bool showsEmptyState() const;
    QLabel *remarkLink() const { return _remark; }
    QLabel *qtyLabel() const { return _qty; }
    QWidget *clearButton() const { return _clear; }
    QList<HintLine> hintLines() const { return _hints; }
    QStringList tagTexts() const;
    // The close control of the tag whose text starts with prefix (nullptr without one).
    QWidget *tagClose(const QString &prefix) const;
    QLabel *savingLabel() const { return _saving; }
    QLabel *dueLabel() const { return _due; }
    bool totalsInOneRow() const { return _totalsOneRow; }
    QRect rowRect(int index) const;
    void tapRow(int index, QPoint posInRow);
    void tapSaving();
    // The breakdown pop-up while it is open.
    QWidget *detailPanel() const { return _detail; }

    // The rows at once; the member card and the footer once no finger is down.
    void refresh();
    // The rows, the remark and the totals for a screen that wide (the page got its real size).
    void setScreenWidth(double screenWidth);
    // Puts the anchor over the first cart row and records it as the cashier's guideListAnchor.
    void placeGuideAnchor();
    QWidget *guideAnchor() const { return _guideAnchor; }

private:
    void refreshRows();
    void rebuildMember();
    void rebuildFooter();
    void showDetail();

    RebuildLater *_later = nullptr;
    double _screenWidth;
    QVBoxLayout *_column = nullptr;
    QWidget *_memberHolder = nullptr;
    QWidget *_memberButton = nullptr;
    QWidget *_memberCard = nullptr;
    QWidget *_recharge = nullptr;
    QStringList _cardLines;
    QStackedWidget *_stack = nullptr;
    HdBillEmptyView *_empty = nullptr;
    ICommonRefresher *_list = nullptr;
    QPointer<QWidget> _guideAnchor;
    QWidget *_footer = nullptr;
    QLabel *_remark = nullptr;
    QLabel *_qty = nullptr;
    QWidget *_clear = nullptr;
    QList<HintLine> _hints;
    QList<QPair<QString, QWidget *>> _tags;
    QLabel *_saving = nullptr;
    QLabel *_due = nullptr;
    bool _totalsOneRow = false;
    QPointer<QWidget> _detail;
};
