#pragma once
// The whole-bill discount pop-up: the merchant's discount (折) and reduction (元) presets as
// chips, a custom chip per kind, and an edit mode that adds and deletes presets and saves them.
// Everything it shows and does is the one DiscountLogic's, found in the container.
#include "ui/pages/cashier/common/model/discount_logic.h"
#include "common/utils/i_hotkey.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QVBoxLayout;
class ICustomButton;
class IKeyEventHandler;
class Route;

// A box whose outline is dashed (5 on, 2 off) along its rounded rectangle.
class DashedBorderContainer : public QWidget {
    Q_OBJECT
public:
    DashedBorderContainer(QWidget *child, QColor color, double strokeWidth = 1, double radius = 8, QWidget *parent = nullptr);
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor _color;
    double _strokeWidth;
    double _radius;
};

// One chip: a preset (number and unit, selected or not, a delete badge in edit mode) or the custom chip.
class DiscountChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 128, kHeight = 60;
    struct Look {
        QString number;
        QString unit;
        QColor color;
        bool selected = false;
        bool deletable = false;
    };
    DiscountChip(Look look, std::function<void()> onTap, std::function<void()> onDelete, QWidget *parent = nullptr);
    const Look &look() const { return _look; }
    QRect deleteBadgeRect() const;
    QSize sizeHint() const override { return {kWidth + 8, kHeight + 8}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    Look _look;
    std::function<void()> _onTap, _onDelete;
};

class DiscountView : public BaseStateless<DiscountLogic> {
    Q_OBJECT
public:
    // The dialog renders the registered DiscountLogic, found in the container as it asks.
    explicit DiscountView(QWidget *parent = nullptr);

    // Opens the pop-up as the right-hand panel; a tap outside closes it. The opener prepares the
    // registered DiscountLogic first.
    static Route *show();

    // The label number of a preset: 折 at one decimal for a ratio, 元 at two for a reduction.
    static QString chipNumber(double value, DiscountType kind);
    bool isSelected(double value, DiscountType kind) const;

    QList<DiscountChip *> presetChips(DiscountType kind) const;
    QWidget *customChip(DiscountType kind) const { return kind == DiscountType::disc ? _customDisc : _customPref; }
    ICustomButton *editButton() const { return _edit; }
    DiscountLogic *logic() const { return controller(); }
    void handleHotkey(Hotkey key);
    void close();

private:
    void _rebuild();
    QWidget *_section(const QString &title, DiscountType kind, QWidget *parent);

    IKeyEventHandler *_scope = nullptr;
    QVBoxLayout *_sections = nullptr;
    QWidget *_sectionBox = nullptr;
    QWidget *_customDisc = nullptr;
    QWidget *_customPref = nullptr;
    QList<DiscountChip *> _discChips, _prefChips;
    ICustomButton *_edit = nullptr;
    QWidget *_bottom = nullptr;
    bool _closed = false;
    int _columns = 5;
};
