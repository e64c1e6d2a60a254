/*
 * Links two in-process ends as each other's peer: a message sent from one goes to the handler the
 * other holds for that channel, and its reply comes back through the same host object's event
 * queue.
 */
#include "bridge/channel/binary_messenger.h"

#include <QCoreApplication>
#include <memory>

ChannelHost &ChannelHost::instance()
{
    static ChannelHost host;
    return host;
}

ChannelHost::ChannelHost()
{
    _program.peer = &_native;
    _native.peer = &_program;
}

void ChannelHost::End::send(const QString &channel, const QByteArray &message, BinaryReply reply)
{
    // Both the delivery and the answer are later UI-thread tasks, as with a real host runner.
    End *target = peer;
    QMetaObject::invokeMethod(
        host,
        [target, host = host, channel, message, reply = std::move(reply)]() {
            // Shared, because a handler may copy the answer function and call it later; the copies
            // must see one flag.
            auto answered = std::make_shared<bool>(false);
            auto answer = [host, reply, answered](const std::optional<QByteArray> &bytes) {
                if (*answered)
                    return; // a second answer to one message is dropped
                *answered = true;
                if (reply)
                    QMetaObject::invokeMethod(host, [reply, bytes]() { reply(bytes); }, Qt::QueuedConnection);
            };
            // Looked up at delivery, so a handler set after the send still gets the message; the
            // copy outlives its own removal.
            const auto handler = target->handlers.value(channel);
            if (handler)
                handler(message, answer);
            else
                answer(std::nullopt);
        },
        Qt::QueuedConnection);
}

void ChannelHost::End::setMessageHandler(const QString &channel, BinaryMessageHandler handler)
{
    if (handler)
        handlers.insert(channel, std::move(handler));
    else
        handlers.remove(channel);
}
