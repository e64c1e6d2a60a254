#pragma once
// The standard message codec as far as the bridge needs it, in plain C++ (the plug-in is built
// without Qt on Windows). Every kind of value is read and checked, so a malformed message is
// told apart from a good one; only null, truth values, integers, reals and texts are kept.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace deskbridge::codec {

using Bytes = std::vector<uint8_t>;

struct Value {
    enum class Kind { null, boolean, int32, int64, float64, text, other };
    Kind kind = Kind::null;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0;
    std::string text; // UTF-8

    static Value null() { return {}; }
    static Value of(bool b) { Value v; v.kind = Kind::boolean; v.boolean = b; return v; }
    static Value int32(int32_t i) { Value v; v.kind = Kind::int32; v.integer = i; return v; }
    static Value string(std::string s) { Value v; v.kind = Kind::text; v.text = std::move(s); return v; }
};

struct MethodCall {
    std::string method;
    Value arguments;
};

// A reply envelope: a result, or an error with code and message.
struct Envelope {
    bool success = true;
    Value result;
    std::string code;
    std::string message;
};

// Values of a kind this codec does not keep ("other") cannot be written.
void writeValue(Bytes &out, const Value &value);

Bytes encodeMethodCall(const MethodCall &call);
// The method name and exactly one value of arguments, nothing after them; else the reason.
std::optional<MethodCall> decodeMethodCall(const uint8_t *data, size_t size, std::string *error = nullptr);

Bytes encodeSuccessEnvelope(const Value &result);
Bytes encodeErrorEnvelope(const std::string &code, const std::string &message);
std::optional<Envelope> decodeEnvelope(const uint8_t *data, size_t size, std::string *error = nullptr);

} // namespace deskbridge::codec
