#pragma once
#include "bridge/channel/encodable_value.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What went wrong with a channel call: the native side's own error, no native side at all,
// bytes that are not a valid message, or a valid answer of the wrong kind for the caller.
struct ChannelError {
    enum class Kind { platform, missingImplementation, format, badAnswer };
    Kind kind = Kind::platform;
    QString code;
    QString message;
    EncodableValue details;

    static ChannelError format(const QString &message) { return {Kind::format, QString(), message, {}}; }
    static ChannelError badAnswer(const QString &message) { return {Kind::badAnswer, QString(), message, {}}; }
    QString toString() const;
};

// The outcome of a method call: a value, or an error.
struct MethodResult {
    EncodableValue value;
    std::optional<ChannelError> error;

    bool ok() const { return !error.has_value(); }
    static MethodResult success(EncodableValue v = {}) { return {std::move(v), std::nullopt}; }
    static MethodResult failure(ChannelError e) { return {{}, std::move(e)}; }
};

struct MethodCall {
    QString method;
    EncodableValue arguments;
};

// The standard message codec: one value, its type byte first, little-endian numbers, sizes in the
// variable-length form (below 254 one byte, then 254 + uint16, else 255 + uint32), and reals and
// typed lists padded to their element size from the start of the message.
class StandardMessageCodec {
public:
    static QByteArray encode(const EncodableValue &value);
    // A whole message must hold exactly one value; anything else is an error, never a crash.
    static std::optional<EncodableValue> decode(const QByteArray &message, QString *error = nullptr);

    // Appends to a message already begun (alignment counts from its first byte).
    static void writeValue(QByteArray &out, const EncodableValue &value);
    static void writeSize(QByteArray &out, uint32_t size);

    // Reads values one after another from a message.
    class Reader {
    public:
        explicit Reader(const QByteArray &message, qsizetype start = 0) : _data(message), _pos(start) {}
        std::optional<EncodableValue> readValue();
        bool atEnd() const { return _pos == _data.size(); }
        const QString &error() const { return _error; }

    private:
        std::optional<EncodableValue> readValue(int depth);
        std::optional<uint32_t> readSize();
        bool align(int alignment);
        bool take(qsizetype count, const char **bytes);
        bool fail(const QString &why);
        template <typename T>
        std::optional<std::vector<T>> readArray(int alignment);

        const QByteArray &_data;
        qsizetype _pos;
        QString _error;
    };
};

// The standard method codec over the message codec: a call is the method name then its arguments;
// a reply envelope is 0 + result, or 1 + code + message + details (+ an optional stack trace text).
class StandardMethodCodec {
public:
    static QByteArray encodeMethodCall(const MethodCall &call);
    static std::optional<MethodCall> decodeMethodCall(const QByteArray &message, QString *error = nullptr);
    static QByteArray encodeSuccessEnvelope(const EncodableValue &result);
    static QByteArray encodeErrorEnvelope(const QString &code, const std::optional<QString> &message = std::nullopt,
                                          const EncodableValue &details = {});
    // A malformed envelope gives a format error.
    static MethodResult decodeEnvelope(const QByteArray &envelope);
};
