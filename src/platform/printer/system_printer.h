#pragma once
// The operating system's printers: their names, raw and PDF jobs, their properties, through the
// printing plug-in (CUPS, the Windows spooler on Windows), loaded at the first call; without it
// there are no printers and every job fails. Calls block; callers run them off the UI thread.
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class PrintingApi;

struct SystemPrintResult {
    bool ok = false;
    QString error; // why the job was not taken, for the log
};

class SystemPrinter {
public:
    static QStringList printerNames();
    // The bytes go unchanged to the printer as one raw job.
    static SystemPrintResult printRaw(const QString &printer, const QByteArray &bytes, const QString &jobName);
    // A PDF document on a custom page (points), with margins (points) on all four sides.
    static SystemPrintResult printPdf(const QString &printer, const QByteArray &pdf, const QSizeF &pagePoints,
                                      double marginPoints, const QString &jobName);
    // {"name", "resolutions": [{"x", "y"}, ...]}; empty for an unknown printer.
    static QVariantMap properties(const QString &printer);

    // Test seam: the calls go to api instead of the plug-in (nullptr: to the plug-in again).
    static void setApiForTests(PrintingApi *api);
};
