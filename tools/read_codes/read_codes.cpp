// Prints the barcodes and QR codes a picture holds, one "FORMAT TEXT" line each, read with ZXing:
// scripts/test-windows reads the Windows client's label picture with it. Exits 1 when none.
//   read_codes PICTURE
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_codes PICTURE\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull()) {
        std::fprintf(stderr, "read_codes: %s is not a picture\n", argv[1]);
        return 2;
    }
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    int found = 0;
    for (const ZXing::Result &r :
         ZXing::ReadBarcodes(ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                              int(image.bytesPerLine())),
                             hints)) {
        if (!r.isValid())
            continue;
        std::printf("%s %s\n", ZXing::ToString(r.format()), r.text().c_str());
        ++found;
    }
    return found > 0 ? 0 : 1;
}
