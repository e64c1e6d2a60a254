/*
 * Keeps the global text scale in step with the adapter's size. Each resize, or an early adaptTo
 * call, computes the scale, stores it in SizeAdapt and then runs relayout; an unchanged scale
 * stops there.
 */
#include "ui/view/base/screen_size_adapter.h"

#include "ui/base/size_adapt.h"

#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

ScreenSizeAdapter::ScreenSizeAdapter(QSize designSize, QWidget *child, std::function<void()> relayout, QWidget *parent,
                                     TextScale rule)
    : QWidget(parent), _design(designSize), _child(child), _relayout(std::move(relayout)), _rule(rule)
{
    setObjectName(QStringLiteral("ScreenSizeAdapter"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    child->setParent(this);
    col->addWidget(child);
    // Starts from the scale in force, so a first size that gives the same scale causes no
    // relayout.
    _applied = SizeAdapt::scaleText();
}

// The scale belongs to the adapter's window: without it texts are unscaled again.
ScreenSizeAdapter::~ScreenSizeAdapter() { SizeAdapt::setTextScale(1); }

double ScreenSizeAdapter::textScaleFor(QSize size, QSize designSize, TextScale rule)
{
    if (designSize.width() <= 0 || designSize.height() <= 0 || size.width() <= 0 || size.height() <= 0)
        return 1;
    const double byWidth = double(size.width()) / designSize.width();
    if (rule == TextScale::byWidth)
        return byWidth;
    // For 1920 by 1080 against a design of 1280 by 800 the factors are 1.5 and 1.35, so this gives
    // 1.35, where byWidth gives 1.5.
    return std::min(byWidth, double(size.height()) / designSize.height());
}

void ScreenSizeAdapter::adaptTo(QSize size)
{
    const double scale = textScaleFor(size, _design, _rule);
    if (std::abs(scale - _applied) < 1e-9)
        return;
    // Both are set before relayout, so content is built at the new scale and a resize it triggers
    // at the same scale returns above.
    _applied = scale;
    SizeAdapt::setTextScale(scale);
    if (_relayout)
        _relayout();
}

void ScreenSizeAdapter::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    adaptTo(e->size());
}
