#pragma once
// What the codes plug-in (codes.so / codes.dll, see device_plugin.h) offers: barcodes and QR codes
// written into modules (zint, libqrencode) and read from pictures (ZXing; a build without it reads
// none), so a start maps none of them. Only Qt types cross; both sides use the same Qt. Header-only: the plug-in includes it too.
#include <QByteArray>
#include <QList>
#include <QString>

inline constexpr int kCodesApiVersion = 4;
inline constexpr const char *kCodesEntryName = "orvaneCodes";

enum class CodeSymbology { ean13, code128, qrCode };

enum class CodeReadFormat { qrCode, code128, ean13, ean8, upcA, upcE, code39, code93, itf, codabar, dataMatrix, pdf417, aztec, other };

// A written symbol: width x height cells row after row, one byte each (non-zero is dark).
struct CodeModules {
    int width = 0;
    int height = 0;
    int version = 0; // of a QR code from qrEncode
    QByteArray cells;
    bool dark(int x, int y) const { return cells.at(y * width + x) != 0; }
};

struct CodeRead {
    QString text;
    CodeReadFormat format = CodeReadFormat::other;
};

class CodesApi {
public:
    // zint's symbol with the given margin, scaled to at least width x height (0 x 1: one cell a
    // module, one row). False when the text does not fit the symbology (Code 128 takes no Chinese).
    virtual bool write(CodeSymbology symbology, const QString &text, int width, int height, int margin, CodeModules *out) = 0;
    // libqrencode: the smallest version that holds the bytes at level L, one cell a module; false
    // when they do not fit.
    virtual bool qrEncode(const QByteArray &bytes, CodeModules *out) = 0;
    // The codes of a picture of one byte a pixel (luminance), texts as UTF-8: at most one a
    // picture (the library's release aborts when it merges several linear results), trying
    // harder, unrotated.
    virtual QList<CodeRead> read(const uchar *luminance, int width, int height, int stride) = 0;
    // Whether read() reads at all (a build without ZXing, the Windows client's, reads nothing).
    virtual bool reads() const = 0;

protected:
    virtual ~CodesApi() = default;
};
