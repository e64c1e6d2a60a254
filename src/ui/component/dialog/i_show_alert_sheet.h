#pragma once
// The three ways a dialog or sheet opens: every one is a route of the main navigator, so IRouter::pop
// closes it and the caller hears of the close through onClosed, after the route is gone.
// Widget-free: the layer and its route are built on the widget side (i_show_alert_sheet_view.h),
// which the start-up puts into DialogHooks.
#include "router/router_arguments.h"

#include <QColor>
#include <any>
#include <functional>
#include <optional>

class QWidget;
class Route;

// (didPop, the value the route was closed with): false for a refused back request or Esc.
using PopInvokedResult = std::function<void(bool didPop, const std::any &result)>;
using DialogClosed = std::function<void()>;

struct CommonAlertArgs {
    std::optional<SendArguments> arguments; // none: an empty SendArguments
    std::optional<QColor> barrierColor;     // none: defaultBarrierColor()
    bool barrierDismissible = false;
    bool isGoldenScreen = false;
    PopInvokedResult onPopInvokedResult;
    DialogClosed onClosed;
};

struct CommonSheetArgs {
    bool isDismissible = true;
    DialogClosed onClosed;
    // The sheet opens on the navigator nearest above this widget; none: the main navigator.
    QWidget *context = nullptr;
};

struct HalfScreenAlertArgs {
    std::optional<QColor> barrierColor;
    bool barrierDismissible = true;
    PopInvokedResult onPopInvokedResult;
    DialogClosed onClosed;
};

// Opens content over the whole window (the content places its own card) or, golden, as a panel of
// 61.8 % of the window width on the right. Gives the route, or nullptr without a main navigator
// (content is then deleted and onClosed never runs).
Route *iShowCommonAlert(QWidget *content, CommonAlertArgs args = {});
// Opens content as a modal bottom sheet over the full width: black at 54 % behind it, the content
// sliding up from the bottom edge.
Route *iShowCommonSheet(QWidget *content, CommonSheetArgs args = {});
// Opens a right-hand panel whose nested navigator (NestNavID::goldenDivide) hosts the page of arguments.
Route *iShowHalfScreenCommonAlert(const SendArguments &arguments, HalfScreenAlertArgs args = {});

// The dim colour of the layer under dialogs when the caller gives none.
QColor defaultBarrierColor();
// The dim colour behind a bottom sheet.
QColor sheetBarrierColor();

// Who builds the three: installDialogViews() (i_common_alert_view.h) at start-up. Unset, nothing
// opens and the functions above give nullptr.
struct DialogHooks {
    std::function<Route *(QWidget *content, CommonAlertArgs args)> showCommonAlert;
    std::function<Route *(QWidget *content, CommonSheetArgs args)> showCommonSheet;
    std::function<Route *(const SendArguments &arguments, HalfScreenAlertArgs args)> showHalfScreenCommonAlert;

    static DialogHooks &instance();
};
