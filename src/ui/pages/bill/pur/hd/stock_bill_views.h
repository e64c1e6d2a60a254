#pragma once
// Small pieces the purchase and stocktake pages share: labels, buttons, the voided tag and the
// painted search highlight of list rows.
#include <QColor>
#include <QString>
#include <functional>

class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace stockviews {

QLabel *label(const QString &text, const QString &objectName, QWidget *parent, int pixelSize = 14, bool bold = false,
              const QColor &color = QColor(0, 0, 0));
// A bordered (white) or filled (main colour) button; taps are debounced by the button.
QWidget *button(const QString &text, const QString &objectName, QWidget *parent, std::function<void()> onTap, bool filled,
                const QString &icon = QString());
QWidget *iconButton(const QString &icon, const QString &objectName, QWidget *parent, std::function<void()> onTap);
// Text with every occurrence of match in the main colour, elided to the rect's width.
void paintHighlight(QPainter &p, const QRect &rect, const QString &text, const QString &match, const QColor &color,
                    int flags = 0);
// The grey "已作废" box at (x, y); gives its width.
int paintVoidedTag(QPainter &p, int x, int y);
// The voided stamp over a detail body's top right corner.
QWidget *voidedStamp(QWidget *parent);
// "+" for 0 and above, the quantity with at most digits decimals (no trailing zeros).
QString signedQty(double qty, int digits);
QString plainQty(double qty, int digits);
// The font of painted row cells, as the table's text cells have it.
void rowFont(QPainter &p, int pixelSize = 14);

} // namespace stockviews
