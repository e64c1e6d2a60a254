/*
 * Lays the pages side by side and shifts them by _position, a page number with a fraction. A slide
 * feeds _position from the animation and a jump sets it directly; _place then derives the geometry
 * and visibility of the pages from it.
 */
#include "ui/pages/ai/recognition/ai_tab_pager.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <cmath>

AITabPager::AITabPager(QWidget *parent) : QWidget(parent), _slide(new QVariantAnimation(this))
{
    _slide->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _position = v.toDouble();
        _place();
    });
}

void AITabPager::addWidget(QWidget *page)
{
    page->setParent(this);
    _pages.append(page);
    _place();
    page->show();
}

void AITabPager::animateToPage(int index, int milliseconds)
{
    if (index < 0 || index >= count())
        return;
    // The index changes at the start of the slide, while _position follows gradually.
    _index = index;
    _slide->stop();
    _slide->setDuration(milliseconds);
    // Starts from the present position, so a slide begun during another goes on without a leap.
    _slide->setStartValue(_position);
    _slide->setEndValue(double(index));
    _slide->start();
}

void AITabPager::jumpToPage(int index)
{
    if (index < 0 || index >= count())
        return;
    // A slide still running would overwrite _position with its next value.
    _slide->stop();
    _index = index;
    _position = index;
    _place();
}

void AITabPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _place();
}

void AITabPager::_place()
{
    const int w = width();
    for (int i = 0; i < count(); ++i) {
        QWidget *page = _pages.at(i);
        // At width 400 and position 0.25, page 0 stands at x -100, page 1 at 300 and page 2 at
        // 700, out of sight.
        page->setGeometry(int((i - _position) * w), 0, w, height());
        // Pages out of sight take no focus or taps.
        page->setVisible(std::abs(i - _position) < 1.0);
    }
}
