#pragma once
// What the report controllers reach outside their area: the bill detail pop-ups, the AI chat page
// and the choosers. The start-up hands them to the reports' registration
// (TabReportPage::registerPages), which makes every report controller with them; tests hand their
// own.
#include "ui/base/time_item.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/func_module/web/common_web_url.h"

#include <QString>
#include <cstdint>
#include <functional>

class ChooseAcctLogic;
class OperationItem;
struct Acct;

struct ReportPorts {
    std::function<void(int64_t billId)> openSaleDetail;
    std::function<void(int64_t billId)> openPurDetail;
    std::function<void(int64_t billId)> openPddDetail;
    // Optional: without it the AI chat opens as the web pages' own half screen.
    std::function<void(WebEntrance entrance, const JumpToWebViewOptions &options)> openWebView;
    std::function<void(std::function<void(const OperationItem &)> chosen)> showTradeTypeMenu;
    std::function<void(ChooseAcctLogic *logic, std::function<void(const Acct &)> chosen)> showAcctsMenu;
};

// Bill kinds a report row opens.
enum class ReportBillKind { none, purchase, saleReturn, stocktake, sale };

class ReportHelper {
public:
    // The range's preset name; for a custom range "yyyy-MM-dd至yyyy-MM-dd".
    static QString aiFactor(const TimeItem &item);
    // Opens the bill after the see-right of its kind; a refused kind shows its toast. False when
    // nothing was opened.
    static bool openBill(const ReportPorts &ports, ReportBillKind kind, int64_t billId);
    static ReportBillKind kindOfFundBill(const QString &billType); // "PUR", "SALE_RETURN", "PDD", "SALE"
    static ReportBillKind kindOfStockBill(int64_t billType);       // 30, 40, 50, 60
    // The message toasted when non-empty.
    static void toast(const QString &message);
    // "****" for a customer of a sale bill ("XSD") without the member right, or a supplier of a
    // purchase bill ("JHD") without the supplier right; else the name itself.
    static QString partnerName(const QString &name, const QString &code);
    static void openAiChat(const ReportPorts &ports, WebEntrance entrance, const QString &factor);
};

// The latest request of one part of a report: an answer to an older request is dropped.
class ReportSerial {
public:
    quint64 next() { return ++_latest; }
    bool isLatest(quint64 serial) const { return serial == _latest; }

private:
    quint64 _latest = 0;
};
