/*
 * Declares a read-only title and value row with its argument struct; the constructor takes all
 * input and the accessors return the two text views.
 */
#pragma once
#include "ui/component/cell/i_cell_common.h"

#include <QWidget>

class ICommonText;

struct IOnlyShowTextCellArgs {
    QString title;
    std::optional<TextStyleSet> titleStyle;
    QString value;
    Qt::Alignment valueAlign = Qt::AlignRight;
    std::optional<TextStyleSet> valueStyle; // none: the enabled preset
    // Added to margin side by side, as the row draws no background.
    QMargins padding;
    QMargins margin;
};

// A read-only title and value; long values wrap.
class IOnlyShowTextCell : public QWidget {
    Q_OBJECT
public:
    explicit IOnlyShowTextCell(IOnlyShowTextCellArgs args, QWidget *parent = nullptr);
    ICommonText *titleView() const { return _title; }
    ICommonText *valueView() const { return _value; }

private:
    // Created by the constructor as children of this widget.
    ICommonText *_title;
    ICommonText *_value;
};
