#pragma once
// Checks the form and sends the goods: creates new goods (with the unit and category the form
// names but the cloud lacks) or updates existing goods, then tells the places that show goods.
#include "api_center/model/product/product_detail.h"
#include "ui/base/rx.h"

#include <functional>

class ProductEditState;

class ProductSaveHelper {
public:
    static constexpr int kWaitMs = 10000;

    explicit ProductSaveHelper(ProductEditState *logic) : logic(logic) {}
    ProductEditState *logic;
    // True from the start of toAdd/toSave until it ends, whatever the outcome.
    Rx<bool> isSaving{false};

    bool validate();
    ProductDetail &toSaveData();
    // ok false: a look-up failed or did not finish in time (its message shown); the save stops.
    void checkCategoryAndUnit(std::function<void(bool ok)> done);
    void toAdd(std::function<void(int64_t id)> finish = {});
    void toSave();

private:
    void afterAdd(int64_t id, const std::function<void(int64_t)> &finish);
    void afterSave();
    // Runs step; its completion or the time-out, whichever comes first, reaches done once.
    void waitStep(const QString &timeoutText, const std::function<void(std::function<void(bool)>)> &step,
                  std::function<void(bool ok)> done);
};
