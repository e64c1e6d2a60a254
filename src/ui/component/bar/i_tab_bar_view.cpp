/*
 * Lays out and paints two tab widgets: a horizontal row with an underline, and a vertical column
 * beside a stack of pages. The row's selection lives in the controller: a tap calls animateTo(),
 * and the resulting indexChanged scrolls the tab into view, restyles the labels and repaints.
 * layoutTabs() is the one source of the row's tab positions, scroll offset included, for placing,
 * underline and hit tests alike. The column keeps its own _selected and reports a tapped tab
 * before it switches the page, so that code has to cope with being destroyed by the report.
 */
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/accessible/component_accessible.h"

#include "common/style/i_colors.h"
#include "ui/component/bar/bar_paint.h"
#include "ui/component/i_widgets/i_box_decoration.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

// ---- ITextTab ----

ITextTab::ITextTab(QString text, QWidget *parent) : QWidget(parent), _text(std::move(text)), _set(TextSet::navigationTitle())
{
    setAttribute(Qt::WA_TransparentForMouseEvents); // the row takes the taps and drags
}

// The tabs are created without a parent; they belong to the caller until a bar reparents them.
QList<QWidget *> ITextTab::of(const QStringList &texts)
{
    QList<QWidget *> tabs;
    for (const QString &t : texts)
        tabs.append(new ITextTab(t));
    return tabs;
}

// The label's own text replaces whatever text the style carries, so setTextSet() changes the looks
// and not the wording.
TextSet ITextTab::textSet() const
{
    TextSet t = _set;
    t.text = _text;
    return t;
}

void ITextTab::setTextSet(const TextSet &set)
{
    _set = set;
    update();
}

// The rect is in the tab's own coordinates and may be fractional; until one is set, the label is
// painted in the whole widget.
void ITextTab::setLabelRect(const QRectF &rect)
{
    _labelRect = rect;
    update();
}

QSize ITextTab::sizeHint() const
{
    const QSizeF s = barpaint::line(textSet()).naturalSize();
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void ITextTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    barpaint::line(textSet(), Qt::AlignHCenter).paint(p, _labelRect.value_or(QRectF(rect())), true);
}

// ---- ITabBar ----

namespace {
// A control's size as a layout gives it: its hint within its minimum and maximum.
QSize tabControlSize(const QWidget *w) { return w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize()); }
} // namespace

ITabBar::ITabBar(ITabBarArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args)), _controller(_args.controller)
{
    componentAccessible::install();
    if (!_args.selectedTextSet)
        _args.selectedTextSet = TextSet::navigationTitle();
    if (!_args.unselectedTextSet)
        _args.unselectedTextSet = TextSet::navigationTitle(QString(), {.color = IColors::c_text_black(Opa::p40),
                                                                        .fontWeight = WhatFontWeight::normal});
    // Nulls go first, since the code below dereferences each entry; tab indexes therefore count
    // the remaining controls.
    _args.tabs.removeAll(nullptr);
    for (QWidget *w : std::as_const(_args.tabs)) {
        // setParent() hides a widget, so the show() below is needed even for a control that was
        // visible before.
        w->setParent(this);
        w->setAttribute(Qt::WA_TransparentForMouseEvents); // a tap or drag is the row's
        w->show();
    }
    if (_controller)
        connect(_controller, &ITabController::indexChanged, this, [this] {
            // Scrolling places the tabs only when the offset really changes, so placeTabs()
            // follows in any case to swap the selected and unselected styles.
            revealSelected();
            placeTabs();
            update();
        });
    setFixedHeight(_args.height);
    setCursor(Qt::PointingHandCursor);
    placeTabs();
}

// Without a controller the first tab stays the selected one, whichever is tapped.
int ITabBar::selectedIndex() const { return _controller ? _controller->index() : 0; }

// A control that is not a text tab has no label to read, so its accessible name is used as the
// text.
TextSet ITabBar::labelSet(int index) const
{
    TextSet t = index == selectedIndex() ? *_args.selectedTextSet : *_args.unselectedTextSet;
    const QWidget *w = tab(index);
    if (const auto *text = qobject_cast<const ITextTab *>(w))
        t.text = text->text();
    else
        t.text = w ? w->accessibleName() : QString();
    return t;
}

double ITabBar::labelWidth(int index) const
{
    const QWidget *w = _args.tabs.at(index);
    const auto *text = qobject_cast<const ITextTab *>(w);
    if (!text)
        return tabControlSize(w).width();
    // Measured in the selected style, so a tab does not jump when it is selected.
    TextSet t = *_args.selectedTextSet;
    t.text = text->text();
    return barpaint::line(t).naturalSize().width();
}

void ITabBar::placeTabs()
{
    const QList<QRectF> rects = layoutTabs();
    for (int i = 0; i < rects.size(); ++i) {
        QWidget *w = _args.tabs.at(i);
        const QRectF r = rects.at(i).marginsRemoved(QMarginsF(_args.labelPadding));
        if (auto *text = qobject_cast<ITextTab *>(w)) {
            // Widget geometry is in whole pixels, so the rect is rounded outwards and the exact
            // one handed on in local coordinates: a label from 10.4 to 60.4 gets a widget from 10
            // to 61 and starts at 0.4 inside it.
            const QRect at = r.toAlignedRect();
            w->setGeometry(at);
            text->setTextSet(labelSet(i));
            text->setLabelRect(r.translated(-QPointF(at.topLeft())));
            continue;
        }
        // Another control keeps its own size, centred in its tab.
        const QSizeF own = QSizeF(tabControlSize(w)).boundedTo(r.size());
        w->setGeometry(QRectF(r.center() - QPointF(own.width() / 2, own.height() / 2), own).toRect());
    }
}

QList<QRectF> ITabBar::layoutTabs() const
{
    QList<QRectF> out;
    const int n = int(_args.tabs.size());
    if (n == 0)
        return out;
    const double pad = _args.labelPadding.left() + _args.labelPadding.right();
    if (!_args.isScrollable) {
        // A fixed row is split evenly whatever the labels need: 300 for 4 tabs gives 75 each.
        // Label padding then only insets the label within its share.
        const double w = double(width()) / n;
        for (int i = 0; i < n; ++i)
            out.append(QRectF(i * w, 0, w, height()));
        return out;
    }
    double total = 0;
    QList<double> widths;
    for (int i = 0; i < n; ++i) {
        widths.append(labelWidth(i) + pad);
        total += widths.last();
    }
    const Qt::Alignment align = _args.tabAlignment.value_or(Qt::AlignLeft);
    // A row wider than the bar scrolls, whatever its alignment; a narrower one is placed by it.
    double x = -_scrollX;
    // Tabs of 200 in a bar of 300 start at 50 when centred and at 100 when right-aligned;
    // left-aligned they start at 0, as there is nothing to scroll.
    if (total <= width()) {
        if (align & Qt::AlignHCenter)
            x = (width() - total) / 2;
        else if (align & Qt::AlignRight)
            x = width() - total;
    }
    for (double w : widths) {
        out.append(QRectF(x, 0, w, height()));
        x += w;
    }
    return out;
}

double ITabBar::maxScroll() const
{
    if (!_args.isScrollable)
        return 0;
    // Tabs of 500 in a bar of 300 can scroll by 200; a row that fits gives 0, which also turns off
    // wheel and drag.
    return std::max(0.0, double(sizeHint().width()) - width());
}

void ITabBar::scrollTo(double x)
{
    // Clamped here, so wheel and drag may ask for positions past either end.
    const double to = std::clamp(x, 0.0, maxScroll());
    if (to == _scrollX)
        return;
    _scrollX = to;
    placeTabs();
    update();
}

// A row wider than the bar brings the selected tab into view.
void ITabBar::revealSelected()
{
    // The rect already includes the scroll offset, so what sticks out is the distance to scroll:
    // at offset 100, a left edge of -30 leads to 70, and a right edge of 340 in a bar of 300 leads
    // to 140.
    const QRectF tab = tabRect(selectedIndex());
    if (tab.isNull() || maxScroll() <= 0)
        return;
    if (tab.left() < 0)
        scrollTo(_scrollX + tab.left());
    else if (tab.right() > width())
        scrollTo(_scrollX + tab.right() - width());
}

void ITabBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A wider bar allows less scrolling, so the old offset is brought into range before
    // revealSelected() works from it. placeTabs() comes last, because the reveal may return
    // without placing anything.
    _scrollX = std::clamp(_scrollX, 0.0, maxScroll());
    revealSelected();
    placeTabs();
}

void ITabBar::wheelEvent(QWheelEvent *e)
{
    // The base handler ignores the event, so a scrolling parent can take the wheel when this row
    // has nowhere to go.
    if (maxScroll() <= 0)
        return QWidget::wheelEvent(e);
    const QPoint px = e->pixelDelta();
    const QPoint deg = e->angleDelta();
    // Touchpads give pixels, which are used as they are. A wheel notch is 120 angle units and
    // becomes 40 pixels. Horizontal movement wins over vertical, so a plain wheel scrolls the row
    // too.
    const double d = !px.isNull() ? (px.x() != 0 ? px.x() : px.y()) : (deg.x() != 0 ? deg.x() : deg.y()) / 120.0 * 40;
    scrollTo(_scrollX - d);
    e->accept();
}

void ITabBar::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    _pressed = true;
    _dragging = false;
    _pressPos = e->position();
    // Dragging works from this saved offset, so the move handler needs no running sum.
    _pressScroll = _scrollX;
}

void ITabBar::mouseMoveEvent(QMouseEvent *e)
{
    if (!_pressed || maxScroll() <= 0)
        return QWidget::mouseMoveEvent(e);
    const double dx = e->position().x() - _pressPos.x();
    // Movement under 4 pixels still counts as a tap. Once past that, the drag goes on even if the
    // pointer comes back near its start.
    if (!_dragging && std::abs(dx) < 4)
        return;
    _dragging = true;
    // Follows the pointer: pressed at offset 50, a move of 30 to the left gives 50 + 30 = 80.
    scrollTo(_pressScroll - dx);
}

QRectF ITabBar::tabRect(int index) const
{
    const QList<QRectF> tabs = layoutTabs();
    return index >= 0 && index < tabs.size() ? tabs.at(index) : QRectF();
}

QRectF ITabBar::indicatorRect() const
{
    const int i = selectedIndex();
    const QRectF tab = tabRect(i);
    if (tab.isNull())
        return QRectF();
    // The underline is as wide as the label, not the tab: a label of 60 in a tab from 0 to 100
    // gets 20 to 80. At height 46 with a bottom padding of 8 it covers 34 to 38.
    const double w = labelWidth(i);
    const QMargins &in = _args.indicatorPadding;
    const double left = tab.center().x() - w / 2 + in.left();
    const double right = tab.center().x() + w / 2 - in.right();
    const double bottom = tab.bottom() - in.bottom();
    return QRectF(left, bottom - 4, std::max(0.0, right - left), 4);
}

// Adds up the natural tab widths even for an evenly split row; maxScroll() relies on this sum for
// the scrollable one.
QSize ITabBar::sizeHint() const
{
    double w = 0;
    const double pad = _args.labelPadding.left() + _args.labelPadding.right();
    for (int i = 0; i < _args.tabs.size(); ++i)
        w += labelWidth(i) + pad;
    return QSize(int(std::ceil(w)), _args.height);
}

// The tabs draw themselves; the row draws the underline.
void ITabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ind = indicatorRect();
    if (!ind.isEmpty())
        p.fillPath(IBoxDecoration::roundedPath(ind, IBoxDecoration::borderRadius(ICorner::onlyTop, 6)),
                   IColors::c_main_default());
}

void ITabBar::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    // The press state is reset before a callback can run, while the local copy still tells a drag
    // from a tap.
    const bool dragged = _dragging;
    _pressed = _dragging = false;
    if (dragged)
        return; // the row was scrolled, not tapped
    const QList<QRectF> tabs = layoutTabs();
    for (int i = 0; i < tabs.size(); ++i) {
        if (!tabs.at(i).contains(e->position()))
            continue;
        // The controller moves first, so onTap finds the new index in place. It ignores a tap on
        // the selected tab, but onTap is called for that as well.
        if (_controller)
            _controller->animateTo(i);
        if (_args.onTap)
            _args.onTap(i);
        return;
    }
}

// ---- IVerticalTabBar ----

namespace {

// The canvas inside the scroll area. It holds no selection of its own: titles, rects, painting and
// taps all go through the bar.
class TabColumn : public QWidget {
public:
    explicit TabColumn(IVerticalTabBarView *bar) : QWidget(bar), _bar(bar)
    {
        const IVerticalTabLook &l = bar->look();
        setFixedSize(int(std::ceil(l.tabWidth)), int(std::ceil(l.tabHeight * bar->titles().size())));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < _bar->titles().size(); ++i)
            _bar->paintTab(p, i, _bar->tabRect(i), i == _bar->selectedIndex());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        for (int i = 0; i < _bar->titles().size(); ++i)
            if (_bar->tabRect(i).contains(e->position())) {
                // The bar's callback may destroy the bar and this column with it, so the handler
                // returns without touching a member.
                _bar->tapped(i);
                return;
            }
    }

private:
    IVerticalTabBarView *_bar;
};

} // namespace

IVerticalTabBarView::IVerticalTabBarView(const QStringList &titles, const QList<QWidget *> &pages,
                                         const IVerticalTabLook &look, QWidget *parent)
    : QWidget(parent), _look(look), _titles(titles)
{
    componentAccessible::install();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(_look.padding);
    row->setSpacing(0);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedWidth(int(std::ceil(_look.tabWidth)));
    // The column's rounded fill is painted by the bar behind it (paintEvent).
    scroll->viewport()->setAutoFillBackground(false);
    // The column takes its fixed size from the bar's look and titles, which the initializer list
    // has already set. setWidget() then hands it over to the scroll area.
    _column = new TabColumn(this);
    scroll->setWidget(_column);
    // Both scroll bars are off, so dragging with the left button is made to scroll a column taller
    // than the widget.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    _columnArea = scroll;
    row->addWidget(scroll);

    _pages = new QStackedWidget(this);
    // The stack takes ownership. Pages match titles by position, and the count checks further down
    // allow fewer pages than titles.
    for (QWidget *page : pages)
        _pages->addWidget(page);
    row->addWidget(_pages, 1);
}

QRectF IVerticalTabBarView::tabRect(int index) const
{
    return QRectF(0, index * _look.tabHeight, _look.tabWidth, _look.tabHeight);
}

int IVerticalTabBarView::currentPage() const { return _pages->currentIndex(); }

// Stores the index before reporting it, so the callback sees the new selection. There is no range
// check or repaint here; start() and tapped() check beforehand.
void IVerticalTabBarView::select(int index)
{
    _selected = index;
    reportSelected(index);
}

void IVerticalTabBarView::start(int selectedIndex)
{
    if (_titles.isEmpty())
        return;
    // A remembered index that no longer exists falls back to the first tab.
    const int index = selectedIndex >= 0 && selectedIndex < _titles.size() ? selectedIndex : 0;
    select(index);
    QPointer<IVerticalTabBarView> guard(this);
    // The page switch waits for the next event-loop turn and reads _selected only then, so a tab
    // chosen during the report or in between is the one shown.
    QTimer::singleShot(0, this, [this, guard] {
        if (!guard)
            return;
        if (_selected < _pages->count())
            _pages->setCurrentIndex(_selected);
        _column->update();
    });
}

void IVerticalTabBarView::tapped(int index)
{
    // A tap on the selected tab is dropped, so the page is not told twice of the same choice.
    if (index == _selected || index < 0 || index >= _titles.size())
        return;
    tappedOther(index);
}

void IVerticalTabBarView::tappedOther(int index)
{
    QPointer<IVerticalTabBarView> guard(this);
    select(index);
    if (!guard) // the page's callback may have closed the page
        return;
    _column->update();
    if (index < _pages->count())
        _pages->setCurrentIndex(index);
}

void IVerticalTabBarView::paintTab(QPainter &p, int i, const QRectF &r, bool sel) const
{
    const IVerticalTabLook &l = _look;
    // Only the first of two or more tabs gets rounded top corners, matching the column's rounded
    // fill behind it; the others pass no radii.
    const auto radii = (i == 0 && _titles.size() >= 2) ? IBoxDecoration::borderRadius(ICorner::onlyTop, l.radius)
                                                       : std::optional<CornerRadii>();
    p.fillPath(IBoxDecoration::roundedPath(r, radii), sel ? l.selectedTabColor : l.tabColor);
    const std::optional<TextStyleSet> &style = sel ? l.selectedTextStyle : l.textStyle;
    const TextSet t = style ? TextSet::toTextSetFromStyleSet(_titles.at(i), *style) : TextSet::normal(_titles.at(i));
    barpaint::line(t, Qt::AlignHCenter).paint(p, r, true);
}

void IVerticalTabBarView::setSelectedQuietly(int index)
{
    // Nothing is reported from here. Unlike start(), an index out of range selects no tab: with 3
    // titles, 3 becomes -1, no tab is painted as selected and the current page stays.
    _selected = index >= 0 && index < _titles.size() ? index : -1;
    _column->update();
    if (_selected >= 0 && _selected < _pages->count())
        _pages->setCurrentIndex(_selected);
}

void IVerticalTabBarView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_look.backgroundColor)
        p.fillPath(IBoxDecoration::roundedPath(QRectF(rect()), IBoxDecoration::borderRadius(ICorner::all, _look.radius)),
                   *_look.backgroundColor);
    // Uses the scroll area's geometry rather than the column's, so the tab colour also fills the
    // space below the last tab when the widget is taller than its tabs.
    p.fillPath(IBoxDecoration::roundedPath(QRectF(_columnArea->geometry()), IBoxDecoration::borderRadius(ICorner::all, _look.radius)),
               _look.tabColor);
}
