#pragma once
// Reads every barcode and QR code of one picture (a camera frame or a picture file).
#include "ui/pages/func_module/scan/i_scan_code_rules.h"

#include <QImage>

class ScanCodeDecoder {
public:
    static QList<ScanDetectedCode> decode(const QImage &image);
    // False where the codes plug-in reads no picture (the Windows client): the camera finds nothing.
    static bool available();
    // What the camera view says then.
    static QString unavailableText() { return QStringLiteral("此版本不能用摄像头识别条码，请使用扫码枪扫码"); }
};
