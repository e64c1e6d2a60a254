/*
 * Fills the printer list and carries out a binding. Both list sources replace the rows of printers
 * as a whole, which is what the view listens to. A tap sets the current printer, stores it as the
 * last one and for the role, then closes the panel at once; the caller's callback waits for the
 * result of the role's write.
 */
#include "ui/pages/func_module/print/bind/printer_bind_logic.h"

#include "bridge/work/bluetooth_printer_work.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/pages/func_module/print/common/windows_printer_helper.h"

#include <QPointer>

void PrinterBindLogic::initConstant()
{
    isWindows.set(true);
    _initWindowsPrinter();
}

void PrinterBindLogic::onRefresh()
{
    refreshController->resetNoData();
    reload();
}

void PrinterBindLogic::reload()
{
    _initWindowsPrinter();
    refreshController->refreshCompleted();
}

void PrinterBindLogic::_initWindowsPrinter()
{
    // The names come through a callback, and the controller may be closed or destroyed by then;
    // the guarded pointer lets the late answer be dropped.
    QPointer<PrinterBindLogic> self(this);
    WindowsPrinterHelper::loadPrinters([self](const QStringList &names) {
        if (!self || self->isClosed())
            return;
        QList<PrinterDevice> list;
        // A system printer is known by its name alone, so the address stays empty.
        for (const QString &name : names)
            list << PrinterDevice{name, QString()};
        self->printers.update([&list](QList<PrinterDevice> &rows) { rows = list; });
    });
}

QList<PrinterDevice> PrinterBindLogic::getBondedBluetoothList()
{
    QList<PrinterDevice> list;
    const Json stored = PrintStorage::getAllBoundedBlueDeviceList();
    BluetoothPrinterWork &work = IBluetoothPrinterWork();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        PrinterDevice d = PrinterDevice::fromJson(it.value());
        d.name = work.getBluetoothName(d.address, d.name);
        list << d;
    }
    printers.update([&list](QList<PrinterDevice> &rows) { rows = list; });
    return list;
}

void PrinterBindLogic::onTapItemWindows(const PrinterDevice &device)
{
    BluetoothPrinterWork &work = IBluetoothPrinterWork();
    work.currentPrinter = device;
    work.saveBluetoothDevice(device);
    MineLogUtil::log(QStringLiteral("蓝牙连接成功 回调"));
    getBondedBluetoothList();
    FrameworkHooks::callDismissLoading();
    const Json current = work.currentPrinter ? work.currentPrinter->toJson() : Json::object();
    PrintStorage::saveLastConnectedBluetooth(current);
    const StoreWrite saved = PrintStorage::saveSettingPrinter(current, printType);
    // A refused write takes the role's printer back to the file's, and the store tells the clerk.
    Storage::keepFileValueOnFailure(saved);
    // Callback and device are captured by value, since the panel closes below and its controller
    // may be gone when the write reports. Nothing is chained when no callback was given.
    if (bindCallback && work.currentPrinter)
        saved.then([told = bindCallback, device = *work.currentPrinter](bool persisted) {
            if (persisted)
                told(device);
        });
    if (closePanel)
        closePanel();
    else
        IRouter::pop();
}
