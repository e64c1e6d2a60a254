#pragma once
// What the purchase and stocktake controllers ask of dialogs and navigation they do not own. The
// start-up hands the real ones (stockBillScreenPorts) to registerStockBillPages, whose routes make
// every purchase and stocktake controller with them, and to the features that open these bills
// (the goods tab, the reports, the AI bills); tests hand recorders. An unset port does nothing
// (a confirmation is then not given).
#include "api_center/api/api_call.h"
#include "router/i_router.h"
#include "router/router_arguments.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class BaseController;
class CommonFilterLogic;
enum class FilterType;
enum class BillInputType;

struct StockBillAlert {
    QString title;
    QString subtitle;
    QString message;          // left-aligned, one name a line
    QStringList buttons;      // one button: an acknowledgement; two: cancel then go on
    std::function<void(int index)> onButton; // index into buttons
};

// Required: closePage (the editors), alert (the purchase editor); an editor made without them is
// a fault. The others are optional: unset, the step they open is skipped (the goods tab makes the
// bill lists wherever it is shown, openPage included).
struct StockBillPorts {
    // The standard alert with its cancel and confirm buttons; onConfirm runs on confirm.
    std::function<void(const QString &title, const QString &message, std::function<void()> onConfirm)> confirm;
    std::function<void(const StockBillAlert &alert)> alert;
    std::function<void(CommonFilterLogic *filter, const QList<FilterType> &types, std::function<void()> onSure)> showFilter;
    std::function<void(const QString &text, int maxLength, std::function<void(const QString &)> done)> inputRemark;
    std::function<void(BillInputType type, double value, std::function<void(double)> done)> inputAmount;
    // Navigation of the main navigator.
    std::function<bool(const SendArguments &arguments, IRouter::PopCallback popCallback)> openPage;
    std::function<void(const std::optional<PopArguments> &result)> closePage;
    // A saved bill changed the stock of its goods: the goods lists show them again.
    std::function<void()> goodsChanged;
};

// How a bill kind is voided in the cloud.
using StockBillInvalidApi = void (*)(const ApiContext &context, int64_t billId, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack);
// Asks "确认作废" and, once confirmed, voids the bill through send with the loading shown; voided
// runs with the bill's id when the cloud voided it and the owner is still there.
void stockBillConfirmInvalid(const StockBillPorts &ports, BaseController *owner, int64_t billId, StockBillInvalidApi send,
                             std::function<void(int64_t billId)> voided);
