#pragma once
// The one way to the system's printers: list them, send receipt bytes or a label document to the
// current printer, read a printer's properties. Every job runs off the UI thread and reports
// back on it, so a slow or stopped printer never holds up the next sale.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class WindowsPrinterHelper {
public:
    using PrintDone = std::function<void(bool ok)>;

    static void loadPrinters(std::function<void(const QStringList &names)> done);
    // Raw bytes go once to the current printer; a PDF (a label document) goes printCount times,
    // one job after the other, on the stored label paper with 3 mm margins.
    static void printReceipt(const QByteArray &bytes, PrintDone done = {}, bool isOpenCashBox = false, bool isPdf = false,
                             int printCount = 1);
    static void getPrinterProperties(const QString &name, std::function<void(const QVariantMap &)> done);
    // {x, y} of the first resolution; empty when the printer reports none.
    static void getPrinterDpi(const QString &name, std::function<void(const QList<int> &)> done);

    static constexpr double kPointsPerMm = 2.834645669291339;
    static constexpr double kMarginPoints = 8.503937007874017;
    static inline const QString kSuccessText = QStringLiteral("打印成功！(若未打印，请检查打印机和打印队列)");
    static inline const QString kFailureText = QStringLiteral("打印失败，请检查打印机是否连接正常！");
    static inline const QString kDrawerFailureText = QStringLiteral("开钱箱失败！");
    // Waits until every job handed out so far has ended and reported (tests, shutdown).
    static void waitForJobs();
};
