#pragma once
// The button row the desktop line pop-ups (attributes and units, weighing) end with.
#include <QString>
#include <functional>

class QBoxLayout;
class QWidget;

// The outlined "取消" and the main-colour confirm button (124 × 48) of the line pop-ups, added to row.
void chooseAddPopupButtons(QBoxLayout *row, QWidget *parent, const QString &confirmText, std::function<void()> cancel,
                           std::function<void()> confirm, const QString &cancelName,
                           const QString &confirmName);
