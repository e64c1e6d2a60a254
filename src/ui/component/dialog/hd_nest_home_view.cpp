#include "ui/component/dialog/hd_nest_home_view.h"

#include "common/helper_center/helper.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"

#include <QPointer>
#include <QTimer>

namespace {
constexpr double kOpenDelaySeconds = 0.1;
}

HDNestHomeView::HDNestHomeView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDNestHomeView"));
    setAttribute(Qt::WA_TranslucentBackground);
    // After the first frame, then the short wait, so the panel is in place before the page slides in.
    QTimer::singleShot(0, this, [this] { Helper::delayed(this, [this] { openHostedPage(); }, kOpenDelaySeconds); });
}

void HDNestHomeView::registerRoute()
{
    IBuildPage::registerPage(QStringLiteral("/hd_nest_home"), [](const SendArguments &) { return new HDNestHomeView(); });
}

void HDNestHomeView::openHostedPage()
{
    // This view's route lives in the nested navigator; the dialog route around that navigator
    // carries the SendArguments the half-screen dialog was opened with.
    Route *own = Route::of(this);
    Navigator *nested = own ? own->navigator() : nullptr;
    Route *dialog = nested ? Route::of(nested) : nullptr;
    const SendArguments *arguments = dialog ? std::any_cast<SendArguments>(&dialog->settings().arguments) : nullptr;
    if (!arguments) {
        MineLogUtil::log(QStringLiteral("HDNestHomeView: 路由参数类型错误, 请检查"));
        return;
    }
    IRouter::jumpToNextPage(*arguments, NestNavID::goldenDivide);
}
