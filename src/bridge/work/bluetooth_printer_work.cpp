/*
 * Stores a given printer and does nothing when there is none; currentPrinter is not touched by
 * either path. The name comes back as passed in, whatever the address.
 */
#include "bridge/work/bluetooth_printer_work.h"

#include "bridge/common_bridge_center.h"

void BluetoothPrinterWork::saveBluetoothDevice(const std::optional<PrinterDevice> &device)
{
    if (device)
        PrintStorage::saveSingleBoundedBluetoothDevice(*device);
}

QString BluetoothPrinterWork::getBluetoothName(const QString &, const QString &name) const { return name; }

BluetoothPrinterWork &IBluetoothPrinterWork() { return CommonBridgeCenter::instance().bluetoothPrinterWork; }
