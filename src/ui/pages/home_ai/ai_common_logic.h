#pragma once
// The AI tools of the home tab: the six entries, the chat suggestions, the poster types and how
// each AI function opens.
#include "api_center/net/back_code.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/mainstay/i_menu.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/home_ai/ai_home_ports.h"
#include "ui/pages/home_ai/poster_type.h"

#include <QList>
#include <functional>
#include <optional>

class AiCommonLogic : public BaseController {
    Q_OBJECT
public:
    explicit AiCommonLogic(AiHomePorts ports);

    IMenu activityMenu;
    IMenu posterMenu;
    IMenu shareMenu;
    IMenu purMenu;
    IMenu reportMenu;
    IMenu productDiscMenu;

    Rx<bool> showBeginner{false};
    QList<Json> posterTypes;
    Rx<PosterType> selectedPosterType;
    std::function<void()> gotoPosterCallback;

    void viewWillAppear() override;
    void viewDidAppear() override;

    using PosterCompletion = std::function<void(BackCode code, const QList<Json> &posterTypes)>;
    void loadPosterImageType(PosterCompletion completion = {}, bool showLoading = false);
    void toOpenAIWebView(MenuMark mark, const std::optional<UrlOtherKV> &otherKV = std::nullopt, const QString &title = QString());
    void toSendGrowingIOBuryPoint(MenuMark mark) const;
    // The phone grid's entries, by right and by whether AI is usable.
    QList<IMenu> aiMenus() const;
    // All six, in the desktop's order.
    QList<IMenu> allMenus() const;
    void sendGotoPosterOnTap();
    // What the AI home was handed at its registration; its pages' own steps use it too.
    const AiHomePorts &ports() const { return _ports; }
    static QStringList bullets1();

    // Told to the guide's listeners under the update id "task".
    void rebuildTask() { emit taskChanged(); }

signals:
    void taskChanged();

private:
    void _toActivity(WebEntrance entrance);
    PosterType _defPosterType() const;
    AiHomePorts _ports;
};
