#pragma once
#include "common/enum/enum_names.h"
#include "common/utils/i_hotkey.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;

enum class KeyEventHandlerType {
    none, common, cashierHome, mobileCashierHome, mobileCashierSure, cashierCollectMoney, chooseMember, discView,
    billAmtInput, remarkInput, waitSale, billEditProduct, purEdit, pddEdit, purList, mobilePurList, saleList, pddList,
    mobilePddList, productEdit, productList, mobileProductList, chooseProductView, memberPreStore,
    memberPreStoreScan, login, register_
};
template <>
struct EnumNames<KeyEventHandlerType> {
    static constexpr std::string_view type = "KeyEventHandlerType";
    static constexpr auto names = std::to_array<std::string_view>(
        {"none", "common", "cashierHome", "mobileCashierHome", "mobileCashierSure", "cashierCollectMoney",
         "chooseMember", "discView", "billAmtInput", "remarkInput", "waitSale", "billEditProduct", "purEdit",
         "pddEdit", "purList", "mobilePurList", "saleList", "pddList", "mobilePddList", "productEdit", "productList",
         "mobileProductList", "chooseProductView", "memberPreStore", "memberPreStoreScan", "login", "register"});
};

using ScanCodeCallBack = std::function<void(const QString &code)>;
using HotkeyCallBack = std::function<void(Hotkey hotkey)>; // Hotkey::none for ordinary keys

// The process-wide key dispatcher: sees every key-down before the focused control, turns fast
// runs of keys ended by Enter (a keyboard-wedge scanner) into one scan code for the current scope
// and function keys into hotkeys. It never consumes an event.
class IKeyEventHandlerBinding {
public:
    static void setCurrentHandlerType(KeyEventHandlerType type, bool hasFocus = false);
    // context: the page the callbacks reach; once it is destroyed they are never called.
    static void addHandler(KeyEventHandlerType type, HotkeyCallBack hotkeyCallBack = {},
                           ScanCodeCallBack scanCodeCallBack = {}, QObject *context = nullptr);
    static void removeHandler();
    static bool handleKeyEvent(const QKeyEvent &event);
    static void callHotkeyFunction(Hotkey hotkey);
    static void callScanCodeFunction(const QString &code);

    static KeyEventHandlerType currentType();
    // Whether the callbacks registered for type are context's (a newer scope of the same type replaces them).
    static bool ownsHandler(KeyEventHandlerType type, const QObject *context);
    static bool isHooked();
    static bool hasFocus();

    // ms; while set it also stands in for the keys' own time stamps. Empty restores both.
    static void setClockForTest(std::function<qint64()> clock);
    static void resetForTest();
};

struct IKeyEventHandlerArgs {
    KeyEventHandlerType handlerType = KeyEventHandlerType::none;
    ScanCodeCallBack scanCodeCallBack;
    HotkeyCallBack hotkeyCallBack;
    bool isDisableFocusKeys = false;
};

// A page puts this around its content: registers the page's callbacks under its type and makes
// that type current while the page is in front.
class IKeyEventHandler : public QWidget {
    Q_OBJECT
public:
    explicit IKeyEventHandler(QWidget *child, IKeyEventHandlerArgs args, QWidget *parent = nullptr);
    ~IKeyEventHandler() override;

    // Runs the activation rules again (what a rebuild of the page does).
    void setListener();
    bool innerHasFocus() const { return _innerFocus; }

    // The mark of the main tab's selected menu; the tab frame installs it at start (without it the
    // mark is "none" and the main-tab bound scopes never become current).
    static void setMainTabMarkHook(std::function<QString()> hook);
    // Test seam: whether the scope's page is the front route, for scopes shown outside any
    // navigator (default: its route is the current one, false outside any route).
    static void setRouteIsCurrentHook(std::function<bool(const QWidget *scope)> hook);
    // Test seam: hiding the keyboard on a tap (default IKeyboard::hide).
    static void setKeyboardHideHook(std::function<void()> hook);

protected:
    void showEvent(QShowEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _handleFocusChange(QWidget *old, QWidget *now);
    // Whether the scope's page is the front route (or the test seam says so).
    bool _isFront() const;
    // Runs setListener again whenever the scope's route comes back on top (a pop-up over it
    // closed), as a rebuild of the page would.
    void _followRoute();

    bool _followsRoute = false;

    IKeyEventHandlerArgs _args;
    bool _innerFocus = false;
};
