#pragma once
// Reads every barcode and QR code of one picture (a camera frame or a picture file).
#include "ui/pages/func_module/scan/i_scan_code_rules.h"

#include <QImage>

class ScanCodeDecoder {
public:
    static QList<ScanDetectedCode> decode(const QImage &image);
};
