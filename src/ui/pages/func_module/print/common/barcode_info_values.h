#pragma once
// What one goods label shows (BarcodeInfoView draws it); the preview's controller fills it.
#include "storage/print_storage.h"

#include <QString>

struct BarcodeInfoValues {
    QString code;
    QString name;
    QString retailPrice;
    QString memberPrice;
    LabelPaperSize paperSize = LabelPaperSize::size4030;
    QString color;
    QString size;
};
