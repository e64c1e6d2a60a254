#pragma once
#include "ui/component/cell/i_cell_common.h"
#include "ui/component/line/i_line_solid.h"

#include <QWidget>

class ICommonText;
class IImageView;
class ICellBox;

struct IArrowChooseCellArgs {
    QString title;
    std::optional<TextStyleSet> titleStyle;
    QWidget *leading = nullptr; // taken over; replaces the title
    std::optional<double> leadMaxWidth;
    QString content;
    std::optional<TextStyleSet> contentStyle;
    QString hintText;
    std::optional<TextStyleSet> hintStyle;
    QWidget *mark = nullptr; // taken over
    std::function<void()> onTap;
    CellStatus cellStatus = CellStatus::enable;
    bool showSeparator = false;
    std::optional<LineSet> lineSet;
    QMargins margin;
    std::optional<QMargins> padding; // none: 16 on all sides; its left must not be negative
    double radius = 8;
    std::optional<double> height;
};

// A title, a value (or its hint) on the right and an arrow; only an enabled row reacts to taps.
class IArrowChooseCell : public QWidget {
    Q_OBJECT
public:
    explicit IArrowChooseCell(IArrowChooseCellArgs args, QWidget *parent = nullptr);

    // "" when the padding is acceptable, else the message creating the row fails with.
    static QString checkPadding(const QMargins &padding);

    ICommonText *titleView() const { return _title; }
    ICommonText *valueView() const { return _value; }
    IImageView *arrow() const { return _arrow; }
    ILineSolid *separator() const { return _separator; }
    ICellBox *box() const { return _box; }

private:
    ICommonText *_title = nullptr;
    ICommonText *_value = nullptr;
    IImageView *_arrow = nullptr;
    ILineSolid *_separator = nullptr;
    ICellBox *_box = nullptr;
};
