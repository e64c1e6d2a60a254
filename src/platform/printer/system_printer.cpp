/*
 * Forwards each printer call to the printing plug-in's interface, or to the test object when one
 * is set. The interface is looked up anew on every call, and a missing one turns into an empty
 * answer or a failed job instead of a crash.
 */
#include "platform/printer/system_printer.h"

#include "platform/devices/device_plugin.h"
#include "platform/devices/printing_api.h"

#include <atomic>

namespace {

// Read on the print thread, set on the UI thread.
std::atomic<PrintingApi *> &printingForTests()
{
    static std::atomic<PrintingApi *> api{nullptr};
    return api;
}

PrintingApi *systemPrinting()
{
    // The test object is asked first, so with one set the plug-in is not loaded at all.
    // DevicePlugin::open remembers its outcome, which keeps the lookup per call cheap.
    if (PrintingApi *api = printingForTests())
        return api;
    return static_cast<PrintingApi *>(DevicePlugin::open(QStringLiteral("printing"), kPrintingEntryName, kPrintingApiVersion));
}

// Copies the plug-in's result into the program's own type, so callers need not include the plug-in
// interface.
SystemPrintResult systemPrintResult(const PrintingJobResult &r) { return {r.ok, r.error}; }

const SystemPrintResult kNoPrinting{false, QStringLiteral("printing plug-in not loaded")};

} // namespace

void SystemPrinter::setApiForTests(PrintingApi *api) { printingForTests() = api; }

QStringList SystemPrinter::printerNames()
{
    PrintingApi *p = systemPrinting();
    return p ? p->printerNames() : QStringList();
}

SystemPrintResult SystemPrinter::printRaw(const QString &printer, const QByteArray &bytes, const QString &jobName)
{
    PrintingApi *p = systemPrinting();
    return p ? systemPrintResult(p->printRaw(printer, bytes, jobName)) : kNoPrinting;
}

SystemPrintResult SystemPrinter::printPdf(const QString &printer, const QByteArray &pdf, const QSizeF &pagePoints,
                                          double marginPoints, const QString &jobName)
{
    PrintingApi *p = systemPrinting();
    return p ? systemPrintResult(p->printPdf(printer, pdf, pagePoints, marginPoints, jobName)) : kNoPrinting;
}

QVariantMap SystemPrinter::properties(const QString &printer)
{
    PrintingApi *p = systemPrinting();
    return p ? p->properties(printer) : QVariantMap();
}
