#pragma once
// The desktop cashier tab ("/hd_tab_cashier"): the cart panel at the left, the sale goods chooser
// at the right (61.8 % of the screen) and the cashier's bottom bar under them, all inside the
// cashier's key scope (scanner input and hot keys go to CashierLogic). The page keeps no sale state.
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <memory>

class CashierLogic;
class CollectMoneyLogic;
class HDBottomBarView;
class HDCashierMainView;
class HDChooseProductView;
class HDNewerGuideCenter;
class HDNewerGuideOverlay;
class IKeyEventHandler;

class HDTabCashierPage : public BaseStateful {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 67;

    // screenWidth: absent follows the window the page is shown in (read again on every resize).
    explicit HDTabCashierPage(CashierLogic *logic, std::optional<double> screenWidth = std::nullopt, QWidget *parent = nullptr);
    ~HDTabCashierPage() override;

    CashierLogic *logic() const;
    HDCashierMainView *mainView() const { return _main; }
    HDChooseProductView *chooserView() const { return _chooser; }
    HDBottomBarView *bottomBar() const { return _bar; }
    IKeyEventHandler *keyScope() const { return _keys; }
    // The cashier's newbie-guide overlay (hidden unless the cashier guide runs).
    HDNewerGuideOverlay *guideOverlay() const { return _guideOverlay; }
    // The cashier's guide builder the overlay was built from.
    HDNewerGuideCenter *guideCenter() const;

    // The cashier's registration: the cashier tab "/hd_tab_cashier", the suspended list
    // "/wait_finish_sale" and the phone's cashier pages in the route table, and the frame's
    // cashier tab; every cashier controller is made with ports. Returns the cashier's collection,
    // which the sale bills settle through.
    static std::function<CollectMoneyLogic *()> registerPages(CashierPorts ports);
    // The cashier guide's sample code goes through the sale chooser like a real scan; the guide
    // overlay redraws.
    static void guideSaleBarcode(const QString &code, std::function<void()> finish);
    static void rebuildGuide();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // Lays the panels out for the width of the window the page really is in.
    void followScreenWidth();

    QPointer<CashierLogic> _logic;
    bool _fixedWidth = false;
    HDCashierMainView *_main = nullptr;
    HDChooseProductView *_chooser = nullptr;
    HDBottomBarView *_bar = nullptr;
    IKeyEventHandler *_keys = nullptr;
    QPointer<HDNewerGuideCenter> _guide;
    HDNewerGuideOverlay *_guideOverlay = nullptr;
};

// The cashier's own screens and dialogs, desktop and phone, as its ports: the amount, remark,
// discount, collect, success and scan-pay dialogs, the web page, alerts, the suspended list, key
// help, cart scroll, search focus, closing a pop-up the cashier opened, the phone's guide and
// confirmation. The start-up adds what other features and the devices give.
CashierPorts cashierScreenPorts();
