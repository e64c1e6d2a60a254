#pragma once
// The assistant's figure on the guide screens, moving as it does on the AI home page.
#include <QSize>

class QLabel;
class QWidget;

namespace newerguide {

// The stirring GIF, played over and over at size; it lets the pointer through.
QLabel *assistantFigure(const QSize &size, QWidget *parent);

} // namespace newerguide
