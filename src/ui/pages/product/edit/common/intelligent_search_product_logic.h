#pragma once
// Cloud matching of the goods name: sends the typed name to the goods library and keeps the hits
// of the newest text only.
#include "api_center/model/product/adjust_stock.h"
#include "ui/base/base_controller.h"

#include <QList>
#include <functional>

class IntelligentSearchProductLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kLimit = 5;

    QString keyword;
    QList<ProductSearch> hits;
    std::function<void(const ProductSearch &)> onSelectHit = [](const ProductSearch &) {};
    std::function<void()> onCloseList = [] {};

    void initConstant() override;
    void searchProduct(const QString &text);
    // Switches matching off for the merchant (needs the right to change general settings).
    void closeFeature();
};
