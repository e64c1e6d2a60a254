/*
 * Writes and reads binary messages made of tagged values: one type byte, then the payload, with
 * sizes in a short variable form. Encoding appends to one growing buffer through writeValue.
 * Decoding runs a Reader over borrowed bytes, and a failed step ends the whole decode with the
 * first reason found. Method calls are two values in a row; envelopes put a status byte before
 * their values. Padding is counted from the first byte of the message on both sides, so writer and
 * reader must agree on where that is.
 */
#include "message_codec.h"

#include <cstring>

namespace deskbridge::codec {
namespace {

// These numbers are the type bytes on the wire, so changing one breaks the exchange with the other
// side. 5 has no entry and is refused as an unknown type.
enum Type : uint8_t {
    tNull = 0,
    tTrue = 1,
    tFalse = 2,
    tInt32 = 3,
    tInt64 = 4,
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

// A hostile message must not end the stack.
constexpr int maxDepth = 256;

template <typename T>
void putLittleEndian(Bytes &out, T v)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    // Both targets of the plug-in are little-endian; the check keeps that honest.
    static_assert(sizeof(T) == 1 || __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void writeSize(Bytes &out, uint32_t size)
{
    // Sizes up to 253 fit the first byte itself; 254 and 255 are markers for a 16-bit or 32-bit
    // size after it. So 253 is the single byte 253, 300 is 254, 0x2C, 0x01, and 65536 is 255, 0,
    // 0, 1, 0.
    if (size < 254) {
        out.push_back(uint8_t(size));
    } else if (size <= 0xFFFF) {
        out.push_back(254);
        putLittleEndian(out, uint16_t(size));
    } else {
        out.push_back(255);
        putLittleEndian(out, size);
    }
}

bool isUtf8(const uint8_t *s, size_t n)
{
    size_t i = 0;
    while (i < n) {
        const uint8_t c = s[i];
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its continuation bytes must all lie within n. With two bytes left and
        // extra at 2 the sequence is cut short and refused before s[i + k] is read.
        if (n - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Smallest code point allowed for each number of continuation bytes, which rejects
        // overlong forms: C0 80 decodes to 0, below 0x80. Surrogates (ED A0 80 is 0xD800) and
        // values above 0x10FFFF are refused as well.
        static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// A cursor over bytes it does not own, so the buffer must outlive it. _pos never passes _size as
// long as the start does not; the subtractions below depend on that.
class Reader {
public:
    // A start other than 0 skips leading bytes but does not shift the origin, so alignment still
    // counts from data[0].
    Reader(const uint8_t *data, size_t size, size_t start = 0) : _data(data), _size(size), _pos(start) {}

    std::optional<Value> read() { return read(0); }
    bool atEnd() const { return _pos == _size; }
    const std::string &error() const { return _error; }

private:
    // Returns false so that callers can fail and return in one statement. Only the first reason is
    // kept, with the position at that moment.
    bool fail(const char *why)
    {
        if (_error.empty())
            _error = std::string("Message corrupted: ") + why + " at byte " + std::to_string(_pos);
        return false;
    }

    bool take(size_t count, const uint8_t **bytes)
    {
        // Compares with what is left rather than adding to _pos, as a huge count could wrap the
        // sum.
        if (count > _size - _pos)
            return fail("truncated");
        *bytes = _data + _pos;
        _pos += count;
        return true;
    }

    bool align(size_t alignment)
    {
        // At position 9 with alignment 8, mod is 1 and 7 bytes are skipped to reach 16. The
        // padding must be present, but its content is not checked.
        const size_t mod = _pos % alignment;
        const uint8_t *skipped = nullptr;
        return mod == 0 || take(alignment - mod, &skipped);
    }

    template <typename T>
    bool fixed(T *v)
    {
        const uint8_t *b = nullptr;
        if (!take(sizeof(T), &b))
            return false;
        // Copied rather than cast, since the bytes need not be aligned for T in memory.
        std::memcpy(v, b, sizeof(T));
        return true;
    }

    bool size(uint32_t *n)
    {
        uint8_t first = 0;
        if (!fixed(&first))
            return false;
        if (first < 254) {
            *n = first;
            return true;
        }
        if (first == 254) {
            uint16_t s = 0;
            if (!fixed(&s))
                return false;
            *n = s;
            return true;
        }
        // The marker 255: n is 32 bits wide, so this reads the four bytes of the size.
        return fixed(n);
    }

    bool array(size_t elementSize)
    {
        uint32_t count = 0;
        // Padding sits between the count and the elements, and is required even when the count is
        // 0.
        if (!size(&count) || (elementSize > 1 && !align(elementSize)))
            return false;
        // Dividing avoids an overflow in count times elementSize: with 36 bytes left, 8-byte
        // elements allow at most 4, so a count of 5 fails.
        if (count > (_size - _pos) / elementSize)
            return fail("truncated");
        _pos += size_t(count) * elementSize;
        return true;
    }

    std::optional<Value> read(int depth)
    {
        // The outermost value has depth 0, so 256 levels inside it are accepted and the next is
        // refused.
        if (depth > maxDepth) {
            fail("nested too deeply");
            return std::nullopt;
        }
        uint8_t type = 0;
        if (!fixed(&type))
            return std::nullopt;
        Value v;
        switch (type) {
        case tNull:
            return v;
        case tTrue:
        case tFalse:
            return Value::of(type == tTrue);
        case tInt32: {
            int32_t i = 0;
            if (!fixed(&i))
                return std::nullopt;
            return Value::int32(i);
        }
        case tInt64:
            if (!fixed(&v.integer))
                return std::nullopt;
            v.kind = Value::Kind::int64;
            return v;
        case tFloat64:
            if (!align(8) || !fixed(&v.real))
                return std::nullopt;
            v.kind = Value::Kind::float64;
            return v;
        case tString: {
            uint32_t n = 0;
            const uint8_t *b = nullptr;
            if (!size(&n) || !take(n, &b))
                return std::nullopt;
            if (!isUtf8(b, n)) {
                fail("text is not UTF-8");
                return std::nullopt;
            }
            return Value::string(std::string(reinterpret_cast<const char *>(b), n));
        }
        case tUint8List:
        case tInt32List:
        case tInt64List:
        case tFloat64List:
        case tFloat32List: {
            const size_t element = type == tUint8List ? 1 : (type == tInt32List || type == tFloat32List) ? 4 : 8;
            if (!array(element))
                return std::nullopt;
            // The elements have been stepped over, not stored; the caller learns only that a value
            // of this sort was there.
            v.kind = Value::Kind::other;
            return v;
        }
        case tList:
        case tMap: {
            uint32_t count = 0;
            if (!size(&count))
                return std::nullopt;
            // A map entry is a key and a value. With 5 bytes left a map can hold at most 2
            // entries, so a count of 3 fails before the loop starts.
            const size_t values = type == tMap ? 2 : 1;
            // Every value takes at least one byte.
            if (count > (_size - _pos) / values) {
                fail("truncated");
                return std::nullopt;
            }
            // Counts in 64 bits because twice a 32-bit count may not fit in 32. The items are read
            // to check them and to move past them, then dropped.
            for (uint64_t k = 0; k < uint64_t(count) * values; ++k)
                if (!read(depth + 1))
                    return std::nullopt;
            v.kind = Value::Kind::other;
            return v;
        }
        default:
            // Steps back so that the error names the position of the type byte itself, not the one
            // after it.
            --_pos;
            fail("unknown type");
            return std::nullopt;
        }
    }

    const uint8_t *_data;
    size_t _size;
    size_t _pos;
    std::string _error;
};

void setError(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
}

} // namespace

void writeValue(Bytes &out, const Value &value)
{
    switch (value.kind) {
    case Value::Kind::null:
    // A null goes out in place of a kind that is not kept, so the values after it still line up.
    case Value::Kind::other:
        out.push_back(tNull);
        break;
    case Value::Kind::boolean:
        out.push_back(value.boolean ? tTrue : tFalse);
        break;
    case Value::Kind::int32:
        out.push_back(tInt32);
        putLittleEndian(out, int32_t(value.integer));
        break;
    case Value::Kind::int64:
        out.push_back(tInt64);
        putLittleEndian(out, value.integer);
        break;
    case Value::Kind::float64:
        out.push_back(tFloat64);
        // Pads by the length of the whole buffer, matching align(8) in the Reader, so out must
        // hold the message from its first byte. In a success envelope the status and type bytes
        // make 2, six zeros follow, and the number starts at byte 8.
        while (out.size() % 8 != 0)
            out.push_back(0);
        putLittleEndian(out, value.real);
        break;
    case Value::Kind::text:
        out.push_back(tString);
        writeSize(out, uint32_t(value.text.size()));
        out.insert(out.end(), value.text.begin(), value.text.end());
        break;
    }
}

Bytes encodeMethodCall(const MethodCall &call)
{
    Bytes out;
    writeValue(out, Value::string(call.method));
    writeValue(out, call.arguments);
    return out;
}

std::optional<MethodCall> decodeMethodCall(const uint8_t *data, size_t size, std::string *error)
{
    Reader reader(data, size);
    auto method = reader.read();
    std::optional<Value> arguments;
    if (method)
        arguments = reader.read();
    // Covers both reads: when the method name fails, the arguments are never read and stay empty.
    if (!arguments) {
        setError(error, reader.error());
        return std::nullopt;
    }
    if (method->kind != Value::Kind::text) {
        setError(error, "Invalid method call: the method name is not a text");
        return std::nullopt;
    }
    if (!reader.atEnd()) {
        setError(error, "Invalid method call: bytes after the arguments");
        return std::nullopt;
    }
    return MethodCall{std::move(method->text), std::move(*arguments)};
}

Bytes encodeSuccessEnvelope(const Value &result)
{
    // The status byte: 0 announces one result value, 1 in the error envelope announces code,
    // message and details.
    Bytes out{0};
    writeValue(out, result);
    return out;
}

Bytes encodeErrorEnvelope(const std::string &code, const std::string &message)
{
    Bytes out{1};
    writeValue(out, Value::string(code));
    writeValue(out, Value::string(message));
    // The details slot; decodeEnvelope requires a third value even when there is nothing to say.
    writeValue(out, Value::null());
    return out;
}

std::optional<Envelope> decodeEnvelope(const uint8_t *data, size_t size, std::string *error)
{
    // The Reader below starts at 1, so at least one byte is needed; with none, its count of
    // remaining bytes would wrap.
    if (size == 0) {
        setError(error, "Expected envelope, got nothing");
        return std::nullopt;
    }
    Reader reader(data, size, 1);
    Envelope e;
    if (data[0] == 0) {
        auto result = reader.read();
        if (!result || !reader.atEnd()) {
            setError(error, result ? std::string("Invalid envelope") : reader.error());
            return std::nullopt;
        }
        e.result = std::move(*result);
        return e;
    }
    if (data[0] == 1) {
        auto code = reader.read();
        // Each read depends on the one before, so an empty details value stands for a failure in
        // any of the three.
        auto message = code ? reader.read() : std::nullopt;
        auto details = message ? reader.read() : std::nullopt;
        if (!details || !reader.atEnd() || code->kind != Value::Kind::text
            || (message->kind != Value::Kind::text && message->kind != Value::Kind::null)) {
            setError(error, details ? std::string("Invalid envelope") : reader.error());
            return std::nullopt;
        }
        e.success = false;
        e.code = code->text;
        // A null message is accepted and becomes an empty text. The details are checked for form
        // and then dropped.
        e.message = message->text;
        return e;
    }
    setError(error, "Invalid envelope");
    return std::nullopt;
}

} // namespace deskbridge::codec
