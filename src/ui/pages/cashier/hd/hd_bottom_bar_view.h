#pragma once
// The cashier's bar under the screen: "挂单"/"取单" with the number of suspended sales, "收款" under
// the cart panel; "优惠", "抹零" (while cash rounding is on), "其他费用" and "开钱箱" at the right.
// Each button shows its hot key under its text and runs the same operation as the key.
#include "ui/view/base/base_page.h"

#include <QList>
#include <QWidget>

class CashierLogic;
class ICustomButton;
class QHBoxLayout;
class QLabel;

class HDBottomBarView : public BaseStateless<CashierLogic> {
    Q_OBJECT
public:
    static constexpr int kSuspendWidth = 120;
    static constexpr int kRightBlank = 100;

    // Bound to the registered CashierLogic.
    explicit HDBottomBarView(double buttonHeight, QWidget *parent = nullptr);

    // The width of the group under the cart panel on a screen that wide.
    static double leftGroupWidth(double screenWidth, bool tabMenuHidden);

    ICustomButton *suspendButton() const { return _suspend; }
    ICustomButton *collectButton() const { return _collect; }
    QList<ICustomButton *> rightButtons() const { return _right; }
    // The number on the suspend button's badge ("" without one).
    QString badgeText() const;
    void rebuild();
    // The group under the cart panel for a screen that wide (the page got its real size).
    void setScreenWidth(double screenWidth);

private:
    ICustomButton *barButton(const QString &text, const QColor &color, std::function<void()> onTap, QWidget *parent);

    double _buttonHeight;
    double _screenWidth = 0; // 0: the navigator's width
    QHBoxLayout *_row = nullptr;
    QWidget *_content = nullptr;
    ICustomButton *_suspend = nullptr;
    ICustomButton *_collect = nullptr;
    QLabel *_badge = nullptr;
    QList<ICustomButton *> _right;
};
