#pragma once
// The standard question or message alert as plain data, for code that holds no widget: the alert
// itself (ICommonAlertView) is built on the widget side, which installDialogViews() plugs in here.
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/text/text_set.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

enum class AlertStyle { showAllButtons, hideAllButtons, onlyLeftButton, onlyRightButton };
ORVANE_ENUM_NAMES(AlertStyle, "showAllButtons", "hideAllButtons", "onlyLeftButton", "onlyRightButton");

struct ICommonAlertViewArgs {
    QString title;
    QString subtitle;
    QString message;
    QList<TextSet> messageSets;
    QWidget *customMsgWidget = nullptr; // taken over by the alert
    std::optional<Qt::Alignment> textAlign; // none: centred
    AlertStyle alertStyle = AlertStyle::showAllButtons;
    std::optional<QString> leftButtonText;  // none: "取消"
    std::optional<QString> rightButtonText; // none: "确定"
    std::function<void()> leftOnTap;
    std::function<void()> rightOnTap;
    bool leftTapAutoDismiss = true;
    bool rightTapAutoDismiss = true;
    PopInvokedResult onPopInvokedResult;
    DialogClosed onClosed;
};

struct ICommonAlert {
    using Opener = std::function<Route *(const ICommonAlertViewArgs &args)>;

    // Opens the alert (ICommonAlertView::show): full window, an outside tap never closes it.
    // nullptr when no alert can open.
    static Route *show(const ICommonAlertViewArgs &args);
    // "温馨提示" over message and one button, "知道了", that only closes it (all translated).
    static Route *showNotice(const QString &message);

    static void setOpener(Opener opener);
};
