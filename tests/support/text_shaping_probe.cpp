#include "text_shaping_probe.h"

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<long> shapedRuns{0};

using ShapeFull = int (*)(void *, void *, const void *, unsigned int, const char *const *);

ShapeFull realShapeFull()
{
    static const ShapeFull f = reinterpret_cast<ShapeFull>(dlsym(RTLD_NEXT, "hb_shape_full"));
    return f;
}

} // namespace

// Qt's text engine calls this for every run it shapes; the executable's definition comes first in
// the lookup, counts the run and hands it on to the library's own.
extern "C" int hb_shape_full(void *font, void *buffer, const void *features, unsigned int count,
                             const char *const *shapers)
{
    ++shapedRuns;
    return realShapeFull()(font, buffer, features, count, shapers);
}

namespace testkit {

long textShapings() { return shapedRuns.load(); }

} // namespace testkit
