#pragma once
// What the printing plug-in (printing.so / printing.dll, see device_plugin.h) offers: the
// system's printers through Qt's print module and CUPS (the spooler on Windows). Only Qt types
// cross; both sides use the same Qt. Header-only: the plug-in includes it too.
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

inline constexpr int kPrintingApiVersion = 1;
inline constexpr const char *kPrintingEntryName = "orvanePrinting";

struct PrintingJobResult {
    bool ok = false;
    QString error;
};

class PrintingApi {
public:
    virtual QStringList printerNames() = 0;
    virtual PrintingJobResult printRaw(const QString &printer, const QByteArray &bytes, const QString &jobName) = 0;
    virtual PrintingJobResult printPdf(const QString &printer, const QByteArray &pdf, const QSizeF &pagePoints,
                                       double marginPoints, const QString &jobName) = 0;
    virtual QVariantMap properties(const QString &printer) = 0;

protected:
    virtual ~PrintingApi() = default;
};
