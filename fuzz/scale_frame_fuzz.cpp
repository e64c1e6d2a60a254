// Reads fuzzed bytes as one read of the scale's serial port: cut into frames, the last frame
// parsed as a weight and converted to every product unit. A weight that reads must be a finite
// number (a number text that is not one number is no weight), and a number in every unit; the
// frame's text keeps one character per byte.
#include "fuzz_support.h"
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void scaleFrameMismatch(const char *what)
{
    std::fprintf(stderr, "scale frame: %s\n", what);
    std::abort();
}

bool scaleSeparator(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b == 1 || b == 2 || b == 3 || b == 4 || b == 10 || b == 13 || b == 20;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> pieces = IElectronicBalance::splitUint8ListBySeparators(bytes);
    qsizetype kept = 0;
    for (const QByteArray &p : pieces) {
        kept += p.size();
        for (char c : p)
            if (scaleSeparator(c))
                scaleFrameMismatch("a piece holds a separator");
    }
    if (kept + pieces.size() - 1 != bytes.size())
        scaleFrameMismatch("pieces and separators do not add up to the read");
    const QString frame = IElectronicBalance::dealWithData(bytes);
    if (!frame.isEmpty() && frame.size() < 5)
        scaleFrameMismatch("a frame shorter than five bytes");
    (void)IElectronicBalance::rawTextOf(frame, bytes);
    const std::optional<Weight> w = IElectronicBalance::parseWeight(frame);
    if (!w)
        return 0;
    if (frame.isEmpty())
        scaleFrameMismatch("an empty frame reads as a weight");
    if (!std::isfinite(w->value))
        scaleFrameMismatch("a reading that is not finite");
    if (w->raw != frame || w->unit.isEmpty())
        scaleFrameMismatch("a weight without its frame or unit");
    for (const char *unit : {"G", "g", "吨", "斤", "两", "KG", "公斤", "", "个"}) {
        const double v = IElectronicBalance::transformWeightByUnit(QString::fromUtf8(unit), *w);
        if (std::isnan(v))
            scaleFrameMismatch("a converted reading that is not a number");
    }
    return 0;
}
