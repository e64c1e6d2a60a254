#pragma once
// The goods' category in the editor: the default "未分类" of new goods, the category manager's
// choice, and a category given only by name.
#include "ui/pages/shared/i_category.h"

#include <functional>

class ProductEditState;

class ProductCategoryHelper {
public:
    explicit ProductCategoryHelper(ProductEditState *logic) : logic(logic) {}
    ProductEditState *logic;

    void getCategoryList();
    void chooseCategory(const ICategoryPtr &category);
    // done runs on every outcome; false when the look-up itself failed (its message shown).
    void findCategory(bool createNow, std::function<void(bool ok)> done, const QString &name);

private:
    void setCategory(int64_t id, const QString &name);
};
