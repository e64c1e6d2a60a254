/*
 * Turns one picture into the list of codes found in it. The picture is brought to one grey byte a
 * pixel, used as it is, computed here or converted by Qt depending on its format, then handed with
 * its size and row stride to the codes plug-in, whose results are mapped to the scanner's own
 * formats. A null picture or an absent plug-in gives an empty list.
 */
#include "ui/pages/func_module/scan/scan_code_decoder.h"

#include "platform/devices/codes_api.h"
#include "platform/devices/device_plugin.h"

#include <vector>

namespace {

ScanCodeFormat scanFormatOf(CodeReadFormat f)
{
    using F = CodeReadFormat;
    switch (f) {
    case F::qrCode: return ScanCodeFormat::qrCode;
    case F::code128: return ScanCodeFormat::code128;
    case F::ean13: return ScanCodeFormat::ean13;
    case F::ean8: return ScanCodeFormat::ean8;
    case F::upcA: return ScanCodeFormat::upcA;
    case F::upcE: return ScanCodeFormat::upcE;
    case F::code39: return ScanCodeFormat::code39;
    case F::code93: return ScanCodeFormat::code93;
    case F::itf: return ScanCodeFormat::itf;
    case F::codabar: return ScanCodeFormat::codabar;
    case F::dataMatrix: return ScanCodeFormat::dataMatrix;
    case F::pdf417: return ScanCodeFormat::pdf417;
    case F::aztec: return ScanCodeFormat::aztec;
    case F::other: break;
    }
    return ScanCodeFormat::other;
}

} // namespace

bool ScanCodeDecoder::available()
{
    auto *codes = static_cast<CodesApi *>(DevicePlugin::open(QStringLiteral("codes"), kCodesEntryName, kCodesApiVersion));
    return codes && codes->reads();
}

QList<ScanDetectedCode> ScanCodeDecoder::decode(const QImage &image)
{
    QList<ScanDetectedCode> out;
    if (image.isNull())
        return out;
    // Luminance only: the decoder binarises it anyway. Camera frames come as 32-bit RGB, turned
    // into one byte a pixel here (Qt's general conversion costs several times the decoding).
    std::vector<uchar> lum;
    // Declared outside the branches, as lum is, because bits may point into either of them and
    // must stay valid until read() returns.
    QImage grey;
    const uchar *bits = nullptr;
    int stride = 0;
    if (image.format() == QImage::Format_Grayscale8) {
        bits = image.constBits();
        // QImage normally pads its rows to 4 bytes: a grey picture 641 wide has a stride of 644,
        // so the width cannot stand in for it.
        stride = int(image.bytesPerLine());
    } else if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
               image.format() == QImage::Format_ARGB32_Premultiplied) {
        lum.resize(size_t(image.width()) * size_t(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            uchar *out = lum.data() + size_t(y) * size_t(image.width());
            // The weights add up to 256, so the shift by 8 stays in a byte: white gives 255 * 256
            // >> 8 = 255, pure red 255 * 77 >> 8 = 76. Alpha is ignored.
            for (int x = 0; x < image.width(); ++x)
                out[x] = uchar((qRed(row[x]) * 77 + qGreen(row[x]) * 150 + qBlue(row[x]) * 29) >> 8);
        }
        bits = lum.data();
        stride = image.width();
    } else {
        grey = image.convertToFormat(QImage::Format_Grayscale8);
        bits = grey.constBits();
        stride = int(grey.bytesPerLine());
    }
    auto *codes = static_cast<CodesApi *>(DevicePlugin::open(QStringLiteral("codes"), kCodesEntryName, kCodesApiVersion));
    if (!codes)
        return out;
    for (const CodeRead &r : codes->read(bits, image.width(), image.height(), stride)) {
        ScanDetectedCode code;
        code.format = scanFormatOf(r.format);
        code.text = r.text;
        out.append(code);
    }
    return out;
}
