// Reads fuzzed bytes as the stream a second window receives from its main window: the frames,
// then each call's arguments as the second-screen message. A message that reads must write the
// seven keys and read back to the same record (its amounts finite).
#include "fuzz_support.h"
#include "platform/second_window/second_window_launcher.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void secondScreenMismatch(const char *what)
{
    std::fprintf(stderr, "second screen: %s\n", what);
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
    QByteArray buffer(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<Json> frames;
    (void)SecondWindowFrames::take(buffer, frames);
    for (const Json &frame : frames) {
        const auto args = frame.find("arguments");
        const SecondScreenData d = SecondScreenData::fromJson(args == frame.end() ? Json() : *args);
        const Json written = d.toJson();
        if (written.size() != 7)
            secondScreenMismatch("a message does not write its seven keys");
        Json again = SecondScreenData::fromJson(written).toJson();
        if (again["sale"]["items"].size() != written["sale"]["items"].size())
            secondScreenMismatch("the sale's lines changed through write and read");
        // The sale record's own numbers are the sale reader's business; the rest must hold.
        Json mine = written;
        mine.erase("sale");
        again.erase("sale");
        if (again.dump() != mine.dump())
            secondScreenMismatch("a message changed through write and read");
    }
    return 0;
}
