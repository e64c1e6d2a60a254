#pragma once
// The row of a chooser's list of names (accounts, operators): the name on the left, on white.
#include <QString>

class QPainter;
class QRect;

void paintChooseNameRow(QPainter &p, const QRect &rect, int index, const QString &name);
