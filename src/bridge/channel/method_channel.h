#pragma once
#include "bridge/channel/binary_messenger.h"
#include "bridge/channel/standard_codec.h"

#include <QString>
#include <functional>

// A named channel of method calls with the standard method codec.
class MethodChannel {
public:
    using ResultCallback = std::function<void(const MethodResult &result)>;
    // Answers one incoming call; a missing-implementation error answers "not handled here".
    using MethodCallHandler = std::function<MethodResult(const MethodCall &call)>;

    // Without a messenger the channel uses the program's end of the channel host.
    explicit MethodChannel(QString name, BinaryMessenger *messenger = nullptr);

    const QString &name() const { return _name; }

    // The callback runs later on the UI thread, exactly once. With no native side it gets the
    // missing-implementation error.
    void invokeMethod(const QString &method, const EncodableValue &arguments, ResultCallback done) const;
    void invokeMethod(const QString &method, ResultCallback done) const { invokeMethod(method, {}, std::move(done)); }

    // Empty removes the handler.
    void setMethodCallHandler(MethodCallHandler handler) const;

    static ChannelError missingImplementation(const QString &method, const QString &channel);

private:
    QString _name;
    BinaryMessenger *_messenger;
};

// A named stream of events from the native side: "listen" / "cancel" calls over the method codec,
// then each message on the channel is a success envelope (an event), an error envelope (an error)
// or empty (the end of the stream).
class EventChannel {
public:
    using EventCallback = std::function<void(const EncodableValue &event)>;
    using ErrorCallback = std::function<void(const ChannelError &error)>;

    explicit EventChannel(QString name, BinaryMessenger *messenger = nullptr);

    // One subscription per channel at a time; listening again replaces the callbacks.
    // A listen call that fails is not an event error: it goes to UncaughtChannelError.
    void listen(EventCallback onEvent, ErrorCallback onError = {}, std::function<void()> onDone = {},
                const EncodableValue &arguments = {});
    void cancel(const EncodableValue &arguments = {});

    const QString &name() const { return _name; }

private:
    QString _name;
    BinaryMessenger *_messenger;
};
