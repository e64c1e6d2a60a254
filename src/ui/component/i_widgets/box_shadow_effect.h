#pragma once
#include "ui/component/i_widgets/i_box_decoration.h"

#include <QGraphicsEffect>

// Box shadows drawn around a whole widget (and its children) as its graphics effect: unlike Qt's
// drop shadow it takes the shadows' spread, and it may paint outside the widget's own rectangle.
class BoxShadowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit BoxShadowEffect(QList<IBoxShadow> shadows, std::optional<CornerRadii> radii = std::nullopt,
                             QObject *parent = nullptr);

    const QList<IBoxShadow> &shadows() const { return _shadows; }
    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QList<IBoxShadow> _shadows;
    std::optional<CornerRadii> _radii;
};
