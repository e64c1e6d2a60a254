#pragma once
// Keeps the printer the next receipt, drawer kick or label goes to. No native side answers the
// printer channels on this platform, so none are opened.
#include "storage/print_storage.h"

#include <optional>

class BluetoothPrinterWork {
public:
    std::optional<PrinterDevice> currentPrinter;

    // Logging out forgets the current printer; the bound printers stay stored.
    void autoDisConnect() { currentPrinter.reset(); }
    void saveBluetoothDevice(const std::optional<PrinterDevice> &device);
    QString getBluetoothName(const QString &address, const QString &name) const;
};

BluetoothPrinterWork &IBluetoothPrinterWork();
