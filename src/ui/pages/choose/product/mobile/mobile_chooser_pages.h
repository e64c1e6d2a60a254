#pragma once
// The phone chooser's routes ("/mobile_choose_product", "/mobile_new_product_add") and the
// phone sheets a chooser opens while a phone screen shows it.
class ChooseProductLogic;

void registerMobileChooserPages();

class MobileChooseProductPopups {
public:
    // The line and stocktake sheets, the attribute sheet and the new-product page; the
    // weighing pop-up stays the desktop one.
    static void install(ChooseProductLogic *chooser);
};
