/*
 * Builds the cashier's row of operation buttons from the current state of CashierLogic. The
 * constructor makes the outer layout once; rebuild() then replaces the whole content widget, so
 * labels, badge and widths are worked out in one place. Rebuilds are set off by the logic's
 * signal, the list of suspended sales, the tab menu's hidden flag and setScreenWidth(). Taps reach
 * the logic through a guarded pointer and do nothing once it is gone.
 */
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_hotkey.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/text/text_set.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>

HDBottomBarView::HDBottomBarView(double buttonHeight, QWidget *parent)
    : BaseStateless(QString(), parent), _buttonHeight(buttonHeight)
{
    setObjectName(QStringLiteral("HDBottomBarView"));
    // Has to exist before rebuild(), which adds its content through layout().
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, int(ISize::bottomSafeAreaHeight(this)));
    outer->setSpacing(0);
    // Runs before the null check, so a bar without a logic still gets its empty content and null
    // buttons.
    rebuild();
    CashierLogic *logic = controller();
    if (!logic)
        return;
    // A scan or an answer may change the sale under a finger on 收款 or 挂单.
    auto *later = new RebuildLater(this, {&logic->waitFinishSales}, [this] { rebuild(); });
    connect(logic, &BaseController::rebuild, later, &RebuildLater::request);
    if (auto *tab = DI::find<CommonTabLogic>())
        later->follow({&tab->isTabMenuHidden});
}

// Takes 38.2% of the screen, 382 of 1000, less the margin and, while the tab menu shows, its
// width. A narrow screen can give a negative result, which rebuild() raises to 0.
double HDBottomBarView::leftGroupWidth(double screenWidth, bool tabMenuHidden)
{
    return screenWidth * 0.382 - ISize::margin_lr - (tabMenuHidden ? 0 : ISize::tabWidth);
}

void HDBottomBarView::setScreenWidth(double screenWidth)
{
    // Widths are compared as whole pixels: 1280.4 after 1280 rebuilds nothing.
    if (screenWidth <= 0 || int(screenWidth) == int(_screenWidth))
        return;
    _screenWidth = screenWidth;
    rebuild();
}

QString HDBottomBarView::badgeText() const { return _badge ? _badge->text() : QString(); }

ICustomButton *HDBottomBarView::barButton(const QString &text, const QColor &color, std::function<void()> onTap,
                                          QWidget *parent)
{
    ICustomButtonArgs a;
    a.text = text;
    a.textStyleSet = TextSet::medium(QString(), {.color = Qt::white, .fontSize = IFontSize::s20});
    a.backgroundColors = {color};
    a.borderWidth = 0;
    a.height = _buttonHeight;
    a.onTap = std::move(onTap);
    return new ICustomButton(a, parent);
}

void HDBottomBarView::rebuild()
{
    // Deletion is deferred, so a button whose tap led here can finish its handler; hiding keeps
    // the old row from showing beside the new one until then.
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    // These point into the old content, so they are reset before the early return below.
    _right.clear();
    _badge = nullptr;
    _content = new QWidget(this);
    layout()->addWidget(_content);
    _row = new QHBoxLayout(_content);
    _row->setContentsMargins(int(ISize::margin_lr), 6, 0, 6);
    _row->setSpacing(8);
    CashierLogic *c = controller();
    if (!c) {
        _suspend = _collect = nullptr;
        return;
    }
    QPointer<CashierLogic> lp(c);
    const auto *tab = DI::find<CommonTabLogic>();
    const double screen = _screenWidth > 0 ? _screenWidth : dialogWindowSize().width();
    // Without a tab logic the menu counts as shown, and its width is taken off.
    const double leftWidth = leftGroupWidth(screen, tab && tab->isTabMenuHidden());

    auto *left = new QWidget(_content);
    left->setFixedWidth(std::max(0, int(leftWidth)));
    auto *leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    leftRow->setSpacing(8);
    // Decides the caption only. The tap asks the logic again, so it follows the state at that
    // moment.
    const bool take = c->canGetWaitFinishSale();
    _suspend = barButton((take ? QStringLiteral("取单") : QStringLiteral("挂单")) + IHotkey::findKeyName(Hotkey::f4),
                         IColors::c_main_default(), [lp] {
                             if (!lp)
                                 return;
                             if (lp->canGetWaitFinishSale())
                                 lp->gotoFinishLastSale();
                             else
                                 lp->addWaitFinishSale();
                         }, left);
    _suspend->setObjectName(QStringLiteral("cashierSuspend"));
    _suspend->setFixedWidth(kSuspendWidth);
    leftRow->addWidget(_suspend);
    const int waiting = int(c->waitFinishSales().size());
    if (waiting > 0) {
        _badge = new QLabel(QString::number(waiting), _suspend);
        _badge->setObjectName(QStringLiteral("cashierSuspendBadge"));
        _badge->setAlignment(Qt::AlignCenter);
        const int d = 22;
        _badge->setFixedSize(d, d);
        _badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: %2px; font-size: 12px;")
                                  .arg(IColors::c_text_red().name())
                                  .arg(d / 2));
        // The badge is in no layout and is placed by hand in the top right corner: x = 120 - 22 -
        // 2 = 96.
        _badge->move(kSuspendWidth - d - 2, 2);
        _badge->raise();
    }
    _collect = barButton(QStringLiteral("收款") + IHotkey::findKeyName(Hotkey::enter), QColor(QRgb(0xFF6824)), [lp] {
        if (lp)
            lp->gotoCollectMoney();
    }, left);
    _collect->setObjectName(QStringLiteral("cashierCollect"));
    // Takes what the fixed button leaves: in a group 400 wide, 400 - 120 - 8 = 272.
    leftRow->addWidget(_collect, 1);
    _row->addWidget(left);

    const QColor main = IColors::c_main_default();
    // Appends to _right in the order of the calls, which is also the order on screen.
    const auto add = [&](const QString &text, Hotkey key, const QString &name, std::function<void()> onTap) {
        ICustomButton *b = barButton(text + IHotkey::findKeyName(key), main, std::move(onTap), _content);
        b->setObjectName(name);
        _right.append(b);
        _row->addWidget(b, 1);
    };
    add(QStringLiteral("优惠"), Hotkey::f5, QStringLiteral("cashierDiscount"), [lp] {
        if (lp)
            lp->gotoSetDiscount();
    });
    // Read at build time, so a changed setting shows with the next rebuild.
    if (FuncSettingCenter::isOpenSmallChange())
        add(QStringLiteral("抹零"), Hotkey::f6, QStringLiteral("cashierSmallChange"), [lp] {
            if (lp)
                lp->doSmallChange();
        });
    add(QStringLiteral("其他费用"), Hotkey::f7, QStringLiteral("cashierOtherCost"), [lp] {
        if (lp)
            lp->inputOtherCost();
    });
    add(QStringLiteral("开钱箱"), Hotkey::f8, QStringLiteral("cashierDrawer"), [lp] {
        if (lp)
            lp->openCashDrawer(false);
    });
    _row->addSpacing(kRightBlank);
    _content->show();
}
