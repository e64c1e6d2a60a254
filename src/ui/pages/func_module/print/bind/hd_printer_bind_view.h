#pragma once
// "/hd_printer_bind": the system's printers as white cards; a tap binds the printer to the role.
#include "ui/pages/func_module/print/bind/printer_bind_logic.h"

#include <QPointer>
#include <QWidget>

class ICommonRefresher;
class Route;

class HDPrinterBindView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;
    // Builds over the controller already in the container.
    explicit HDPrinterBindView(QWidget *parent = nullptr);

    // The only way the panel opens: registers its controller, shows the panel on the right of the
    // window and removes the controller when the panel closes.
    static Route *show(std::function<void(const PrinterDevice &)> callback, PrintType type);
    static void registerPage();

    PrinterBindLogic *logic() const { return _logic; }
    ICommonRefresher *refresher() const { return _list; }
    void tapRow(int index);

private:
    void rebuildBody();
    QPointer<PrinterBindLogic> _logic;
    ICommonRefresher *_list = nullptr;
};
