/*
 * Asks a recogniser for candidates over a method channel and sends the clerk's final choice back
 * on it. A recognition passes a chain of gates (switch, channel, camera view, permission, camera
 * ready) before the call goes out. A closed gate answers an empty list through done, while an
 * unusable reply goes to failed. The code here only reads channel, cameraView and isCameraReady,
 * so they must be set before a recognition can get through.
 */
#include "ui/pages/func_module/ai_fresh/ai_fresh_dispatcher.h"

#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di_aside.h"
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"

#include <QElapsedTimer>
#include <memory>

AIRecognizeResult AIRecognizeResult::fromJson(const Json &json)
{
    AIRecognizeResult r;
    // The key is tested first because indexing a const object needs the key to exist; a missing
    // one is handed on as a null Json.
    r.code = Check::checkStringValue(json.contains("code") ? json["code"] : Json());
    r.score = Check::checkDoubleValue(json.contains("score") ? json["score"] : Json());
    return r;
}

Json AIRecognizeResult::toJson() const { return Json{{"code", code.toStdString()}, {"score", score}}; }

Json AIFreshFeedbackProduct::toJson() const
{
    return Json{{"code", code.toStdString()}, {"name", name.toStdString()}, {"pluNo", pluNo}, {"price", price}, {"weight", weight}};
}

AiFreshDispatcher::AiFreshDispatcher(QObject *parent) : QObject(parent)
{
    // A switch of its own, the registered one from now on; one registered before stays alive with
    // whoever holds it (the settings page) and goes with its own route.
    auto *own = new AiFreshLogic();
    // The pointer is taken from what replace returns, so a switch that was not accepted is deleted
    // below instead of leaking.
    aiFreshLogic = DIAside::replace<AiFreshLogic>(own);
    if (aiFreshLogic != own)
        delete own;
}

// Its switch goes with it; the container forgets it, so nobody finds a deleted one.
AiFreshDispatcher::~AiFreshDispatcher() { DIAside::end(aiFreshLogic); }

void AiFreshDispatcher::recognize(std::function<void(const Results &)> done, std::function<void(const QString &)> failed)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    MineLogUtil::log(QStringLiteral("识别开始 "));
    auto answerNone = [done](const QString &why) {
        MineLogUtil::log(QStringLiteral("无法识别：") + why);
        if (done)
            done({});
    };
    if (!aiFreshLogic || !aiFreshLogic->isOpenAiFresh())
        return answerNone(QStringLiteral("开关未开启"));
    if (!channel)
        return answerNone(QStringLiteral("没有channel"));
    if (cameraView.isNull()) // unlike a test of the pointer, isNull() needs no camera state's class
        return answerNone(QStringLiteral("没有摄像头页面"));
    // Permission may be answered after this object is gone; in that case neither done nor failed
    // is called.
    QPointer<AiFreshDispatcher> self(this);
    aiFreshLogic->checkPermission([self, clock, done, failed, answerNone](bool granted) {
        if (!self)
            return;
        if (!granted)
            return answerNone(QStringLiteral("没有权限"));
        if (!self->isCameraReady())
            return answerNone(QStringLiteral("摄像头未就绪"));
        // Tested a second time, since the channel may have been reset while the permission request
        // was pending.
        if (!self->channel)
            return answerNone(QStringLiteral("没有channel"));
        // The reply handler keeps copies of the callbacks and the clock but does not check this
        // object, so a caller must guard whatever its callbacks touch.
        self->channel->invokeMethod(QStringLiteral("recognize"), [clock, done, failed](const MethodResult &result) {
            auto fail = [failed](const QString &why) {
                MineLogUtil::log(QStringLiteral("识别失败 ") + why);
                if (failed)
                    failed(why);
            };
            if (!result.ok())
                return fail(result.error->toString());
            const QString *text = result.value.get<QString>();
            MineLogUtil::log(QStringLiteral("识别结果 result=") + (text ? *text : QStringLiteral("null")) + QStringLiteral(" ，耗时 ：")
                             + QString::number(clock->elapsed()) + QStringLiteral(" ms}"));
            if (!text)
                return fail(QStringLiteral("recognize answered without a text"));
            // Text that does not parse becomes a null Json, which the list test below rejects like
            // any other non-list.
            const Json list = parseJson(*text).value_or(Json());
            if (!list.is_array())
                return fail(QStringLiteral("recognize answered without a JSON list"));
            Results results;
            for (const Json &item : list) {
                // One bad item fails the whole reply: the candidates collected so far are dropped,
                // and done is not called.
                if (!item.is_object())
                    return fail(QStringLiteral("recognize answered a list item that is not a map"));
                results.append(AIRecognizeResult::fromJson(item));
            }
            MineLogUtil::log(QStringLiteral("收到原生识别结果 result=") + QString::fromStdString(list.dump()));
            if (done)
                done(results);
        });
    });
}

void AiFreshDispatcher::feedback(const AIFreshFeedbackProduct &product)
{
    if (!channel)
        return;
    channel->invokeMethod(QStringLiteral("feedback"), EncodableValue::fromJson(product.toJson()), [](const MethodResult &) {});
}
