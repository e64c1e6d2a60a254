#pragma once
#include "ui/component/cell/i_cell_common.h"
#include "ui/component/i_widgets/i_check_box.h"

#include <QWidget>

class ICommonText;

struct ICheckCellArgs {
    QString title;
    std::optional<TextStyleSet> titleStyle; // none: the normal preset at s17
    bool selected = false;
    bool enable = true;
    std::function<void(bool)> onTap; // the opposite of selected
    CheckIconStyle iconStyle = CheckIconStyle::square;
    std::optional<QColor> fillColor;
    std::optional<QColor> iconColor;
    std::optional<double> width;
    QMargins margin;
    QMargins padding;
};

// A check box and its title; the box and the title both report the opposite of selected.
class ICheckCell : public QWidget {
    Q_OBJECT
public:
    explicit ICheckCell(ICheckCellArgs args, QWidget *parent = nullptr);
    ICheckBox *checkBox() const { return _box; }
    ICommonText *titleView() const { return _title; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    ICheckCellArgs _args;
    ICheckBox *_box;
    ICommonText *_title;
    bool _pressedOnTitle = false;
};
