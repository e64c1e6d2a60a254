#pragma once
#include "ui/component/cell/i_cell_common.h"

#include <QWidget>

class ICommonText;

// The on/off switch the rows draw: main colour when on, the page background as its track when off.
class ISwitch : public QWidget {
    Q_OBJECT
public:
    explicit ISwitch(QWidget *parent = nullptr);
    bool value = false;
    bool enable = true;
    std::function<void()> onTap;
    QSize sizeHint() const override { return QSize(51, 31); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};

struct ISwitcherCellArgs {
    QString title;
    std::optional<TextStyleSet> titleStyle;
    QWidget *leading = nullptr; // taken over
    bool value = false;
    bool changeValueNow = false;
    bool enable = true;
    std::function<void(bool)> onChanged;
    QMargins margin;
    std::optional<QMargins> padding; // none: 16 left, 12 right, 12 top and bottom
    double radius = 0;
    std::optional<double> height;
};

// A title and a switch. With changeValueNow the row flips its own copy at once; without it the
// switch shows the owner's value until the owner rebuilds the row.
class ISwitcherCell : public QWidget {
    Q_OBJECT
public:
    explicit ISwitcherCell(ISwitcherCellArgs args, QWidget *parent = nullptr);
    // The owner's rebuild: new arguments, and the kept position seeded from value again.
    void rebuild(const ISwitcherCellArgs &args);

    bool shownValue() const { return _switch->value; }
    ISwitch *switcher() const { return _switch; }
    ICommonText *titleView() const { return _title; }

private:
    void tapped();
    ISwitcherCellArgs _args;
    bool _position = false;
    ISwitch *_switch = nullptr;
    ICommonText *_title = nullptr;
};
