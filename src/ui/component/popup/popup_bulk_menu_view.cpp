/*
 * Shows a list of operations as a panel of rows near a point, inside a pop-up route without a dark
 * mask. The view fills the route's page and places the panel on each resize, moving it above the
 * point when the estimated height does not fit the window. A tap on a row closes the route and
 * then reports the item. A tap that reaches the view itself runs the dismiss callback first and
 * then closes the route.
 */
#include "ui/component/popup/popup_bulk_menu_view.h"

#include "ui/base/size_adapt.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// One menu row: icon, gap of 10, the name; a tap closes the route, then selects.
class BulkMenuRow : public QWidget {
public:
    // Expects item.textSet to be filled, as PopupBulkMenuView does before it makes rows. An empty
    // icon name leaves out both the icon and its gap, so the name starts at the left padding.
    BulkMenuRow(const OperationItem &item, const QMargins &padding, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("bulkMenuRow"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(padding);
        row->setSpacing(0);
        if (!item.icon.isEmpty()) {
            QWidget *icon = item.isSvg ? static_cast<QWidget *>(IImage::loadSvg(item.icon, {}, this))
                                       : static_cast<QWidget *>(IImage::asset(item.icon, {}, this));
            row->addWidget(icon, 0, Qt::AlignVCenter);
            row->addSpacing(int(SizeAdapt::iw(10)));
        }
        TextSet text = *item.textSet; // the name, in the item's preset
        text.text = item.name;
        row->addWidget(new ICommonText(text, {}, this), 1, Qt::AlignVCenter);
    }
    bool feedbackShown() const { return _ripple.pressed(); }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        _pressed = e->button() == Qt::LeftButton;
        if (_pressed)
            _ripple.press(e->position());
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        _ripple.release();
        // A release counts as a tap only when the left button went down on this row and comes up
        // inside it; dragging off cancels the choice.
        if (!_pressed || !rect().contains(e->position().toPoint()))
            return;
        _pressed = false;
        if (_onTap)
            _onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPainterPath shape;
        shape.addRect(QRectF(rect()));
        _ripple.paint(p, shape);
    }

private:
    std::function<void()> _onTap;
    bool _pressed = false;
    TouchRipple _ripple{this};
};

} // namespace

PopupBulkMenuView::PopupBulkMenuView(double top, std::optional<double> left, std::optional<double> right,
                                     QList<OperationItem> items, std::function<void(const OperationItem &)> onSelect,
                                     std::function<void()> dismissCallBack, std::optional<QMargins> padding,
                                     QWidget *parent)
    : OrvanePopupChild(parent), _top(top), _left(left), _right(right), _items(std::move(items)),
      _onSelect(std::move(onSelect)), _dismiss(std::move(dismissCallBack)), _box(new PopupPanelBox(this))
{
    const QMargins pad = padding.value_or(QMargins(int(SizeAdapt::iw(17)), int(SizeAdapt::iw(12)),
                                                   int(SizeAdapt::iw(17)), int(SizeAdapt::iw(12))));
    // Has to run before the rows are built: each row gets its item from this list and dereferences
    // the preset.
    for (OperationItem &item : _items)
        if (!item.textSet)
            item.textSet = TextSet::normal(); // the absent preset is filled in
    for (const OperationItem &item : _items) {
        QPointer<PopupBulkMenuView> self(this);
        _box->layout()->addWidget(new BulkMenuRow(item, pad, [self, item] {
            if (!self)
                return;
            // Copied to the stack first, because closing the route can delete the view that holds
            // the callback.
            auto select = self->_onSelect;
            closePopupRouteOf(self); // the route goes first, then the page hears of the choice
            if (select)
                select(item);
        }, _box));
    }
}

OrvanePopupRoute *PopupBulkMenuView::show(QWidget *context, QList<OperationItem> items, QPointF point,
                                          std::function<void(const OperationItem &)> onSelect,
                                          std::function<void()> dismissCallBack, std::optional<double> left,
                                          std::optional<QMargins> padding, std::optional<double> right)
{
    auto *view = new PopupBulkMenuView(point.y() - SizeAdapt::iw(10), left, right, std::move(items), std::move(onSelect),
                                       std::move(dismissCallBack), padding);
    return OrvanePopup::show(context, view, false);
}

bool PopupBulkMenuView::opensUpwards(int screenHeight) const
{
    // Estimates the height from the row count, with 10 to spare. With rows of 40, a top of 500 and
    // 5 items give 710, so a window of 700 opens upwards and one of 720 downwards; an exact fit
    // counts as too low.
    return _top + 10 + kRowHeight * _items.size() >= screenHeight;
}

// In the upward case QRect's bottom is inclusive, hence the extra 1: a top of 500 and rows of 40
// give a last pixel row of 459 and an edge at 460.
void PopupBulkMenuView::resizeEvent(QResizeEvent *)
{
    const QSize natural = _box->sizeHint();
    PopupPlacement place{_top, _left, _right};
    QRect r = place.boxRect(size(), natural);
    // On the desktop the screen is the application's window, whichever navigator holds the route.
    if (opensUpwards(window()->height()))
        r.moveBottom(int(_top - kRowHeight) - 1); // its bottom edge 40 above the top value
    _box->setGeometry(r);
}

void PopupBulkMenuView::mousePressEvent(QMouseEvent *e)
{
    _pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void PopupBulkMenuView::mouseReleaseEvent(QMouseEvent *e)
{
    if (!_pressed || !rect().contains(e->position().toPoint()))
        return;
    _pressed = false;
    if (_dismiss)
        _dismiss();
    closePopupRouteOf(this);
}
