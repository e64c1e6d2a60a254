/*
 * Carries method calls and event streams over a binary messenger, using the standard method codec
 * for the bytes. An outgoing call is encoded and sent under the channel's name, and its reply is
 * decoded into a MethodResult for the callback; an incoming call is decoded, given to the
 * registered handler, and the result encoded as the reply. In both directions an absent reply,
 * which is not the same as an empty one, means that the method is not implemented. An event stream
 * uses the same parts: a message handler for the events, plus ordinary "listen" and "cancel" calls
 * under the same name.
 */
#include "bridge/channel/method_channel.h"

#include "bridge/channel/uncaught_channel_error.h"

MethodChannel::MethodChannel(QString name, BinaryMessenger *messenger)
    : _name(std::move(name)), _messenger(messenger ? messenger : &ChannelHost::instance().programSide())
{
}

ChannelError MethodChannel::missingImplementation(const QString &method, const QString &channel)
{
    return {ChannelError::Kind::missingImplementation, QString(),
            QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel),
            {}};
}

void MethodChannel::invokeMethod(const QString &method, const EncodableValue &arguments, ResultCallback done) const
{
    // The closure holds its own copies of the two names, so the reply may come after this object
    // is gone. EventChannel relies on that when it calls through a temporary MethodChannel.
    _messenger->send(_name, StandardMethodCodec::encodeMethodCall({method, arguments}),
                     [method, channel = _name, done = std::move(done)](const std::optional<QByteArray> &reply) {
                         if (!done)
                             return;
                         // Only an absent reply becomes the missing-implementation error. A reply
                         // that is present but empty goes to decodeEnvelope, which makes a format
                         // error of it.
                         if (!reply)
                             done(MethodResult::failure(missingImplementation(method, channel)));
                         else
                             done(StandardMethodCodec::decodeEnvelope(*reply));
                     });
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    // This has to be tested before wrapping: the lambda below would count as a handler even around
    // an empty function, and calling that throws.
    if (!handler) {
        _messenger->setMessageHandler(_name, {});
        return;
    }
    _messenger->setMessageHandler(
        _name, [handler = std::move(handler), channel = _name](const QByteArray &message, const BinaryReply &reply) {
            QString why;
            const auto call = StandardMethodCodec::decodeMethodCall(message, &why);
            if (!call) {
                // A call we cannot read gets an error answer rather than silence.
                reply(StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("error"), why));
                return;
            }
            // The handler answers by its return value, so the reply goes out before this lambda
            // ends.
            const MethodResult result = handler(*call);
            if (result.ok())
                reply(StandardMethodCodec::encodeSuccessEnvelope(result.value));
            else if (result.error->kind == ChannelError::Kind::missingImplementation)
                reply(std::nullopt);
            else
                reply(StandardMethodCodec::encodeErrorEnvelope(
                    result.error->code.isEmpty() ? QStringLiteral("error") : result.error->code,
                    result.error->message, result.error->details));
        });
}

EventChannel::EventChannel(QString name, BinaryMessenger *messenger)
    : _name(std::move(name)), _messenger(messenger ? messenger : &ChannelHost::instance().programSide())
{
}

void EventChannel::listen(EventCallback onEvent, ErrorCallback onError, std::function<void()> onDone,
                          const EncodableValue &arguments)
{
    // The event handler is in place before "listen" is sent, so events that the native side sends
    // while it handles that call find their callbacks.
    _messenger->setMessageHandler(
        _name, [name = _name, onEvent = std::move(onEvent), onError = std::move(onError),
                onDone = std::move(onDone)](const QByteArray &message, const BinaryReply &reply) {
            // The message is acknowledged before the callbacks run, so the sender's answer does
            // not depend on what they do.
            reply(std::nullopt);
            // The end of the stream must be recognised before decoding, because decodeEnvelope
            // treats empty input as a format error.
            if (message.isEmpty()) {
                if (onDone)
                    onDone();
                return;
            }
            const MethodResult decoded = StandardMethodCodec::decodeEnvelope(message);
            if (decoded.ok()) {
                if (onEvent)
                    onEvent(decoded.value);
            } else if (decoded.error->kind == ChannelError::Kind::platform) {
                if (onError)
                    onError(*decoded.error);
            } else {
                UncaughtChannelError::report(QStringLiteral("event on channel ") + name, *decoded.error);
            }
        });
    MethodChannel(_name, _messenger).invokeMethod(QStringLiteral("listen"), arguments, [name = _name](const MethodResult &r) {
        if (!r.ok())
            UncaughtChannelError::report(QStringLiteral("while activating platform stream on channel ") + name, *r.error);
    });
}

void EventChannel::cancel(const EncodableValue &arguments)
{
    // Callbacks are dropped before "cancel" is sent, so events still arriving during that call do
    // not reach them. Cancelling does not run onDone.
    _messenger->setMessageHandler(_name, {});
    MethodChannel(_name, _messenger).invokeMethod(QStringLiteral("cancel"), arguments, [name = _name](const MethodResult &r) {
        if (!r.ok())
            UncaughtChannelError::report(QStringLiteral("while de-activating platform stream on channel ") + name,
                                         *r.error);
    });
}
