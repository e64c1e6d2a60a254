/*
 * Plays the native end of a camera view's channel inside the program. Calls by method name are
 * answered from a candidate list and a feedback list shared by all instances, while each instance
 * has its own view id and channel. Readiness is announced after construction and again on
 * "initAiFreshView".
 */
#include "ui/pages/func_module/ai_fresh/ai_fresh_native_camera.h"

#include "bridge/channel/binary_messenger.h"
#include "bridge/channel/standard_codec.h"

#include <QPointer>
#include <QTimer>

namespace {
int g_freshNextViewId = 1;
QList<AIRecognizeResult> &freshCandidates()
{
    static QList<AIRecognizeResult> list;
    return list;
}
} // namespace

// Ids count up from 1 and are not reused, so the first channel is "sf_ai_fresh_camera_1" and a
// later view gets a different name.
AIFreshNativeCamera::AIFreshNativeCamera(QObject *parent) : QObject(parent), _viewId(g_freshNextViewId++)
{
    // The handler is registered with the host, not owned by this object, so it reaches the object
    // through a guarded pointer.
    QPointer<AIFreshNativeCamera> self(this);
    MethodChannel(channelName(), &ChannelHost::instance().nativeSide()).setMethodCallHandler([self](const MethodCall &call) {
        if (call.method == QLatin1String("initAiFreshView")) {
            if (self)
                self->tellReady();
            return MethodResult::success();
        }
        if (call.method == QLatin1String("recognize")) {
            Json list = Json::array();
            for (const AIRecognizeResult &r : freshCandidates())
                list.push_back(r.toJson());
            return MethodResult::success(QString::fromStdString(list.dump()));
        }
        if (call.method == QLatin1String("feedback")) {
            feedbacks().append(call.arguments.toJson());
            return MethodResult::success();
        }
        return MethodResult::failure(MethodChannel::missingImplementation(call.method, AiFreshDispatcher::channelPrefix));
    });
    tellReady();
}

// Clears the handler under the same name the constructor registered, so the host stops answering
// for this view.
AIFreshNativeCamera::~AIFreshNativeCamera() { ChannelHost::instance().nativeSide().setMessageHandler(channelName(), {}); }

QString AIFreshNativeCamera::channelName() const { return AiFreshDispatcher::channelPrefix + QString::number(_viewId); }

void AIFreshNativeCamera::setCandidates(const QList<AIRecognizeResult> &candidates) { freshCandidates() = candidates; }
QList<AIRecognizeResult> AIFreshNativeCamera::candidates() { return freshCandidates(); }

QList<Json> &AIFreshNativeCamera::feedbacks()
{
    static QList<Json> list;
    return list;
}

void AIFreshNativeCamera::tellReady()
{
    const QString name = channelName();
    // Queued for the event loop, so whoever constructs this object can still attach its own
    // handler in the same turn. With this as context, the call is dropped if the object is
    // destroyed first.
    QTimer::singleShot(0, this, [name] {
        MethodChannel(name, &ChannelHost::instance().nativeSide()).invokeMethod(QStringLiteral("onViewChanged"), [](const MethodResult &) {});
    });
}
