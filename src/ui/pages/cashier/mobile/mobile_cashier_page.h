#pragma once
// The phone cashier: "/mobile_cashier" (the sale goods chooser with the list / scan switch and
// the member), "/mobile_cashier_sure" (the order confirmation with its adjustment chips, remark
// and "收款"), both on the one CashierLogic that the desktop cashier uses too.
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/view/base/base_page.h"

#include <QPointer>

class IRemarkTextField;
class MobileChooseProductView;
class MobileTapLabel;
class QLabel;
class QVBoxLayout;
class ISlidingSegmentBase;

// The discount, other-cost and cash-rounding chips of the confirmation page.
class MobileCashierOtherInfoView : public BaseStateless<CashierLogic> {
    Q_OBJECT
public:
    // Bound to the registered CashierLogic.
    explicit MobileCashierOtherInfoView(QWidget *parent = nullptr);

    // The chip's text ("优惠", "9.8折", "减￥5.00", ...), its tap and its cancel icon (null when unset).
    QString chipText(int index) const;
    void tapChip(int index);
    bool isChipSet(int index) const;
    void cancelChip(int index);
    void refresh();

private:
    QList<MobileTapLabel *> _chips;
    QList<MobileTapLabel *> _cancels;
};

class MobileCashierPage : public BaseStateful {
    Q_OBJECT
public:
    // ports: those the cashier was made with, for its goods chooser.
    MobileCashierPage(CashierLogic *logic, const CashierPorts &ports, QWidget *parent = nullptr);

    CashierLogic *logic() const { return _logic; }
    MobileChooseProductView *chooser() const { return _chooser; }
    ISlidingSegmentBase *wayControl() const { return _way; }
    // 0 "选商品", 1 "扫码"; choosing the value shown does nothing.
    void chooseWay(int value);
    // The member area's texts ("" when it shows nothing).
    QString memberText() const;
    MobileTapLabel *chooseMemberLink() const { return _chooseMember; }
    MobileTapLabel *clearMemberIcon() const { return _clearMember; }
    void goBack();

private:
    void refreshMember();

    QPointer<CashierLogic> _logic;
    MobileChooseProductView *_chooser = nullptr;
    ISlidingSegmentBase *_way = nullptr;
    QWidget *_memberBox = nullptr;
    QLabel *_memberName = nullptr;
    QLabel *_memberPhone = nullptr;
    MobileTapLabel *_chooseMember = nullptr;
    MobileTapLabel *_clearMember = nullptr;
};

class MobileCashierSurePage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileCashierSurePage(CashierLogic *logic, QWidget *parent = nullptr);

    CashierLogic *logic() const { return _logic; }
    MobileCashierOtherInfoView *otherInfo() const { return _other; }
    IRemarkTextField *remarkField() const { return _remark; }
    QString memberText() const;
    QString countText() const;
    QString dueText() const;
    QString savedText() const;
    int lineRows() const;
    MobileTapLabel *collectButton() const { return _collect; }
    MobileTapLabel *rechargeLine() const { return _recharge; }
    // The message the back guard asks with ("" when it closes at once).
    QString backGuardMessage() const;
    void goBack();
    void refresh();

private:
    QPointer<CashierLogic> _logic;
    QWidget *_member = nullptr;
    QLabel *_memberName = nullptr;
    QLabel *_memberBalance = nullptr;
    QLabel *_memberBonus = nullptr;
    MobileTapLabel *_recharge = nullptr;
    QLabel *_count = nullptr;
    QWidget *_rows = nullptr;
    IRemarkTextField *_remark = nullptr;
    MobileCashierOtherInfoView *_other = nullptr;
    QLabel *_due = nullptr;
    QLabel *_saved = nullptr;
    MobileTapLabel *_collect = nullptr;
};

// The cashier guide's bubble of step (1: the first cart row, else the goods / scan switch), shown
// only while its anchor is on screen.
void showMobileCashierGuide(int step);

// "/mobile_cashier", "/mobile_cashier_sure" and "/mobile_collect_money" in the route table.
void registerMobileCashierPages(const CashierPorts &ports);
