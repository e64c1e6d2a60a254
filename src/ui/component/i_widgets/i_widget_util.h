#pragma once
// Small widget pieces the pages share.
#include <QLabel>
#include <functional>

class QColor;
class QLayout;

// A label that runs a function on a left click released over it.
class ITapLabel : public QLabel {
    Q_OBJECT
public:
    ITapLabel(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);
    explicit ITapLabel(std::function<void()> onTap, QWidget *parent = nullptr) : ITapLabel(QString(), std::move(onTap), parent) {}

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> _onTap;
};

namespace IWidgetUtil {
// Empties a layout built again from scratch: its widgets go later (a tap may still run in one),
// nested layouts are emptied too.
void clearLayout(QLayout *layout);

// Paints w's background in color, as the sheet "#name { background: color; border-radius: radius; }"
// would, without a sheet: a sheet puts w and all inside it under the style-sheet style, whose rules
// and per-widget caches cost heap for every widget below. Unlike a palette, the colour is not
// handed down to the children. A later call changes the colour and the radius.
void fillBackground(QWidget *w, const QColor &color, int radius = 0);
// Whether fillBackground paints w.
bool hasBackgroundFill(const QWidget *w);
} // namespace IWidgetUtil
