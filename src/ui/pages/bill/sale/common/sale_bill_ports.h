#pragma once
// What the sale-bill controllers ask of dialogs, pages and devices they do not own. The start-up
// hands the real ones (saleScreenPorts) to registerSaleOrderPages, whose routes and tab entry make
// every sale-bill controller with them; tests hand recorders. An unset port does nothing, but collectMoney, which
// the list and detail controller cannot work without.
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/bill/sale.h"

#include <QList>
#include <QString>
#include <functional>

class CollectMoneyLogic;
class CommonFilterLogic;
enum class FilterType;

struct SaleBillPorts {
    // The standard alert with "取消" and "确定" (an empty title: the alert's own); onConfirm runs on "确定".
    std::function<void(const QString &title, const QString &message, std::function<void()> onConfirm)> confirm;
    // The collect view over the collection as a dialog a tap outside dismisses; closed runs however it goes.
    std::function<void(CollectMoneyLogic *logic, std::function<void()> closed)> openCollectView;
    std::function<void()> closeCollectView;
    std::function<void(const QString &text)> showSuccessView;
    std::function<void(const QString &text)> speak;
    std::function<void(bool showToast)> cashDrawerCommand;
    // A reprint asked for by the user (not the automatic print after a sale).
    std::function<void(const Sale &sale)> ticketPrint;
    std::function<void(CommonFilterLogic *filter, const QList<FilterType> &types, std::function<void()> onSure)> showFilter;
    std::function<void(const CommonTransRequest &request)> exportSaleList;
    // The line-return page "/sale_return" and the whole-bill return pop-up.
    std::function<void(int64_t saleId)> openReturnPage;
    std::function<void()> openReturnAllView;
    std::function<void(const QString &text, const QString &title, int maxLength, std::function<void(const QString &)> done)>
        inputRemark;
    // Pops the return page or pop-up after a saved return.
    std::function<void()> closeReturn;
    // A saved return changed its member's figures: the member pages show them again.
    std::function<void()> membersChanged;
    // Required: the cashier's collect controller, which settles a sale bill (the cashier hands it).
    std::function<CollectMoneyLogic *()> collectMoney;
};
