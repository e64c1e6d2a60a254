/*
 * Starts the native camera preview and follows its progress over a method channel. start() hooks
 * up the switch and the dispatcher, onPlatformViewCreated opens the channel, and initAiFreshView
 * asks the native side to begin. The native reply marks the camera ready and emits rebuild.
 */
#include "ui/pages/func_module/ai_fresh/ai_fresh_camera_state.h"

#include "common/utils/mine_log_util.h"
#include "ui/base/size_adapt.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_dispatcher.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"

#include <QPointer>

// The width before scaling is 240 * 640 / 480 = 320. Width and height are scaled separately, so
// the result need not stay exactly 4:3.
QSize AIFreshCameraViewState::cameraSize()
{
    return QSize(qRound(SizeAdapt::iw(240.0 * 640 / 480)), qRound(SizeAdapt::ih(240)));
}

AIFreshCameraViewState::AIFreshCameraViewState(QObject *parent) : QObject(parent), dispatcher(new AiFreshDispatcher(this)) {}

// Detaches the handler so native calls no longer arrive for this object; the channel is absent if
// no view was reported.
AIFreshCameraViewState::~AIFreshCameraViewState()
{
    if (dispatcher->channel)
        dispatcher->channel->setMethodCallHandler({});
}

void AIFreshCameraViewState::start()
{
    // Switching on restarts the camera; switching off is only logged here.
    if (AiFreshLogic *logic = dispatcher->aiFreshLogic)
        connect(&logic->isOpenAiFresh, &RxBase::changed, this, [this, logic] {
            const bool open = logic->isOpenAiFresh();
            MineLogUtil::log(QStringLiteral("AI电子秤的开关改变了，isOpen =") + (open ? QStringLiteral("true") : QStringLiteral("false")));
            if (open)
                initAiFreshView();
        });
    IToast::showLoading();
    dispatcher->cameraView = this;
    initAiFreshView();
}

void AIFreshCameraViewState::initAiFreshView()
{
    QPointer<AiFreshLogic> logic = dispatcher->aiFreshLogic;
    if (!logic)
        return;
    QPointer<AIFreshCameraViewState> self(this);
    // The answer may come after the dialog has closed, so both objects are checked again.
    logic->checkPermission([self, logic](bool granted) {
        if (!self || !logic || !granted)
            return;
        const bool open = logic->isOpenAiFresh();
        MineLogUtil::log(QStringLiteral("初始化AI一体称，isOpen =") + (open ? QStringLiteral("true") : QStringLiteral("false")));
        if (!open)
            return;
        // Not ready again until the native side sends onViewChanged.
        self->dispatcher->isCameraReady = false;
        if (self->dispatcher->channel)
            self->dispatcher->channel->invokeMethod(QStringLiteral("initAiFreshView"), [](const MethodResult &) {});
    });
}

// Each native view has its own channel: id 7 gives the prefix followed by "7".
void AIFreshCameraViewState::onPlatformViewCreated(int id)
{
    const QString name = AiFreshDispatcher::channelPrefix + QString::number(id);
    dispatcher->channel.emplace(name);
    MineLogUtil::log(QStringLiteral("初始化成功android预览页面， id: ") + QString::number(id));
    viewId = id;
    QPointer<AIFreshCameraViewState> self(this);
    dispatcher->channel->setMethodCallHandler([self](const MethodCall &call) {
        MineLogUtil::log(QStringLiteral("收到原生传回来的消息 Method call: ") + call.method);
        if (self && call.method == QLatin1String("onViewChanged")) {
            LoadingManager::dismiss();
            self->dispatcher->isCameraReady = true;
            emit self->rebuild();
        }
        // Other methods are acknowledged too, without any effect.
        return MethodResult::success();
    });
}
