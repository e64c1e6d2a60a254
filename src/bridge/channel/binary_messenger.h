#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The reply to one message; no value means nobody on the other side handled it.
using BinaryReply = std::function<void(const std::optional<QByteArray> &reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray &message, const BinaryReply &reply)>;

// Carries channel messages to the other side. Replies always arrive later on the UI thread.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    virtual void send(const QString &channel, const QByteArray &message, BinaryReply reply = {}) = 0;
    // An empty handler removes the channel's handler.
    virtual void setMessageHandler(const QString &channel, BinaryMessageHandler handler) = 0;
};

// The in-process host of the named channels: one end for the program, one for the native sides
// (the desktop plug-in registers its handlers on the native end). A message to a channel that the
// other end does not handle is answered with no value.
class ChannelHost : public QObject {
public:
    static ChannelHost &instance();

    BinaryMessenger &programSide() { return _program; }
    BinaryMessenger &nativeSide() { return _native; }
    bool hasNativeHandler(const QString &channel) const { return _native.handlers.contains(channel); }

private:
    class End : public BinaryMessenger {
    public:
        End(ChannelHost *host) : host(host) {}
        void send(const QString &channel, const QByteArray &message, BinaryReply reply) override;
        void setMessageHandler(const QString &channel, BinaryMessageHandler handler) override;

        ChannelHost *host;
        End *peer = nullptr;
        QHash<QString, BinaryMessageHandler> handlers;
    };

    ChannelHost();
    End _program{this};
    End _native{this};
};
