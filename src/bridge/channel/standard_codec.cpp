/*
 * Converts between EncodableValue trees and the bytes of the standard message codec and, built on
 * that, between method calls or result envelopes and bytes. Writing appends to one growing array:
 * a type byte, a size where the kind needs one, then the payload, with alignment counted from the
 * start of that array. Reading goes through a Reader that holds one position and the first error;
 * a failed step returns false or an empty optional, which its callers pass upward. Changes to the
 * layout must be made on the writing and the reading side together.
 */
#include "bridge/channel/standard_codec.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The first byte of each encoded value. True and false are types of their own, so a bool takes one
// byte and has no payload.
enum Type : uint8_t {
    tNull = 0,
    tTrue = 1,
    tFalse = 2,
    tInt32 = 3,
    tInt64 = 4,
    // 5 was a hexadecimal big integer; nothing sends it any more, so it reads as unknown.
    tFloat64 = 6,
    tString = 7,
    tUint8List = 8,
    tInt32List = 9,
    tInt64List = 10,
    tFloat64List = 11,
    tList = 12,
    tMap = 13,
    tFloat32List = 14,
};

// Nesting beyond this is refused rather than recursed into (a hostile message must not end the stack).
constexpr int maxDepth = 256;
// Limits the reservation made up front, not the number of entries: a list of 5000 items reserves
// room for 1024 and grows as the rest are read.
constexpr uint32_t kCodecMaxReserved = 1024;

// Writes the value's bytes in little-endian order on either kind of machine. A uint16_t of 300
// (0x012C) becomes 2C 01.
template <typename T>
void writeRaw(QByteArray &out, T v)
{
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        std::reverse(bytes, bytes + sizeof(T));
    out.append(bytes, sizeof(T));
}

// The counterpart of writeRaw. Copying byte by byte means the source address needs no alignment in
// memory; the alignment used by the format is relative to the message start only.
template <typename T>
T readRaw(const char *bytes)
{
    char copy[sizeof(T)];
    std::memcpy(copy, bytes, sizeof(T));
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        std::reverse(copy, copy + sizeof(T));
    T v;
    std::memcpy(&v, copy, sizeof(T));
    return v;
}

// Adds zeros until the size is a multiple of the alignment: at size 13 with alignment 8 the
// remainder is 5, so 3 zeros bring it to 16. Since the count starts at the beginning of the array,
// a value's bytes can depend on where it stands, and one encoded separately cannot simply be
// appended to another message.
void pad(QByteArray &out, int alignment)
{
    const qsizetype mod = out.size() % alignment;
    if (mod != 0)
        out.append(alignment - mod, '\0');
}

// The order is type, size, padding, items, and Reader::readArray expects the same. Three doubles
// at the start of a message take a type byte and a size byte, 6 zeros up to offset 8, then 24
// bytes, 32 in all. Single-byte items need no padding.
template <typename T>
void writeArray(QByteArray &out, uint8_t type, const std::vector<T> &items)
{
    out.append(char(type));
    StandardMessageCodec::writeSize(out, uint32_t(items.size()));
    if constexpr (sizeof(T) > 1)
        pad(out, sizeof(T));
    for (const T &item : items)
        writeRaw(out, item);
}

} // namespace

QString ChannelError::toString() const
{
    switch (kind) {
    case Kind::missingImplementation:
        return QStringLiteral("MissingPluginException(%1)").arg(message);
    case Kind::format:
        return QStringLiteral("FormatException(%1)").arg(message);
    case Kind::badAnswer:
        return QStringLiteral("TypeError(%1)").arg(message);
    case Kind::platform:
        break;
    }
    // This form of arg fills all three places in one pass, so a "%2" inside the code or the
    // message stays plain text.
    return QStringLiteral("PlatformException(%1, %2, %3)")
        .arg(code, message, QString::fromStdString(details.toJson().dump()));
}

// Uses 1, 3 or 5 bytes. The first byte is the size itself up to 253, while 254 and 255 announce a
// 16-bit or a 32-bit size. So 253 is FD, 254 is FE FE 00, and 70000 is FF 70 11 01 00.
void StandardMessageCodec::writeSize(QByteArray &out, uint32_t size)
{
    if (size < 254) {
        out.append(char(size));
    } else if (size <= 0xFFFF) {
        out.append(char(254));
        writeRaw(out, uint16_t(size));
    } else {
        out.append(char(255));
        writeRaw(out, size);
    }
}

// Picks the wire type from the exact alternative held, so the integer 5 takes 5 bytes as int32_t
// and 9 as int64_t. Lists and maps call back into this function for their entries and write into
// the same array, which keeps the alignment counted from one origin.
void StandardMessageCodec::writeValue(QByteArray &out, const EncodableValue &value)
{
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.append(char(tNull));
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(char(v ? tTrue : tFalse));
            } else if constexpr (std::is_same_v<T, int32_t>) {
                out.append(char(tInt32));
                writeRaw(out, v);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                out.append(char(tInt64));
                writeRaw(out, v);
            } else if constexpr (std::is_same_v<T, double>) {
                out.append(char(tFloat64));
                // Padding comes after the type byte. At the start of a message the type is at
                // offset 0, zeros fill 1 to 7 and the number starts at 8.
                pad(out, 8);
                writeRaw(out, v);
            } else if constexpr (std::is_same_v<T, QString>) {
                // The size written is that of the UTF-8 bytes, not of the QString: "é" is one
                // QChar but has size 2.
                const QByteArray utf8 = v.toUtf8();
                out.append(char(tString));
                writeSize(out, uint32_t(utf8.size()));
                out.append(utf8);
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                writeArray(out, tUint8List, v);
            } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                writeArray(out, tInt32List, v);
            } else if constexpr (std::is_same_v<T, std::vector<int64_t>>) {
                writeArray(out, tInt64List, v);
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                writeArray(out, tFloat64List, v);
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                writeArray(out, tFloat32List, v);
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out.append(char(tList));
                writeSize(out, uint32_t(v.size()));
                for (const auto &item : v)
                    writeValue(out, item);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                out.append(char(tMap));
                writeSize(out, uint32_t(v.size()));
                // Entries go out in the stored order, key before value, without sorting or merging
                // of equal keys.
                for (const auto &[key, item] : v) {
                    writeValue(out, key);
                    writeValue(out, item);
                }
            }
        },
        value.data());
}

QByteArray StandardMessageCodec::encode(const EncodableValue &value)
{
    QByteArray out;
    writeValue(out, value);
    return out;
}

// The message must hold exactly one value. An empty message fails as truncated instead of reading
// as null, and a good value followed by more bytes is discarded.
std::optional<EncodableValue> StandardMessageCodec::decode(const QByteArray &message, QString *error)
{
    Reader reader(message);
    auto value = reader.readValue();
    if (value && !reader.atEnd()) {
        value.reset();
        if (error)
            *error = QStringLiteral("Message corrupted: bytes after the value");
        return value;
    }
    if (!value && error)
        *error = reader.error();
    return value;
}

// Keeps the first failure only, since callers further up may report again for the same cause. It
// returns false so that a check can fail and return in one statement.
bool StandardMessageCodec::Reader::fail(const QString &why)
{
    if (_error.isEmpty())
        _error = QStringLiteral("Message corrupted: %1 at byte %2").arg(why).arg(_pos);
    return false;
}

bool StandardMessageCodec::Reader::take(qsizetype count, const char **bytes)
{
    // Comparing with what is left avoids adding count to _pos, which could overflow for a huge
    // count. On failure the position stays where it was.
    if (count < 0 || count > _data.size() - _pos)
        return fail(QStringLiteral("truncated"));
    *bytes = _data.constData() + _pos;
    _pos += count;
    return true;
}

// Mirrors pad: position 13 with alignment 8 skips 3 bytes. The skipped bytes may have any value,
// but they must be there.
bool StandardMessageCodec::Reader::align(int alignment)
{
    const qsizetype mod = _pos % alignment;
    if (mod == 0)
        return true;
    const char *skipped = nullptr;
    return take(alignment - mod, &skipped);
}

// Reads the three forms of writeSize. A small size in a longer form is accepted too: FE 05 00
// gives 5.
std::optional<uint32_t> StandardMessageCodec::Reader::readSize()
{
    const char *b = nullptr;
    if (!take(1, &b))
        return std::nullopt;
    const uint8_t first = uint8_t(*b);
    if (first < 254)
        return first;
    if (first == 254) {
        if (!take(2, &b))
            return std::nullopt;
        return readRaw<uint16_t>(b);
    }
    if (!take(4, &b))
        return std::nullopt;
    return readRaw<uint32_t>(b);
}

template <typename T>
std::optional<std::vector<T>> StandardMessageCodec::Reader::readArray(int alignment)
{
    const auto count = readSize();
    if (!count)
        return std::nullopt;
    // Padding is skipped even when the count is zero, because writeArray also pads empty arrays.
    if (alignment > 1 && !align(alignment))
        return std::nullopt;
    const char *b = nullptr;
    // The count is checked against what is left before anything is allocated.
    if (qsizetype(*count) > (_data.size() - _pos) / qsizetype(sizeof(T)) || !take(qsizetype(*count) * sizeof(T), &b)) {
        // When the division refused the count, take was not called and no error is recorded yet,
        // so this call is needed. For example, 20 bytes left hold 20 / 8 = 2 doubles, and a count
        // of 3 ends here.
        fail(QStringLiteral("truncated"));
        return std::nullopt;
    }
    std::vector<T> items(*count);
    for (uint32_t i = 0; i < *count; ++i)
        items[i] = readRaw<T>(b + i * sizeof(T));
    return items;
}

std::optional<EncodableValue> StandardMessageCodec::Reader::readValue()
{
    return readValue(0);
}

// Reads one value and, for lists and maps, its entries at depth + 1. The outermost value has depth
// 0, so depth 256 is still read and 257 is refused.
std::optional<EncodableValue> StandardMessageCodec::Reader::readValue(int depth)
{
    if (depth > maxDepth) {
        fail(QStringLiteral("nested too deeply"));
        return std::nullopt;
    }
    const char *b = nullptr;
    if (!take(1, &b))
        return std::nullopt;
    const uint8_t type = uint8_t(*b);
    switch (type) {
    case tNull:
        return EncodableValue();
    case tTrue:
        return EncodableValue(true);
    case tFalse:
        return EncodableValue(false);
    case tInt32:
        if (!take(4, &b))
            return std::nullopt;
        return EncodableValue(readRaw<int32_t>(b));
    case tInt64:
        if (!take(8, &b))
            return std::nullopt;
        return EncodableValue(readRaw<int64_t>(b));
    case tFloat64:
        if (!align(8) || !take(8, &b))
            return std::nullopt;
        return EncodableValue(readRaw<double>(b));
    case tString: {
        const auto size = readSize();
        if (!size || !take(qsizetype(*size), &b))
            return std::nullopt;
        // Stateless makes a character cut off at the end of the bytes an error, where a stateful
        // decoder would wait for more input. The conversion happens on assignment to the QString,
        // so hasError has to be asked after it.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(QByteArrayView(b, qsizetype(*size)));
        if (utf8.hasError()) {
            fail(QStringLiteral("text is not UTF-8"));
            return std::nullopt;
        }
        return EncodableValue(text);
    }
    case tUint8List:
        if (auto v = readArray<uint8_t>(1))
            return EncodableValue(std::move(*v));
        return std::nullopt;
    case tInt32List:
        if (auto v = readArray<int32_t>(4))
            return EncodableValue(std::move(*v));
        return std::nullopt;
    case tInt64List:
        if (auto v = readArray<int64_t>(8))
            return EncodableValue(std::move(*v));
        return std::nullopt;
    case tFloat64List:
        if (auto v = readArray<double>(8))
            return EncodableValue(std::move(*v));
        return std::nullopt;
    case tFloat32List:
        if (auto v = readArray<float>(4))
            return EncodableValue(std::move(*v));
        return std::nullopt;
    case tList:
    case tMap: {
        const auto count = readSize();
        if (!count)
            return std::nullopt;
        // Every entry takes at least one byte per value.
        const qsizetype perEntry = type == tMap ? 2 : 1;
        // A map that claims 10 entries with 15 bytes left is refused at once, since 15 / 2 allows
        // 7.
        if (qsizetype(*count) > (_data.size() - _pos) / perEntry) {
            fail(QStringLiteral("truncated"));
            return std::nullopt;
        }
        // Reserved only up to a small number: each level of a nested message may claim the whole
        // rest of it, and reserving every claim would take gigabytes for a megabyte of bytes.
        const uint32_t reserved = std::min<uint32_t>(*count, kCodecMaxReserved);
        if (type == tList) {
            EncodableList list;
            list.reserve(reserved);
            for (uint32_t i = 0; i < *count; ++i) {
                auto item = readValue(depth + 1);
                if (!item)
                    return std::nullopt;
                list.push_back(std::move(*item));
            }
            return EncodableValue(std::move(list));
        }
        // Keys may be of any kind, and repeated keys are kept as separate entries in the order
        // they came.
        EncodableMap map;
        map.reserve(reserved);
        for (uint32_t i = 0; i < *count; ++i) {
            auto key = readValue(depth + 1);
            if (!key)
                return std::nullopt;
            auto item = readValue(depth + 1);
            if (!item)
                return std::nullopt;
            map.emplace_back(std::move(*key), std::move(*item));
        }
        return EncodableValue(std::move(map));
    }
    default:
        // Steps back over the type byte so that the error names its own offset, not the one after
        // it.
        --_pos;
        fail(QStringLiteral("unknown type %1").arg(type));
        return std::nullopt;
    }
}

// The two values follow each other without a count or separator. A call without arguments still
// carries a null value, which decodeMethodCall expects to find.
QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    QByteArray out;
    StandardMessageCodec::writeValue(out, EncodableValue(call.method));
    StandardMessageCodec::writeValue(out, call.arguments);
    return out;
}

std::optional<MethodCall> StandardMethodCodec::decodeMethodCall(const QByteArray &message, QString *error)
{
    StandardMessageCodec::Reader reader(message);
    auto method = reader.readValue();
    std::optional<EncodableValue> arguments;
    if (method)
        arguments = reader.readValue();
    // A failed read leaves its reason in the reader, so an empty text here means that both values
    // were read. The last line depends on this, and on the check for a text name, when it
    // dereferences them.
    QString why = reader.error();
    if (why.isEmpty() && method && !method->is<QString>())
        why = QStringLiteral("Invalid method call: the method name is not a text");
    if (why.isEmpty() && !reader.atEnd())
        why = QStringLiteral("Invalid method call: bytes after the arguments");
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    return MethodCall{*method->get<QString>(), std::move(*arguments)};
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue &result)
{
    // The status byte is in the array before the value is written, so it counts for alignment. A
    // double result has its type at offset 1, zeros from 2 to 7 and the number at 8.
    QByteArray out(1, '\0');
    StandardMessageCodec::writeValue(out, result);
    return out;
}

// Writes status 1, then code, message and details in the order decodeEnvelope reads them. An
// absent message is written as null, which differs on the wire from an empty text.
QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString &code, const std::optional<QString> &message,
                                                    const EncodableValue &details)
{
    QByteArray out(1, '\1');
    StandardMessageCodec::writeValue(out, EncodableValue(code));
    StandardMessageCodec::writeValue(out, message ? EncodableValue(*message) : EncodableValue());
    StandardMessageCodec::writeValue(out, details);
    return out;
}

// Bad input is not thrown but comes back as a failure of the format kind, while an error sent by
// the other side has the platform kind. Callers tell the two apart by that.
MethodResult StandardMethodCodec::decodeEnvelope(const QByteArray &envelope)
{
    if (envelope.isEmpty())
        return MethodResult::failure(ChannelError::format(QStringLiteral("Expected envelope, got nothing")));
    // Reading starts at offset 1 of the whole envelope. Cutting the status byte off first would
    // shift each aligned number by one.
    StandardMessageCodec::Reader reader(envelope, 1);
    if (envelope.at(0) == 0) {
        auto result = reader.readValue();
        if (!result)
            return MethodResult::failure(ChannelError::format(reader.error()));
        if (!reader.atEnd())
            return MethodResult::failure(ChannelError::format(QStringLiteral("Invalid envelope")));
        return MethodResult::success(std::move(*result));
    }
    if (envelope.at(0) == 1) {
        // Each read runs only if the one before succeeded. If details is set, so are code and
        // message; if not, the reader holds the reason.
        auto code = reader.readValue();
        auto message = code ? reader.readValue() : std::nullopt;
        auto details = message ? reader.readValue() : std::nullopt;
        if (!details)
            return MethodResult::failure(ChannelError::format(reader.error()));
        if (!reader.atEnd()) {
            // A trailing stack trace, when the native side sends one, must be a text.
            auto trace = reader.readValue();
            if (!trace || !(trace->is<QString>() || trace->isNull()) || !reader.atEnd())
                return MethodResult::failure(ChannelError::format(QStringLiteral("Invalid envelope")));
        }
        // The kinds are checked before the texts are fetched, because get returns a null pointer
        // for another kind. A null message is allowed and ends up as an empty QString.
        if (!code->is<QString>() || !(message->isNull() || message->is<QString>()))
            return MethodResult::failure(ChannelError::format(QStringLiteral("Invalid envelope")));
        const auto *text = message->get<QString>();
        return MethodResult::failure(
            ChannelError{ChannelError::Kind::platform, *code->get<QString>(), text ? *text : QString(), *details});
    }
    return MethodResult::failure(ChannelError::format(QStringLiteral("Invalid envelope")));
}
