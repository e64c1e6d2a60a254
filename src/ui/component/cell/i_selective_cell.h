#pragma once
// The row that chooses one or several values from a short option list, in a card that opens under
// (or over) its value box; without options it is a navigation row whose tap the owner handles.
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/cell/i_cell_common.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class ICommonText;
class ICheckBox;
class IPopupMenu;
class IPopupMenuController;
class QVariantAnimation;

// The row's own observable state; created by the row, not registered in the container.
class ISelectiveCellLogic : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;
    Rx<FilterState> popState{FilterState::normal};
    Rx<QList<FilterChecker>> selection;
};

// The arrow of a choice row: turns up while the card is open (200 ms, ease-in).
class AnimationIcon : public QWidget {
    Q_OBJECT
public:
    AnimationIcon(double size, FilterState state, QWidget *parent = nullptr);
    void setState(FilterState state);
    double turn() const { return _turn; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVariantAnimation *_anim;
    double _turn = 0;
    double _size;
};

struct ISelectiveCellArgs {
    QString title;
    QString subtitle;
    MarkPosition titlePosition = MarkPosition::top;
    QWidget *titleTail = nullptr; // taken over
    bool showRedStar = false; // after the title; before the value when there is no title
    QWidget *redStar = nullptr; // taken over
    QList<FilterChecker> checkers;
    bool multiChoice = false;
    bool changeValueNow = true;
    std::function<void()> onTap;
    std::function<void(const QList<FilterChecker> &)> onTapSelect;
    std::function<void()> onTapAdd;
    std::function<void(const FilterChecker &)> popCellDisabledOnTap;
    std::function<void(bool)> popStateCallback;
    bool forceHidePop = false;
    // Asked at each tap, after onTap: false keeps the card shut (a right that may change while
    // the row stands).
    std::function<bool()> mayOpen;
    int maxLines = 10;
    int maxShowCount = 5;
    Qt::Alignment valueAlign = Qt::AlignLeft;
    std::optional<Qt::Alignment> popValueAlign;
    QWidget *valueTail = nullptr; // taken over
    bool showPopRightMark = true;
    CellStyle cellStyle = CellStyle::bold;
    MarkPosition popPosition = MarkPosition::bottom;
    std::optional<double> popShowWidth;
    double offsetDx = 0;
    double offsetDy = 0;
    std::optional<double> width;
    QMargins margin;
    QMargins padding;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> borderColor;
};

class ISelectiveCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOptionHeight = 50;
    static constexpr int kCardInset = 10;
    static constexpr int kListInset = 5;

    ISelectiveCell(QList<FilterChecker> selectedCheckers, ISelectiveCellArgs args, QWidget *parent = nullptr);
    ~ISelectiveCell() override;

    // The owner's rebuild: new options and callbacks now; 0.1 s later the owner's selection.
    void rebuild(QList<FilterChecker> selectedCheckers, ISelectiveCellArgs args);

    // Two options are the same when the first has a tag and both tags are equal.
    static bool sameOption(const FilterChecker &a, const FilterChecker &b);
    // The text the value box shows ("" when nothing is chosen).
    QString shownText() const;
    // The card's outer box for n options.
    QSize cardSize() const;

    ISelectiveCellLogic *logic() const { return _logic; }
    QWidget *valueBox() const { return _valueBox; }
    ICommonText *valueView() const { return _value; }
    AnimationIcon *arrow() const { return _arrow; }
    bool isCardOpen() const;
    QWidget *card() const;
    // Option rows of the open card, in order.
    QList<QWidget *> optionRows() const;
    QWidget *addEntry() const { return _addEntry; }
    QSize measuredBoxSize() const { return _boxSize; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refreshValue();
    void tapValueBox();
    void tapOption(const FilterChecker &option);
    QWidget *buildCard();
    // Rebuilds the rows in list (the open card's when null).
    void refreshOptionRows(QWidget *list = nullptr);
    FilterChecker firstChosen() const;
    bool isChosen(const FilterChecker &option) const;

    ISelectiveCellArgs _args;
    QList<FilterChecker> _ownerSelection;
    QPointer<ISelectiveCellLogic> _logic;
    std::unique_ptr<IPopupMenuController> _controller;
    IPopupMenu *_menu = nullptr;
    QWidget *_valueBox = nullptr;
    ICommonText *_value = nullptr;
    AnimationIcon *_arrow = nullptr;
    QWidget *_addEntry = nullptr;
    QList<QPointer<QWidget>> _optionRows;
    QSize _boxSize;
};
