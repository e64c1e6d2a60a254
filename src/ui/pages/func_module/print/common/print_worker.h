#pragma once
// Everything the cashier prints: the receipt of a saved sale and the cash-drawer kick. Jobs run
// off the UI thread; a printer that is off or missing gives a message and the sale stays done.
#include "common/enum/shared_enums.h"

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
    // Goods labels through the cloud's print task, on the bound label printer.
    static void labelPrint(const QList<ProductTransItem> &rows, int printCount);

    static inline const QString kNotConnectedAutoText = QStringLiteral("未连接打印机，可在打印设置中连接");
    static inline const QString kNotConnectedDrawerText = QStringLiteral("未连接开钱箱");

private:
    static void _getPrintFrontData(BillType billType, std::function<void(const CompanyDetail &)> callback, const Sale &sale);
    static void _bluePrint(const CompanyDetail &detail, const Sale &sale);
};
