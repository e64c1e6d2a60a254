#pragma once
// The recognised goods list of the second generation ("确认商品"): the page's own copies of the
// recognised lines, filled in from the matched goods, with delete, replace and attribute
// choice, and the hand-over of every line to the purchase editor.
#include "router/router_arguments.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"

#include <QObject>
#include <functional>
#include <optional>

class AIProductListV2Logic : public QObject {
    Q_OBJECT
public:
    static constexpr double kNoPrice = 1e-7;

    AIProductListV2Logic(AIBillPorts ports, const SendArguments &arguments, QObject *parent = nullptr);

    QList<AIProductModel> rows;
    bool needUpdatePrc = true;
    std::optional<Company> company;
    QString trust_column = QStringLiteral("PRC");

    // The page shows these; tests answer them.
    std::function<void(const Json &detail, std::function<void(const SpecUnitSkuItem &)> chosen)> showSpecChooser;
    std::function<void(const AIProductModel &row, std::function<void(const PopArguments &)> closed)> showReplacePanel;

    // Runs the opening goods query.
    void initConstant();

    static QString tipOf(const AIProductModel &row);
    // The table's cells of a line, column by column.
    static QString keywordText(const AIProductModel &row);
    static QString goodsText(const AIProductModel &row);
    static QString qtyText(const AIProductModel &row);
    static QString prcText(const AIProductModel &row);
    static QString amtText(const AIProductModel &row);
    static QString unitText(const AIProductModel &row);

    void deleteRow(int index);
    // "更换": the attribute chooser for a multi-attribute line, else the replacement panel (debounced).
    void changeProduct(int index);
    void _replaceProduct(int index);
    void applySpec(int index, const SpecUnitSkuItem &sku);
    // "录入单据" (debounced).
    void confirm();
    void _doConfirm();

    // What the confirmation hands to the purchase goods chooser, from the lines and the goods
    // the cloud answered.
    static QList<BatchIProductItem> handOverItems(const QList<AIProductModel> &lines, const QList<ProductDetail> &details);

signals:
    void rowsChanged();

private:
    const AIBillPorts _ports;
    void _fetchProductSkus(const QList<AIProductModel> &lines, bool onlyMatched, std::function<void(const Json &result)> done,
                           std::function<void()> failed);
    void _applyOpening(const Json &result);
    void _finishConfirm(const QList<AIProductModel> &all, const QList<AIProductModel> &kept, const Json &result);

    bool _handedOver = false; // the confirmation has popped the page
};
