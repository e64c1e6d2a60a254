#pragma once
// The printer binding panel's controller: lists the system's printers; a tap binds one to a
// print role, makes it the current printer, closes the panel and tells the caller once the
// binding is on the disk.
#include "storage/print_storage.h"
#include "ui/base/base_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"

#include <QList>
#include <functional>
#include <memory>

class PrinterBindLogic : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;

    PrintType printType = PrintType::none;
    // Runs once the bound printer is on the disk (the pages that ask say "保存成功"); never for a
    // binding the disk refused, whose role keeps the printer its file holds.
    std::function<void(const PrinterDevice &)> bindCallback;
    Rx<QList<PrinterDevice>> printers;
    std::shared_ptr<RefreshController> refreshController = std::make_shared<RefreshController>();
    Rx<bool> isWindows{false};

    void initConstant() override;
    void onRefresh();
    void reload();
    void onTapItemWindows(const PrinterDevice &device);
    QList<PrinterDevice> getBondedBluetoothList();

    // Closes the panel; the router's pop unless a test replaces it.
    std::function<void()> closePanel;

private:
    void _initWindowsPrinter();
};
