#include "ui/pages/func_module/scan/scan_code_decoder.h"

// Texts as UTF-8 (the library's coming default).
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include <vector>

namespace {

ScanCodeFormat scanFormatOf(ZXing::BarcodeFormat f)
{
    using F = ZXing::BarcodeFormat;
    switch (f) {
    case F::QRCode: return ScanCodeFormat::qrCode;
    case F::Code128: return ScanCodeFormat::code128;
    case F::EAN13: return ScanCodeFormat::ean13;
    case F::EAN8: return ScanCodeFormat::ean8;
    case F::UPCA: return ScanCodeFormat::upcA;
    case F::UPCE: return ScanCodeFormat::upcE;
    case F::Code39: return ScanCodeFormat::code39;
    case F::Code93: return ScanCodeFormat::code93;
    case F::ITF: return ScanCodeFormat::itf;
    case F::Codabar: return ScanCodeFormat::codabar;
    case F::DataMatrix: return ScanCodeFormat::dataMatrix;
    case F::PDF417: return ScanCodeFormat::pdf417;
    case F::Aztec: return ScanCodeFormat::aztec;
    default: return ScanCodeFormat::other;
    }
}

} // namespace

QList<ScanDetectedCode> ScanCodeDecoder::decode(const QImage &image)
{
    QList<ScanDetectedCode> out;
    if (image.isNull())
        return out;
    // Luminance only: the decoder binarises it anyway. Camera frames come as 32-bit RGB, turned
    // into one byte a pixel here (Qt's general conversion costs several times the decoding).
    std::vector<uchar> lum;
    QImage grey;
    const uchar *bits = nullptr;
    int stride = 0;
    if (image.format() == QImage::Format_Grayscale8) {
        bits = image.constBits();
        stride = int(image.bytesPerLine());
    } else if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
               image.format() == QImage::Format_ARGB32_Premultiplied) {
        lum.resize(size_t(image.width()) * size_t(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            uchar *out = lum.data() + size_t(y) * size_t(image.width());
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
    const ZXing::ImageView view(bits, image.width(), image.height(), ZXing::ImageFormat::Lum, stride);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    // One symbol a frame: this library release aborts (an assertion) when it merges several linear
    // results of one picture. The rules look across frames anyway.
    hints.setMaxNumberOfSymbols(1);
    for (const ZXing::Result &r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid())
            continue;
        ScanDetectedCode code;
        code.format = scanFormatOf(r.format());
        const std::string text = r.text();
        code.text = QString::fromStdString(text);
        out.append(code);
    }
    return out;
}
