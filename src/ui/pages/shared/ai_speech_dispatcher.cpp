/*
 * Moves the speech token one way: the cloud's reply is written to AIStorage, and the bridge's
 * voiceToken source reads it there on each call, so a renewed token is picked up without
 * installing the sources again.
 */
#include "ui/pages/shared/ai_speech_dispatcher.h"

#include "api_center/api/ai_bill_api.h"
#include "bridge/common_bridge_center.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/bill_storage.h"

void AISpeechDispatcher::loadVoiceTransToken(std::function<void()> finishCallBack) const
{
    AIBillApi::getAiSpeechTransToken(
        ApiContext::none(), [](BackCode, const QString &msg) { MineLogUtil::log(QStringLiteral("语音token获取失败 ") + msg); },
        [finishCallBack = std::move(finishCallBack)](BackCode, const QString &, const Json &result) {
            const QString token = result.is_object() && result.contains("token") ? Check::checkStringValue(result["token"]) : QString();
            // One token serves every account on the machine; an empty one keeps the stored one.
            if (!token.isEmpty())
                AIStorage::saveVoiceToken(token);
            if (finishCallBack)
                finishCallBack();
        });
}

void AISpeechDispatcher::installBridgeSources()
{
    BridgeSources &sources = CommonBridgeCenter::sources();
    sources.voiceToken = [] { return AIStorage::getVoiceToken(); };
    // The temporary dispatcher may end before the reply comes: the request holds the moved
    // callback and nothing of the object.
    sources.reloadVoiceToken = [](std::function<void()> finished) { AISpeechDispatcher().loadVoiceTransToken(std::move(finished)); };
}
