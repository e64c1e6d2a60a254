#pragma once
// The consent to the user agreement and the privacy policy: a white panel on the bottom edge of
// the window with the terms, the two agreement links, "同意" and "不同意并退出". The first-run page
// and the agreement-update pop-up open it with their own callbacks.
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/func_module/web/common_web_send.h"

#include <QWidget>
#include <functional>

class ICommonText;
class ICustomButton;
class Route;

class AgreePrivacyAlertView : public QWidget {
    Q_OBJECT
public:
    AgreePrivacyAlertView(std::function<void()> onDisagree, std::function<void()> onAgree, QWidget *parent = nullptr);

    // "同意" closes the dialog, then calls onAgree; "不同意并退出" only calls onDisagree (which closes
    // the dialog itself if it wants). An outside tap does nothing.
    static Route *show(std::function<void()> onDisagree, std::function<void()> onAgree,
                       PopInvokedResult onPopInvokedResult = {});

    // A tapped link: "privacy-…" opens the privacy policy, "user-…" the user agreement; gives the
    // entry opened, none for any other tag.
    static WebEntrance openAgreement(const QString &tag);

    QWidget *panel() const { return _panel; }
    ICommonText *linksText() const { return _links; }
    ICustomButton *agreeButton() const { return _agree; }
    ICustomButton *disagreeButton() const { return _disagree; }

private:
    QWidget *_panel = nullptr;
    ICommonText *_links = nullptr;
    ICustomButton *_agree = nullptr;
    ICustomButton *_disagree = nullptr;
};
