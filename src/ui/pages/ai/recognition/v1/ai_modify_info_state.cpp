/*
 * Keeps the edited copy of a recognised row and turns typed text into its values. The setters
 * overwrite the copy at once, and canConfirm() is asked before the copy is handed on.
 */
#include "ui/pages/ai/recognition/v1/ai_modify_info_state.h"

#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/ai/recognition/v1/ai_result_dispatcher.h"
#include "ui/pages/shared/func_setting_center.h"

AIModifyInfoState::AIModifyInfoState(const AIPictureModel &row, TouchRowWhere touched)
    : copy(AIPictureModel::fromJson(row.toJson())), touched(touched)
{
}

QString AIModifyInfoState::qtyText() const { return AIResultDispatcher::qtyText(copy.qty); }

// Trimming also decides the later check: a name of spaces only becomes empty here and is refused
// by canConfirm().
void AIModifyInfoState::setName(const QString &text) { copy.product_name = text.trimmed(); }

void AIModifyInfoState::setUnit(const QString &text) { copy.unit_name = text.trimmed(); }

void AIModifyInfoState::setQty(const QString &text)
{
    // The text is wrapped as a JSON string value, not parsed as JSON.
    copy.qty = Check::checkDoubleValue(Json(text.toStdString()));
    MineLogUtil::log(QStringLiteral("text = ") + QString::number(copy.qty) + QStringLiteral(", ") + text);
}

std::shared_ptr<const InputNumberFormatter> AIModifyInfoState::qtyFormatter()
{
    InputNumberFormatterArgs a;
    a.decimalLimit = FuncSettingCenter::qtyDigit();
    // Eight digits allow a whole part up to 99999999.
    a.integerLimit = kQtyIntegerDigits;
    a.minValue = 0.0;
    a.signed_ = false;
    return std::make_shared<const InputNumberFormatter>(a);
}

bool AIModifyInfoState::canConfirm() const
{
    if (nameText().isEmpty()) {
        IToast::showToast(QStringLiteral("请输入商品名称"));
        return false;
    }
    return true;
}
