#pragma once
// A one-row strip of filter cells above a phone-layout list. A tap marks the cell as selecting
// (main colour, arrow turned up) and asks the page to open that filter's chooser; the page puts
// new records in when the chooser closes.
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/i_widgets/i_box_decoration.h"

#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

struct IFilterBarArgs {
    std::optional<QColor> backgroundColor;
    QMargins margin;
    QMargins padding = QMargins(16, 14, 16, 14);
    ICorner corner = ICorner::all;
    FilterRecords filters = filterRecords({});
    std::function<void(const Filter &)> onTap;
};

class IFilterBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 250;
    static constexpr double kIconSize = 18;

    explicit IFilterBar(IFilterBarArgs args, QWidget *parent = nullptr);
    ~IFilterBar() override;

    // The caller's records; a tap changes their state in place.
    const QList<Filter> &filters() const { return *_args.filters; }
    // A new list from the page (after its chooser closed).
    void setFilters(FilterRecords filters);

    // What a cell draws.
    QList<TextSet> cellRuns(int index) const;
    QRectF cellRect(int index) const;    // the part of the strip the cell owns
    QRectF contentRect(int index) const; // text and icon, placed by the cell's alignment
    double iconTurn(int index) const;    // 0 pointing down, 0.5 pointing up
    void tapCell(int index);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    struct Cell {
        double turn = 0;
        QVariantAnimation *anim = nullptr;
    };
    void rebuildCells();
    void driveTurns();
    double textLimit() const;
    QSizeF contentSize(int index) const;
    QRectF innerRect() const;

    IFilterBarArgs _args;
    QList<Cell> _cells;
};
