#pragma once
// A white menu of operation rows shown under (or, near the bottom, over) a point in a pop-up route
// without a mask. A row tap closes the route and then reports the row; a tap elsewhere closes it.
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/popup/popup_custom_view.h"

#include <QMargins>
#include <functional>
#include <optional>

class PopupBulkMenuView : public OrvanePopupChild {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40; // taken for the placement only

    PopupBulkMenuView(double top, std::optional<double> left, std::optional<double> right, QList<OperationItem> items,
                      std::function<void(const OperationItem &)> onSelect, std::function<void()> dismissCallBack = {},
                      std::optional<QMargins> padding = std::nullopt, QWidget *parent = nullptr);

    static OrvanePopupRoute *show(QWidget *context, QList<OperationItem> items, QPointF point,
                                  std::function<void(const OperationItem &)> onSelect,
                                  std::function<void()> dismissCallBack = {}, std::optional<double> left = std::nullopt,
                                  std::optional<QMargins> padding = std::nullopt,
                                  std::optional<double> right = std::nullopt);

    PopupPanelBox *box() const { return _box; }
    const QList<OperationItem> &items() const { return _items; }
    // Whether the box opens upwards on a screen (the window) of that height.
    bool opensUpwards(int screenHeight) const;

protected:
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    double _top;
    std::optional<double> _left, _right;
    QList<OperationItem> _items;
    std::function<void(const OperationItem &)> _onSelect;
    std::function<void()> _dismiss;
    PopupPanelBox *_box;
    bool _pressed = false;
};
