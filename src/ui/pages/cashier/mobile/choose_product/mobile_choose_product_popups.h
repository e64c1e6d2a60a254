#pragma once
// The phone sheets a chooser opens while a phone screen shows it.
class ChooseProductLogic;

class MobileChooseProductPopups {
public:
    // The line and stocktake sheets, the attribute sheet and the new-product page; the
    // weighing pop-up stays the desktop one.
    static void install(ChooseProductLogic *chooser);
};
