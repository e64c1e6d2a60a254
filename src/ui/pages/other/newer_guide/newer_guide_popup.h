#pragma once
// The speech bubble of a guide step: it points at one control (its bottom edge) with a short white
// line and holds a hint, an optional filled button and an optional text link. Only a press on
// the highlighted control or on one of the bubble's buttons goes on; every other tap does nothing.
#include "ui/component/popup/orvane_popup.h"

#include <QColor>
#include <QPointer>
#include <functional>
#include <optional>

class ICommonText;
class ICustomButton;
class QVBoxLayout;

enum class GuideHintPosition { bottomCenter };

struct NewerGuidePopupArgs {
    QString leftButtonText;
    std::function<void(int index)> onButtonTap; // 0: the filled button, 1: the text link
    QWidget *targetContext = nullptr;
    std::function<void()> onTargetTap;
    QString hintText;
    QString buttonRightText;
    bool isShowIcon = false;
    double targetOffestX = 0;
    std::optional<double> targetWidth;
    std::optional<QColor> textColor; // of hintText; none: the standard black
};

class NewerGuidePopup : public OrvanePopupChild {
    Q_OBJECT
public:
    static constexpr double kLine = 50;
    // Between the hint and the button row.
    static constexpr double kButtonGap = 8;
    // How far the assistant's figure reaches above the box.
    static constexpr double kFigureRise = 30;

    explicit NewerGuidePopup(NewerGuidePopupArgs args, QWidget *parent = nullptr);

    QRectF targetRect;
    GuideHintPosition hintPosition = GuideHintPosition::bottomCenter;

    QWidget *highlightKey() const override { return _args.targetContext; }
    QWidget *box() const { return _box; }
    ICustomButton *leftButton() const { return _left; }
    ICustomButton *rightLink() const { return _right; }

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void place();
    void closeThen(std::function<void()> then);
    double unit() const;

    NewerGuidePopupArgs _args;
    QWidget *_box = nullptr;
    QVBoxLayout *_column = nullptr;
    ICommonText *_hint = nullptr;
    ICustomButton *_left = nullptr;
    ICustomButton *_right = nullptr;
    QWidget *_figure = nullptr;
};
