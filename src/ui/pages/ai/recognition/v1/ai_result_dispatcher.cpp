/*
 * Holds the recognised rows while the user corrects them, then has them matched to goods.
 * setArguments() fills the list, replaceRow() changes one entry and signals the page, and next()
 * sends the list and opens the goods list with the reply.
 */
#include "ui/pages/ai/recognition/v1/ai_result_dispatcher.h"

#include "api_center/api/ai_bill_api.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"
#include "ui/pages/shared/func_setting_center.h"

AIResultDispatcher::AIResultDispatcher(AIBillPorts ports, QObject *parent) : QObject(parent), _ports(std::move(ports))
{
    // next() calls openPage without testing it, so the port is demanded at construction.
    Ports::require("AIResultDispatcher", {ORVANE_PORT(_ports, openPage)});
}

void AIResultDispatcher::setArguments(const SendArguments &arguments)
{
    where = arguments.where;
    // Parameters of another type give null and leave the table empty. Rows are appended, so a
    // second call would add to the first.
    if (const auto *send = arguments.paramsAs<AIRecognitionResultSend>())
        rows.append(send->ptext);
}

void AIResultDispatcher::replaceRow(int index, const AIPictureModel &row)
{
    if (index < 0 || index >= rows.size())
        return;
    MineLogUtil::log(QStringLiteral("id id id: ") + row.unit_name.value_or(QString()));
    rows[index] = row;
    emit rowsChanged();
}

void AIResultDispatcher::next()
{
    IToast::showLoading();
    // Copied at the tap, so the goods list gets the opener of this request even if where changes
    // before the reply.
    const FromWhere opener = where;
    AIBillApi::queryRecognitionText2product(
        this,
        [](BackCode, const QString &msg) {
            IToast::showToast(msg);
            MineLogUtil::log(QStringLiteral("errorMsg ") + msg);
        },
        rows,
        [this, opener](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            MineLogUtil::log(QStringLiteral("result ") + QString::fromStdString(result.dump()));
            auto send = std::make_shared<AIProductListSendPop>();
            // A reply that is no object or lacks the key goes in as a null Json instead of being
            // indexed.
            const Json list = Check::checkListValue(result.is_object() && result.contains("product_detail_list") ? result["product_detail_list"]
                                                                                                                   : Json());
            for (const Json &row : list)
                send->products.append(AIProductModel::fromJson(row));
            // With no match the user stays on the table and can correct the rows and try again.
            if (send->products.isEmpty()) {
                IToast::showToast(QStringLiteral("未识别到商品"));
                return;
            }
            _ports.openPage(SendArguments(QStringLiteral("/ai_product_list"), ITransition::present, opener, QString(), QString(), send),
                            [](const PopArguments &) {});
        });
}

QString AIResultDispatcher::qtyText(double qty) { return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), qty); }
