#include "ui/pages/func_module/scan/scan_code_decoder.h"

// Texts as UTF-8 (the library's coming default).
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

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
    // Luminance only: the decoder binarises it anyway, and one byte a pixel is the cheapest view.
    const QImage grey = image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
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
