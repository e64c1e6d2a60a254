#pragma once
// The arguments and results the AI purchase-recognition pages hand each other.
#include "api_center/model/ai/ai_product_model.h"
#include "api_center/model/ai/ai_recognition.h"
#include "api_center/model/company/company.h"
#include "api_center/model/other/task_records.h"
#include "api_center/model/product/product_trans.h"
#include "common/enum/enum_names.h"
#include "router/router_arguments.h"
#include "ui/pages/shared/ai_recognition_edit_send.h"

#include <QList>
#include <optional>

// The kind of a cell in a row of a recognised table.
enum class TouchRowWhere { name, qty, unit, pirce, amount };
ORVANE_ENUM_NAMES(TouchRowWhere, "name", "qty", "unit", "pirce", "amount");

class AIRecognitionResultV2Send : public IParams {
public:
    AIProductCommon productCommon{};
    std::optional<Company> company{};

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("AIRecognitionResultV2Send"); }
};

class AIProductListV2SendPop : public IParams {
public:
    QList<AIProductModel> products{};
    std::optional<Company> company{};
    bool needUpdatePrc = true;
    QString trust_column = QStringLiteral("PRC");

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("AIProductListV2SendPop"); }
};

class AIReplaceProductSendPop : public IParams {
public:
    AIReplaceProductSendPop() = default;
    explicit AIReplaceProductSendPop(AIProductModel product) : product(std::move(product)) {}
    AIProductModel product{};

    Json toJson() const override { return Json{{"product", product.toJson()}}; }
    QString typeName() const override { return QStringLiteral("AIReplaceProductSendPop"); }
};

class AIRecognitionResultSend : public IParams {
public:
    QList<AIPictureModel> ptext{};

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("AIRecognitionResultSend"); }
};

class AIProductListSendPop : public IParams {
public:
    QList<AIProductModel> products{};

    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("AIProductListSendPop"); }
};

// Copies through the JSON form, so the caller's lines stay as they were.
AIProductModel aiCopyProduct(const AIProductModel &line);
// spec_detail1st_name, then "/" and each further non-empty name of the second and third.
QString aiJoinedSpecNames(const SpecUnitSkuItem &sku);
// "ocr_free_to_use" and friends of the stored AI setting map: absent false, a boolean itself,
// anything else true.
bool aiSettingFlag(const Json &settings, const char *key);
