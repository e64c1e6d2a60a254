/*
 * Runs the system printer calls on one worker thread and brings each outcome back to the
 * application's thread. printerRun is the shared path: it counts the job, runs it in the pool,
 * turns a throw into an empty value, then lowers the count and calls the caller's function.
 * Listing, printing and reading properties differ in the work they hand to it and in what they do
 * with the result.
 */
#include "ui/pages/func_module/print/common/windows_printer_helper.h"

#include "bridge/work/bluetooth_printer_work.h"
#include "common/utils/mine_log_util.h"
#include "platform/printer/system_printer.h"
#include "storage/print_storage.h"
#include "ui/component/toast/i_toast.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace {

// One worker thread: jobs reach the printer in the order they were given.
QThreadPool &printerPool()
{
    static QThreadPool *pool = [] {
        // The application object must exist at the first call: it owns the pool, which is made
        // once and destroyed with it.
        auto *p = new QThreadPool(QCoreApplication::instance());
        p->setMaxThreadCount(1);
        // A negative timeout keeps the thread between jobs instead of ending it when idle.
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

int &printerPending()
{
    // A plain int without a lock: it is lowered on the application's thread, so printerRun must be
    // called from that thread too.
    static int n = 0;
    return n;
}

template <typename R>
struct PrinterOutcome {
    R value{};
    QString thrown; // what the printer interface threw; empty when it returned
};

// A throw from the interface ends the job with R's empty value (a job that failed, no printers,
// no properties): otherwise the job would never report back and its caller would wait for ever.
template <typename R>
void printerRun(std::function<R()> work, std::function<void(const R &)> done)
{
    // Raised at hand-over, not at the start of the work, so waitForJobs also sees jobs still
    // queued.
    ++printerPending();
    QObject *app = QCoreApplication::instance();
    QtConcurrent::run(&printerPool(),
                      [work = std::move(work)] {
                          PrinterOutcome<R> o;
                          // An exception that left this lambda would be stored in the future, and
                          // the continuation, which takes a plain value, would not run: the count
                          // would never fall.
                          try {
                              o.value = work();
                          } catch (const std::exception &e) {
                              o.value = R{};
                              o.thrown = QString::fromLocal8Bit(e.what());
                              // An empty text means that nothing was thrown, so an exception
                              // without a message needs one.
                              if (o.thrown.isEmpty())
                                  o.thrown = QStringLiteral("exception");
                          } catch (...) {
                              o.value = R{};
                              o.thrown = QStringLiteral("unknown exception");
                          }
                          return o;
                      })
        .then(app, [done = std::move(done)](const PrinterOutcome<R> &o) {
            // Lowered before done runs, so a done that calls waitForJobs does not wait for its own
            // job.
            --printerPending();
            if (!o.thrown.isEmpty())
                MineLogUtil::log(QStringLiteral("Printer interface threw: ") + o.thrown, QString(), true);
            if (done)
                done(o.value);
        });
}

} // namespace

void WindowsPrinterHelper::waitForJobs()
{
    // An ended job still has to report through the event loop, so the count, not the pool, ends
    // the wait. The 50 ms limit lets events through while a long job runs.
    while (printerPending() > 0) {
        printerPool().waitForDone(50);
        QCoreApplication::processEvents();
    }
}

void WindowsPrinterHelper::loadPrinters(std::function<void(const QStringList &)> done)
{
    printerRun<QStringList>([] { return SystemPrinter::printerNames(); },
                            [done = std::move(done)](const QStringList &names) {
                                MineLogUtil::log(QStringLiteral("Printers loaded: ") + names.join(QLatin1Char(',')));
                                if (done)
                                    done(names);
                            });
}

void WindowsPrinterHelper::printReceipt(const QByteArray &bytes, PrintDone done, bool isOpenCashBox, bool isPdf, int printCount)
{
    const auto &current = IBluetoothPrinterWork().currentPrinter;
    // The name is copied into the job, so choosing another printer later does not redirect one
    // already queued.
    const QString printer = current ? current->name : QString();
    // Each way out ends here; the two refusals below call it before printReceipt returns.
    const auto finish = [done](bool ok) {
        if (done)
            done(ok);
    };
    if (printer.isEmpty()) {
        IToast::showToast(QStringLiteral("打印机为空，请选择打印机！"));
        finish(false);
        return;
    }
    if (bytes.isEmpty()) {
        IToast::showToast(QStringLiteral("发送打印机内容为空！"));
        finish(false);
        return;
    }
    std::function<SystemPrintResult()> work;
    if (isPdf) {
        const QSizeF mm = getSize(PrintStorage::getLabelPaperSize());
        // Millimetres to points: 40 by 30 mm becomes about 113.39 by 85.04. It is worked out now,
        // so a queued document keeps the paper stored when it was sent.
        const QSizeF page(mm.width() * kPointsPerMm, mm.height() * kPointsPerMm);
        work = [printer, bytes, page, copies = printCount] {
            // This result stands when copies is 0 or less: the job then reports failure.
            SystemPrintResult r{false, QStringLiteral("no copies asked for")};
            for (int i = 0; i < copies; ++i)
                r = SystemPrinter::printPdf(printer, bytes, page, kMarginPoints, QStringLiteral("Document"));
            return r;
        };
    } else {
        work = [printer, bytes] { return SystemPrinter::printRaw(printer, bytes, QStringLiteral("Receipt")); };
    }
    printerRun<SystemPrintResult>(std::move(work), [isOpenCashBox, finish](const SystemPrintResult &r) {
        // Kept in the file log: a receipt that did not come out must be traceable.
        MineLogUtil::log(QStringLiteral("Printing end: ") + (r.ok ? QStringLiteral("true") : QStringLiteral("false ") + r.error),
                         QString(), true);
        // For the cash drawer a success stays silent and only a failure is shown.
        if (isOpenCashBox) {
            if (!r.ok)
                IToast::showToast(kDrawerFailureText);
        } else {
            IToast::showToast(r.ok ? kSuccessText : kFailureText, 2);
        }
        finish(r.ok);
    });
}

void WindowsPrinterHelper::getPrinterProperties(const QString &name, std::function<void(const QVariantMap &)> done)
{
    printerRun<QVariantMap>([name] { return SystemPrinter::properties(name); }, std::move(done));
}

void WindowsPrinterHelper::getPrinterDpi(const QString &name, std::function<void(const QList<int> &)> done)
{
    getPrinterProperties(name, [done = std::move(done)](const QVariantMap &props) {
        QList<int> dpi;
        const QVariantList list = props.value(QStringLiteral("resolutions")).toList();
        if (!list.isEmpty()) {
            // Only the first resolution counts: x 203 and y 203 give {203, 203}. A missing x or y
            // reads as 0, and with no list dpi stays empty.
            const QVariantMap first = list.first().toMap();
            dpi = {first.value(QStringLiteral("x")).toInt(), first.value(QStringLiteral("y")).toInt()};
        }
        QStringList shown;
        for (int v : dpi)
            shown << QString::number(v);
        MineLogUtil::log(QStringLiteral("dpi ------ ") + shown.join(QLatin1Char(',')));
        if (done)
            done(dpi);
    });
}
