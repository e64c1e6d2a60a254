/*
 * Places a bubble below a highlighted control and turns presses into the step's callbacks.
 * showEvent settles targetRect, place() positions the box and the figure from it, and paintEvent
 * draws the line from the same rect and scale, so those two must use the same geometry. targetRect
 * is in window coordinates and is mapped into the popup's own before use. Buttons and target
 * presses all go through closeThen, which takes the popup away before the callback runs.
 */
#include "ui/pages/other/newer_guide/newer_guide_popup.h"

#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/newer_guide/guide_figure.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The window width at which unit() is 1.
constexpr double kDesignWidth = 1366;

class GuideBubbleBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, Qt::white);
    }
};

} // namespace

NewerGuidePopup::NewerGuidePopup(NewerGuidePopupArgs args, QWidget *parent) : OrvanePopupChild(parent), _args(std::move(args))
{
    setObjectName(QStringLiteral("NewerGuidePopup"));
    _box = new GuideBubbleBox(this);
    _box->setObjectName(QStringLiteral("guideBubbleBox"));
    auto *col = _column = new QVBoxLayout(_box);
    // With the figure shown, a right margin of 70 keeps the text clear of it: it is 73 wide and
    // stands at the box's right edge.
    col->setContentsMargins(16, 14, _args.isShowIcon ? 70 : 16, 14);
    col->setSpacing(int(kButtonGap)); // in units of the width scale once the bubble is placed
    _hint = new ICommonText(TextSet::normal(_args.hintText, {.color = _args.textColor.value_or(IColors::c_text_black()),
                                                             .fontSize = IFontSize::s15}),
                            {.textAlign = Qt::AlignLeft, .textBreakStyle = TextBreakStyle::word}, _box);
    col->addWidget(_hint);
    // With both texts empty there is no button row, and _left and _right stay null for whoever
    // asks through leftButton() or rightLink().
    if (!_args.leftButtonText.isEmpty() || !_args.buttonRightText.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        if (!_args.leftButtonText.isEmpty()) {
            // The callback is copied out of _args before closeThen pops the popup, so it does not
            // depend on this object still being there when it runs.
            _left = new ICustomButton({.text = _args.leftButtonText,
                                       .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_white(), .fontSize = IFontSize::s13}),
                                       .width = 60, .height = 30,
                                       .onTap = [this] { closeThen([cb = _args.onButtonTap] { if (cb) cb(0); }); }},
                                      _box);
            _left->setObjectName(QStringLiteral("guideBubbleButton"));
            row->addWidget(_left);
        }
        // Keeps the filled button at the left and the link at the right, even when only one of
        // them exists.
        row->addStretch(1);
        if (!_args.buttonRightText.isEmpty()) {
            _right = new ICustomButton({.text = _args.buttonRightText,
                                        .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default(), .fontSize = IFontSize::s13}),
                                        .backgroundColors = {QColor(Qt::transparent)}, .borderColor = QColor(Qt::transparent),
                                        .height = 30, .onTap = [this] { closeThen([cb = _args.onButtonTap] { if (cb) cb(1); }); }},
                                       _box);
            _right->setObjectName(QStringLiteral("guideBubbleLink"));
            row->addWidget(_right);
        }
        col->addLayout(row);
    }
    if (_args.isShowIcon) {
        // A child of the popup and not of the box, because it reaches above the box and a child is
        // clipped to its parent. Made after the box, it is stacked over it.
        _figure = newerguide::assistantFigure(QSize(73, 68), this);
    }
}

// Example: a window 2049 wide gives 2049 / 1366 = 1.5, so the 50 long line becomes 75. A window
// without a width yet counts as 1.0, which keeps lengths from collapsing to zero.
double NewerGuidePopup::unit() const
{
    const QWidget *w = window();
    return w && w->width() > 0 ? w->width() / kDesignWidth : 1.0;
}

void NewerGuidePopup::showEvent(QShowEvent *e)
{
    OrvanePopupChild::showEvent(e);
    // A rect set before the popup is shown wins; only an empty one is measured from the target.
    if (targetRect.isEmpty() && _args.targetContext)
        targetRect = OrvanePopup::getHighlightRectFromContext(_args.targetContext);
    // The back key does not close the bubble.
    if (Route *route = Route::of(this))
        route->onPopRequest = [] { return false; };
    place();
}

void NewerGuidePopup::resizeEvent(QResizeEvent *e)
{
    OrvanePopupChild::resizeEvent(e);
    place();
}

void NewerGuidePopup::place()
{
    // Without a target or its rect there is nothing to point at, so the children are hidden;
    // paintEvent makes the same test for the line.
    const bool drawn = _args.targetContext && !targetRect.isEmpty();
    _box->setVisible(drawn);
    if (_figure)
        _figure->setVisible(drawn);
    if (!drawn)
        return;
    const double u = unit();
    // Goes through global coordinates because the popup's origin need not be the window's.
    const QPointF bottom = mapFromGlobal(window()->mapToGlobal(QPoint(0, 0))) + QPointF(targetRect.center().x(), targetRect.bottom());
    _column->setSpacing(int(std::lround(kButtonGap * u)));
    // A given targetWidth is taken as it is, without the width scale.
    const int w = _args.targetWidth ? int(*_args.targetWidth) : _box->sizeHint().width();
    _box->setFixedWidth(w);
    // The hint wraps at the box's width, so the box is as high as the column is at that width.
    _box->resize(w, _column->hasHeightForWidth() ? _column->totalHeightForWidth(w) : _column->totalSizeHint().height());
    // With scale 1, a target centre at x = 700, a bottom at 100 and an offset of 200, the box
    // lands at (450, 150). A larger offset moves it further left.
    _box->move(int(bottom.x() - kLine * u - _args.targetOffestX), int(bottom.y() + kLine * u));
    // right() is the last column inside the box, hence the + 1: for a box at 650 and 300 wide it
    // is 949, so a 73 wide figure starts at 877 and ends flush with it.
    if (_figure)
        _figure->move(_box->geometry().right() - _figure->width() + 1, _box->y() - int(std::lround(kFigureRise * u)));
    // The line belongs to the popup's own painting, so moving the children alone would not redraw
    // it.
    update();
}

void NewerGuidePopup::paintEvent(QPaintEvent *)
{
    if (!_args.targetContext || targetRect.isEmpty())
        return;
    const double u = unit();
    const QPointF bottom = mapFromGlobal(window()->mapToGlobal(QPoint(0, 0))) + QPointF(targetRect.center().x(), targetRect.bottom());
    QPainter p(this);
    p.fillRect(QRectF(bottom.x() - 3, bottom.y(), 1 * u, kLine * u), Qt::white);
}

void NewerGuidePopup::mousePressEvent(QMouseEvent *e)
{
    // The whole screen listens: only the highlighted control (its edges included) goes on.
    e->accept();
    // The press is brought into window coordinates to be compared with targetRect.
    const QPointF inWindow = window()->mapFromGlobal(e->globalPosition().toPoint());
    const QRectF r = targetRect;
    const bool inside = inWindow.x() >= r.left() && inWindow.x() <= r.right() && inWindow.y() >= r.top() && inWindow.y() <= r.bottom();
    if (!inside)
        return;
    closeThen(_args.onTargetTap);
}

void NewerGuidePopup::mouseReleaseEvent(QMouseEvent *e) { e->accept(); }

void NewerGuidePopup::closeThen(std::function<void()> then)
{
    // The pop comes first so that a callback which opens the next bubble does so after this one
    // has left. then is a parameter held by value; no member may be used after this point.
    OrvanePopupRoute::pop(this);
    if (then)
        then();
}
