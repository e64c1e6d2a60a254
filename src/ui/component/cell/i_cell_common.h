#pragma once
// What the form rows share: the side of the required star, where a title goes, the white rounded
// box a row is drawn in, and the style overrides of the presets.
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"
#include "ui/component/text/text_set.h"

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

enum class RedStarPosition { left, right };
ORVANE_ENUM_NAMES(RedStarPosition, "left", "right");

enum class MarkPosition { top, bottom, right };
ORVANE_ENUM_NAMES(MarkPosition, "top", "bottom", "right");

class ICellText {
public:
    // preset with every value that overrides sets replaced.
    static TextSet withStyle(TextSet preset, const std::optional<TextStyleSet> &overrides);
    // The preset of a shown value by CellStyle: bold the medium preset, grey the disable preset.
    static TextSet byCellStyle(const QString &text, CellStyle style);
    // Half of what is left of the window width after the margins and inner paddings.
    static double titleMaxWidth(const QMargins &margin, const QMargins &padding);
    // The red "*" of a required field in a box width x height.
    static QWidget *redStar(int width, int height, QWidget *parent = nullptr);
};

// The white rounded box of a row; presses that no control takes go to onTap when set.
class ICellBox : public QWidget {
    Q_OBJECT
public:
    explicit ICellBox(QColor background = Qt::white, double radius = 8, QWidget *parent = nullptr);
    std::function<void()> onTap;
    QColor background() const { return _background; }
    double radius() const { return _radius; }
    void setClipToShape(bool clip);
    bool clipsToShape() const { return _clip; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QColor _background;
    double _radius;
    bool _clip = false;
    bool _pressed = false;
};
