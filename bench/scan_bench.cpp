// The camera scanner's cost per frame: decoding a 1280 x 720 camera picture (with a code and
// without) and the acceptance rules per detection.
#include "platform/devices/device_plugin.h"
#include "ui/pages/func_module/scan/i_scan_code_rules.h"
#include "ui/pages/func_module/scan/scan_code_decoder.h"

#include <QPainter>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <benchmark/benchmark.h>

namespace {

// The decoder reads through the codes plug-in, as built.
const bool scanBenchPlugins = [] {
    // The initialiser runs before main, so the folder is set by the time a benchmark decodes; the
    // bool exists only to carry that call.
    DevicePlugin::setFolder(QStringLiteral(ORVANE_BUILD_DIR "/bin"));
    return true;
}();

QImage scanBenchFrame(bool withCode)
{
    // A QImage of a given size starts with undefined pixels, so the fill is needed for both kinds
    // of frame.
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(QColor(0xc8, 0xcc, 0xd0));
    if (!withCode)
        return frame;
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::EAN13);
    writer.setMargin(10);
    // The last digit is the EAN-13 check digit: 26 + 3 * 34 = 128, and 2 brings it to 130.
    const ZXing::BitMatrix bits = writer.encode("6901234567892", 520, 200);
    QPainter p(&frame);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            p.fillRect(380 + x, 260 + y, 1, 1, bits.get(x, y) ? Qt::black : Qt::white);
    return frame;
}

void BM_DecodeFrameWithCode(benchmark::State &state)
{
    const QImage frame = scanBenchFrame(true);
    for (auto _ : state) {
        const auto codes = ScanCodeDecoder::decode(frame);
        if (codes.size() != 1)
            state.SkipWithError("code not read");
        benchmark::DoNotOptimize(codes);
    }
}
BENCHMARK(BM_DecodeFrameWithCode)->Unit(benchmark::kMillisecond);

void BM_DecodeFrameWithoutCode(benchmark::State &state)
{
    const QImage frame = scanBenchFrame(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanCodeDecoder::decode(frame));
}
BENCHMARK(BM_DecodeFrameWithoutCode)->Unit(benchmark::kMillisecond);

void BM_RulesPerDetection(benchmark::State &state)
{
    // The rules read this variable as their clock through a reference, so it is declared before
    // them and outlives them.
    qint64 now = 0;
    IScanCodeRules rules([&now] { return now; });
    const QList<ScanDetectedCode> codes = {ScanDetectedCode{QStringLiteral("6901234567892"), ScanCodeFormat::ean13}};
    for (auto _ : state) {
        // Time moves only here, so the third pass sees 120, and the same code arrives again at
        // each step.
        now += 40;
        benchmark::DoNotOptimize(rules.handleBarcode(codes));
    }
}
BENCHMARK(BM_RulesPerDetection);

} // namespace

BENCHMARK_MAIN();
