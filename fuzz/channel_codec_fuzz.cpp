// Decodes fuzzed bytes as messages from native code: one value of the standard message codec,
// a method call and a reply envelope of the method codec. A value that decodes must encode to
// bytes that decode to the same value.
#include "bridge/channel/standard_codec.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// NaN is not equal to itself; such a value is compared by its bytes only.
bool hasNaN(const EncodableValue &v)
{
    if (const double *d = v.get<double>())
        return std::isnan(*d);
    if (const auto *l = v.get<std::vector<double>>()) {
        for (double d : *l)
            if (std::isnan(d))
                return true;
        return false;
    }
    if (const auto *l = v.get<std::vector<float>>()) {
        for (float d : *l)
            if (std::isnan(d))
                return true;
        return false;
    }
    if (const auto *l = v.get<EncodableList>()) {
        for (const auto &e : *l)
            if (hasNaN(e))
                return true;
        return false;
    }
    if (const auto *m = v.get<EncodableMap>()) {
        for (const auto &[k, e] : *m)
            if (hasNaN(k) || hasNaN(e))
                return true;
        return false;
    }
    return false;
}

[[noreturn]] void mismatch(const char *what)
{
    std::fprintf(stderr, "channel codec: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const std::optional<EncodableValue> value = StandardMessageCodec::decode(message, &error)) {
        const QByteArray again = StandardMessageCodec::encode(*value);
        const std::optional<EncodableValue> back = StandardMessageCodec::decode(again);
        if (!back)
            mismatch("an encoded value does not decode");
        if (!hasNaN(*value) && !(*back == *value))
            mismatch("a value changed through encode and decode");
        if (StandardMessageCodec::encode(*back) != again)
            mismatch("encoding is not stable");
        (void)value->toJson();
    }
    if (const std::optional<MethodCall> call = StandardMethodCodec::decodeMethodCall(message, &error)) {
        const QByteArray again = StandardMethodCodec::encodeMethodCall(*call);
        const std::optional<MethodCall> back = StandardMethodCodec::decodeMethodCall(again);
        if (!back || back->method != call->method)
            mismatch("a method call changed through encode and decode");
    }
    const MethodResult result = StandardMethodCodec::decodeEnvelope(message);
    if (result.error)
        (void)result.error->toString();
    else
        (void)result.value.toJson();
    return 0;
}
