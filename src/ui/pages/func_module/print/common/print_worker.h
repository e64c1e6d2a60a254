#pragma once
// Everything the cashier prints: the receipt of a saved sale and the cash-drawer kick. Jobs run
// off the UI thread; a printer that is off or missing gives a message and the sale stays done.
#include "common/enum/shared_enums.h"
#include "common/utils/json_types.h"
#include "ui/pages/func_module/print/common/tspl.h"

#include <QByteArray>
#include <QList>
#include <functional>

struct Sale;
struct ProductTransItem;
struct CompanyDetail;

class PrintWorker {
public:
    // The cashier passes BillType::sale and isAutoPrint true; a reprint leaves isAutoPrint false.
    static void ticketPrint(BillType billType, const Sale &sale, bool isAutoPrint = false);
    // The drawer is wired to the receipt printer.
    static void cashDrawerCommand(bool isShowToast = false);
    static bool checkIsConnected();
    // Goods labels through the cloud's print task, on the bound label printer. The label work
    // lives in LabelPrintWorker (with its printer seam for tests); these hand over to it, the
    // printer being the current one.
    static void labelPrint(const QList<ProductTransItem> &rows, int printCount);
    static void requiredPrintData(const QList<ProductTransItem> &rows, int printCount);
    static Json getPrintParams(const QList<ProductTransItem> &rows, int printCount, const QString &dpi);
    static void _print(const QByteArray &bytes, bool isPdf = false, int printCount = 1);
    static int getNameMaxLinesLabel();
    static TSPL getTSPL();
    static Json _getPrintFieldMap(const QString &key, const QString &title);

    static inline const QString kNotConnectedAutoText = QStringLiteral("未连接打印机，可在打印设置中连接");
    static inline const QString kNotConnectedDrawerText = QStringLiteral("未连接开钱箱");

private:
    static void _getPrintFrontData(BillType billType, std::function<void(const CompanyDetail &)> callback, const Sale &sale);
    static void _bluePrint(const CompanyDetail &detail, const Sale &sale);
};
