#include "platform/deskbridge_client.h"

namespace {
const MethodChannel &channel()
{
    static const MethodChannel c(Deskbridge::channelName);
    return c;
}
} // namespace

void Deskbridge::isTouchScreenSupported(std::function<void(bool)> done)
{
    channel().invokeMethod(QStringLiteral("isTouchScreenSupported"), [done = std::move(done)](const MethodResult &r) {
        const bool *answer = r.ok() ? r.value.get<bool>() : nullptr;
        if (done)
            done(answer && *answer);
    });
}

void Deskbridge::hideKeyboard(Done done)
{
    channel().invokeMethod(QStringLiteral("hideKeyboard"), std::move(done));
}

void Deskbridge::disableKeyboard(Done done)
{
    channel().invokeMethod(QStringLiteral("disableKeyboard"), std::move(done));
}

void Deskbridge::getInputMode(Done done)
{
    channel().invokeMethod(QStringLiteral("getInputMode"), [done = std::move(done)](const MethodResult &r) {
        if (!done)
            return;
        if (r.ok() && !r.value.toInteger()) {
            done(MethodResult::failure(ChannelError::badAnswer(QStringLiteral("getInputMode answered without a mode"))));
            return;
        }
        done(r);
    });
}

void Deskbridge::changeInputMode(Done done)
{
    channel().invokeMethod(QStringLiteral("changeInputMode"), std::move(done));
}

void Deskbridge::restoreKeyboard(Done done)
{
    channel().invokeMethod(QStringLiteral("restoreKeyboard"), std::move(done));
}
