// The codes plug-in: barcodes and QR codes written with ZXing and libqrencode and read with ZXing,
// loaded when a label, a QR code or the scanner first needs one.
#include "platform/devices/codes_api.h"

// Texts as UTF-8 (the library's coming default).
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace {

bool qrEncodeBytes(const QByteArray &bytes, CodeModules *out)
{
    const std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        bytes.isEmpty() ? nullptr : QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_L),
        &QRcode_free);
    if (!code)
        return false;
    out->width = out->height = code->width;
    out->version = code->version;
    out->cells = QByteArray(qsizetype(code->width) * code->width, '\0');
    for (int i = 0; i < out->cells.size(); ++i)
        out->cells[i] = (code->data[i] & 1) ? 1 : 0;
    return true;
}

CodeReadFormat readFormatOf(ZXing::BarcodeFormat f)
{
    using F = ZXing::BarcodeFormat;
    switch (f) {
    case F::QRCode: return CodeReadFormat::qrCode;
    case F::Code128: return CodeReadFormat::code128;
    case F::EAN13: return CodeReadFormat::ean13;
    case F::EAN8: return CodeReadFormat::ean8;
    case F::UPCA: return CodeReadFormat::upcA;
    case F::UPCE: return CodeReadFormat::upcE;
    case F::Code39: return CodeReadFormat::code39;
    case F::Code93: return CodeReadFormat::code93;
    case F::ITF: return CodeReadFormat::itf;
    case F::Codabar: return CodeReadFormat::codabar;
    case F::DataMatrix: return CodeReadFormat::dataMatrix;
    case F::PDF417: return CodeReadFormat::pdf417;
    case F::Aztec: return CodeReadFormat::aztec;
    default: return CodeReadFormat::other;
    }
}

ZXing::BarcodeFormat writeFormatOf(CodeSymbology s)
{
    switch (s) {
    case CodeSymbology::ean13: return ZXing::BarcodeFormat::EAN13;
    case CodeSymbology::code128: return ZXing::BarcodeFormat::Code128;
    case CodeSymbology::qrCode: break;
    }
    return ZXing::BarcodeFormat::QRCode;
}

class Codes final : public CodesApi {
public:
    bool write(CodeSymbology symbology, const QString &text, int width, int height, int margin, CodeModules *out) override
    {
        try {
            ZXing::MultiFormatWriter writer(writeFormatOf(symbology));
            writer.setMargin(margin);
            const ZXing::BitMatrix m = writer.encode(text.toStdWString(), width, height);
            out->width = m.width();
            out->height = m.height();
            out->version = 0;
            out->cells = QByteArray(qsizetype(m.width()) * m.height(), '\0');
            for (int y = 0; y < m.height(); ++y)
                for (int x = 0; x < m.width(); ++x)
                    out->cells[y * m.width() + x] = m.get(x, y) ? 1 : 0;
            return true;
        } catch (...) {
            return false;
        }
    }

    bool qrEncode(const QByteArray &bytes, CodeModules *out) override { return qrEncodeBytes(bytes, out); }

    QList<CodeRead> read(const uchar *luminance, int width, int height, int stride) override
    {
        const ZXing::ImageView view(luminance, width, height, ZXing::ImageFormat::Lum, stride);
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        hints.setTryRotate(false);
        hints.setMaxNumberOfSymbols(1);
        QList<CodeRead> out;
        for (const ZXing::Result &r : ZXing::ReadBarcodes(view, hints)) {
            if (!r.isValid())
                continue;
            const std::string text = r.text();
            out.append(CodeRead{QString::fromStdString(text), readFormatOf(r.format())});
        }
        return out;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT void *orvaneCodes(int version)
{
    static Codes codes;
    return version == kCodesApiVersion ? static_cast<CodesApi *>(&codes) : nullptr;
}
