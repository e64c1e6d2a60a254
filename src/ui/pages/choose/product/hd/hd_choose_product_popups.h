#pragma once
// Wires a goods chooser's pop-up hooks to the desktop pop-ups: the attribute and unit pop-up,
// the weighing pop-up and the new-product pop-up. The desktop screens that own a chooser call it.
class ChooseProductLogic;

class HDChooseProductPopups {
public:
    static void install(ChooseProductLogic *chooser);
};
