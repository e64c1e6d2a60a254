#include "ui/component/popup/popup_bulk_menu_view.h"

#include "ui/base/size_adapt.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace {

// One menu row: icon, gap of 10, the name; a tap closes the route, then selects.
class BulkMenuRow : public QWidget {
public:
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
        row->addWidget(new ICommonText(*item.textSet, {}, this), 1, Qt::AlignVCenter);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        _pressed = e->button() == Qt::LeftButton;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        if (!_pressed || !rect().contains(e->position().toPoint()))
            return;
        _pressed = false;
        if (_onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
    bool _pressed = false;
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
    for (OperationItem &item : _items) {
        if (!item.textSet)
            item.textSet = TextSet::normal(item.name); // the absent preset is filled in
        else if (item.textSet->text.isEmpty())
            item.textSet->text = item.name;
    }
    for (const OperationItem &item : _items) {
        QPointer<PopupBulkMenuView> self(this);
        _box->layout()->addWidget(new BulkMenuRow(item, pad, [self, item] {
            if (!self)
                return;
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

bool PopupBulkMenuView::opensUpwards(int areaHeight) const
{
    return _top + 10 + kRowHeight * _items.size() >= areaHeight;
}

void PopupBulkMenuView::resizeEvent(QResizeEvent *)
{
    const QSize natural = _box->sizeHint();
    PopupPlacement place{_top, _left, _right};
    QRect r = place.boxRect(size(), natural);
    if (opensUpwards(height()))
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
