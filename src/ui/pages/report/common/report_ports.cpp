/*
 * Maps the bill types of fund and stock records to one ReportBillKind, which openBill uses to pick
 * the right to check and the ReportPorts hook to call. The other helpers mask partner names by the
 * user's rights and open the AI chat, whose factor text for a period comes from aiFactor.
 */
#include "ui/pages/report/common/report_ports.h"

#include "common/helper_center/helper.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/i_date_time.h"
#include "ui/base/framework_hooks.h"
#include "ui/pages/func_module/web/ai_chat_helper.h"
#include "ui/pages/shared/auth_checks.h"

// A custom period is written as its two ends joined by 至; other items use their remark.
QString ReportHelper::aiFactor(const TimeItem &item)
{
    if (item.timeSubType == TimeSubType::custom)
        return IDateTime::commonFormatDateTime(item.begin) + QStringLiteral("至") + IDateTime::commonFormatDateTime(item.end);
    return item.remark;
}

void ReportHelper::toast(const QString &message)
{
    if (!message.isEmpty())
        FrameworkHooks::callShowToast(message);
}

ReportBillKind ReportHelper::kindOfFundBill(const QString &billType)
{
    if (billType == QStringLiteral("PUR"))
        return ReportBillKind::purchase;
    if (billType == QStringLiteral("SALE_RETURN"))
        return ReportBillKind::saleReturn;
    if (billType == QStringLiteral("PDD"))
        return ReportBillKind::stocktake;
    if (billType == QStringLiteral("SALE"))
        return ReportBillKind::sale;
    return ReportBillKind::none;
}

// Unlisted numbers become none, for which openBill returns false without a toast.
ReportBillKind ReportHelper::kindOfStockBill(int64_t billType)
{
    switch (billType) {
    case 30: return ReportBillKind::purchase;
    case 40: return ReportBillKind::saleReturn;
    case 50: return ReportBillKind::stocktake;
    case 60: return ReportBillKind::sale;
    default: return ReportBillKind::none;
    }
}

// True means the hook was called, not that a page opened. Sales and returns share one right and
// one hook and differ only in the toast.
bool ReportHelper::openBill(const ReportPorts &h, ReportBillKind kind, int64_t billId)
{
    auto open = [billId](const std::function<void(int64_t)> &hook) {
        hook(billId);
        return true;
    };
    switch (kind) {
    case ReportBillKind::purchase:
        if (AuthPur::see())
            return open(h.openPurDetail);
        toast(iTr(QStringLiteral("当前用户无查看进货单权限")));
        return false;
    case ReportBillKind::saleReturn:
        if (AuthSale::see())
            return open(h.openSaleDetail);
        toast(iTr(QStringLiteral("当前用户无查看销售退货单权限")));
        return false;
    case ReportBillKind::stocktake:
        if (AuthPdd::see())
            return open(h.openPddDetail);
        toast(iTr(QStringLiteral("当前用户无查看盘点单权限")));
        return false;
    case ReportBillKind::sale:
        if (AuthSale::see())
            return open(h.openSaleDetail);
        toast(iTr(QStringLiteral("当前用户无查看销售单权限")));
        return false;
    case ReportBillKind::none: break;
    }
    return false;
}

// The marker may stand anywhere in code. Without the member right "XSD001" gives stars; without
// the supplier right alone it still gives the name, as do codes with neither marker.
QString ReportHelper::partnerName(const QString &name, const QString &code)
{
    if ((!AuthMember::see() && code.contains(QStringLiteral("XSD"))) || (!AuthPur::supplierSee() && code.contains(QStringLiteral("JHD"))))
        return Helper::showStars();
    return name;
}

void ReportHelper::openAiChat(const ReportPorts &ports, WebEntrance entrance, const QString &factor)
{
    JumpToWebViewOptions options;
    // Done before the choice below, so both ways of opening get the message.
    options.defMessage = AIChatHelper::installDefMessage(AIDefMessage{entrance, factor});
    options.showHalfScreen = true;
    options.showLoading = true;
    if (ports.openWebView)
        ports.openWebView(entrance, options);
    else
        CommonWebUrl::jumpToWebView(entrance, options);
}
