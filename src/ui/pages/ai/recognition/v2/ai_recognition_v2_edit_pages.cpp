/*
 * Connects the recognition to the real interface. One function fills a set of ports with callbacks
 * that forward to the toast, the delay helper, the file picker and the router; the other registers
 * two routes whose factories make a page with those ports.
 */
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_edit_pages.h"

#include "common/helper_center/helper.h"
#include "router/i_build_page.h"
#include "router/i_router_observer.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_edit_v2_page.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_result_v2_page.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"

AIBillPorts aiBillScreenPorts()
{
    AIBillPorts h;
    h.showProgress = [](double fraction, std::function<void()> onAnimationEnd) {
        IToast::showProgressLoading(fraction, std::move(onAnimationEnd));
    };
    // The step itself checks its owner (AIBillPorts::delayed).
    h.schedule = [](double seconds, std::function<void()> step) { Helper::delayed(CallContext::none(), std::move(step), seconds); };
    h.pickImages = [] { return IPhotoPicker::openFiles(QStringLiteral("图片 (*.jpg *.png *.jpeg)")); };
    // Opens on the main nested navigator and passes on the router's result, with popCallback
    // handed over for the return.
    h.openPage = [](const SendArguments &arguments, IRouter::PopCallback popCallback) {
        return IRouter::jumpToNextPage(arguments, NestNavID::appMain, std::move(popCallback));
    };
    h.popUntil = [](const PopArguments &arguments) { IRouter::popUntil(arguments); };
    h.pop = [] { IRouter::pop(); };
    h.popAndPushNamed = [](const SendArguments &arguments) { IRouter::popAndPushNamed(arguments); };
    // Asks the observer at the moment of the call, so the answer follows the current navigation
    // rather than the time the ports were made.
    h.isPurEditOpen = [] { return routerObserver().isPurEditOpen; };
    return h;
}

void registerAiRecognitionV2EditPages(AIBillPorts ports)
{
    // Both factories capture ports by value, since they run long after this function's parameter
    // is gone.
    IBuildPage::registerPage(QStringLiteral("/ai_recognition_edit_v2"),
                             [ports](const SendArguments &arguments) { return new HDAIRecognitionEditV2Page(ports, arguments); });
    IBuildPage::registerPage(QStringLiteral("/ai_recognition_result_v2"),
                             [ports](const SendArguments &arguments) { return new AIRecognitionResultV2Page(ports, arguments); });
}
