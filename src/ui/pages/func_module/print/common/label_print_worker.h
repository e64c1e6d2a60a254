#pragma once
// Goods labels: the cloud lays them out from a print task that describes the fields, the texts
// already wrapped to the label and the printer; what the finished task gives back (a PDF or raw
// printer bytes) goes to the bound label printer.
#include "api_center/model/product/product_trans.h"
#include "storage/print_storage.h"
#include "ui/pages/func_module/print/common/tspl.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class LabelPrintWorker {
public:
    // Prints the rows on the bound label printer, each printCount times. Every failure ends in a
    // toast; the log says "打印成功" only after the printer took the job.
    static void labelPrint(const QList<ProductTransItem> &rows, int printCount);
    static void requiredPrintData(const QList<ProductTransItem> &rows, int printCount, const PrinterDevice &printer);

    // The task body for a printer and its horizontal resolution ("" when unknown).
    static Json getPrintParams(const QList<ProductTransItem> &rows, int printCount, const PrinterDevice &printer,
                               const QString &dpi);
    static int getNameMaxLinesLabel();
    // The label builder for the stored label paper.
    static TSPL getTSPL();
    static int paperType(LabelPaperSize paper);
    static Json _getPrintFieldMap(const QString &key, const QString &title);

    // What the finished task holds, checked: a PDF (printed printCount times) or raw bytes (once).
    struct PrintJob {
        QByteArray bytes;
        bool isPdf = false;
    };
    // nullopt with *error set when "data" is no JSON map, "buffer" no list of numbers, or neither
    // "printData" nor "buffer" is there.
    static std::optional<PrintJob> _readJob(const Json &result, QString *error);
    // One job to the current printer (printReceipt): a PDF printCount times, raw bytes once.
    static void _print(const QByteArray &bytes, bool isPdf = false, int printCount = 1);

    // The printer side: the resolutions a named printer reports (nullopt when it cannot be read),
    // and one job; both answer later on the UI thread. A failed job with an empty message was
    // already reported to the user by the printer layer.
    using DpiDone = std::function<void(const std::optional<QList<int>> &resolutions)>;
    using DpiReader = std::function<void(const QString &printer, DpiDone done)>;
    using JobDone = std::function<void(bool ok, const QString &message)>;
    using JobSender = std::function<void(const QString &printer, const QByteArray &bytes, bool isPdf, int printCount,
                                         JobDone done)>;
    static void setPrinterForTest(DpiReader dpi, JobSender sender);
    static void restorePrinter();
};
