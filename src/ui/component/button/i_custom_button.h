#pragma once
#include "common/enum/shared_enums.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "ui/component/button/touch_ripple.h"
#include "ui/component/text/i_common_text.h"

#include <QPointer>
#include <QWidget>

enum class IconPosition { left, right, top, bottom, fixedEnd };
ORVANE_ENUM_NAMES(IconPosition, "left", "right", "top", "bottom", "fixedEnd");

struct ICustomButtonArgs {
    QString text;
    std::optional<TextStyleSet> textStyleSet;
    QWidget *icon = nullptr; // taken over by the button
    IconPosition iconPosition = IconPosition::left;
    std::optional<double> spacing;
    IAxisAlignment alignment = IAxisAlignment::center;
    QList<QColor> backgroundColors;
    std::optional<QColor> borderColor;
    double borderWidth = 1;
    double radius = 6;
    ICorner corner = ICorner::all;
    std::optional<double> width;
    std::optional<double> height;
    QMargins margin;
    QMargins padding;
    bool enable = true;
    QString debounceMark;
    std::function<void()> onTap;
};

// The one button: a rounded box with a gradient fill, a label, an icon or both.
class ICustomButton : public QWidget {
    Q_OBJECT
public:
    explicit ICustomButton(ICustomButtonArgs args, QWidget *parent = nullptr);

    // What the button draws, resolved from its arguments.
    QList<QColor> fillColors() const { return _fill; }
    QList<double> fillStops() const;
    QColor resolvedBorderColor() const { return _border; }
    const TextSet &label() const { return _label; }
    QString debounceKey() const;
    bool isEnable() const { return _args.enable; }
    // A button made without a tap gets one from the control that shows it.
    void setOnTap(std::function<void()> onTap) { _args.onTap = std::move(onTap); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QSizeF contentSize() const;
    void placeContent();
    QRectF boxRect() const;

    ICustomButtonArgs _args;
    QList<QColor> _fill;
    QColor _border;
    TextSet _label;
    TextBlock _block;
    QRectF _labelRect;
    QPointer<QWidget> _icon;
    TouchRipple _ripple{this};
};
