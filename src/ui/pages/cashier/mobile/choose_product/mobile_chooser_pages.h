#pragma once
// The phone chooser's routes ("/mobile_choose_product", "/mobile_new_product_add").
void registerMobileChooserPages();
