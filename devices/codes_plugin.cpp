// The codes plug-in: barcodes and QR codes written with zint and libqrencode, and read with ZXing
// where it is built (not on Windows, whose build has no ZXing: no camera scanning there); loaded
// when a label, a QR code or the scanner first needs one.
#include "platform/devices/codes_api.h"

#ifdef ORVANE_CODES_READ
// Texts as UTF-8 (the library's coming default).
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>
#endif
#include <qrencode.h>
#include <zint.h>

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

#ifdef ORVANE_CODES_READ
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
#endif

// The symbol's modules, one cell each, or false when the text does not fit the symbology.
bool encodeModules(CodeSymbology symbology, const QString &text, QByteArray *cells, int *width, int *height)
{
    QByteArray data;
    int symbology_ = BARCODE_QRCODE;
    int mode = DATA_MODE;
    switch (symbology) {
    case CodeSymbology::ean13: {
        // Twelve digits and the check digit, or the twelve alone (zint would pad shorter ones).
        const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits || (text.size() != 12 && text.size() != 13))
            return false;
        symbology_ = BARCODE_EANX;
        data = text.toLatin1();
        break;
    }
    case CodeSymbology::code128: {
        // Code 128 holds Latin-1 text alone.
        for (QChar c : text)
            if (c.unicode() > 0xFF)
                return false;
        symbology_ = BARCODE_CODE128;
        mode = UNICODE_MODE;
        data = text.toUtf8();
        break;
    }
    case CodeSymbology::qrCode:
        data = text.toUtf8();
        break;
    }
    if (data.isEmpty())
        return false;
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s)
        return false;
    s->symbology = symbology_;
    s->input_mode = mode;
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) >= ZINT_ERROR)
        return false;
    // A linear symbol is one row of modules (its rows are the same).
    const bool linear = symbology != CodeSymbology::qrCode;
    *width = s->width;
    *height = linear ? 1 : s->rows;
    if (*width <= 0 || *height <= 0)
        return false;
    cells->fill('\0', qsizetype(*width) * *height);
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x)
            (*cells)[y * *width + x] = ((s->encoded_data[y][x >> 3] >> (x & 7)) & 1) ? 1 : 0;
    return true;
}

class Codes final : public CodesApi {
public:
    bool write(CodeSymbology symbology, const QString &text, int width, int height, int margin, CodeModules *out) override
    {
        QByteArray modules;
        int w = 0, h = 0;
        if (!encodeModules(symbology, text, &modules, &w, &h))
            return false;
        // Whole cells a module, centred with the margin (quiet modules) on each side; a linear
        // symbol keeps its rows the same and has no margin above or below.
        const bool linear = symbology != CodeSymbology::qrCode;
        const int fullW = w + 2 * margin, fullH = linear ? h : h + 2 * margin;
        const int outW = std::max(width, fullW), outH = std::max(height, fullH);
        const int multiple = linear ? outW / fullW : std::min(outW / fullW, outH / fullH);
        const int left = (outW - w * multiple) / 2;
        const int top = linear ? 0 : (outH - h * multiple) / 2;
        out->width = outW;
        out->height = outH;
        out->version = 0;
        out->cells = QByteArray(qsizetype(outW) * outH, '\0');
        for (int y = 0; y < outH; ++y) {
            const int my = linear ? 0 : (y - top) / std::max(1, multiple);
            if (!linear && (y < top || my >= h))
                continue;
            for (int x = left; x < left + w * multiple; ++x)
                out->cells[y * outW + x] = modules.at(my * w + (x - left) / multiple);
        }
        return true;
    }

    bool qrEncode(const QByteArray &bytes, CodeModules *out) override { return qrEncodeBytes(bytes, out); }

    QList<CodeRead> read(const uchar *luminance, int width, int height, int stride) override
    {
        QList<CodeRead> out;
#ifdef ORVANE_CODES_READ
        const ZXing::ImageView view(luminance, width, height, ZXing::ImageFormat::Lum, stride);
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        hints.setTryRotate(false);
        hints.setMaxNumberOfSymbols(1);
        for (const ZXing::Result &r : ZXing::ReadBarcodes(view, hints)) {
            if (!r.isValid())
                continue;
            const std::string text = r.text();
            out.append(CodeRead{QString::fromStdString(text), readFormatOf(r.format())});
        }
#else
        Q_UNUSED(luminance)
        Q_UNUSED(width)
        Q_UNUSED(height)
        Q_UNUSED(stride)
#endif
        return out;
    }

    bool reads() const override
    {
#ifdef ORVANE_CODES_READ
        return true;
#else
        return false;
#endif
    }
};

} // namespace

extern "C" Q_DECL_EXPORT void *orvaneCodes(int version)
{
    static Codes codes;
    return version == kCodesApiVersion ? static_cast<CodesApi *>(&codes) : nullptr;
}
