// The printing plug-in: the system's printers through Qt's print module and CUPS (the spooler on
// Windows, where a label's PDF is drawn onto the printer's page by Poppler), loaded when a printer
// is first asked for.
#include "platform/devices/printing_api.h"

#include <QPrinter>
#include <QPrinterInfo>

#ifdef Q_OS_WIN
#include "pdf_page_painter.h"

#include <windows.h>
#include <winspool.h>
#else
#include <cups/cups.h>
#endif

namespace {

QStringList systemPrinterNames() { return QPrinterInfo::availablePrinterNames(); }

// An unknown printer gives an empty map, which callers can tell from a known printer whose
// resolutions list is empty. Qt reports one dpi number per resolution, so it is written for both
// axes: 600 becomes x 600 and y 600.
QVariantMap printerProperties(const QString &printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return {};
    QPrinter p(info, QPrinter::HighResolution);
    QVariantList resolutions;
    for (int dpi : p.supportedResolutions())
        resolutions.append(QVariantMap{{QStringLiteral("x"), dpi}, {QStringLiteral("y"), dpi}});
    return {{QStringLiteral("name"), info.printerName()}, {QStringLiteral("resolutions"), resolutions}};
}

#ifdef Q_OS_WIN

// Sends the bytes as one document holding one page. The spooler calls nest and must be closed in
// reverse order: printer, document, page. Once the printer is open, both outcomes reach
// ClosePrinter.
PrintingJobResult winSpool(const QString &printer, const QByteArray &bytes, const QString &jobName, const wchar_t *dataType)
{
    HANDLE h = nullptr;
    // The Win32 calls take non-const wide pointers, so the texts are copied into local strings
    // that live until the document has been started.
    std::wstring name = printer.toStdWString();
    if (!OpenPrinterW(name.data(), &h, nullptr))
        return {false, QStringLiteral("OpenPrinter failed: %1").arg(GetLastError())};
    std::wstring doc = jobName.toStdWString();
    std::wstring type(dataType);
    DOC_INFO_1W info{doc.data(), nullptr, type.data()};
    PrintingJobResult r;
    if (StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&info)) == 0) {
        r.error = QStringLiteral("StartDocPrinter failed: %1").arg(GetLastError());
    } else {
        DWORD written = 0;
        // The && chain skips the write when the page cannot be started. A short write is a failure
        // too: 800 bytes written of 1000 makes ok false.
        const bool ok = StartPagePrinter(h) && WritePrinter(h, const_cast<char *>(bytes.constData()), DWORD(bytes.size()), &written)
                        && written == DWORD(bytes.size());
        EndPagePrinter(h);
        // EndDocPrinter stands before ok so that it runs after a failed write as well; the other
        // way round, the && would skip it and leave the document open.
        r.ok = EndDocPrinter(h) && ok;
        if (!r.ok)
            r.error = QStringLiteral("WritePrinter failed: %1").arg(GetLastError());
    }
    ClosePrinter(h);
    return r;
}

// The RAW data type makes the spooler hand the bytes on without rendering, so they must already be
// in the printer's own language.
PrintingJobResult systemPrintRaw(const QString &printer, const QByteArray &bytes, const QString &jobName)
{
    return winSpool(printer, bytes, jobName, L"RAW");
}

// The job name and the page are set before painting starts, because paintPdfPages expects a page
// that is already forced. Its text decides the result: empty means printed, anything else is the
// reason for the failure.
PrintingJobResult systemPrintPdf(const QString &printer, const QByteArray &pdf, const QSizeF &pagePoints,
                                  double marginPoints, const QString &jobName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return {false, QStringLiteral("no such printer: ") + printer};
    QPrinter device(info, QPrinter::HighResolution);
    device.setDocName(jobName);
    forcePdfPage(device, pagePoints, marginPoints);
    const QString error = paintPdfPages(device, pdf);
    return {error.isEmpty(), error};
}

#else

// A queue that is stopped or refuses jobs would keep the job forever: say so instead.
QString cupsQueueProblem(const QString &printer)
{
    const QByteArray name = printer.toUtf8();
    // The destination is a copy owned here. The state and accepting texts point into it, so they
    // are read before cupsFreeDests releases it.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QStringLiteral("no such printer: ") + printer;
    QString problem;
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // CUPS gives the state as a number in text form: "3" is idle and "5" is stopped. An attribute
    // the queue does not report is no problem, and a stopped queue is named first when it also
    // refuses jobs.
    if (state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED)
        problem = QStringLiteral("printer stopped: ") + printer;
    else if (accepting && qstrcmp(accepting, "false") == 0)
        problem = QStringLiteral("printer not accepting jobs: ") + printer;
    cupsFreeDests(1, dest);
    return problem;
}

// Checks the queue, creates a job, then sends the bytes as its single document. The options stay
// the caller's to free.
PrintingJobResult cupsJob(const QString &printer, const QByteArray &bytes, const QString &jobName, const char *format,
                          int numOptions, cups_option_t *options)
{
    if (const QString problem = cupsQueueProblem(printer); !problem.isEmpty())
        return {false, problem};
    const QByteArray name = printer.toUtf8();
    const QByteArray title = jobName.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), numOptions, options);
    if (job <= 0)
        return {false, QString::fromUtf8(cupsLastErrorString())};
    // The final 1 marks this as the job's last document, so the server need not wait for more.
    // CONTINUE means it is ready for the data.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), format, 1) != HTTP_STATUS_CONTINUE)
        return {false, QString::fromUtf8(cupsLastErrorString())};
    // The open request is finished before the cancel is sent on the same connection. Without the
    // cancel, the queue could keep a job holding only part of its data.
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return {false, QString::fromUtf8(cupsLastErrorString())};
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return {false, QString::fromUtf8(cupsLastErrorString())};
    // Success means that the server accepted the document, not that paper has come out.
    return {true, QString()};
}

PrintingJobResult systemPrintRaw(const QString &printer, const QByteArray &bytes, const QString &jobName)
{
    return cupsJob(printer, bytes, jobName, CUPS_FORMAT_RAW, 0, nullptr);
}

// The sizes are PDF points, which is also what a Custom size without a unit means, rounded to
// whole numbers. A label of 50 x 30 mm is 141.73 x 85.04 points and becomes "Custom.142x85".
PrintingJobResult systemPrintPdf(const QString &printer, const QByteArray &pdf, const QSizeF &pagePoints,
                                  double marginPoints, const QString &jobName)
{
    // The custom page is forced; the queue's own page settings are not applied.
    const QByteArray media = QStringLiteral("Custom.%1x%2").arg(qRound(pagePoints.width())).arg(qRound(pagePoints.height())).toLatin1();
    const QByteArray margin = QByteArray::number(qRound(marginPoints));
    int n = 0;
    cups_option_t *options = nullptr;
    // cupsAddOption may move the array and returns the new count, so both n and options must be
    // carried from call to call.
    n = cupsAddOption("media", media.constData(), n, &options);
    n = cupsAddOption("fit-to-page", "true", n, &options);
    for (const char *side : {"page-left", "page-right", "page-top", "page-bottom"})
        n = cupsAddOption(side, margin.constData(), n, &options);
    const PrintingJobResult r = cupsJob(printer, pdf, jobName, CUPS_FORMAT_PDF, n, options);
    // The options are released only after cupsJob has returned, since it passes them to the
    // server.
    cupsFreeOptions(n, options);
    return r;
}

#endif

class SystemPrinting final : public PrintingApi {
public:
    QStringList printerNames() override { return systemPrinterNames(); }
    PrintingJobResult printRaw(const QString &printer, const QByteArray &bytes, const QString &jobName) override
    {
        return systemPrintRaw(printer, bytes, jobName);
    }
    PrintingJobResult printPdf(const QString &printer, const QByteArray &pdf, const QSizeF &pagePoints, double marginPoints,
                               const QString &jobName) override
    {
        return systemPrintPdf(printer, pdf, pagePoints, marginPoints, jobName);
    }
    QVariantMap properties(const QString &printer) override { return printerProperties(printer); }
};

} // namespace

// C linkage keeps the name plain, so it can be looked up in the loaded library. The void pointer
// carries a PrintingApi address and must be cast back to exactly that type. The object is static
// and belongs to the plug-in, so the caller must not delete it. Another version gets null instead
// of an interface whose layout may differ.
extern "C" Q_DECL_EXPORT void *orvanePrinting(int version)
{
    static SystemPrinting printing;
    return version == kPrintingApiVersion ? static_cast<PrintingApi *>(&printing) : nullptr;
}
