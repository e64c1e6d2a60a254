/*
 * Tells whether any attribute has chosen values, and publishes attribute changes to observers and
 * views.
 */
#include "ui/pages/product/edit/common/product_edit_state.h"

bool ProductEditState::isUseSpec() const
{
    for (const SpecItem &s : goods().spec_list)
        if (!s.spec_details.isEmpty())
            return true;
    return false;
}

void ProductEditState::toUpdateSpec()
{
    product.refresh();
    toUpdate();
}
