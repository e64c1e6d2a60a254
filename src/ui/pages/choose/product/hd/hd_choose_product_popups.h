#pragma once
// Wires a goods chooser's pop-up hooks to the desktop pop-ups: the attribute and unit pop-up,
// the weighing pop-up and the new-product pop-up. The desktop screens that own a chooser call it.
#include <QString>
#include <functional>

class ChooseProductLogic;
class QBoxLayout;
class QWidget;

class HDChooseProductPopups {
public:
    static void install(ChooseProductLogic *chooser);
};

// The outlined "取消" and the main-colour confirm button (124 × 48) of the line pop-ups, added to row.
void chooseAddPopupButtons(QBoxLayout *row, QWidget *parent, const QString &confirmText, std::function<void()> cancel,
                           std::function<void()> confirm, const QString &cancelName,
                           const QString &confirmName);
