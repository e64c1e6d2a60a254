#pragma once
// The row editor's working copy of one recognised row: goods name and unit trimmed, the quantity
// under the quantity-decimals rule, and the check before the copy goes back.
#include "api_center/model/other/task_records.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"

#include <memory>

class InputNumberFormatter;

class AIModifyInfoState {
public:
    static constexpr int kMaxTextLength = 50;
    static constexpr int kQtyIntegerDigits = 8;

    // The copy goes through the JSON form; the given row is never changed.
    AIModifyInfoState(const AIPictureModel &row, TouchRowWhere touched);

    AIPictureModel copy;
    TouchRowWhere touched;

    QString nameText() const { return copy.product_name.value_or(QString()); }
    QString qtyText() const;
    QString unitText() const { return copy.unit_name.value_or(QString()); }

    void setName(const QString &text);
    void setUnit(const QString &text);
    // The typed quantity text: an unreadable or empty text is 0.
    void setQty(const QString &text);

    // No sign, at least 0, 8 digits before the point, the quantity decimals after it.
    static std::shared_ptr<const InputNumberFormatter> qtyFormatter();

    // "确定": the toast "请输入商品名称" and false while the name is empty.
    bool canConfirm() const;
};
